/*
 * Turns a station directory's text files into one StationText and stops at the first mistake
 * found. read_station_text drives the work: settings and names come first, the other readers add
 * their parts, and check_references runs last because it compares files with each other. Readers
 * here take lines from read_text_file, split them with words or at an equals sign, and pass
 * numbers through number_in so that range errors carry a file and line. The category list built by
 * read_names is shared: its order defines the category numbers that category_number returns.
 * Errors leave through fail, so no half-checked result is returned.
 */
#include "tools/station/station_text.h"

#include <algorithm>
#include <cctype>
#include <set>

#include "data/hour_entry.h"
#include "tools/station/text_lines.h"
#include "tools/station/text_readers.h"

namespace kad::station {
namespace {

// ---- station.txt ----------------------------------------------------------------------------------------

Date parse_date(const std::string& word, const std::string& file, int line) {
    // 2026-12-29
    if (word.size() != 10 || word[4] != '-' || word[7] != '-')
        fail(file, line, "a date must be written YYYY-MM-DD or today, not " + in_quotes(word));
    // The length and hyphen test above guarantees that the three substr calls find their fields.
    // The year range also bounds the leap-year rule further down.
    Date d;
    d.year = number_in(word.substr(0, 4), 1973, 2072, "the year", file, line);
    d.month = number_in(word.substr(5, 2), 1, 12, "the month", file, line);
    // The month has passed its 1 to 12 check by now, so it can index this table. February starts
    // at 29 and is cut to 28 when the year does not divide by four. That simple rule is enough
    // between 1973 and 2072, since 2000 was a leap year and 1900 and 2100 lie outside. For
    // 2026-02-29, 2026 % 4 is 2, the limit becomes 28 and the day is refused.
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[d.month - 1];
    if (d.month == 2 && d.year % 4 != 0) last = 28;
    d.day = number_in(word.substr(8, 2), 1, last, "the day of the month", file, line);
    return d;
}

// An empty result stands for today, so the current date is not looked up here; whoever uses the
// setting has to supply it. The word is matched through key_form, so Today and TODAY work too.
std::optional<Date> parse_date_or_today(const std::string& value, const std::string& file, int line) {
    if (key_form(value) == "today") return std::nullopt;
    return parse_date(value, file, line);
}

// Ends in fail with no return after it, so it relies on fail never coming back.
bool yes_no(const std::string& value, const std::string& file, int line) {
    auto v = key_form(value);
    if (v == "yes" || v == "y") return true;
    if (v == "no" || v == "n") return false;
    fail(file, line, "must be yes or no, not " + in_quotes(value));
}

// A daypart boundary as the station keeps it: an hour number and its mark letter.
void parse_daypart(const std::string& word, int& hour, char& mark, const std::string& file, int line) {
    // Midnight and noon, with 12am and 12pm, are taken first because the am and pm branch accepts
    // hours 1 to 11 only. So 3pm gives hour 3 with mark P, noon gives 12 with N, and a bare 15
    // gives 15 with a blank mark. The hour stays as written and is not turned into a 24-hour
    // number.
    auto w = key_form(word);
    if (w == "midnight" || w == "12am") {
        hour = 0, mark = 'M';
    } else if (w == "noon" || w == "12pm") {
        hour = 12, mark = 'N';
    } else if (w.ends_with("am") || w.ends_with("pm")) {
        hour = number_in(w.substr(0, w.size() - 2), 1, 11, "a daypart hour", file, line);
        mark = w.ends_with("am") ? 'A' : 'P';
    } else {
        hour = number_in(w, 0, 23, "a daypart hour", file, line);
        mark = ' ';
    }
}

Settings read_settings(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "station.txt", {.required = true});
    // Begins with the defaults of Settings; a line of the file replaces just its own value, so a
    // setting left out keeps its default.
    Settings s;
    std::set<std::string> seen;
    for (const auto& [n, text] : file.lines) {
        // The split is at the first equals sign, so a value may hold further ones: a = b=c gives
        // the key a and the value b=c.
        auto eq = text.find('=');
        if (eq == std::string::npos) fail(file.name, n, "a setting is written name = value");
        auto key = key_form(text.substr(0, eq));
        auto value = trim(text.substr(eq + 1));
        // A repeated key is an error rather than the last one winning. The key is already in
        // key_form, so differences in case or spacing do not hide a repeat.
        if (!seen.insert(key).second) fail(file.name, n, in_quotes(key) + " is set twice");
        const std::string& f = file.name;
        if (key == "call letters") {
            // The call letters name the station's backup archive: letters and digits only.
            if (value.empty() || value.size() > 4 || !std::all_of(value.begin(), value.end(), [](char c) {
                    return std::isalnum(static_cast<unsigned char>(c)) != 0;
                }))
                fail(f, n, "call letters are one to four letters or digits, not " + in_quotes(value));
            s.calls = upper(value);
        } else if (key == "band") {
            s.band = static_cast<char>(std::toupper(one_letter(value, "the band", f, n)));
            if (s.band != 'A' && s.band != 'F') fail(f, n, "the band is A or F");
        } else if (key == "edition") {
            s.edition = number_in(value, 0, 99, "the edition", f, n);
        } else if (key == "album mode") {
            s.album_mode = number_in(value, 0, 9, "the album mode", f, n);
        } else if (key == "printer") {
            s.printer = number_in(value, 0, 3, "the printer port", f, n);
        } else if (key == "print mode") {
            s.print_mode = number_in(value, 0, 5, "the print mode", f, n);
        } else if (key == "language") {
            s.language = number_in(value, 1, 5, "the language", f, n);
        } else if (key == "hour style") {
            int v = number_in(value, 12, 24, "the hour style", f, n);
            // number_in lets through everything from 12 to 24, so the values in between are
            // refused here. What is stored is the code 1 or 2, not the number written.
            if (v != 12 && v != 24) fail(f, n, "the hour style is 12 or 24");
            s.hour_style = v == 12 ? 1 : 2;
        } else if (key == "date order") {
            auto v = key_form(value);
            if (v != "month first" && v != "day first") fail(f, n, "the date order is month first or day first");
            s.date_order = v == "month first" ? 1 : 2;
        } else if (key == "colour" || key == "color") {
            s.colour = static_cast<char>(std::toupper(one_letter(value, "the colour letter", f, n)));
        } else if (key == "backup drive") {
            s.backup_drive = static_cast<char>(std::toupper(one_letter(value, "the backup drive", f, n)));
            if (s.backup_drive < 'A' || s.backup_drive > 'Z')
                fail(f, n, "the backup drive is a drive letter A to Z, not " + in_quotes(value));
        } else if (key == "format backup") {
            s.format_backup = yes_no(value, f, n) ? 'Y' : 'N';
        } else if (key == "format parameters") {
            if (value.size() > 20) fail(f, n, "format parameters are at most 20 characters");
            s.format_parameters = value;
        } else if (key == "packet walk") {
            s.packet_walk = number_in(value, 0, 245, "the packet walk limit", f, n);
        } else if (key == "clock bank") {
            s.clock_bank = number_in(value, 1, 2, "the clock bank", f, n);
        } else if (key == "data version") {
            auto dot = value.find('.');
            // The size test asks for exactly two characters after the dot, because the value is
            // kept as hundredths: 1.05 becomes 1 * 100 + 5 = 105. With a single digit, 1.5 could
            // be read as 1.05 or 1.50.
            if (dot == std::string::npos || value.size() - dot != 3)
                fail(f, n, "the data version is written nn.nn, such as 1.00");
            s.data_version = number_in(value.substr(0, dot), 0, 99, "the data version", f, n) * 100 +
                             number_in(value.substr(dot + 1), 0, 99, "the data version", f, n);
        } else if (key == "pattern types") {
            s.pattern_types = yes_no(value, f, n) ? 1 : 0;
        } else if (key == "dayparts") {
            auto w = words(value, f, n);
            if (w.size() != 5) fail(f, n, "dayparts are five starting hours, such as 6am 10am 3pm 7pm midnight");
            // Hour and mark are written straight into the settings through references. This needs
            // daypart_marks to hold five characters already, which its default value provides.
            for (int i = 0; i < 5; ++i)
                parse_daypart(w[static_cast<std::size_t>(i)], s.daypart_hours[static_cast<std::size_t>(i)],
                              s.daypart_marks[static_cast<std::size_t>(i)], f, n);
            // The checks run on HRMARK's result and not on daypart_hours, since the stored numbers
            // lack their half of the day: 10am and 10pm are both stored as 10 and differ only in
            // the mark.
            std::array<Word, 5> stored{};
            for (std::size_t i = 0; i < 5; ++i) stored[i] = static_cast<Word>(s.daypart_hours[i]);
            auto hours = HRMARK(stored, Text<5>(s.daypart_marks));
            for (int i = 1; i < 5; ++i)
                if (hours[static_cast<std::size_t>(i)] == hours[static_cast<std::size_t>(i - 1)])
                    fail(f, n, "two dayparts start at the same hour");
            // The span from the first start to the last must stay below 24 hours, or the fifth
            // daypart would reach the first one's hour on the next day.
            if (hours[4] - hours[0] >= 24) fail(f, n, "the five dayparts must fit in one day");
        } else if (key == "base date") {
            s.base_date = parse_date_or_today(value, f, n);
        } else if (key == "backup date") {
            s.backup_date = parse_date_or_today(value, f, n);
        } else if (key == "highest cart") {
            // The lowest value accepted is 1, because 0 is the default that means no limit was
            // given; check_references skips its cart check on 0.
            s.highest_cart = number_in(value, 1, 7500, "the highest cart", f, n);
        } else {
            fail(f, n, "unknown setting " + in_quotes(key));
        }
    }
    return s;
}

// ---- categories.txt --------------------------------------------------------------------------------------

Names read_names(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "categories.txt", {.required = true});
    const std::string& f = file.name;
    Names names;
    std::string section;
    std::set<int> moods, types, sounds;
    for (const auto& [n, text] : file.lines) {
        // read_text_file drops blank lines, so the trimmed text has at least one character and
        // front and back may be called.
        auto t = trim(text);
        if (t.front() == '[') {
            if (t.back() != ']') fail(f, n, "a section name ends with ]");
            // A lone [ has already failed the test for the closing bracket, so the size is at
            // least 2 and the subtraction cannot wrap. A section may be opened more than once,
            // since the duplicate checks look at what has been gathered so far.
            section = key_form(t.substr(1, t.size() - 2));
            if (section != "categories" && section != "roles" && section != "moods" && section != "types" &&
                section != "sounds")
                fail(f, n, "unknown section [" + section + "]");
            continue;
        }
        auto w = words(t, f, n);
        if (section.empty()) fail(f, n, "a line stands before the first [section]");
        if (section == "categories") {
            if (w.size() < 3) fail(f, n, "a category is written: letter pass name");
            // Letters and digits only: blank and * have meanings of their own in a clock position,
            // and check_references does not look them up as categories.
            if (w[0].size() != 1 || !std::isalnum(static_cast<unsigned char>(w[0][0])))
                fail(f, n, "a category letter is one letter or digit, not " + in_quotes(w[0]));
            Category c;
            c.line = n;
            c.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0])));
            c.pass = number_in(w[1], 0, 99, "the pass number", f, n);
            // The rest of the line is the name, so it needs no quotes: the line A 1 soft rock
            // gives SOFT ROCK. The limit of 12 applies to the joined text, spaces included.
            c.name = upper(joined(w, 2));
            if (c.name.size() > 12) fail(f, n, "a category name is at most 12 characters");
            for (const auto& other : names.categories)
                if (other.letter == c.letter) fail(f, n, std::string("category ") + c.letter + " is named twice");
            // Tested before the push, so the fourteenth category is accepted and the fifteenth
            // refused. The order of pushing matters, because a category's number is its place in
            // this list plus one.
            if (names.categories.size() == 14) fail(f, n, "a station has at most 14 categories");
            names.categories.push_back(c);
        } else if (section == "roles") {
            if (w.size() < 2 || w[0].size() > 2) fail(f, n, "a role is written: code (two characters) name");
            Role r{upper(w[0]), upper(joined(w, 1))};
            // One-character codes are padded to two before the comparison, so that stored codes
            // have one length and x and X count as the same role.
            r.code.resize(2, ' ');
            if (r.name.size() > 12) fail(f, n, "a role name is at most 12 characters");
            for (const auto& other : names.roles)
                if (other.code == r.code) fail(f, n, "role " + w[0] + " is named twice");
            if (names.roles.size() == 14) fail(f, n, "a station has at most 14 roles");
            names.roles.push_back(r);
        } else {
            int hi = section == "moods" ? 5 : section == "types" ? 4 : 26;
            if (w.size() < 2) fail(f, n, "a name is written: number name");
            int k = 0;
            if (section == "sounds") {
                if (w[0].size() != 1 || !std::isalpha(static_cast<unsigned char>(w[0][0])))
                    fail(f, n, "a sound code is one letter A to Z");
                // Sound letters become numbers so that the three kinds of name can share the code
                // below: C gives 3, which is entry 2 of the array.
                k = std::toupper(static_cast<unsigned char>(w[0][0])) - 'A' + 1;
            } else {
                k = number_in(w[0], 1, hi, section == "moods" ? "a mood intensity" : "a song type", f, n);
            }
            // A set remembers the numbers used, because an empty array entry does not prove that a
            // name is new: a name written as two quotes is empty as well.
            auto& seen = section == "moods" ? moods : section == "types" ? types : sounds;
            const char* what = section == "moods" ? "mood " : section == "types" ? "type " : "sound code ";
            if (!seen.insert(k).second) fail(f, n, what + w[0] + " is named twice");
            auto name = upper(joined(w, 1));
            if (name.size() > 12) fail(f, n, "a name is at most 12 characters");
            // Numbers start at 1 and the arrays at 0. The range checks above keep this index
            // inside the array chosen by the conditional, which yields the entry itself and can
            // therefore be assigned to.
            auto i = static_cast<std::size_t>(k - 1);
            (section == "moods" ? names.moods[i] : section == "types" ? names.types[i] : names.sounds[i]) = name;
        }
    }
    if (names.categories.empty()) fail(f, 0, "names no category");
    return names;
}

