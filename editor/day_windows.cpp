/*
 * Offers another day's songs through the song list and collects when carts play around the chosen
 * day. OTHDAY reads the day asked for into a grid of its own and passes it to ODLIST, so the day
 * being edited is not touched. LDPLAY replaces the working grid by the stored day, so running it
 * drops unsaved changes.
 */
#include <algorithm>

#include "data/hour_entry.h"
#include "editor/editor.h"
#include "screen/common_messages.h"
#include "screen/fms.h"

namespace kad {

namespace {
Text<6> F(const char* name) { return Text<6>(name); }
}  // namespace

// Entry 0 stays 0 and the list starts at entry 1. An hour without songs still gets its marker, so
// 20003 heads hour 3 even when nothing follows it.
void ODLIST(Editor& ed, const DayGrid& day) {
    ed.list.fill(0);
    ed.offered = 0;
    ed.list_full = false;
    auto append = [&](int value) {
        if (ed.offered >= SONG_LIST) {
            ed.list_full = true;
            return;
        }
        ed.list[static_cast<std::size_t>(++ed.offered)] = static_cast<Word>(value);
    };
    for (int h = 1; h <= HOURS; ++h) {
        append(HOUR_MARKER + h);
        for (int p = 1; p <= POSITIONS; ++p)
            if (day.at(p, h) > 0) append(day.at(p, h));
    }
}

void OTHDAY(Editor& ed, int line) {
    // Cleared first, so leaving without a chosen day gives an empty list.
    ed.offered = 0;
    win_open("VRODAY", line <= 14 ? line + 3 : line - 1, 20, 1);
    // The other day is read into a grid of its own: the chosen day's unsaved changes and tables stay.
    DayGrid other;
    HourTables other_tables;
    for (;;) {
        DayNumber day = 0;
        Action a = Action::Enter;
        // Unchecked: a day outside the window is told apart here, with the window's own message.
        ENTDAT(day, ' ', a, -1);
        if (day <= 0) break;
        if (day < ed.window.base_day - (RING_DAYS - 1) || day > ed.window.base_day) {
            fms_put("", F("DD"), 1);
            fms_put("", F("MM"), 1);
            fms_msg(F("BADDAT"));
            continue;
        }
        fms_put(day_name(weekday_of(day), SETUP.LANG, 12), F("DAYWK"), 1);
        fms_msg(F("KEY"));
        // This edit only waits for a confirming key: its text is not used, and the day read is the
        // one ENTDAT gave.
        std::string typed = fms_get_field(F("DD"), 1);
        Action confirm = fms_edit(typed, F("DD"), 1);
        if (code(confirm) == 103) {
            for (const char* f : {"DAYWK", "MM", "DD"}) fms_put("", F(f), 1);
            continue;
        }
        if (confirm == Action::Enter || confirm == Action::F2) {
            ed.pick = 'X';
            ed.other_day = day;
            read_day(day, other, other_tables);
            ODLIST(ed, other);
        }
        break;
    }
    win_close();
}

void LDPLAY(Editor& ed) {
    std::fill(ed.before.begin(), ed.before.end(), Word{0});
    std::fill(ed.after.begin(), ed.after.end(), Word{0});
    ed.previous = DayGrid{};
    ed.next = DayGrid{};
    DayGrid scratch;
    HourTables scratch_tables;
    const std::size_t carts = ed.before.size();
    // Days, hours and positions all run from newest to oldest. Before the chosen day the first
    // play met is the latest and is kept; after it each hit overwrites the last, so the earliest
    // remains. With plays on window days 20 and 30 and day 33 chosen, day 30 stays in ed.before.
    for (int wd = RING_DAYS; wd >= 1; --wd) {
        DayNumber day = window_day_number(ed.window, wd);
        if (day == ed.day) {
            read_day(day, ed.saved, ed.tables);
            continue;
        }
        read_day(day, scratch, scratch_tables);
        if (day == ed.day - 1) ed.previous = scratch;
        if (day == ed.day + 1) ed.next = scratch;
        for (int h = HOURS; h >= 1; --h)
            for (int p = POSITIONS; p >= 1; --p) {
                Word cart = scratch.at(p, h);
                if (cart <= 0 || static_cast<std::size_t>(cart) >= carts) continue;
                Word t = static_cast<Word>(play_time(wd, h, p));
                if (day < ed.day && ed.before[cart] == 0) ed.before[cart] = t;
                if (day > ed.day) ed.after[cart] = t;
            }
    }
    // The chosen day outside the window has no stored state of its own.
    if (ed.day < window_day_number(ed.window, 1) || ed.day > ed.window.base_day) read_day(ed.day, ed.saved, ed.tables);
    ed.grid = ed.saved;
    ed.play_day = ed.day;
}

}  // namespace kad
