#include "tools/station/station_text.h"

#include <algorithm>
#include <ctime>
#include <functional>
#include <cstring>
#include <set>

#include "data/musical_keys.h"
#include "data/rule_names.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

constexpr int MAX_NAME = 24;

// ---- station.txt ----------------------------------------------------------------------------------------

Date parse_date(const std::string& word, const std::string& file, int line) {
    // 2026-12-29
    if (word.size() != 10 || word[4] != '-' || word[7] != '-')
        fail(file, line, "a date must be written YYYY-MM-DD or today, not \"" + word + "\"");
    Date d;
    d.year = number_in(word.substr(0, 4), 1973, 2072, "the year", file, line);
    d.month = number_in(word.substr(5, 2), 1, 12, "the month", file, line);
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int last = days[d.month - 1];
    if (d.month == 2 && d.year % 4 != 0) last = 28;
    d.day = number_in(word.substr(8, 2), 1, last, "the day of the month", file, line);
    return d;
}

std::optional<Date> parse_date_or_today(const std::string& value, const std::string& file, int line) {
    if (key_form(value) == "today") return std::nullopt;
    return parse_date(value, file, line);
}

bool yes_no(const std::string& value, const std::string& file, int line) {
    auto v = key_form(value);
    if (v == "yes" || v == "y") return true;
    if (v == "no" || v == "n") return false;
    fail(file, line, "must be yes or no, not \"" + value + "\"");
}

char one_letter(const std::string& value, const std::string& what, const std::string& file, int line) {
    if (value.size() != 1) fail(file, line, what + " must be one character, not \"" + value + "\"");
    return value[0];
}

// A daypart boundary as the station keeps it: an hour number and its mark letter.
void parse_daypart(const std::string& word, int& hour, char& mark, const std::string& file, int line) {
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

// The hour numbers 1..49 that the stored boundaries stand for, as the programs turn them.
std::array<int, 5> daypart_hour_numbers(const std::array<int, 5>& hours, const std::string& marks) {
    std::array<int, 5> out{};
    for (int i = 0; i < 5; ++i) {
        char m = marks[static_cast<std::size_t>(i)];
        int h = hours[static_cast<std::size_t>(i)];
        int v = m == 'M' ? (i == 4 ? 25 : 1) : m == 'N' ? 13 : m == 'P' ? h + 13 : h + 1;
        if (i > 0 && v < out[static_cast<std::size_t>(i - 1)]) v += 24;
        out[static_cast<std::size_t>(i)] = v;
    }
    return out;
}

Settings read_settings(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "station.txt", true);
    Settings s;
    std::set<std::string> seen;
    for (const auto& [n, text] : file.lines) {
        auto eq = text.find('=');
        if (eq == std::string::npos) fail(file.name, n, "a setting is written name = value");
        auto key = key_form(text.substr(0, eq));
        auto value = trim(text.substr(eq + 1));
        if (!seen.insert(key).second) fail(file.name, n, "\"" + key + "\" is set twice");
        const std::string& f = file.name;
        if (key == "call letters") {
            if (value.empty() || value.size() > 4) fail(f, n, "call letters are one to four characters");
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
            if (dot == std::string::npos || value.size() - dot != 3)
                fail(f, n, "the data version is written nn.nn, such as 1.00");
            s.data_version = number_in(value.substr(0, dot), 0, 99, "the data version", f, n) * 100 +
                             number_in(value.substr(dot + 1), 0, 99, "the data version", f, n);
        } else if (key == "pattern types") {
            s.pattern_types = yes_no(value, f, n) ? 1 : 0;
        } else if (key == "dayparts") {
            auto w = words(value, f, n);
            if (w.size() != 5) fail(f, n, "dayparts are five starting hours, such as 6am 10am 3pm 7pm midnight");
            for (int i = 0; i < 5; ++i)
                parse_daypart(w[static_cast<std::size_t>(i)], s.daypart_hours[static_cast<std::size_t>(i)],
                              s.daypart_marks[static_cast<std::size_t>(i)], f, n);
            auto hours = daypart_hour_numbers(s.daypart_hours, s.daypart_marks);
            for (int i = 1; i < 5; ++i)
                if (hours[static_cast<std::size_t>(i)] == hours[static_cast<std::size_t>(i - 1)])
                    fail(f, n, "two dayparts start at the same hour");
            if (hours[4] - hours[0] >= 24) fail(f, n, "the five dayparts must fit in one day");
        } else if (key == "base date") {
            s.base_date = parse_date_or_today(value, f, n);
        } else if (key == "backup date") {
            s.backup_date = parse_date_or_today(value, f, n);
        } else if (key == "highest cart") {
            s.highest_cart = number_in(value, 1, 7500, "the highest cart", f, n);
        } else {
            fail(f, n, "unknown setting \"" + key + "\"");
        }
    }
    return s;
}

