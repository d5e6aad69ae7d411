// RANVOK: restores station files from the backup archive.
//
//   RANVOK DRIVE STATION [FILE ...]
//
// Takes STATION.ARC from the drive and puts back the named station files, or every station file it holds.
// The whole archive is checked first: an archive that is no file, is damaged, holds a member that is no
// station file as the backup writes it, or names a station file twice is refused whole. Then each file is
// written beside the one it replaces, synced, and renamed over it, so that a full disk changes no file.
// Nothing is restored while another program holds the song file. The restore keeps the write mark while it
// works, and once every file of the archive is back it clears the mark that an interrupted program left.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "companions/archive/arc_archive.h"
#include "data/records.h"
#include "data/station_names.h"
#include "data/write_mark.h"
#include "platform/drives.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

/// A name as a refusal quotes it.
std::string in_quotes(const std::string& text) { return '"' + text + '"'; }

int fail(arc::Result code, const std::string& why) {
    std::printf("RANVOK: %s; nothing was restored\n", why.c_str());
    return code;
}

/// The members that the command line asks for, each once: every member when it names none.
std::optional<arc::Refusal> wanted_members(const std::vector<std::string>& args, const arc::Contents& contents,
                                      const std::string& station, std::vector<const arc::Member*>& wanted) {
    if (args.size() == 2) {
        for (const arc::Member& m : contents.members) wanted.push_back(&m);
    } else {
        for (std::size_t i = 2; i < args.size(); ++i) {
            std::string name = arc::upper(args[i]);
            if (!station_file_name(name))
                return arc::Refusal{arc::UnsafeName, in_quotes(arc::shown(args[i])) + " is not a station file"};
            const arc::Member* found = nullptr;
            for (const arc::Member& m : contents.members)
                if (m.name == name) found = &m;
            if (!found) return arc::Refusal{arc::NotInArchive, name + " is not in " + station + ".ARC"};
            if (std::find(wanted.begin(), wanted.end(), found) == wanted.end()) wanted.push_back(found);  // once
        }
    }
    if (wanted.empty()) return arc::Refusal{arc::NotInArchive, station + ".ARC holds no station files"};
    return std::nullopt;
}

/// Writes each wanted member beside its station file and renames it over it, under the restore's mark;
/// the number of files replaced, or the failure, already said.
int put_back(const std::vector<const arc::Member*>& wanted, const arc::Contents& contents, const std::string& station) {
    // The mark names the scratch files, so that a restore cut short says what it left; it replaces the mark
    // of a program that was interrupted, which a complete restore mends.
    std::vector<std::string> scratch_names;
    for (const arc::Member* m : wanted) scratch_names.push_back(arc::upper(m->name) + ".$$$");
    const std::optional<std::string> interrupted = mark_restore(scratch_names);

    std::vector<std::pair<std::string, std::string>> ready;  // scratch file, station file
    auto discard = [&] {
        for (const auto& [scratch, target] : ready) file_delete(scratch);
    };
    for (const arc::Member* m : wanted) {
        std::string target = resolve_name(m->name);
        std::string scratch = target + ".$$$";
        if (int error = write_synced(scratch, m->content)) {
            discard();
            unmark_restore(RestoreEnd::NothingReplaced, interrupted);
            if (no_room(error)) return fail(arc::DriveFull, "the station's disk is full: " + m->name + " does not fit");
            // Something planted under the scratch file's name is named, as the station file is not at fault.
            return fail(arc::ReplaceFailed, "cannot write " + (error == NotPlainFile ? scratch : m->name) + ": " +
                                                file_error_text(error));
        }
        ready.emplace_back(scratch, target);
    }
    int replaced = 0;
    for (const auto& [scratch, target] : ready) {
        if (int error = replace_with(scratch, target)) {
            discard();
            unmark_restore(replaced == 0 ? RestoreEnd::NothingReplaced : RestoreEnd::CutShort, interrupted,
                           file_error_text(error));
            std::printf("RANVOK: cannot replace %s: %s; %d files were restored before it\n", target.c_str(),
                        file_error_text(error).c_str(), replaced);
            return replaced == 0 ? arc::ReplaceFailed : arc::PartlyRestored;
        }
        ++replaced;
    }
    // Only the whole archive mends what an interrupted program left: after some of its files the station
    // stays marked, and what an earlier restore cut short left behind stays named.
    const bool whole = wanted.size() == contents.members.size();
    if (interrupted && whole)
        for (const std::string& name : marked_scratch_files(*interrupted))
            if (file_exists(name)) file_delete(resolve_name(name));
    unmark_restore(whole ? RestoreEnd::Restored : RestoreEnd::SomeRestored, interrupted);
    std::printf("RANVOK: %d files restored from %s.ARC%s\n", replaced, station.c_str(),
                interrupted && !whole ? "; the station was interrupted in its writes: restore every file" : "");
    return arc::Done;
}

int restore(const std::vector<std::string>& args) {
    if (args.size() < 2 || args[0].size() != 1) return fail(arc::Usage, "usage: RANVOK DRIVE STATION [FILE ...]");
    const std::string station = arc::upper(args[1]);
    if (!archive_station_name(station)) return fail(arc::Usage, in_quotes(args[1]) + " cannot name an archive");
    auto drive = drive_directory(args[0][0]);
    if (!drive) return fail(arc::DriveUnusable, "drive " + args[0] + " is not a diskette drive");
    std::string path = resolve_name(station + ".ARC", *drive);
    if (auto what = entry_kind(path))
        return fail(arc::NotAFile, station + ".ARC on drive " + args[0] + " is " + *what + ", not a file");
    auto bytes = arc::read_file(path);
    if (!bytes) return fail(arc::NoArchive, "there is no " + station + ".ARC on drive " + args[0]);

    arc::Contents contents = arc::decode(*bytes);
    std::vector<const arc::Member*> wanted;
    auto refused = arc::whole_archive_refusal(contents, station + ".ARC");
    if (!refused) refused = wanted_members(args, contents, station, wanted);
    if (refused) return fail(refused->code, refused->why);

    // A mark that no restore can take over must go first, and only the operator may remove it.
    if (auto what = restore_mark_in_the_way())
        return fail(arc::MarkNotAFile, resolve_name(WRITE_MARK) + " in the station is " + *what +
                                           ", not a file: remove it, then restore");

    // Held for the whole restore: the editor holds the song file alone while it works.
    if (file_exists("11TUNE.DAT") && !file_open(TUNE_UNIT, "11TUNE.DAT", TUNE_RECORD, OpenHow::Existing, Sharing::Exclusive))
        return fail(arc::SongsHeld, "another program is using the song file");
    const int result = put_back(wanted, contents, station);
    file_close(TUNE_UNIT);
    return result;
}

}  // namespace
}  // namespace kad

int main(int argc, char** argv) {
    kad::set_program_arguments(argc, argv);
    kad::file_limit_fails_writes();
    try {
        return kad::restore(kad::program_arguments());
    } catch (const std::exception& e) {
        std::printf("RANVOK: %s\n", e.what());
        return kad::arc::ReplaceFailed;
    }
}
