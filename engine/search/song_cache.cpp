#include "engine/search/song_cache.h"

#include <algorithm>
#include <vector>

#include "data/chain_check.h"
#include "data/rotation_lists.h"
#include "data/station_files.h"
#include "engine/log/log_lines.h"
#include "screen/printing.h"

namespace kad {
namespace {

/// Slot 1..500 of a cached cart; 0 when it is not cached.
int slot_of(const SongCache& cache, Cart cart) {
    return cart >= 0 && static_cast<std::size_t>(cart) < cache.index.size() ? cache.index[static_cast<std::size_t>(cart)]
                                                                             : 0;
}

/// The fields of a song record that the cache holds, from SRC into DST.
void take_cached_fields(SONG& dst, const SONG& src) {
    dst.TITLID = src.TITLID;
    dst.ARTID1 = src.ARTID1;
    dst.ARTID2 = src.ARTID2;
    dst.LSTPLY = src.LSTPLY;
    dst.DPROT = src.DPROT;
    dst.HRROT = src.HRROT;
    dst.SNGLEN = src.SNGLEN;
    dst.FP = src.FP;
    dst.BP = src.BP;
    dst.PLAYS = src.PLAYS;
    dst.SNDCOD = src.SNDCOD;
    dst.ROLE = src.ROLE;
    dst.OPENER = src.OPENER;
    dst.ALBCOD = src.ALBCOD;
    dst.ALBSUB = src.ALBSUB;
    dst.CAT = src.CAT;
    dst.LV = src.LV;
    dst.PK = src.PK;
    dst.MOOD = src.MOOD;
    dst.TEMPO = src.TEMPO;
    dst.TIMBRE = src.TIMBRE;
    dst.STYPE = src.STYPE;
    dst.KEYIN = src.KEYIN;
    dst.KEYOUT = src.KEYOUT;
    dst.GRPNUM = src.GRPNUM;
    dst.HRMASK = src.HRMASK;
    dst.TARGET = src.TARGET;
    dst.codes74[3] = src.codes74[3];
    dst.codes74[4] = src.codes74[4];
}

/// CURSNG from a song record.
void unpack(CurrentSong& s, const SONG& r) {
    s.letter = r.CAT;
    s.level = r.LV;
    s.slot = r.PK;
    s.title = r.TITLID;
    s.artist1 = r.ARTID1;
    s.artist2 = r.ARTID2;
    s.type = r.STYPE;
    s.length = r.SNGLEN;
    s.plays = r.PLAYS;
    s.DPROT = r.DPROT;
    s.HRROT = r.HRROT;
    s.LSTPLY = r.LSTPLY;
    s.FP = r.FP;
    s.BP = r.BP;
    s.ALBCOD = r.ALBCOD;
    s.ALBSUB = r.ALBSUB;
    s.role = s.role_work = r.ROLE;
    s.opener = r.OPENER;
    s.group = r.GRPNUM;
    s.sound = s.sound_work = r.SNDCOD;
    s.mood = r.MOOD;
    s.tempo = r.TEMPO;
    s.timbre = r.TIMBRE;
    s.key_in = r.KEYIN;
    s.key_out = r.KEYOUT;
    for (std::size_t a = 0; a < 6; ++a) s.target[a] = {static_cast<Word>(r.TARGET[a] / 10), static_cast<Word>(r.TARGET[a] % 10)};
    for (std::size_t i = 0; i < 9; ++i) s.HRMASK[i] = r.HRMASK[i];
    s.byte77 = r.codes74[3];
    s.byte78 = r.codes74[4];
}

/// A song record from CURSNG, for the cache.
SONG pack(const CurrentSong& s) {
    SONG r;
    r.CAT = s.letter;
    r.LV = static_cast<Byte>(s.level);
    r.PK = static_cast<Byte>(s.slot);
    r.TITLID = s.title;
    r.ARTID1 = s.artist1;
    r.ARTID2 = s.artist2;
    r.STYPE = s.type;
    r.SNGLEN = s.length;
    r.PLAYS = s.plays;
    r.DPROT = s.DPROT;
    r.HRROT = s.HRROT;
    r.LSTPLY = s.LSTPLY;
    r.FP = s.FP;
    r.BP = s.BP;
    r.ALBCOD = s.ALBCOD;
    r.ALBSUB = s.ALBSUB;
    r.ROLE = s.role;
    r.OPENER = s.opener;
    r.GRPNUM = s.group;
    r.SNDCOD = s.sound;
    r.MOOD = s.mood;
    r.TEMPO = s.tempo;
    r.TIMBRE = s.timbre;
    r.KEYIN = s.key_in;
    r.KEYOUT = s.key_out;
    for (std::size_t a = 0; a < 6; ++a) r.TARGET[a] = static_cast<Byte>(s.target[a][0] * 10 + s.target[a][1]);
    for (std::size_t i = 0; i < 9; ++i) r.HRMASK[i] = static_cast<Byte>(s.HRMASK[i]);
    r.codes74[3] = static_cast<Byte>(s.byte77);
    r.codes74[4] = static_cast<Byte>(s.byte78);
    return r;
}

/// Stores the cached fields of a record in a slot: the cart's own, or the lowest empty one. A song that is
/// `written` must go back to the file when the cache is flushed.
void store(SongCache& cache, Cart cart, const SONG& song, bool written) {
    int slot = slot_of(cache, cart);
    if (slot == 0) {
        if (cache.used >= CACHE_SLOTS || cart < 0) return;
        slot = ++cache.used;
        const auto at = static_cast<std::size_t>(cart);
        if (at >= cache.index.size()) cache.index.resize(std::max<std::size_t>(at + 1, 2 * cache.index.size()), 0);
        cache.index[at] = static_cast<std::int16_t>(slot);
    }
    CachedSong& c = cache.slots[static_cast<std::size_t>(slot - 1)];
    c.cart = cart;
    c.written = c.written || written;
    take_cached_fields(c.song, song);
}

} // namespace

void IOCSNG(Engine& e, char mode, Cart cart, SONG& song) {
    const int slot = slot_of(e.cache, cart);
    if (mode == 'W') {
        if (slot != 0) store(e.cache, cart, song, true);
        else write_file_song(e.cache.file, cart, song);
        return;
    }
    if (slot != 0) {
        take_cached_fields(song, e.cache.slots[static_cast<std::size_t>(slot - 1)].song);
        return;
    }
    read_file_song(e.cache.file, cart, song);
    CSHSTO(e, cart, song);
}

SongStore cache_store(Engine& e) {
    return SongStore{[&e](Cart cart, SONG& song) { IOCSNG(e, 'R', cart, song); },
                     [&e](Cart cart, const SONG& song) {
                         SONG copy = song;
                         IOCSNG(e, 'W', cart, copy);
                     }};
}

void CSHSTO(Engine& e, Cart cart, const SONG& song) {
    if (cart >= 1) store(e.cache, cart, song, false);
}

void CSHPUT(Engine& e) {
    if (slot_of(e.cache, e.song.cart) != 0) return;
    store(e.cache, e.song.cart, pack(e.song), false);
}

void CSHCLR(Engine& e) {
    e.cache.slots.fill(CachedSong{});
    e.cache.used = 0;
    std::fill(e.cache.index.begin(), e.cache.index.end(), 0);
}

void UNPSNG(Engine& e) {
    const Cart cart = e.song.cart;
    if (cart <= 0 || cart > SETUP.MAXCRT) {
        const std::string text = "ATTEMPT TO READ A BAD CART, CART=" + std::to_string(cart);
        console_line(text);
        prt_line(text);
        return;
    }
    SONG r;
    read_file_song(e.cache.file, cart, r);
    if (r.TITLID < 0 || r.TITLID > SETUP.NT) r.TITLID = 0;
    unpack(e.song, r);
}

void LDSONG(Engine& e, Cart cart) {
    const int slot = slot_of(e.cache, cart);
    e.song.cart = cart;
    if (slot != 0) {
        unpack(e.song, e.cache.slots[static_cast<std::size_t>(slot - 1)].song);
    } else {
        UNPSNG(e);
        // A cart the song file refuses is not cached under the fields of the song before it.
        if (cart >= 1 && cart <= SETUP.MAXCRT) CSHPUT(e);
    }
    e.song.category = CATNUM(e.pass.lists, e.song.letter);
}

void FLUSHC(Engine& e) {
    // A song only read holds what the file holds: no engine write reaches the file while it is cached.
    std::vector<Cart> written;
    for (int i = 0; i < e.cache.used; ++i) {
        const CachedSong& c = e.cache.slots[static_cast<std::size_t>(i)];
        if (c.cart != 0 && c.written) written.push_back(c.cart);
    }
    // The file keeps its own values of every field but those a pass changes as it plays and relinks.
    rewrite_file_songs(e.cache.file, written, [&e](Cart cart, SONG& r) {
        const CachedSong& c = e.cache.slots[static_cast<std::size_t>(slot_of(e.cache, cart) - 1)];
        r.LSTPLY = c.song.LSTPLY;
        r.FP = c.song.FP;
        r.BP = c.song.BP;
        r.HRROT = c.song.HRROT;
        r.DPROT = c.song.DPROT;
        r.PLAYS = c.song.PLAYS;
    });
}

SONG DELSGE(Engine& e, Cart cart) {
    // The song's links and its packet's words are relinked: each must name a song or packet that exists.
    SONG song;
    IOCSNG(e, 'R', cart, song);
    check_song(e.pass.lists, cart, song);
    if (song.PK != 0) checked_packet(list_category(e.pass.lists, song.CAT), song.LV, song.PK);
    DELSNG(cache_store(e), e.pass.lists, cart, song);
    return song;
}

void UPDLGE(Engine& e, int category, int level, int slot) {
    checked_packet(category, level, slot);
    UPDLOG(cache_store(e), e.pass.lists, category, level, slot, e.song.LSTPLY);
}

} // namespace kad
