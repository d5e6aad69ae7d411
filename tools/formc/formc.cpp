/*
 * Compiles form and help page sources into one library and, on request, one loose file per image.
 * formc_main reads the arguments and sources, compile_forms parses them all and then checks them
 * against each other, and images are written last. Mistakes in reading, parsing and cross-checking
 * collect in one shared list, and a single entry there stops the run before anything is written.
 * Failures while writing arrive as exceptions instead.
 */
#include "tools/formc/formc.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <system_error>

namespace kad::formc {
namespace {

namespace fs = std::filesystem;

// Needs the pages of the whole run in the map, so it can only run once every source is parsed.
void check_help(const FormDef& form, const std::map<std::string, const FormDef*>& pages,
                std::vector<SourceError>& errors) {
    if (form.help.empty()) {
        for (const FieldDef& f : form.fields)
            if ((f.flags & HelpMask) != 0)
                errors.push_back({form.file, f.line,
                                  "field " + f.name + " has a help number, but the form names no help page"});
        return;
    }
    auto need = [&](int number, int line, const std::string& why) {
        std::string key = help_key(form.help, number);
        if (!pages.count(key))
            errors.push_back(
                {form.file, line, "there is no help page \"" + key + "\" (" + key + ".help)" + why});
    };
    // Number 0 stands for the form's own page, which must exist even if no field has a help
    // number.
    need(0, form.help_line, "");
    for (const FieldDef& f : form.fields) {
        // The upper three bits are editing flags: 0x83 gives help number 3.
        int n = f.flags & HelpMask;
        if (n > 0) need(n, f.line, " for field " + f.name + ", help " + std::to_string(n));
    }
}

// An empty file counts as read: the copy then sets a failure state on the string stream only, not
// on the input tested below.
bool read_file(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    all << in.rdbuf();
    text = all.str();
    return !in.bad();
}

// Writes the bytes beside the target and moves them into place, so that a reader never sees half a file.
void write_file(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    // The temporary name is in the target's own directory, so the rename stays within one file
    // system.
    fs::path temp = path;
    temp += ".new";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the stream state before the rename
        // can replace the old file.
        out.close();
        if (!out) {
            std::error_code ignored;
            fs::remove(temp, ignored);
            throw std::runtime_error("cannot write " + temp.string());
        }
    }
    fs::rename(temp, path);
}

constexpr const char* usage = "usage: formc -o LIBRARY [--loose DIR] SOURCE...";

} // namespace

std::string format_error(const SourceError& e) {
    return e.line > 0 ? e.file + ":" + std::to_string(e.line) + ": " + e.message : e.file + ": " + e.message;
}

std::vector<FormDef> compile_forms(const std::vector<SourceFile>& sources, std::vector<SourceError>& errors) {
    std::vector<FormDef> forms;
    for (const SourceFile& s : sources) forms.push_back(parse_form(s.path, s.text, errors));

    // Both maps point into forms, which must not grow from here on. The kind is part of the key,
    // so a form and a help page may share a name.
    std::map<std::pair<std::string, FormKind>, const FormDef*> seen;
    std::map<std::string, const FormDef*> pages;
    for (const FormDef& f : forms) {
        // For a duplicate, emplace keeps the first entry, so the message names the earlier source.
        auto [it, fresh] = seen.emplace(std::make_pair(f.name, f.kind), &f);
        if (!fresh)
            errors.push_back({f.file, 0,
                              std::string(f.kind == FormKind::Help ? "help page " : "form ") + f.name +
                                  " is also defined by " + it->second->file});
        if (f.kind == FormKind::Help) pages.emplace(f.name, &f);
    }
    for (const FormDef& f : forms) check_help(f, pages, errors);
    for (const FormDef& f : forms) {
        if (f.width == 0) continue; // its drawing failed; already reported
        std::size_t texts = text_section(f).size();
        if (texts > 0xFFFF)
            errors.push_back(
                {f.file, 0, "the texts take " + std::to_string(texts) + " bytes; at most 65535"});
    }
    return forms;
}

// Returns 0 on success, 1 for mistakes or a failed write, and 2 for a wrong command line.
int formc_main(const std::vector<std::string>& args, std::ostream& err) {
    std::string library, loose;
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option given last has no value, so it drops to the next branch and prints the usage.
        if ((args[i] == "-o" || args[i] == "--loose") && i + 1 < args.size()) {
            std::string& target = args[i] == "-o" ? library : loose;
            target = args[++i];
        } else if (!args[i].empty() && args[i][0] == '-') {
            err << usage << "\n";
            return 2;
        } else {
            paths.push_back(args[i]);
        }
    }
    if (library.empty() || paths.empty()) {
        err << usage << "\n";
        return 2;
    }

    std::vector<SourceFile> sources;
    std::vector<SourceError> errors;
    for (const std::string& p : paths) {
        // An unreadable source is left out but the others are still compiled, so their mistakes
        // appear in the same run.
        SourceFile s{p, {}};
        if (!read_file(p, s.text))
            errors.push_back({p, 0, "cannot be read"});
        else
            sources.push_back(std::move(s));
    }
    std::vector<FormDef> forms = compile_forms(sources, errors);
    if (!errors.empty()) {
        for (const SourceError& e : errors) err << format_error(e) << "\n";
        err << "formc: " << errors.size() << (errors.size() == 1 ? " mistake" : " mistakes")
            << "; nothing written\n";
        return 1;
    }

    try {
        std::vector<LibraryItem> items;
        for (const FormDef& f : forms) items.push_back({f.name, f.kind, fed_image(f)});
        // The library goes first; a failure in the loose files leaves the new library in place and
        // still returns 1.
        write_file(library, form_library(items));
        if (!loose.empty()) {
            fs::create_directories(loose);
            for (const LibraryItem& item : items)
                write_file(fs::path(loose) / (item.name + (item.kind == FormKind::Help ? ".hlp" : ".frm")),
                           item.image);
        }
    } catch (const std::exception& e) {
        err << "formc: " << e.what() << "\n";
        return 1;
    }
    return 0;
}

} // namespace kad::formc
