/*
 * Reads the source of a form or help page and builds its FormDef. read_source goes through the
 * lines once and keeps drawings as rows and statements in a Reading; places and colours are
 * resolved after the last line, so a statement may stand before or after the drawing. Then the
 * drawing is converted, fields are placed on it, colours are laid over it, and the list region,
 * menu and window place are settled, each step using results of earlier ones. Mistakes are
 * gathered with their lines in the caller's list, and those found before the fields are placed end
 * the work there.
 */
#include "tools/formc/form_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "platform/cp437.h"

namespace kad::formc {

// The high digit of an attribute is the background and the low digit the character: 0x1F is white
// (F) on blue (1). paint_defaults looks up n, f and b for forms, N, F and B for help pages and i
// for both, so these letters must stay in the list.
const std::vector<PaletteColour>& standard_palette() {
    // Every colour here stays readable when the screen layer turns it to monochrome: a grey background
    // becomes reverse video, any other background black, and only the intensity bit survives.
    static const std::vector<PaletteColour> palette = {
        {'n', 0x17, "text: grey on blue (normal)"},
        {'f', 0x13, "frame: cyan on blue (normal)"},
        {'b', 0x1F, "titles and key names: white on blue (bright)"},
        {'w', 0x1E, "attention: yellow on blue (bright)"},
        {'i', 0x70, "input fields: black on grey (reverse)"},
        {'x', 0x00, "hidden: black on black (hidden)"},
        {'N', 0x30, "help text: black on cyan (normal)"},
        {'F', 0x31, "help frame: blue on cyan (normal)"},
        {'B', 0x3F, "help titles and key names: white on cyan (bright)"},
    };
    return palette;
}

// The first character decides the greatest length: "orders01" passes with 8 characters, while
// "ORDERS01" fails because a name that does not start in lower case has 6 at most.
bool valid_form_name(std::string_view name) {
    if (name.empty()) return false;
    bool lower = name[0] >= 'a' && name[0] <= 'z';
    if (name.size() > (lower ? 8u : 6u)) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

// The number is appended before the cut: "order" and 12 give "order12", but "ORDER" and 12 give
// "ORDER1". A number of 0 or less adds nothing.
std::string help_key(std::string_view help, int number) {
    std::string key(help);
    if (number > 0) key += std::to_string(number);
    bool lower = !key.empty() && key[0] >= 'a' && key[0] <= 'z';
    if (!lower && key.size() > 6) key.resize(6);
    return key;
}

namespace {

// The byte of the PC character set that shows a character, the glyphs of the low bytes included (a
// drawing may use its arrows and triangles).
std::optional<std::uint8_t> screen_byte(char32_t ch) {
    if (auto byte = unicode_to_cp437(ch)) return *byte;
    // Tries the low bytes by turning each back into its character. The loop starts at 1, so it
    // cannot answer NUL, the byte that ends a stored text.
    for (int b = 1; b < 0x20; ++b)
        if (cp437_to_unicode(static_cast<Byte>(b)) == ch) return static_cast<std::uint8_t>(b);
    if (cp437_to_unicode(0x7F) == ch) return std::uint8_t{0x7F};
    return std::nullopt;
}

// The single and double box-drawing bytes B3h-DAh: frames and rules.
bool is_box(std::uint8_t byte) {
    return byte >= 0xB3 && byte <= 0xDA;
}

struct Token {
    std::string text; // a quoted token holds code page 437 bytes, a bare one the source bytes
    // Keeps a quoted "over" apart from the keyword, and a quoted number from passing as a number.
    bool quoted = false;
};

// A field marker found in the drawing. The row counts from 1 and the column from 0; the width
// takes in the braces and underscores, and the line is that of the source, for messages.
struct Marker {
    std::string tag;
    int row = 0, column = 0, width = 0;
    int line = 0;
};

// A drawing line as it stands in the source, with the blanks at both ends, since these are cells
// too.
struct Row {
    int line = 0;
    std::string text;
};

// A rectangle to paint, or (when `over` is set) every place where a text is drawn.
struct Paint {
    char letter;
    // The column counts from 0 and the row from 1. All four are 0 when a text is given instead.
    int column, row, width, height;
    std::string over;
    int line;
};

// None means that no place has been read yet; field_statement does not store a field in that
// state.
enum class Placement { None, Marker, At, Over };

struct FieldStatement {
    FieldDef field; // name, flags, type, line; place and index still to come
    Placement placement = Placement::None;
    std::string tag;  // Marker
    std::string over; // Over: the drawn text the field lies on
    int length = 0;   // 0: from the marker or the text
    int index = 0;    // 0: not given
};

std::string describe_char(char32_t ch) {
    char buf[16];
    // Writes at least four digits, as in U+00A9 or U+1F600; even eight digits would fit the
    // buffer.
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(ch));
    return buf;
}

std::string not_in_charset(std::string_view glyph, char32_t ch) {
    std::string message = "\"";
    message.append(glyph);
    message += "\" (";
    message += describe_char(ch);
    message += ") is not in the PC character set";
    return message;
}

bool is_tag_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The whole text must be a decimal number: "12" gives 12, while "", "12a", "+5" and a value too
// large for an int give none. from_chars accepts a minus sign, so negative values need their own
// test.
std::optional<int> number(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// What the statements of one source have said so far; read_source() turns it into the form.
struct Reading {
    explicit Reading(std::vector<SourceError>& list) : errors(list), first_error(list.size()) {}

    // The caller's list, which may already hold the mistakes of other sources. That is why its
    // size is compared with first_error instead of being tested for zero.
    std::vector<SourceError>& errors;
    std::size_t first_error = 0; // errors before this source
    FormDef form;

    std::vector<Row> screen, colours, ignored; // ignored: a second drawing, read past
    int screen_line = 0, colours_line = 0;
    std::vector<Marker> markers;
    std::vector<FieldStatement> field_statements;
    // Starts as the standard palette; a colour statement adds a letter or replaces one.
    std::map<char, std::uint8_t> palette;
    std::vector<Paint> paints;
    // placed tells that a place line was seen, right or wrong; centred stays true until such a
    // line gives a valid column and row.
    bool placed = false, centred = true;
    int place_line = 0;
    int list_line = 0;
    // Stays empty when the region is given as four numbers.
    std::string list_tag;
    bool has_list = false;
};

// Records the mistake under the source's file name and returns, so the caller decides whether to
// go on. Functions that return nothing write "return error(...)" to report and leave in one step.
void error(Reading& reading, int line, std::string message) {
    reading.errors.push_back({reading.form.file, line, std::move(message)});
}

// Declared ahead because statement() lists the first two in its table and place_fields() calls the
// third before their definitions.
void field_statement(Reading& reading, int line, const std::vector<Token>& t);
void text_statement(Reading& reading, int line, const std::vector<Token>& t);
void add_field(Reading& reading, FieldDef f, int marker_line);

// The form's name and kind from the source's file name.
void name_from_file(Reading& reading) {
    std::filesystem::path path(reading.form.file);
    std::string ext = path.extension().string();
    reading.form.name = path.stem().string();
    if (ext == ".form")
        reading.form.kind = FormKind::Form;
    else if (ext == ".help")
        reading.form.kind = FormKind::Help;
    else
        error(reading, 0, "a source is named NAME.form (a form) or NAME.help (a help page)");
    if (!valid_form_name(reading.form.name))
        error(reading, 0,
              "\"" + reading.form.name +
                  "\" is not a form name: letters, digits and '_', at most 6 characters, or 8 when the first "
                  "is a lower-case letter");
}

// The code page 437 bytes of the quoted text that starts at `at`, moving `at` past its closing quote.
std::optional<std::string> quoted_text(Reading& reading, int line, std::string_view text, std::size_t& at) {
    std::string out;
    ++at; // the opening quote
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c == '\\') {
            // A backslash that ends the line leaves the loop and is reported as a missing closing
            // quote.
            if (at + 1 >= text.size()) break;
            char e = text[at + 1];
            if (e == '"' || e == '\\') {
                out += e;
                at += 2;
                continue;
            }
            // Both digits must be there: \xB3 gives the byte B3h and moves on by four characters,
            // while \xB before the closing quote falls through to the message below.
            if (e == 'x' && at + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 2])) &&
                std::isxdigit(static_cast<unsigned char>(text[at + 3]))) {
                int v = std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16);
                // text_section ends each text with a NUL, so a 00 inside would look like the end
                // of the text.
                if (v == 0) {
                    error(reading, line, "a text cannot hold the byte 00");
                    return std::nullopt;
                }
                out += static_cast<char>(v);
                at += 4;
                continue;
            }
            error(reading, line, "unknown escape in a quoted text: write \\\", \\\\ or \\xHH");
            return std::nullopt;
        }
        // Remembers where the character began, so that the message can show its source bytes after
        // next_utf8 has moved on.
        std::size_t start = at;
        auto ch = next_utf8(text, at);
        if (!ch) {
            error(reading, line, "the line is not valid UTF-8");
            return std::nullopt;
        }
        auto byte = screen_byte(*ch);
        if (!byte) {
            error(reading, line, not_in_charset(text.substr(start, at - start), *ch));
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    error(reading, line, "a quoted text has no closing quote");
    return std::nullopt;
}

