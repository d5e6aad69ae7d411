/*
 * Turns formats.txt into a list of Format records. In read_formats a header starts a record,
 * either from blank_format or as a copy of an earlier one, and the other lines go to
 * FormatReader::line, which changes the newest record. The letters of the latest priorities header
 * are held by read_formats and passed along, because the numbered rule rows depend on them.
 * Categories, lists and rules count from 1 in the text but from 0 in the tables. The category
 * names must be known beforehand, since letters and role codes are looked up in them.
 */
#include "tools/station/text_readers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "data/rule_names.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

// ---- formats.txt -----------------------------------------------------------------------------------------

struct FormatReader {
    // Held by reference, so the Names object must outlive the reader.
    const Names& names;
    const std::string f = "formats.txt";

    int category(const std::string& w, int n) const {
        // The result counts from 1 and 0 stands for unknown, so callers subtract 1 to index a
        // table. The cast to unsigned char is needed because toupper is undefined for negative
        // char values.
        int c = w.size() == 1 ? category_number(names, static_cast<char>(std::toupper(static_cast<unsigned char>(w[0]))))
                              : 0;
        if (c == 0) fail(f, n, in_quotes(w) + " is no category of categories.txt");
        return c;
    }
    // "A1": the list index 1..42 of category A, level 1.
    int list(const std::string& w, int n) const {
        if (w.size() != 2 || w[1] < '1' || w[1] > '3') fail(f, n, "a list is a category letter and a level, such as A1");
        // Three levels per category: category number 2 at level 2 gives (2 - 1) * 3 + 2 = 5.
        // Callers subtract 1 before indexing.
        return (category(w.substr(0, 1), n) - 1) * 3 + (w[1] - '0');
    }
    // "1d 3h 30m" -> days, hours, minutes.
    std::array<int, 3> separation(const std::vector<std::string>& w, std::size_t from, int n) const {
        // Units that are not written stay 0, so "3h" gives {0, 3, 0}. The order of the units is
        // free, and one written twice keeps its last value. As hours stop at 23, a day and a half
        // has to be written 1d 12h.
        std::array<int, 3> out{};
        if (from >= w.size()) fail(f, n, "a separation is written in days, hours and minutes, such as 1d 3h 30m");
        for (std::size_t i = from; i < w.size(); ++i) {
            // Must come before back(), which is undefined on an empty string.
            if (w[i].empty()) fail(f, n, "a separation is written in days, hours and minutes, such as 1d 3h 30m");
            auto unit = static_cast<char>(std::tolower(static_cast<unsigned char>(w[i].back())));
            std::size_t k = unit == 'd' ? 0 : unit == 'h' ? 1 : unit == 'm' ? 2 : 3;
            if (k == 3) fail(f, n, "a separation is written in days, hours and minutes, such as 1d 3h 30m");
            out[k] = number_in(w[i].substr(0, w[i].size() - 1), 0, k == 0 ? 255 : k == 1 ? 23 : 59,
                               k == 0 ? "days" : k == 1 ? "hours" : "minutes", f, n);
        }
        return out;
    }
    std::string flags(const std::string& w, std::size_t size, const char* allowed, int n) const {
        auto v = upper(w);
        if (v.size() != size) fail(f, n, "this row has " + std::to_string(size) + " marks");
        for (char& c : v) {
            // Replaced before the check, so allowed has to contain Y, and a row may also spell the
            // Y out. ".....NNB." becomes "YYYYYNNBY".
            if (c == '.') c = 'Y';
            if (!std::strchr(allowed, c)) fail(f, n, std::string("marks are . (allowed) or ") + allowed);
        }
        return v;
    }