// ---- categories.txt --------------------------------------------------------------------------------------

std::string name_text(const std::vector<std::string>& w, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

Names read_names(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "categories.txt", true);
    const std::string& f = file.name;
    Names names;
    std::string section;
    std::set<int> moods, types, sounds;
    for (const auto& [n, text] : file.lines) {
        auto t = trim(text);
        if (t.front() == '[') {
            if (t.back() != ']') fail(f, n, "a section name ends with ]");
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
            if (w[0].size() != 1 || !std::isalnum(static_cast<unsigned char>(w[0][0])))
                fail(f, n, "a category letter is one letter or digit, not \"" + w[0] + "\"");
            Category c;
            c.line = n;
            c.letter = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0])));
            c.pass = number_in(w[1], 0, 99, "the pass number", f, n);
            c.name = upper(name_text(w, 2));
            if (c.name.size() > 12) fail(f, n, "a category name is at most 12 characters");
            for (const auto& other : names.categories)
                if (other.letter == c.letter) fail(f, n, std::string("category ") + c.letter + " is named twice");
            if (names.categories.size() == 14) fail(f, n, "a station has at most 14 categories");
            names.categories.push_back(c);
        } else if (section == "roles") {
            if (w.size() < 2 || w[0].size() > 2) fail(f, n, "a role is written: code (two characters) name");
            Role r{upper(w[0]), upper(name_text(w, 1))};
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
                k = std::toupper(static_cast<unsigned char>(w[0][0])) - 'A' + 1;
            } else {
                k = number_in(w[0], 1, hi, section == "moods" ? "a mood intensity" : "a song type", f, n);
            }
            auto& seen = section == "moods" ? moods : section == "types" ? types : sounds;
            if (!seen.insert(k).second) fail(f, n, w[0] + " is named twice");
            auto name = upper(name_text(w, 1));
            if (name.size() > 12) fail(f, n, "a name is at most 12 characters");
            auto i = static_cast<std::size_t>(k - 1);
            (section == "moods" ? names.moods[i] : section == "types" ? names.types[i] : names.sounds[i]) = name;
        }
    }
    if (names.categories.empty()) fail(f, 0, "names no category");
    return names;
}

// ---- songs.tsv -------------------------------------------------------------------------------------------

int parse_key(const std::string& word, const std::string& file, int line) {
    if (word.empty()) return 0;
    // "A", "F#", "Bb", "Am", "Ebm": the note, then 'm' for a minor key.
    bool minor = word.size() >= 2 && word.back() == 'm';
    std::string note = minor ? word.substr(0, word.size() - 1) : word;
    Byte code = 0;
    if (!note.empty() && note.size() <= 2) {
        note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
        note.resize(2, ' ');
        code = key_code(Text<3>(note + (minor ? "m" : "M")));
    }
    if (code == 0) fail(file, line, "\"" + word + "\" is no musical key; write C, F#, Bb, or Am for minor");
    return code;
}

int parse_tempo(const std::string& word, const std::string& file, int line) {
    if (word.empty()) return 0;
    auto w = upper(word);
    auto speed = [&](char c) {
        if (c == 'S') return 1;
        if (c == 'M') return 2;
        if (c == 'F') return 3;
        fail(file, line, "a tempo is two letters S, M or F (opening and closing), not \"" + word + "\"");
    };
    if (w.size() != 2) speed('?');
    return (speed(w[0]) - 1) * 3 + speed(w[1]);
}

int parse_timbre(const std::string& word, const std::string& file, int line) {
    if (word.empty()) return 0;
    if (word.size() != 2 || word[0] < '1' || word[0] > '5' || word[1] < '1' || word[1] > '5')
        fail(file, line, "a timbre is two digits 1 to 5 (opening and closing), not \"" + word + "\"");
    return (word[0] - '1') * 5 + (word[1] - '0');
}