// The words and quoted texts of a statement line, up to a '#' that starts a word.
std::optional<std::vector<Token>> tokens(Reading& reading, int line, std::string_view text) {
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == ' ' || c == '\t') {
            ++at;
            continue;
        }
        // This is reached at the start of a word, so ab#c stays one word with the # in it.
        if (c == '#') break;
        // A quoted text ends at its closing quote and not at a blank, so "a"b gives two tokens.
        if (c == '"') {
            auto q = quoted_text(reading, line, text, at);
            // The mistake is already recorded; returning none makes statement() drop the line
            // without a second message.
            if (!q) return std::nullopt;
            out.push_back({*q, true});
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        out.push_back({std::string(text.substr(at, end - at)), false});
        at = end;
    }
    return out;
}

// Word i as a number from lo to hi.
std::optional<int> int_arg(Reading& reading, int line, const std::vector<Token>& t, std::size_t i,
                           const char* what, int lo, int hi) {
    // A word past the end and a quoted one both count as missing, so callers may pass an index
    // without checking the size first.
    if (i >= t.size() || t[i].quoted) {
        error(reading, line, std::string("missing ") + what);
        return std::nullopt;
    }
    auto v = number(t[i].text);
    if (!v || *v < lo || *v > hi) {
        error(reading, line,
              std::string(what) + " must be a number from " + std::to_string(lo) + " to " +
                  std::to_string(hi) + ", not \"" + t[i].text + "\"");
        return std::nullopt;
    }
    return v;
}

// True when the statement has n words; otherwise says how it is written.
bool has_words(Reading& reading, int line, const std::vector<Token>& t, std::size_t n, const char* usage) {
    // The count includes the keyword: help NAME has 2 words.
    if (t.size() == n) return true;
    error(reading, line, std::string("write ") + usage);
    return false;
}

// There must be something between the braces, so {a} is a marker and {} is not. Underscores are
// not stripped here: a marker drawn as {name___} is called {name} in a statement.
bool is_marker(const Token& t) {
    return !t.quoted && t.text.size() > 2 && t.text.front() == '{' && t.text.back() == '}';
}