    // Applies one line to fmt, with the first word choosing the case. Each case overwrites only
    // the entries it names, which is how a copied format is adjusted. priority_columns is both
    // read and changed: a priorities line fills it and the rule rows after it use it.
    void line(Format& fmt, std::vector<char>& priority_columns, const std::vector<std::string>& w, int n) const {
        auto key = key_form(w[0]);
        auto need = [&](std::size_t count, const char* form) {
            if (w.size() != count) fail(f, n, std::string("write: ") + form);
        };
        if (is_number(w[0])) {
            if (priority_columns.empty()) fail(f, n, "a rule line needs a priorities header before it");
            int rule = number_in(w[0], 1, 35, "a rule number", f, n);
            // Also keeps the unsigned subtraction on the next line from wrapping round.
            if (w.size() < priority_columns.size() + 1) fail(f, n, "gives fewer priorities than the header has categories");
            // The priorities are the last words of the row, and what stands between them and the
            // rule number is the name. With 8 columns, a row of 11 words has first = 3, so words 1
            // and 2 are the name; a row of 9 words has first = 1 and no name.
            std::size_t first = w.size() - priority_columns.size();
            for (std::size_t i = 0; i < priority_columns.size(); ++i) {
                int c = category(std::string(1, priority_columns[i]), n);
                fmt.priorities[static_cast<std::size_t>(rule - 1)][static_cast<std::size_t>(c - 1)] =
                    number_in(w[first + i], 0, 9, "a priority", f, n);
            }
            // A number left in the place of the name means too many values: nine priorities under
            // 8 columns put the first of them at word 1.
            for (std::size_t i = 1; i < first; ++i)
                if (is_number(w[i])) fail(f, n, "gives more priorities than the header has categories");
            // A name after the number must be that rule's, so that a row cannot slip onto another rule.
            std::string given, named, written;
            // Only letters and digits are compared, so spaces and punctuation in the name do not
            // matter. The given name is put in capitals but the one from RULNAM is not, so the
            // table has to hold capitals. RULNAM is indexed by the rule number itself, unlike
            // fmt.priorities, which takes rule - 1.
            for (std::size_t i = 1; i < first; ++i) {
                written += (i > 1 ? " " : "") + w[i];
                for (char c : upper(w[i]))
                    if (std::isalnum(static_cast<unsigned char>(c))) given += c;
            }
            for (char c : RULNAM[rule].view())
                if (std::isalnum(static_cast<unsigned char>(c))) named += c;
            if (!given.empty() && given != named)
                fail(f, n, "rule " + w[0] + " is " + std::string(RULNAM[rule].trimmed()) + ", not " + written);
        } else if (key == "priorities") {
            // A second header in the same format replaces the columns for the rows below it;
            // priorities already stored stay.
            priority_columns.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
                // Called for its check alone, so that an unknown letter is reported at the header
                // and not at each row.
                category(w[i], n);
                priority_columns.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(w[i][0]))));
            }
            if (priority_columns.empty()) fail(f, n, "the priorities header names the categories of its columns");
        } else if (key == "shares") {
            need(5, "shares CATEGORY level1 level2 level3");
            auto& s = fmt.level_shares[static_cast<std::size_t>(category(w[1], n) - 1)];
            for (std::size_t l = 0; l < 3; ++l) s[l] = number_in(w[2 + l], 0, 255, "a level share", f, n);
        } else if (key == "depth") {
            need(3, "depth LIST count, such as depth A1 40");
            fmt.depth[static_cast<std::size_t>(list(w[1], n) - 1)] = number_in(w[2], 0, 32767, "a search depth", f, n);
        } else if (key == "minsep" || key == "maxsep") {
            if (w.size() < 3) fail(f, n, "write: " + key + " LIST 1d 3h 30m");
            auto sep = separation(w, 2, n);
            auto& table = key == "minsep" ? fmt.minsep : fmt.maxsep;
            // The unit comes first and the list second: table[0] holds the days, table[1] the
            // hours and table[2] the minutes.
            for (std::size_t k = 0; k < 3; ++k) table[k][static_cast<std::size_t>(list(w[1], n) - 1)] = sep[k];
        } else if (key == "maxpri") {
            need(3, "maxpri CATEGORY priority");
            fmt.maxpri[static_cast<std::size_t>(category(w[1], n) - 1)] = number_in(w[2], 0, 9, "a priority", f, n);
        } else if (key == "policy") {
            if (w.size() < 3) fail(f, n, "write: policy CATEGORY name=value ...");
            auto& p = fmt.policy[static_cast<std::size_t>(category(w[1], n) - 1)];
            // The place of a key is its index in the policy row, so the order must not change. The
            // empty string keeps slot 2 occupied, and the k.empty() test below stops "=5" from
            // matching it.
            static const std::vector<std::string> keys = {"dprot", "hrrot", "", "title", "artist", "relaxed",
                                                          "album", "ycart", "ytitle", "yartist", "lastplay"};
            for (std::size_t i = 2; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                auto k = key_form(w[i].substr(0, eq));
                auto at = std::find(keys.begin(), keys.end(), k);
                if (eq == std::string::npos || k.empty() || at == keys.end())
                    fail(f, n, "unknown policy " + in_quotes(w[i]));
                auto idx = static_cast<std::size_t>(at - keys.begin());
                // These are title, artist, relaxed and album. Division by 5 brings the largest
                // window, 1275 minutes, down to 255, the same ceiling as the other values;
                // title=180 is stored as 36.
                bool window = idx >= 3 && idx <= 6;  // kept in steps of five minutes
                int v = number_in(w[i].substr(eq + 1), 0, window ? 1275 : 255, k, f, n);
                if (window && v % 5 != 0) fail(f, n, k + " is a window in minutes, a multiple of 5");
                p[idx] = window ? v / 5 : v;
            }
        } else if (key == "group") {
            need(4, "group LETTER strict relaxed (minutes)");
            if (w[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(w[1][0])))
                fail(f, n, "an artist group is a letter A to Z");
            // The letter in either case gives the row: C or c is row 2.
            auto& g = fmt.group_windows[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(w[1][0])) - 'A')];
            g[0] = number_in(w[2], 0, 32767, "a window", f, n);
            g[1] = number_in(w[3], 0, 32767, "a window", f, n);
        } else if (key == "sound" || key == "relaxed-sound") {
            if (w.size() != 3 && !(w.size() == 4 && key_form(w[2]) == "run"))
                fail(f, n, "write: " + key + " LETTER minutes, or " + key + " LETTER run COUNT");
            if (w[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(w[1][0])))
                fail(f, n, "a sound code is a letter A to Z");
            auto& table = key == "sound" ? fmt.sound_limits : fmt.relaxed_sound_limits;
            // One number holds both kinds of limit: up to 1000 it is minutes, and above that it is
            // a run plus 1000. "run 2" is stored as 1002 and "30" as 30, and since a run is at
            // least 1 the two ranges do not meet.
            int v = w.size() == 4 ? 1000 + number_in(w[3], 1, 999, "a run", f, n)
                                  : number_in(w[2], 0, 1000, "minutes", f, n);
            table[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(w[1][0])) - 'A')] = v;
        } else if (key == "timing") {
            need(3, "timing UPPER LOWER (seconds)");
            fmt.timing_upper = number_in(w[1], 0, 3600, "a timing tolerance", f, n);
            fmt.timing_lower = number_in(w[2], 0, 3600, "a timing tolerance", f, n);
        } else if (key == "audience") {
            need(4, "audience AGE-GROUP first second (minimums)");
            int a = number_in(w[1], 1, 6, "an age group", f, n);
            // Two neighbouring entries per age group: group 3 fills entries 4 and 5.
            for (int g = 1; g <= 2; ++g)
                fmt.audience_min[static_cast<std::size_t>(2 * (a - 1) + g - 1)] =
                    number_in(w[static_cast<std::size_t>(1 + g)], 0, 27, "an audience minimum", f, n);
        } else if (key == "audience-default") {
            need(2, "audience-default DIGIT");
            fmt.audience_default = number_in(w[1], 0, 9, "a digit", f, n);
        } else if (key == "special") {
            if (w.size() < 4) fail(f, n, "write: special CATEGORY-or-* LIMIT artist name");
            Special s;
            s.line = n;
            s.category = w[1] == "*" ? '*' : names.categories[static_cast<std::size_t>(category(w[1], n) - 1)].letter;
            s.limit = number_in(w[2], 0, 32767, "a special-artist limit", f, n);
            s.artist = upper(joined(w, 3));
            // Artist and category together identify a special, so the same artist may have one
            // limit for * and another for a single category. A repeated pair replaces the whole
            // entry, its line number included.
            auto same = std::find_if(fmt.specials.begin(), fmt.specials.end(), [&](const Special& x) {
                return x.artist == s.artist && x.category == s.category;
            });
            if (same != fmt.specials.end()) *same = s;  // a copied format changes the limit
            else fmt.specials.push_back(s);
        } else if (key == "tempo") {
            need(3, "tempo FROM nine marks, such as tempo SS .....NNB.");
            int from = parse_tempo(w[1], f, n);
            auto row = flags(w[2], 9, "YNB", n);
            // Each FROM tempo owns nine entries in a row; number 2 fills entries 9 to 17.
            std::copy(row.begin(), row.end(), fmt.tempo_table.begin() + (from - 1) * 9);
        } else if (key == "timbre") {
            need(3, "timbre CLOSING five marks, such as timbre 1 ..N..");
            int from = number_in(w[1], 1, 5, "a closing timbre", f, n);
            auto row = flags(w[2], 5, "YN", n);
            std::copy(row.begin(), row.end(), fmt.timbre_table.begin() + (from - 1) * 5);
        } else if (key == "mood") {
            need(5, "mood HIGHEST-SUM LOWEST-SUM FALL RISE");
            fmt.mood_limits[0] = number_in(w[1], 0, 15, "a mood sum", f, n);
            fmt.mood_limits[1] = number_in(w[2], 0, 15, "a mood sum", f, n);
            // Fall and rise share one number, the fall as tens and the rise as units: 3 and 3 give
            // 33. Both must stay single digits for the two to be told apart.
            fmt.mood_limits[2] = number_in(w[3], 0, 9, "a mood fall", f, n) * 10 + number_in(w[4], 0, 9, "a mood rise", f, n);
        } else if (key == "type") {
            need(6, "type FROM four values");
            int a = number_in(w[1], 1, 4, "a song type", f, n);
            for (std::size_t b = 0; b < 4; ++b)
                fmt.type_table[static_cast<std::size_t>((a - 1) * 4) + b] = number_in(w[2 + b], 0, 255, "a type value", f, n);
        } else if (key == "role") {
            need(3, "role CODE longest-run");
            auto code = upper(w[1]);
            // Pads a one-letter code with a blank, because the comparison with the known codes
            // covers the padding too.
            code.resize(2, ' ');
            if (std::none_of(names.roles.begin(), names.roles.end(), [&](const Role& r) { return r.code == code; }))
                fail(f, n, "role " + in_quotes(w[1]) + " is not named in categories.txt");
            fmt.role_limits[code] = number_in(w[2], 0, 255, "a longest run", f, n);
        } else if (key == "conditional") {
            need(3, "conditional AFTERNOON-HOUR eight marks, one per morning hour 5 to 12");
            int hour = number_in(w[1], 13, 20, "an afternoon clock hour", f, n);
            auto row = flags(w[2], 8, "YN", n);
            // One row of eight per afternoon hour: hour 16 fills entries 24 to 31. The first mark
            // is for morning hour 5, so "..NN...." puts N on hours 7 and 8.
            std::copy(row.begin(), row.end(), fmt.conditional.begin() + (hour - 13) * 8);
        } else {
            fail(f, n, "unknown line " + in_quotes(w[0]));
        }
    }
};

}  // namespace

