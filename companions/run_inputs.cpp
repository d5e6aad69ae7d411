#include "companions/run_setup.h"
#include "data/chain_check.h"
#include "data/clocks.h"
#include "data/day_schedule.h"
#include "data/packets.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/station_files.h"

namespace kad {

void check_run_inputs() {
    OPTA();
    ClockTable week;
    IOCHDR('R', week);
    for (int i = 1; i <= week.size(); ++i) {
        ClockRecord clock{};
        char status = ' ';
        IOFLO('R', week[i], clock, status);
    }
    // Every song is read, in blocks: a record missing from the song file is reported as the first one.
    SongFileImage songs;
    const auto read = [&songs](Cart cart, SONG& song) { read_file_song(songs, cart, song); };
    for (Cart cart = 1; cart <= SETUP.MAXCRT; ++cart) {
        SONG song;
        read(cart, song);
    }
    // The run's pass refuses lists that do not hold together; it would do so after the window has moved.
    LISTS lists;
    IOLIST('R', lists);
    check_list_directory(lists);
    for (int c = 1; c <= CATEGORIES; ++c) check_category(lists, c, read);
    const DayNumber base = station_window().base_day;
    for (DayNumber d = base - RING_DAYS + 1; d <= base; ++d) {
        YMD date = day_to_ymd(d);
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        IOHDAY('R', date.year, date.month, date.day, grid);
    }
    std::vector<Byte> packets(LP_RECORD);
    for (int r = FIRST_PACKET_RECORD; r <= LAST_PACKET_RECORD; ++r)
        read_record(LP_UNIT, r, packets, 6 * 2 * REGULAR_SLOTS, "packets");
    SPLIST_TABLE special;
    IO8889('R', special);
}

} // namespace kad