// help NAME: the help page of this form.
void help_statement(Reading& reading, int line, const std::vector<Token>& t) {
    if (!has_words(reading, line, t, 2, "help NAME")) return;
    if (!reading.form.help.empty())
        return error(reading, line,
                     "a second help line (the first is on line " + std::to_string(reading.form.help_line) +
                         ")");
    // A help page is itself a source whose name must pass this test in name_from_file, so another
    // name could not belong to a page.
    if (!valid_form_name(t[1].text))
        return error(reading, line, "\"" + t[1].text + "\" is not a help page name");
    reading.form.help = t[1].text;
    reading.form.help_line = line;
}

// place COLUMN ROW, or place centre: where the window opens by default.
void place_statement(Reading& reading, int line, const std::vector<Token>& t) {
    if (reading.placed) return error(reading, line, "a second place line");
    // Set before the numbers are checked, so that a further place line counts as a second one even
    // when this one is wrong.
    reading.placed = true;
    reading.place_line = line;
    // centred is still true here; read_source works out the place once the size of the window is
    // known.
    if (t.size() == 2 && (t[1].text == "centre" || t[1].text == "center")) return;
    if (!has_words(reading, line, t, 3, "place COLUMN ROW, or place centre")) return;
    // Both numbers are read before the test below, so one line can report two mistakes.
    auto column = int_arg(reading, line, t, 1, "the column", 0, MaxFormWidth - 1);
    auto row = int_arg(reading, line, t, 2, "the row", 1, MaxFormHeight);
    if (!column || !row) return;
    reading.form.column = *column;
    reading.form.row = *row;
    reading.centred = false;
}

// list {marker}, or list LEFT TOP RIGHT BOTTOM: the region a list browser pages through.
void list_statement(Reading& reading, int line, const std::vector<Token>& t) {
    if (reading.has_list) return error(reading, line, "a second list line");
    reading.has_list = true;
    reading.list_line = line;
    if (t.size() == 2 && is_marker(t[1])) {
        // Drops the braces. finish_list looks for the tag once the drawing has been read.
        reading.list_tag = t[1].text.substr(1, t[1].text.size() - 2);
        return;
    }
    if (!has_words(reading, line, t, 5, "list {marker}, or list LEFT TOP RIGHT BOTTOM")) return;
    // The limit of 255 is what one byte of the image holds. Whether the region lies in the window
    // is checked in finish_list, when the size is known.
    auto left = int_arg(reading, line, t, 1, "the left column", 0, 255);
    auto top = int_arg(reading, line, t, 2, "the top row", 0, 255);
    auto right = int_arg(reading, line, t, 3, "the right column", 0, 255);
    auto bottom = int_arg(reading, line, t, 4, "the bottom row", 0, 255);
    if (left && top && right && bottom) reading.form.list = {*left, *top, *right, *bottom};
}

// colour X = HH (or colour X HH): a colour letter of this form's own.
void colour_statement(Reading& reading, int line, const std::vector<Token>& t) {
    // The index of the hexadecimal word: "colour X = 1F" has 4 words and the value at 3, "colour X
    // 1F" has 3 words and the value at 2. The statement must then end right after it.
    std::size_t v = t.size() == 4 && t[2].text == "=" ? 3 : 2;
    if (t.size() != v + 1 || t[1].quoted || t[1].text.size() != 1 || t[1].text[0] <= ' ' ||
        static_cast<unsigned char>(t[1].text[0]) >= 0x7F)
        return error(reading, line, "write colour LETTER = HH (HH: the attribute in hexadecimal)");
    const std::string& hex = t[v].text;
    unsigned attr = 0;
    // Base 16 is read without a 0x prefix, so 1F gives 31. The size test below refuses 1 and 01F,
    // which would also parse.
    auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), attr, 16);
    if (hex.size() != 2 || ec != std::errc() || end != hex.data() + hex.size())
        return error(reading, line,
                     "the attribute is two hexadecimal digits, such as 1F, not \"" + hex + "\"");
    // The last definition of a letter wins. Colours are looked up after the last line of the
    // source, so replacing n or i here changes the default look of the whole form.
    reading.palette[t[1].text[0]] = static_cast<std::uint8_t>(attr);
}

// paint X COLUMN ROW WIDTH HEIGHT, or paint X over "text" ...: colours laid on after the drawing's own.
void paint_statement(Reading& reading, int line, const std::vector<Token>& t) {
    if (t.size() < 2 || t[1].quoted || t[1].text.size() != 1)
        return error(reading, line, "the colour is one letter");
    // The letter is not looked up yet, since its colour may be defined further down; colour_of
    // reports an unknown one later.
    char letter = t[1].text[0];
    if (t.size() >= 4 && t[2].text == "over" && !t[2].quoted) {
        for (std::size_t i = 3; i < t.size(); ++i) {
            // An empty text is refused because an empty over marks a rectangle in
            // paint_statements.
            if (!t[i].quoted || t[i].text.empty())
                return error(reading, line, "write paint LETTER over \"text\" ...");
            // Each text becomes a Paint of its own, so each one that is not in the drawing gets
            // its own message.
            reading.paints.push_back({letter, 0, 0, 0, 0, t[i].text, line});
        }
        return;
    }
    if (!has_words(reading, line, t, 6,
                   "paint LETTER COLUMN ROW WIDTH HEIGHT, or paint LETTER over \"text\" ..."))
        return;
    auto column = int_arg(reading, line, t, 2, "the column", 0, MaxFormWidth - 1);
    auto row = int_arg(reading, line, t, 3, "the row", 1, MaxFormHeight);
    auto width = int_arg(reading, line, t, 4, "the width", 1, MaxFormWidth);
    auto height = int_arg(reading, line, t, 5, "the height", 1, MaxFormHeight);
    if (column && row && width && height)
        reading.paints.push_back({letter, *column, *row, *width, *height, {}, line});
}

