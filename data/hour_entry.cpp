/*
 * Shows and reads hours and dates in screen fields, and converts them between the station's
 * display styles and the internal numbers. Entry functions loop on a field until a value is
 * accepted or a leaving action ends them, and hand that action back to the caller. ENTHR picks the
 * 24-hour or 12-hour loop from the settings; ENTDAT edits month and day in the station's order and
 * has DATYR supply the year. Dates are resolved against the history base date in the set-up, not
 * against today. The rest converts daypart bounds, packet codes and song ratings.
 */
#include "data/hour_entry.h"

#include <cstdlib>
#include <string>

#include "screen/common_messages.h"
#include "screen/dos_services.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {
namespace {

bool twelve_hour() { return SCRSET.HRSTYL == 1; }
bool month_first() { return SCRSET.DATORD == 1; }

FieldName field_name(const char* stem, char suffix) {
    std::string name = stem;
    name += suffix;
    return FieldName(name);
}

/// The number in a field: digits with an optional sign, blanks around; false for anything else. A blank
/// field is the number 0.
bool field_number(std::string_view text, int& value) {
    auto first = text.find_first_not_of(' ');
    // Set before the checks, so value is 0 whenever false is returned; a lone sign is refused
    // below for having no digits.
    value = 0;
    if (first == std::string_view::npos) return true;
    auto last = text.find_last_not_of(' ');
    std::string_view number = text.substr(first, last - first + 1);
    std::size_t digits_from = (number[0] == '-' || number[0] == '+') ? 1 : 0;
    if (digits_from == number.size()) return false;
    for (std::size_t i = digits_from; i < number.size(); ++i)
        if (number[i] < '0' || number[i] > '9') return false;
    value = txt_to_int(number);
    return true;
}

bool blank_text(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

/// The hour entry ends on these with the hour unchanged: Enter, Esc, Up, a missing field, F2..F9.
bool leaves_hour_unchanged(Action a) {
    int c = code(a);
    return c == 0 || c == 2 || c == 18 || c == 27 || (c >= 102 && c <= 109);
}

/// Two columns, right-justified.
std::string two_columns(int value) { return std::string(txt_from_int<2>(value).view()); }

DayNumber base_day() { return day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]); }

/// The latest date with this month and day whose day number is not after `limit`, looking back from the
/// year after this one; 0 when there is none in the calendar's range.
DayNumber latest_not_after(int month, int day, DayNumber limit, int& year) {
    year = two_digit_year(sys_date().year + 1);
    // Adding 99 modulo 100 steps back one year and turns 00 into 99, so 100 tries visit each
    // two-digit year once.
    for (int tries = 0; tries < 100; ++tries, year = (year + 99) % 100) {
        DayNumber d = day_from_ymd(year, month, day);
        if (d <= limit) return d;
    }
    year = 0;
    return 0;
}

// Both ends belong to the window, so it spans 36 days, as many as a ring holds.
void show_window(DayNumber base) {
    std::string range = std::string(DAYTXT(base - 35).view()) + " - " + std::string(DAYTXT(base).view()) + " !";
    msg_show(range);
}

// Month must be 1..12, since it indexes the table; real_date tests that before it calls here. The
// leap rule looks at the two-digit year alone, so year 00 has 29 days in February.
int month_length(int month, int year) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && two_digit_year(year) % 4 == 0) return 29;
    return days[month - 1];
}

bool real_date(int month, int day, int year) {
    return month >= 1 && month <= 12 && day >= 1 && day <= month_length(month, year);
}