// "all:0-5;sat:22-23": the clock hours in which the song is held back, by day type.
std::array<Byte, 9> parse_hold(const std::string& text, const std::string& file, int line) {
    std::array<Byte, 9> masks{};
    std::string rest = text;
    while (!trim(rest).empty()) {
        auto semi = rest.find(';');
        std::string group = trim(rest.substr(0, semi));
        rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
        auto colon = group.find(':');
        if (colon == std::string::npos)
            fail(file, line, "hours held back are written days:hours, such as all:0-5 or sat:6-9,22");
        std::vector<int> rows;
        std::string days = key_form(group.substr(0, colon));
        for (std::size_t p = 0; p <= days.size();) {
            auto plus = days.find('+', p);
            auto d = trim(days.substr(p, plus == std::string::npos ? std::string::npos : plus - p));
            if (d == "all") rows.insert(rows.end(), {0, 1, 2});
            else if (d == "wk" || d == "weekdays") rows.push_back(0);
            else if (d == "sat") rows.push_back(1);
            else if (d == "sun") rows.push_back(2);
            else fail(file, line, "days of held-back hours are wk, sat, sun or all, not \"" + d + "\"");
            if (plus == std::string::npos) break;
            p = plus + 1;
        }
        std::string hours = group.substr(colon + 1);
        for (std::size_t p = 0; p <= hours.size();) {
            auto comma = hours.find(',', p);
            auto range = trim(hours.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
            auto dash = range.find('-');
            int lo = number_in(range.substr(0, dash), 0, 23, "a held-back clock hour", file, line);
            int hi = dash == std::string::npos ? lo
                                                : number_in(range.substr(dash + 1), 0, 23, "a held-back clock hour",
                                                            file, line);
            if (hi < lo) fail(file, line, "the hour range " + range + " runs backwards");
            for (int clock_hour = lo; clock_hour <= hi; ++clock_hour)
                for (int row : rows)
                    masks[static_cast<std::size_t>(row * 3 + clock_hour / 8)] |=
                        static_cast<Byte>(0x80 >> (clock_hour % 8));
            if (comma == std::string::npos) break;
            p = comma + 1;
        }
    }
    return masks;
}

std::array<Byte, 6> parse_appeal(const std::string& text, const std::string& file, int line) {
    std::array<Byte, 6> out{};
    std::string digits;
    for (char c : text)
        if (c != ' ') digits.push_back(c);
    if (digits.empty()) return out;
    if (digits.size() != 12 || !is_number(digits.substr(0, 6)) || !is_number(digits.substr(6)))
        fail(file, line, "audience appeal is six pairs of digits, such as 55 64 73 82 41 20");
    for (std::size_t a = 0; a < 6; ++a)
        out[a] = static_cast<Byte>((digits[2 * a] - '0') * 10 + (digits[2 * a + 1] - '0'));
    return out;
}

std::string checked_name(const std::string& value, const std::string& what, const std::string& file, int line) {
    auto v = trim(value);
    if (v.size() > MAX_NAME) fail(file, line, what + " is longer than 24 characters: \"" + v + "\"");
    return v;
}

std::vector<Song> read_songs(const std::filesystem::path& dir, const Names& names) {
    auto file = read_text_file(dir, "songs.tsv", true, true);
    const std::string& f = file.name;
    if (file.lines.empty()) fail(f, 0, "holds no header line");
    static const std::vector<std::string> known = {
        "cart", "title", "artist", "artist2", "album", "label", "cat", "level", "packet", "length",
        "tempo", "timbre", "mood", "key_in", "key_out", "sounds", "role", "type", "opener", "end",
        "hold", "appeal", "group", "themes"};
    std::map<std::string, std::size_t> column;
    {
        const auto& [n, text] = file.lines.front();
        std::size_t i = 0;
        for (std::size_t p = 0; p <= text.size(); ++i) {
            auto tab = text.find('\t', p);
            auto name = key_form(text.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
            if (std::find(known.begin(), known.end(), name) == known.end())
                fail(f, n, "unknown column \"" + name + "\"");
            if (!column.emplace(name, i).second) fail(f, n, "column \"" + name + "\" is named twice");
            if (tab == std::string::npos) break;
            p = tab + 1;
        }
        for (const char* need : {"cart", "title", "artist", "cat", "level", "length"})
            if (!column.contains(need)) fail(f, n, std::string("the header has no column \"") + need + "\"");
    }
    std::vector<Song> songs;
    std::map<int, int> cart_lines;
    for (std::size_t li = 1; li < file.lines.size(); ++li) {
        const auto& [n, text] = file.lines[li];
        std::vector<std::string> cells;
        for (std::size_t p = 0; p <= text.size();) {
            auto tab = text.find('\t', p);
            cells.push_back(trim(text.substr(p, tab == std::string::npos ? std::string::npos : tab - p)));
            if (tab == std::string::npos) break;
            p = tab + 1;
        }
        if (cells.size() > column.size())
            fail(f, n, "has " + std::to_string(cells.size()) + " columns, the header " +
                           std::to_string(column.size()));
        auto cell = [&](const char* name) -> std::string {
            auto it = column.find(name);
            return it == column.end() || it->second >= cells.size() ? std::string() : cells[it->second];
        };
        Song s;
        s.line = n;
        s.cart = number_in(cell("cart"), 1, 7500, "the cart", f, n);
        if (auto [it, fresh] = cart_lines.emplace(s.cart, n); !fresh)
            fail(f, n, "cart " + std::to_string(s.cart) + " is also on line " + std::to_string(it->second));
        s.title = upper(checked_name(cell("title"), "the title", f, n));
        if (s.title.empty()) fail(f, n, "the song has no title");
        s.artist = upper(checked_name(cell("artist"), "the artist", f, n));
        if (s.artist.empty()) fail(f, n, "the song has no artist");
        s.artist2 = upper(checked_name(cell("artist2"), "the second artist", f, n));
        s.album = upper(checked_name(cell("album"), "the album", f, n));
        if (auto label = upper(cell("label")); !label.empty()) {
            auto dash = label.find('-');
            s.label_code = label.substr(0, dash);
            s.label_sub = dash == std::string::npos ? "" : label.substr(dash + 1);
            if (s.label_code.empty() || s.label_code.size() > 4 || s.label_sub.size() > 2)
                fail(f, n, "a label is an album code of up to four characters and, after a dash, up to two more");
        }
        auto cat = upper(cell("cat"));
        if (cat.size() != 1 || category_number(names, cat[0]) == 0)
            fail(f, n, "\"" + cat + "\" is no category of categories.txt");
        s.category = cat[0];
        s.level = number_in(cell("level"), 1, 3, "the level", f, n);
        if (auto p = cell("packet"); !p.empty()) {
            int cn = category_number(names, s.category);
            s.packet = number_in(p, 0, cn <= 2 ? 245 : 35, "the packet slot", f, n);
            if (s.packet > 35 && s.level != 1) fail(f, n, "packet slots above 35 hold level 1 songs only");
        }
        s.length = minutes_seconds(cell("length"), 32767, "the length", f, n);
        s.tempo = parse_tempo(cell("tempo"), f, n);
        s.timbre = parse_timbre(cell("timbre"), f, n);
        if (auto m = cell("mood"); !m.empty()) s.mood = number_in(m, 0, 5, "the mood intensity", f, n);
        s.key_in = parse_key(cell("key_in"), f, n);
        s.key_out = parse_key(cell("key_out"), f, n);
        s.sounds = upper(cell("sounds"));
        if (s.sounds.size() > 4 || !std::all_of(s.sounds.begin(), s.sounds.end(), [](char c) {
                return c >= 'A' && c <= 'Z';
            }))
            fail(f, n, "sound codes are up to four letters A to Z, not \"" + s.sounds + "\"");
        s.role = upper(cell("role"));
        if (s.role.size() > 2) fail(f, n, "a role is two characters");
        if (!s.role.empty()) {
            s.role.resize(2, ' ');
            bool known_role = std::any_of(names.roles.begin(), names.roles.end(),
                                          [&](const Role& r) { return r.code == s.role; });
            if (!known_role) fail(f, n, "role \"" + trim(s.role) + "\" is not named in categories.txt");
        }
        if (auto t = cell("type"); !t.empty()) s.type = number_in(t, 0, 4, "the song type", f, n);
        if (auto o = upper(cell("opener")); !o.empty()) s.opener = one_letter(o, "the opener", f, n);
        if (auto e = cell("end"); !e.empty()) s.end = one_letter(e, "the end mark", f, n);
        s.hold = parse_hold(cell("hold"), f, n);
        s.appeal = parse_appeal(cell("appeal"), f, n);
        if (auto g = upper(cell("group")); !g.empty()) {
            if (g.size() != 1 || g[0] < 'A' || g[0] > 'Z') fail(f, n, "an artist group is one letter A to Z");
            s.group = g[0] - 'A' + 1;
        }
        if (auto themes = cell("themes"); !themes.empty()) {
            for (std::size_t p = 0; p <= themes.size();) {
                auto comma = themes.find(',', p);
                auto t = upper(trim(themes.substr(p, comma == std::string::npos ? std::string::npos : comma - p)));
                if (!t.empty()) s.themes.push_back(t);
                if (comma == std::string::npos) break;
                p = comma + 1;
            }
            if (s.themes.size() > 10) fail(f, n, "a song carries at most 10 themes");
        }
        songs.push_back(s);
    }
    if (songs.empty()) fail(f, 0, "holds no song");
    return songs;
}

// ---- week.txt --------------------------------------------------------------------------------------------

std::vector<int> parse_days(const std::string& spec, const std::string& file, int line) {
    static const char* names[] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};
    auto day = [&](const std::string& d) {
        for (int i = 0; i < 7; ++i)
            if (d == names[i]) return i;
        fail(file, line, "\"" + d + "\" is no day; write mon to sun, a range such as mon-fri, or all");
    };
    std::vector<int> out;
    auto s = key_form(spec);
    if (s == "all") return {0, 1, 2, 3, 4, 5, 6};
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

void read_week(const std::filesystem::path& dir, Clocks& clocks) {
    auto file = read_text_file(dir, "week.txt", false);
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
    auto file = read_text_file(dir, "clocks.txt", false);
    const std::string& f = file.name;
    Clock* clock = nullptr;
    auto finish = [&](int n) {
        if (!clock) return;
        int positions = 0;
        for (const auto& s : clock->segments) positions += static_cast<int>(s.size());
        if (positions == 0) fail(f, clock->line, "clock " + std::to_string(clock->key) + " has no position");
        if (positions > 20) fail(f, clock->line, "clock " + std::to_string(clock->key) + " has more than 20 positions");
        if (clock->segments.size() > 12) fail(f, n, "a clock has at most 12 breaks with positions after them");
        int bytes = 0;
        for (const auto& b : clock->breaks) bytes += 10 + static_cast<int>(b.text.size());
        if (bytes > 512) fail(f, clock->line, "the break texts of this clock take more than 512 characters");
    };
    for (const auto& [n, text] : file.lines) {
        auto t = trim(text);
        auto w = words(t, f, n);
        if (t.front() == '[') {
            finish(n);
            if (t.back() != ']') fail(f, n, "a clock begins with [clock NUMBER name]");
            auto head = words(t.substr(1, t.size() - 2), f, n);
            if (head.size() < 2 || key_form(head[0]) != "clock") fail(f, n, "a clock begins with [clock NUMBER name]");
            Clock c;
            c.line = n;
            c.key = number_in(head[1], 1, 99, "a clock number", f, n);
            c.name = name_text(head, 2);
            for (const auto& other : clocks.clocks)
                if (other.key == c.key)
                    fail(f, n, "clock " + head[1] + " is also defined on line " + std::to_string(other.line));
            clocks.clocks.push_back(c);
            clock = &clocks.clocks.back();
            continue;
        }
        auto first = key_form(w[0]);
        if (first == "default") {
            if (w.size() < 2) fail(f, n, "a default break text is written: default NUMBER text");
            int k = number_in(w[1], 1, 20, "a default break text number", f, n);
            auto body = trim(t.substr(t.find(w[1]) + w[1].size()));
            if (body.size() > 46) fail(f, n, "a default break text is at most 46 characters");
            if (!clocks.default_breaks.emplace(k, upper(body)).second) fail(f, n, "default break text given twice");
            continue;
        }
        if (!clock) fail(f, n, "a position or break stands before the first [clock]");
        if (first == "break") {
            if (w.size() < 3) fail(f, n, "a break is written: break TIME LENGTH text, such as break 20:00 2:00 NEWS");
            Break b;
            b.time = minutes_seconds(w[1], 59 * 60 + 59, "the break time", f, n);
            b.length = minutes_seconds(w[2], 99 * 60 + 59, "the break length", f, n);
            b.text = upper(name_text(w, 3));
            if (b.text.size() > 50) fail(f, n, "a break text is at most 50 characters");
            if (b.text.starts_with("$")) {
                if (b.text.size() < 3 || !is_number(b.text.substr(1, 2)))
                    fail(f, n, "a default break text is named $ and two digits, such as $02");
                int k = std::stoi(b.text.substr(1, 2));
                if (k < 1 || k > 20) fail(f, n, "default break texts are numbered 1 to 20");
            }
            if (clock->breaks.size() > clock->segments.size())
                fail(f, n, "two breaks follow each other with no position between them");
            if (clock->breaks.size() == 13) fail(f, n, "a clock has at most 13 breaks");
            clock->breaks.push_back(b);
            continue;
        }
        // A position: CATEGORY LEVEL [name=value ...]
        if (clock->breaks.empty()) fail(f, n, "a clock begins with a break before its first position");
        if (clock->breaks.size() > clock->segments.size()) clock->segments.emplace_back();
        if (clock->breaks.size() < clock->segments.size())
            fail(f, n, "a position follows the closing break; a clock has one break after its last segment");
        ClockPosition p;
        p.line = n;
        auto cat = upper(w[0]);
        if (cat.size() != 1) fail(f, n, "a position begins with a category letter, * (any) or - (unused)");
        p.category = cat[0] == '-' ? ' ' : cat[0];
        if (w.size() < 2) fail(f, n, "a position is written: CATEGORY LEVEL, and its requests");
        if (w[1] != "1" && w[1] != "2" && w[1] != "3" && w[1] != "*")
            fail(f, n, "the requested level is 1, 2, 3 or *, not \"" + w[1] + "\"");
        p.level = w[1][0];
        for (std::size_t i = 2; i < w.size(); ++i) {
            auto eq = w[i].find('=');
            if (eq == std::string::npos) fail(f, n, "a request is written name=value, not \"" + w[i] + "\"");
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
                if (value.empty() || value.size() > 2 || value[0] < '1' || value[0] > '5' ||
                    (value.size() == 2 && value[1] != 'N' && value[1] != 'P' && (value[1] < '1' || value[1] > '5')))
                    fail(f, n, "a mood request is a digit 1 to 5, alone or followed by N, P or a second digit");
                p.mood = value;
            } else if (key == "artist") p.artist = value;
            else if (key == "theme") p.theme = value;
            else if (key == "sound") {
                if (value.empty() || value.size() > 2) fail(f, n, "a sound request is one or two characters");
                p.sound = value;
            } else fail(f, n, "unknown request \"" + key + "\"");
        }
        if (!p.artist.empty() && !p.theme.empty()) fail(f, n, "a position requests an artist or a theme, not both");
        clock->segments.back().push_back(p);
    }
    finish(0);
}

// ---- themes.txt and fonts.txt ----------------------------------------------------------------------------

std::vector<Theme> read_themes(const std::filesystem::path& dir) {
    auto file = read_text_file(dir, "themes.txt", false);
    std::vector<Theme> themes;
    for (const auto& [n, text] : file.lines) {
        auto w = words(text, file.name, n);
        if (w.size() < 2) fail(file.name, n, "a theme is written: NUMBER name");
        Theme t{number_in(w[0], 1, 990, "a theme number", file.name, n), upper(name_text(w, 1))};
        if (t.name.size() > 12) fail(file.name, n, "a theme name is at most 12 characters");
        for (const auto& other : themes)
            if (other.number == t.number || other.name == t.name) fail(file.name, n, "theme given twice");
        themes.push_back(t);
    }
    return themes;
}

std::vector<Font> read_fonts(const std::filesystem::path& dir, bool& present) {
    auto file = read_text_file(dir, "fonts.txt", false);
    present = file.present;
    std::vector<Font> fonts;
    for (const auto& [n, text] : file.lines) {
        auto w = words(text, file.name, n);
        if (w[0].size() != 1) fail(file.name, n, "a font is written: LETTER bytes (decimal, or ESC)");
        Font font{static_cast<char>(std::toupper(static_cast<unsigned char>(w[0][0]))), {}};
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

// ---- formats.txt -----------------------------------------------------------------------------------------

struct FormatReader {
    const Names& names;
    const std::string f = "formats.txt";

    int category(const std::string& w, int n) const {
        int c = w.size() == 1 ? category_number(names, static_cast<char>(std::toupper(static_cast<unsigned char>(w[0]))))
                              : 0;
        if (c == 0) fail(f, n, "\"" + w + "\" is no category of categories.txt");
        return c;
    }
    // "A1": the list index 1..42 of category A, level 1.
    int list(const std::string& w, int n) const {
        if (w.size() != 2 || w[1] < '1' || w[1] > '3') fail(f, n, "a list is a category letter and a level, such as A1");
        return (category(w.substr(0, 1), n) - 1) * 3 + (w[1] - '0');
    }
    // "1d 3h 30m" -> days, hours, minutes.
    std::array<int, 3> separation(const std::vector<std::string>& w, std::size_t from, int n) const {
        std::array<int, 3> out{};
        if (from >= w.size()) fail(f, n, "a separation is written in days, hours and minutes, such as 1d 3h 30m");
        for (std::size_t i = from; i < w.size(); ++i) {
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
            if (c == '.') c = 'Y';
            if (!std::strchr(allowed, c)) fail(f, n, std::string("marks are . (allowed) or ") + allowed);
        }
        return v;
    }

    void line(Format& fmt, std::vector<char>& priority_columns, const std::vector<std::string>& w, int n) const {
        auto key = key_form(w[0]);
        auto need = [&](std::size_t count, const char* form) {
            if (w.size() != count) fail(f, n, std::string("write: ") + form);
        };
        if (is_number(w[0])) {
            if (priority_columns.empty()) fail(f, n, "a rule line needs a priorities header before it");
            int rule = number_in(w[0], 1, 35, "a rule number", f, n);
            if (w.size() < priority_columns.size() + 1) fail(f, n, "gives fewer priorities than the header has categories");
            std::size_t first = w.size() - priority_columns.size();
            for (std::size_t i = 0; i < priority_columns.size(); ++i) {
                int c = category(std::string(1, priority_columns[i]), n);
                fmt.priorities[static_cast<std::size_t>(rule - 1)][static_cast<std::size_t>(c - 1)] =
                    number_in(w[first + i], 0, 9, "a priority", f, n);
            }
            for (std::size_t i = 1; i < first; ++i)
                if (is_number(w[i])) fail(f, n, "gives more priorities than the header has categories");
            // A name after the number must be that rule's, so that a row cannot slip onto another rule.
            std::string given, named, written;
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
            priority_columns.clear();
            for (std::size_t i = 1; i < w.size(); ++i) {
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
            for (std::size_t k = 0; k < 3; ++k) table[k][static_cast<std::size_t>(list(w[1], n) - 1)] = sep[k];
        } else if (key == "maxpri") {
            need(3, "maxpri CATEGORY priority");
            fmt.maxpri[static_cast<std::size_t>(category(w[1], n) - 1)] = number_in(w[2], 0, 9, "a priority", f, n);
        } else if (key == "policy") {
            if (w.size() < 3) fail(f, n, "write: policy CATEGORY name=value ...");
            auto& p = fmt.policy[static_cast<std::size_t>(category(w[1], n) - 1)];
            static const std::vector<std::string> keys = {"dprot", "hrrot", "", "title", "artist", "relaxed",
                                                          "album", "ycart", "ytitle", "yartist", "lastplay"};
            for (std::size_t i = 2; i < w.size(); ++i) {
                auto eq = w[i].find('=');
                auto k = key_form(w[i].substr(0, eq));
                auto at = std::find(keys.begin(), keys.end(), k);
                if (eq == std::string::npos || k.empty() || at == keys.end())
                    fail(f, n, "unknown policy \"" + w[i] + "\"");
                auto idx = static_cast<std::size_t>(at - keys.begin());
                bool window = idx >= 3 && idx <= 6;  // kept in steps of five minutes
                int v = number_in(w[i].substr(eq + 1), 0, window ? 1275 : 255, k, f, n);
                if (window && v % 5 != 0) fail(f, n, k + " is a window in minutes, a multiple of 5");
                p[idx] = window ? v / 5 : v;
            }
        } else if (key == "group") {
            need(4, "group LETTER strict relaxed (minutes)");
            if (w[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(w[1][0])))
                fail(f, n, "an artist group is a letter A to Z");
            auto& g = fmt.group_windows[static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(w[1][0])) - 'A')];
            g[0] = number_in(w[2], 0, 32767, "a window", f, n);
            g[1] = number_in(w[3], 0, 32767, "a window", f, n);
        } else if (key == "sound" || key == "relaxed-sound") {
            if (w.size() != 3 && !(w.size() == 4 && key_form(w[2]) == "run"))
                fail(f, n, "write: " + key + " LETTER minutes, or " + key + " LETTER run COUNT");
            if (w[1].size() != 1 || !std::isalpha(static_cast<unsigned char>(w[1][0])))
                fail(f, n, "a sound code is a letter A to Z");
            auto& table = key == "sound" ? fmt.sound_limits : fmt.relaxed_sound_limits;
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
            s.artist = upper(name_text(w, 3));
            auto same = std::find_if(fmt.specials.begin(), fmt.specials.end(), [&](const Special& x) {
                return x.artist == s.artist && x.category == s.category;
            });
            if (same != fmt.specials.end()) *same = s;  // a copied format changes the limit
            else fmt.specials.push_back(s);
        } else if (key == "tempo") {
            need(3, "tempo FROM nine marks, such as tempo SS .....NNB.");
            int from = parse_tempo(w[1], f, n);
            auto row = flags(w[2], 9, "YNB", n);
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
            fmt.mood_limits[2] = number_in(w[3], 0, 9, "a mood fall", f, n) * 10 + number_in(w[4], 0, 9, "a mood rise", f, n);
        } else if (key == "type") {
            need(6, "type FROM four values");
            int a = number_in(w[1], 1, 4, "a song type", f, n);
            for (std::size_t b = 0; b < 4; ++b)
                fmt.type_table[static_cast<std::size_t>((a - 1) * 4) + b] = number_in(w[2 + b], 0, 255, "a type value", f, n);
        } else if (key == "role") {
            need(3, "role CODE longest-run");
            auto code = upper(w[1]);
            code.resize(2, ' ');
            if (std::none_of(names.roles.begin(), names.roles.end(), [&](const Role& r) { return r.code == code; }))
                fail(f, n, "role \"" + w[1] + "\" is not named in categories.txt");
            fmt.role_limits[code] = number_in(w[2], 0, 255, "a longest run", f, n);
        } else if (key == "conditional") {
            need(3, "conditional AFTERNOON-HOUR eight marks, one per morning hour 5 to 12");
            int hour = number_in(w[1], 13, 20, "an afternoon clock hour", f, n);
            auto row = flags(w[2], 8, "YN", n);
            std::copy(row.begin(), row.end(), fmt.conditional.begin() + (hour - 13) * 8);
        } else {
            fail(f, n, "unknown line \"" + w[0] + "\"");
        }
    }
};

Format blank_format(int number, int line) {
    Format fmt;
    fmt.number = number;
    fmt.line = line;
    fmt.tempo_table.fill('Y');
    fmt.timbre_table.fill('Y');
    fmt.conditional.fill('Y');
    return fmt;
}

std::vector<Format> read_formats(const std::filesystem::path& dir, const Names& names) {
    auto file = read_text_file(dir, "formats.txt", false);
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
                fmt = *it;
                fmt.number = number;
                fmt.line = n;
            } else if (head.size() != 2) {
                fail(file.name, n, "a format begins with [format NUMBER] or [format NUMBER like OTHER]");
            }
            formats.push_back(fmt);
            columns.clear();
            continue;
        }
        if (formats.empty()) fail(file.name, n, "a line stands before the first [format]");
        reader.line(formats.back(), columns, words(t, file.name, n), n);
    }
    return formats;
}

