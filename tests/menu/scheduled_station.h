#pragma once
// The menu's tiny station with clocks and a third category, whose hours tests fill through the hour update
// so that histories, last plays and lists agree before a utility changes them.

#include <map>
#include <string>

#include "data/hour_update.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "platform/fatal.h"
#include "screen/text.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/station_checker.h"

namespace kad {

/// Clock 1 has 12 positions, clock 2 has 15; every day runs clock 1 in clock hours 0-9, clock 2 in 10-13
/// and no clock in 14-23.
inline std::map<std::string, std::string> scheduled_station_text() {
    std::string twelve, fifteen;
    for (int i = 0; i < 12; ++i) twelve += "A *\n";
    for (int i = 0; i < 15; ++i) fifteen += "B *\n";
    std::string songs = tiny_station_text()["songs.tsv"];
    return {
        {"categories.txt",
         "[categories]\n"
         "A 1 CURRENT\n"
         "B 2 GOLD\n"
         "C 3 OLDIES\n"},
        {"songs.tsv", songs + "8\tOLD TIME\tEVE EAST\t\tC\t1\t\t2:30\n"},
        {"clocks.txt", "[clock 1 TWELVE]\nbreak 0:00 0:10 ID\n" + twelve + "[clock 2 FIFTEEN]\nbreak 0:00 0:10 ID\n" +
                           fifteen},
        {"week.txt", "format all 1*24\nclock all 1*10 2*4 0*10\n"},
    };
}

class ScheduledStation : public MenuTest {
  protected:
    void build_scheduled(std::map<std::string, std::string> changes = {}) {
        auto files = scheduled_station_text();
        for (auto& [name, body] : changes) files[name] = body;
        build(files);
    }

    /// Day number of the station's base date, the newest day of the window.
    static DayNumber base() { return day_from_ymd(26, 3, 15); }

    /// Stores the carts of positions 1, 2, ... of an hour through the hour update.
    void schedule(DayNumber day, int hour, const std::vector<Cart>& carts) {
        open_files();
        LISTS lists;
        IOLIST('R', lists);
        SPLIST_TABLE splist;
        const HistoryWindow window = station_window();
        YMD date = day_to_ymd(day);
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        HourCarts next{};
        for (std::size_t p = 0; p < carts.size(); ++p) next[p] = static_cast<Word>(carts[p]);
        const SongStore songs = song_file_store();
        HourUpdate work{songs, lists, splist, window, {date.year, date.month, date.day, hour}};
        int b = window.base_day - day;
        ASSERT_EQ(HRCHG(work, (35 - b) * PLAYS_PER_DAY + hour * POSITIONS, grid, next, tables), HourChange::Applied);
        file_close_range(1, MaxUnit);
    }

    /// The carts of an hour as stored.
    std::vector<Cart> hour_carts(DayNumber day, int hour) {
        open_files();
        YMD date = day_to_ymd(day);
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        file_close_range(1, MaxUnit);
        std::vector<Cart> carts;
        for (int p = 1; p <= POSITIONS; ++p)
            if (grid.at(p, hour) != 0) carts.push_back(grid.at(p, hour));
        return carts;
    }

    /// Runs a utility as the menu does; false when the keys ran out before it returned.
    template <class Utility>
    bool run(Utility utility) {
        try {
            SCRINI();
            CLSUNT(LP_UNIT);
            utility();
            return true;
        } catch (const Fatal&) {
            return false;
        }
    }

    /// Closes what a utility left open when the keys ran out.
    void reset() {
        while (_fms.open > 0) win_close();
        file_close_range(1, MaxUnit);
        key_clear_queue();
    }

    void expect_sound() {
        std::vector<std::string> findings = check_station(dir.path());
        EXPECT_TRUE(findings.empty()) << findings_text(findings);
    }

    std::string station_bytes() { return bytes_of(dir.path() / "11LP.DAT") + bytes_of(dir.path() / "11TUNE.DAT"); }

  private:
    static void open_files() {
        OPLP();
        OPTUNE();
        IOSTN('R', SETUP);
    }
};

}  // namespace kad
