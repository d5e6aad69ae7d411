// Where the line's artist (in edition 3 its title) was last played before the line and is next played
// after it, over the day before, the chosen day and the day after, and whether that play falls inside the
// separation window that the scheduling rules keep. Distances are counted in positions from the line:
// negative before it, positive after it, 9999 for none.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/hour_entry.h"
#include "editor/editor.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int SAME_ARTIST_RULE = 23;
// A priority of 0 for rule 23 or 27 in a category switches off what depends on it here: 27 the
// special windows, 23 the mark of slot 0.
constexpr int SPECIAL_ARTIST_RULE = 27;
constexpr int TITLE_WINDOW = 4;   // policy values: windows in units of 5 minutes
constexpr int ARTIST_WINDOW = 5;
constexpr int TWO_DAYS = 2880;    // minutes: a special artist without a limit of its own

bool title_edition() { return SETUP.EDITN == 3; }

// Category 0 stands for no category and gives priority 0, so the rule table is not read for it.
int rule_priority(int rule, int category) { return category >= 1 ? FMTTAB.RULPRI[rule][category] : 0; }

// The grid that holds an hour of the three days: -1 the day before, 0 the chosen day, +1 the day after.
Word cart_at(const Editor& ed, int day, int hour, int position) {
    // The chosen hour is read from the lines being edited and not from the grid, so changes made
    // on screen count at once.
    if (day == 0 && hour == ed.hour) return ed.line[position].cart;
    const DayGrid& grid = day < 0 ? ed.previous : day > 0 ? ed.next : ed.grid;
    return grid.at(position, hour);
}

// The window of a special artist, in minutes, when the list names one for the category (or for every
// category, "*"); -1 when it names none.
int special_window(const Editor& ed, int artist, char letter) {
    // The whole list is searched for the category's own letter before "*" is tried, so a specific
    // entry wins wherever it stands.
    for (char looked_for : {letter, '*'}) {
        for (int i = 1; i <= SPECIAL_ARTISTS; ++i) {
            const SPECIAL_ARTIST& e = ed.splist[i];
            int limit = FMTTAB.special_limit[i];
            // A limit of 100 or more carries its minutes above 100: 160 gives 60, and 100 gives a
            // window of 0, which still counts as a limit. From 1 to 99 the result is two days.
            if (e.artist == artist && e.letter == looked_for && limit > 0) return limit >= 100 ? limit - 100 : TWO_DAYS;
        }
    }
    return -1;
}

// Parallel slots for one direction: 0 is the first artist or the title, 1 the second artist, 2 the
// artist group.
struct Slots {
    std::array<int, 3> offset{};
    std::array<int, 3> window{};
    std::array<char, 3> mark{};
};

}  // namespace

bool SAMART(const Editor& ed, Cart cart, int id) {
    // Empty positions and carts beyond the song table end here, before the number is used as an
    // index.
    if (cart <= 0 || cart > ed.songs.count) return false;
    std::size_t c = static_cast<std::size_t>(cart);
    if (title_edition()) return ed.songs.title[c] == id;
    return ed.songs.artist1[c] == id || ed.songs.artist2[c] == id;
}

int NRSCAN(const Editor& ed, int id, int line, int direction) {
    // An id of 0 would match songs whose second artist is empty. The result keeps the sign of the
    // direction, which NRDIST relies on.
    if (id == 0) return 9999 * direction;
    int offset = 0;
    if (direction > 0) {
        for (int p = line + 1; p <= POSITIONS; ++p)
            if (++offset, SAMART(ed, cart_at(ed, 0, ed.hour, p), id)) return offset;
        for (int h = ed.hour + 1; h <= HOURS; ++h)
            for (int p = 1; p <= POSITIONS; ++p)
                if (++offset, SAMART(ed, cart_at(ed, 0, h, p), id)) return offset;
        for (int h = 1; h <= HOURS; ++h)
            for (int p = 1; p <= POSITIONS; ++p)
                if (++offset, SAMART(ed, cart_at(ed, 1, h, p), id)) return offset;
    } else {
        for (int p = line - 1; p >= 1; --p)
            if (--offset, SAMART(ed, cart_at(ed, 0, ed.hour, p), id)) return offset;
        for (int h = ed.hour - 1; h >= 1; --h)
            for (int p = POSITIONS; p >= 1; --p)
                if (--offset, SAMART(ed, cart_at(ed, 0, h, p), id)) return offset;
        for (int h = HOURS; h >= 1; --h)
            for (int p = POSITIONS; p >= 1; --p)
                if (--offset, SAMART(ed, cart_at(ed, -1, h, p), id)) return offset;
    }
    return 9999 * direction;
}

