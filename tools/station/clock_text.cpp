/*
 * Reads the plan of a station's hours from two text files into one shared Clocks: week.txt gives
 * format and clock numbers per weekday and hour, and clocks.txt gives the breaks and positions
 * inside each clock. read_week and read_clocks fill different members and do not look at each
 * other's, so either can run first. Both go through their file line by line and report a mistake
 * through fail with the file name and line number. The code after each check relies on fail not
 * returning.
 */
#include "tools/station/text_readers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>
#include <set>

#include "data/records.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

// ---- week.txt --------------------------------------------------------------------------------------------

std::vector<int> parse_days(const std::string& days_text, const std::string& file, int line) {
    // The place in this table is the day number, 0 for mon to 6 for sun, which read_week uses as
    // the first index of the week tables.
    static const char* names[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    auto day = [&](const std::string& d) {
        for (int i = 0; i < 7; ++i)
            if (d == names[i]) return i;
        fail(file, line, in_quotes(d) + " is no day; write mon to sun, a range such as mon-fri, or all");
    };
    std::vector<int> out;
    auto s = key_form(days_text);
    // The word all counts only as the whole text; inside a list, as in "mon,all", it goes to day
    // and is rejected.
    if (s == "all") return {0, 1, 2, 3, 4, 5, 6};
    // The test is <= so that an empty last part is still examined: after "mon," p equals the size,
    // the part is empty and day rejects it. "mon-wed,fri" gives 0, 1, 2, 4. A day listed twice
    // comes out twice, which merely stores the same hours again.
    for (std::size_t p = 0; p <= s.size();) {
        auto comma = s.find(',', p);
        auto part = s.substr(p, comma == std::string::npos ? std::string::npos : comma - p);
        auto dash = part.find('-');
        int lo = day(part.substr(0, dash));
        int hi = dash == std::string::npos ? lo : day(part.substr(dash + 1));
        if (hi < lo) fail(file, line, "the day range " + part + " runs backwards");
        for (int d = lo; d <= hi; ++d) out.push_back(d);
        if (comma == std::string::npos) break;
        p = comma + 1;
    }
    return out;
}

}  // namespace

// A later line for the same day replaces the hours of an earlier one, and days that no line names
// keep what clocks already held. Numbers are checked for their range alone; whether such a format
// or clock is defined is not looked up here.
void read_week(const std::filesystem::path& dir, Clocks& clocks) {
    auto file = read_text_file(dir, "week.txt", {});
    const std::string& f = file.name;
    for (const auto& [n, text] : file.lines) {
        auto w = words(text, f, n);
        auto what = key_form(w[0]);
        if (what != "format" && what != "clock") fail(f, n, "a line begins with format or clock");
        if (w.size() < 3) fail(f, n, "write " + what + " DAYS and 24 values, one per clock hour 0 to 23");
        auto days = parse_days(w[1], f, n);
        std::vector<int> values;
        for (std::size_t i = 2; i < w.size(); ++i) {
            auto star = w[i].find('*');
            // The count follows the star: "2*6 1*13 2*5" becomes six 2s for hours 0 to 5, thirteen
            // 1s for 6 to 18 and five 2s for 19 to 23, which makes 24. Without a star the count is
            // 1 and substr(0, npos) takes the whole word as the value.
            int count = star == std::string::npos ? 1 : number_in(w[i].substr(star + 1), 1, 24, "a repeat", f, n);
            int v = what == "format" ? number_in(w[i].substr(0, star), 0, 9, "a format number", f, n)
                                     : number_in(w[i].substr(0, star), 0, 99, "a clock number", f, n);
            values.insert(values.end(), static_cast<std::size_t>(count), v);
        }
        if (values.size() != 24)
            fail(f, n, "gives " + std::to_string(values.size()) + " hours; a day has 24 (value*count repeats)");
        auto& lines = what == "format" ? clocks.format_lines : clocks.clock_lines;
        for (int d : days)
            for (std::size_t h = 0; h < 24; ++h) {
                (what == "format" ? clocks.week_format : clocks.week_clock)[static_cast<std::size_t>(d)][h] =
                    values[h];
                lines.emplace(values[h], n);
            }
    }
}

