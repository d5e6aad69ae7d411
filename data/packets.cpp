/*
 * Stores packet entries in their records and converts packet pointers to and from category, level
 * and slot. A slot goes through packet_place to a record and an entry; IOPACK then reads that
 * whole record, takes out or replaces six words and, for a write, puts it back. Two maintenance
 * modes sweep the full range of packet records instead.
 */
#include "data/packets.h"

#include <array>

#include "data/station_files.h"
#include "platform/files.h"

namespace kad {
namespace {

constexpr int WORDS_PER_ARRAY = REGULAR_SLOTS;
constexpr std::size_t ARRAY_BYTES = 2 * WORDS_PER_ARRAY;

using PacketRecord = std::array<Byte, LP_RECORD>;

Word& field(PACKET& p, int word) {
    switch (word) {
        case 1: return p.first;
        case 2: return p.last;
        case 3: return p.count;
        case 4: return p.forward;
        case 5: return p.backward;
        default: return p.last_play;
    }
}

// A packet record cut short would read as empty packets and be written back as such.
void read_packets(long record, PacketRecord& rec) { read_record(LP_UNIT, record, rec, 6 * ARRAY_BYTES, "packets"); }

// Words are grouped by kind, not by entry: with arrays of 70 bytes, word 3 of entry 2 lies at 2 *
// 70 + 2 = byte 142.
void get_entry(const PacketRecord& rec, int entry, PACKET& p) {
    for (int w = 1; w <= 6; ++w)
        field(p, w) = get_word(rec.data() + (w - 1) * ARRAY_BYTES + 2 * (entry - 1));
}

void put_entry(PacketRecord& rec, int entry, PACKET& p) {
    for (int w = 1; w <= 6; ++w) put_word(rec.data() + (w - 1) * ARRAY_BYTES + 2 * (entry - 1), field(p, w));
}

// Word 6 is the sixth array, from byte 350. With an amount of 480 a stored 700 becomes 220, while
// 300 stops at 0, the value for no play.
void subtract_last_play(int amount) {
    for (int r = FIRST_PACKET_RECORD; r <= LAST_PACKET_RECORD; ++r) {
        PacketRecord rec{};
        read_packets(r, rec);
        for (int e = 1; e <= REGULAR_SLOTS; ++e) {
            Byte* at = rec.data() + 5 * ARRAY_BYTES + 2 * (e - 1);
            int value = get_word(at) - amount;
            put_word(at, value < 0 ? 0 : value);
        }
        file_write(LP_UNIT, r, rec);
    }
}

void zero_all() {
    for (int r = FIRST_PACKET_RECORD; r <= LAST_PACKET_RECORD; ++r) {
        PacketRecord rec{};
        read_packets(r, rec);
        std::fill(rec.begin(), rec.begin() + 6 * ARRAY_BYTES, Byte{0});
        file_write(LP_UNIT, r, rec);
    }
}

}  // namespace

bool valid_slot(int category, int slot) {
    if (slot < 1) return false;
    if (slot <= REGULAR_SLOTS) return category >= 1 && category <= CATEGORIES;
    return (category == 1 || category == 2) && slot <= HIGHEST_SLOT;
}

PacketPlace packet_place(int category, int level, int slot) {
    if (!valid_slot(category, slot)) return {};
    if (slot <= REGULAR_SLOTS) {
        if (level < 1 || level > LEVELS) return {};
        return {level * 14 + category + 75, slot};
    }
    // Slot 36 gives entry 1; slot 70 has remainder 0 and is entry 35 of the same record. Category
    // 1 takes records 132 to 137 and category 2 takes 138 to 143.
    int entry = slot % REGULAR_SLOTS;
    return {category * 6 + (slot - 36) / REGULAR_SLOTS + 126, entry == 0 ? REGULAR_SLOTS : entry};
}

void IOPACK(char mode, int category, int level, int slot, PACKET& entry) {
    if (mode == 'M') {
        // Here entry.last_play carries the amount to subtract; category, level and slot are
        // ignored, so the place check comes later.
        subtract_last_play(entry.last_play);
        return;
    }
    PacketPlace place = packet_place(category, level, slot);
    if (place.record == 0) {
        // Slots above 245 would address the play histories; a bad level would address another category.
        console_line("PROBLEM WITH PACKETS");
        return;
    }
    if (mode == 'Z') {
        zero_all();
        return;
    }
    PacketRecord rec{};
    read_packets(place.record, rec);
    if (mode == 'W') {
        put_entry(rec, place.entry, entry);
        file_write(LP_UNIT, place.record, rec);
    } else {
        get_entry(rec, place.entry, entry);
    }
}

void UNPKPK(Cart pointer, int& category, int& level, int& slot) {
    if (pointer < FIRST_PACKET_POINTER) return;
    // Tested first because an overflow slot needs three digits: 12245 is category 1, slot 245,
    // where the regular split would give category 22, slot 45.
    if (pointer / 1000 == 12 || pointer / 1000 == 22) {
        category = pointer / 10000;
        level = 1;
        slot = pointer - category * 10000 - 2000;
        return;
    }
    level = pointer / 10000;
    category = (pointer % 10000) / 100;
    slot = pointer % 100;
}

void PACKPK(Cart& pointer, int category, int& level, int slot) {
    if (slot > REGULAR_SLOTS) {
        pointer = category * 10000 + 2000 + slot;
        level = 1;
    } else {
        pointer = level * 10000 + category * 100 + slot;
    }
}

// The level is a copy here, so the 1 that PACKPK sets for an overflow slot does not reach the
// caller.
Cart packet_pointer(int category, int level, int slot) {
    Cart pointer = 0;
    PACKPK(pointer, category, level, slot);
    return pointer;
}

int IVALUE(int word) { return word; }

}  // namespace kad
