/*
 * Runs the schedule editor as a loop of four steps: day prompt, hour screen, action prompt and
 * save. While an hour is on screen its carts stand in ed.line, the whole day in ed.grid and the
 * day as stored in ed.saved. load_hour fills the lines from the grid, and save_day writes them
 * back to it before it turns to the other hours. open_editor has to run before load_hour, which
 * needs the window, the clock table and the play vectors that it sets up.
 */
#include <algorithm>

#include "data/catalog.h"
#include "data/hour_entry.h"
#include "data/hour_update.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "screen/common_messages.h"
#include "screen/fms.h"

namespace kad {

namespace {

const Command LEAVE("MAIN 4");
constexpr int CHUNK = 700;  // songs read at a time by the bulk load

Text<6> F(const char* name) { return Text<6>(name); }

void show_weekday(DayNumber day) { put_main(day_name(weekday_of(day), SETUP.LANG, 14), "DAYWK"); }

// The current day's derived values: date, weekday, days back and the hour's play-time base.
void set_day(Editor& ed) {
    // These values follow from ed.day and ed.hour and go stale when either changes. days_back has
    // to be set before base_index, because hour_base_index reads it.
    ed.date = day_to_ymd(ed.day);
    ed.weekday = weekday_of(ed.day);
    ed.days_back = ed.window.base_day - ed.day;
    ed.base_index = hour_base_index(ed, ed.hour);
}

// The ACTION prompt after Enter on the hour screen: the letter typed, or the key that left it.
struct Prompted {
    Action action = Action::Enter;
    char letter = ' ';
};
// An empty entry comes back as a blank letter, which matches no command in EDITOR, so the prompt
// is shown again.
Prompted action_prompt() {
    fms_msg(F("ACTION"));
    fms_put("", F("ACTION"), 1);
    std::string typed;
    Prompted p;
    p.action = fms_edit_in(typed, F("ACTION"), 1, "VERANT");
    p.letter = typed.empty() ? ' ' : typed[0];
    fms_put("", F("ACTION"), 1);  // the letter is done with once read
    return p;
}

}  // namespace

// On the base day days_back is 0, so hour 1 gives 16820 and hour 3 gives 16860; each day further
// back takes off PLAYS_PER_DAY. The result is right only while days_back belongs to ed.day, which
// set_day sees to.
int hour_base_index(const Editor& ed, int hour) {
    return 16800 + 20 * hour - PLAYS_PER_DAY * ed.days_back;
}

int position_time(const Editor& ed, int hour, int position) {
    return play_time(window_day(ed), hour, position);
}

void read_day(DayNumber day, DayGrid& grid, HourTables& tables) {
    YMD d = day_to_ymd(day);
    IODAY('R', d.year, d.month, d.day, grid, tables);
}

void put_main(std::string_view text, const char* field, int index) { fms_put_in(text, F(field), index, "VERANT"); }

void LDTUNE(SongTable& table, int nsongs) {
    nsongs = std::clamp(nsongs, 0, MOST_SONGS);
    // One entry more than MOST_SONGS lets a cart number index the vectors directly, with entry 0
    // unused. The zeros also wipe what an earlier load left.
    for (auto* v : {&table.list_code, &table.slot}) v->assign(MOST_SONGS + 1, 0);
    for (auto* v : {&table.title, &table.artist1, &table.artist2}) v->assign(MOST_SONGS + 1, 0);
    table.count = 0;
    std::vector<Byte> chunk(static_cast<std::size_t>(CHUNK) * TUNE_RECORD);
    LISTS lists;
    IOLIST('R', lists);
    for (long first = 1; table.count < nsongs; first += CHUNK) {
        std::size_t got = file_read(TUNE_UNIT, first, chunk);
        std::size_t records = got / TUNE_RECORD;
        // A song file that ends before the set-up's last song is damaged: loading fewer songs would
        // quietly hide the rest from every search and pick.
        if (first - 1 + static_cast<long>(records) < nsongs && records < static_cast<std::size_t>(CHUNK)) {
            long missing = first + static_cast<long>(records);
            station_damaged(TUNE_UNIT, "record " + std::to_string(missing) + " (the song of cart " +
                                           std::to_string(missing) + ") is missing or short");
        }
        for (std::size_t r = 0; r < records && table.count < nsongs; ++r) {
            SONG song;
            RecordReader io(std::span<const Byte>(chunk).subspan(r * TUNE_RECORD, TUNE_RECORD));
            layout(io, song);
            int cart = ++table.count;
            std::size_t i = static_cast<std::size_t>(cart);
            table.list_code[i] = LSTCOD(lists, song.CAT, song.LV);
            table.slot[i] = song.PK;
            table.title[i] = song.TITLID;
            table.artist1[i] = song.ARTID1;
            table.artist2[i] = song.ARTID2;
        }
    }
}

DayNumber newest_scheduled_day(const HistoryWindow& window) {
    DayGrid scratch;
    HourTables tables;
    // Goes back from the base day and stops at the first day with a cart above 0, so days with
    // only empty cells are passed over.
    for (DayNumber day = window.base_day; day > window.base_day - RING_DAYS; --day) {
        read_day(day, scratch, tables);
        if (std::any_of(scratch.cells.begin(), scratch.cells.end(), [](Word c) { return c > 0; })) return day;
    }
    return window.base_day - (RING_DAYS - 1);
}

void open_editor(Editor& ed) {
    ed.store = song_file_store();
    IOSTN('R', SETUP);
    // The list directory comes first: every save writes it back, so it must hold the station's lists.
    IOLSTX('R', ed.category_names, ed.lists);
    IOCAT('R', ed.category_setup);
    IO8889('R', ed.splist);
    auto bounds = daypart_bounds();
    ed.window.base_day = day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]);
    for (std::size_t i = 0; i < bounds.size(); ++i) ed.window.bounds[i] = bounds[i];
    IOCHDR('R', ed.clock_table);
    // Sized for the larger of the two limits, plus the unused entry 0, so that each cart up to
    // MAXCRT has a place even when it lies above MOST_SONGS.
    std::size_t carts = static_cast<std::size_t>(std::max<int>(SETUP.MAXCRT, MOST_SONGS)) + 1;
    ed.before.assign(carts, 0);
    ed.after.assign(carts, 0);
    ed.closest.assign(carts, 0);
    ed.display_mode = ed.extra_mode = ed.list_layout = 1;
    // These three start at values meant to match no real clock, format or day, so the first
    // load_hour reads them all instead of taking them as already loaded.
    ed.clock_loaded = 999;
    ed.format_loaded = 0;
    ed.play_day = 0;
}

