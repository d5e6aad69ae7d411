/*
 * Empties scheduled positions over a range of days and hours, chosen on a form by pass or by
 * category. UNSKED opens the data files, proposes a day and drives a state machine in which
 * entry_step handles one field and names the next, until Step::Prompt hands over to the action
 * field. A U there takes the choice through choice_is_whole to unschedule, where keep_carts
 * crosses out songs hour by hour and HRCHG receives the result. The lists must be read before a
 * pass or category can be checked.
 */
#include "menu/unschedule/unschedule.h"

#include <string>
#include <utility>

#include "data/day_schedule.h"
#include "data/hour_entry.h"
#include "data/play_history.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "menu/main_menu.h"
#include "screen/common_messages.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr int DAYS_LOOKED_BACK = 14;  // the default day is the newest scheduled one of the last 15
constexpr int LAST_UNIT_CLOSED = 25;

Word break_flag = 0;  // set by Ctrl-Break while the hours are unscheduled

DayNumber base_day() { return day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]); }

bool pass_exists(const LISTS& lists, int pass) {
    for (Byte p : lists.pass)
        if (p == pass) return true;
    return false;
}

/// The newest day of the last 15 with a scheduled position; the oldest of them when none has one.
DayNumber last_scheduled_day() {
    DayNumber base = base_day();
    for (DayNumber d = base; d >= base - DAYS_LOOKED_BACK; --d) {
        YMD date = day_to_ymd(d);
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        for (Word cart : grid.cells)
            if (cart > 0) return d;
    }
    return base - DAYS_LOOKED_BACK;
}

void show_choice(const UnscheduleChoice& c) {
    SHODAT(c.start_day, '1', 1);
    SHODAT(c.end_day, '2', 1);
    SHOWHR(c.start_hour, '1', 1);
    SHOWHR(c.end_hour, '2', 1);
    fms_put(txt_from_int<2>(c.pass).view(), "PASS", 1);
    fms_put(std::string(1, c.category), "CAT", 1);
}

/// The hours, pass and category back at their defaults; the dates stay.
void reset_choice(UnscheduleChoice& c) {
    c.start_hour = 1;
    c.end_hour = HOURS;
    c.pass = 0;
    c.category = '*';
}

enum class Step { StartDate, EndDate, StartHour, EndHour, Pass, Category, Prompt };

/// The screen's state: the choice, and whether it was entered through to its last field since the last
/// entry error.
struct UnscheduleScreen {
    UnscheduleChoice choice;
    LISTS lists;
    // Starts true because the defaults already form a whole choice: Enter on the first field and
    // then U unschedules the proposed day.
    bool entered = true;
    Action came_with = Action::Enter;  ///< Esc when the step was reached backwards: it starts at its last field
};

/// The step before, reached with Esc: a date or an hour is entered again from its last field.
Step back_to(UnscheduleScreen& s, Step step) {
    s.came_with = Action::Escape;
    return step;
}

