// The log notes window (command L): a song carries up to three notes, short texts for the operator that
// hold for a date or for a number of plays. A note's number may be typed to attach a note that other songs
// already carry; a new text is added to the note file, sharing the number of an equal text.

#include "editor/windows/notes.h"

#include <algorithm>
#include <string>

#include "data/hour_entry.h"
#include "screen/common_messages.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr const char* WINDOW = "VRNOTE";
constexpr int FIRST_REFUSED = LOG_NOTES + 1;  // note numbers from here on are refused
constexpr int LATEST_DAY = 32767;             // a date must fit the signed date-or-count word

Text<6> F(const char* name) { return Text<6>(name); }

bool blank_text(const Text<48>& t) { return t.view().find_first_not_of(' ') == std::string_view::npos; }
bool free_slot(const Text<48>& t) { return t[0] == ' ' || t[0] == '\0'; }

std::string two_digits(int v) { return {static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

void blank_date(int r) {
    for (const char* f : {"MM1", "DD1", "YY1"}) fms_put("", F(f), r);
}

// The line as cleared: no note, no date, no count.
void clear_line(NoteLine& line, int r) {
    line.number = 0;
    line.date_or_count = 0;
    line.status = ' ';
    line.text = Text<48>();
    line.old = Text<48>();
    blank_date(r);
    for (const char* f : {"KCOUNT", "LOGNUM", "LOGNOT"}) fms_put("", F(f), r);
}

void show_date_or_count(const NoteLine& line, int r) {
    if (line.date_or_count > 1) {
        DATPUT(F("MM1"), F("DD1"), line.date_or_count, r);
        fms_put(two_digits(day_to_ymd(line.date_or_count).year), F("YY1"), r);
        fms_put("", F("KCOUNT"), r);
    } else {
        blank_date(r);
        fms_put(line.date_or_count < 0 ? txt_from_int<4>(-line.date_or_count).view() : "", F("KCOUNT"), r);
    }
}

// The date of the line with its year typed anew; the year may lie ahead. False when the operator stepped
// back with Esc.
bool edit_year(NoteLine& line, DayNumber day, int r, Action& a) {
    YMD date = day_to_ymd(day);
    for (;;) {
        std::string typed;
        fms_put(two_digits(date.year), F("YY1"), r);
        a = fms_edit(typed, F("YY1"), r);
        if (a == Action::Escape) return false;
        int year = txt_to_int(typed);
        DayNumber with_year = day_from_ymd(year, date.month, date.day);
        if (with_year <= 0 || with_year > LATEST_DAY || day_to_ymd(with_year) != YMD{year, date.month, date.day}) {
            fms_msg(F("BADYR"));
            continue;
        }
        fms_put("", F("KCOUNT"), r);
        if (with_year != line.date_or_count) line.change = 'W';
        line.date_or_count = with_year;
        DATPUT(F("MM1"), F("DD1"), with_year, r);
        SHWDAY(weekday_of(with_year));
        return true;
    }
}

}  // namespace

void NOTESH(NoteLine& line, int r) {
    if (line.number < 1 || line.number > CATALOG_ENTRIES) {
        clear_line(line, r);
        return;
    }
    LOG_NOTE note;
    int number = line.number;
    IONOTE('R', number, note);
    if (number != 0 && note.date_or_count != 0 && static_cast<Byte>(note.text[0]) > ' ') {
        line.text = line.old = note.text;
        line.date_or_count = note.date_or_count;
        line.status = note.status;
        fms_put(txt_from_int<3>(line.number).view(), F("LOGNUM"), r);
        fms_put(line.text.view(), F("LOGNOT"), r);
        show_date_or_count(line, r);
        return;
    }
    // A note whose count has run out is done with; a slot that holds no note is only shown as empty, so
    // that looking at its number never closes it to later adds.
    if (number != 0 && !free_slot(note.text)) IONOTE('D', number, note);
    clear_line(line, r);
}

bool NOTEED(Action& action, NoteLines& lines) {
    enum class Step { Number, Note, Count, Date, NextLine };
    int r = action == Action::Escape ? 3 : 1;
    Step step = Step::Number;
    for (;;) {
        NoteLine& line = lines[static_cast<std::size_t>(r)];
        std::string typed;
        Action a = Action::Enter;
        switch (step) {
            case Step::Number: {
                a = fms_edit(typed, F("LOGNUM"), r);
                int n = txt_to_int(typed);
                if (n >= FIRST_REFUSED) {
                    fms_put("", F("LOGNUM"), r);
                    continue;
                }
                if (n != line.number) {
                    line.number = n;
                    NOTESH(line, r);
                }
                if (a == Action::Escape) {
                    if (r == 1) {
                        action = a;
                        return false;
                    }
                    --r;
                    continue;
                }
                step = Step::Note;
                break;
            }
            case Step::Note:
                a = fms_edit(typed, F("LOGNOT"), r);
                line.text.assign(typed);
                txt_squeeze(line.text);
                fms_put(line.text.view(), F("LOGNOT"), r);
                step = a == Action::Escape ? Step::Number : Step::Count;
                break;
            case Step::Count: {
                a = fms_edit(typed, F("KCOUNT"), r);
                int count = std::clamp(txt_to_int(typed), 0, 9999);
                if (count > 0) blank_date(r);
                int before = line.date_or_count;
                if (line.date_or_count < 2 || count > 0) line.date_or_count = count > 0 ? -count : 1;
                if (line.date_or_count != before) line.change = 'W';
                fms_put(count > 0 ? txt_from_int<4>(count).view() : "", F("KCOUNT"), r);
                step = a == Action::Escape ? Step::Note : line.date_or_count > 0 ? Step::Date : Step::NextLine;
                break;
            }
            case Step::Date: {
                DayNumber day = line.date_or_count > 1 ? line.date_or_count : 0;
                ENTDAT(day, '1', a, -r);  // no window check: a note may be meant for a day ahead
                if (a == Action::Escape) {
                    step = Step::Count;
                    break;
                }
                step = Step::NextLine;
                if (day <= 0) {
                    if (line.date_or_count != 1) line.change = 'W';
                    line.date_or_count = 1;
                    blank_date(r);
                } else if (a == Action::Enter) {
                    if (day != line.date_or_count) line.change = 'W';
                    line.date_or_count = day;
                } else if (!edit_year(line, day, r, a)) {
                    step = Step::Date;  // Esc in the year: the date again
                }
                break;
            }
            case Step::NextLine:
                if (++r > 3) {
                    action = Action::Enter;
                    return true;
                }
                step = Step::Number;
                continue;
        }
        if (a == Action::Enter) {
            action = a;
            return true;
        }
    }
}

void NOTEAD(NoteLines& lines) {
    for (int r = 1; r <= 3; ++r) {
        NoteLine& line = lines[static_cast<std::size_t>(r)];
        char op = line.change;
        const char* said = nullptr;
        if (line.number >= 1 && line.text[0] == ' ') {
            op = 'D';
            said = "DELETE";
        } else if (line.number == 0 && !blank_text(line.text)) {
            op = 'A';
            said = "ADDING";
            if (line.date_or_count == 0) line.date_or_count = 1;
            line.status = '\0';
        } else if (line.number >= 1 && line.text != line.old) {
            op = 'W';
            said = "CHANGE";
        }
        if (said) fms_msg(F(said));
        if (op == 'A' || op == 'D' || (op == 'W' && line.number >= 1)) {
            LOG_NOTE note;
            note.text = line.text;
            note.date_or_count = static_cast<Word>(line.date_or_count);
            note.status = line.status;
            IONOTE(op, line.number, note);
            if (op == 'A') fms_put(line.number > 0 ? txt_from_int<3>(line.number).view() : "", F("LOGNUM"), r);
            if (op == 'D') clear_line(line, r);
        }
        line.old = line.text;
        line.change = ' ';
    }
}

void LOGNTS(int line, Cart cart) {
    win_open(WINDOW, line > 15 ? line - 5 : line + 3, 6, 1);
    msg_show("Press ENTER to change, ESC to leave - no changes.");
    SONG_CATALOG slot;
    IOSCAT('R', cart, slot);
    NoteLines lines{};
    for (int r = 1; r <= 3; ++r) {
        lines[static_cast<std::size_t>(r)].number = slot.notes[r];
        NOTESH(lines[static_cast<std::size_t>(r)], r);
    }
    Action a = Action::Enter;
    if (NOTEED(a, lines)) {
        NOTEAD(lines);
        for (int r = 1; r <= 3; ++r) slot.notes[r] = static_cast<Word>(lines[static_cast<std::size_t>(r)].number);
        IOSCAT('W', cart, slot);
    }
    win_close();
}

}  // namespace kad
