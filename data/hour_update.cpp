#include "data/hour_update.h"

#include <algorithm>

#include "data/station_files.h"
#include "data/write_mark.h"
#include "platform/files.h"

namespace kad {
namespace {

// An entry matches a song when its artist is one of the song's; an unused entry (artist 0) never does.
bool artist_of(const SPECIAL_ARTIST& entry, const SONG& song) {
    return entry.artist != 0 && (entry.artist == song.ARTID1 || entry.artist == song.ARTID2);
}

bool is_cart(Cart link) { return link > 0 && !is_packet_pointer(link); }

int time_of(int base, int position) { return base + position - POSITIONS; }

// Reads a cart's record and says whether it is a song that the update works on.
bool read_song(const HourUpdate& work, Cart cart, SONG& song) {
    if (cart < 1 || cart > SETUP.MAXCRT) return false;
    work.songs.read(cart, song);
    return is_song(cart, song);
}

bool song_cart(const HourUpdate& work, Cart cart) {
    SONG song;
    return read_song(work, cart, song);
}

// The special-artist list follows the plays that moved inside the hour, all at once, so that two
// plays that trade places do not trade twice.
void follow_moved_plays(HourUpdate& work, int base, const std::vector<MovedPlay>& moved) {
    struct Move {
        SONG song;
        int from, to;
    };
    std::vector<Move> moves;
    for (const MovedPlay& m : moved) {
        if (m.from == m.to) continue;
        Move move{};
        if (!read_song(work, m.cart, move.song)) continue;
        move.from = time_of(base, m.from);
        move.to = time_of(base, m.to);
        moves.push_back(move);
    }
    if (moves.empty()) return;
    for (SPECIAL_ARTIST& entry : work.splist) {
        auto follow = [&](Word t) {
            for (const Move& m : moves)
                if (t == m.from && artist_of(entry, m.song)) return static_cast<Word>(m.to);
            return t;
        };
        Word latest = follow(entry.latest);
        Word previous = follow(entry.previous);
        if (previous > latest) std::swap(latest, previous);
        entry.latest = latest;
        entry.previous = previous;
    }
}

// The history words of the hour after removals: moved plays take their old word, with a link into this
// hour following the play it leads to; emptied positions and carts that are no songs get 0. Added plays
// get theirs when they are recorded.
void move_history_words(HourUpdate& work, int base, int hour, const HourCarts& new_carts,
                        const HourDifference& diff) {
    const DayNumber day = window_day_number(work.window, SPLTIM(base).day);
    DayGrid words;
    IOHIST('R', words, day, hour);
    const DayGrid snapshot = words;
    auto translate = [&](Cart cart, Word link) -> Word {
        if (link < time_of(base, 1) || link > base) return link;
        const int from = link - base + POSITIONS;
        for (const MovedPlay& m : diff.moved)
            if (m.cart == cart && m.from == from) return static_cast<Word>(time_of(base, m.to));
        return link;
    };
    for (int p = 1; p <= POSITIONS; ++p) {
        if (new_carts[p - 1] == 0 || !song_cart(work, new_carts[p - 1])) words.at(p, hour) = 0;
    }
    for (const MovedPlay& m : diff.moved) {
        if (!song_cart(work, m.cart)) continue;
        words.at(m.to, hour) = translate(m.cart, snapshot.at(m.from, hour));
    }
    IOHIST('W', words, day, hour);
}

// Re-points the moved plays. Only a cart's newest play in the hour is led to from outside it, by a
// later play or by LSTPLY; the links inside the hour were translated with the history words.
void MOVPLY(HourUpdate& work, int base, const HourDifference& diff) {
    for (const MovedPlay& m : diff.moved) {
        if (!m.last || m.from == m.to) continue;
        SONG song;
        if (!read_song(work, m.cart, song)) continue;
        const int from = time_of(base, m.from);
        const int to = time_of(base, m.to);
        MOVLOG(work.window, m.cart, song.LSTPLY, from, to);
        if (song.LSTPLY == from) {
            song.LSTPLY = static_cast<Word>(to);
            work.songs.write(m.cart, song);
        }
    }
}

bool valid_hour(const HourUpdate& work, int base) {
    if (base < POSITIONS || base > LAST_PLAY_TIME || base % POSITIONS != 0) return false;
    const PlacedTime at = SPLTIM(base);
    if (at.position != POSITIONS || at.day < 1 || at.day > RING_DAYS || at.hour != work.current.hour) return false;
    return window_day_number(work.window, at.day) ==
           day_from_ymd(work.current.year, work.current.month, work.current.day);
}

}  // namespace

HourDifference DIFFHR(const HourCarts& old_carts, const HourCarts& new_carts) {
    HourDifference diff;
    std::vector<Cart> seen;
    for (int p = 1; p <= POSITIONS; ++p) {
        for (Cart cart : {static_cast<Cart>(old_carts[p - 1]), static_cast<Cart>(new_carts[p - 1])}) {
            if (cart == 0 || std::find(seen.begin(), seen.end(), cart) != seen.end()) continue;
            seen.push_back(cart);
            std::vector<int> from, to;
            for (int q = 1; q <= POSITIONS; ++q) {
                if (old_carts[q - 1] == cart) from.push_back(q);
                if (new_carts[q - 1] == cart) to.push_back(q);
            }
            const std::size_t pairs = std::min(from.size(), to.size());
            for (std::size_t k = 0; k < pairs; ++k) diff.moved.push_back({cart, from[k], to[k], k + 1 == pairs});
            for (std::size_t k = pairs; k < from.size(); ++k) diff.removed[static_cast<std::size_t>(from[k])] = cart;
            for (std::size_t k = pairs; k < to.size(); ++k) diff.added[static_cast<std::size_t>(to[k])] = cart;
        }
    }
    return diff;
}

void UNPLAY(HourUpdate& work, Cart cart, int t) {
    SONG song;
    if (!read_song(work, cart, song)) return;
    for (SPECIAL_ARTIST& entry : work.splist) {
        if (artist_of(entry, song) && entry.latest == t) {
            entry.latest = entry.previous;
            entry.previous = 0;
        }
    }

    // History first: the list work below reads and writes the song's links itself, so the record that
    // it leaves is the final one.
    SONG history = song;
    history.PLAYS = static_cast<Word>(std::max(0, song.PLAYS - 1));
    Word last = song.LSTPLY;
    DELLOG(work.window, cart, last, t, history);
    history.LSTPLY = last;
    work.songs.write(cart, history);

    if (!has_valid_list(work.lists, song) || song.LSTPLY == 0) return;
    if (t != song.LSTPLY && song.PK == 0) return;  // a lone song keeps its place for an older play
    ListPosition at = position_of(work.lists, cart, song);
    SONG unlinked;
    if (song.PK > 0) {
        PACKET entry;
        IOPACK('R', at.category, at.level, at.slot, entry);
        if (song.FP != 0 && entry.last_play >= song.LSTPLY) {
            if (DELSNG(work.songs, work.lists, cart, unlinked)) LSTPOS(work.songs, work.lists, at, history.LSTPLY);
            return;
        }
    }
    if (!DELSNG(work.songs, work.lists, cart, unlinked)) return;
    LSTFRT(work.songs, work.lists, at);
    if (song.PK > 0) {
        PACKET entry;
        IOPACK('R', at.category, at.level, at.slot, entry);
        entry.last_play = static_cast<Word>(std::min<int>(entry.last_play, t));
        IOPACK('W', at.category, at.level, at.slot, entry);
        if (entry.backward != 0) PKTFIX(work.songs, work.lists, at.category, at.level, at.slot);
    }
}

void PLAYHR(HourUpdate& work, Cart cart, int t) {
    SONG song;
    if (!read_song(work, cart, song)) return;
    for (SPECIAL_ARTIST& entry : work.splist) {
        if (artist_of(entry, song) && entry.latest < t) {
            entry.previous = entry.latest;
            entry.latest = static_cast<Word>(t);
        }
    }

    // ADDLOG gets the last play the song had before this one, so that the new play is linked in.
    SONG history = song;
    history.PLAYS = static_cast<Word>(std::min(song.PLAYS + 1, 32767));  // a count never wraps negative
    Word last = song.LSTPLY;
    ADDLOG(work.window, cart, last, t, history);
    history.LSTPLY = last;
    work.songs.write(cart, history);

    if (!has_valid_list(work.lists, song) || t < song.LSTPLY) return;
    ListPosition at = position_of(work.lists, cart, song);
    SONG unlinked;
    if (song.PK > 0) {
        PACKET entry;
        IOPACK('R', at.category, at.level, at.slot, entry);
        if (is_cart(song.BP) && entry.last_play >= t) {
            // A play older than the packet's last: the song keeps to the packet's order of last play.
            if (!DELSNG(work.songs, work.lists, cart, unlinked)) return;
            LSTPOS(work.songs, work.lists, at, history.LSTPLY);
            IOPACK('R', at.category, at.level, at.slot, entry);
            entry.last_play = std::max(entry.last_play, history.LSTPLY);
            IOPACK('W', at.category, at.level, at.slot, entry);
            return;
        }
    }
    if (!DELSNG(work.songs, work.lists, cart, unlinked)) return;
    ADDSNG(work.songs, work.lists, at);
    if (song.PK > 0) {
        PACKET entry;
        IOPACK('R', at.category, at.level, at.slot, entry);
        const int packet_play = entry.last_play == 0 ? t : entry.last_play;
        if (t >= packet_play) UPDLOG(work.songs, work.lists, at.category, at.level, at.slot, t);
    }
}

HourChange HRCHG(HourUpdate& work, int base, DayGrid& grid, const HourCarts& new_carts, HourTables& tables) {
    if (!valid_hour(work, base)) {
        console_line("HOUR OUTSIDE THE HISTORY WINDOW");
        return HourChange::Refused;
    }
    const int hour = work.current.hour;
    HourCarts old_carts{};
    for (int p = 1; p <= POSITIONS; ++p) old_carts[p - 1] = grid.at(p, hour);
    if (old_carts == new_carts) return HourChange::Unchanged;
    station_write([&] {
        for (int p = 1; p <= POSITIONS; ++p) grid.at(p, hour) = new_carts[p - 1];
        IODAY('W', work.current.year, work.current.month, work.current.day, grid, tables);

        const HourDifference diff = DIFFHR(old_carts, new_carts);
        IO8889('R', work.splist);
        for (int p = POSITIONS; p >= 1; --p)
            if (diff.removed[p] != 0) UNPLAY(work, diff.removed[p], time_of(base, p));
        move_history_words(work, base, hour, new_carts, diff);
        MOVPLY(work, base, diff);
        follow_moved_plays(work, base, diff.moved);
        for (int p = 1; p <= POSITIONS; ++p)
            if (diff.added[p] != 0) PLAYHR(work, diff.added[p], time_of(base, p));
        IO8889('W', work.splist);
        IOLIST('W', work.lists);
    });
    return HourChange::Applied;
}

}  // namespace kad