/// One edit of a month or day field: ends on the leaving actions, or with action 3 on a value 0..limit.
void check_field(const FieldName& field, int& value, Action& action, int idx, int limit, bool up_down_leave,
                 std::string_view refused) {
    for (;;) {
        std::string text;
        action = fms_edit(text, field, idx);
        // The value is stored before the action is judged, so a leaving action also hands back
        // what was typed. A blank field counts as 0: with action code 1 it leaves with that
        // action, with other accepted codes it ends as Typed.
        bool number = field_number(text, value);
        int c = code(action);
        bool leaves = c > 100 || c == 27 || c == 0 || c == 2 || (up_down_leave && (c == 12 || c == 18)) ||
                      (c == 1 && number && value == 0);
        if (leaves) return;
        if (number && value >= 0 && value <= limit) {
            action = Action::Typed;
            return;
        }
        msg_show(refused);
        fms_put("", field, idx);
    }
}

}  // namespace

FieldPair HRFNAM(char suffix) { return {field_name("HR", suffix), field_name("AM", suffix)}; }
FieldPair DTFNAM(char suffix) { return {field_name("MM", suffix), field_name("DD", suffix)}; }

// The clock hour is one less than the hour: 14 is clock hour 13 and becomes 1 P, while 1 becomes
// 12 M. An hour outside 1..24 stays as it is with a blank letter.
void HR12(int& hour, char& letter) {
    letter = ' ';
    if (hour == 1) {
        hour = 12;
        letter = 'M';
    } else if (hour >= 2 && hour <= 12) {
        hour -= 1;
        letter = 'A';
    } else if (hour == 13) {
        hour = 12;
        letter = 'N';
    } else if (hour >= 14 && hour <= 24) {
        hour -= 13;
        letter = 'P';
    }
}

void HR12B(int clock_hour, int& number, char& letter) {
    number = clock_hour;
    letter = ' ';
    // Noon and midnight are tested before the ranges, because 24 would otherwise come out as 12 P.
    // Clock hour 15 gives 3 P and 25 gives 1 A.
    if (clock_hour == 12) {
        letter = 'N';
    } else if (clock_hour == 0 || clock_hour == 24) {
        number = 12;
        letter = 'M';
    } else if (clock_hour > 24) {
        number = clock_hour - 24;
        letter = 'A';
    } else if (clock_hour >= 13) {
        number = clock_hour - 12;
        letter = 'P';
    } else if (clock_hour >= 1) {
        letter = 'A';
    }
}

int HR24(int number, char letter) {
    if (number == 12 && letter == 'N') return 13;
    // Midnight needs its own case, since the general rule would make 12 + 1 = 13, which is noon.
    // In that rule 3 P gives 16, and a letter other than P counts as morning.
    if (number == 12 && letter == 'M') return 1;
    return letter == 'P' ? number + 13 : number + 1;
}

Text<3> HRTEXT(int hour) {
    if (hour < 1 || hour > 24) return Text<3>();
    if (!twelve_hour()) return Text<3>(two_columns(hour - 1));
    char letter = ' ';
    HR12(hour, letter);
    return Text<3>(two_columns(hour) + letter);
}

void HRPUT(const FieldName& hr, const FieldName& am, int hour, int idx) {
    if (hour < 1 || hour > 24) {
        fms_put("", hr, idx);
        fms_put("", am, idx);
        return;
    }
    // The text splits into two columns of number and one of letter; in the 24-hour style the third
    // column is blank, which clears the letter field.
    Text<3> text = HRTEXT(hour);
    fms_put(text.view().substr(0, 2), hr, idx);
    fms_put(text.view().substr(2, 1), am, idx);
}

void SHOWHR(int hour, char suffix, int idx) {
    FieldPair f = HRFNAM(suffix);
    HRPUT(f.first, f.second, hour, idx);
}

void HRHELP() {
    constexpr std::string_view both = "0 - 23 . 12M, 1A - 11A, 12N, 1P - 11P .";
    // The first nine characters are the 24-hour range; a 12-hour station sees the text from "12M"
    // on.
    msg_show(twelve_hour() ? both.substr(9) : both);
}