Step entry_step(UnscheduleScreen& s, Step step) {
    UnscheduleChoice& c = s.choice;
    // Takes the way in and puts Enter back at once, so that Esc steers only the first entry after
    // a step back; a step repeated after an error sees Enter again.
    Action action = std::exchange(s.came_with, Action::Enter);
    switch (step) {
    case Step::StartDate: {
        DayNumber day = c.start_day;
        ENTDAT(day, '1', action, 1);
        // Enter jumps to the action field without storing the local day, so the choice keeps its
        // earlier date; the other date and hour steps do the same.
        if (action == Action::Enter) return Step::Prompt;
        if (action == Action::Escape || day == 0) return Step::StartDate;
        c.start_day = day;
        return Step::EndDate;
    }
    case Step::EndDate: {
        DayNumber day = c.end_day;
        ENTDAT(day, '2', action, 1);
        if (action == Action::Enter) return Step::Prompt;
        if (action == Action::Escape) return back_to(s, Step::StartDate);
        if (day == 0) return Step::EndDate;
        // Stored before the order is checked, so a refused date stays in the choice. The cleared
        // flag and choice_is_whole then both hold U back.
        c.end_day = day;
        if (day < c.start_day) {
            s.entered = false;
            msg_show("END DATE MUST BE GREATER THAN START DATE.");
            return Step::EndDate;
        }
        return Step::StartHour;
    }
    case Step::StartHour: {
        int hour = c.start_hour;
        ENTHR(hour, '1', action, 1);
        if (action == Action::Enter) return Step::Prompt;
        if (action == Action::Escape) return back_to(s, Step::EndDate);
        if (hour < 1 || hour > HOURS) return Step::StartHour;
        c.start_hour = hour;
        return Step::EndHour;
    }
    case Step::EndHour: {
        int hour = c.end_hour;
        ENTHR(hour, '2', action, 1);
        if (action == Action::Enter) return Step::Prompt;
        if (action == Action::Escape) return back_to(s, Step::StartHour);
        if (hour < 1 || hour > HOURS) return Step::EndHour;
        c.end_hour = hour;
        if (hour < c.start_hour) {
            s.entered = false;
            msg_show("END HOUR MUST BE GREATER THAN START HOUR.");
            return Step::EndHour;
        }
        return Step::Pass;
    }
    case Step::Pass: {
        std::string typed;
        action = fms_edit(typed, "PASS", 1);
        if (action == Action::Escape) return back_to(s, Step::EndHour);
        // Stored before it is looked up: an unknown pass, then Esc and Enter, reaches the prompt
        // still in the choice, and choice_is_whole refuses it there.
        c.pass = txt_to_int(typed);
        fms_put("", "CAT", 1);
        if (c.pass <= 0) return Step::Category;
        if (!pass_exists(s.lists, c.pass)) {
            msg_show("PASS DOES NOT EXIST.");
            return Step::Pass;
        }
        s.entered = true;
        return Step::Prompt;
    }
    case Step::Category: {
        std::string typed;
        fms_put("", "CAT", 1);
        action = fms_edit(typed, "CAT", 1);
        if (action == Action::Escape) return Step::Pass;
        char letter = typed.empty() || typed[0] == ' ' ? '*' : typed[0];
        fms_put(std::string(1, letter), "CAT", 1);
        if (letter != '*' && CATNUM(s.lists, letter) == 0) {
            msg_show(" NOT A VALID CATEGORY.");
            return Step::Category;
        }
        c.category = letter;
        s.entered = true;
        return Step::Prompt;
    }
    case Step::Prompt: break;
    }
    return Step::Prompt;
}

/// Empties the chosen positions, newest hour first; false when Ctrl-Break stopped it.
bool unschedule(const UnscheduleChoice& c, LISTS& lists) {
    msg_show(" UNSCHEDULING BEGINING.");
    const HistoryWindow window = station_window();
    break_flag = 0;
    sys_catch_break(break_flag);
    const SongStore songs = song_file_store();
    SPLIST_TABLE splist;
    bool whole = true;
    station_write([&] {
        for (DayNumber t = c.end_day; t >= c.start_day; --t) {
            YMD date = day_to_ymd(t);
            DayGrid grid;
            HourTables tables;
            IODAY('R', date.year, date.month, date.day, grid, tables);
            // Only the outermost days are cut short. From the 3rd at hour 20 to the 5th at hour 6,
            // the 5th runs 6 down to 1, the 4th 24 down to 1 and the 3rd 24 down to 20; when both
            // dates are the same day, both limits apply to it.
            int last = t == c.end_day ? c.end_hour : HOURS;
            int first = t == c.start_day ? c.start_hour : 1;
            for (int h = last; h >= first; --h) {
                HourCarts carts{};
                for (int p = 1; p <= POSITIONS; ++p) carts[static_cast<std::size_t>(p - 1)] = grid.at(p, h);
                msg_show("UNSCHEDULING " + std::string(DAYTXT(t).view()) + " HOUR " + std::string(HRTEXT(h).view()));
                keep_carts(c, lists, carts);
                HourUpdate work{songs, lists, splist, window, {date.year, date.month, date.day, h}};
                HRCHG(work, LOGIDX(date.year, date.month, date.day, h), grid, carts, tables);
                // Read only between hours, so the hour in hand goes through HRCHG first and the
                // hours not yet reached are left alone. The return leaves just the lambda; whole
                // carries the outcome out, and UNSKED then omits MSGDON.
                if (break_flag != 0) {
                    whole = false;
                    return;
                }
            }
        }
    });
    return whole;
}

}  // namespace

