// Reconciliation. Both screens are one: the broadcaster edition's adds the length played of each line,
// kept in 11VARN.DAT, and has no B.

#include "menu/reconciliation/reconciliation.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <utility>

#include "data/album_index.h"
#include "data/day_schedule.h"
#include "data/hour_entry.h"
#include "data/hour_update.h"
#include "data/names.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "menu/main_menu.h"
#include "menu/reconciliation/played_lengths.h"
#include "screen/common_messages.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr int ALBUM_MODE = 3;
constexpr int WINDOW_DAYS = 36;

enum class Step { Hour, Date, Lines, Prompt, End };

/// The screen's state for one run.
struct Reconciliation {
    bool variant = false;  ///< the broadcaster edition's screen
    int hour = 1;
    DayNumber day = 0;
    bool loaded = false;   ///< an hour is on the screen, read from the day: only then may it be written
    DayGrid grid;
    HourTables tables;
    DayGrid played;        ///< seconds played, variant only
    std::array<Word, POSITIONS + 1> carts{};    ///< the new cart of each line, 0 = none
    std::array<int, POSITIONS + 1> lengths{};   ///< the length in seconds of each line's song
    int total = 0;                              ///< the hour's seconds
    int line = 1;
    LISTS lists;
    DayNumber base_day = 0;
    Action came_with = Action::Enter;  ///< Esc when the step was reached backwards: it starts at its last field
};

void put(std::string_view text, const char* field, int index = 1) { fms_put(text, Text<6>(field), index); }

std::string two_digits(int value) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", std::clamp(value, 0, 99));
    return s;
}

int days_back(const Reconciliation& r) { return r.base_day - r.day; }
/// The play time of position 20 of the hour: what the hour update takes as its base.
int hour_base(const Reconciliation& r) { return 16800 + 20 * r.hour - 480 * days_back(r); }

void show_length(const Reconciliation& r, int p) {
    int seconds = r.played.at(p, r.hour);
    put(two_digits(seconds / 60), "NEDMIN", p);
    put(two_digits(seconds % 60), "NEDSEC", p);
}

void blank_length(int p) {
    put("", "NEDMIN", p);
    put("", "NEDSEC", p);
}

/// Shows a song on its line: album code and the code within it, and the title.
void show_song(int p, const SONG& song) {
    put(song.ALBCOD.str(), "CART", p);
    put(song.ALBSUB.str(), "STSTST", p);
    Name title;
    IOTITL('R', song.TITLID, title);
    put(title.str(), "TIT", p);
}

/// The song of a cart, when the cart is one: 1..MAXCRT with a title.
bool read_song(Cart cart, SONG& song) {
    if (cart < 1 || cart > SETUP.MAXCRT) return false;
    IOTUNE('R', cart, song);
    return song.TITLID != 0;
}

void RCNCLR(Reconciliation& r) {
    for (int p = 1; p <= POSITIONS; ++p) {
        for (const char* f : {"CART", "RECON", "STSTST", "ST", "CHECK", "TIT"}) put("", f, p);
        if (r.variant) blank_length(p);
    }
    for (const char* f : {"HR1", "AM1", "MM1", "DD1", "ACTION"}) put("", f);
    r.carts.fill(0);
    r.loaded = false;
}

void load_hour(Reconciliation& r) {
    const YMD date = day_to_ymd(r.day);
    put("", "ACTION");
    IODAY('R', date.year, date.month, date.day, r.grid, r.tables);
    if (r.variant) IOVARN('R', date.year, date.month, date.day, r.played);
    r.total = 0;
    for (int p = 1; p <= POSITIONS; ++p) {
        Cart c = r.grid.at(p, r.hour);
        SONG song;
        if (read_song(c, song)) {
            r.carts[p] = static_cast<Word>(c);
            r.lengths[p] = song.SNGLEN;
            r.total += song.SNGLEN;
            show_song(p, song);
            if (r.variant) {
                Word& pl = r.played.at(p, r.hour);
                if (pl == 0 || pl == NO_LENGTH) pl = song.SNGLEN;
                show_length(r, p);
            }
        } else {
            r.carts[p] = 0;
            r.lengths[p] = 0;
            for (const char* f : {"CART", "STSTST", "TIT"}) put("", f, p);
            if (r.variant) blank_length(p);
        }
    }
    r.line = 1;
    r.loaded = true;
}

void clear_line(Reconciliation& r, int p) {
    for (const char* f : {"RECON", "ST", "TIT", "CART", "STSTST"}) put("", f, p);
    r.total -= r.lengths[p];
    r.lengths[p] = 0;
    r.carts[p] = 0;
    if (r.variant) blank_length(p);
}

