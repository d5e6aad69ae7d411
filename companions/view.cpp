// VIEW: shows a print file as the printer would, without its control codes, in the user's pager
// ($PAGER, a program and its arguments; else less, else more). Without a pager the text goes to standard
// output, unless that is a terminal, where it would scroll past unread: then the viewer fails, as it does
// when the pager cannot be started or ends with a failure. Lines may be 132 columns wide: less shows them
// unwrapped and scrolls sideways. The PC's characters are shown as they look.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr char ESC = 0x1B, FORM_FEED = 0x0C;

/// The file's text without printer control: an escape and the byte after it go, other control bytes go,
/// a form feed starts a new page with a rule; a '+' line that carries control codes (how the reports send
/// their printer strings) is dropped whole, as is any line that held nothing but control.
std::string report_text(const std::string& raw) {
    std::string out, line;
    bool had_control = false;
    auto end_line = [&] {
        bool blank = line.find_first_not_of(' ') == std::string::npos;
        bool control_line = had_control && (blank || line.starts_with('+'));
        if (!control_line) out += cp437_to_utf8(line) + "\n";
        line.clear();
        had_control = false;
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\n') end_line();
        else if (c == '\r') continue;
        else if (c == FORM_FEED) {
            if (!line.empty()) end_line();
            out += std::string(40, '-') + "\n";
        } else if (c == ESC) {
            ++i;
            had_control = true;
        } else if (static_cast<unsigned char>(c) < ' ') had_control = true;
        else line += c;
    }
    if (!line.empty()) end_line();
    return out;
}

/// A pager to run: its program and the arguments that come before the file's name.
struct Pager {
    std::string program;
    std::vector<std::string> args;
};

/// The program that a pager's first word names: a path as it stands, a plain name along PATH.
std::string pager_program(const std::string& word) {
    if (word.find('/') == std::string::npos) return find_on_path(word);
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::file_status status = fs::status(word, ec);
    constexpr fs::perms run = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    return !ec && fs::is_regular_file(status) && (status.permissions() & run) != fs::perms::none ? word : "";
}

/// The pager to use; `note` tells why a PAGER that is set is not used.
Pager choose_pager(std::string& note) {
    Pager run;
    const std::string setting = env_get("PAGER").value_or("");
    std::vector<std::string> words = txt_words(setting);  // no shell reads it
    if (!words.empty()) {
        run.program = pager_program(words.front());
        if (!run.program.empty()) {
            run.args.assign(words.begin() + 1, words.end());
        } else {
            note = "PAGER is \"" + setting + "\", but " + words.front() + " is no program that can be run";
        }
    }
    if (run.program.empty()) run.program = find_on_path("less");
    if (run.program.empty()) run.program = find_on_path("more");
    if (!note.empty() && !run.program.empty()) note += "; shown in " + run.program;
    // A work sheet is wider than a terminal: less then scrolls sideways instead of folding every line.
    if (!run.program.empty() && std::filesystem::path(run.program).filename() == "less") run.args.push_back("-S");
    return run;
}

/// A note for the pager's first lines, in lines no wider than the screen, broken at blanks (a longer word
/// is cut): less shows lines unwrapped, and what passes the screen's edge would not be read.
std::string screen_lines(const std::string& note) {
    constexpr std::size_t width = 80;
    std::string out, line;
    auto end_line = [&] {
        out += line + "\n";
        line.clear();
    };
    for (const std::string& word : txt_words(note)) {
        for (std::size_t at = 0; at < word.size(); at += width) {
            std::string part = word.substr(at, width);
            if (!line.empty() && line.size() + 1 + part.size() > width) end_line();
            line += (line.empty() ? "" : " ") + part;
        }
    }
    if (!line.empty()) end_line();
    return out;
}

/// The text on standard output when that is no terminal; on a terminal it would scroll past unread, to be
/// drawn over by the screen that started the viewer, so the viewer says why it shows nothing and fails.
int without_pager(const std::string& text, const std::string& why) {
    if (output_is_terminal()) {
        std::fprintf(stderr, "VIEW: %s\n", why.c_str());
        return 1;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int view(const std::string& name) {
    std::string path = resolve_name(name);
    std::optional<std::string> content = read_plain_file(path);
    if (!content && last_file_error() == NotPlainFile) {
        std::fprintf(stderr, "VIEW: cannot read %s: %s\n", name.c_str(), file_error_text(NotPlainFile).c_str());
        return 1;
    }
    if (!content) {
        std::fprintf(stderr, "VIEW: cannot read %s\n", name.c_str());
        return 1;
    }
    std::string text = report_text(*content);
    std::string note;
    Pager pager = choose_pager(note);
    if (!note.empty()) {
        std::fprintf(stderr, "VIEW: %s\n", note.c_str());
        text = screen_lines("(" + note + ")") + text;  // the pager takes the screen: the note is seen on top
    }
    if (pager.program.empty())
        return without_pager(text, "no pager to show " + name + " in: set PAGER, or install less or more");
    // The pager reads a copy in a directory of the viewer's own, made afresh: a name that someone else
    // already holds in the shared temporary directory (a link, say) is never written through.
    namespace fs = std::filesystem;
    fs::path own;
    for (int attempt = 0; own.empty() && attempt < 100; ++attempt) {
        auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
        fs::path tried = fs::temp_directory_path() / ("kadentra-view-" + std::to_string(stamp + attempt));
        std::error_code ec;
        if (fs::create_directory(tried, ec)) own = tried;
    }
    if (own.empty()) return without_pager(text, "no room for the pager's copy of " + name);
    fs::permissions(own, fs::perms::owner_all, fs::perm_options::replace);
    std::error_code ec;
    std::string shown = (own / (fs::path(path).stem().string() + ".txt")).string();
    if (int error = write_fresh_file(shown, text, Sync::No)) {
        fs::remove_all(own, ec);
        return without_pager(text, "cannot write the pager's copy of " + name + ": " + file_error_text(error));
    }
    pager.args.push_back(shown);
    ChildResult r = run_and_wait(pager.program, pager.args);
    fs::remove_all(own, ec);
    if (!r.started) {
        std::fprintf(stderr, "VIEW: the pager %s could not be started\n", pager.program.c_str());
        return 1;
    }
    if (r.code != 0) {
        std::fprintf(stderr, "VIEW: the pager %s failed (exit code %d)\n", pager.program.c_str(), r.code);
        return 1;
    }
    return 0;
}

}  // namespace
}  // namespace kad

// The viewer lends the terminal straight to the pager: it draws no screen of its own.
int main(int argc, char** argv) {
    kad::set_program_arguments(argc, argv);
    const auto& args = kad::program_arguments();
    if (args.empty()) {
        std::fprintf(stderr, "usage: VIEW FILE.PRN\n");
        return 1;
    }
    try {
        return kad::view(args.front());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "VIEW: %s\n", e.what());
        return 1;
    }
}
