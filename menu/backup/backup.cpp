#include "menu/backup/backup.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "data/station_files.h"
#include "data/station_names.h"
#include "data/write_mark.h"
#include "platform/command.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr int MOST_LISTED = 100;
constexpr int MOST_RESTORED_AT_ONCE = 8;
constexpr std::size_t LONGEST_RESTORE_COMMAND = 117;
constexpr std::string_view LISTING = "ranvok.lst";
constexpr Byte SELECTED = 0x7F, UNSELECTED = 0x1F, CURRENT = 0x70;

const Command RESTART_MENU("RUN MAIN ");
const Command AFTER_RESTORE("PELMIX MAIN");

/// Which archive tool failed: a full disk is the diskette's for a backup and the station's for a restore.
enum class Tool { Backup, Restore };

/// What the archive tools' exit codes mean to the operator.
std::string tool_failure(int code, Tool tool) {
    switch (code) {
    case arc::Usage: return "the station name cannot name an archive";
    case arc::DriveUnusable: return "drive cannot be written";
    case arc::DriveFull: return tool == Tool::Backup ? "drive is full" : "the station's disk is full";
    case arc::StationUnread: return "a station file cannot be read";
    case arc::NoArchive: return "no archive on the drive";
    case arc::Damaged: return tool == Tool::Backup ? "new archive would not restore" : "archive cut short or altered";
    case arc::UnsafeName: return "archive holds a foreign file name";
    case arc::SongsHeld: return "station in use by another program";
    case arc::NotInArchive: return "a chosen file is not in the archive";
    case arc::ReplaceFailed: return "a station file cannot be replaced";
    case arc::PartlyRestored: return "not all files replaced; restore every file";
    case arc::NotAFile: return "the archive on the drive is not a file";
    case arc::MarkNotAFile: return "remove " + std::string(WRITE_MARK) + ", which is not a file";
    case CommandNotFound: return "the archive tool is missing";
    default: return "the archive tool failed (" + std::to_string(code) + ")";
    }
}

void set_backup_date(SETUP_RECORD& setup) {
    DosDate today = sys_date();
    setup.BAKDAT = {static_cast<Word>(today.month), static_cast<Word>(today.day),
                    static_cast<Word>(two_digit_year(today.year))};
}

/// Runs the backup command. The set-up holds today's date as the last backup's while the archive is
/// written, so that the archive carries it too; when the backup fails, the date it had comes back.
void run_backup(const CommandLine& command) {
    std::string station = backup_station_name(SETUP);
    if (!archive_station_name(station)) {
        msg_wait_esc_whole("BACKUP FAILED: \"" + station + "\" cannot name an archive");
        return;
    }
    OPLP();
    IOSTN('R', SETUP);
    const auto last_backup = SETUP.BAKDAT;
    set_backup_date(SETUP);
    IOSTN('W', SETUP);
    CLSUNT(LP_UNIT);
    msg_show("Backing up; please wait.");
    int result = command_processor(command);
    if (result == 0) {
        msg_wait_esc("THE BACKUP IS DONE");
        return;
    }
    OPLP();
    IOSTN('R', SETUP);
    SETUP.BAKDAT = last_backup;
    IOSTN('W', SETUP);
    CLSUNT(LP_UNIT);
    msg_wait_esc("BACKUP FAILED: " + tool_failure(result, Tool::Backup) + "; date kept");
}

void quick_backup() {
    OPLP();
    IOSTN('R', SETUP);
    CLSUNT(LP_UNIT);
    run_backup(plain_command("kdnbkp", {backup_station_name(SETUP), "A"}));
}

/// Edits the drive field until it names a diskette drive or is left with Esc.
bool usable_drive(char drive) {
    return drive >= 'A' && drive <= 'Z' && sys_is_diskette(drive) == 1;
}

