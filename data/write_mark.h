#pragma once
// The write mark: while a program rewrites station records it keeps a small file in the station, WRITING.MRK,
// that names it. The records are rewritten in place, so a program killed in the middle (a power cut, a
// SIGKILL) leaves the station half-written; its mark stays behind and every later start says so, until
// a restore from the backup puts the files back and clears it. A write that ends in an error (a full disk,
// a file-size limit, a failing disk, a damaged file) after it has changed a station file leaves its mark
// too, naming the error. A write that is complete clears the mark, as does one whose error came before it
// changed anything, or that ends on Ctrl-C, SIGTERM or SIGHUP, which end a program only between whole
// writes. The mark of a program that still runs means only that the station is in use.
//
// The file holds the program's name on its first line and, for a restore, the scratch files it writes on
// the lines after; a write that failed adds a line with the error. Its name is no station file's
// (data/station_names.h), so no backup archive holds it and no restore can put one back.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kad {

/// The mark's file in the station directory.
constexpr const char* WRITE_MARK = "WRITING.MRK";

/// Why the station must not be worked on: the program that was interrupted in its writes, and what to do.
/// Nothing when the station holds no mark, or when the program that marked it still runs.
std::optional<std::string> station_interruption();

/// Ends the program with StationRefused when an interrupted program's mark is in the station.
void refuse_interrupted();

/// Runs `work` with the station marked as being written by this program; a write inside another shares the
/// outer one's mark, which decides how it ends. A station that another program is writing, or that an
/// interrupted one left, is refused before anything is written. On a disk with no room for the mark the
/// write goes on unmarked, as records are rewritten in place. An error out of `work` goes on to the caller,
/// the mark left behind naming it when a station file was changed first.
void station_write(const std::function<void()>& work);

/// The restore's mark: taken over from an interrupted program if there is one, and naming the scratch
/// files that the restore writes beside the station files. Returns the text of the mark taken over.
std::optional<std::string> mark_restore(const std::vector<std::string>& scratch);
/// What stands under the mark's name when a restore cannot take it over (a directory, a device), in words;
/// nothing when it can.
std::optional<std::string> restore_mark_in_the_way();
/// How a restore ended, for its mark.
enum class RestoreEnd {
    Restored,        ///< every file is back: the mark goes
    NothingReplaced, ///< the station is as it was: a mark taken over is put back, else the mark goes
    SomeRestored,    ///< some of the archive's files are back, the rest as they were: a mark taken over is
                     ///< put back, else the mark goes
    CutShort,        ///< some files were replaced and others not: the restore's mark stays behind, naming
                     ///< the error and no scratch file, as those are removed
};
/// Ends the restore's mark as the restore ended; `taken_over` is what mark_restore returned, and `error` what
/// stopped a restore cut short, which its mark names.
void unmark_restore(RestoreEnd end, const std::optional<std::string>& taken_over, const std::string& error = {});
/// The scratch files that an interrupted restore's mark names: a station file's name and ".$$$", nothing else.
std::vector<std::string> marked_scratch_files(const std::string& mark);

} // namespace kad