void ASKDAY(Editor& ed, DayNumber& day, int& hour, Action& action) {
    (void)ed;
    if (day > 0) {
        SHODAT(day, '1', 1);
        SHOWHR(hour, '1', 1);  // Enter on the date opens this hour
        show_weekday(day);
    }
    // action is read on entry as well as set on return: Escape from the action prompt starts at
    // the hour field, anything else at the date.
    bool at_hour = action == Action::Escape;
    for (;;) {
        if (!at_hour) {
            DayNumber chosen = day;
            Action a = Action::Enter;
            ENTDAT(chosen, '1', a, 1);
            // Enter accepts the day and hour already shown, so whatever ENTDAT left in chosen is
            // not taken over. Other keys go on to the hour field with the chosen day, if it is
            // above 0.
            if (a == Action::Escape || a == Action::Enter) {
                action = a;
                return;
            }
            if (chosen <= 0) continue;
            day = chosen;
            show_weekday(day);
        }
        at_hour = false;
        Action a = Action::Enter;
        ENTHR(hour, '1', a, 1);
        if (hour == 0) hour = 1;
        if (a == Action::Escape) {
            SHOWHR(hour, '1', 1);  // Enter on the date opens this hour, not what was typed and left
            continue;
        }
        if (!shown_hour_exists('1', 1)) {
            // Enter takes nothing typed: an hour that the day does not have, left in the fields, would
            // otherwise open the hour shown before it without a word.
            HRHELP();
            at_hour = true;
            continue;
        }
        action = a;
        return;
    }
}