void bak_backup() {
    win_open("BACKUP", -1, -1, 1);
    OPLP();
    IOSTN('R', SETUP);
    SETUP_RECORD edited = SETUP;
    fms_put(std::string(1, edited.DRIVE), "DRIVE", 1);
    fms_put(std::string(1, edited.FORMAT), "FORMAT", 1);
    fms_put(edited.FMTPRM.str(), "FMTPRM", 1);

    int field = 0;
    bool drive_ok = false, confirmed = false;
    for (;;) {
        std::string typed;
        Action action;
        if (field == 0) {
            action = fms_edit(typed, "DRIVE", 1);
            char d = typed.empty() ? ' ' : typed[0];
            if (d >= 'a' && d <= 'z') d = static_cast<char>(d - 32);
            edited.DRIVE = d;
            fms_put(std::string(1, d), "DRIVE", 1);
            if (action == Action::Escape) break;
            drive_ok = usable_drive(d);
            if (!drive_ok) {
                fms_msg("INVDRV");  // stays while the drive is typed again; its way out is the field's Esc
                continue;
            }
        } else if (field == 1) {
            action = fms_edit(typed, "FORMAT", 1);
            edited.FORMAT = (!typed.empty() && (typed[0] == 'Y' || typed[0] == 'y')) ? 'Y' : 'N';
            fms_put(std::string(1, edited.FORMAT), "FORMAT", 1);
        } else {
            fms_put("", "FMTPRM", 1);
            action = fms_edit(typed, "FMTPRM", 1);
            edited.FMTPRM = Text<20>(typed);
        }
        if (action == Action::Escape) break;  // from any field: the screen is left, nothing written
        if (action == Action::F2 && drive_ok) {
            confirmed = true;
            break;
        }
        if (action == Action::F2) {
            field = 0;
            continue;
        }
        field = fms_next_index(field, action, 2);
    }
    win_close();
    if (!confirmed) {
        CLSUNT(LP_UNIT);
        return;
    }
    SETUP.DRIVE = edited.DRIVE;
    SETUP.FORMAT = edited.FORMAT;
    SETUP.FMTPRM = edited.FMTPRM;
    IOSTN('W', SETUP);
    CLSUNT(LP_UNIT);
    CommandLine command = plain_command("kdnbkp", {backup_station_name(SETUP), std::string(1, SETUP.DRIVE)});
    if (SETUP.FORMAT == 'Y') {
        command.words.push_back("FORMAT");
        // Each word of the format parameters is one plain argument.
        for (std::string& word : txt_words(SETUP.FMTPRM.view())) command.words.push_back(std::move(word));
    }
    run_backup(command);
}

/// The first archive on the drive, by its file name; empty when there is none.
std::string first_archive(char drive) {
    auto dir = drive_directory(drive);
    if (!dir) return {};
    std::vector<std::string> found = find_files("*.ARC", *dir);
    return found.empty() ? std::string{} : found.front();
}

std::string without_extension(const std::string& name) { return name.substr(0, name.find('.')); }

/// The archive that the quick restore takes: the station's own when the drive holds its name, in any case
/// and whatever stands there (the restore names what it is); else the first that the directory search finds.
std::string quick_restore_archive() {
    auto dir = drive_directory('A');
    const std::string station = backup_station_name(SETUP);
    if (!dir || !archive_station_name(station)) return first_archive('A');
    std::string own = resolve_name(station + ".ARC", *dir);
    std::error_code ec;
    if (!std::filesystem::exists(std::filesystem::symlink_status(own, ec))) return first_archive('A');
    return own.substr(own.find_last_of('/') + 1);
}

/// Runs a restore command; the program to start next when it worked.
std::optional<Command> run_restore(const CommandLine& command) {
    int result = command_processor(command);
    if (result == 0) return AFTER_RESTORE;
    // Whole: a line may name a file, whose full stop must not end it.
    msg_wait_esc_whole((result == arc::PartlyRestored ? "PARTLY RESTORED: " : "NOT RESTORED: ") +
                       tool_failure(result, Tool::Restore));
    return std::nullopt;
}

std::optional<Command> quick_restore() {
    std::string archive = quick_restore_archive();
    std::string station = without_extension(archive);
    if (archive.empty()) {
        msg_wait_esc("There is no backup archive on drive A");
        return std::nullopt;
    }
    if (!archive_station_name(station)) {
        msg_wait_esc_whole("The archive \"" + archive + "\" has a name that no station has");
        return std::nullopt;
    }
    msg_show("Restoring; please wait.");
    return run_restore(plain_command("RANVOK", {"A", station}));
}