// ---- themes.txt and fonts.txt ----------------------------------------------------------------------------

std::vector<Theme> read_themes(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "themes.txt", {});
    std::vector<Theme> themes;
    for (const auto& [n, text] : file.lines) {
        auto w = words(text, file.name, n);
        if (w.size() < 2) fail(file.name, n, "a theme is written: NUMBER name");
        Theme t{number_in(w[0], 1, 990, "a theme number", file.name, n), upper(joined(w, 1))};
        if (t.name.size() > 12) fail(file.name, n, "a theme name is at most 12 characters");
        // Number and name must each be unique, since songs and clocks may refer to a theme by
        // either one.
        for (const auto& other : themes)
            if (other.number == t.number || other.name == t.name) fail(file.name, n, "theme given twice");
        themes.push_back(t);
    }
    return themes;
}

// present tells a missing fonts.txt from one that is there but lists no font; the returned vector
// is empty in both cases.
std::vector<Font> read_fonts(const std::filesystem::path& dir, bool& present) {
    auto file = read_text_file(dir, "fonts.txt", {});
    present = file.present;
    std::vector<Font> fonts;
    for (const auto& [n, text] : file.lines) {
        auto w = words(text, file.name, n);
        // words yields at least one word for a line that is not blank, so w[0] exists. A letter
        // with no bytes after it is accepted and gives an empty control string.
        if (w[0].size() != 1) fail(file.name, n, "a font is written: LETTER bytes (decimal, or ESC)");
        Font font{static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0]))), {}};
        // ESC is a readable spelling of byte 27, and the other words are decimal: B ESC 69 gives
        // font B the bytes 27 and 69.
        for (std::size_t i = 1; i < w.size(); ++i) {
            if (upper(w[i]) == "ESC") font.control.push_back(27);
            else font.control.push_back(static_cast<Byte>(number_in(w[i], 0, 254, "a control byte", file.name, n)));
        }
        if (font.control.size() > 20) fail(file.name, n, "a control string is at most 20 bytes");
        if (fonts.size() == 14) fail(file.name, n, "at most 14 fonts");
        for (const auto& other : fonts)
            if (other.letter == font.letter) fail(file.name, n, std::string("font ") + font.letter + " given twice");
        fonts.push_back(font);
    }
    return fonts;
}