// One statement line outside the drawings.
void statement(Reading& reading, int line, std::string_view text) {
    using Reader = void (*)(Reading&, int, const std::vector<Token>&);
    // Each reader gets all the tokens with its keyword at index 0, so its first argument is at
    // index 1. Both spellings of colour share one reader.
    static const std::map<std::string_view, Reader> readers = {
        {"help", help_statement},     {"place", place_statement},  {"list", list_statement},
        {"colour", colour_statement}, {"color", colour_statement}, {"paint", paint_statement},
        {"field", field_statement},   {"text", text_statement},
    };
    auto t = tokens(reading, line, text);
    if (!t || t->empty()) return;
    // A quoted first word is no keyword, even if its text matches one, and leads to the message
    // below.
    auto reader = (*t)[0].quoted ? readers.end() : readers.find((*t)[0].text);
    if (reader == readers.end())
        return error(reading, line,
                     "unknown statement \"" + (*t)[0].text +
                         "\": expected screen, colours, field, text, help, place, list, colour or paint");
    reader->second(reading, line, *t);
}

// field NAME PLACE OPTIONS...
void field_statement(Reading& reading, int line, const std::vector<Token>& t) {
    // Options are gathered here and stored at the very end, so a statement with a mistake leaves
    // no half-made field behind.
    FieldStatement s;
    s.field.line = line;
    if (t.size() < 2 || t[1].quoted)
        return error(reading, line, "write field NAME, its place and its options");
    const std::string& name = t[1].text;
    // Six characters are what append_name6 stores; it would cut a longer name.
    if (name.size() > 6 || std::any_of(name.begin(), name.end(), [](char c) {
            return c <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '{' || c == '}' || c == '"';
        }))
        return error(reading, line, "\"" + name + "\" is not a field name: at most 6 characters, no blanks");
    s.field.name = name;

    std::optional<FieldType> type;
    // Accepts the first place and refuses another, so a marker, at and over exclude one another in
    // one statement.
    auto place = [&](Placement p) {
        if (s.placement != Placement::None) {
            error(reading, line, "the field is placed twice");
            return false;
        }
        s.placement = p;
        return true;
    };
    // Options may stand in any order. Those that take further words move the index on themselves:
    // at by two, the others by one.
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        if (t[i].quoted) return error(reading, line, "a quoted text belongs after \"over\"");
        if (is_marker(t[i])) {
            if (!place(Placement::Marker)) return;
            s.tag = w.substr(1, w.size() - 2);
        } else if (w == "at") {
            if (!place(Placement::At)) return;
            auto c = int_arg(reading, line, t, i + 1, "the column", 0, MaxFormWidth - 1);
            auto r = int_arg(reading, line, t, i + 2, "the row", 1, MaxFormHeight);
            if (!c || !r) return;
            s.field.column = *c;
            s.field.row = *r;
            i += 2;
        } else if (w == "over") {
            if (!place(Placement::Over)) return;
            if (i + 1 >= t.size() || !t[i + 1].quoted || t[i + 1].text.empty())
                return error(reading, line, "write over \"the drawn text\"");
            s.over = t[++i].text;
        } else if (w == "length" || w == "index" || w == "help") {
            // An index starts at 1 because 0 in the statement means that none was given, and it
            // ends at 255 because the image stores it in one byte.
            int lo = 1, hi = w == "length" ? MaxFormWidth : w == "index" ? 255 : 31;
            auto v = int_arg(reading, line, t, i + 1, w.c_str(), lo, hi);
            if (!v) return;
            // The option word was bound by reference, so w still names the option after the index
            // has moved to its number.
            ++i;
            if (w == "length") s.length = *v;
            if (w == "index") s.index = *v;
            // Clears the old help number and keeps the other bits, so help may come before or
            // after options such as upper.
            if (w == "help") s.field.flags = static_cast<std::uint8_t>((s.field.flags & ~HelpMask) | *v);
        } else if (w == "letters" || w == "printable" || w == "numeric" || w == "alnum" || w == "display") {
            if (type) return error(reading, line, "the field has two types");
            type = w == "letters"     ? FieldType::Letters
                   : w == "printable" ? FieldType::Printable
                   : w == "numeric"   ? FieldType::Numeric
                   : w == "alnum"     ? FieldType::Alnum
                                      : FieldType::Display;
        } else if (w == "right-leaves") {
            s.field.flags |= RightLeaves;
        } else if (w == "full-leaves") {
            s.field.flags |= FullLeaves;
        } else if (w == "upper") {
            s.field.flags |= Upper;
        } else {
            return error(reading, line,
                         "unknown field option \"" + w +
                             "\": expected {marker}, at, over, length, index, help, a type "
                             "(letters, printable, numeric, alnum, display), right-leaves, full-leaves "
                             "or upper");
        }
    }
    if (s.placement == Placement::None)
        return error(reading, line, "the field has no place: {marker}, at or over");
    s.field.type = type.value_or(FieldType::Printable);
    // Only a place given with at is known by now. Row, column and length of the others need the
    // drawing, so place_fields settles them later.
    reading.field_statements.push_back(std::move(s));
}

// text NAME "the text"
void text_statement(Reading& reading, int line, const std::vector<Token>& t) {
    if (t.size() != 3 || !t[2].quoted) return error(reading, line, "write text NAME \"the text\"");
    const std::string& name = t[1].text;
    // The name may be quoted and then hold blanks, though not as its first character. Six
    // characters are what the text section stores.
    if (name.empty() || name.size() > 6 || name[0] == ' ' ||
        std::any_of(name.begin(), name.end(),
                    [](char c) { return c < ' ' || static_cast<unsigned char>(c) >= 0x7F; }))
        return error(reading, line,
                     "\"" + name + "\" is not a text name: 1 to 6 characters, not starting with a blank");
    for (const TextDef& d : reading.form.texts)
        if (d.name == name)
            return error(reading, line,
                         "text " + name + " is defined twice (first on line " + std::to_string(d.line) + ")");
    // Counts code page bytes and not source bytes, since quoted_text has already converted the
    // text: a character of three UTF-8 bytes counts as one.
    if (t[2].text.size() > MaxTextLength)
        return error(reading, line,
                     "the text is " + std::to_string(t[2].text.size()) + " characters long; at most " +
                         std::to_string(MaxTextLength));
    reading.form.texts.push_back({name, t[2].text, line});
}