/// The archive's restore with the chosen names: at most eight, and no longer a command than 117. Each
/// name is one plain argument, and only a station file's name is ever given.
std::optional<Command> bak_restore_cmd(char drive, const std::vector<std::string>& names) {
    std::string archive = first_archive(drive);
    std::string station = without_extension(archive);
    if (archive.empty() || !archive_station_name(station)) {
        fms_msg_wait("UNABLE");
        return std::nullopt;
    }
    for (const std::string& name : names) {
        if (!archived_station_file(name)) {
            msg_wait_esc("NOT RESTORED: " + tool_failure(arc::UnsafeName, Tool::Restore));
            return std::nullopt;
        }
    }
    CommandLine command = plain_command("RANVOK", {std::string(1, drive), station});
    std::size_t length = command.name.size() + 1 + 1 + 1 + station.size();  // "RANVOK A STATION" so far
    int taken = 0;
    for (const std::string& name : names) {
        if (taken == MOST_RESTORED_AT_ONCE || length > LONGEST_RESTORE_COMMAND) break;
        command.words.push_back(name);
        length += 1 + name.size();
        ++taken;
    }
    if (taken < static_cast<int>(names.size())) fms_msg_wait("ONLY8");
    fms_msg("RESTOR");
    return run_restore(command);
}

struct Selection {
    std::vector<std::string> names;
    std::vector<Byte> selected;
};

std::optional<Command> bak_restore_pick(char drive) {
    win_open("RESTOR", -1, -1, 1);
    fms_msg("WAIT");
    std::string archives = std::string(1, drive) + ":*.arc";
    int listed = command_processor("pkxarc/v " + archives + " >" + std::string(LISTING));
    const int unlisted = last_file_error();  // why, when the listing could not be made

    Selection sel;
    bool readable = file_open_text(PRINT_UNIT + 40, LISTING, TextMode::Read, OpenHow::Existing);
    if (readable) {
        std::string line;
        while (static_cast<int>(sel.names.size()) < MOST_LISTED && file_read_line(PRINT_UNIT + 40, line)) {
            if (line.size() > 129) line.resize(129);
            if (!line.empty() && line[0] == '1') sel.names.push_back(line.substr(0, line.find(' ')));
        }
        file_close(PRINT_UNIT + 40);
    }
    // The names are in memory now: the listing goes at once, so that no way out of the list leaves it behind.
    file_delete(resolve_name(std::string(LISTING)));
    std::optional<Command> next;
    if (listed == CommandOutputRefused) {
        // The message line ends at a full stop, so the listing's name cannot be shown whole.
        const std::string why = unlisted == NotPlainFile ? "its listing is not a plain file" : file_error_text(unlisted);
        msg_wait_esc("Cannot list the archive: " + why);
    } else if (!readable || listed != 0 || sel.names.empty()) {
        fms_msg_wait("UNABLE");
    } else if (!std::all_of(sel.names.begin(), sel.names.end(), archived_station_file)) {
        // A listed name that no backup writes: the archive is refused before any of it is chosen.
        msg_wait_esc("NOT RESTORED: " + tool_failure(arc::UnsafeName, Tool::Restore));
    } else {
        sel.selected.assign(sel.names.size(), 0);
        auto row_attr = [&](int item) { return sel.selected[static_cast<std::size_t>(item)] ? SELECTED : UNSELECTED; };
        ListDraw draw = [&](std::string_view form, const Text<6>& field, int page_row, int item) {
            if (item < static_cast<int>(sel.names.size())) {
                Byte attr = row_attr(item);
                win_output(0);
                fms_set_attr_in(attr, field, page_row, form);
                win_output(1);
                fms_put_in(sel.names[static_cast<std::size_t>(item)], field, page_row, form);
            } else {
                fms_put_in("", field, page_row, form);
            }
        };
        ListKey key = [&](int page_row, int item) {
            Byte attr = CURRENT;
            fms_set_attr(attr, "FILES", page_row);
            Action action = fms_action(fms_get_key());
            if (action == Action::Enter || action == Action::Del) {
                sel.selected[static_cast<std::size_t>(item)] = action == Action::Enter ? 1 : 0;
                action = Action::Down;
            }
            attr = row_attr(item);
            fms_set_attr(attr, "FILES", page_row);
            return action;
        };
        fms_msg("SELECT");
        msg_free();
        int count = static_cast<int>(sel.names.size()), current = 0, row = 0, mode = 0;
        for (;;) {
            Action action = fms_list("RESTOR", "FILES", count, current, mode, row, draw, key);
            mode = 6;  // browse on without drawing the page again
            if (action == Action::Escape) break;
            if (action != Action::F2) continue;
            std::vector<std::string> chosen;
            for (std::size_t i = 0; i < sel.names.size(); ++i)
                if (sel.selected[i]) chosen.push_back(sel.names[i]);
            if (chosen.empty()) {
                fms_msg_wait("NONSEL");
                continue;
            }
            next = bak_restore_cmd(drive, chosen);
            break;
        }
    }
    win_close();
    return next;
}

