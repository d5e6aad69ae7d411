#include <algorithm>

#include "companions/run_setup.h"
#include "data/day_schedule.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"

namespace kad {

namespace {

// A play time moved back by `shift`; one that leaves the window becomes 0.
Word moved(Word t, int shift) {
    if (t <= 0) return 0;
    int m = t - shift;
    return static_cast<Word>(m >= 1 ? m : 0);
}

}  // namespace

std::optional<std::string> day_refused(DayNumber day, DayNumber base, DayNumber today) {
    // Each reason fits the message line behind "Cannot schedule 2027-03-15: ".
    if (day <= 0) return "that is not a date";
    if (day <= base - RING_DAYS)
        return "it lies before the history window, from " + DAYTXT(base - RING_DAYS + 1).str();
    if (day > today + 35) return "it lies more than 35 days after today";
    return std::nullopt;
}

void move_window(DayNumber day) {
    HistoryWindow window = station_window();
    const DayNumber base = window.base_day;
    if (day <= base) return;
    const int days = day - base;
    const int shift = std::min(days, RING_DAYS) * PLAYS_PER_DAY;

    // The ring slots of the new days held the days that leave the window.
    DayGrid empty;
    HourTables no_tables;
    for (DayNumber d = std::max(base + 1, day - RING_DAYS + 1); d <= day; ++d) {
        YMD date = day_to_ymd(d);
        IODAY('W', date.year, date.month, date.day, empty, no_tables);
        IOHDAY('W', date.year, date.month, date.day, empty);
    }
    // History links of the days that stay.
    for (DayNumber d = day - RING_DAYS + 1; d <= base; ++d) {
        YMD date = day_to_ymd(d);
        DayGrid links;
        IOHDAY('R', date.year, date.month, date.day, links);
        for (Word& t : links.cells) t = moved(t, shift);
        IOHDAY('W', date.year, date.month, date.day, links);
    }
    for (Cart cart = 1; cart <= SETUP.MAXCRT; ++cart) {
        SONG song;
        IOTUNE('R', cart, song);
        if (song.LSTPLY == 0) continue;
        song.LSTPLY = moved(song.LSTPLY, shift);
        IOTUNE('W', cart, song);
    }
    PACKET by;
    by.last_play = static_cast<Word>(shift);
    IOPACK('M', 0, 0, 0, by);
    SPLIST_TABLE special;
    IO8889('R', special);
    for (SPECIAL_ARTIST& a : special) {
        a.latest = moved(a.latest, shift);
        a.previous = moved(a.previous, shift);
    }
    IO8889('W', special);

    YMD date = day_to_ymd(day);
    SETUP.BASDAT = {static_cast<Word>(date.year), static_cast<Word>(date.month), static_cast<Word>(date.day)};
    IOSTN('W');
}

}  // namespace kad