int ASKSAV(int flag, Action& action) {
    // Nothing is asked when there is no change to keep or when F10 was the key; otherwise the loop
    // ignores every key but the three it tests.
    if (flag == 0 || action == Action::F10) return flag;
    fms_msg(F("SAVEIT"));
    for (;;) {
        Action a = fms_action(fms_get_key());
        if (a == Action::F2) return 1;
        if (code(a) == 103) return 0;
        if (a == Action::Escape) {
            action = Action::Escape;
            return 1;
        }
    }
}

void load_hour(Editor& ed) {
    ed.working_hour = ed.hour;
    set_day(ed);
    SHOWHR(ed.hour, '1', 1);
    SHODAT(ed.day, '1', 1);
    show_weekday(ed.day);
    // The table holds HOURS entries per weekday, and weekday and hour both count from 1. Weekday
    // 2, hour 3 is entry 24 + 3 = 27.
    int clock_number = ed.clock_table[(ed.weekday - 1) * HOURS + ed.hour];
    put_main(std::to_string(clock_number), "CLOCK");
    // Another hour of the same day keeps the grid with its unsaved changes. LDPLAY replaces the
    // grid, so it has to run before the lines are filled from it below.
    if (ed.day != ed.play_day) {
        LDPLAY(ed);
        msg_show("");
    }
    ed.neighbours.fill(' ');
    for (int n = 1; n <= LINES; ++n) {
        // A reference, so a cart outside 0..MAXCRT is cleared in the grid too and the next save
        // takes the position as empty.
        Word& cart = ed.grid.at(n, ed.hour);
        if (cart > SETUP.MAXCRT || cart < 0) cart = 0;
        ed.line[n] = LineSong{};
        ed.line[n].cart = cart;
        ed.pos[n] = LinePosition{};
        ed.pos[n].loaded_cart = cart;
    }
    if (clock_number != ed.clock_loaded) {
        char status = '0';
        ed.clock.fill(' ');
        IOFLO('R', clock_number, ed.clock, status);
        ed.clock_loaded = clock_number;
    }
    if (SETUP.EDITN != 3) NBRHRS(ed);
    CLRDET();
    BLDHR(ed);
    int format = format_number(ed.category_setup, ed.hour, ed.weekday);
    // The format's tables are read again only when the hour and weekday lead to another format
    // number.
    if (format != ed.format_loaded) {
        FMTTAB.number = static_cast<Word>(format);
        IOSECT('R', ed.lists, FMTTAB);
        IOCTAB('R', FMTTAB);
        ed.format_loaded = format;
    }
    ed.daypart = DAYPT(ed.window.bounds, ed.hour);
}

void save_day(Editor& ed) {
    station_write([&] {
        // ed.line belongs to working_hour, so the current hour is set back to it before its carts
        // are written.
        ed.hour = ed.working_hour;
        auto update = [&](int hour, const HourCarts& carts) {
            // The date comes from ed.date and the play time from days_back, so both have to
            // describe the day being saved; load_hour sets them through set_day.
            HourUpdate work{ed.store, ed.lists, ed.splist, ed.window, {ed.date.year, ed.date.month, ed.date.day, hour}};
            HRCHG(work, hour_base_index(ed, hour), ed.saved, carts, ed.tables);
            IOLIST('W', ed.lists);
        };
        HourCarts carts{};
        for (int n = 1; n <= LINES; ++n) carts[static_cast<std::size_t>(n - 1)] = ed.line[n].cart;
        update(ed.working_hour, carts);
        // The grid does not yet hold the edits made on the lines. Copying them here, after the
        // update, makes the grid complete before it becomes the saved day.
        for (int n = 1; n <= LINES; ++n) ed.grid.at(n, ed.working_hour) = ed.line[n].cart;
        for (int h = 1; h <= HOURS; ++h) {
            if (h == ed.working_hour) continue;
            for (int n = 1; n <= LINES; ++n) carts[static_cast<std::size_t>(n - 1)] = ed.grid.at(n, h);
            update(h, carts);
        }
    });
    for (int n = 1; n <= LINES; ++n) ed.line[n].cart = ed.grid.at(n, ed.working_hour);
    // The day just written is now the stored state, so a later save or a dropped change starts
    // from it.
    ed.saved = ed.grid;
    ed.base_index = hour_base_index(ed, ed.hour);
    ed.changed = false;
}

