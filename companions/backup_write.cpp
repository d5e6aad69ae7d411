// kdnbkp: writes the station's backup archive.
//
//   kdnbkp STATION DRIVE [FORMAT parameters]
//
// Every station file (11*) of the current directory goes into STATION.ARC on the drive. The archive that
// was there is replaced only once the new one is complete and synced, so a full or read-only drive keeps
// the last good backup. FORMAT is accepted and erases nothing: a drive here needs no formatting.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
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

int backup(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[1].size() != 1) return fail(arc::Usage, "usage: kdnbkp STATION DRIVE [FORMAT parameters]");
    const std::string station = arc::upper(args[0]);
    if (!arc::archive_station_name(station)) return fail(arc::Usage, "\"" + args[0] + "\" cannot name an archive");
    auto drive = drive_directory(args[1][0]);
    if (!drive) return fail(arc::DriveUnusable, "drive " + args[1] + " is not a diskette drive");
    std::error_code ec;
    if (!std::filesystem::is_directory(*drive, ec)) std::filesystem::create_directory(*drive, ec);
    if (!std::filesystem::is_directory(*drive, ec)) return fail(arc::DriveUnusable, "drive " + args[1] + " is not ready");

    // A half-written station would replace the last good backup with its damage.
    if (auto interrupted = station_interruption()) return fail(arc::StationUnread, *interrupted);

    std::vector<std::string> names;
    for (const std::string& name : find_files("11*"))
        if (arc::station_file_name(name)) names.push_back(name);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return arc::upper(a) < arc::upper(b); });
    if (names.empty()) return fail(arc::StationUnread, "there are no station files here");

    std::vector<arc::Member> members;
    for (const std::string& name : names) {
        arc::Member m;
        m.name = arc::upper(name);
        auto content = arc::read_file(name);
        if (!content) return fail(arc::StationUnread, "cannot read " + name);
        m.content = std::move(*content);
        arc::dos_stamp(name, m.date, m.time);
        members.push_back(std::move(m));
    }
    std::vector<Byte> archive = arc::encode(members);

    std::string target = resolve_name(station + ".ARC", *drive);
    std::string scratch = *drive + "/" + station + ".$$$";
    auto free = drive_free_space(args[1][0]);
    std::uint64_t old_size = std::filesystem::exists(target, ec) ? std::filesystem::file_size(target, ec) : 0;
    if (free && *free < archive.size())
        return fail(arc::DriveFull, "drive " + args[1] + " has room for " + std::to_string(*free) + " bytes; the backup needs " +
                                        std::to_string(archive.size()) + (old_size ? " (the last backup is kept)" : ""));
    if (int error = write_synced(scratch, archive))
        return fail(error == ENOSPC || error == EDQUOT ? arc::DriveFull : arc::DriveUnusable,
                    "cannot write on drive " + args[1] + ": " + file_error_text(error) + (old_size ? " (the last backup is kept)" : ""));
    if (int error = replace_with(scratch, target)) {
        file_delete(scratch);
        return fail(arc::DriveUnusable, "cannot replace " + target + ": " + file_error_text(error));
    }
    std::printf("kdnbkp: %zu files backed up into %s.ARC\n", members.size(), station.c_str());
    return arc::Done;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    kad::set_program_arguments(argc, argv);
    try {
        return kad::backup(kad::program_arguments());
    } catch (const std::exception& e) {
        std::printf("kdnbkp: %s\n", e.what());
        return kad::arc::StationUnread;
    }
}