// ---- clocks.txt ------------------------------------------------------------------------------------------

void read_clocks(const std::filesystem::path& dir, Clocks& clocks) {
    auto file = read_text_file(dir, "clocks.txt", {});
    const std::string& f = file.name;
    Clock* clock = nullptr;
    int positions = 0, break_bytes = 0;
    // Closes the clock before the next header and, after the loop, the last one; without that
    // final call an empty last clock would pass. At the first header clock is still null, so just
    // the counters are reset.
    auto finish = [&] {
        if (clock && positions == 0) fail(f, clock->line, "clock " + std::to_string(clock->key) + " has no position");
        positions = break_bytes = 0;
    };
    for (const auto& [n, text] : file.lines) {
        auto t = trim(text);
        auto w = words(t, f, n);
        if (t.front() == '[') {
            finish();
            if (t.back() != ']') fail(f, n, "a clock begins with [clock NUMBER name]");
            auto head = words(t.substr(1, t.size() - 2), f, n);
            if (head.size() < 2 || key_form(head[0]) != "clock") fail(f, n, "a clock begins with [clock NUMBER name]");
            Clock c;
            c.line = n;
            c.key = number_in(head[1], 1, 99, "a clock number", f, n);
            c.name = joined(head, 2);
            for (const auto& other : clocks.clocks)
                if (other.key == c.key)
                    fail(f, n, "clock " + head[1] + " is also defined on line " + std::to_string(other.line));
            clocks.clocks.push_back(c);
            // push_back may move the vector's elements, so the pointer is taken afresh after each
            // new clock and is not kept across a push.
            clock = &clocks.clocks.back();
            continue;
        }
        auto first = key_form(w[0]);
        // Tested before the check for a current clock, so default lines may stand anywhere, even
        // ahead of the first header.
        if (first == "default") {
            if (w.size() < 2) fail(f, n, "a default break text is written: default NUMBER text");
            int k = number_in(w[1], 1, 20, "a default break text number", f, n);
            // The text is cut out of the line itself, not joined from words, so that the spacing
            // inside it survives.
            auto body = trim(t.substr(t.find(w[1]) + w[1].size()));
            if (body.size() > 46) fail(f, n, "a default break text is at most 46 characters");
            if (!clocks.default_breaks.emplace(k, upper(body)).second) fail(f, n, "default break text given twice");
            continue;
        }
        if (!clock) fail(f, n, "a position or break stands before the first [clock]");
        if (first == "break") {
            if (w.size() < 3) fail(f, n, "a break is written: break TIME LENGTH text, such as break 20:00 2:00 NEWS");
            Break b;
            b.line = n;
            b.time = minutes_seconds(w[1], 59 * 60 + 59, "the break time", f, n);
            b.length = minutes_seconds(w[2], 99 * 60 + 59, "the break length", f, n);
            b.text = upper(joined(w, 3));
            if (b.text.size() > 50) fail(f, n, "a break text is at most 50 characters");
            // The reference stays in the text as written; k merely checks its range, and whether
            // that default text is defined is not tested here.
            if (b.text.starts_with("$")) {
                if (b.text.size() < 3 || !is_number(b.text.substr(1, 2)))
                    fail(f, n, "a default break text is named $ and two digits, such as $02");
                int k = std::stoi(b.text.substr(1, 2));
                if (k < 1 || k > 20) fail(f, n, "default break texts are numbered 1 to 20");
            }
            // Breaks and segments alternate, so the counts must be equal before a break is added.
            // One break more than segments means the last break has no position after it yet.
            if (clock->breaks.size() > clock->segments.size())
                fail(f, n, "two breaks follow each other with no position between them");
            if (clock->breaks.size() == 13) fail(f, n, "a clock has at most 13 breaks");
            // The break list is one record: each break takes 10 characters and its text.
            break_bytes += 10 + static_cast<int>(b.text.size());
            // This limit can strike before the one on the number of breaks: with texts of 50
            // characters each break takes 60, so eight make 480 and the ninth, at 540, fails.
            if (break_bytes > CLOCKS_RECORD) fail(f, n, "the breaks of this clock take more than 512 characters");
            clock->breaks.push_back(b);
            continue;
        }
        // A position: CATEGORY LEVEL [name=value ...]
        if (clock->breaks.empty()) fail(f, n, "a clock begins with a break before its first position");
        // The first position after a break opens a segment: with 1 break and 0 segments one is
        // added, and the next position finds 1 and 1 and joins it.
        if (clock->breaks.size() > clock->segments.size()) {
            if (clock->segments.size() == 12) fail(f, n, "a clock has at most 12 segments; the 13th break closes the hour");
            clock->segments.emplace_back();
        }
        // Counted over the whole clock, not per segment; finish sets it back to 0.
        if (++positions > 20) fail(f, n, "a clock has at most 20 positions");
        if (clock->breaks.size() < clock->segments.size())
            fail(f, n, "a position follows the closing break; a clock has one break after its last segment");
        ClockPosition p;
        p.line = n;
        auto cat = upper(w[0]);
        if (cat.size() != 1) fail(f, n, "a position begins with a category letter, * (any) or - (unused)");
        // An unused position is kept as a blank, while * stays as it is. The letter is not
        // compared with the station's categories here.
        p.category = cat[0] == '-' ? ' ' : cat[0];
        if (w.size() < 2) fail(f, n, "a position is written: CATEGORY LEVEL, and its requests");
        if (w[1] != "1" && w[1] != "2" && w[1] != "3" && w[1] != "*")
            fail(f, n, "the requested level is 1, 2, 3 or *, not " + in_quotes(w[1]));
        p.level = w[1][0];
        // Requests may come in any order, and one given twice keeps its last value.
        for (std::size_t i = 2; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos) fail(f, n, "a request is written name=value, not " + in_quotes(w[i]));
            auto key = key_form(w[i].substr(0, eq));
            auto value = upper(w[i].substr(eq + 1));
            auto single = [&](const char* what) {
                if (value.size() != 1) fail(f, n, std::string(what) + " is one character");
                return value[0];
            };
            if (key == "opener") p.opener = single("an opener request");
            else if (key == "segue") {
                p.segue = single("a segue mark");
                if (p.segue != '+' && p.segue != '-') fail(f, n, "a segue mark is + or -");
            } else if (key == "timing") {
                p.timing = single("a timing mark");
                if (p.timing != 'T' && p.timing != 'U') fail(f, n, "a timing mark is T or U");
            } else if (key == "mood") {
                // The value is already in capitals, so "3p" passes as "3P". "2" and "24" pass too,
                // while "6" and "3X" fail.
                if (value.empty() || value.size() > 2 || value[0] < '1' || value[0] > '5' ||
                    (value.size() == 2 && value[1] != 'N' && value[1] != 'P' && (value[1] < '1' || value[1] > '5')))
                    fail(f, n, "a mood request is a digit 1 to 5, alone or followed by N, P or a second digit");
                p.mood = value;
            } else if (key == "artist") p.artist = value;
            else if (key == "theme") p.theme = value;
            else if (key == "sound") {
                if (value.empty() || value.size() > 2) fail(f, n, "a sound request is one or two characters");
                p.sound = value;
            } else fail(f, n, "unknown request " + in_quotes(key));
        }
        if (!p.artist.empty() && !p.theme.empty()) fail(f, n, "a position requests an artist or a theme, not both");
        clock->segments.back().push_back(p);
    }
    finish();
}

}  // namespace kad::station
