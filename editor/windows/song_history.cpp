/*
 * Shows when a song was played as a grid of 36 days by 24 hours, in two pages of 18 days. SNGHIS
 * opens the window, has GRDFIL mark the plays by following the song's chain of history links back
 * from its last play, and then adds the hour being edited. PLYGRD draws a page from that grid and
 * colours the hours the song's masks hold back. The grid must be complete before the first page is
 * drawn; changing pages afterwards reads no history.
 */
#include <string>
#include <vector>

#include "data/hour_entry.h"
#include "data/play_history.h"
#include "data/small_routines.h"
#include "data/names.h"
#include "data/songs.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int PAGE_DAYS = 18;
constexpr Byte PLAIN = 0x1F;
constexpr Byte HELD_BACK = 0x70;

Text<6> F(const char* name) { return Text<6>(name); }

using PlayGrid = std::array<char, 36 * 24>;
// Day 1..36 and hour 1..24 count from 1: day 2, hour 1 is element 24. There is no range check, so
// callers must keep to these limits.
char& cell(PlayGrid& g, int day, int hour) { return g[static_cast<std::size_t>((day - 1) * 24 + hour - 1)]; }

void hour_heads() {
    std::string tens(58, ' '), units(58, ' ');
    for (int h = 1; h <= 24; ++h) {
        // The same column as the play marks in PLYGRD; both must move together.
        std::size_t at = 10 + 2 * static_cast<std::size_t>(h - 1);
        if (SCRSET.HRSTYL == 1) {
            // Hour 1 is midnight and hour 13 noon, both shown as 12; hour 14 gives 1.
            int n = h == 1 || h == 13 ? 12 : (h - 1) % 12;
            tens[at] = h == 1 ? 'M' : h < 13 ? 'A' : h == 13 ? 'N' : 'P';
            std::string u = std::to_string(n);
            units[at] = u.back();
            // The first digit goes one column to the left: hour 11 shows 10 with '1' at offset 29
            // and '0' at 30.
            if (u.size() > 1) units[at - 1] = u[0];
        } else {
            int n = h - 1;
            tens[at] = n >= 10 ? static_cast<char>('0' + n / 10) : ' ';
            units[at] = static_cast<char>('0' + n % 10);
        }
    }
    fms_put(tens, F("HOURS"), 1);
    fms_put(units, F("HOURS"), 2);
}

void PLYGRD(const Editor& ed, int page, PlayGrid& grid, const SONG& song) {
    bool masked = false;
    std::array<Word, 9> masks{};
    for (std::size_t i = 0; i < 9; ++i) {
        masks[i] = song.HRMASK[i];
        masked = masked || masks[i] != 0;
    }
    static constexpr const char* days = "MONTUEWEDTHUFRISATSUN";
    for (int r = 1; r <= PAGE_DAYS; ++r) {
        // Days run downwards: page 1 shows 36 to 19, page 2 shows 18 to 1.
        int wd = (page == 1 ? 36 : 18) - (r - 1);
        DayNumber day = window_day_number(ed.window, wd);
        YMD d = day_to_ymd(day);
        int first = SCRSET.DATORD == 1 ? d.month : d.day, second = SCRSET.DATORD == 1 ? d.day : d.month;
        std::string row(58, ' ');
        row[0] = static_cast<char>('0' + first / 10);
        row[1] = static_cast<char>('0' + first % 10);
        row[2] = '/';
        row[3] = static_cast<char>('0' + second / 10);
        row[4] = static_cast<char>('0' + second % 10);
        int w = weekday_of(day);
        // Weekdays count from 1 for Monday, three letters apiece: 6 starts at offset 15, "SAT".
        row.replace(6, 3, std::string_view(days + 3 * (w - 1), 3));
        std::vector<Byte> attrs(58, PLAIN);
        // Monday to Friday share mask set 1, Saturday uses 2 and Sunday 3.
        Text<24> marks = MARKS(w <= 5 ? 1 : w == 6 ? 2 : 3, masks);
        for (int h = 1; h <= 24; ++h) {
            std::size_t at = 9 + 2 * static_cast<std::size_t>(h - 1);
            row[at] = '\xB3';
            row[at + 1] = cell(grid, wd, h);
            if (masked && marks[static_cast<std::size_t>(h - 1)] == 'N') attrs[at + 1] = HELD_BACK;
        }
        row[57] = '\xB3';
        fms_put(row, F("LINE"), r);
        fms_set_cells(attrs.data(), F("LINE"), r);
    }
}

}  // namespace

void GRDFIL(Cart cart, int last_play, const HistoryWindow& window, std::array<char, 36 * 24>& grid) {
    grid.fill(' ');
    int t = last_play;
    // The walk ends when a play lies outside the window; the guard bounds the number of steps.
    for (int guard = 0; in_window(t) && guard < LAST_PLAY_TIME; ++guard) {
        PlacedTime at = SPLTIM(t);
        cell(grid, at.day, at.hour) = '*';
        int previous = history_link(window, t);
        if (previous == 0) return;
        // A link must lead to an earlier time. One that does not would send the walk round in a
        // circle, so it is reported and the walk stops; plays marked so far stay in the grid.
        if (previous >= t) {
            std::string n(5, ' ');
            txt_from_int(std::span<char>(n), cart);
            console_line(" CART " + n + "  HAS A PROBLEM RUN HISTORY AUDIT");
            return;
        }
        t = previous;
    }
}

void SNGHIS(Editor& ed, Cart cart) {
    if (cart <= 0) return;
    win_open("VRHIST", 1, 17, 1);
    fms_msg(F("GETTIN"));
    PlayGrid grid;
    grid.fill(' ');
    SONG song;
    IOTUNE('R', cart, song);
    std::string label(song.ALBCOD.view());
    // The suffix is added when both its characters are above blank. The unsigned cast keeps
    // characters above 0x7F from counting as negative.
    if (static_cast<unsigned char>(song.ALBSUB[0]) > ' ' && static_cast<unsigned char>(song.ALBSUB[1]) > ' ')
        {
        label.push_back('-');
        label.append(song.ALBSUB.view());
    }
    fms_put(label, F("CART"), 1);
    Name title;
    IOTITL('R', song.TITLID, title);
    fms_put(title.view(), F("TITLE"), 1);
    hour_heads();
    GRDFIL(cart, song.LSTPLY, ed.window, grid);
    int today = window_day(ed);
    // Written after GRDFIL, so '@' replaces a '*' in the same hour. A day outside the window has
    // no cell and is left out.
    if (today >= 1 && today <= 36) cell(grid, today, ed.hour) = '@';
    int page = 1;
    PLYGRD(ed, page, grid, song);
    fms_msg(F("OPTION"));
    for (;;) {
        int c = code(fms_action(fms_get_key()));
        if (c == 2) break;
        // Codes 11..13 ask for page 2 and 17..19 for page 1; other keys keep the page, which is
        // then not redrawn.
        int want = c >= 11 && c <= 13 ? 2 : c >= 17 && c <= 19 ? 1 : page;
        if (want != page) {
            page = want;
            PLYGRD(ed, page, grid, song);
        }
    }
    win_close();
}

}  // namespace kad