// The caller starts one entry beside the line, so the first letter examined has distance 1 or -1.
// Group 1 is the letter A.
int NRHOUR(const Editor& ed, int from, int to, int group) {
    int step = to < from ? -1 : 1;
    if (group == 0) return 9999 * step;
    char letter = static_cast<char>(group + 64);
    int offset = 0;
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        offset += step;
        if (ed.neighbours[static_cast<std::size_t>(i)] == letter) return offset;
    }
    return 9999 * step;
}

int NRMIN(const std::array<int, 3>& offsets, int direction, int n) {
    // The "none" value is the farthest in either direction, so a real offset replaces it.
    int nearest = 9999 * direction;
    for (int k = 0; k < n; ++k)
        nearest = direction > 0 ? std::min(nearest, offsets[static_cast<std::size_t>(k)])
                                : std::max(nearest, offsets[static_cast<std::size_t>(k)]);
    return nearest;
}

// An offset as whole hours from the current hour and a position 1..20 within that hour.
static void split_offset(int offset, int& hours, int& position) {
    // Division truncates toward zero, so zero and negative remainders borrow an hour: 20 becomes
    // hour 0, position 20, and -3 becomes hour -1, position 17.
    hours = offset / POSITIONS;
    position = offset - POSITIONS * hours;
    if (position <= 0) {
        --hours;
        position += POSITIONS;
    }
}

int NRDIST(const Editor& ed, std::array<int, 3>& offsets, const std::array<int, 3>& windows, int category,
           std::array<char, 3>& marks, int n) {
    // Slot 0 must hold a signed offset, even when it found nothing, because it alone tells the
    // direction.
    int direction = offsets[0] < 0 ? -1 : 1;
    // Taken before the loop discards plays outside their windows, so that the nearest one can
    // still be shown.
    int nearest = NRMIN(offsets, direction, n);
    // Going down to slot 0 lets the first artist's mark be written last, over those of the others.
    for (int k = n - 1; k >= 0; --k) {
        std::size_t i = static_cast<std::size_t>(k);
        if (std::abs(offsets[i]) == 9999) continue;
        int hours = 0, position = 0;
        split_offset(offsets[i], hours, position);
        int h = ed.hour + hours, day = 0;
        if (h < 1) {
            // The farthest offsets back borrow one hour too many: -499 from hour 1 splits into -25
            // hours, and -24 + 24 = 0 is raised to 1.
            h = std::max(h + 24, 1);
            day = -1;
        } else if (h > 24) {
            h = std::min(h - 24, 24);
            day = 1;
        }
        // How full the hour is tells how many minutes a position stands for.
        int filled = 15;
        for (int p = POSITIONS; p >= 1; --p)
            if (cart_at(ed, day, h, p) > 0) {
                filled = p;
                break;
            }
        // With 20 positions filled each stands for 3 minutes, with 15 for 4; with 10 the 6 minutes
        // are capped at 5. An empty hour counts as 15.
        double per_position = std::min(60.0 / filled, 5.0);
        // The signs combine here: offset -3 at 3 minutes a position is 17 * 3 - 60 = -9, so 9
        // minutes.
        int minutes = static_cast<int>(std::abs(position * per_position + 60.0 * hours));
        if (windows[i] >= minutes) {
            if (marks[i] == ' ') marks[i] = '*';
            // Without rule 23 the first slot shows no mark, but its play still counts as inside
            // the window.
            if (k == 0 && rule_priority(SAME_ARTIST_RULE, category) == 0) marks[0] = ' ';
            put_main(std::string(1, marks[i]), direction > 0 ? "BLINKA" : "BLINKB");
        } else {
            offsets[i] = 9999 * direction;
        }
    }
    int inside = NRMIN(offsets, direction, n);
    // A play inside its window is preferred even to a nearer one outside.
    return std::abs(inside) != 9999 ? inside : nearest;
}

