/*
 * Builds both station files in memory from a short description, then writes them out record by
 * record. write_tiny_station works in passes over one Image: song records, then plays, then lists,
 * and this order matters because a packet takes its last play from songs the play pass has filled
 * in. open_tiny_station writes the files, reopens them on their units and reads SETUP and the
 * lists back from them; it leaves both units open.
 */
#include "tests/support/tiny_station.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "data/day_schedule.h"
#include "data/packets.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int LP_RECORDS = 300;

using Record = std::array<Byte, LP_RECORD>;

struct Image {
    std::vector<Record> lp = std::vector<Record>(LP_RECORDS, Record{});
    std::map<Cart, SONG> songs;
    // Record numbers count from 1; 0 or a number past LP_RECORDS makes at() throw.
    Record& rec(long number) { return lp.at(static_cast<std::size_t>(number - 1)); }
    void word(long record, std::size_t at, int value) { put_word(rec(record).data() + at, value); }
};

// Each word of a packet has a 70-byte row in the record, with two bytes per entry: word 4 of entry
// 3 lies at 70 * 3 + 2 * 2 = 214.
void packet_word(Image& im, int category, int level, int slot, int word, int value) {
    PacketPlace place = packet_place(category, level, slot);
    if (place.record == 0) throw std::invalid_argument("tiny station: no such packet slot");
    im.word(place.record, static_cast<std::size_t>(70 * (word - 1) + 2 * (place.entry - 1)), value);
}

// Packs the first four numbers as decimal digits from the thousands down: {3, 1} gives 3100, and
// an empty list gives 0.
int digits(const std::vector<int>& d) {
    int w = 0, scale = 1000;
    for (std::size_t i = 0; i < d.size() && i < 4; ++i, scale /= 10) w += d[i] * scale;
    return w;
}

// Sets the forward link of a list element, which is word 4 for a packet and FP for a song. Element
// 0 means the list was empty, so there is nothing to link.
void link_forward(Image& im, Cart element, Cart to) {
    if (element == 0) return;
    if (is_packet_pointer(element)) {
        int c = 0, l = 0, s = 0;
        UNPKPK(element, c, l, s);
        packet_word(im, c, l, s, 4, to);
    } else {
        im.songs[element].FP = static_cast<Word>(to);
    }
}

}  // namespace