/// Edits a two-digit field from blanks; its value, the value it showed when it is left blank, or nothing
/// when it was left with Esc.
std::optional<int> edit_number(const char* field, int p, int shown) {
    put("", field, p);
    std::string typed;
    Action a = fms_edit(typed, Text<6>(field), p);
    if (a == Action::Escape) return std::nullopt;
    if (typed.find_first_not_of(' ') == std::string::npos) return shown;
    return std::max(txt_to_int(typed), 0);
}

/// The length played of a line, minutes then seconds; false when Esc left the minutes. A part left blank
/// keeps what it showed, so that walking down the lines changes no length.
bool edit_length(Reconciliation& r, int p) {
    for (;;) {
        const int seconds_shown = r.played.at(p, r.hour);
        auto minutes = edit_number("NEDMIN", p, seconds_shown / 60);
        if (!minutes) {
            show_length(r, p);
            return false;
        }
        put(two_digits(*minutes), "NEDMIN", p);
        auto seconds = edit_number("NEDSEC", p, seconds_shown % 60);
        if (!seconds) continue;
        r.played.at(p, r.hour) = static_cast<Word>(std::min(60 * *minutes + *seconds, 32767));
        show_length(r, p);
        return true;
    }
}

/// One line edit; the step that follows (Lines again with r.line moved, Date or Prompt).
Step edit_line(Reconciliation& r) {
    const int p = r.line;
    auto next_line = [&] {
        ++r.line;
        return r.line > POSITIONS ? Step::Prompt : Step::Lines;
    };
    auto line_above = [&] {
        put("", "RECON", p);
        put("", "ST", p);
        --r.line;
        if (r.line > 0) return Step::Lines;
        r.came_with = Action::Escape;
        return Step::Date;
    };

    put("", "RECON", p);
    std::string typed;
    Action a = fms_edit(typed, "RECON", p);
    if (a == Action::Escape) return line_above();
    if (typed.find_first_not_of(' ') == std::string::npos) {
        if (a == Action::Enter) return Step::Prompt;
        if (r.variant && r.carts[p] != 0 && !edit_length(r, p)) return Step::Lines;
        return next_line();
    }

    Cart cart = 0;
    if (SETUP.ALBMOD == ALBUM_MODE) {
        put("", "ST", p);
        std::string sub;
        if (fms_edit(sub, "ST", p) == Action::Escape) return line_above();
        Text<4> code(typed);
        Text<2> within(sub);
        if (code.str() == "0000" && std::string(within.bytes.data(), 2) == "00") {
            clear_line(r, p);
            return next_line();
        }
        ALBIDX('F', cart, code, within, 0);
    } else {
        cart = std::max(txt_to_int(typed), 0);  // a negative cart is no cart
    }

    if (cart <= 0 || cart > SETUP.MAXCRT) {
        clear_line(r, p);
        return next_line();
    }
    SONG song;
    IOTUNE('R', cart, song);
    if (song.TITLID == 0) {
        put("", "RECON", p);
        put("", "ST", p);
        if (r.variant) fms_msg("BADCRT");
        else ERRSNG();
        return Step::Lines;
    }
    show_song(p, song);
    r.total += song.SNGLEN - r.lengths[p];
    r.lengths[p] = song.SNGLEN;
    r.carts[p] = static_cast<Word>(cart);
    put(">", "CHECK", p);
    put("", "RECON", p);
    put("", "ST", p);
    if (r.variant) {
        r.played.at(p, r.hour) = song.SNGLEN;
        show_length(r, p);
    }
    return next_line();
}

void write_hour(Reconciliation& r) {
    const YMD date = day_to_ymd(r.day);
    const int minutes = (r.total + 30) / 60;
    r.tables.letters[static_cast<std::size_t>(r.hour - 1)] = static_cast<char>(std::clamp(minutes, 0, 255));
    if (r.variant) fms_msg("WRFILE");
    else msg_show(" WRITING THE SCHEDULE FILE.");

    SPLIST_TABLE splist;
    SongStore songs = song_file_store();
    HistoryWindow window = station_window();
    HourUpdate work{songs, r.lists, splist, window, {date.year, date.month, date.day, r.hour}};
    HourCarts carts{};
    for (int p = 1; p <= POSITIONS; ++p) carts[static_cast<std::size_t>(p - 1)] = r.carts[p];
    HourChange result = HourChange::Refused;
    station_write([&] {
        result = HRCHG(work, hour_base(r), r.grid, carts, r.tables);
        // The hour's minutes are kept even when no cart changed.
        if (result == HourChange::Unchanged) IODAY('W', date.year, date.month, date.day, r.grid, r.tables);
        if (result == HourChange::Refused) return;
        if (r.variant) IOVARN('W', date.year, date.month, date.day, r.played);
        IOLIST('W', r.lists);
    });
    if (result == HourChange::Refused) {
        msg_wait_esc("HOUR OUTSIDE THE SCHEDULE WINDOW; NOTHING IS WRITTEN");
        return;
    }
    MSGDON();
    put("", "ACTION");
}