void NRTEXT(const Editor& ed, int line, int offset, const char* field) {
    std::string text(12, ' ');
    if (std::abs(offset) != 9999) {
        int hours = 0, position = 0;
        split_offset(line + offset, hours, position);
        int h = ed.hour + hours;
        const char* day = "TODAY";
        if (h < 1) {
            day = "YESTR";
            h += 24;
        } else if (h > 24) {
            day = "TOMOR";
            h -= 24;
        }
        text.replace(0, 5, day);
        text.replace(6, 3, HRTEXT(h).view());
        text.replace(10, 2, txt_from_int<2>(position).view());
    }
    put_main(text, field);
}

void NRPLAY(const Editor& ed, const SONG& song, int line, int category, int group) {
    const int slots = title_edition() ? 1 : 2;
    std::array<int, 3> ids{title_edition() ? song.TITLID : song.ARTID1, title_edition() ? 0 : song.ARTID2, 0};
    int base = category >= 1 ? FMTTAB.POLVAL[category][title_edition() ? TITLE_WINDOW : ARTIST_WINDOW] : 0;
    char letter = category >= 1 ? ed.lists.letters[static_cast<std::size_t>(category - 1)] : ' ';

    Slots before, after;
    for (int i = 0; i < slots; ++i) {
        std::size_t s = static_cast<std::size_t>(i);
        char mark = ' ';
        // The policy value counts units of 5 minutes, so 12 gives 60 minutes.
        int window = 5 * base;
        if (ids[s] > 0 && !title_edition() && rule_priority(SPECIAL_ARTIST_RULE, category) != 0) {
            int special = special_window(ed, ids[s], letter);
            // Zero is a valid special window; only -1 leaves the policy window in force.
            if (special >= 0) {
                mark = 's';
                window = special;
            }
        }
        before.mark[s] = after.mark[s] = mark;
        before.window[s] = after.window[s] = window;
        after.offset[s] = NRSCAN(ed, ids[s], line, 1);
        before.offset[s] = NRSCAN(ed, ids[s], line, -1);
    }
    // In the title edition only slot 0 is filled; the others hold 0, which NRMIN would take as
    // nearest if n included them.
    int n = 1;
    if (!title_edition()) {
        n = 3;
        if (group >= 1 && group <= ARTIST_GROUPS) {
            // The line itself is entry line + 20 of the 60 group letters, so the two scans start
            // on either side of it.
            before.offset[2] = NRHOUR(ed, line + 19, 1, group);
            after.offset[2] = NRHOUR(ed, line + 21, 60, group);
            before.window[2] = after.window[2] = FMTTAB.GRPWIN[group].relaxed;
            before.mark[2] = after.mark[2] = 'g';
        } else {
            // A song without a group needs these signed "none" values, since a 0 left in the slot
            // would win as the nearest play.
            before.offset[2] = -9999;
            after.offset[2] = 9999;
            before.window[2] = after.window[2] = 0;
            before.mark[2] = after.mark[2] = ' ';
        }
    }
    int shown_before = NRDIST(ed, before.offset, before.window, category, before.mark, n);
    int shown_after = NRDIST(ed, after.offset, after.window, category, after.mark, n);
    NRTEXT(ed, line, shown_before, "BEFORE");
    NRTEXT(ed, line, shown_after, "AFTER");
}

}  // namespace kad