// ---- checks across files ---------------------------------------------------------------------------------

void check_references(StationText& st) {
    std::set<std::string> artists;
    for (const auto& s : st.songs) {
        artists.insert(s.artist);
        if (!s.artist2.empty()) artists.insert(s.artist2);
    }
    // Accepts a theme's name or its number. The is_number test comes before std::stoi, which would
    // throw on a word and might overflow on a longer run of digits.
    auto theme_known = [&](const std::string& t) {
        return std::any_of(st.themes.begin(), st.themes.end(), [&](const Theme& x) {
            return x.name == t || (is_number(t) && std::stoi(t) == x.number);
        });
    };
    for (const auto& s : st.songs)
        for (const auto& t : s.themes)
            if (!theme_known(t)) fail("songs.tsv", s.line, "theme " + in_quotes(t) + " is not in themes.txt");
    for (const auto& c : st.clocks.clocks)
        for (const auto& seg : c.segments)
            for (const auto& p : seg) {
                if (p.category != ' ' && p.category != '*' && category_number(st.names, p.category) == 0)
                    fail("clocks.txt", p.line, std::string("\"") + p.category + "\" is no category of categories.txt");
                if (!p.artist.empty() && !artists.contains(p.artist))
                    fail("clocks.txt", p.line, "artist " + in_quotes(p.artist) + " sings no song of songs.tsv");
                if (!p.theme.empty() && !theme_known(p.theme))
                    fail("clocks.txt", p.line, "theme " + in_quotes(p.theme) + " is not in themes.txt");
            }
    // Key 0 names no clock and is skipped. The map holds the first line of week.txt that uses each
    // key, so the message points there.
    for (const auto& [key, line] : st.clocks.clock_lines)
        if (key != 0 && std::none_of(st.clocks.clocks.begin(), st.clocks.clocks.end(),
                                     [&](const Clock& c) { return c.key == key; }))
            fail("week.txt", line, "clock " + std::to_string(key) + " is not defined in clocks.txt");
    for (const auto& [number, line] : st.clocks.format_lines) {
        // Format 0 means that none was given, and such hours run on format 1, so format 1 is the
        // one looked for.
        int n = number == 0 ? 1 : number;
        if (std::none_of(st.formats.begin(), st.formats.end(), [&](const Format& x) { return x.number == n; }))
            fail("week.txt", line, "format " + std::to_string(n) + " is not defined in formats.txt");
    }
    for (const auto& c : st.clocks.clocks)
        for (const auto& b : c.breaks)
            if (b.text.starts_with("$") && !st.clocks.default_breaks.contains(std::stoi(b.text.substr(1, 2))))
                fail("clocks.txt", b.line, "default break text " + b.text.substr(0, 3) + " is not given");
    bool format_1_defined =
        std::any_of(st.formats.begin(), st.formats.end(), [](const Format& x) { return x.number == 1; });
    // Looks at the hours themselves, since an hour that week.txt never mentions has no line to
    // report. One hour left at 0 is enough to require format 1.
    for (const auto& day : st.clocks.week_format)
        if (!format_1_defined && std::count(day.begin(), day.end(), 0) > 0)
            fail("formats.txt", 0, "defines no format 1, the format of the hours that week.txt gives none");
    // Counts distinct pairs over all formats together: an artist limited in category A by two
    // formats counts once, but the same artist under A and under * counts twice.
    std::set<std::pair<std::string, char>> specials;
    for (const auto& fmt : st.formats)
        for (const auto& s : fmt.specials) {
            if (!artists.contains(s.artist))
                fail("formats.txt", s.line, "artist " + in_quotes(s.artist) + " sings no song of songs.tsv");
            specials.insert({s.artist, s.category});
        }
    if (specials.size() > 144) fail("formats.txt", 0, "names more than 144 special artists");
    if (st.settings.highest_cart != 0)
        for (const auto& s : st.songs)
            if (s.cart > st.settings.highest_cart)
                fail("songs.tsv", s.line, "cart " + std::to_string(s.cart) + " is above the highest cart of station.txt");
}

}  // namespace

// The comparison is exact and read_names stores letters in upper case, so a lower-case letter
// gives 0.
int category_number(const Names& names, char letter) {
    for (std::size_t i = 0; i < names.categories.size(); ++i)
        if (names.categories[i].letter == letter) return static_cast<int>(i) + 1;
    return 0;
}

// Names must be read before songs and formats, whose readers receive them. The blank format 1 has
// to be added before check_references, which would otherwise refuse hours that rely on format 1 in
// a directory without formats.
StationText read_station_text(const std::filesystem::path& dir) {
    if (!std::filesystem::is_directory(dir)) fail(dir.string(), 0, "is not a directory");
    StationText st;
    st.dir = dir;
    st.settings = read_settings(dir);
    st.names = read_names(dir);
    st.songs = read_songs(dir, st.names);
    st.themes = read_themes(dir);
    read_week(dir, st.clocks);
    read_clocks(dir, st.clocks);
    st.formats = read_formats(dir, st.names);
    st.fonts = read_fonts(dir, st.has_fonts);
    if (st.formats.empty()) st.formats.push_back(blank_format(1, 0));  // no formats.txt: no rule applied
    check_references(st);
    return st;
}

}  // namespace kad::station
