#include "menu/print_files/print_manager.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <optional>
#include <string>

#include "data/station_files.h"
#include "data/station_names.h"
#include "data/write_mark.h"
#include "platform/command.h"
#include "platform/drives.h"
#include "platform/files.h"
#include "platform/process.h"
#include "screen/common_messages.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view FORM = "PMANAG";
constexpr int MOST_PRINTED_AT_ONCE = 8;
constexpr int ROW_WIDTH = 73;
constexpr int HIGHEST_REPORT = 50;

/// Row columns, 1-based as a report line counts them.
constexpr std::size_t MARK_AT = 1, DATE_AT = 5, TIME_AT = 11, TITLE_AT = 18, NAME_AT = 18, INVALID_AT = 27;

PrintFileList* shown = nullptr;  // the list that the draw routine of the browser shows

void put_at(std::string& row, std::size_t column, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && column - 1 + i < row.size(); ++i) row[column - 1 + i] = text[i];
}

std::string named_text(const Text<6>& name) {
    std::string text;
    fms_get_text_in(name, text, FORM);
    return text;
}

const std::string& report_title(int report) {
    static std::array<std::string, HIGHEST_REPORT + 1> titles;
    static std::array<bool, HIGHEST_REPORT + 1> read{};
    auto n = static_cast<std::size_t>(report);
    if (!read[n]) {
        char key[8];
        std::snprintf(key, sizeof key, "REPT%02d", report);
        titles[n] = named_text(Text<6>(key));
        read[n] = true;
    }
    return titles[n];
}

/// The date, time and report number a suite print file's name holds; false for any other name.
bool decode_name(const Text<8>& name, DayNumber& day, int& minutes, int& report) {
    int month = B36VAL(name[0]), date = B36VAL(name[1]), hour = B36VAL(name[2]) - 1;
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(name[3]) || !digit(name[4]) || !digit(name[6]) || !digit(name[7])) return false;
    int minute = (name[3] - '0') * 10 + (name[4] - '0');
    report = (name[6] - '0') * 10 + (name[7] - '0');
    if (month < 1 || month > 12 || date < 1 || hour < 0 || hour > 23 || minute > 59) return false;
    if (report < 1 || report > HIGHEST_REPORT || B36VAL(name[5]) < 1 || B36VAL(name[5]) > 30) return false;
    int year = two_digit_year(sys_date().year);
    day = day_from_ymd(year, month, date);
    if (day <= 0 || day_to_ymd(day).month != month) return false;  // 30 February and the like
    minutes = hour * 60 + minute;
    return true;
}

void draw_row(std::string_view, const Text<6>&, int page_row, int item) {
    if (shown) PRNROW(*shown, page_row, item + 1);
}

Action pmg_list(PrintFileList& list, int& current, int& mode, int& row) {
    shown = &list;
    int count = list.count();
    int at = current - 1, page_row = row - 1;
    Action action = fms_list(FORM, "LINE", count, at, mode, page_row, draw_row);
    current = at + 1;
    row = page_row + 1;
    return action;
}

/// Views the file; true when a message was left for the operator to read.
bool view_file(const Text<8>& name) {
    std::string viewer = find_program("VIEW");
    ChildResult result;
    if (!viewer.empty()) result = run_and_wait(viewer, {PRNEXT(name)});
    win_redraw_all();
    if (result.started && result.code == 0) return false;
    fms_msg(result.started ? "VIEWNG" : "VIEWNO");  // what the viewer wrote is gone under the redrawn list
    return true;
}

/// A copy destination is one path: a drive, a directory or a file name, never more words, a redirection
/// or a switch.
bool plain_destination(const std::string& text) {
    if (text.empty() || text.front() == '/') return false;
    return text.find_first_of(" <>|&;\"") == std::string::npos;
}

/// True for a print file's name that commands may take as it stands: a name of the station directory
/// with no drive, directory or pattern in it.
bool plain_print_name(const std::string& file) {
    return file.find_first_of("*?\\/:") == std::string::npos;
}

/// The directory behind the drive that a destination names, and the rest of it; the station directory
/// for drive C and for no drive at all. Nothing for a drive with no directory behind it.
std::optional<std::pair<fs::path, std::string>> destination_drive(const std::string& to) {
    if (to.size() >= 2 && to[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(to[0])));
        std::string rest = to.substr(2);
        if (letter == StationDrive) return std::pair{fs::path("."), rest};
        auto dir = drive_directory(letter);
        if (!dir) return std::nullopt;
        return std::pair{fs::path(*dir), rest};
    }
    return std::pair{fs::path("."), to};
}

/// True when `inner`, made canonical, is `outer` or lies below it.
bool lies_within(const fs::path& inner, const fs::path& outer) {
    std::error_code ec_inner, ec_outer;
    fs::path a = fs::weakly_canonical(inner, ec_inner), b = fs::weakly_canonical(outer, ec_outer);
    if (ec_inner || ec_outer) return false;
    return std::mismatch(b.begin(), b.end(), a.begin(), a.end()).first == b.end();
}