/// The date and time of an archive's last write, as the restore screen shows them.
void show_archive_time(const std::string& path) {
    std::optional<std::tm> written = file_write_time(path);
    if (!written) return;
    const std::tm& local = *written;
    fms_put(DAYTXT(day_from_ymd(two_digit_year(local.tm_year), local.tm_mon + 1, local.tm_mday)).str(), "DATE", 1);
    char time[16];
    std::snprintf(time, sizeof time, "%2d:%02d", local.tm_hour, local.tm_min);
    fms_put(time, "TIME", 1);
}

std::optional<Command> bak_restore() {
    win_open("RANVOK", -1, -1, 1);
    open_lp_to_restore();  // the restore is what an interrupted station needs
    IOSTN('R', SETUP);
    CLSUNT(LP_UNIT);
    char drive = ' ';
    for (;;) {
        fms_msg("DRIVE");
        std::string typed;
        Action action = fms_edit(typed, "DRIVE", 1);
        if (action == Action::Escape) {
            win_close();
            return std::nullopt;
        }
        drive = typed.empty() ? ' ' : typed[0];
        if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 32);
        if (usable_drive(drive)) break;
        fms_msg_wait("INVDRV");
    }
    std::optional<Command> next;
    std::string archive = first_archive(drive);
    if (archive.empty()) {
        fms_msg_wait("UNABLE");
    } else {
        show_archive_time(*drive_directory(drive) + "/" + archive);
        fms_put(without_extension(archive), "CALLS", 1);
        fms_msg("MENU");
        for (;;) {
            Action action = fms_action(fms_get_key());
            if (action == Action::Escape) break;
            if (action == Action::F2) {
                fms_msg("RESTOR");
                next = bak_restore_cmd(drive, {});
                break;
            }
            if (action == function_key(6)) {
                next = bak_restore_pick(drive);
                break;
            }
        }
    }
    win_close();
    return next;
}

}  // namespace

std::string backup_station_name(const SETUP_RECORD& setup) {
    std::string calls = setup.CALLS.str();
    while (!calls.empty() && static_cast<unsigned char>(calls.back()) <= ' ') calls.pop_back();
    return calls + "-" + setup.BAND + "M";
}

Command bak_menu() {
    win_open("BAKRES", -1, -1, 1);  // the form keeps the box inside the main menu's frame
    int choice = fms_menu("");
    std::optional<Command> next;
    switch (choice) {
    case 1: quick_backup(); break;
    case 2: bak_backup(); break;
    case 3: next = quick_restore(); break;
    case 4: next = bak_restore(); break;
    default: break;
    }
    return next.value_or(RESTART_MENU);
}

std::string shell_restore_advice() {
    std::vector<std::string> commands;
    if (auto dir = drive_directory('A'))
        for (const std::string& archive : find_files("*.ARC", *dir))
            if (archive_station_name(without_extension(archive))) commands.push_back("RANVOK A " + without_extension(archive));
    if (commands.empty()) return "to restore the station, put its backup NAME.ARC on drive A, type RANVOK A NAME, then MAIN";
    if (commands.size() == 1) return "to restore the station from its backup, type " + commands.front() + ", then MAIN";
    std::string typed = commands.front();
    for (std::size_t i = 1; i < commands.size(); ++i) typed += " or " + commands[i];
    return "to restore the station from its own backup, type " + typed + ", then MAIN";
}

}  // namespace kad