void write_tiny_station(const TinyStation& station) {
    Image im;
    LISTS lists;
    lists.letters.assign(station.letters);

    for (const TinySong& t : station.songs) {
        SONG s;
        s.TITLID = static_cast<Word>(t.cart);
        s.ARTID1 = t.artist1;
        s.ARTID2 = t.artist2;
        s.CAT = t.letter;
        s.LV = static_cast<Byte>(t.level);
        s.PK = static_cast<Byte>(t.slot);
        s.SNGLEN = 180;
        im.songs[t.cart] = s;
    }

    // Plays: the schedule ring, each song's chain, last play, count and rotation words.
    const DayNumber base_day = day_from_ymd(station.base.year, station.base.month, station.base.day);
    std::map<Cart, std::vector<int>> plays;
    for (const TinyPlay& p : station.plays) {
        PlacedTime at = SPLTIM(p.t);
        // Day RING_DAYS of the window is the base date itself, and smaller days lie before it.
        const long record = ring_record(1, base_day + at.day - RING_DAYS, at.hour);
        im.word(record, ring_offset(at.position, at.hour), p.cart);
        plays[p.cart].push_back(p.t);
    }
    for (auto& [cart, times] : plays) {
        // Newest first: the last play, the chain and the rotation digits below all rely on it.
        std::sort(times.rbegin(), times.rend());
        // A played cart that has no TinySong gets a record here, holding only its play data.
        SONG& s = im.songs[cart];
        s.LSTPLY = static_cast<Word>(times.front());
        s.PLAYS = static_cast<Word>(times.size() + static_cast<std::size_t>(station.extra_plays));
        std::vector<int> parts;
        std::array<std::vector<int>, 5> offsets;
        for (std::size_t i = 0; i < times.size(); ++i) {
            PlacedTime at = SPLTIM(times[i]);
            const long record = ring_record(FIRST_HISTORY_RECORD, base_day + at.day - RING_DAYS, at.hour);
            // The history word holds the time of the same song's next older play; 0 ends the chain
            // at the oldest.
            im.word(record, ring_offset(at.position, at.hour), i + 1 < times.size() ? times[i + 1] : 0);
            const int p = DAYPT(station.bounds, at.hour);
            if (parts.size() < 4) parts.push_back(p);
            // A daypart below 1 has no offset word to go to, though it still takes a digit in
            // DPROT.
            if (p >= 1 && offsets[static_cast<std::size_t>(p - 1)].size() < 4)
                offsets[static_cast<std::size_t>(p - 1)].push_back(hour_offset(station.bounds, p, at.hour));
        }
        s.DPROT = static_cast<Word>(digits(parts));
        for (int p = 1; p <= 5; ++p) s.HRROT[static_cast<std::size_t>(p - 1)] = static_cast<Word>(digits(offsets[static_cast<std::size_t>(p - 1)]));
    }

    // Lists: songs in the order given, a packet in the place of its first song.
    std::map<Cart, Cart> packet_last;  // packet pointer -> its last song so far
    for (const TinySong& t : station.songs) {
        const int c = list_category(lists, t.letter);
        // Such a song keeps its record but joins no list.
        if (c == 0 || t.level < 1 || t.level > LEVELS) continue;
        const int list = list_index(c, t.level);
        // Counts songs, not elements: a packet of three adds 3.
        lists.counts[list] = static_cast<Word>(lists.counts[list] + 1);
        SONG& s = im.songs[t.cart];
        if (t.slot == 0) {
            const Cart tail = lists.tails[list];
            s.BP = static_cast<Word>(tail);
            link_forward(im, tail, t.cart);
            if (tail == 0) lists.heads[list] = static_cast<Word>(t.cart);
            lists.tails[list] = static_cast<Word>(t.cart);
            continue;
        }
        const Cart pointer = packet_pointer(c, t.level, t.slot);
        auto last = packet_last.find(pointer);
        // The packet's first song puts the packet itself at the tail of the list and points back
        // to it. With carts 5 alone, 7 and 8 in one slot and 9 alone, the list runs 5, packet, 9,
        // while 7 and 8 link to each other.
        if (last == packet_last.end()) {
            const Cart tail = lists.tails[list];
            packet_word(im, c, t.level, t.slot, 5, tail);
            link_forward(im, tail, pointer);
            if (tail == 0) lists.heads[list] = static_cast<Word>(pointer);
            lists.tails[list] = static_cast<Word>(pointer);
            packet_word(im, c, t.level, t.slot, 1, t.cart);
            s.BP = static_cast<Word>(pointer);
        } else {
            s.BP = static_cast<Word>(last->second);
            im.songs[last->second].FP = static_cast<Word>(t.cart);
        }
        packet_last[pointer] = t.cart;
        packet_word(im, c, t.level, t.slot, 2, t.cart);
        PacketPlace place = packet_place(c, t.level, t.slot);
        // Offsets 140 and 350 start words 3 and 6, the number of songs and the newest last play
        // among them.
        const std::size_t count_at = static_cast<std::size_t>(140 + 2 * (place.entry - 1));
        im.word(place.record, count_at, get_word(im.rec(place.record).data() + count_at) + 1);
        const std::size_t play_at = static_cast<std::size_t>(350 + 2 * (place.entry - 1));
        im.word(place.record, play_at, std::max<int>(get_word(im.rec(place.record).data() + play_at), s.LSTPLY));
    }
    encode(lists, std::span<Byte>(im.rec(LIST_RECORD)));

    SETUP_RECORD setup;
    setup.MAXCRT = static_cast<Word>(station.maxcrt);
    setup.NT = static_cast<Word>(station.maxcrt);
    setup.NA = static_cast<Word>(station.maxcrt);
    setup.NSONGS = static_cast<Word>(station.maxcrt);
    setup.BASDAT = {static_cast<Word>(station.base.year), static_cast<Word>(station.base.month),
                    static_cast<Word>(station.base.day)};
    // Bounds are stored one lower: 6, 10, 15, 19, 25 become 5, 9, 14, 18, 24.
    for (int i = 0; i < 5; ++i) setup.DPBND[static_cast<std::size_t>(i)] = static_cast<Word>(station.bounds[static_cast<std::size_t>(i)] - 1);
    encode(setup, std::span<Byte>(im.rec(73)));

    if (!file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Replace)) throw std::runtime_error("cannot write 11LP.DAT");
    for (int r = 1; r <= LP_RECORDS; ++r) file_write(LP_UNIT, r, im.rec(r));
    file_close(LP_UNIT);
    if (!file_open(TUNE_UNIT, "11TUNE.DAT", TUNE_RECORD, OpenHow::Replace)) throw std::runtime_error("cannot write 11TUNE.DAT");
    // Carts without a song are written as zero records; a song above maxcrt is not written.
    for (int cart = 1; cart <= station.maxcrt; ++cart) {
        std::array<Byte, TUNE_RECORD> bytes{};
        auto song = im.songs.find(cart);
        if (song != im.songs.end()) encode(song->second, std::span<Byte>(bytes));
        file_write(TUNE_UNIT, cart, bytes);
    }
    file_close(TUNE_UNIT);
}

LISTS read_list_directory() {
    LISTS lists;
    IOLIST('R', lists);
    return lists;
}

OpenStation open_tiny_station(const TinyStation& station) {
    write_tiny_station(station);
    if (!file_open(LP_UNIT, "11LP.DAT", LP_RECORD, OpenHow::Existing) ||
        !file_open(TUNE_UNIT, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing))
        throw std::runtime_error("cannot open the tiny station");
    IOSTN('R', SETUP);
    OpenStation open;
    open.lists = read_list_directory();
    open.window.base_day = day_from_ymd(station.base.year, station.base.month, station.base.day);
    open.window.bounds = station.bounds;
    return open;
}

}  // namespace kad
