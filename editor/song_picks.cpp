// The song lists that the picks offer, and their orders: the songs of a category and level, the songs
// of a theme and the songs that share an artist, each with the song whose play lies closest to the line
// first and the songs never played last; and the search's matches with the newest last play first.

#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/small_routines.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

Text<6> F(const char* name) { return Text<6>(name); }

// QSORT sorts descending: a distance's complement puts the nearest play first.
Word nearness(int distance) { return static_cast<Word>(NO_PLAY_DISTANCE - distance); }

Cart entry(const Editor& ed, int i) { return ed.list[static_cast<std::size_t>(i)]; }

// The cart on a position of the chosen day; the current hour is the lines on screen.
Cart chosen_day_cart(const Editor& ed, int hour, int position) {
    return hour == ed.hour ? ed.line[position].cart : ed.grid.at(position, hour);
}

// Rule 1: the nearer of the song's latest play before the chosen day and its earliest play after it.
Word nearer_play(const Editor& ed, Cart cart, int reference) {
    std::size_t c = static_cast<std::size_t>(cart);
    Word before = ed.before[c], after = ed.after[c];
    if (after > 0 && (before == 0 || std::abs(reference - after) < std::abs(reference - before))) return after;
    return before;
}

// Rule 2: a play on the chosen day (other than on the line itself) replaces a farther one.
template <class Listed>
void plays_of_the_day(Editor& ed, int reference, Listed listed) {
    if (window_day(ed) > RING_DAYS) return;
    for (int h = HOURS; h >= 1; --h)
        for (int p = POSITIONS; p >= 1; --p) {
            if (h == ed.hour && p == ed.current) continue;
            Cart cart = chosen_day_cart(ed, h, p);
            if (cart <= 0 || cart > ed.songs.count || !listed(cart)) continue;
            Word t = static_cast<Word>(position_time(ed, h, p));
            Word& closest = ed.closest[static_cast<std::size_t>(cart)];
            if (closest == 0 || std::abs(reference - t) < std::abs(reference - closest)) closest = t;
        }
}

// Sorts entries 1..count by the distance of their closest play from the reference, nearest first.
void sort_by_closest(Editor& ed, int count, int reference) {
    for (int i = 1; i <= count; ++i) {
        Word closest = ed.closest[static_cast<std::size_t>(entry(ed, i))];
        int distance = closest == 0 ? NO_PLAY_DISTANCE : std::abs(reference - closest);
        ed.work[static_cast<std::size_t>(i)] = nearness(distance);
    }
    QSORT(std::span<Word>(ed.work).subspan(1), std::span<Word>(ed.list).subspan(1), count);
}

// The songs of one packet are offered together: from the end of the list, an entry of a packet pulls
// the nearest earlier entry of the same packet to the place just before it.
void group_packets(Editor& ed, int count) {
    for (int i = count; i >= 2; --i) {
        std::size_t cart = static_cast<std::size_t>(entry(ed, i));
        Byte slot = ed.songs.slot[cart];
        if (slot == 0) continue;
        for (int j = i - 1; j >= 1; --j) {
            std::size_t other = static_cast<std::size_t>(entry(ed, j));
            if (ed.songs.slot[other] != slot || ed.songs.list_code[other] != ed.songs.list_code[cart]) continue;
            auto first = ed.list.begin() + j;
            std::rotate(first, first + 1, ed.list.begin() + i);
            auto work = ed.work.begin() + j;
            std::rotate(work, work + 1, ed.work.begin() + i);
            break;
        }
    }
}

void clear_list(Editor& ed) {
    ed.list.fill(0);
    ed.work.fill(0);
    ed.offered = 0;
    ed.list_full = false;
}

// Appends a cart to the song list; false when the list is full.
bool append(Editor& ed, int& count, Cart cart) {
    if (count >= SONG_LIST) {
        ed.list_full = true;
        return false;
    }
    ed.list[static_cast<std::size_t>(++count)] = static_cast<Word>(cart);
    return true;
}

// The song before the current line, going back through the day and the day before.
Cart previous_song(const Editor& ed) {
    auto has_artist = [&](Cart c) { return c > 0 && c <= ed.songs.count && ed.songs.artist1[static_cast<std::size_t>(c)] != 0; };
    for (int p = ed.current - 1; p >= 1; --p)
        if (has_artist(ed.line[p].cart)) return ed.line[p].cart;
    for (int h = ed.hour - 1; h >= 1; --h)
        for (int p = POSITIONS; p >= 1; --p)
            if (has_artist(ed.grid.at(p, h))) return ed.grid.at(p, h);
    for (int h = HOURS; h >= 1; --h)
        for (int p = POSITIONS; p >= 1; --p)
            if (has_artist(ed.previous.at(p, h))) return ed.previous.at(p, h);
    return 0;
}

bool has_id(const std::array<Word, 9>& ids, int count, Word id) {
    if (id == 0) return false;
    return std::find(ids.begin(), ids.begin() + std::clamp(count, 0, 9), id) != ids.begin() + std::clamp(count, 0, 9);
}

}  // namespace

Byte LSTCOD(const LISTS& lists, char letter, int level) {
    int category = CATNUM(lists, letter);
    if (category == 0) return 0;
    if (level < 1 || level > 3) level = 1;
    return static_cast<Byte>(category * 3 + level - 3);
}

Byte CLCODE(const LISTS& lists, char letter, int& level) {
    if (level == 0) level = 1;
    return LSTCOD(lists, letter, level);
}