// One row of the screen drawing in code page 437, its markers noted (on window row `number`) and drawn as
// blanks; none after a mistake.
std::optional<std::string> drawn_row(Reading& reading, const Row& row, int number) {
    // Grows by one byte for each cell, so its size is the current column. The position in the
    // source runs ahead of it after a doubled brace or a character of several UTF-8 bytes.
    std::string out;
    const std::string& text = row.text;
    std::size_t at = 0;
    while (at < text.size()) {
        if (text[at] == '\t') {
            error(reading, row.line, "a tab in the drawing: draw with blanks");
            return std::nullopt;
        }
        // Must come before the marker test, which would take the first brace for the start of a
        // marker.
        if (text.compare(at, 2, "{{") == 0) {
            out += '{';
            at += 2;
            continue;
        }
        if (text[at] == '{') {
            // The name runs to the first character that is no letter or digit, and then
            // underscores may follow. For {ab__} at position 0, tag_end is 3, close is 5 and the
            // width is 6, with "ab" as the tag.
            std::size_t tag_end = at + 1;
            while (tag_end < text.size() && is_tag_char(text[tag_end])) ++tag_end;
            std::size_t close = tag_end;
            while (close < text.size() && text[close] == '_') ++close;
            if (close >= text.size() || text[close] != '}' || tag_end == at + 1) {
                error(reading, row.line,
                      "a field marker is {name} or {name___}, drawn as wide as the field (write {{ for a "
                      "brace)");
                return std::nullopt;
            }
            int width = static_cast<int>(close - at + 1);
            // Markers are added from top to bottom and from left to right. place_fields and
            // finish_list rely on this order.
            reading.markers.push_back({text.substr(at + 1, tag_end - at - 1), number,
                                       static_cast<int>(out.size()), width, row.line});
            out.append(static_cast<std::size_t>(width), ' ');
            at = close + 1;
            continue;
        }
        std::size_t start = at;
        auto ch = next_utf8(text, at);
        if (!ch) {
            error(reading, row.line, "the line is not valid UTF-8");
            return std::nullopt;
        }
        // The glyphs of the low bytes are drawn with their Unicode characters; a raw control
        // character is refused before the lookup.
        if (*ch < 0x20 || *ch == 0x7F) {
            error(reading, row.line, "a control character in the drawing");
            return std::nullopt;
        }
        auto byte = screen_byte(*ch);
        if (!byte) {
            error(reading, row.line, not_in_charset(std::string_view(text).substr(start, at - start), *ch));
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    return out;
}

// The screen drawing: the window's size and its character map.
void draw_screen(Reading& reading) {
    if (reading.screen.empty()) return error(reading, reading.screen_line, "the screen drawing is empty");
    std::vector<std::string> cells;
    // A row with a mistake counts as empty, so that the rows after it keep their numbers. Its
    // message stops read_source after this step.
    for (std::size_t r = 0; r < reading.screen.size(); ++r)
        cells.push_back(drawn_row(reading, reading.screen[r], static_cast<int>(r) + 1).value_or(""));
    // A framed drawing (a corner at each end of its first row) keeps every row to the frame's width.
    const std::string& top = cells.front();
    // The size test keeps a single box character from counting as both corners. Any box-drawing
    // byte will do for a corner, not just the corner shapes.
    if (top.size() > 1 && is_box(static_cast<std::uint8_t>(top.front())) &&
        is_box(static_cast<std::uint8_t>(top.back())))
        for (std::size_t r = 1; r < cells.size(); ++r)
            if (cells[r].size() != top.size())
                error(reading, reading.screen[r].line,
                      "the row is " + std::to_string(cells[r].size()) + " cells wide, the frame " +
                          std::to_string(top.size()));
    std::size_t width = 0;
    // The widest row gives the window its width.
    for (const std::string& row : cells) width = std::max(width, row.size());
    if (width == 0) return error(reading, reading.screen_line, "the screen drawing is blank");
    if (width > MaxFormWidth)
        return error(reading, reading.screen_line,
                     "the drawing is " + std::to_string(width) + " columns wide; a form has at most " +
                         std::to_string(MaxFormWidth));
    if (cells.size() > MaxFormHeight)
        return error(reading, reading.screen_line,
                     "the drawing is " + std::to_string(cells.size()) + " rows high; a form has at most " +
                         std::to_string(MaxFormHeight));
    reading.form.width = static_cast<int>(width);
    reading.form.height = static_cast<int>(cells.size());
    // Filling with blanks first pads the shorter rows. The cell in row r and column c, both from
    // 0, is at r * width + c; the rows of fields and rectangles start at 1, so code that uses them
    // takes one off.
    reading.form.chars.assign(width * cells.size(), ' ');
    for (std::size_t r = 0; r < cells.size(); ++r)
        std::copy(cells[r].begin(), cells[r].end(),
                  reading.form.chars.begin() + static_cast<std::ptrdiff_t>(r * width));
}

// How often a text is drawn, and the place (row 1-based, column 0-based) of its first drawing.
int find_drawn(const FormDef& form, const std::string& text, int& row, int& column) {
    // The row and column of the caller are left alone when the text is not drawn at all.
    int found = 0;
    for (int r = 0; r < form.height; ++r) {
        std::string_view drawn(reinterpret_cast<const char*>(form.chars.data()) + r * form.width,
                               static_cast<std::size_t>(form.width));
        // Searches each row by itself and moves on by one cell after a match, so overlapping
        // drawings count too: "==" is found twice in "===".
        for (std::size_t at = drawn.find(text); at != std::string_view::npos; at = drawn.find(text, at + 1)) {
            if (++found > 1) continue;
            row = r + 1;
            column = static_cast<int>(at);
        }
    }
    return found;
}

// Turns the field statements into fields: one for each marker, or one at its place.
void place_fields(Reading& reading) {
    // Tags taken by a field statement. A tag belongs to one statement, and the last loop uses the
    // set to find markers that no statement took.
    std::set<std::string> claimed;
    for (const FieldStatement& s : reading.field_statements) {
        FieldDef f = s.field;
        f.index = s.index == 0 ? 1 : s.index;
        if (s.placement == Placement::Marker) {
            if (!claimed.insert(s.tag).second) {
                error(reading, f.line, "marker {" + s.tag + "} already belongs to another field");
                continue;
            }
            bool found = false;
            // Every marker with the tag becomes a field, numbered in drawing order: three markers
            // {item} and an index of 5 give the fields 5, 6 and 7.
            for (const Marker& m : reading.markers) {
                if (m.tag != s.tag) continue;
                found = true;
                f.column = m.column;
                f.row = m.row;
                f.length = s.length == 0 ? m.width : s.length;
                // Passes the marker's own line, so that a message about the width or an overlap
                // points at the drawn row and not at the statement.
                add_field(reading, f, m.line);
                ++f.index;
            }
            if (!found) error(reading, f.line, "there is no marker {" + s.tag + "} in the drawing");
        } else if (s.placement == Placement::At) {
            // A field placed with at has nothing drawn to take its length from, so it gets one
            // cell.
            f.length = s.length == 0 ? 1 : s.length;
            add_field(reading, f, f.line);
        } else if (s.placement == Placement::Over) {
            int found = find_drawn(reading.form, s.over, f.row, f.column);
            if (found != 1) {
                error(reading, f.line,
                      found == 0 ? "the text to lie over is not in the drawing"
                                 : "the text to lie over is drawn " + std::to_string(found) +
                                       " times; place the field with at");
                continue;
            }
            // The text is held in code page bytes, one for each cell, so its size is the width it
            // covers on the screen.
            f.length = s.length == 0 ? static_cast<int>(s.over.size()) : s.length;
            add_field(reading, f, f.line);
        }
    }
    // Keeps a tag that is drawn many times down to one message. A marker used by a list statement
    // needs a field as well, or it is reported here.
    std::set<std::string> reported;
    for (const Marker& m : reading.markers)
        if (!claimed.count(m.tag) && reported.insert(m.tag).second)
            error(reading, m.line, "marker {" + m.tag + "} belongs to no field");
}

// Adds one field after checking that it lies in the window and clear of every other field.
void add_field(Reading& reading, FieldDef f, int marker_line) {
    std::string what = "field " + f.name + " " + std::to_string(f.index);
    // Markers can count the index past 255 even when the statement gave a valid one; two markers
    // that start at 255 would give 256.
    if (f.index > 255) return error(reading, marker_line, what + ": a field's index is at most 255");
    if (f.row > reading.form.height)
        return error(reading, f.line,
                     what + " is on row " + std::to_string(f.row) + " of a window of " +
                         std::to_string(reading.form.height) + " rows");
    // Columns start at 0, so column 30 with length 10 just fits a window 40 wide.
    if (f.column + f.length > reading.form.width)
        return error(reading, marker_line,
                     what + " runs past the right edge: column " + std::to_string(f.column) + ", length " +
                         std::to_string(f.length) + ", window width " + std::to_string(reading.form.width));
    for (const FieldDef& g : reading.form.fields) {
        if (g.name == f.name && g.index == f.index)
            return error(reading, f.line,
                         what + " is declared twice (first on line " + std::to_string(g.line) + ")");
        // Two spans on one row overlap when each starts before the other ends. A field at column 5
        // with length 3 ends before column 8, so another may start there.
        if (g.row == f.row && g.column < f.column + f.length && f.column < g.column + g.length)
            return error(reading, marker_line,
                         what + " overlaps field " + g.name + " " + std::to_string(g.index));
    }
    reading.form.fields.push_back(f);
}

// The attribute of a colour letter; none (and a message) when the form has no such colour.
std::optional<std::uint8_t> colour_of(Reading& reading, char letter, int line) {
    // Uses find and not [], which would add an unknown letter to the palette with the attribute 0.
    auto it = reading.palette.find(letter);
    if (it != reading.palette.end()) return it->second;
    error(reading, line,
          std::string("no colour is called '") + letter + "': define it with colour " + letter + " = HH");
    return std::nullopt;
}

// The house look: text, frame, a title in the top border and input fields, each in its colour.
void paint_defaults(Reading& reading) {
    FormDef& form = reading.form;
    bool help = form.kind == FormKind::Help;
    // The letters looked up with [] in this function come from the standard palette, so nothing is
    // added by accident. Each step paints over the one before: text, frame, title, input fields.
    form.attrs.assign(form.chars.size(), reading.palette[help ? 'N' : 'n']);
    for (std::size_t i = 0; i < form.chars.size(); ++i)
        if (is_box(form.chars[i])) form.attrs[i] = reading.palette[help ? 'F' : 'f'];
    // The first row is taken as a border with a title only when its first cell is a box-drawing
    // byte. Blanks in it keep the text colour.
    if (is_box(form.chars[0]))
        for (std::size_t c = 0; c < static_cast<std::size_t>(form.width); ++c)
            if (form.chars[c] != ' ' && !is_box(form.chars[c]))
                form.attrs[c] = reading.palette[help ? 'B' : 'b'];
    // add_field has let in only fields that lie inside the window, so the fill stays within the
    // map. Row 3, column 4 in a window 40 wide is cell 2 * 40 + 4 = 84. Display fields keep the
    // colour around them.
    for (const FieldDef& f : form.fields)
        if (f.type != FieldType::Display)
            std::fill_n(form.attrs.begin() + (f.row - 1) * form.width + f.column, f.length,
                        reading.palette['i']);
}

// The colours drawing: one letter a cell, a blank leaving the cell as it is.
void paint_colour_map(Reading& reading) {
    FormDef& form = reading.form;
    const std::size_t width = static_cast<std::size_t>(form.width);
    // The drawing may have fewer or shorter rows than the screen; the cells it does not reach keep
    // their default colours.
    for (std::size_t r = 0; r < reading.colours.size(); ++r) {
        const Row& row = reading.colours[r];
        if (r >= static_cast<std::size_t>(form.height))
            return error(reading, row.line, "the colour drawing has more rows than the screen");
        if (row.text.size() > width) {
            error(reading, row.line, "the colour row is wider than the screen drawing");
            continue;
        }
        for (std::size_t c = 0; c < row.text.size(); ++c) {
            if (row.text[c] == ' ') continue;
            auto attr = colour_of(reading, row.text[c], row.line);
            // Leaves the row at its first unknown letter, so a row gives one message at most, and
            // goes on with the next row.
            if (!attr) break;
            form.attrs[r * width + c] = *attr;
        }
    }
}

// The paint statements, in their order: rectangles, and every place where a text is drawn.
void paint_statements(Reading& reading) {
    FormDef& form = reading.form;
    const std::size_t width = static_cast<std::size_t>(form.width);
    for (const Paint& p : reading.paints) {
        // Looked up before the place is examined, so that an unknown letter and a text that is not
        // drawn are both reported.
        auto attr = colour_of(reading, p.letter, p.line);
        if (!p.over.empty()) {
            std::string_view all(reinterpret_cast<const char*>(form.chars.data()), form.chars.size());
            bool found = false;
            for (std::size_t at = all.find(p.over); at != std::string_view::npos;
                 at = all.find(p.over, at + 1)) {
                // The search runs over the whole map as one string and can match across two rows.
                // In a window 40 wide, a text of 5 cells found at 38 would end at 42: 38 / 40 is 0
                // and 42 / 40 is 1, so it is skipped.
                if (at / width != (at + p.over.size() - 1) / width) continue; // not across a row's end
                found = true;
                if (attr)
                    std::fill_n(form.attrs.begin() + static_cast<std::ptrdiff_t>(at), p.over.size(), *attr);
            }
            if (!found) error(reading, p.line, "the text to paint is not in the drawing");
        } else if (p.column + p.width > form.width || p.row + p.height - 1 > form.height) {
            error(reading, p.line, "the painted rectangle reaches outside the window");
        } else if (attr) {
            // Rows count from 1 and the end is left out: row 3 with height 2 paints rows 3 and 4.
            for (int r = p.row; r < p.row + p.height; ++r)
                std::fill_n(form.attrs.begin() + (r - 1) * form.width + p.column, p.width, *attr);
        }
    }
}

// The list region, from its markers or as given, checked against the window.
void finish_list(Reading& reading) {
    if (!reading.has_list) return;
    if (!reading.list_tag.empty()) {
        bool found = false;
        for (const Marker& m : reading.markers) {
            if (m.tag != reading.list_tag) continue;
            // Both ends belong to the region, so a marker at column 5 with width 8 covers columns
            // 5 to 12.
            ListRegion box{m.column, m.row, m.column + m.width - 1, m.row};
            // From the second marker on, the region grows to take in the new one as well as all
            // before.
            if (found) {
                box = {std::min(reading.form.list.left, box.left), std::min(reading.form.list.top, box.top),
                       std::max(reading.form.list.right, box.right),
                       std::max(reading.form.list.bottom, box.bottom)};
            }
            reading.form.list = box;
            found = true;
        }
        if (!found)
            error(reading, reading.list_line, "there is no marker {" + reading.list_tag + "} in the drawing");
        // The browser shows one item on each row of the region, in the field's index order.
        int rows = 0;
        // Markers come in drawing order, so each one with this tag must lie one row below the
        // last. The row counter moves only when the tag matches, as && stops before it otherwise.
        // Markers on rows 4, 5 and 7 fail at the third, where row 6 is due.
        for (const Marker& m : reading.markers)
            if (m.tag == reading.list_tag && m.row != reading.form.list.top + rows++)
                return error(reading, m.line,
                             "a list has one marker {" + reading.list_tag + "} on each row of its region");
        return;
    }
    // The region was given as numbers. Columns run from 0 and rows from 1, which is why right must
    // stay below the width while bottom may equal the height.
    const ListRegion& l = reading.form.list;
    if (l.left > l.right || l.top < 1 || l.top > l.bottom || l.right >= reading.form.width ||
        l.bottom > reading.form.height)
        error(reading, reading.list_line,
              "the list region must lie inside the window: columns 0 to " +
                  std::to_string(reading.form.width - 1) + ", rows 1 to " +
                  std::to_string(reading.form.height));
}

// A menu's CHOICE must read as the menu driver reads it, and every line it counts must have its field.
void check_choice(Reading& reading) {
    auto choice = std::find_if(reading.form.texts.begin(), reading.form.texts.end(),
                               [](const TextDef& t) { return t.name == "CHOICE"; });
    // A form without this text is no menu, and the rest does not apply to it.
    if (choice == reading.form.texts.end()) return;
    std::vector<int> numbers;
    std::string_view s = choice->bytes;
    bool ok = !s.empty();
    // Allowing a start at the very end lets a trailing blank yield one more, empty word. number()
    // refuses an empty word, so "112 4 " and two blanks in a row both fail.
    for (std::size_t at = 0; ok && at <= s.size();) {
        std::size_t end = s.find(' ', at);
        if (end == std::string_view::npos) end = s.size();
        auto v = number(s.substr(at, end - at));
        if (!v)
            ok = false;
        else
            numbers.push_back(*v);
        at = end + 1;
    }
    // One attribute and 1 to 10 columns make 2 to 11 numbers. The attribute must fit one byte.
    if (!ok || numbers.size() < 2 || numbers.size() > 11 || numbers[0] > 255)
        return error(reading, choice->line,
                     "CHOICE is the highlight attribute and then the line count of each menu column "
                     "(at most 10), numbers with single blanks between, such as \"112 4 3\"");
    int lines = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] == 0) return error(reading, choice->line, "a menu column of CHOICE has no lines");
        lines += numbers[i];
    }
    if (lines > 80)
        return error(reading, choice->line,
                     "a menu has at most 80 lines; CHOICE counts " + std::to_string(lines));
    // Looks for index 1, which a field gets when its statement gives no index.
    auto has = [&](const std::string& name) {
        return std::any_of(reading.form.fields.begin(), reading.form.fields.end(),
                           [&](const FieldDef& f) { return f.name == name && f.index == 1; });
    };
    // For "112 4 3" the lines add up to 7, so LINE01 to LINE07 must exist. The check stops at the
    // first one that is not there.
    for (int k = 1; k <= lines; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "LINE%02d", k);
        if (!has(name))
            return error(reading, choice->line,
                         std::string("the menu has no field ") + name + " for its line " + std::to_string(k));
    }
    if (!has("ACTION")) error(reading, choice->line, "a menu needs the input field ACTION");
}