/// The file that a copy of `source` to the typed destination would write, or nothing when the copy may
/// not be made: a destination outside the station and the drive it names, a link (it may lead anywhere),
/// a station file or the write mark in any case of its name, a backup archive, or the print file itself.
/// Each part of the path is found as the directory spells it: letters arrive in upper case from the
/// keyboard, and a directory "out" must be found when "OUT" is typed.
std::optional<fs::path> copy_target(const std::string& to, const std::string& source) {
    auto drive = destination_drive(to);
    if (!drive) return std::nullopt;
    const auto& [root, rest] = *drive;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return std::nullopt;
    fs::path here = root;
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = std::min(rest.find_first_of("/\\", start), rest.size());
        std::string part = rest.substr(start, end - start);
        if (part == "..") here /= part;
        else if (!part.empty() && part != ".") here = resolve_name(part, here.string());
        start = end + 1;
    }
    bool into = rest.empty() || rest.back() == '/' || rest.back() == '\\' || fs::is_directory(here, ec);
    fs::path target = into ? here / fs::path(source).filename() : here;
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (!lies_within(folder, root) || fs::is_symlink(target, ec)) return std::nullopt;
    const bool in_station = fs::equivalent(folder, ".", ec);
    const std::string leaf = target.filename().string();
    if (in_station && (station_file_name(leaf) || dos_match(WRITE_MARK, leaf))) return std::nullopt;
    if (dos_match("*.ARC", leaf)) return std::nullopt;  // a backup archive, maybe the station's last good copy
    if (fs::exists(target, ec)) {
        if (fs::equivalent(target, source, ec)) return std::nullopt;
        for (const std::string& name : find_files("11*"))
            if (station_file_name(name) && fs::equivalent(target, name, ec)) return std::nullopt;
    }
    return target;
}

/// Copies the file where the operator says; true when a message was left for the operator to read.
bool copy_file(const Text<8>& name) {
    bool told = false;
    fms_msg("COPYTO");
    std::string typed;
    Action action = fms_edit(typed, "ACTFLD", 1);
    if (action != Action::Escape && !typed.empty() && typed[0] != ' ') {
        Text<54> destination(typed);
        txt_squeeze(destination);
        std::string to = destination.str();
        to.erase(to.find_last_not_of(' ') + 1);
        if (!plain_destination(to)) {
            fms_msg_wait("COPYBD");
        } else {
            fms_msg("COPIED");
            std::string source = resolve_name(PRNEXT(name));
            std::optional<fs::path> target = plain_print_name(source) ? copy_target(to, source) : std::nullopt;
            int result = target ? command_processor(plain_command("COPY", {source, target->string()}, "NUL")) : 1;
            if (result == 0) fms_msg("COPYOK");
            else fms_msg_wait("COPYNO");
            told = result == 0;
        }
    }
    fms_put("", "ACTFLD", 1);
    return told;
}

enum class Prompt { List, Carry, Leave };

/// The command line under the list: G carries out the marks, R leaves, Esc or Up goes back to the list.
Prompt command_prompt() {
    for (;;) {
        fms_put("", "ACTION", 1);
        fms_put(named_text("COMMAN"), "ACTFLD", 1);
        std::string typed;
        Action action = fms_edit(typed, "ACTION", 1);
        fms_put("", "ACTFLD", 1);
        char letter = typed.empty() ? ' ' : typed[0];
        if (letter == 'G' || letter == 'g') return Prompt::Carry;
        if (letter == 'R' || letter == 'r') return Prompt::Leave;
        if (action == Action::Escape || action == Action::Up) return Prompt::List;
        ERRACT();
    }
}

}  // namespace

bool pmg_cmp_names(const Text<8>& a, const Text<8>& b) {
    return std::lexicographical_compare(b.bytes.begin(), b.bytes.end(), a.bytes.begin(), a.bytes.end(),
                                        [](char x, char y) { return static_cast<unsigned char>(x) < static_cast<unsigned char>(y); });
}

