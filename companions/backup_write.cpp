// kdnbkp: writes the station's backup archive.
//
//   kdnbkp STATION DRIVE [FORMAT parameters]
//
// Every station file of the current directory goes into STATION.ARC on the drive: each name that
// data/station_names.h gives (the data files, the run work file, the fonts, the reconciliation table, the
// run options and the recycle files), and nothing else; anything but a plain file under one of those names
// is refused, as the station would not be whole without it. The files are held for this program alone while
// they are read, the song file first, as the editor and a run hold it: while another program has any of
// them open, it may be in the middle of a save, and the backup is refused. The archive that was there is
// replaced only once the new one is complete, synced and passes the restore's check, so a full or
// read-only drive keeps the last good backup. FORMAT is accepted and erases nothing: a drive here needs no
// formatting.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "companions/archive/arc_archive.h"
#include "data/write_mark.h"
#include "platform/drives.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

int fail(arc::Result code, const std::string& why) {
    std::printf("kdnbkp: %s\n", why.c_str());
    return code;
}

/// The units of the station files held while the backup runs, closed when it ends, however it ends.
struct StationHold {
    int units = 0;
    ~StationHold() { file_close_range(1, units); }
};

/// Holds a station file on the next unit and reads it whole through that unit; nothing when another program
/// has it open or it cannot be read, and last_file_error() says why.
std::optional<std::vector<Byte>> hold_and_read(StationHold& hold, const std::string& name) {
    if (hold.units == MaxUnit) return std::nullopt;
    int unit = ++hold.units;
    if (!file_open(unit, name, 1, OpenHow::Existing, Sharing::Exclusive)) return std::nullopt;
    std::vector<Byte> content(static_cast<std::size_t>(file_records(unit)));
    if (file_read(unit, 1, content) < content.size()) return std::nullopt;
    return content;
}

/// The station files of the current directory, each once, as the programs open them; the names that
/// differ from one only in case; and, when something other than a plain file stands under a station
/// file's name, that name and what stands there.
struct StationNames {
    std::vector<std::string> names, left_out;
    std::optional<std::string> in_the_way;
};

// Each station file once, as the programs open it. A file whose name differs from it only in case (a copy
// that a file manager made) is no station file: an archive that named the file twice would be refused by
// the restore. A link, a FIFO or a directory under a station file's name is no file to back up, yet the
// station is not whole without it: an archive that left it out would restore a station without that file.
StationNames station_names() {
    StationNames found;
    for (const std::string& name : find_entries("11*")) {
        if (!station_file_name(name)) continue;
        if (resolve_name(arc::upper(name)) != name) {
            found.left_out.push_back(name);
        } else if (auto what = entry_kind(name)) {
            found.in_the_way = name + " is " + *what + ", not a file";
            return found;
        } else {
            found.names.push_back(name);
        }
    }
    std::sort(found.names.begin(), found.names.end(),
              [](const std::string& a, const std::string& b) { return arc::upper(a) < arc::upper(b); });
    return found;
}

/// Reads the station files into archive members, each held for this program alone while the backup runs,
/// the song file first; 0, or the exit code of a file that another program holds or that cannot be read.
int read_members(const std::vector<std::string>& names, StationHold& hold, std::vector<arc::Member>& members) {
    std::vector<std::string> holding = names;
    std::stable_partition(holding.begin(), holding.end(), [](const std::string& n) { return arc::upper(n) == TUNE_FILE; });
    std::map<std::string, std::vector<Byte>> contents;
    for (const std::string& name : holding) {
        auto content = hold_and_read(hold, name);
        if (!content) {
            int error = last_file_error();
            return fail(file_error_held(error) ? arc::SongsHeld : arc::StationUnread,
                        "cannot open " + name + ": " + file_error_text(error) + "; no backup was taken");
        }
        contents[name] = std::move(*content);
    }
    for (const std::string& name : names) {
        arc::Member m;
        m.name = arc::upper(name);
        m.content = std::move(contents[name]);
        arc::dos_stamp(name, m.date, m.time);
        members.push_back(std::move(m));
    }
    return arc::Done;
}

