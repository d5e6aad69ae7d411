#include "tools/formc/form_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include "tools/formc/cp437.h"

namespace kad::formc {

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

bool valid_form_name(std::string_view name) {
    if (name.empty()) return false;
    bool lower = name[0] >= 'a' && name[0] <= 'z';
    if (name.size() > (lower ? 8u : 6u)) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string help_key(std::string_view help, int number) {
    std::string key(help);
    if (number > 0) key += std::to_string(number);
    bool lower = !key.empty() && key[0] >= 'a' && key[0] <= 'z';
    if (!lower && key.size() > 6) key.resize(6);
    return key;
}

namespace {

struct Token {
    std::string text; // a quoted token holds code page 437 bytes, a bare one the source bytes
    bool quoted = false;
};

struct Marker {
    std::string tag;
    int row = 0, column = 0, width = 0;
    int line = 0;
};

struct Row {
    int line = 0;
    std::string text;
};

// A rectangle to paint, or (when `over` is set) every place where a text is drawn.
struct Paint {
    char letter;
    int column, row, width, height;
    std::string over;
    int line;
};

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

std::optional<int> number(std::string_view text) {
    int v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < 0) return std::nullopt;
    return v;
}

// Reads one source file; the members collect what the statements say until finish() builds the form.
class Parser {
  public:
    Parser(const std::string& file, std::vector<SourceError>& errors) : errors_(errors) { form_.file = file; }

    FormDef run(std::string_view source);

  private:
    void error(int line, std::string message) { errors_.push_back({form_.file, line, std::move(message)}); }

    void name_from_file();
    void statement(int line, std::string_view text);
    std::optional<std::vector<Token>> tokens(int line, std::string_view text);
    std::optional<std::string> quoted_text(int line, std::string_view text, std::size_t& at);
    std::optional<int> int_arg(int line, const std::vector<Token>& t, std::size_t i, const char* what, int lo,
                               int hi);
    void field_statement(int line, const std::vector<Token>& t);
    void text_statement(int line, const std::vector<Token>& t);

    void draw_screen();
    void place_fields();
    void add_field(FieldDef f, int marker_line);
    void paint_attributes();
    void finish_list();
    void check_choice();

    std::vector<SourceError>& errors_;
    std::size_t first_error_ = 0;
    FormDef form_;

    std::vector<Row> screen_, colours_;
    int screen_line_ = 0, colours_line_ = 0;
    std::vector<Marker> markers_;
    std::vector<FieldStatement> field_statements_;
    std::map<char, std::uint8_t> palette_;
    std::vector<Paint> paints_;
    bool placed_ = false, centred_ = true;
    int place_line_ = 0;
    int list_line_ = 0;
    std::string list_tag_;
    bool has_list_ = false;
};

FormDef Parser::run(std::string_view source) {
    first_error_ = errors_.size();
    for (const PaletteColour& c : standard_palette()) palette_[c.letter] = c.attribute;
    name_from_file();

    std::vector<Row>* block = nullptr; // the drawing being read, if any
    int line = 0;
    std::size_t at = 0;
    while (at < source.size()) {
        std::size_t end = source.find('\n', at);
        if (end == std::string_view::npos) end = source.size();
        std::string_view text = source.substr(at, end - at);
        at = end + 1;
        ++line;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);

        std::string_view trimmed = text;
        while (!trimmed.empty() && (trimmed.front() == ' ' || trimmed.front() == '\t'))
            trimmed.remove_prefix(1);
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t'))
            trimmed.remove_suffix(1);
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
            int& first = screen ? screen_line_ : colours_line_;
            if (first != 0) {
                error(line, "a second " + std::string(trimmed) + " drawing (the first is on line " +
                                std::to_string(first) + ")");
                block = &(screen ? screen_ : colours_); // read it, so that its lines are not statements
                block->clear();
            } else {
                first = line;
                block = screen ? &screen_ : &colours_;
            }
            continue;
        }
        statement(line, trimmed);
    }
    if (block) error(block == &screen_ ? screen_line_ : colours_line_, "the drawing has no \"end\" line");