void CATCLS(Editor& ed, char letter, int& level) {
    clear_list(ed);
    int category = CATNUM(ed.lists, letter);
    ed.walk.at.category = category;
    if (level < 1 || level > LEVELS) level = 1;
    if (category == 0 || ed.lists.counts[list_index(category, level)] > SONG_LIST) {
        ed.pick = '4';
        return;
    }
    ed.walk.at.level = level;
    ed.list[0] = 0;
    ed.walk.at.cart = 0;
    Byte code = CLCODE(ed.lists, letter, level);
    const int reference = position_time(ed, ed.hour, ed.current);
    int count = 0;
    for (Cart cart = 1; cart <= ed.songs.count; ++cart) {
        std::size_t c = static_cast<std::size_t>(cart);
        if (ed.songs.list_code[c] != code) continue;
        if (!append(ed, count, cart)) break;
        ed.closest[c] = nearer_play(ed, cart, reference);
    }
    ed.offered = count;
    if (count == 0) {
        ed.pick = 'E';
        return;
    }
    msg_show("GETTING CLOSEST PLAY FOR ALL SONGS IN THIS CATEGORY.");
    plays_of_the_day(ed, reference, [&](Cart cart) { return ed.songs.list_code[static_cast<std::size_t>(cart)] == code; });
    sort_by_closest(ed, count, reference);
    group_packets(ed, count);
    ed.walk.at.cart = entry(ed, 1);
}

void CLOSPL(Editor& ed) {
    fms_msg(F("CLOSES"));
    const int reference = position_time(ed, ed.hour, ed.current);
    const int count = ed.offered;
    std::vector<bool> listed(static_cast<std::size_t>(ed.songs.count) + 1, false);
    for (int i = 1; i <= count; ++i) {
        Cart cart = entry(ed, i);
        listed[static_cast<std::size_t>(cart)] = true;
        ed.closest[static_cast<std::size_t>(cart)] = nearer_play(ed, cart, reference);
    }
    plays_of_the_day(ed, reference, [&](Cart cart) { return listed[static_cast<std::size_t>(cart)]; });
    fms_msg(F("SORTIN"));
    sort_by_closest(ed, count, reference);
    msg_show("");
    ed.walk.at.cart = entry(ed, 1);
}

void ARTMAT(Editor& ed, std::array<Word, 9>& ids, int& count) {
    clear_list(ed);
    ed.steps = 0;
    Cart reference_song = 0;
    if (count < 1) {
        reference_song = previous_song(ed);
        if (reference_song == 0) {
            fms_msg_wait(F("NOPREV"));
            return;
        }
        std::size_t c = static_cast<std::size_t>(reference_song);
        ids.fill(0);
        ids[0] = ed.songs.artist1[c];
        ids[1] = ed.songs.artist2[c];
        count = ids[1] != 0 ? 2 : 1;
    }
    ed.break_flag = 0;
    sys_catch_break(ed.break_flag);
    int matches = 0;
    for (Cart cart = 1; cart <= ed.songs.count; ++cart) {
        if (ed.break_flag) {
            clear_list(ed);
            return;
        }
        std::size_t c = static_cast<std::size_t>(cart);
        if (ed.songs.list_code[c] == 0 || cart == reference_song) continue;
        if (!has_id(ids, count, ed.songs.artist1[c]) && !has_id(ids, count, ed.songs.artist2[c])) continue;
        if (!append(ed, matches, cart)) break;
    }
    msg_show("ARTIST MATCHES ARE " + std::string(txt_from_int<3>(matches).view()));
    ed.offered = matches;
    if (matches == 0) return;
    ARTCLS(ed, ids, count);
    ed.list[0] = 1;
    ed.walk.at.cart = entry(ed, 1);
    ed.steps = matches;
}

void ARTCLS(Editor& ed, const std::array<Word, 9>& ids, int count) {
    const int reference = position_time(ed, ed.hour, ed.current);
    const int listed_count = ed.offered;
    std::vector<bool> listed(static_cast<std::size_t>(ed.songs.count) + 1, false);
    for (int i = 1; i <= listed_count; ++i) {
        Cart cart = entry(ed, i);
        listed[static_cast<std::size_t>(cart)] = true;
        ed.closest[static_cast<std::size_t>(cart)] = nearer_play(ed, cart, reference);
    }
    fms_msg(F("CLOSET"));
    plays_of_the_day(ed, reference, [&](Cart cart) {
        std::size_t c = static_cast<std::size_t>(cart);
        return listed[c] && (has_id(ids, count, ed.songs.artist1[c]) || has_id(ids, count, ed.songs.artist2[c]));
    });
    sort_by_closest(ed, listed_count, reference);
    group_packets(ed, listed_count);
    msg_show("");
    ed.walk.at.cart = entry(ed, 1);
}

void SRTLP(Editor& ed, int count) {
    msg_show("SORTING BY LAST PLAY DATE.");
    count = std::clamp(count, 0, SONG_LIST);
    for (int i = 1; i <= count; ++i) {
        SONG song;
        Cart cart = entry(ed, i);
        if (cart >= 1 && cart <= SETUP.MAXCRT) IOTUNE('R', cart, song);
        ed.work[static_cast<std::size_t>(i)] = song.LSTPLY;
    }
    // Descending by last play: the newest first.
    QSORT(std::span<Word>(ed.work).subspan(1), std::span<Word>(ed.list).subspan(1), count);
}

}  // namespace kad
