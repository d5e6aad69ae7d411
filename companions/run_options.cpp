/*
 * Reads the run's options from a text file, one option to a line with a keyword first and #
 * starting a comment. read_run_options fetches the text and hands it to parse_run_options, which
 * splits each line into words and lets a Reader check them and store the values. The first bad
 * line stops the reading: its reason travels back through Reader::problem and ends the run with a
 * message. Options that the text does not mention keep their defaults, and so does everything when
 * there is no file.
 */
#include <algorithm>
#include <cctype>
#include <sstream>

#include "companions/run_setup.h"
#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace kad {

namespace {

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The limit of four digits keeps std::stoi from overflowing, and the digit test turns away signs.
// A number out of range is still put in value, so callers must use value only when the result is
// true.
bool number(const std::string& word, int lo, int hi, int& value) {
    if (word.empty() || word.size() > 4 || word.find_first_not_of("0123456789") != std::string::npos) return false;
    value = std::stoi(word);
    return value >= lo && value <= hi;
}

// Report and log destinations as the three-digit flags the run work file holds.
bool destination(const std::string& word, Byte& flag) {
    std::string w = upper(word);
    if (w == "FILE") flag = 1;
    else if (w == "SPOOL") flag = 0;
    else if (w == "PRINTER") flag = 10;
    else if (w == "NONE") flag = 11;
    else return false;
    return true;
}

// Fills the options one line at a time. A line that fails may already have changed them, for
// instance by clearing a list, so they are of use only if every line succeeds.
struct Reader {
    const Text<CATEGORIES>& letters;
    RUN_OPTIONS& o;
    std::string problem;

    // Gives the category's place from 1, or 0 after setting problem, so callers return false at
    // once without calling fail. The word is matched in upper case, so a and A are the same
    // category.
    int category(const std::string& word) {
        if (word.size() == 1 && word[0] != ' ') {
            for (int c = 1; c <= CATEGORIES; ++c)
                if (letters[static_cast<std::size_t>(c - 1)] == std::toupper(static_cast<unsigned char>(word[0])))
                    return c;
        }
        problem = "no category " + word;
        return 0;
    }

    // A keyword and a category letter with one number.
    bool per_category(const std::vector<std::string>& w, std::array<int, CATEGORIES>& table, int lo, int hi) {
        if (w.size() != 3) return fail("give a category letter and a number");
        int c = category(w[1]);
        int v = 0;
        if (c == 0) return false;
        if (!number(w[2], lo, hi, v)) return fail(w[2] + " is not a number from " + std::to_string(lo) + " to " +
                                                  std::to_string(hi));
        table[static_cast<std::size_t>(c - 1)] = v;
        return true;
    }

    bool fail(const std::string& why) {
        problem = why;
        return false;
    }

