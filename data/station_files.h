#pragma once
// Opening the station's files, and the records of 11LP.DAT that describe the station: the set-up, the
// list directory, the category names and set-up, the special-artist list and the format tables.
//
// Every station file but TEMP01.DAT is opened on its fixed unit (records.h). A required file that cannot be
// opened, or a record that the file does not hold in full, ends the program with one line that names the
// file and the cause. Every write rereads the record first, so bytes that no layout names stay as on disk.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/records.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace kad {

/// Opens 11LP.DAT, shared; without it no program can run. A station that a program was interrupted in
/// writing is refused (StationRefused) until it is restored.
void OPLP();
/// Opens 11LP.DAT without refusing an interrupted station: the menu, whose restore must stay within reach.
void open_lp_to_restore();
/// Opens 11TA.DAT, the title and artist names, shared.
void OPTA();
/// Opens 11KATLOG.DAT, the catalog, shared.
void OPKAT();
/// Opens 11TUNE.DAT, the songs, shared.
void OPTUNE();
/// Opens 11TUNE.DAT for this program alone (the editor); a song file held elsewhere ends the program.
void OPTUNX();
/// Opens 11CLOCKS.DAT, the clocks and breaks, shared.
void OPCLOC();
/// Run work file: 'O' opens the existing file, or sets `failed` to 1 when there is none; 'N' opens it,
/// creating it when missing; any other letter does nothing. `failed` is 0 otherwise.
void OPQTST(char mode, Word& failed);
/// Opens TEMP01.DAT as text on `unit`: 'O' keeps an existing file to be read back; any other letter, or a
/// missing file, starts an empty file to be written.
void OPTEMP(int unit, char mode);

/// The station file on a unit as it was opened, or its fixed name, for messages.
std::string unit_name(int unit);

/// Ends the program on the damaged station file on `unit` (StationDamaged): `how` says what is wrong.
[[noreturn]] void station_damaged(int unit, const std::string& how);

/// Reads record `rec` of `unit` whole into `out`; a file holding fewer than `need` bytes of it ends the
/// program, naming the file and `what` the record holds.
void read_record(int unit, long rec, std::span<Byte> out, std::size_t need, std::string_view what);

/// Rereads record `rec` of `unit`, lets `change` store fields into its bytes and writes it back whole.
template <class Change>
void rewrite_record(int unit, long rec, Change change) {
    std::vector<Byte> bytes(static_cast<std::size_t>(file_record_length(unit)));
    if (bytes.empty()) fatal("write to " + unit_name(unit) + ", which is not open");
    file_read(unit, rec, bytes);
    change(std::span<Byte>(bytes));
    file_write(unit, rec, bytes);
}

/// Reads record `rec` and runs `fields` (a layout over `auto& io`) with a reader over its bytes.
template <class Fields>
void read_fields(int unit, long rec, std::size_t need, std::string_view what, Fields fields) {
    std::vector<Byte> bytes(static_cast<std::size_t>(std::max(file_record_length(unit), 1)));
    read_record(unit, rec, bytes, need, what);
    RecordReader io(bytes);
    fields(io);
}

/// Rereads record `rec`, runs `fields` with a writer over its bytes and writes the record back.
template <class Fields>
void write_fields(int unit, long rec, Fields fields) {
    rewrite_record(unit, rec, [&](std::span<Byte> bytes) {
        RecordWriter io(bytes);
        fields(io);
    });
}

/// Reads (mode 'R') or writes (any other letter) SETUP, record 73; a read also gives the screen layer its
/// settings. A set-up whose counts no station can have ends the program.
void IOSTN(char mode, SETUP_RECORD& setup = SETUP);
/// 'W' writes the list directory, record 74; any other letter reads it (all but the search depths).
void IOLIST(char mode, LISTS& lists);
/// 'W' writes the list directory and the category names (record 75); any other letter reads both.
void IOLSTX(char mode, CATEGORY_NAMES& names, LISTS& lists);
/// 'W' writes the category set-up, records 86 and 87; any other letter reads it.
void IOCAT(char mode, CATEGORY_SETUP& setup);
/// 'W' writes the special-artist list, records 88 and 89; any other letter reads it.
void IO8889(char mode, SPLIST_TABLE& list);
/// 'W' writes format tables A and B of the current format; any other letter reads them.
void IOCTAB(char mode, FORMAT_TABLES& tables = FMTTAB);
/// 'R' reads format tables C and D of the current format, the search depths into the list directory; any
/// other letter writes them. A rule-priority byte holds category j's digit as tens, j + 7's as units.
void IOSECT(char mode, LISTS& lists, FORMAT_TABLES& tables = FMTTAB);

/// The format number of hour h (1..24) on weekday w (1..7); a digit of 0, blank or anything else is 1.
int format_number(const CATEGORY_SETUP& setup, int hour, int weekday);

/// The number 1..14 of a category letter in the station's letter table; 0 for a blank or unknown letter.
inline int CATNUM(const LISTS& lists, char letter) { return list_category(lists, letter); }

}  // namespace kad
