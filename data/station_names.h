#pragma once
// The names of the station's own files: what a backup carries, what a restore may put back, and what no
// copy of a print file may replace; the names a station's archive may have; and the archive tools' exit
// codes, which the menu turns into its words.

#include <string_view>

namespace kad {

/// The station's fixed file names, as the programs open them and a backup writes them.
inline constexpr const char* LP_FILE = "11LP.DAT";         ///< the set-up, lists, format tables and indexes
inline constexpr const char* TA_FILE = "11TA.DAT";         ///< the title and artist names
inline constexpr const char* KATLOG_FILE = "11KATLOG.DAT"; ///< the catalog
inline constexpr const char* TUNE_FILE = "11TUNE.DAT";     ///< the songs
inline constexpr const char* CLOCKS_FILE = "11CLOCKS.DAT"; ///< the clocks and breaks
inline constexpr const char* ALBUM_FILE = "11ALBUM.DAT";   ///< the album index
inline constexpr const char* QTEST_FILE = "11QTEST.DAT";   ///< the run work file
inline constexpr const char* FONTS_FILE = "11FONTS.DAT";   ///< the printer fonts
inline constexpr const char* VARN_FILE = "11VARN.DAT";     ///< the reconciliation table
inline constexpr const char* RUNOPT_FILE = "11RUNOPT.TXT"; ///< the run options

/// True for the name, in any case, of one of the station's files: the data files, the run work file, the
/// printer fonts, the reconciliation table, the run options, or a category's recycle file (11RECYCA.DAT).
bool station_file_name(std::string_view name);

/// True for a station file's name as a backup writes it into an archive: in upper case. A restore puts
/// back nothing else.
bool archived_station_file(std::string_view name);

/// True for a name that can name a station's archive on a drive: 1 to 8 letters, digits, '-' or '_', so
/// that it can never reach outside the drive's directory nor carry an extension of its own.
bool archive_station_name(std::string_view name);

namespace arc {

/// The exit codes of the archive tools (kdnbkp, RANVOK), which the menu turns into its messages.
enum Result : int {
    Done = 0,
    Usage = 1,         ///< wrong arguments, or a station name that is no plain name
    DriveUnusable = 2, ///< no directory behind the drive, or it cannot be written (read-only)
    DriveFull = 3,     ///< the archive does not fit on the drive; for a restore, the station's disk is full
    StationUnread = 4, ///< a station file could not be read
    NoArchive = 5,     ///< no archive of that name on the drive
    Damaged = 6,       ///< the archive is cut short or altered
    UnsafeName = 7,    ///< a member's name is no station file's, or could reach outside the station directory
    SongsHeld = 8,     ///< another program holds the song file (a backup: any station file)
    NotInArchive = 9,  ///< a file asked for is not in the archive
    ReplaceFailed = 10,///< a station file could not be replaced, and none was
    PartlyRestored = 11,///< some station files were replaced before one could not be: the rest are as they were
    NotAFile = 12,     ///< the archive's name on the drive is taken by a directory or another thing that is no file
    MarkNotAFile = 13, ///< the write mark's name in the station is taken by a directory or another thing that
                       ///< the restore cannot remove: the operator must remove it first
};

}  // namespace arc

}  // namespace kad