// With 20 positions an hour, 480 plays a day and a ring of 36 days, the base date (b = 0) at hour
// 1 gives 20 + 35 x 480 = 16820. The oldest day (b = 35) ends with 480 at hour 24 and the next day
// goes on with 500, so there is no gap at midnight.
int LOGIDX(int year, int month, int day, int hour) {
    int b = base_day() - day_from_ymd(year, month, day);
    return hour * POSITIONS + (RING_DAYS - 1 - b) * PLAYS_PER_DAY;
}

// Needed besides the entered flag, since some bad choices reach the prompt with the flag still
// true: a start date moved past the end date, then Enter at the end date, skips the order check
// there.
bool choice_is_whole(const UnscheduleChoice& c, const LISTS& lists) {
    DayNumber base = base_day();
    auto in_window = [&](DayNumber d) { return d >= base - (RING_DAYS - 1) && d <= base; };
    if (!in_window(c.start_day) || !in_window(c.end_day) || c.end_day < c.start_day) return false;
    if (c.start_hour < 1 || c.start_hour > HOURS || c.end_hour < c.start_hour || c.end_hour > HOURS) return false;
    // A pass outranks the category: whatever letter is still stored is not looked at, here or in
    // keep_carts.
    if (c.pass >= 1) return pass_exists(lists, c.pass);
    return c.category == '*' || c.category == ' ' || CATNUM(lists, c.category) != 0;
}

void keep_carts(const UnscheduleChoice& c, const LISTS& lists, HourCarts& carts) {
    // Everything is to go, so no song is read: carts without a title go too, though by pass or
    // letter they would stay.
    bool every_song = c.pass <= 0 && (c.category == '*' || c.category == ' ');
    for (Word& cart : carts) {
        if (cart <= 0) continue;
        if (every_song) {
            cart = 0;
            continue;
        }
        SONG song;
        if (cart <= SETUP.MAXCRT) IOTUNE('R', cart, song);
        if (song.TITLID == 0) continue;
        int category = CATNUM(lists, song.CAT);
        // CATNUM counts from 1 and gives 0 for an unknown letter, so 0 must be ruled out before
        // category - 1 is used as an index. With pass 2, songs of categories in passes 2 and 3 go
        // and those of pass 1 stay.
        bool named = c.pass >= 1 ? category != 0 && lists.pass[static_cast<std::size_t>(category - 1)] >= c.pass
                                 : song.CAT == c.category;
        if (named) cart = 0;
    }
}

void UNSKED() {
    UnscheduleScreen s;
    win_open("UNSCHD", -1, -1, 1);
    msg_show(" OPENING FILES.");
    OPLP();
    STRTUP();
    SHWCAL();
    CLSUNT(ALBUM_UNIT);
    OPCLOC();
    IOLIST('R', s.lists);

    msg_show("FINDING LAST DAY TO UNSCHEDULE.");
    s.choice.start_day = s.choice.end_day = last_scheduled_day();
    reset_choice(s.choice);
    show_choice(s.choice);

    bool done = false;  // the closing message is shown once the window is gone, which clears the line
    Step step = Step::StartDate;
    for (;;) {
        while (step != Step::Prompt) step = entry_step(s, step);
        std::string typed;
        fms_put("", "ACTION", 1);
        Action action = fms_edit(typed, "ACTION", 1);
        char letter = typed.empty() ? ' ' : typed[0];
        if (action == Action::Escape) {
            reset_choice(s.choice);
            s.entered = true;
            show_choice(s.choice);
            step = Step::StartDate;
        } else if (letter == 'R') {
            done = true;
            break;
        } else if (letter == 'U') {
            if (s.entered && choice_is_whole(s.choice, s.lists)) {
                done = unschedule(s.choice, s.lists);
                break;
            }
            msg_show("SCREEN NOT FILLED IN COMPLETELY, PLEASE CORRECT.");
            step = Step::StartDate;
        } else {
            msg_show(" OPTIONS ARE U - UNSCHEDULE, OR R - RETURN.");
        }
    }
    for (int unit = 1; unit <= LAST_UNIT_CLOSED; ++unit) CLSUNT(unit);
    win_close();
    if (done) MSGDON();
}

}  // namespace kad
