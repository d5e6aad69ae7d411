#pragma once
// File units: the numbered channels through which every program reads and writes the station's files.
//
// A unit is a small number that names an open file inside a program (11LP.DAT is always unit 13). Record
// files are read and written in whole records at a 1-based record number; text files a line at a time.
// Names are matched without regard to case, as a station copied from another system may spell them either
// way. Every failed or short write ends the program with the file's name and the cause.

#include <cstddef>
#include <ctime>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/bytes.h"

namespace kad {

constexpr int MaxUnit = 99;
constexpr int ConsoleUnit = 7;
constexpr int PrintUnit = 6;

/// Whether the file must exist, may be created, or is started empty.
enum class OpenHow { Existing, CreateIfMissing, Replace };

/// What the opener lets other programs do with the file while it is open.
enum class Sharing {
    DenyNone,   ///< others may read and write (every station file)
    Exclusive,  ///< no other program may open the file at all (the editor's song file)
    DenyWrite,  ///< others may read (the form library)
};

/// How a text unit is used: read from the start, written from empty, or added to at its end.
enum class TextMode { Read, Write, Append };

/// Opens a record file on a unit, closing whatever the unit had open. False when it cannot be opened:
/// last_file_error() then says why, and a file held by another program gives EWOULDBLOCK.
bool file_open(int unit, std::string_view name, int record_length, OpenHow how, Sharing sharing = Sharing::DenyNone);

/// Opens a text file on a unit, a line at a time. The name "CON" is the console, "NUL" takes and gives
/// nothing, and "PRN" is the printer (KADENTRA_PRINTER, added to; without one the open fails with ENODEV).
bool file_open_text(int unit, std::string_view name, TextMode mode, OpenHow how = OpenHow::CreateIfMissing);

/// True when a file is open on the unit.
bool file_is_open(int unit);
/// The path the unit was opened on, for messages.
std::string file_path(int unit);
int file_record_length(int unit);
/// Number of whole records in the file.
long file_records(int unit);

/// Reads record `rec` (1-based) into `out` and returns how many bytes the file held for it; the rest of
/// `out` is zeroed. A unit that is not open reads nothing.
std::size_t file_read(int unit, long rec, std::span<Byte> out);
/// Writes `bytes` at the start of record `rec`; bytes of the record beyond them stay as they are on disk.
void file_write(int unit, long rec, std::span<const Byte> bytes);

/// Reads the next line of a text unit without its line end; false at the end of the file.
bool file_read_line(int unit, std::string& line);
/// Writes a line and its line end to a text unit.
void file_write_line(int unit, std::string_view line);
/// Writes bytes to a text unit as they are (printer control strings).
void file_write_bytes(int unit, std::string_view bytes);
/// Gathers what is written to a text unit and sends it in blocks of at least `block` bytes, for a unit that
/// takes many short lines (a report); 0 sends every write at once again. The console is never gathered.
void file_gather_writes(int unit, std::size_t block);
/// Sends what a text unit has gathered; a failed write ends the program naming the file, the bytes that
/// did not fit being dropped.
void file_flush(int unit);

/// Closes the unit, a text file's gathered bytes sent and the file synced first; a unit with nothing open is
/// left as it is.
void file_close(int unit);
/// Closes units lo..hi (the runner closes 1 to 49 before a start).
void file_close_range(int lo, int hi);

/// The errno of the last failed file operation, and its text.
int last_file_error();
/// The text of an errno, as the messages show it.
std::string file_error_text(int err);
/// True when the error says that another program holds the file.
bool file_error_held(int err);

/// The path of an existing entry of `dir` whose name equals `name` without regard to case; `dir/name` as
/// given when there is none. A name with a directory part is resolved in that directory.
std::string resolve_name(std::string_view name, std::string_view dir = ".");
/// True when a plain file of that name exists, the name matched without regard to case.
bool file_exists(std::string_view name);
/// The local date and time of a file's last write; nothing when it cannot be read.
std::optional<std::tm> file_write_time(std::string_view path);
/// Deletes a file; the result is 0 or an errno.
int file_delete(std::string_view name);
/// Names of the plain files of `dir` that are valid 8.3 names and match the DOS pattern ('*' and '?'),
/// without regard to case, in directory order.
std::vector<std::string> find_files(std::string_view pattern, std::string_view dir = ".");
/// Names of every entry of `dir` that is a valid 8.3 name and matches the DOS pattern, whatever it is (a
/// link, a FIFO, a directory), in directory order: nothing is followed or opened.
std::vector<std::string> find_entries(std::string_view pattern, std::string_view dir = ".");
/// True when the pattern ("*.PRN", "11TUNE.DAT") matches the name as DOS would, without regard to case.
bool dos_match(std::string_view pattern, std::string_view name);
/// True for a name DOS could hold: up to eight characters, optionally a dot and up to three, no blank or wildcard.
bool is_8_3_name(std::string_view name);

/// The error of a name under which something other than a plain file stands: a link, a directory, a FIFO,
/// a device or a socket. The suite reads and writes plain files only, so that no planted entry is written
/// through and none can hold a program waiting.
constexpr int NotPlainFile = 0x1000;
/// The error of a printer that is a station file, the write mark or a backup archive.
constexpr int GuardedFile = 0x1001;
/// What stands under a name when it is no plain file, in words ("a link", "a directory", "a FIFO", "a
/// device", "a socket"), the entry itself and not what a link leads to; nothing for a plain file or for no
/// entry at all.
std::optional<std::string> entry_kind(const std::string& path);

/// What a file is opened for: read, written in place, added to at its end, or both read and written.
enum class FileAccess { Read, Write, Append, ReadWrite };

/// Opens the plain file at `path` as it is spelled and gives its descriptor, or -1 with last_file_error()
/// set. The open never follows a link at the name, never waits on a FIFO, and is refused (NotPlainFile)
/// before anything is written when anything but a plain file stands there. `how` Replace empties it.
int open_plain(const std::string& path, FileAccess access, OpenHow how);
/// Creates the file at `path` new, for writing, as this program's own: a link or a plain file left under
/// the name (a stale scratch file) is removed first, the link itself and never what it leads to, and
/// anything else there is refused (NotPlainFile). The descriptor, or -1 with last_file_error() set.
int create_fresh(const std::string& path);
/// Whether a file's bytes are on the disk before it is closed: a file that is renamed over another must be.
enum class Sync { No, Yes };
/// Writes `bytes` into a file made afresh at `path` (create_fresh), synced first when `sync` says so; 0 or
/// the errno. A failed write removes the file.
int write_fresh_file(const std::string& path, std::string_view bytes, Sync sync);
/// The whole of the plain file at `path`; nothing when it cannot be read, and last_file_error() says why.
std::optional<std::string> read_plain_file(const std::string& path);
/// Writes all of `bytes` at the descriptor's place, or at byte `at` when it is not negative; 0, or the errno
/// of the write that failed (a write that takes nothing counts as a full disk). `written`, when given, says
/// how many bytes reached the file, also when the write failed part-way.
int write_all(int fd, std::string_view bytes, long long at = -1, std::size_t* written = nullptr);
/// Copies the rest of `in` to `out`; 0 or the errno.
int copy_all(int in, int out);
/// The directory part of `path`: "." for a bare name, "/" for a name at the root.
std::string directory_of(const std::string& path);
/// Syncs the directory that holds `path`, so that a name made or renamed there survives a power cut.
void sync_directory_of(const std::string& path);
/// True for the errnos of a write that found no room: a full disk, a full quota or the file-size limit.
bool no_room(int error);

/// Where console lines go (unit 7 and the data layer's fault messages); the terminal layer sets it.
void set_console_sink(std::function<void(std::string_view)> sink);
/// Sends one line to the console sink.
void console_line(std::string_view line);

}  // namespace kad
