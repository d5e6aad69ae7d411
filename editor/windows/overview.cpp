// The four-hour overview (F2): four neighbouring hours of the chosen day side by side, one cell a
// position. A cell shows the song's album code, the last word of its artist and its category letter, or
// (F6) its title. J on two cells swaps their songs, also between hours; U removes a song. The overview
// works on the chosen day's grid: the hour screen takes its own hour back from it afterwards.

#include <algorithm>
#include <string>

#include "data/hour_entry.h"
#include "data/names.h"
#include "data/small_routines.h"
#include "data/songs.h"
#include "editor/editor.h"
#include "editor/windows/overview.h"
#include "screen/common_messages.h"
#include "screen/fms.h"

namespace kad {

namespace {

constexpr const char* WINDOW = "DDDIS";

Text<6> F(const char* name) { return Text<6>(name); }

// A field of one column: the name's sixth character is the column digit.
Text<6> column_field(const char* stem, int column) {
    std::string name(stem);
    name.resize(5, ' ');
    name.push_back(static_cast<char>('0' + column));
    return Text<6>(name);
}

char printable(char c) { return static_cast<Byte>(c) >= 0x20 && static_cast<Byte>(c) < 0x7F ? c : ' '; }

void put_text(OverviewCell& cell, std::size_t at, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && at + i < cell.size(); ++i) cell[at + i] = printable(text[i]);
}

bool shown(const Overview& o, int hour) { return hour >= o.first && hour < o.first + OVERVIEW_COLUMNS; }
int column_of(const Overview& o, int hour) { return hour - o.first + 1; }
int hour_of(const Overview& o, int column) { return o.first + column - 1; }

void put_blink(int column, int position, std::string_view mark) {
    fms_put_in(mark, column_field("BLINK", column), position, WINDOW);
}

// Puts a cell on screen and into the store.
void show_cell(Overview& o, int column, int position, const OverviewCell& text) {
    o.store[static_cast<std::size_t>(column)][static_cast<std::size_t>(position)] = text;
    fms_put_in(text.view(), column_field("NAMEX", column), position, WINDOW);
}

// Draws column c from the grid: its heading and its 20 cells.
void draw_column(const Editor& ed, Overview& o, int column) {
    OVHRLB(ed.day, hour_of(o, column), column);
    for (int p = 1; p <= LINES; ++p) show_cell(o, column, p, overview_cell(ed.grid.at(p, hour_of(o, column)), o.mode));
}

void draw_all(const Editor& ed, Overview& o) {
    for (int c = 1; c <= OVERVIEW_COLUMNS; ++c) draw_column(ed, o, c);
}

// The view one hour later (+1) or earlier (-1): three columns move over from the store, one is read.
void scroll(const Editor& ed, Overview& o, int by) {
    BLKON(o);
    o.first += by;
    if (by > 0) {
        for (int c = 1; c < OVERVIEW_COLUMNS; ++c) {
            OVHRLB(ed.day, hour_of(o, c), c);
            for (int p = 1; p <= LINES; ++p) show_cell(o, c, p, o.store[static_cast<std::size_t>(c + 1)][static_cast<std::size_t>(p)]);
        }
        draw_column(ed, o, OVERVIEW_COLUMNS);
    } else {
        for (int c = OVERVIEW_COLUMNS; c > 1; --c) {
            OVHRLB(ed.day, hour_of(o, c), c);
            for (int p = 1; p <= LINES; ++p) show_cell(o, c, p, o.store[static_cast<std::size_t>(c - 1)][static_cast<std::size_t>(p)]);
        }
        draw_column(ed, o, 1);
    }
    BLKOFF(o);
}

// Redraws the cell of an hour and position wherever that hour is shown, its pick mark blanked.
void redraw_cell(const Editor& ed, Overview& o, int hour, int position) {
    if (!shown(o, hour)) return;
    int c = column_of(o, hour);
    show_cell(o, c, position, overview_cell(ed.grid.at(position, hour), o.mode));
    put_blink(c, position, "");
}

// J (or F7) on the cursor's cell: the first marks it, the second swaps the two songs.
void pick_or_swap(Editor& ed, Overview& o, int hour, int position) {
    put_blink(column_of(o, hour), position, "*");
    if (o.picked && o.picked_hour == hour && o.picked_position == position) {
        // J twice on one cell: nothing to swap, the mark goes.
        o.picked = false;
        put_blink(column_of(o, hour), position, "");
        return;
    }
    if (!o.picked) {
        o.picked = true;
        o.picked_hour = hour;
        o.picked_position = position;
        return;
    }
    std::swap(ed.grid.at(position, hour), ed.grid.at(o.picked_position, o.picked_hour));
    ed.changed = true;
    o.picked = false;
    redraw_cell(ed, o, hour, position);
    redraw_cell(ed, o, o.picked_hour, o.picked_position);
}

int last_song(const Editor& ed, int hour) {
    for (int p = LINES; p >= 1; --p)
        if (ed.grid.at(p, hour) > 0) return p;
    return 1;
}

}  // namespace