// ---- checks across files ---------------------------------------------------------------------------------

void check_references(StationText& st) {
    std::set<std::string> artists;
    for (const auto& s : st.songs) {
        artists.insert(s.artist);
        if (!s.artist2.empty()) artists.insert(s.artist2);
    }
    auto theme_known = [&](const std::string& t) {
        return std::any_of(st.themes.begin(), st.themes.end(), [&](const Theme& x) {
            return x.name == t || (is_number(t) && std::stoi(t) == x.number);
        });
    };
    for (const auto& s : st.songs)
        for (const auto& t : s.themes)
            if (!theme_known(t)) fail("songs.tsv", s.line, "theme \"" + t + "\" is not in themes.txt");
    for (const auto& c : st.clocks.clocks)
        for (const auto& seg : c.segments)
            for (const auto& p : seg) {
                if (p.category != ' ' && p.category != '*' && category_number(st.names, p.category) == 0)
                    fail("clocks.txt", p.line, std::string("\"") + p.category + "\" is no category of categories.txt");
                if (!p.artist.empty() && !artists.contains(p.artist))
                    fail("clocks.txt", p.line, "artist \"" + p.artist + "\" sings no song of songs.tsv");
                if (!p.theme.empty() && !theme_known(p.theme))
                    fail("clocks.txt", p.line, "theme \"" + p.theme + "\" is not in themes.txt");
            }
    for (const auto& [key, line] : st.clocks.clock_lines)
        if (key != 0 && std::none_of(st.clocks.clocks.begin(), st.clocks.clocks.end(),
                                     [&](const Clock& c) { return c.key == key; }))
            fail("week.txt", line, "clock " + std::to_string(key) + " is not defined in clocks.txt");
    for (const auto& [number, line] : st.clocks.format_lines) {
        int n = number == 0 ? 1 : number;
        if (std::none_of(st.formats.begin(), st.formats.end(), [&](const Format& x) { return x.number == n; }))
            fail("week.txt", line, "format " + std::to_string(n) + " is not defined in formats.txt");
    }
    for (const auto& c : st.clocks.clocks)
        for (const auto& b : c.breaks)
            if (b.text.starts_with("$") && !st.clocks.default_breaks.contains(std::stoi(b.text.substr(1, 2))))
                fail("clocks.txt", c.line, "clock " + std::to_string(c.key) + " names default break text " +
                                               b.text.substr(0, 3) + ", which is not given");
    std::set<std::pair<std::string, char>> specials;
    for (const auto& fmt : st.formats)
        for (const auto& s : fmt.specials) {
            if (!artists.contains(s.artist))
                fail("formats.txt", s.line, "artist \"" + s.artist + "\" sings no song of songs.tsv");
            specials.insert({s.artist, s.category});
        }
    if (specials.size() > 144) fail("formats.txt", 0, "names more than 144 special artists");
    if (st.settings.highest_cart != 0)
        for (const auto& s : st.songs)
            if (s.cart > st.settings.highest_cart)
                fail("songs.tsv", s.line, "cart " + std::to_string(s.cart) + " is above the highest cart of station.txt");
}

}  // namespace

int category_number(const Names& names, char letter) {
    for (std::size_t i = 0; i < names.categories.size(); ++i)
        if (names.categories[i].letter == letter) return static_cast<int>(i) + 1;
    return 0;
}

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
    if (st.formats.empty()) st.formats.push_back(blank_format(1, 0));
    check_references(st);
    return st;
}

}  // namespace kad::station
