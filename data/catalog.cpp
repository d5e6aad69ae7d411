/*
 * Moves songs' slots, log notes and catalog entries between memory and one file of fixed-length
 * records. A call turns its number into a record and a place within it, reads that block, changes
 * its own part and writes the block back, because the rest belongs to other songs, notes or
 * entries. The layouts are templates, so the same offsets serve both RecordReader and
 * RecordWriter. The whole-record IOKAT is the exception: it writes the caller's block unread. Note
 * and entry places depend on SETUP.MAXCRT, which must be set before they are used.
 */
#include "data/catalog.h"

#include "data/station_files.h"
#include "screen/fms.h"

namespace kad {

namespace {

constexpr int SLOTS = 6; // songs a catalog record
constexpr int NOTES_PER_RECORD = 10;
// Both layouts end here: the last song field takes 486 + 4 x 6, and the notes take 480 bytes of
// text, 20 of words and 10 of statuses.
constexpr std::size_t CATALOG_USED = 510;
constexpr std::size_t ENTRIES_USED = 504;
constexpr Byte DELETED = 0xFF; // first text byte of a deleted note; its second is NUL

using Block = std::array<Byte, KATLOG_RECORD>;

/// The song in `slot` (1..6) of its record: item i of a field lies at the field's base +
/// (i - 1) x 6 x size + (slot - 1) x size.
template <class Io>
void slot_layout(Io& io, SONG_CATALOG& s, int slot) {
    // Cart 8 lies in record 2, slot 3, so k = 2 and its fourth theme is at 168 + 3 x 12 + 2 x 2 =
    // 208.
    const auto k = static_cast<std::size_t>(slot - 1);
    auto word_at = [&](std::size_t base, int i, Word& w) {
        io.word(base + static_cast<std::size_t>(i - 1) * SLOTS * 2 + k * 2, w);
    };
    auto char_at = [&](std::size_t base, int i, char& c) {
        io.letter(base + static_cast<std::size_t>(i - 1) * SLOTS + k, c);
    };
    auto chars_at = [&](std::size_t base, auto& text) {
        for (std::size_t i = 0; i < text.size(); ++i) char_at(base, static_cast<int>(i) + 1, text[i]);
    };
    word_at(0, 1, s.word1);
    word_at(12, 1, s.word2);
    word_at(24, 1, s.word3);
    for (int i = 1; i <= 4; ++i) word_at(36, i, s.group_R[i]);
    for (int i = 1; i <= 4; ++i) word_at(84, i, s.group_Q[i]);
    for (int i = 1; i <= 3; ++i) word_at(132, i, s.notes[i]);
    for (int i = 1; i <= 10; ++i) word_at(168, i, s.themes[i]);
    chars_at(288, s.chars_A);
    chars_at(306, s.chars_B);
    char_at(366, 1, s.char_C);
    chars_at(372, s.chars_D);
    // These groups keep their four characters together, six songs to 24 bytes, unlike the
    // character fields around them.
    for (int g = 1; g <= 3; ++g) io.text(390 + static_cast<std::size_t>(g - 1) * 24 + k * 4, s.text[g]);
    chars_at(462, s.chars_F);
    chars_at(486, s.chars_E);
}

/// The note in `slot` (1..10) of its record: its text interleaved character by character with the
/// others, then its date-or-count word and its status.
template <class Io>
void note_layout(Io& io, LOG_NOTE& n, int slot) {
    const auto s = static_cast<std::size_t>(slot - 1);
    for (std::size_t i = 0; i < n.text.size(); ++i) io.letter(i * NOTES_PER_RECORD + s, n.text[i]);
    io.word(480 + s * 2, n.date_or_count);
    io.letter(500 + s, n.status);
}

Block read_block(int rec, std::size_t need, std::string_view what) {
    Block b{};
    read_record(KATLOG_UNIT, rec, b, need, what);
    return b;
}

void write_block(int rec, const Block& b) {
    file_write(KATLOG_UNIT, rec, b);
}

LOG_NOTE note_in(const Block& b, int slot) {
    LOG_NOTE n;
    RecordReader io(b);
    note_layout(io, n, slot);
    return n;
}

void put_note(Block& b, int slot, const LOG_NOTE& n) {
    RecordWriter io(b);
    // note_layout takes a non-const note because the reader fills it; the cast lets the writer
    // share that layout.
    note_layout(io, const_cast<LOG_NOTE&>(n), slot);
}

// A deleted note fails this test, as its first byte is 0xFF, so adds pass over its slot.
bool reads_as_free(const Text<48>& text) {
    return text[0] == ' ' || text[0] == '\0';
}

Block read_notes(int number) {
    return read_block(log_note_record(SETUP.MAXCRT, number), CATALOG_USED, "log notes");
}

bool add_note(int& number, LOG_NOTE& note) {
    number = 0;
    if (reads_as_free(note.text)) { // it could never be found again
        note = LOG_NOTE{};
        return true;
    }
    int free_number = 0;
    Block block{};
    // No note record has number 0, so the first round loads a block; after that each record is
    // read once for its ten notes.
    int loaded = 0;
    // The scan goes on past the first free slot, since the same text may stand in a later one.
    for (int n = 1; n <= LOG_NOTES; ++n) {
        const int rec = log_note_record(SETUP.MAXCRT, n);
        if (rec != loaded) {
            block = read_notes(n);
            loaded = rec;
        }
        const LOG_NOTE there = note_in(block, log_note_slot(n));
        if (reads_as_free(there.text)) {
            if (free_number == 0) free_number = n;
        } else if (there.text == note.text) {
            number = n; // the same note in use: shared, nothing written
            return true;
        }
    }
    if (free_number == 0) {
        msg_wait_esc(NOTES_FULL);
        note = LOG_NOTE{};
        return false;
    }
    // The scan left the block of notes 971 to 980 here, so the block of the free slot has to be
    // read again.
    block = read_notes(free_number);
    put_note(block, log_note_slot(free_number), note);
    write_block(log_note_record(SETUP.MAXCRT, free_number), block);
    number = free_number;
    return true;
}

} // namespace

void IOSCAT(char mode, Cart cart, SONG_CATALOG& slot) {
    if (cart < 1 || cart > SETUP.MAXCRT) {
        if (mode != 'W') slot = SONG_CATALOG{};
        return;
    }
    const int rec = song_catalog_record(cart);
    Block block = read_block(rec, CATALOG_USED, "catalog of songs");
    if (mode == 'W' || mode == 'Z') {
        if (mode == 'Z') slot = SONG_CATALOG{};
        RecordWriter io(block);
        slot_layout(io, slot, song_catalog_slot(cart));
        write_block(rec, block);
    } else {
        RecordReader io(block);
        slot_layout(io, slot, song_catalog_slot(cart));
    }
}

bool IONOTE(char mode, int& number, LOG_NOTE& note) {
    if (mode == 'A') return add_note(number, note);
    if (number < 1 || number > LOG_NOTES) {
        number = 0;
        note = LOG_NOTE{};
        return true;
    }
    const int rec = log_note_record(SETUP.MAXCRT, number);
    const int slot = log_note_slot(number);
    Block block = read_notes(number);
    switch (mode) {
    case 'W':
        put_note(block, slot, note);
        write_block(rec, block);
        break;
    case 'D':
    case 'Z': {
        note = LOG_NOTE{};
        note.status = '\0';
        // The caller gets a blank note for both letters; only the stored copy carries the mark of
        // a deletion.
        LOG_NOTE stored = note;
        if (mode == 'D') {
            stored.text[0] = static_cast<char>(DELETED);
            stored.text[1] = '\0';
        }
        put_note(block, slot, stored);
        write_block(rec, block);
        number = 0;
        break;
    }
    default:
        note = note_in(block, slot);
    }
    return true;
}

void IOKAT(char mode, int n, Text<12>& text) {
    if (n < 1 || n > CATALOG_ENTRIES) {
        text = Text<12>();
        return;
    }
    const int rec = catalog_entry_record(SETUP.MAXCRT, n);
    const std::size_t at = catalog_entry_offset(n);
    Block block = read_block(rec, ENTRIES_USED, "catalog entries");
    if (mode == 'W' || mode == 'D') {
        // 'D' blanks the entry in the file through a separate copy, so the caller's text stays as
        // it was.
        const Text<12> stored = mode == 'W' ? text : Text<12>();
        RecordWriter(block).text(at, stored);
        write_block(rec, block);
    } else {
        RecordReader(block).text(at, text);
    }
}

void IOKAT(char mode, int n, std::array<Byte, KATLOG_RECORD>& record) {
    if (n < 1 || n > CATALOG_ENTRIES) {
        record.fill(' ');
        return;
    }
    const int rec = catalog_entry_record(SETUP.MAXCRT, n);
    // All 42 entries of the record are replaced at once, so the caller's block must hold the other
    // 41 as well.
    if (mode == 'S')
        write_block(rec, record);
    else
        record = read_block(rec, ENTRIES_USED, "catalog entries");
}

} // namespace kad
