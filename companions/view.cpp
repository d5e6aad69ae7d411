// VIEW: shows a print file as the printer would, without its control codes, in the user's pager
// ($PAGER, else less, else more); without a pager the text goes to standard output.
// Lines may be 132 columns wide; the PC's characters are shown as they look.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/process.h"

namespace kad {
namespace {

constexpr char ESC = 0x1B, FORM_FEED = 0x0C;

/// The file's text without printer control: an escape and the byte after it go, other control bytes go,
/// a form feed starts a new page with a rule; a '+' line that carries control codes (how the reports send
/// their printer strings) is dropped whole, as is any line that held nothing but control.
std::string printable_text(const std::string& raw) {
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

int view(const std::string& name) {
    std::string path = resolve_name(name);
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "VIEW: cannot read %s\n", name.c_str());
        return 1;
    }
    std::string text = printable_text(std::string(std::istreambuf_iterator<char>(in), {}));
    std::string pager = env_get("PAGER").value_or("");
    std::string program = pager.empty() ? "" : find_on_path(pager);
    if (program.empty()) program = find_on_path("less");
    if (program.empty()) program = find_on_path("more");
    if (program.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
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
    if (own.empty()) {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return 0;
    }
    fs::permissions(own, fs::perms::owner_all, fs::perm_options::replace);
    std::string shown = (own / (fs::path(path).stem().string() + ".txt")).string();
    std::ofstream(shown, std::ios::binary) << text;
    ChildResult r = run_and_wait(program, {shown});
    std::error_code ec;
    fs::remove_all(own, ec);
    return r.started ? 0 : 1;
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