// The starting point of a format that copies no other. The -1 in shares and depths cannot come
// from the file, where both are read as 0 or more, so it tells a value that no line has set from a
// written 0. The 44 packs a fall of 4 and a rise of 4 the way the mood line does.
Format blank_format(int number, int line) {
    Format fmt;
    fmt.number = number;
    fmt.line = line;
    fmt.tempo_table.fill('Y');
    fmt.timbre_table.fill('Y');
    fmt.conditional.fill('Y');
    fmt.mood_limits = {15, 3, 44};  // any three moods, steps of up to four
    for (auto& shares : fmt.level_shares) shares.fill(-1);
    fmt.depth.fill(-1);
    return fmt;
}

// The records come back in file order, each with a number of its own. An OTHER after like must
// stand earlier in the file, so a format cannot copy itself or a later one.
std::vector<Format> read_formats(const std::filesystem::path& dir, const Names& names) {
    auto file = read_text_file(dir, "formats.txt", {});
    FormatReader reader{names};
    std::vector<Format> formats;
    std::vector<char> columns;
    for (const auto& [n, text] : file.lines) {
        auto t = trim(text);
        if (t.front() == '[') {
            if (t.back() != ']') fail(file.name, n, "a format begins with [format NUMBER]");
            auto head = words(t.substr(1, t.size() - 2), file.name, n);
            if (head.size() < 2 || key_form(head[0]) != "format")
                fail(file.name, n, "a format begins with [format NUMBER] or [format NUMBER like OTHER]");
            int number = number_in(head[1], 1, 9, "a format number", file.name, n);
            for (const auto& other : formats)
                if (other.number == number) fail(file.name, n, "format " + head[1] + " is defined twice");
            Format fmt = blank_format(number, n);
            if (head.size() == 4 && key_form(head[2]) == "like") {
                int base = number_in(head[3], 1, 9, "a format number", file.name, n);
                auto it = std::find_if(formats.begin(), formats.end(), [&](const Format& x) { return x.number == base; });
                if (it == formats.end()) fail(file.name, n, "format " + head[3] + " must be defined before it is copied");
                // The copy takes over everything, the number and line of the other format
                // included, so these two are set again afterwards.
                fmt = *it;
                fmt.number = number;
                fmt.line = n;
            } else if (head.size() != 2) {
                fail(file.name, n, "a format begins with [format NUMBER] or [format NUMBER like OTHER]");
            }
            formats.push_back(fmt);
            // The columns do not carry over: even a copied format needs its own priorities header
            // before it can change a rule row, though the copied priorities themselves stay.
            columns.clear();
            continue;
        }
        if (formats.empty()) fail(file.name, n, "a line stands before the first [format]");
        reader.line(formats.back(), columns, words(t, file.name, n), n);
    }
    return formats;
}

}  // namespace kad::station