    if (screen_line_ == 0) {
        error(line == 0 ? 1 : line, "the source has no screen drawing");
        return form_;
    }
    draw_screen();
    if (errors_.size() > first_error_) return form_;
    place_fields();
    paint_attributes();
    finish_list();
    check_choice();
    if (!placed_ || centred_) {
        form_.column = (MaxFormWidth - form_.width) / 2;
        form_.row = 1 + (MaxFormHeight - form_.height) / 2;
    } else if (form_.column + form_.width > MaxFormWidth || form_.row + form_.height > MaxFormHeight + 1) {
        error(place_line_, "the window does not fit on the screen there: it is " +
                               std::to_string(form_.width) + " x " + std::to_string(form_.height));
    }
    if (!form_.help.empty()) {
        for (const FieldDef& f : form_.fields) {
            int n = f.flags & HelpMask;
            if (n > 0 && help_key(form_.help, n).size() > 8)
                error(f.line, "help page name \"" + form_.help + std::to_string(n) +
                                  "\" is longer than 8 characters");
        }
    }
    return form_;
}

void Parser::name_from_file() {
    std::filesystem::path path(form_.file);
    std::string ext = path.extension().string();
    form_.name = path.stem().string();
    if (ext == ".form")
        form_.kind = FormKind::Form;
    else if (ext == ".help")
        form_.kind = FormKind::Help;
    else
        error(0, "a source is named NAME.form (a form) or NAME.help (a help page)");
    if (!valid_form_name(form_.name))
        error(0,
              "\"" + form_.name +
                  "\" is not a form name: letters, digits and '_', at most 6 characters, or 8 when the first "
                  "is a lower-case letter");
}

std::optional<std::string> Parser::quoted_text(int line, std::string_view text, std::size_t& at) {
    std::string out;
    ++at; // the opening quote
    while (at < text.size()) {
        char c = text[at];
        if (c == '"') {
            ++at;
            return out;
        }
        if (c == '\\') {
            if (at + 1 >= text.size()) break;
            char e = text[at + 1];
            if (e == '"' || e == '\\') {
                out += e;
                at += 2;
                continue;
            }
            if (e == 'x' && at + 3 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 2])) &&
                std::isxdigit(static_cast<unsigned char>(text[at + 3]))) {
                int v = std::stoi(std::string(text.substr(at + 2, 2)), nullptr, 16);
                if (v == 0) {
                    error(line, "a text cannot hold the byte 00");
                    return std::nullopt;
                }
                out += static_cast<char>(v);
                at += 4;
                continue;
            }
            error(line, "unknown escape in a quoted text: write \\\", \\\\ or \\xHH");
            return std::nullopt;
        }
        std::size_t start = at;
        auto ch = next_utf8(text, at);
        if (!ch) {
            error(line, "the line is not valid UTF-8");
            return std::nullopt;
        }
        auto byte = cp437_byte(*ch);
        if (!byte) {
            error(line, not_in_charset(text.substr(start, at - start), *ch));
            return std::nullopt;
        }
        out += static_cast<char>(*byte);
    }
    error(line, "a quoted text has no closing quote");
    return std::nullopt;
}

