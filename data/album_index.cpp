#include "data/album_index.h"

#include <algorithm>
#include <map>
#include <vector>

#include "data/small_routines.h"
#include "data/station_files.h"
#include "screen/runner.h"

namespace kad {

namespace {
AlbumRecord blank_record() {
    AlbumRecord r;
    r.fill(' ');
    return r;
}
}  // namespace

AlbumRecord ALBHDR = blank_record();

namespace {

constexpr int HEADER_REC = 1;
constexpr int FIRST_DATA = 2;
constexpr int LAST_DATA = FIRST_DATA + ALBUM_DATA_RECORDS - 1;

using Entry = std::array<Byte, ALBUM_ENTRY_BYTES>;
using Key = std::array<Byte, ALBUM_KEY_BYTES>;

bool blank(std::span<const Byte> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == ' '; });
}

std::span<Byte> slot(AlbumRecord& r, int s) {
    return std::span<Byte>(r).subspan(static_cast<std::size_t>((s - 1) * ALBUM_ENTRY_BYTES), ALBUM_ENTRY_BYTES);
}
std::span<const Byte> slot(const AlbumRecord& r, int s) {
    return std::span<const Byte>(r).subspan(static_cast<std::size_t>((s - 1) * ALBUM_ENTRY_BYTES),
                                            ALBUM_ENTRY_BYTES);
}
/// Header key of data record `rec`.
std::span<Byte> header_key(int rec) {
    return std::span<Byte>(ALBHDR).subspan(static_cast<std::size_t>((rec - FIRST_DATA) * ALBUM_KEY_BYTES),
                                           ALBUM_KEY_BYTES);
}

int compare(std::span<const Byte> a, std::span<const Byte> b) { return CMPSTR(a, b, ALBUM_KEY_BYTES); }

int used_entries(const AlbumRecord& r) {
    int n = 0;
    for (int s = 1; s <= ALBUM_ENTRIES; ++s)
        if (!blank(slot(r, s))) n = s;
    return n;
}

/// The data record that holds, or would hold, a key: the first whose last key is not below it; past every
/// used record, the one after the last.
int data_record_for(const Key& key) {
    int last_used = FIRST_DATA - 1;
    for (int rec = FIRST_DATA; rec <= LAST_DATA; ++rec) {
        auto k = header_key(rec);
        if (blank(k)) continue;
        last_used = rec;
        if (compare(k, key) >= 0) return rec;
    }
    return std::min(last_used + 1, LAST_DATA);
}

/// The first slot that is unused or not below the key; ALBUM_ENTRIES + 1 past a full record.
int slot_for(const AlbumRecord& r, const Key& key) {
    for (int s = 1; s <= ALBUM_ENTRIES; ++s)
        if (blank(slot(r, s)) || compare(slot(r, s), key) >= 0) return s;
    return ALBUM_ENTRIES + 1;
}

/// The data records an operation reads and changes, written together when it succeeds.
struct Index {
    std::map<int, AlbumRecord> records;
    std::map<int, bool> changed;

    AlbumRecord& at(int rec) {
        auto it = records.find(rec);
        if (it == records.end()) {
            it = records.emplace(rec, AlbumRecord{}).first;
            IOALB('R', rec, it->second);
        }
        return it->second;
    }
    void write() {
        bool header_changed = false;
        for (auto& [rec, r] : records) {
            if (!changed[rec]) continue;
            IOALB('W', rec, r);
            Key last;
            int n = used_entries(r);
            if (n == 0)
                last.fill(' ');
            else
                std::copy_n(slot(r, n).begin(), ALBUM_KEY_BYTES, last.begin());
            auto key = header_key(rec);
            if (!std::equal(key.begin(), key.end(), last.begin())) {
                std::copy(last.begin(), last.end(), key.begin());
                header_changed = true;
            }
        }
        if (header_changed) {
            AlbumRecord header = ALBHDR;
            IOALB('W', HEADER_REC, header);
        }
    }
};

Key key_of(const Text<4>& code, const Text<2>& sub) {
    Key k;
    std::copy_n(code.data(), 4, k.begin());
    std::copy_n(sub.data(), 2, k.begin() + 4);
    return k;
}

/// The slot of the entry with this key in its data record, 0 when absent.
int find_slot(Index& index, int rec, const Key& key) {
    const AlbumRecord& r = index.at(rec);
    int s = slot_for(r, key);
    if (s > ALBUM_ENTRIES || blank(slot(r, s)) || compare(slot(r, s), key) != 0) return 0;
    return s;
}

/// Lays every used entry out again, evenly over the data records, with `extra` in its place; false when
/// they do not fit.
bool repack(const Entry& extra) {
    Index index;
    std::vector<Entry> all;
    for (int rec = FIRST_DATA; rec <= LAST_DATA; ++rec) {
        const AlbumRecord& r = index.at(rec);
        for (int s = 1; s <= ALBUM_ENTRIES; ++s) {
            if (blank(slot(r, s))) continue;
            Entry e;
            std::copy_n(slot(r, s).begin(), ALBUM_ENTRY_BYTES, e.begin());
            all.push_back(e);
        }
    }
    auto at = std::find_if(all.begin(), all.end(), [&](const Entry& e) { return compare(e, extra) > 0; });
    all.insert(at, extra);
    if (all.size() > std::size_t(ALBUM_DATA_RECORDS * ALBUM_ENTRIES)) return false;
    std::size_t per = (all.size() + ALBUM_DATA_RECORDS - 1) / ALBUM_DATA_RECORDS;
    std::size_t next = 0;
    for (int rec = FIRST_DATA; rec <= LAST_DATA; ++rec) {
        AlbumRecord r = blank_record();
        for (int s = 1; s <= int(per) && next < all.size(); ++s, ++next)
            std::copy(all[next].begin(), all[next].end(), slot(r, s).begin());
        index.records[rec] = r;
        index.changed[rec] = true;
    }
    index.write();
    return true;
}