bool shown_hour_exists(char suffix, int idx) {
    FieldPair f = HRFNAM(suffix);
    int n = 0;
    if (!field_number(fms_get_field(f.first, idx), n)) return false;
    if (!twelve_hour()) return n >= 0 && n <= 24;  // 24 is taken as 0, as the entry takes it
    if (n == 0) return true;
    std::string letter = fms_get_field(f.second, idx);
    char c = upper(letter.empty() ? ' ' : letter[0]);
    if (n == 12) return c == 'M' || c == 'N';
    return n >= 1 && n <= 11 && (c == 'A' || c == 'P');
}

// Action is read as well as set: HR12IN looks at the incoming value to choose its starting field,
// so the caller must pass in a meaningful one.
void ENTHR(int& hour, char suffix, Action& action, int idx) {
    FieldPair f = HRFNAM(suffix);
    HRPUT(f.first, f.second, hour, idx);
    if (twelve_hour())
        HR12IN(hour, f.first, f.second, action, idx);
    else
        HR24IN(hour, f.first, action, idx);
}

void HR24IN(int& hour, const FieldName& hr, Action& action, int idx) {
    for (;;) {
        std::string text;
        action = fms_edit(text, hr, idx);
        if (leaves_hour_unchanged(action)) return;
        int n = 0;
        // A blank must be caught before field_number, which reads it as 0: it would then become
        // hour 1, midnight, instead of no hour.
        if (blank_text(text)) {
            hour = 0;
            return;
        }
        if (field_number(text, n)) {
            // Typed 23 gives hour 24, and 24 is taken as 0 and gives hour 1. Typed 25 gives 26 and
            // -1 gives 0, so both are refused.
            int h = (n == 24 ? 0 : n) + 1;
            if (h >= 1 && h <= 24) {
                hour = h;
                return;
            }
        }
        HRHELP();
    }
}

void HR12IN(int& hour, const FieldName& hr, const FieldName& am, Action& action, int idx) {
    // Number and letter are worked on as copies; hour changes only when an entry is complete, so
    // leaving at the letter field keeps the old hour.
    int number = hour;
    char letter = ' ';
    bool at_letter = action == Action::Escape && hour >= 1 && hour <= 24;
    if (at_letter) HR12(number, letter);
    for (;;) {
        std::string text;
        if (!at_letter) {
            action = fms_edit(text, hr, idx);
            if (leaves_hour_unchanged(action)) return;
            int n = 0;
            bool is_number = field_number(text, n);
            // Zero or a blank means no hour and needs no letter, so the entry ends here.
            if (is_number && n == 0) {
                hour = 0;
                return;
            }
            if (!is_number || n < 1 || n > 12) {
                HRHELP();
                continue;
            }
            number = n;
            at_letter = true;
        }
        action = fms_edit(text, am, idx);
        int c = code(action);
        if (c == 0 || c == 27 || (c >= 102 && c <= 109)) return;
        // At the letter field these two codes go back to the number; at the number field they end
        // the entry.
        if (c == 2 || c == 18) {
            at_letter = false;
            continue;
        }
        letter = upper(text.empty() ? ' ' : text[0]);
        if (number == 12) {
            if (letter == 'M' || letter == 'N') {
                hour = HR24(12, letter);
                return;
            }
            msg_show("PLEASE ENTER \"M\" OR \"N\" ONLY.");
        } else {
            if (letter == 'A' || letter == 'P') {
                hour = HR24(number, letter);
                return;
            }
            // After a wrong letter at_letter is still set, so the loop asks for the letter again
            // and keeps the number.
            msg_show("PLEASE ENTER \"A\" OR \"P\" ONLY.");
        }
    }
}

void DATPUT(const FieldName& first, const FieldName& second, DayNumber day, int idx) {
    if (day <= 0) {
        fms_put("", first, idx);
        fms_put("", second, idx);
        return;
    }
    YMD date = day_to_ymd(day);
    fms_put(two_columns(month_first() ? date.month : date.day), first, idx);
    fms_put(two_columns(month_first() ? date.day : date.month), second, idx);
}

