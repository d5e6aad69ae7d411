/*
 * Carries out COPY and PRINT and starts outside programs, all without a shell. A line is split by
 * parse_command_line, or put together by plain_command, into a CommandLine, and command_processor
 * hands that to the function for its name. COPY and PRINT gather their messages in a Report, which
 * deliver writes to the redirection file at the end, while a program is given that file for its
 * own output. The plain flag runs through all of it and turns off switches, patterns and drive
 * letters in the words.
 */
#include "platform/command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>

#include "platform/drives.h"
#include "platform/durable_file.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"

namespace kad {
namespace {

bool same_word(std::string_view a, std::string_view b) {
    auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; };
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (up(a[i]) != up(b[i])) return false;
    }
    return true;
}

bool is_nul(std::string_view name) { return same_word(name, "NUL") || same_word(name, "NUL:"); }

// The path of a file argument: drive letters translated, back-slashes made slashes; nothing for a drive
// with no directory behind it.
std::optional<std::string> local_path(const std::string& word) { return dos_path(word); }

bool is_directory(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Output of PRINT and COPY: written only into a redirection file.
struct Report {
    std::string text;
    void line(const std::string& l) { text += l + "\r\n"; }
};

// A file that cannot be opened or written does not change the command's own result.
void deliver(const Report& report, const CommandLine& cmd) {
    if (cmd.output.empty() || is_nul(cmd.output) || report.text.empty()) return;
    auto path = local_path(cmd.output);
    if (!path) return;
    int fd = open_output(OutputTo{*path, cmd.append});
    if (fd < 0) return;
    [[maybe_unused]] int error = write_all(fd, report.text);
    ::close(fd);
}

// The files that a source argument names: one file, found without regard to case, or a pattern's matches;
// a plain command's word is only ever the one file it names.
std::vector<std::string> source_files(const std::string& word, bool plain) {
    if (plain) return file_exists(word) ? std::vector<std::string>{resolve_name(word)} : std::vector<std::string>{};
    auto local = local_path(word);
    if (!local) return {};
    std::string path = *local;
    std::string dir = directory_of(path);
    std::string leaf = path.substr(path.find_last_of('/') + 1);  // the whole of a bare name
    std::vector<std::string> files;
    if (leaf.find_first_of("*?") != std::string::npos) {
        for (const auto& name : find_files(leaf, dir)) files.push_back(dir == "." ? name : dir + "/" + name);
    } else if (file_exists(path)) {
        files.push_back(resolve_name(path));
    }
    return files;
}

bool copy_one(const std::string& from, const std::string& to) {
    struct stat a{}, b{};
    if (::stat(from.c_str(), &a) != 0) return false;
    // Comparing device and inode finds the same file under another name or path, which comparing
    // the two strings would miss.
    if (::stat(to.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino) return false;  // onto itself
    if (entry_kind(to)) return false;  // a link, a directory or a FIFO under the target's name
    int in = open_plain(from, FileAccess::Read, OpenHow::Existing);
    if (in < 0) return false;
    // Made afresh beside the target and renamed over it: a second name of another file that stands under
    // the target's name (a backup archive's, on the same drive) is replaced, never written through.
    const std::string scratch = to + ".$$$";
    int out = create_fresh(scratch);
    // fsync comes before the rename, so that the target's name does not come to stand for contents
    // that have yet to reach the disk.
    bool ok = out >= 0 && copy_all(in, out) == 0 && ::fsync(out) == 0;
    ::close(in);
    // close can report a write error that came late, so it counts towards success.
    if (out >= 0 && ::close(out) != 0) ok = false;
    if (ok) ok = replace_with(scratch, to) == 0;
    // Removed only if this call created it: when create_fresh failed, a file of that name is not
    // this copy's to delete.
    if (!ok && out >= 0) ::unlink(scratch.c_str());
    return ok;
}

int copy_command(const CommandLine& cmd) {
    Report report;
    std::vector<std::string> names;
    for (const auto& w : cmd.words) {
        if (cmd.plain || !w.starts_with('/')) names.push_back(w);  // switches (/V, /B ...) change nothing here
    }
    if (names.empty() || names.size() > 2) {
        report.line("The syntax of the command is incorrect");
        deliver(report, cmd);
        return 1;
    }
    std::vector<std::string> files = source_files(names[0], cmd.plain);
    if (files.empty()) {
        report.line("File not found - " + names[0]);
        deliver(report, cmd);
        return 1;
    }
    auto to = names.size() == 1 ? std::optional<std::string>(".") : cmd.plain ? names[1] : local_path(names[1]);
    if (!to) {
        report.line("Invalid drive specification - " + names[1]);
        deliver(report, cmd);
        return 1;
    }
    std::string target = *to;
    // Several files need a directory. If the target is none, each destination still becomes
    // target/leaf, so the copies fail one by one and do not replace each other under a single
    // name.
    bool into = is_directory(target) || target.ends_with('/') || files.size() > 1;
    int copied = 0;
    for (const auto& file : files) {
        std::string leaf = file.substr(file.find_last_of('/') + 1);
        std::string dest = into ? (target.ends_with('/') ? target : target + "/") + leaf : target;
        if (copy_one(file, dest)) ++copied;
        else report.line("Cannot copy " + file + " to " + dest);
    }
    report.line("        " + std::to_string(copied) + " file(s) copied");
    deliver(report, cmd);
    // A partial copy counts as failure: 2 of 3 files copied gives 1, and those two stay.
    return copied == static_cast<int>(files.size()) ? 0 : 1;
}

// Works through all the words even after a failure and returns the worst outcome: 1 outranks 3, so
// a kept file and a missing one give 1 in either order. A line with nothing to print or clear,
// such as PRINT /X, also gives 1.
int print_command(const CommandLine& cmd) {
    Report report;
    int result = 0;
    bool any = false;
    for (const auto& w : cmd.words) {
        if (!cmd.plain && same_word(w, "/T")) {
            any = true;
            if (!clear_print_queue()) result = 1;
            continue;
        }
        if (!cmd.plain && w.starts_with('/')) continue;
        any = true;
        std::vector<std::string> files = source_files(w, cmd.plain);
        if (files.empty()) {
            report.line("File not found - " + w);
            result = 1;
        }
        for (const auto& file : files) {
            switch (print_file(file)) {
            case PrintOutcome::Printed:
            case PrintOutcome::Spooled: report.line(file + " is currently being printed"); break;
            case PrintOutcome::Kept:
                report.line("No printer: " + file + " is kept");
                if (result == 0) result = 3;
                break;
            case PrintOutcome::Failed:
                report.line("Cannot print " + file);
                result = 1;
                break;
            }
        }
    }
    deliver(report, cmd);
    return any ? result : 1;
}

int program_command(const CommandLine& cmd) {
    std::string program = find_program(cmd.name);
    if (program.empty()) return CommandNotFound;
    std::vector<std::string> args;
    for (const auto& w : cmd.words) {
        // Only words that begin with a drive letter and a colon are translated; others, such as a
        // switch or a name with back-slashes, reach the program unchanged.
        bool drive = !cmd.plain && w.size() >= 2 && w[1] == ':' &&
                     ((w[0] >= 'A' && w[0] <= 'Z') || (w[0] >= 'a' && w[0] <= 'z'));
        args.push_back(drive ? local_path(w).value_or(w) : w);  // a drive with nothing behind it: as written
    }
    OutputTo output;
    if (!cmd.output.empty()) {
        auto to = is_nul(cmd.output) ? std::optional<std::string>("/dev/null") : local_path(cmd.output);
        if (!to) return 1;
        output = OutputTo{*to, cmd.append};
    }
    ChildResult r = run_and_wait(program, args, output);
    // Tested before started, since a refused output also means that no program ran and would
    // otherwise come back as 127.
    if (r.output_refused) return CommandOutputRefused;
    return r.started ? r.code : CommandNotFound;
}

}  // namespace

// Redirection may stand anywhere and needs no blanks: "print/t>>OUT.TXT" gives the name print, the
// word /t, the output OUT.TXT and append true. Quotes have no meaning here, so a blank ends a word
// even between them; a name with blanks needs plain_command.
CommandLine parse_command_line(std::string_view line) {
    CommandLine cmd;
    std::vector<std::string> words;
    std::string word;
    bool next_is_output = false;
    auto finish = [&] {
        // Leaves next_is_output waiting when blanks follow '>', so that "> NUL" names the file
        // just as ">NUL" does.
        if (word.empty()) return;
        if (next_is_output) {
            cmd.output = word;
            next_is_output = false;
        } else {
            words.push_back(word);
        }
        word.clear();
    };
    for (std::size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        // The cast keeps bytes from 128 up in the word; as signed chars they would be negative and
        // count as below a blank.
        if (c == ' ' || c == '\t' || static_cast<unsigned char>(c) < ' ') {
            finish();
        } else if (c == '>') {
            finish();
            next_is_output = true;
            cmd.append = i + 1 < line.size() && line[i + 1] == '>';
            if (cmd.append) ++i;
        } else {
            word += c;
        }
    }
    finish();
    if (words.empty()) return cmd;
    // A switch may follow the command's name at once: "print/t" is PRINT with /t.
    std::string first = words.front();
    auto slash = first.find('/');
    if (slash != std::string::npos && slash > 0) {
        cmd.name = first.substr(0, slash);
        cmd.words.push_back(first.substr(slash));
    } else {
        cmd.name = first;
    }
    cmd.words.insert(cmd.words.end(), words.begin() + 1, words.end());
    return cmd;
}

CommandLine plain_command(std::string name, std::vector<std::string> words, std::string output) {
    CommandLine cmd;
    cmd.name = std::move(name);
    cmd.words = std::move(words);
    cmd.output = std::move(output);
    cmd.plain = true;
    return cmd;
}

int command_processor(std::string_view command) { return command_processor(parse_command_line(command)); }

int command_processor(const CommandLine& cmd) {
    // A blank line, or one with nothing but a redirection, is done at once with 0.
    if (cmd.name.empty()) return 0;
    if (same_word(cmd.name, "PRINT")) return print_command(cmd);
    if (same_word(cmd.name, "COPY")) return copy_command(cmd);
    return program_command(cmd);
}

}  // namespace kad