/// Puts the archive on the drive beside the last one and renames it over that one only once it is synced
/// and passes the restore's own check, as the restore will read it from the drive; 0 or the exit code.
/// `outcome` says what became of the last backup when it is kept.
int put_on_drive(const std::vector<Byte>& archive, const std::string& station, const std::string& drive_letter,
                 const std::string& drive, const std::string& target, const std::string& outcome) {
    const std::string scratch = drive + "/" + station + ".$$$";
    auto free = drive_free_space(drive_letter[0]);
    const std::string full = "drive " + arc::upper(drive_letter) + ": is full";
    if (free && *free < archive.size())
        return fail(arc::DriveFull, full + " (room for " + std::to_string(*free) + " bytes, the backup needs " +
                                        std::to_string(archive.size()) + ")" + outcome);
    if (int error = write_synced(scratch, archive))
        return no_room(error) ? fail(arc::DriveFull, full + outcome)
                              : fail(arc::DriveUnusable, "cannot write on drive " + drive_letter + ": " +
                                                             (error == NotPlainFile ? station + ".$$$: " : "") +
                                                             file_error_text(error) + outcome);
    auto written = arc::read_file(scratch);
    auto refused = written ? arc::whole_archive_refusal(arc::decode(*written), station + ".ARC")
                           : arc::Refusal{arc::Damaged, "it cannot be read back"};
    if (refused) {
        file_delete(scratch);
        return fail(arc::Damaged, "the new archive would not restore (" + refused->why + ")" + outcome);
    }
    if (int error = replace_with(scratch, target)) {
        file_delete(scratch);
        return fail(arc::DriveUnusable, "cannot replace " + target + ": " + file_error_text(error));
    }
    return arc::Done;
}

int backup(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].size() != 1) return fail(arc::Usage, "usage: kdnbkp STATION DRIVE [FORMAT parameters]");
    const std::string station = arc::upper(args[0]);
    if (!archive_station_name(station)) return fail(arc::Usage, "\"" + args[0] + "\" cannot name an archive");
    auto drive = drive_directory(args[1][0]);
    if (!drive) return fail(arc::DriveUnusable, "drive " + args[1] + " is not a diskette drive");
    std::error_code ec;
    if (!std::filesystem::is_directory(*drive, ec)) std::filesystem::create_directory(*drive, ec);
    if (!std::filesystem::is_directory(*drive, ec)) return fail(arc::DriveUnusable, "drive " + args[1] + " is not ready");

    // A half-written station would replace the last good backup with its damage.
    if (auto interrupted = station_interruption()) return fail(arc::StationUnread, *interrupted);

    const std::string target = resolve_name(station + ".ARC", *drive);
    const bool kept = std::filesystem::exists(target, ec);
    const std::string outcome = kept ? "; the last backup is kept" : "; no backup was taken";
    const StationNames found = station_names();
    if (found.in_the_way) return fail(arc::StationUnread, *found.in_the_way + outcome);
    if (found.names.empty()) return fail(arc::StationUnread, "there are no station files here");

    StationHold hold;
    std::vector<arc::Member> members;
    if (int code = read_members(found.names, hold, members)) return code;
    if (int code = put_on_drive(arc::encode(members), station, args[1], *drive, target, outcome)) return code;
    std::printf("kdnbkp: %zu files backed up into %s.ARC\n", members.size(), station.c_str());
    for (const std::string& name : found.left_out)
        std::printf("kdnbkp: %s is left out: its name differs from %s only in case\n", name.c_str(),
                    resolve_name(arc::upper(name)).c_str());
    return arc::Done;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    kad::set_program_arguments(argc, argv);
    kad::file_limit_fails_writes();
    try {
        return kad::backup(kad::program_arguments());
    } catch (const std::exception& e) {
        std::printf("kdnbkp: %s\n", e.what());
        return kad::arc::StationUnread;
    }
}