    // Handles one line, which must have at least one word because the keyword is read unchecked.
    // List options such as PASSES and ORDER start afresh on each line, so a later line replaces an
    // earlier one; options given by category add up, and the last value for a category holds.
    bool line(const std::vector<std::string>& w) {
        std::string key = upper(w[0]);
        if (key == "PASSES") {
            o.passes.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                std::string p = upper(w[i]);
                // The kinds 2 and 3 later index the run record's table of passes, and their order
                // here becomes the order in which the passes are numbered.
                int kind = p == "ORDINARY" ? 2 : p == "SPECIAL" ? 3 : 0;
                if (kind == 0) return fail("a pass is ordinary or special, not " + w[i]);
                if (std::find(o.passes.begin(), o.passes.end(), kind) != o.passes.end())
                    return fail("each kind of pass runs once in a run");
                o.passes.push_back(kind);
            }
            if (o.passes.empty()) return fail("give the passes: ordinary, special or both");
            return true;
        }
        if (key == "ORDER") {
            // An ORDER line without letters is accepted and leaves the order empty; the categories
            // are then numbered in list order.
            o.order.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                int c = category(w[i]);
                if (c == 0) return false;
                char letter = letters[static_cast<std::size_t>(c - 1)];
                if (o.order.find(letter) != std::string::npos) return fail("category " + w[i] + " named twice");
                o.order += letter;
            }
            return true;
        }
        if (key == "FLOATING") return per_category(w, o.floating, 0, 20);
        if (key == "SEPARATION") return per_category(w, o.separation, 0, 9);
        if (key == "MOST") return per_category(w, o.most, 0, 9);
        if (key == "SHUFFLE") return per_category(w, o.shuffle, 0, 24);
        if (key == "FALLBACK") {
            if (w.size() != 5) return fail("give the category, its fallback category, level and drop");
            int c = category(w[1]);
            // The second letter is looked up only if the first was found, so the message names the
            // first one that is wrong.
            int f = c == 0 ? 0 : category(w[2]);
            if (f == 0) return false;
            if (w[3].size() != 1 || std::string("123*").find(w[3][0]) == std::string::npos)
                return fail("a fallback level is 1, 2, 3 or *");
            int drop = 0;
            if (!number(w[4], 1, 9, drop)) return fail("a drop is a digit from 1 to 9");
            o.fallback[static_cast<std::size_t>(c - 1)] = {letters[static_cast<std::size_t>(f - 1)], w[3][0],
                                                            static_cast<char>('0' + drop)};
            return true;
        }
        if (key == "RECYCLE") {
            // Letters may repeat, since only their presence is looked at later. A line without
            // letters empties the list, which turns the recycle switch to N.
            o.recycle.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                int c = category(w[i]);
                if (c == 0) return false;
                o.recycle += letters[static_cast<std::size_t>(c - 1)];
            }
            return true;
        }
        if (key == "RECYCLE-HOURS") {
            if (w.size() != 5) return fail("give the first and last hour, the recycle hour and the restore hour");
            for (std::size_t i = 0; i < 4; ++i)
                if (!number(w[i + 1], 1, 24, o.recycle_hours[i])) return fail(w[i + 1] + " is not an hour 1-24");
            return true;
        }
        if (key == "BREAK-WINDOWS") {
            std::string v = w.size() == 2 ? upper(w[1]) : "";
            if (v != "YES" && v != "NO") return fail("break-windows is yes or no");
            o.break_windows = v == "YES";
            return true;
        }
        if (key == "PREPARATION") {
            std::string v = w.size() == 2 ? upper(w[1]) : "";
            if (v != "Y" && v != "N" && v != "-") return fail("preparation is Y, N or -");
            o.preparation = v[0] == '-' ? ' ' : v[0];
            return true;
        }
        if (key == "SLOTS") {
            // The keyword is counted too, so six words are five slots.
            if (w.size() > 6) return fail("at most five clock slots");
            o.slots.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                if (w[i].size() > 6 || w[i].find_first_not_of("01234567") != std::string::npos)
                    return fail("a clock slot is up to six digits 0-7, not " + w[i]);
                o.slots.push_back(w[i]);
            }
            return true;
        }
        if (key == "LOG") {
            if (w.size() != 2 || !destination(w[1], o.log)) return fail("log is file, spool, printer or none");
            return true;
        }
        if (key == "REPORT") {
            // The order of the names is the order of the report flags: write_options reads
            // reports[0] to reports[3] by position, so the two must change together.
            static const char* names[] = {"WORK-SHEET", "TITLES", "ARTISTS", "TITLES-BY-ARTIST"};
            if (w.size() != 3) return fail("give a report and where it goes");
            for (std::size_t i = 0; i < 4; ++i) {
                if (upper(w[1]) != names[i]) continue;
                if (!destination(w[2], o.reports[i])) return fail("a report goes to file, spool, printer or none");
                return true;
            }
            return fail("no report " + w[1] + " (work-sheet, titles, artists, titles-by-artist)");
        }
        return fail("unknown option " + w[0]);
    }
};

}  // namespace

bool parse_run_options(const std::string& text, const Text<CATEGORIES>& letters, RUN_OPTIONS& options,
                       std::string& error) {
    // The lines are read into a separate set that starts from the defaults, and it is copied out
    // only after the last line has passed. On an error the caller's options are untouched.
    RUN_OPTIONS read;
    Reader reader{letters, read, {}};
    std::istringstream in(text);
    int n = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank and comment lines are counted as well, so the number in a message matches the line
        // in the text.
        ++n;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w = words_of(line);
        if (w.empty()) continue;
        if (!reader.line(w)) {
            error = "line " + std::to_string(n) + ": " + printable_text(reader.problem);
            return false;
        }
    }
    options = read;
    return true;
}

RUN_OPTIONS read_run_options(const Text<CATEGORIES>& letters) {
    RUN_OPTIONS options;
    std::string path = resolve_name(RUN_OPTIONS_FILE);
    std::optional<std::string> text = read_plain_file(path);
    // last_file_error is asked straight after the read, before another file call could change it.
    // Only a name that is not a plain file ends the run here; with no text for another reason, the
    // defaults are used.
    if (!text && last_file_error() == NotPlainFile)
        fatal(std::string(RUN_OPTIONS_FILE) + " cannot be read: " + file_error_text(NotPlainFile) +
              "; nothing was changed");
    if (!text) return options;
    std::string error;
    if (!parse_run_options(*text, letters, options, error))
        fatal(std::string(RUN_OPTIONS_FILE) + " " + error + "; nothing was changed");
    return options;
}

}  // namespace kad