// Reads the lines of a source: drawings into their rows, statements as they come; then builds the form.
FormDef read_source(Reading& reading, std::string_view source) {
    // Loaded before the first line is read, so that a colour statement can replace a standard
    // colour.
    for (const PaletteColour& c : standard_palette()) reading.palette[c.letter] = c.attribute;
    name_from_file(reading);

    // While this is set, lines go into that drawing and are not read as statements.
    std::vector<Row>* block = nullptr; // the drawing being read, if any
    int line = 0;
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        // The last line may lack its newline; the next start then lies past the end and the loop
        // stops.
        if (end == std::string_view::npos) end = source.size();
        std::string_view text = source.substr(at, end - at);
        at = end + 1;
        ++line;
        // Accepts lines that end in CR LF, whose CR would otherwise count as a character of the
        // drawing.
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

        std::string_view trimmed = text;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
        // Must come before the test for blank lines and comments, because in a drawing both are
        // rows. "end" is recognised with blanks around it, but a row is stored untrimmed, as its
        // leading blanks set the columns.
        if (block) {
            if (trimmed == "end")
                block = nullptr;
            else
                block->push_back({line, std::string(text)});
            continue;
        }
        if (trimmed.empty() || trimmed.front() == '#') continue;
        if (trimmed == "screen" || trimmed == "colours" || trimmed == "colors") {
            bool screen = trimmed == "screen";
            // Refers to the line of the first drawing of this kind. Lines count from 1, so 0 means
            // that there has been none.
            int& first = screen ? reading.screen_line : reading.colours_line;
            if (first != 0) {
                error(reading, line,
                      "a second " + std::string(trimmed) + " drawing (the first is on line " +
                          std::to_string(first) + ")");
                block = &reading.ignored; // read past it, so that its lines are not taken as statements
            } else {
                first = line;
                block = screen ? &reading.screen : &reading.colours;
            }
            continue;
        }
        statement(reading, line, trimmed);
    }
    // A second drawing has been reported already, so its missing "end" gives no further message.
    if (block && block != &reading.ignored)
        error(reading, block == &reading.screen ? reading.screen_line : reading.colours_line,
              "the drawing has no \"end\" line");

    if (reading.screen_line == 0) {
        error(reading, line == 0 ? 1 : line, "the source has no screen drawing");
        return reading.form;
    }
    draw_screen(reading);
    // Stops on any mistake of this source so far, in its name, statements or drawing. The steps
    // below index the maps by the window size and need a complete drawing.
    if (reading.errors.size() > reading.first_error) return reading.form;
    // The order matters: paint_defaults colours the fields placed here, the colours drawing goes
    // over the defaults, and the paint statements go over both. From here on a mistake does not
    // stop the later steps, so one run can report more of them.
    place_fields(reading);
    paint_defaults(reading);
    paint_colour_map(reading);
    paint_statements(reading);
    finish_list(reading);
    check_choice(reading);
    // Half of the spare space goes before the window, rounded down: a form 5 columns narrower and
    // 3 rows lower than the screen opens at column 2, row 2.
    if (!reading.placed || reading.centred) {
        reading.form.column = (MaxFormWidth - reading.form.width) / 2;
        reading.form.row = 1 + (MaxFormHeight - reading.form.height) / 2;
    } else if (reading.form.column + reading.form.width > MaxFormWidth ||
               reading.form.row + reading.form.height > MaxFormHeight + 1) {
        // Rows start at 1, so a window as high as the screen fits at row 1 alone, where row plus
        // height is MaxFormHeight + 1.
        error(reading, reading.place_line,
              "the window does not fit on the screen there: it is " + std::to_string(reading.form.width) +
                  " x " + std::to_string(reading.form.height));
    }
    return reading.form;
}

} // namespace

// Adds to the error list without clearing it. A form comes back even after mistakes and may then
// be incomplete, so the caller must compare the size of the list before and after the call.
FormDef parse_form(const std::string& file, std::string_view source, std::vector<SourceError>& errors) {
    Reading reading(errors);
    reading.form.file = file;
    return read_source(reading, source);
}

} // namespace kad::formc