int pmg_find_files(PrintFileList& list) {
    std::vector<std::string> found = find_files("*.prn");
    if (static_cast<int>(found.size()) > MOST_PRINT_FILES) {
        std::vector<std::pair<std::filesystem::file_time_type, std::string>> dated;
        for (const std::string& name : found) {
            std::error_code ec;
            dated.emplace_back(std::filesystem::last_write_time(name, ec), name);
        }
        std::stable_sort(dated.begin(), dated.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        found.clear();
        for (int i = 0; i < MOST_PRINT_FILES; ++i) found.push_back(dated[static_cast<std::size_t>(i)].second);
    }
    list.names.clear();
    for (const std::string& name : found) list.names.emplace_back(name.substr(0, 8));
    std::sort(list.names.begin(), list.names.end(), pmg_cmp_names);
    list.marks.assign(list.names.size(), ' ');
    return list.count();
}

std::string print_row(const Text<8>& name, char mark, const std::string& invalid,
                      const std::string& (*title_of)(int report)) {
    std::string row(ROW_WIDTH, ' ');
    row[MARK_AT - 1] = mark;
    DayNumber day = 0;
    int minutes = 0, report = 0;
    if (decode_name(name, day, minutes, report)) {
        put_at(row, DATE_AT, DAYTXT(day).str().substr(0, 5));
        put_at(row, TIME_AT, MINTXT(minutes).str());
        put_at(row, TITLE_AT, title_of(report));
    } else {
        std::string shown_name;
        for (char c : name.bytes) {
            if (c == '.' || static_cast<unsigned char>(c) < ' ') break;
            shown_name += c;
        }
        put_at(row, NAME_AT, shown_name);
        put_at(row, INVALID_AT, invalid);
    }
    return row;
}

void PRNROW(const PrintFileList& list, int page_row, int entry) {
    std::string row;
    if (entry >= 1 && entry <= list.count())
        row = print_row(list.names[static_cast<std::size_t>(entry - 1)], list.marks[static_cast<std::size_t>(entry - 1)],
                        named_text("INVALI"), report_title);
    fms_put_in(row, "LINE", page_row, FORM);
}

std::string PRNEXT(const Text<8>& name) {
    std::string file;
    for (char c : name.bytes) {
        if (c == '.' || static_cast<unsigned char>(c) <= ' ') break;
        file += c;
    }
    return file + ".PRN";
}

int SPLPRN(const Text<8>& name) {
    std::string file = PRNEXT(name);
    return plain_print_name(file) ? command_processor(plain_command("PRINT", {file}, "NUL")) : 1;
}

int DELPRN(const Text<8>& name) { return file_delete(resolve_name(PRNEXT(name))); }

int B36VAL(char c) {
    if (c >= '0' && c <= '9') return c - '0' + 1;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 11;
    return 0;
}

Text<6> MINTXT(int minutes) {
    int hour = minutes / 60 % 24, minute = minutes % 60;
    char letter = ' ';
    if (SCRSET.HRSTYL == 1) {
        letter = hour == 0 ? 'M' : hour == 12 ? 'N' : hour < 12 ? 'A' : 'P';
        hour = hour % 12 == 0 ? 12 : hour % 12;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%2d:%02d%c", hour, minute, letter);
    return Text<6>(text);
}

void DOMARK(PrintFileList& list) {
    int marked = 0;
    for (char& mark : list.marks)
        if (mark == 'P' && ++marked > MOST_PRINTED_AT_ONCE) mark = ' ';
    bool cut = marked > MOST_PRINTED_AT_ONCE;
    fms_msg(cut ? "ONLY 8" : "PRINTI");

    bool print_failed = false, delete_failed = false;
    for (std::size_t i = 0; i < list.names.size();) {
        if (list.marks[i] == 'D') {
            if (DELPRN(list.names[i]) == 0) {
                list.names.erase(list.names.begin() + static_cast<std::ptrdiff_t>(i));
                list.marks.erase(list.marks.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            delete_failed = true;
        } else if (list.marks[i] == 'P') {
            if (SPLPRN(list.names[i]) == 0) list.marks[i] = ' ';
            else print_failed = true;
        }
        ++i;
    }
    if (delete_failed) fms_msg_wait("DELNO");
    if (print_failed) fms_msg_wait("PRNTNO");
    // After a failure, read to its Esc, the line stays blank: neither DONE nor what went to the printer
    // holds then. Marks cleared unprinted are what the operator must learn: that message stays in place
    // of DONE.
    if (!delete_failed && !print_failed) fms_msg(cut ? "ONLY 8" : "DONE");
}

void PRTMGR() {
    win_open(FORM, 0, 0, 1);
    OPLP();
    IOSTN('R', SETUP);
    CLSUNT(LP_UNIT);

    PrintFileList list;
    bool keep_message = false;  // what the last command said stays up until the next key
    if (pmg_find_files(list) == 0) {
        fms_msg_wait("NOFILE");
        return;
    }
    while (list.count() > 0) {
        fms_put(std::string(txt_from_int<3>(list.count()).str()), "TOTAL", 1);
        int current = 1, row = 1, mode = 0;
        bool browsing = true;
        while (browsing) {
            if (!keep_message) {
                fms_msg("ACTION");
                msg_free();
            }
            keep_message = false;
            Action action = pmg_list(list, current, mode, row);
            const int typed = mode;
            const std::size_t at = static_cast<std::size_t>(current - 1);
            mode = 0;
            if (action == Action::Enter) {
                switch (command_prompt()) {
                case Prompt::List: break;
                case Prompt::Carry: DOMARK(list); browsing = false; keep_message = true; break;
                case Prompt::Leave: return;
                }
            } else if (action == Action::Typed && (typed == ' ' || typed == 'P' || typed == 'D' || typed == 'p' || typed == 'd')) {
                list.marks[at] = static_cast<char>(typed == ' ' ? ' ' : typed & ~0x20);
                PRNROW(list, row, current);
                mode = 3;
            } else if (action == Action::Typed && (typed == 'V' || typed == 'v')) {
                keep_message = view_file(list.names[at]);
            } else if (action == Action::Typed && (typed == 'C' || typed == 'c')) {
                keep_message = copy_file(list.names[at]);
            } else if (action == Action::Escape) {
                mode = 2;
            } else if (action == Action::Typed) {
                mode = 3;
            }
        }
    }
}

}  // namespace kad