void SHODAT(DayNumber day, char suffix, int idx) {
    FieldPair f = DTFNAM(suffix);
    DATPUT(f.first, f.second, day, idx);
}

void CHKMON(const FieldName& field, int& month, Action& action, int idx) {
    check_field(field, month, action, idx, 12, true, "Month must be a number between one and 12.");
}

void CHKDAY(const FieldName& field, int& day, Action& action, int idx) {
    // Up and Down are judged here like a normal key: with a value of 0..31 in the field they end
    // the edit as Typed.
    check_field(field, day, action, idx, 31, false, "Day must be between one and 31.");
}

void ENTDAT(DayNumber& day, char suffix, Action& action, int idx) {
    // The sign of idx carries the option and its absolute value the field index; index 0 therefore
    // always has the window check.
    bool check = idx >= 0;
    int field = std::abs(idx);
    FieldPair f = DTFNAM(suffix);
    DATPUT(f.first, f.second, day, field);

    int month = 0, day_of_month = 0;
    // Month and day are read back from the fields just filled, so that an entry starting at the
    // second field already has the first one's value.
    auto value_of = [&](const FieldName& name) {
        int v = 0;
        field_number(fms_get_field(name, field), v);
        return v;
    };
    (month_first() ? month : day_of_month) = value_of(f.first);
    (month_first() ? day_of_month : month) = value_of(f.second);
    auto edit = [&](const FieldName& name, bool is_first) {
        // The month is edited when both sides agree: first field with month first, or second field
        // with day first.
        if (is_first == month_first())
            CHKMON(name, month, action, field);
        else
            CHKDAY(name, day_of_month, action, field);
    };

    bool at_second = action == Action::Escape;
    for (;;) {
        if (!at_second) {
            edit(f.first, true);
            int c = code(action);
            // Typed is the one outcome that goes on to the second field; the others return with
            // day unchanged, whatever the fields now show.
            if (c <= 2 || c > 100 || c == 12 || c == 18 || c == 27) return;
            at_second = true;
        }
        edit(f.second, false);
        int c = code(action);
        if (c == 2) {
            at_second = false;
            continue;
        }
        // Code 1 is not in this list, so a blank second field goes on to DATYR; if it is the
        // month, the day number becomes 0.
        if (c == 0 || c == 12 || c == 18 || c == 27 || c > 100) return;
        int year = 0;
        DATYR(month, day_of_month, year, day, !check);
        if (day != 0 && check) SHWDAY(weekday_of(day));
        return;
    }
}

// With a base date of 10 January, 20 December resolves to last year, 21 days back, and is
// accepted; 1 February also resolves to last year, over 340 days back, and is refused. With
// nocheck it is accepted, but still never lies after the base date.
void DATYR(int month, int day, int& year, DayNumber& daynum, bool nocheck) {
    daynum = 0;
    year = 0;
    if (month == 0) return;
    if (sys_date().year <= 88) {
        msg_wait_esc("System date is wrong!");
        return;
    }
    DayNumber base = base_day();
    // A day of 0 names no date (day number 0): outside the window, like a date too far back.
    DayNumber found = latest_not_after(month, day, base, year);
    if (!nocheck && found < base - 35) {
        show_window(base);
        year = 0;
        return;
    }
    daynum = found;
    if (found == 0) year = 0;
}

DayNumber DAY35(int month, int day) {
    DayNumber base = base_day();
    int year = 0;
    DayNumber found = latest_not_after(month, day, base, year);
    // The test above 0 is separate because base - 35 can itself be 0 or less for a small base, and
    // "not found" would then pass as a date.
    if (found > 0 && found >= base - 35) return found;
    show_window(base);
    return 0;
}

