#pragma once
// The catalog file 11KATLOG.DAT: each song's catalog slot, the log notes and the catalog entries.
//
// The file has three areas whose places depend on the highest cart number MAXCRT of the set-up:
//
//     records 1 .. (MAXCRT - 1) / 6 + 1              the songs' catalog slots, six songs a record
//     records MAXCRT / 6 + 2 .. MAXCRT / 6 + 99      log notes 1..980, ten a record
//     records MAXCRT / 6 + 100 onward                catalog entries 1..999, 42 a record
//
// Within a record the six song slots, and the ten notes, are interleaved item by item. Only the note and
// theme numbers of a song are interpreted; every other catalog field is written back as it was read.

#include <array>
#include <cstddef>

#include "data/records.h"
#include "platform/bytes.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

constexpr int LOG_NOTES = 980;
constexpr int CATALOG_ENTRIES = 999;
constexpr int THEMES = 990; ///< entries 1..990 name the themes

/// Where a song's slot, a note and an entry lie; `max_cart` is the station's highest cart number.
constexpr int song_catalog_record(Cart cart) {
    return (cart - 1) / 6 + 1;
}
constexpr int song_catalog_slot(Cart cart) {
    return cart % 6 + 1;
} ///< cart 6 takes slot 1, cart 7 slot 2
constexpr int log_note_record(int max_cart, int note) {
    return (note - 1) / 10 + max_cart / 6 + 2;
}
constexpr int log_note_slot(int note) {
    return note % 10 + 1;
}
constexpr int catalog_entry_record(int max_cart, int entry) {
    return (entry - 1) / 42 + max_cart / 6 + 100;
}
constexpr std::size_t catalog_entry_offset(int entry) {
    return static_cast<std::size_t>((entry - 1) % 42) * 12;
}

/// One song's slot of its catalog record.
struct SONG_CATALOG {
    Word word1 = 0;
    Word word2 = 0;
    Word word3 = 0;
    Table1<Word, 4> group_R;
    Table1<Word, 4> group_Q;
    Table1<Word, 3> notes;   ///< the song's log-note numbers; 0 = none
    Table1<Word, 10> themes; ///< the song's theme numbers (catalog entries); 0 = none
    Text<3> chars_A;
    Text<10> chars_B;
    char char_C = ' ';
    Text<3> chars_D;
    Table1<Text<4>, 3> text; ///< three groups of four characters
    Text<4> chars_F;
    Text<4> chars_E;
};

/// A log note: a short text attached to a song, for a date or for a number of plays.
struct LOG_NOTE {
    Text<48> text;          ///< a first byte of blank or NUL marks a free slot
    Word date_or_count = 0; ///< above 1 a day number; 1 neither date nor count; 0 or below minus a play count
    char status = ' ';      ///< kept as given; NUL for a new note
};

/// Shown when every log note is taken.
constexpr const char* NOTES_FULL = "CAN'T ADD MORE LOG NOTES.";

/// The song's catalog slot: 'W' replaces it, 'Z' clears it (words 0, characters blank), any other letter
/// reads it. A cart outside 1..MAXCRT reads as a cleared slot and is never written.
void IOSCAT(char mode, Cart cart, SONG_CATALOG& slot);

/// A log note by number: 'A' adds `note` (an equal note in use is shared, else the first free slot takes
/// it) and sets `number`; 'W' writes note `number`; 'D' deletes it, leaving its slot closed to adds; 'Z'
/// clears it, so that the slot is free again; any other letter reads it. 'D' and 'Z' return number 0. A
/// number outside 1..980, or an add that finds no room (after showing NOTES_FULL), returns number 0 and
/// an empty note; so does an add of a text that would read as a free slot. False when an add found no
/// room.
bool IONOTE(char mode, int& number, LOG_NOTE& note);

/// Catalog entry `n`: 'W' writes `text` into it, 'D' blanks it, any other letter reads it. An entry
/// outside 1..999 reads as blanks and nothing is written.
void IOKAT(char mode, int n, Text<12>& text);
/// The whole record of entry `n`: 'S' writes `record` as it, any other letter ('A') reads it. An entry
/// outside 1..999 reads as blanks and nothing is written.
void IOKAT(char mode, int n, std::array<Byte, KATLOG_RECORD>& record);

} // namespace kad