Command EDITOR(Editor& ed) {
    SCRINI();
    STRTUP();
    file_close(TUNE_UNIT);
    OPTUNX();
    OPCLOC();
    OPKAT();
    IOSTN('R', SETUP);
    fms_only_form("VERANT");
    fms_msg(F("GETSNG"));
    // LDTUNE cuts the count at MOST_SONGS, so without this stop the songs above it would be left
    // out of the table unnoticed.
    if (SETUP.NSONGS > MOST_SONGS) {
        fms_msg_wait(F("TOOMAN"));
        return LEAVE;
    }
    open_editor(ed);
    LDTUNE(ed.songs, SETUP.NSONGS);
    put_main(SETUP.EDITN == 3 ? "TITLE " : "ARTIST", "NAME");
    show_attribute_header(ed);

    fms_msg(F("FNDLST"));
    ed.day = newest_scheduled_day(ed.window);
    ed.hour = 1;
    Action action = Action::Enter;

    enum class Next { DayPrompt, HourScreen, ActionPrompt, Save };
    Next next = Next::DayPrompt;
    Action leaving = Action::Enter;
    bool refused = false;  // the step's refusal stays on the message line
    for (;;) {
        switch (next) {
            case Next::DayPrompt:
                // The hour screen's help line would tell of keys that do nothing here.
                if (!refused) fms_msg(F("DAYPRM"));
                refused = false;
                ASKDAY(ed, ed.day, ed.hour, action);
                if (action == Action::Escape || action == function_key(9) || ed.day <= 0) return LEAVE;
                load_hour(ed);
                next = Next::HourScreen;
                break;
            case Next::HourScreen:
                leaving = HRSCRN(ed);
                // Only Enter leads to the action prompt; every other key that leaves the hour
                // screen saves the day first.
                next = leaving == Action::Enter ? Next::ActionPrompt : Next::Save;
                break;
            case Next::ActionPrompt: {
                Prompted p = action_prompt();
                msg_show("");
                if (p.action == Action::Escape) {
                    // Kept for ASKDAY, which then opens at the hour field instead of the date.
                    action = Action::Escape;
                    next = Next::DayPrompt;
                } else if (p.action == Action::Tab) {
                    next = Next::HourScreen;
                } else if (p.letter == 'C') {
                    // The step does not change after C, so the action prompt comes back once the
                    // day is saved.
                    ed.changed = true;
                    leaving = Action::F10;
                    save_day(ed);
                } else if (p.letter == 'R') {
                    return LEAVE;
                } else if (p.letter == 'D') {
                    // Only the grid is restored here; the lines still show the dropped songs until
                    // load_hour rebuilds them after the day prompt.
                    ed.grid = ed.saved;
                    ed.changed = false;
                    action = Action::Enter;
                    next = Next::DayPrompt;
                } else if (p.letter == 'N') {
                    leaving = Action::PgDn;
                    next = Next::Save;
                } else if (p.letter == 'B') {
                    leaving = Action::PgUp;
                    next = Next::Save;
                }
                break;
            }
            case Next::Save: {
                save_day(ed);
                action = Action::Enter;
                if (leaving == Action::PgDn || leaving == Action::PgUp) {
                    DayNumber day = ed.day;
                    int hour = ed.hour;
                    // Works on copies, so ed.day and ed.hour change only once the new day is
                    // accepted. The old day is already saved by then.
                    step_hour(day, hour, leaving == Action::PgDn ? 1 : -1);
                    YMD d = day_to_ymd(day);
                    // A step past either end of the window leaves the day and hour as they were.
                    DayNumber allowed = DAY35(d.month, d.day);
                    if (allowed != day || day > ed.window.base_day) {
                        // Makes the day prompt leave the message line alone once, so its own help
                        // text does not cover the refusal.
                        refused = allowed == 0;
                        next = Next::DayPrompt;
                        break;
                    }
                    ed.day = day;
                    ed.hour = hour;
                    load_hour(ed);
                    next = Next::HourScreen;
                } else if (leaving == function_key(4)) {
                    next = Next::DayPrompt;
                } else {
                    return LEAVE;
                }
                break;
            }
        }
    }
}

}  // namespace kad