std::optional<std::vector<Token>> Parser::tokens(int line, std::string_view text) {
    std::vector<Token> out;
    std::size_t at = 0;
    while (at < text.size()) {
        char c = text[at];
        if (c == ' ' || c == '\t') {
            ++at;
            continue;
        }
        if (c == '#') break;
        if (c == '"') {
            auto q = quoted_text(line, text, at);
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

std::optional<int> Parser::int_arg(int line, const std::vector<Token>& t, std::size_t i, const char* what,
                                   int lo, int hi) {
    if (i >= t.size() || t[i].quoted) {
        error(line, std::string("missing ") + what);
        return std::nullopt;
    }
    auto v = number(t[i].text);
    if (!v || *v < lo || *v > hi) {
        error(line, std::string(what) + " must be a number from " + std::to_string(lo) + " to " +
                        std::to_string(hi) + ", not \"" + t[i].text + "\"");
        return std::nullopt;
    }
    return v;
}

void Parser::statement(int line, std::string_view text) {
    auto toks = tokens(line, text);
    if (!toks || toks->empty()) return;
    const std::vector<Token>& t = *toks;
    const std::string& word = t[0].text;
    auto expect_count = [&](std::size_t n, const char* usage) {
        if (t.size() == n) return true;
        error(line, std::string("write ") + usage);
        return false;
    };

    if (word == "help") {
        if (!expect_count(2, "help NAME")) return;
        if (!form_.help.empty())
            return error(line,
                         "a second help line (the first is on line " + std::to_string(form_.help_line) + ")");
        if (!valid_form_name(t[1].text)) return error(line, "\"" + t[1].text + "\" is not a help page name");
        form_.help = t[1].text;
        form_.help_line = line;
    } else if (word == "place") {
        if (placed_) return error(line, "a second place line");
        placed_ = true;
        place_line_ = line;
        if (t.size() == 2 && (t[1].text == "centre" || t[1].text == "center")) return;
        if (!expect_count(3, "place COLUMN ROW, or place centre")) return;
        auto c = int_arg(line, t, 1, "the column", 0, MaxFormWidth - 1);
        auto r = int_arg(line, t, 2, "the row", 1, MaxFormHeight);
        if (!c || !r) return;
        form_.column = *c;
        form_.row = *r;
        centred_ = false;
    } else if (word == "list") {
        if (has_list_) return error(line, "a second list line");
        has_list_ = true;
        list_line_ = line;
        if (t.size() == 2 && t[1].text.size() > 2 && t[1].text.front() == '{' && t[1].text.back() == '}') {
            list_tag_ = t[1].text.substr(1, t[1].text.size() - 2);
            return;
        }
        if (!expect_count(5, "list {marker}, or list LEFT TOP RIGHT BOTTOM")) return;
        auto l = int_arg(line, t, 1, "the left column", 0, 255);
        auto tp = int_arg(line, t, 2, "the top row", 0, 255);
        auto r = int_arg(line, t, 3, "the right column", 0, 255);
        auto b = int_arg(line, t, 4, "the bottom row", 0, 255);
        if (l && tp && r && b) form_.list = {*l, *tp, *r, *b};
    } else if (word == "colour" || word == "color") {
        // colour X = 1F, or colour X 1F
        std::size_t v = t.size() == 4 && t[2].text == "=" ? 3 : 2;
        if (t.size() != v + 1 || t[1].quoted || t[1].text.size() != 1 || t[1].text[0] <= ' ' ||
            static_cast<unsigned char>(t[1].text[0]) >= 0x7F)
            return error(line, "write colour LETTER = HH (HH: the attribute in hexadecimal)");
        const std::string& hex = t[v].text;
        unsigned attr = 0;
        auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), attr, 16);
        if (hex.size() != 2 || ec != std::errc() || end != hex.data() + hex.size())
            return error(line, "the attribute is two hexadecimal digits, such as 1F, not \"" + hex + "\"");
        palette_[t[1].text[0]] = static_cast<std::uint8_t>(attr);
    } else if (word == "paint") {
        if (t.size() < 2 || t[1].quoted || t[1].text.size() != 1)
            return error(line, "the colour is one letter");
        if (t.size() >= 4 && t[2].text == "over" && !t[2].quoted) {
            for (std::size_t i = 3; i < t.size(); ++i) {
                if (!t[i].quoted || t[i].text.empty())
                    return error(line, "write paint LETTER over \"text\" ...");
                paints_.push_back({t[1].text[0], 0, 0, 0, 0, t[i].text, line});
            }
            return;
        }
        if (!expect_count(6, "paint LETTER COLUMN ROW WIDTH HEIGHT, or paint LETTER over \"text\" ..."))
            return;
        auto c = int_arg(line, t, 2, "the column", 0, MaxFormWidth - 1);
        auto r = int_arg(line, t, 3, "the row", 1, MaxFormHeight);
        auto w = int_arg(line, t, 4, "the width", 1, MaxFormWidth);
        auto h = int_arg(line, t, 5, "the height", 1, MaxFormHeight);
        if (c && r && w && h) paints_.push_back({t[1].text[0], *c, *r, *w, *h, {}, line});
    } else if (word == "field") {
        field_statement(line, t);
    } else if (word == "text") {
        text_statement(line, t);
    } else {
        error(line, "unknown statement \"" + word +
                        "\": expected screen, colours, field, text, help, place, list, colour or paint");
    }
}

void Parser::field_statement(int line, const std::vector<Token>& t) {
    FieldStatement s;
    s.field.line = line;
    if (t.size() < 2 || t[1].quoted) return error(line, "write field NAME, its place and its options");
    const std::string& name = t[1].text;
    if (name.size() > 6 || std::any_of(name.begin(), name.end(), [](char c) {
            return c <= ' ' || static_cast<unsigned char>(c) >= 0x7F || c == '{' || c == '}' || c == '"';
        }))
        return error(line, "\"" + name + "\" is not a field name: at most 6 characters, no blanks");
    s.field.name = name;

    std::optional<FieldType> type;
    auto place = [&](Placement p) {
        if (s.placement != Placement::None) {
            error(line, "the field is placed twice");
            return false;
        }
        s.placement = p;
        return true;
    };
    for (std::size_t i = 2; i < t.size(); ++i) {
        const std::string& w = t[i].text;
        if (t[i].quoted) return error(line, "a quoted text belongs after \"over\"");
        if (w.size() > 2 && w.front() == '{' && w.back() == '}') {
            if (!place(Placement::Marker)) return;
            s.tag = w.substr(1, w.size() - 2);
        } else if (w == "at") {
            if (!place(Placement::At)) return;
            auto c = int_arg(line, t, i + 1, "the column", 0, MaxFormWidth - 1);
            auto r = int_arg(line, t, i + 2, "the row", 1, MaxFormHeight);
            if (!c || !r) return;
            s.field.column = *c;
            s.field.row = *r;
            i += 2;
        } else if (w == "over") {
            if (!place(Placement::Over)) return;
            if (i + 1 >= t.size() || !t[i + 1].quoted || t[i + 1].text.empty())
                return error(line, "write over \"the drawn text\"");
            s.over = t[++i].text;
        } else if (w == "length" || w == "index" || w == "help") {
            int lo = 1, hi = w == "length" ? MaxFormWidth : w == "index" ? 255 : 31;
            auto v = int_arg(line, t, i + 1, w.c_str(), lo, hi);
            if (!v) return;
            ++i;
            if (w == "length") s.length = *v;
            if (w == "index") s.index = *v;
            if (w == "help") s.field.flags = static_cast<std::uint8_t>((s.field.flags & ~HelpMask) | *v);
        } else if (w == "letters" || w == "printable" || w == "numeric" || w == "alnum" || w == "display") {
            if (type) return error(line, "the field has two types");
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
            return error(line, "unknown field option \"" + w +
                                   "\": expected {marker}, at, over, length, index, help, a type "
                                   "(letters, printable, numeric, alnum, display), right-leaves, full-leaves "
                                   "or upper");
        }
    }
    if (s.placement == Placement::None) return error(line, "the field has no place: {marker}, at or over");
    s.field.type = type.value_or(FieldType::Printable);
    field_statements_.push_back(std::move(s));
}

void Parser::text_statement(int line, const std::vector<Token>& t) {
    if (t.size() != 3 || !t[2].quoted) return error(line, "write text NAME \"the text\"");
    const std::string& name = t[1].text;
    if (name.empty() || name.size() > 6 || name[0] == ' ' ||
        std::any_of(name.begin(), name.end(),
                    [](char c) { return c < ' ' || static_cast<unsigned char>(c) >= 0x7F; }))
        return error(line,
                     "\"" + name + "\" is not a text name: 1 to 6 characters, not starting with a blank");
    for (const TextDef& d : form_.texts)
        if (d.name == name)
            return error(line,
                         "text " + name + " is defined twice (first on line " + std::to_string(d.line) + ")");
    if (t[2].text.size() > MaxTextLength)
        return error(line, "the text is " + std::to_string(t[2].text.size()) + " characters long; at most " +
                               std::to_string(MaxTextLength));
    form_.texts.push_back({name, t[2].text, line});
}

void Parser::draw_screen() {
    if (screen_.empty()) return error(screen_line_, "the screen drawing is empty");
    std::vector<std::string> cells; // each row in code page 437, markers blanked
    for (std::size_t r = 0; r < screen_.size(); ++r) {
        const Row& row = screen_[r];
        std::string out;
        std::size_t at = 0;
        bool ok = true;
        while (at < row.text.size() && ok) {
            char c = row.text[at];
            if (c == '\t') {
                error(row.line, "a tab in the drawing: draw with blanks");
                ok = false;
            } else if (c == '{' && at + 1 < row.text.size() && row.text[at + 1] == '{') {
                out += '{';
                at += 2;
            } else if (c == '{') {
                std::size_t close = row.text.find('}', at);
                std::size_t t = at + 1;
                while (t < row.text.size() && is_tag_char(row.text[t])) ++t;
                std::size_t fill = t;
                while (fill < row.text.size() && row.text[fill] == '_') ++fill;
                if (close == std::string::npos || fill != close || t == at + 1) {
                    error(row.line, "a field marker is {name} or {name___}, drawn as wide as the field "
                                    "(write {{ for a brace)");
                    ok = false;
                    break;
                }
                int width = static_cast<int>(close - at + 1);
                markers_.push_back({row.text.substr(at + 1, t - at - 1), static_cast<int>(r) + 1,
                                    static_cast<int>(out.size()), width, row.line});
                out.append(static_cast<std::size_t>(width), ' ');
                at = close + 1;
            } else {
                std::size_t start = at;
                auto ch = next_utf8(row.text, at);
                if (!ch) {
                    error(row.line, "the line is not valid UTF-8");
                    ok = false;
                } else if (*ch < 0x20 || *ch == 0x7F) {
                    error(row.line, "a control character in the drawing");
                    ok = false;
                } else if (auto byte = cp437_byte(*ch)) {
                    out += static_cast<char>(*byte);
                } else {
                    error(row.line,
                          not_in_charset(std::string_view(row.text).substr(start, at - start), *ch));
                    ok = false;
                }
            }
        }
        cells.push_back(std::move(out));
    }
    std::size_t width = 0;
    for (const std::string& row : cells) width = std::max(width, row.size());
    if (width == 0) return error(screen_line_, "the screen drawing is blank");
    if (width > MaxFormWidth)
        return error(screen_line_, "the drawing is " + std::to_string(width) +
                                       " columns wide; a form has at most " + std::to_string(MaxFormWidth));
    if (cells.size() > MaxFormHeight)
        return error(screen_line_, "the drawing is " + std::to_string(cells.size()) +
                                       " rows high; a form has at most " + std::to_string(MaxFormHeight));
    form_.width = static_cast<int>(width);
    form_.height = static_cast<int>(cells.size());
    form_.chars.assign(width * cells.size(), ' ');
    for (std::size_t r = 0; r < cells.size(); ++r)
        std::copy(cells[r].begin(), cells[r].end(),
                  form_.chars.begin() + static_cast<std::ptrdiff_t>(r * width));
}

void Parser::place_fields() {
    std::set<std::string> claimed;
    for (const FieldStatement& s : field_statements_) {
        FieldDef f = s.field;
        switch (s.placement) {
        case Placement::Marker: {
            if (!claimed.insert(s.tag).second) {
                error(f.line, "marker {" + s.tag + "} already belongs to another field");
                break;
            }
            int index = s.index == 0 ? 1 : s.index;
            bool found = false;
            for (const Marker& m : markers_) {
                if (m.tag != s.tag) continue;
                found = true;
                FieldDef each = f;
                each.column = m.column;
                each.row = m.row;
                each.length = s.length == 0 ? m.width : s.length;
                each.index = index++;
                add_field(each, m.line);
            }
            if (!found) error(f.line, "there is no marker {" + s.tag + "} in the drawing");
            break;
        }
        case Placement::At:
            f.length = s.length == 0 ? 1 : s.length;
            f.index = s.index == 0 ? 1 : s.index;
            add_field(f, f.line);
            break;
        case Placement::Over: {
            int found = 0;
            for (int r = 0; r < form_.height; ++r) {
                std::string_view row(reinterpret_cast<const char*>(form_.chars.data()) + r * form_.width,
                                     static_cast<std::size_t>(form_.width));
                for (std::size_t at = row.find(s.over); at != std::string_view::npos;
                     at = row.find(s.over, at + 1)) {
                    if (++found == 1) {
                        f.row = r + 1;
                        f.column = static_cast<int>(at);
                    }
                }
            }
            if (found != 1) {
                error(f.line, found == 0 ? "the text to lie over is not in the drawing"
                                         : "the text to lie over is drawn " + std::to_string(found) +
                                               " times; place the field with at");
                break;
            }
            f.length = s.length == 0 ? static_cast<int>(s.over.size()) : s.length;
            f.index = s.index == 0 ? 1 : s.index;
            add_field(f, f.line);
            break;
        }
        case Placement::None:
            break;
        }
    }
    for (const Marker& m : markers_)
        if (!claimed.count(m.tag) && m.tag != list_tag_)
            error(m.line, "marker {" + m.tag + "} belongs to no field");
    if (!list_tag_.empty() && !claimed.count(list_tag_))
        for (const Marker& m : markers_)
            if (m.tag == list_tag_) {
                error(m.line, "marker {" + m.tag + "} belongs to no field");
                break;
            }
}

void Parser::add_field(FieldDef f, int marker_line) {
    std::string what = "field " + f.name + " " + std::to_string(f.index);
    if (f.index > 255) return error(marker_line, what + ": a field's index is at most 255");
    if (f.row > form_.height)
        return error(f.line, what + " is on row " + std::to_string(f.row) + " of a window of " +
                                 std::to_string(form_.height) + " rows");
    if (f.column + f.length > form_.width)
        return error(marker_line, what + " runs past the right edge: column " + std::to_string(f.column) +
                                      ", length " + std::to_string(f.length) + ", window width " +
                                      std::to_string(form_.width));
    for (const FieldDef& g : form_.fields) {
        if (g.name == f.name && g.index == f.index)
            return error(f.line, what + " is declared twice (first on line " + std::to_string(g.line) + ")");
        if (g.row == f.row && g.column < f.column + f.length && f.column < g.column + g.length)
            return error(marker_line, what + " overlaps field " + g.name + " " + std::to_string(g.index));
    }
    form_.fields.push_back(f);
}

void Parser::paint_attributes() {
    bool help = form_.kind == FormKind::Help;
    const std::size_t w = static_cast<std::size_t>(form_.width);
    form_.attrs.assign(form_.chars.size(), palette_[help ? 'N' : 'n']);
    for (std::size_t i = 0; i < form_.chars.size(); ++i)
        if (cp437_is_box(form_.chars[i])) form_.attrs[i] = palette_[help ? 'F' : 'f'];
    // A title written into the top border stands out.
    if (cp437_is_box(form_.chars[0]))
        for (std::size_t c = 0; c < w; ++c)
            if (form_.chars[c] != ' ' && !cp437_is_box(form_.chars[c]))
                form_.attrs[c] = palette_[help ? 'B' : 'b'];
    for (const FieldDef& f : form_.fields)
        if (f.type != FieldType::Display)
            for (int k = 0; k < f.length; ++k)
                form_.attrs[static_cast<std::size_t>((f.row - 1) * form_.width + f.column + k)] =
                    palette_['i'];

    auto letter_attr = [&](char letter, int line) -> std::optional<std::uint8_t> {
        auto it = palette_.find(letter);
        if (it != palette_.end()) return it->second;
        error(line,
              std::string("no colour is called '") + letter + "': define it with colour " + letter + " = HH");
        return std::nullopt;
    };
    if (colours_.size() > static_cast<std::size_t>(form_.height))
        error(colours_[static_cast<std::size_t>(form_.height)].line,
              "the colour drawing has more rows than the screen");
    for (std::size_t r = 0; r < colours_.size() && r < static_cast<std::size_t>(form_.height); ++r) {
        const Row& row = colours_[r];
        if (row.text.size() > w) {
            error(row.line, "the colour row is wider than the screen drawing");
            continue;
        }
        for (std::size_t c = 0; c < row.text.size(); ++c) {
            char letter = row.text[c];
            if (letter == ' ') continue;
            if (auto a = letter_attr(letter, row.line)) {
                form_.attrs[r * w + c] = *a;
            } else {
                break;
            }
        }
    }
    for (const Paint& p : paints_) {
        if (!p.over.empty()) {
            auto a = letter_attr(p.letter, p.line);
            std::string_view all(reinterpret_cast<const char*>(form_.chars.data()), form_.chars.size());
            bool found = false;
            for (std::size_t at = all.find(p.over); at != std::string_view::npos;
                 at = all.find(p.over, at + 1)) {
                if (at / w != (at + p.over.size() - 1) / w) continue; // not across a row's end
                found = true;
                if (a) std::fill_n(form_.attrs.begin() + static_cast<std::ptrdiff_t>(at), p.over.size(), *a);
            }
            if (!found) error(p.line, "the text to paint is not in the drawing");
            continue;
        }
        if (p.column + p.width > form_.width || p.row + p.height - 1 > form_.height) {
            error(p.line, "the painted rectangle reaches outside the window");
            continue;
        }
        auto a = letter_attr(p.letter, p.line);
        if (!a) continue;
        for (int r = p.row; r < p.row + p.height; ++r)
            for (int c = p.column; c < p.column + p.width; ++c)
                form_.attrs[static_cast<std::size_t>((r - 1) * form_.width + c)] = *a;
    }
}

void Parser::finish_list() {
    if (!has_list_) return;
    if (!list_tag_.empty()) {
        bool found = false;
        for (const Marker& m : markers_) {
            if (m.tag != list_tag_) continue;
            ListRegion box{m.column, m.row, m.column + m.width - 1, m.row};
            if (found) {
                box = {std::min(form_.list.left, box.left), std::min(form_.list.top, box.top),
                       std::max(form_.list.right, box.right), std::max(form_.list.bottom, box.bottom)};
            }
            form_.list = box;
            found = true;
        }
        if (!found) error(list_line_, "there is no marker {" + list_tag_ + "} in the drawing");
        return;
    }
    const ListRegion& l = form_.list;
    if (l.left > l.right || l.top < 1 || l.top > l.bottom || l.right >= form_.width ||
        l.bottom > form_.height)
        error(list_line_, "the list region must lie inside the window: columns 0 to " +
                              std::to_string(form_.width - 1) + ", rows 1 to " +
                              std::to_string(form_.height));
}

void Parser::check_choice() {
    auto choice = std::find_if(form_.texts.begin(), form_.texts.end(),
                               [](const TextDef& t) { return t.name == "CHOICE"; });
    if (choice == form_.texts.end()) return;
    std::vector<int> numbers;
    std::string_view s = choice->bytes;
    bool ok = !s.empty();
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
    if (!ok || numbers.size() < 2 || numbers.size() > 11 || numbers[0] > 255)
        return error(choice->line,
                     "CHOICE is the highlight attribute and then the line count of each menu column "
                     "(at most 10), numbers with single blanks between, such as \"112 4 3\"");
    int lines = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        if (numbers[i] == 0) return error(choice->line, "a menu column of CHOICE has no lines");
        lines += numbers[i];
    }
    if (lines > 80)
        return error(choice->line, "a menu has at most 80 lines; CHOICE counts " + std::to_string(lines));
    auto has = [&](const std::string& name) {
        return std::any_of(form_.fields.begin(), form_.fields.end(),
                           [&](const FieldDef& f) { return f.name == name && f.index == 1; });
    };
    for (int k = 1; k <= lines; ++k) {
        char name[8];
        std::snprintf(name, sizeof name, "LINE%02d", k);
        if (!has(name))
            return error(choice->line,
                         std::string("the menu has no field ") + name + " for its line " + std::to_string(k));
    }
    if (!has("ACTION")) error(choice->line, "a menu needs the input field ACTION");
}

} // namespace

FormDef parse_form(const std::string& file, std::string_view source, std::vector<SourceError>& errors) {
    Parser parser(file, errors);
    return parser.run(source);
}

} // namespace kad::formc