bool add(const Key& key, Word value) {
    Index index;
    int rec = data_record_for(key);
    if (find_slot(index, rec, key) != 0) return true;
    Entry entry;
    std::copy(key.begin(), key.end(), entry.begin());
    put_word(&entry[ALBUM_KEY_BYTES], value);

    int s = slot_for(index.at(rec), key);
    if (used_entries(index.at(rec)) == 0 && rec > FIRST_DATA) {
        // Past every entry, in an unused record: fill the record before first, up to a share of the songs.
        // A record that holds entries keeps a key past them, which belongs behind them, not before.
        int fill = std::max(32, SETUP.NSONGS / ALBUM_DATA_RECORDS + 2);
        int before = used_entries(index.at(rec - 1));
        if (before < fill) {
            rec -= 1;
            s = before + 1;
        }
    }
    Entry carry = entry;
    for (;;) {
        if (rec > LAST_DATA) return repack(entry);
        if (s <= ALBUM_ENTRIES) {
            AlbumRecord& r = index.at(rec);
            Entry out;
            std::copy_n(slot(r, ALBUM_ENTRIES).begin(), ALBUM_ENTRY_BYTES, out.begin());
            for (int t = ALBUM_ENTRIES; t > s; --t) std::copy_n(slot(r, t - 1).begin(), ALBUM_ENTRY_BYTES, slot(r, t).begin());
            std::copy(carry.begin(), carry.end(), slot(r, s).begin());
            index.changed[rec] = true;
            if (blank(out)) break;
            carry = out;
        }
        rec += 1;
        s = 1;
    }
    index.write();
    return true;
}

void remove(const Key& key) {
    Index index;
    int rec = data_record_for(key);
    int s = find_slot(index, rec, key);
    if (s == 0) return;
    AlbumRecord& r = index.at(rec);
    for (int t = s; t < ALBUM_ENTRIES; ++t) std::copy_n(slot(r, t + 1).begin(), ALBUM_ENTRY_BYTES, slot(r, t).begin());
    std::fill(slot(r, ALBUM_ENTRIES).begin(), slot(r, ALBUM_ENTRIES).end(), Byte(' '));
    index.changed[rec] = true;
    if (used_entries(r) == 0) {
        // Close the gap: the used records after it move forward by one.
        int last = rec;
        for (int next = rec + 1; next <= LAST_DATA && !blank(header_key(next)); ++next) last = next;
        for (int to = rec; to < last; ++to) {
            index.at(to) = index.at(to + 1);
            index.changed[to] = true;
        }
        index.at(last) = blank_record();
        index.changed[last] = true;
    }
    index.write();
}

}  // namespace

void OPALB(char mode, AlbumRecord& header) {
    if (mode != 'O' && mode != 'N') return;
    OpenHow how = mode == 'O' ? OpenHow::Existing : OpenHow::CreateIfMissing;
    if (!file_open(ALBUM_UNIT, "11ALBUM.DAT", ALBUM_RECORD, how)) {
        if (mode == 'O') run_program(Command("VOSKAT ###X"));
        fatal("cannot open 11ALBUM.DAT: " + file_error_text(last_file_error()));
    }
    // The header as the file holds it; a new or short file has an empty index.
    AlbumRecord stored;
    std::size_t got = file_read(ALBUM_UNIT, HEADER_REC, stored);
    std::fill(stored.begin() + static_cast<long>(got), stored.end(), Byte(' '));
    ALBHDR = stored;
    if (mode == 'O') header = stored;
}

void IOALB(char mode, int recno, AlbumRecord& buf) {
    if (recno < HEADER_REC || recno > LAST_DATA) return;
    if (mode == 'R') {
        if (recno == HEADER_REC) {
            buf = ALBHDR;
            return;
        }
        std::size_t got = file_read(ALBUM_UNIT, recno, buf);
        std::fill(buf.begin() + static_cast<long>(got), buf.end(), Byte(' '));
    } else if (mode == 'W') {
        file_write(ALBUM_UNIT, recno, buf);
        if (recno == HEADER_REC) ALBHDR = buf;
    }
}

bool ALBIDX(char mode, Cart& cart, const Text<4>& code, const Text<2>& sub, Word value) {
    Key key = key_of(code, sub);
    if (mode == 'F') cart = 0;
    if (blank(key)) return mode != 'A';
    if (mode == 'F') {
        Index index;
        int rec = data_record_for(key);
        if (int s = find_slot(index, rec, key)) cart = get_word(&slot(index.at(rec), s)[ALBUM_KEY_BYTES]);
    } else if (mode == 'A') {
        return add(key, value);
    } else if (mode == 'D') {
        remove(key);
    }
    return true;
}

}  // namespace kad