// Bounds 6A, 10A, 3P, 7P, 12M give 7, 11, 16, 20, 25. Only the last M becomes 25, the end of the
// day. A bound smaller than its already converted predecessor lies past midnight: 1A after 20 is 2
// + 24 = 26.
std::array<Word, 5> HRMARK(const std::array<Word, 5>& bounds, const Text<5>& marks) {
    std::array<Word, 5> hours{};
    for (std::size_t i = 0; i < hours.size(); ++i) {
        int h = bounds[i];
        switch (marks[i]) {
            case 'M': h = i == 4 ? 25 : 1; break;
            case 'N': h = 13; break;
            case 'P': h += 13; break;
            default: h += 1; break;
        }
        if (i > 0 && h < hours[i - 1]) h += 24;
        hours[i] = static_cast<Word>(h);
    }
    return hours;
}

std::array<Word, 5> daypart_bounds() { return HRMARK(SETUP.DPBND, SETUP.DPMARK); }

// Weekday is left untouched when the date is bad, so test bad first.
void WEEKDY(int month, int day, int year, int& weekday, int& bad) {
    bad = 1;
    if (!real_date(month, day, year)) return;
    bad = 0;
    weekday = weekday_of(day_from_ymd(two_digit_year(year), month, day));
}

// The year returned has two digits: the day after 31 December 99 is 1 January 00.
YMD NXTDAY(int year, int month, int day) {
    year = two_digit_year(year);
    if (!real_date(month, day, year)) return {};
    if (day < month_length(month, year)) return {year, month, day + 1};
    if (month < 12) return {year, month + 1, 1};
    return {(year + 1) % 100, 1, 1};
}

// Level and slot codes, as the song lists show a packet:
//   slot 0..9      level digit, slot digit
//   slot 10..35    level digit, letter 'A' + slot - 10
//   slot 36 up     letter 'A' + (slot - 36) / 10, digit (slot - 36) mod 10; overflow slots are level 1
void CODCNV(char mode, int& level, int& slot, char& c1, char& c2) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : 0; };
    if (mode == 'U') {
        // A first character above '3' is no level digit but an overflow letter: B4 gives slot 10 +
        // 36 + 4 = 50, and packing slot 50 gives B4 again.
        if (c1 > '3') {
            level = 1;
            slot = (c1 - 'A') * 10 + 36 + digit(c2);
        } else {
            level = std::max(digit(c1), 1);
            // 55 is 'A' - 10, so C stands for slot 12.
            slot = (c2 >= 'A' && c2 <= 'Z') ? c2 - 55 : digit(c2);
        }
        return;
    }
    if (slot == 0 && level > 3) level = 1;
    if (slot >= 36) {
        c1 = static_cast<char>('A' + (slot - 36) / 10);
        c2 = static_cast<char>('0' + (slot - 36) % 10);
    } else {
        c1 = static_cast<char>('0' + level);
        c2 = slot >= 10 ? static_cast<char>('A' + slot - 10) : static_cast<char>('0' + slot);
    }
    if (level < 1 || level > 3) level = 1;
}

TempoTimbre TMPTMB(Byte tempo, Byte timbre) {
    static constexpr char speed[] = {'S', 'M', 'F'};
    TempoTimbre t;
    if (tempo >= 1 && tempo <= 9) {
        // Tempo 1..9 counts through the nine letter pairs, the closing letter changing fastest: 6
        // gives 5 / 3 = 1 and 5 % 3 = 2, so M and F.
        t.tempo_open = speed[(tempo - 1) / 3];
        t.tempo_close = speed[(tempo - 1) % 3];
    }
    if (timbre >= 1 && timbre <= 25) {
        t.timbre_open = static_cast<char>('0' + (timbre - 1) / 5 + 1);
        // The digits run 1..5, so a remainder of 0 stands for 5: timbre 10 gives 2 and 5, timbre 7
        // gives 2 and 2.
        int close = timbre % 5;
        t.timbre_close = static_cast<char>('0' + (close == 0 ? 5 : close));
    }
    return t;
}

}  // namespace kad