OverviewCell overview_cell(Cart cart, int mode) {
    OverviewCell cell;
    if (cart < 1 || cart > SETUP.MAXCRT) return cell;
    SONG song;
    IOTUNE('R', cart, song);
    if (song.TITLID == 0) return cell;
    Name name;
    if (mode == 1) {
        IOTITL('R', song.TITLID, name);
        put_text(cell, 0, name.view().substr(0, 16));
    } else {
        put_text(cell, 0, song.ALBCOD.view());
        IOARTS('R', song.ARTID1, name);
        LASTWD(name);
        put_text(cell, 5, name.view().substr(0, 11));
    }
    cell[16] = printable(song.CAT);
    return cell;
}

void OVHRLB(DayNumber day, int hour, int column) {
    // The heading's 18 cells hold the weekday's 8 characters and the hour text whole, so the date gives
    // up its year (the hour screen shows it) and keeps month and day in the station's order.
    std::string text(DAYTXT(day).view().substr(0, 5));
    text += ' ';
    text += day_name(weekday_of(day), SETUP.LANG, 8);
    text += ' ';
    text += HRTEXT(hour).view();
    for (char& c : text)
        if (c == '\0') c = ' ';
    fms_put_in(text, column_field("HOURX", column), 1, WINDOW);
}

void BLKOFF(const Overview& o) {
    if (o.picked && shown(o, o.picked_hour)) put_blink(column_of(o, o.picked_hour), o.picked_position, "*");
}

void BLKON(const Overview& o) {
    if (o.picked && shown(o, o.picked_hour)) put_blink(column_of(o, o.picked_hour), o.picked_position, "");
}

Action OVHOUR(Editor& ed, Overview& o) {
    fms_msg(F("DAYDIS"));
    msg_free();
    for (;;) {
        const int hour = hour_of(o, o.column);
        std::string typed;
        Action a = fms_edit_in(typed, column_field("BLINK", o.column), o.position, WINDOW);
        char letter = typed.empty() ? ' ' : typed[0];
        if (a == Action::Typed && letter == 'U') a = function_key(5);
        if (a == Action::Typed && letter == 'J') a = function_key(7);
        switch (code(a)) {
            case 17: o.position = 1; break;
            case 11: o.position = last_song(ed, hour); break;
            case 18: o.position = std::max(o.position - 1, 1); break;
            case 12:
            case 1:
            case 0: o.position = std::min(o.position + 1, LINES); break;
            case 16:
                if (o.column == OVERVIEW_COLUMNS) return a;
                ++o.column;
                break;
            case 2:
                if (o.column == 1) return a;
                --o.column;
                break;
            case 103:
            case 104:
            case 109:
            case 110: return a;
            case 105:
                ed.grid.at(o.position, hour) = 0;
                show_cell(o, o.column, o.position, OverviewCell());
                put_blink(o.column, o.position, o.picked && o.picked_hour == hour && o.picked_position == o.position ? "*" : "");
                ed.changed = true;
                break;
            case 106:
                o.mode = 1 - o.mode;
                return a;
            case 107: pick_or_swap(ed, o, hour, o.position); break;
            case 3:
                if (letter == ' ' && o.picked && o.picked_hour == hour && o.picked_position == o.position) o.picked = false;
                put_blink(o.column, o.position, o.picked && o.picked_hour == hour && o.picked_position == o.position ? "*" : "");
                break;
            default: break;
        }
    }
}

void OVRVW(Editor& ed, int line, Action& action) {
    Overview o;
    o.position = std::clamp(line, 1, LINES);
    if (ed.hour <= 1) {
        o.first = 1;
        o.column = 1;
    } else if (ed.hour >= HOURS - 1) {
        o.first = HOURS - OVERVIEW_COLUMNS + 1;
        o.column = ed.hour - o.first + 1;
    } else {
        o.first = ed.hour - 1;
        o.column = 2;
    }
    win_open(WINDOW, 0, 0, 1);
    draw_all(ed, o);
    BLKOFF(o);
    for (;;) {
        action = OVHOUR(ed, o);
        switch (code(action)) {
            case 109: {
                // A day that differs from its last save is always asked about, whatever the changed flag says.
                int differs = ed.grid == ed.saved ? 0 : 1;
                if (ASKSAV(differs, action) == 0) {
                    DayGrid stored;
                    HourTables tables;
                    read_day(ed.day, stored, tables);
                    ed.grid = stored;
                    return;
                }
                if (action == Action::Escape) break;  // back to the overview
                return;
            }
            case 110: return;
            case 106:
                draw_all(ed, o);
                BLKOFF(o);
                break;
            case 104:
            case 16:
                if (hour_of(o, OVERVIEW_COLUMNS) < HOURS) {
                    scroll(ed, o, 1);
                    action = Action::Tab;
                }
                break;
            case 103:
            case 2:
                if (o.first > 1) {
                    scroll(ed, o, -1);
                    action = Action::Tab;
                }
                break;
            default: break;
        }
    }
}

}  // namespace kad