/// The next or the previous hour, within the window; false, with the window's range shown, at its end.
bool move_hour(Reconciliation& r, int step) {
    int hour = r.hour;
    DayNumber day = r.day;
    step_hour(day, hour, step);
    if (day > r.base_day || day <= r.base_day - WINDOW_DAYS) {
        auto date = [](DayNumber d) {
            std::string text = DAYTXT(d).str();
            return text.substr(std::min(text.find_first_not_of(' '), text.size()));
        };
        msg_wait_esc("HOURS CAN BE RECONCILED FROM " + date(r.base_day - WINDOW_DAYS + 1) + " TO " + date(r.base_day));
        return false;
    }
    r.hour = hour;
    r.day = day;
    return true;
}

Step action_prompt(Reconciliation& r) {
    if (r.variant && r.loaded) {
        int highest = 0;
        for (int p = 1; p <= POSITIONS; ++p)
            if (r.carts[p] != 0) highest = p;
        r.tables.values[static_cast<std::size_t>(r.hour - 1)] = static_cast<Word>(highest);
    }
    for (;;) {
        put("", "ACTION");
        std::string typed;
        Action a = fms_edit(typed, "ACTION", 1);
        char letter = typed.empty() ? ' ' : typed[0];
        if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
        if (a == Action::Escape && letter == ' ') {
            if (!r.loaded) return Step::Hour;
            r.line = std::clamp<int>(r.tables.values[static_cast<std::size_t>(r.hour - 1)], 1, POSITIONS);
            return Step::Lines;
        }
        switch (letter) {
        case 'O': RCNCLR(r); return Step::Hour;
        case 'R': return Step::End;
        case 'N':
        case 'C':
        case 'B':
            if (letter == 'B' && r.variant) break;
            if (!r.loaded) {
                msg_wait_esc("CHOOSE AN HOUR AND A DATE FIRST; NOTHING IS WRITTEN");
                return Step::Hour;
            }
            write_hour(r);
            if (letter == 'C') {
                RCNCLR(r);
                return Step::Hour;
            }
            for (int p = 1; p <= POSITIONS; ++p) put("", "CHECK", p);
            if (move_hour(r, letter == 'N' ? 1 : -1)) {
                if (r.variant && letter == 'N') fms_msg("RECNHR");
                else msg_show(" RECONCILE NEXT HOUR.");
            }
            SHODAT(r.day, '1', 1);
            SHOWHR(r.hour, '1', 1);
            load_hour(r);
            return Step::Lines;
        default: break;
        }
        if (r.variant) fms_msg("BADACT");
        else ERRACT();
    }
}

Step hour_entry(Reconciliation& r) {
    for (;;) {
        Action a = std::exchange(r.came_with, Action::Typed);
        int hour = r.hour;
        ENTHR(hour, '1', a, 1);
        if (a == Action::Enter) return Step::End;
        if (a == Action::Escape || hour < 1 || hour > HOURS) continue;
        r.hour = hour;
        return Step::Date;
    }
}

Step date_entry(Reconciliation& r) {
    for (;;) {
        Action a = std::exchange(r.came_with, Action::Typed);
        DayNumber day = r.day;
        ENTDAT(day, '1', a, 1);
        if (!r.variant) {
            if (a == Action::Escape) {
                r.came_with = Action::Escape;
                return Step::Hour;
            }
            if (a == Action::Enter) return Step::Prompt;
        }
        if (day <= 0) continue;
        r.day = day;
        load_hour(r);
        return Step::Lines;
    }
}

void reconcile(bool variant) {
    Reconciliation r;
    r.variant = variant;
    fms_only_form(variant ? "ZOVREC" : "RECON");
    OPLP();
    STRTUP();
    SHWCAL();
    if (variant) OPVARN();
    IOLIST('R', r.lists);
    r.base_day = station_window().base_day;

    Step step = Step::Hour;
    while (step != Step::End) {
        switch (step) {
        case Step::Hour: step = hour_entry(r); break;
        case Step::Date: step = date_entry(r); break;
        case Step::Lines: step = edit_line(r); break;
        case Step::Prompt: step = action_prompt(r); break;
        case Step::End: break;
        }
    }
    THANKS();
    file_close(VARN_UNIT);
    file_close_range(1, ALBUM_UNIT);
}

}  // namespace

void RECONC() { reconcile(false); }
void ZOVRCN() { reconcile(true); }

}  // namespace kad
