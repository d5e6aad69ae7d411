/*
 * Turns songs.tsv into a list of Song values, checking each cell on the way and failing with the
 * file and line at the first mistake. The header line is read first and fixes which place each
 * column has, so columns may come in any order and optional ones may be left out. Each later line
 * is then cut at its tabs and its cells are handed to small parsers that pack them into the codes
 * and bit masks a song carries. A map of the carts seen so far is shared by all the lines, to
 * catch a cart used twice.
 */
#include "tools/station/text_readers.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>
#include <map>
#include <set>

#include "data/musical_keys.h"
#include "tools/station/text_lines.h"

namespace kad::station {
namespace {

// Bounds titles, artists and albums alike. The message in checked_name spells the number out, so
// the two must change together.
constexpr int MAX_NAME = 24;
/// The longest song a record can hold: its length is a word of seconds.
constexpr int MOST_SONG_SECONDS = std::numeric_limits<decltype(SONG::SNGLEN)>::max();

// ---- songs.tsv -------------------------------------------------------------------------------------------

int parse_key(const std::string& word, const std::string& file, int line) {
    // An empty cell means no key and gives 0. A word that names no key must therefore fail below
    // instead of returning the 0 it gets.
    if (word.empty()) return 0;
    // "A", "F#", "Bb", "Am", "Ebm": the note, then 'm' for a minor key.
    bool minor = word.size() >= 2 && word.back() == 'm';
    std::string note = minor ? word.substr(0, word.size() - 1) : word;
    Byte code = 0;
    if (!note.empty() && note.size() <= 2) {
        note[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
        // Padding the note to two characters puts the mode letter third in every case: "Am"
        // becomes "A m", "F#" becomes "F#M" and "Ebm" stays "Ebm".
        note.resize(2, ' ');
        code = key_code(Text<3>(note + (minor ? "m" : "M")));
    }
    if (code == 0) fail(file, line, in_quotes(word) + " is no musical key; write C, F#, Bb, or Am for minor");
    return code;
}

int parse_timbre(const std::string& word, const std::string& file, int line) {
    if (word.empty()) return 0;
    if (word.size() != 2 || word[0] < '1' || word[0] > '5' || word[1] < '1' || word[1] > '5')
        fail(file, line, "a timbre is two digits 1 to 5 (opening and closing), not " + in_quotes(word));
    // Numbers the 25 pairs from 1, leaving 0 for an empty cell: "11" gives 1, "35" gives 2 * 5 + 5
    // = 15 and "55" gives 25.
    return (word[0] - '1') * 5 + (word[1] - '0');
}

// "all:0-5;sat:22-23": the clock hours in which the song is held back, by day type.
std::array<Byte, 9> parse_hold(const std::string& text, const std::string& file, int line) {
    // Three rows of three bytes: weekdays, Saturday, Sunday. Each byte covers eight clock hours,
    // the earliest in its highest bit.
    std::array<Byte, 9> masks{};
    std::string rest = text;
    // Stopping at a blank rest lets a text end in a semicolon. An empty group between two
    // semicolons still fails, for want of a colon.
    while (!trim(rest).empty()) {
        auto semi = rest.find(';');
        std::string group = trim(rest.substr(0, semi));
        rest = semi == std::string::npos ? "" : rest.substr(semi + 1);
        auto colon = group.find(':');
        if (colon == std::string::npos)
            fail(file, line, "hours held back are written days:hours, such as all:0-5 or sat:6-9,22");
        std::vector<int> rows;
        std::string days = key_form(group.substr(0, colon));
        // With <= an empty list, or one ending in a plus, still gets a pass with a blank word,
        // which then fails as an unknown day. With < it would be passed over in silence.
        for (std::size_t p = 0; p <= days.size();) {
            auto plus = days.find('+', p);
            auto d = trim(days.substr(p, plus == std::string::npos ? std::string::npos : plus - p));
            if (d == "all") rows.insert(rows.end(), {0, 1, 2});
            else if (d == "wk" || d == "weekdays") rows.push_back(0);
            else if (d == "sat") rows.push_back(1);
            else if (d == "sun") rows.push_back(2);
            else fail(file, line, "days of held-back hours are wk, sat, sun or all, not " + in_quotes(d));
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
            // A range cannot run past midnight: 22-2 has to be written as 22-23,0-2.
            if (hi < lo) fail(file, line, "the hour range " + range + " runs backwards");
            // Bits are only ever added, so overlapping ranges and groups join up. "sat:22-23" sets
            // bits 6 and 7 of byte 1 * 3 + 2 = 5, making it 0x03; "all:0-5" makes bytes 0, 3 and 6
            // each 0xFC.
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
    // Blanks are dropped before the pairs are cut, so the digits may be written with or without
    // them. The pairs go by position alone, so a value below ten needs its leading zero, as in 05.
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
    // Trimming comes before measuring, so blanks around a name do not count against its length.
    auto v = trim(value);
    if (v.size() > MAX_NAME) fail(file, line, what + " is longer than 24 characters: " + in_quotes(v));
    return v;
}

// The pieces of a text between the separators, as written; a text without one is one piece.
std::vector<std::string> pieces(const std::string& text, char separator) {
    std::vector<std::string> out;
    // The <= keeps an empty last piece: "a", a tab and nothing more gives two pieces, and an empty
    // text gives one. Cells thus stay in step with their columns.
    for (std::size_t p = 0; p <= text.size();) {
        auto at = text.find(separator, p);
        out.push_back(text.substr(p, at == std::string::npos ? std::string::npos : at - p));
        if (at == std::string::npos) break;
        p = at + 1;
    }
    return out;
}

// The columns the header line names, each with its place; every one must be known and named once, and
// the six that every song needs must be there.
std::map<std::string, std::size_t> header_columns(const TextLine& header, const std::string& f) {
    // The cells are looked up by these names in song_of_line, so a new column has to be added in
    // both places.
    static const std::vector<std::string> known = {
        "cart", "title", "artist", "artist2", "album", "label", "cat", "level", "packet", "length",
        "tempo", "timbre", "mood", "key_in", "key_out", "sounds", "role", "type", "opener", "end",
        "hold", "appeal", "group", "themes"};
    const int n = header.number;
    std::map<std::string, std::size_t> column;
    std::vector<std::string> written = pieces(header.text, '\t');
    for (std::size_t i = 0; i < written.size(); ++i) {
        auto name = key_form(written[i]);
        if (std::find(known.begin(), known.end(), name) == known.end())
            fail(f, n,
                 "unknown column " + in_quotes(name) +
                     (name.find(' ') != std::string::npos ? "; the columns are separated by tabs, not blanks"
                                                          : ""));
        // emplace leaves an existing entry alone and reports false, which is how a repeated name
        // shows.
        if (!column.emplace(name, i).second) fail(f, n, "column " + in_quotes(name) + " is named twice");
    }
    // Once these are known to be there, song_of_line can use column.at on them without a throw. It
    // repeats the same six names, so keep the two lists alike.
    for (const char* need : {"cart", "title", "artist", "cat", "level", "length"})
        if (!column.contains(need)) fail(f, n, std::string("the header has no column \"") + need + "\"");
    return column;
}

// One song from its line; `cart_lines` holds the line of every cart read so far.
Song song_of_line(const TextLine& row, const std::string& f, const std::map<std::string, std::size_t>& column,
                  const Names& names, std::map<int, int>& cart_lines) {
    const int n = row.number;
    std::vector<std::string> cells = pieces(row.text, '\t');
    // Only a surplus of cells is an error in itself. A shorter line is allowed, and the columns it
    // leaves off at the end read as empty.
    if (cells.size() > column.size())
        fail(f, n, "has " + std::to_string(cells.size()) + " columns, the header " + std::to_string(column.size()));
    // A line short of columns with a blank in its cart, or short of a column every song needs and with
    // runs of blanks in it, was written with blanks where the tabs belong.
    const std::size_t cart_at = column.at("cart");
    bool blanks_for_tabs = cart_at < cells.size() && trim(cells[cart_at]).find(' ') != std::string::npos;
    const bool blank_runs = std::any_of(cells.begin(), cells.end(), [](const std::string& c) {
        return trim(c).find("  ") != std::string::npos;
    });
    for (const char* need : {"cart", "title", "artist", "cat", "level", "length"})
        if (column.at(need) >= cells.size() && blank_runs) blanks_for_tabs = true;
    // A line with its full number of cells is let through here even with a blank in its cart; the
    // checks of the single cells judge it.
    if (blanks_for_tabs && cells.size() < column.size())
        fail(f, n,
             "has " + std::to_string(cells.size()) + " of the header's " + std::to_string(column.size()) +
                 " columns; the columns are separated by tabs, not blanks");
    for (std::string& c : cells) c = trim(c);
    // A column the header lacks and one the line stops short of both read as empty, so the
    // optional fields below keep the values a new Song has.
    auto cell = [&](const char* name) -> std::string {
        auto it = column.find(name);
        return it == column.end() || it->second >= cells.size() ? std::string() : cells[it->second];
    };
    Song s;
    s.line = n;
    s.cart = number_in(cell("cart"), 1, 7500, "the cart", f, n);
    // The map keeps the line of a cart's first use, so the message can point back to it.
    if (auto [it, fresh] = cart_lines.emplace(s.cart, n); !fresh)
        fail(f, n, "cart " + std::to_string(s.cart) + " is also on line " + std::to_string(it->second));
    s.title = upper(checked_name(cell("title"), "the title", f, n));
    if (s.title.empty()) fail(f, n, "the song has no title");
    s.artist = upper(checked_name(cell("artist"), "the artist", f, n));
    if (s.artist.empty()) fail(f, n, "the song has no artist");
    s.artist2 = upper(checked_name(cell("artist2"), "the second artist", f, n));
    s.album = upper(checked_name(cell("album"), "the album", f, n));
    if (auto label = upper(cell("label")); !label.empty()) {
        // The split is at the first dash: "ABCD-12" gives code "ABCD" and sub "12", while "ABCD"
        // alone leaves the sub empty.
        auto dash = label.find('-');
        s.label_code = label.substr(0, dash);
        s.label_sub = dash == std::string::npos ? "" : label.substr(dash + 1);
        if (s.label_code.empty() || s.label_code.size() > 4 || s.label_sub.size() > 2)
            fail(f, n, "a label is an album code of up to four characters and, after a dash, up to two more");
    }
    auto cat = upper(cell("cat"));
    // A category_number of 0 means the letter is not in use. The size is tested first so that
    // cat[0] is never taken from an empty cell.
    if (cat.size() != 1 || category_number(names, cat[0]) == 0)
        fail(f, n, in_quotes(cat) + " is no category of categories.txt");
    s.category = cat[0];
    s.level = number_in(cell("level"), 1, 3, "the level", f, n);
    // The category and the level must be read before this, as both decide which slots are allowed:
    // categories numbered 1 and 2 go up to 245, the others up to 35.
    if (auto p = cell("packet"); !p.empty()) {
        int cn = category_number(names, s.category);
        s.packet = number_in(p, 0, cn <= 2 ? 245 : 35, "the packet slot", f, n);
        if (s.packet > 35 && s.level != 1) fail(f, n, "packet slots above 35 hold level 1 songs only");
    }
    s.length = minutes_seconds(cell("length"), MOST_SONG_SECONDS, "the length", f, n);
    s.tempo = parse_tempo(cell("tempo"), f, n);
    s.timbre = parse_timbre(cell("timbre"), f, n);
    if (auto m = cell("mood"); !m.empty()) s.mood = number_in(m, 0, 5, "the mood intensity", f, n);
    s.key_in = parse_key(cell("key_in"), f, n);
    s.key_out = parse_key(cell("key_out"), f, n);
    s.sounds = upper(cell("sounds"));
    if (s.sounds.size() > 4 || !std::all_of(s.sounds.begin(), s.sounds.end(), [](char c) {
            return c >= 'A' && c <= 'Z';
        }))
        fail(f, n, "sound codes are up to four letters A to Z, not " + in_quotes(s.sounds));
    s.role = upper(cell("role"));
    if (s.role.size() > 2) fail(f, n, "a role is two characters");
    if (!s.role.empty()) {
        // Codes are compared at two characters, so a one-letter role "F" is looked up as "F ".
        s.role.resize(2, ' ');
        bool known_role = std::any_of(names.roles.begin(), names.roles.end(),
                                      [&](const Role& r) { return r.code == s.role; });
        if (!known_role) fail(f, n, "role " + in_quotes(trim(s.role)) + " is not named in categories.txt");
    }
    if (auto t = cell("type"); !t.empty()) s.type = number_in(t, 0, 4, "the song type", f, n);
    if (auto o = upper(cell("opener")); !o.empty()) s.opener = one_letter(o, "the opener", f, n);
    if (auto e = cell("end"); !e.empty()) s.end = one_letter(e, "the end mark", f, n);
    s.hold = parse_hold(cell("hold"), f, n);
    s.appeal = parse_appeal(cell("appeal"), f, n);
    if (auto g = upper(cell("group")); !g.empty()) {
        if (g.size() != 1 || g[0] < 'A' || g[0] > 'Z') fail(f, n, "an artist group is one letter A to Z");
        // Groups count from 1, A giving 1 and Z giving 26.
        s.group = g[0] - 'A' + 1;
    }
    if (auto themes = cell("themes"); !themes.empty()) {
        for (const std::string& piece : pieces(themes, ',')) {
            auto t = upper(trim(piece));
            // Empty pieces are skipped, so a doubled or trailing comma does no harm and does not
            // count towards the limit of 10, the number of theme slots write_catalog fills for a
            // cart.
            if (!t.empty()) s.themes.push_back(t);
        }
        if (s.themes.size() > 10) fail(f, n, "a song carries at most 10 themes");
    }
    return s;
}

}  // namespace

std::vector<Song> read_songs(const std::filesystem::path& dir, const Names& names) {
    auto file = read_text_file(dir, "songs.tsv", {.required = true, .keep_hash = true, .by_column = true});
    const std::string& f = file.name;
    if (file.lines.empty()) fail(f, 0, "holds no header line");
    const TextLine& header = file.lines.front();
    // The header's own bad spot is reported before its names are read, or it could come out as an
    // unknown column instead.
    if (auto bad = file.bad.find(header.number); bad != file.bad.end())
        fail_holding(f, header.number, "", bad->second);
    const std::map<std::string, std::size_t> column = header_columns(header, f);
    // The names are kept in written order as well, because the map leads from name to place and
    // the report below needs the way back.
    const std::vector<std::string> names_written = pieces(header.text, '\t');
    std::vector<Song> songs;
    std::map<int, int> cart_lines;
    for (std::size_t li = 1; li < file.lines.size(); ++li) {
        const TextLine& row = file.lines[li];
        if (auto bad = file.bad.find(row.number); bad != file.bad.end()) {
            const std::size_t at = bad->second.at;
            // The tabs before the bad spot give its column: two tabs mean place 2, the third name
            // of the header. Beyond the last name the column is given by its number, counted from
            // 1.
            const auto place = static_cast<std::size_t>(
                std::count(row.text.begin(), row.text.begin() + static_cast<std::ptrdiff_t>(at), '\t'));
            const std::string name =
                place < names_written.size() ? key_form(names_written[place]) : std::to_string(place + 1);
            fail_holding(f, row.number, "column " + in_quotes(name) + " ", bad->second);
        }
        songs.push_back(song_of_line(row, f, column, names, cart_lines));
    }
    if (songs.empty()) fail(f, 0, "holds no song");
    return songs;
}

// Packs the two speeds as parse_timbre does, in base 3: "SM" gives 0 * 3 + 2 = 2, "FS" gives 2 * 3
// + 1 = 7, and an empty word gives 0.
int parse_tempo(const std::string& word, const std::string& file, int line) {
    if (word.empty()) return 0;
    auto w = upper(word);
    auto speed = [&](char c) {
        if (c == 'S') return 1;
        if (c == 'M') return 2;
        if (c == 'F') return 3;
        fail(file, line, "a tempo is two letters S, M or F (opening and closing), not " + in_quotes(word));
    };
    // The question mark is none of the three letters, so this call fails with the message above.
    // Without it "SMF" would pass as "SM".
    if (w.size() != 2) speed('?');
    return (speed(w[0]) - 1) * 3 + speed(w[1]);
}

}  // namespace kad::station
