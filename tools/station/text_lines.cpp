/*
 * Reads station text files into numbered lines and supplies the small parsers and error helpers
 * that the readers are built from. read_text_file checks each raw line while it is still UTF-8,
 * converts it to code page 437, strips comments and drops blanks, keeping the original line number
 * for messages. Callers then cut a line with words or trim and convert the parts with number_in,
 * minutes_seconds or key_form. The parsers take the file and line along so that fail can name the
 * place, and they count on fail not returning.
 */
#include "tools/station/text_lines.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <sstream>

#include "platform/cp437.h"
#include "platform/fatal.h"
#include "platform/files.h"

namespace kad::station {

namespace {

// Longest value that in_quotes shows whole. One of 41 characters is cut to 40, followed by dots
// and its full length.
constexpr std::size_t QUOTED_MOST = 40;

std::string hex_byte(unsigned value) {
    static constexpr char digits[] = "0123456789ABCDEF";
    return std::string{digits[value >> 4 & 0xF], digits[value & 0xF]} + "h";
}

std::string code_point(char32_t code) {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    // Four hex digits up to U+FFFF and six above: E9 gives U+00E9, while 1F600 gives U+01F600.
    for (int shift = code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) hex += digits[code >> shift & 0xF];
    return "U+" + hex;
}

// Valid for codes below 20h and for 7Fh only; another code would index past the 32 names. Code 1Bh
// gives ESC (1Bh).
std::string control_name(char32_t code) {
    static constexpr const char* names[] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                            "BS",  "TAB", "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                            "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                            "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
    return std::string(code == 0x7F ? "DEL" : names[code]) + " (" + hex_byte(static_cast<unsigned>(code)) +
           ")";
}

/// Describes the first character of a raw line that a station text may not hold, and sets `at` to its
/// place in the converted line (one byte a character); empty when there is none. Tabs separate columns.
/// A control character would reach the screen and the printer as it stands.
std::string first_bad_character(std::string_view raw, std::size_t& at) {
    std::size_t i = 0;
    // Two positions move side by side: i counts bytes of UTF-8, at counts characters. After
    // conversion a character takes one byte, so at is the one that fits the converted line.
    for (at = 0; i < raw.size(); ++at) {
        const std::size_t start = i;
        std::optional<char32_t> code = next_utf8(raw, i);
        if (!code)
            return "the byte " + hex_byte(static_cast<unsigned char>(raw[start])) + ", which is not UTF-8";
        if (*code == '\t') continue;
        if (*code < 0x20 || *code == 0x7F) return "the control character " + control_name(*code);
        const std::string_view written = raw.substr(start, i - start);
        const Byte byte = static_cast<Byte>(utf8_to_cp437(written)[0]);
        // U+0080 to U+009F are the terminal's second set of control codes: named, never sent.
        std::string shown = "\"";
        shown.append(*code < 0xA0 ? "?" : written).append("\" (").append(code_point(*code)).append(")");
        // The conversion gives ? for a character it cannot map, so a ? that was not typed as one
        // means the character is lacking. A real question mark passes.
        if (byte == '?' && *code != '?') return shown + ", a character that the PC's character set lacks";
        if (byte < 0x20 || byte == 0x7F)
            return shown + ", which the PC's character set holds only as the control code " + hex_byte(byte);
    }
    return {};
}

/// "file:line: ", or "file: " for the file as a whole.
std::string place(const std::string& file, int line) {
    return line > 0 ? file + ":" + std::to_string(line) + ": " : file + ": ";
}

}  // namespace

void fail(const std::string& file, int line, const std::string& message) {
    fatal(place(file, line) + printable_text(message));
}

// Here bad.what is added without printable_text: first_bad_character has already replaced control
// codes by their names.
void fail_holding(const std::string& file, int line, const std::string& where, const BadCharacter& bad) {
    fatal(place(file, line) + printable_text(where) + "holds " + bad.what);
}

std::string in_quotes(std::string_view value) {
    std::string out = "\"";
    if (value.size() <= QUOTED_MOST) return out.append(value).append("\"");
    return out.append(value.substr(0, QUOTED_MOST))
        .append("...\" (")
        .append(std::to_string(value.size()))
        .append(" characters)");
}

TextFile read_text_file(const std::filesystem::path& dir, const std::string& name, TextReading how) {
    TextFile file;
    file.name = name;
    std::optional<std::string> content = read_plain_file((dir / name).string());
    // A name that exists but is no plain file is an error even when the file is optional, so it is
    // tested before the missing case.
    if (!content && last_file_error() == NotPlainFile) fail(name, 0, file_error_text(NotPlainFile));
    if (!content) {
        if (how.required) fail(name, 0, "missing from " + dir.string());
        return file;
    }
    std::istringstream in(*content);
    file.present = true;
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are dropped, so the number agrees with what an
        // editor shows.
        ++number;
        // Removes the carriage return of a CR LF line end; left in place, it would be reported as
        // a control character.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        // The files are UTF-8; the station keeps its texts in the PC's code page.
        std::size_t bad_at = 0;
        // Must look at the line before the conversion, which puts ? where a character is lacking
        // and so hides what was written.
        std::string bad = first_bad_character(raw, bad_at);
        raw = utf8_to_cp437(raw);
        if (!how.keep_hash) {
            // Cuts at the first #, even one inside quotes. With keep_hash set, a # is kept as text
            // unless it starts the line.
            if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        } else if (trim(raw).starts_with("#")) {
            raw.clear();
        }
        // With by_column the fault is noted in file.bad for the caller to report in its own terms.
        // A line left blank never reaches the caller, so its fault is reported at once, even if it
        // stood in a comment.
        if (!bad.empty() && (!how.by_column || trim(raw).empty())) fail_holding(name, number, "", {bad_at, bad});
        if (trim(raw).empty()) continue;
        if (!bad.empty()) file.bad[number] = {bad_at, bad};
        file.lines.push_back({number, raw});
    }
    return file;
}

std::vector<std::string> words(std::string_view text, const std::string& file, int line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ' ' || text[i] == '\t') {
            ++i;
            continue;
        }
        std::string word;
        while (i < text.size() && text[i] != ' ' && text[i] != '\t') {
            // Quotes may open in the middle of a word and are dropped: a"b c"d is the single word
            // ab cd. Blanks inside them do not split.
            if (text[i] == '"') {
                auto close = text.find('"', i + 1);
                if (close == std::string_view::npos) fail(file, line, "a quote is not closed");
                word.append(text.substr(i + 1, close - i - 1));
                i = close + 1;
            } else {
                word.push_back(text[i++]);
            }
        }
        // Pushed even when empty, so a pair of quotes with nothing between them counts as a word.
        out.push_back(word);
    }
    return out;
}

std::string trim(std::string_view s) {
    auto first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    auto last = s.find_last_not_of(" \t");
    return std::string(s.substr(first, last - first + 1));
}

std::string upper(std::string_view s) {
    std::string out(s);
    // The cast matters for code page bytes above 7Fh: where char is signed they are negative, and
    // std::toupper is undefined for such values.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Makes names comparable however they were typed: outer blanks go, inner runs of blanks or tabs
// become one space, and letters become lower case.
std::string key_form(std::string_view s) {
    std::string out;
    for (char c : trim(s)) {
        if (c == '\t') c = ' ';
        if (c == ' ' && !out.empty() && out.back() == ' ') continue;
        out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return out;
}

std::string joined(const std::vector<std::string>& w, std::size_t from) {
    std::string out;
    for (std::size_t i = from; i < w.size(); ++i) out += (out.empty() ? "" : " ") + w[i];
    return out;
}

char one_letter(const std::string& value, const std::string& what, const std::string& file, int line) {
    if (value.size() != 1) fail(file, line, what + " must be one character, not " + in_quotes(value));
    return value[0];
}

// The limit of nine digits keeps std::stoi within a 32-bit int, as 999999999 still fits. Signs are
// not accepted.
bool is_number(std::string_view word) {
    return !word.empty() && word.size() <= 9 &&
           std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

int number_in(std::string_view word, int lo, int hi, const std::string& what, const std::string& file, int line) {
    // The minus sign is set aside before the digit test, so -5 is read and then judged by the
    // range. A lone minus leaves no digits and is refused, as is +5.
    bool negative = !word.empty() && word[0] == '-';
    std::string_view digits = negative ? word.substr(1) : word;
    if (!is_number(digits))
        fail(file, line,
             what + " must be a number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                 in_quotes(word));
    int value = std::stoi(std::string(digits)) * (negative ? -1 : 1);
    if (value < lo || value > hi)
        fail(file, line, what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi) + ", not " +
                             std::to_string(value));
    return value;
}

// Takes plain seconds or minutes:seconds, so 205 and 3:25 give the same result. The 59-second
// limit applies to the second form only.
int minutes_seconds(std::string_view word, int max_seconds, const std::string& what, const std::string& file,
                    int line) {
    auto colon = word.find(':');
    int seconds = 0;
    if (colon == std::string_view::npos) {
        seconds = number_in(word, 0, max_seconds, what + " in seconds", file, line);
    } else {
        auto m = word.substr(0, colon), s = word.substr(colon + 1);
        if (!is_number(m) || !is_number(s) || s.size() != 2)
            fail(file, line, what + " must be minutes:seconds such as 3:25, not " + in_quotes(word));
        int sec = std::stoi(std::string(s));
        if (sec > 59) fail(file, line, what + " has more than 59 seconds: " + in_quotes(word));
        // The minutes are bounded before they are made seconds: nine digits of them would not fit.
        const int minutes = std::stoi(std::string(m));
        // One more than the maximum stands for too long and makes the check below fail. With a
        // maximum of 3600, 61 minutes give 3601, while 60:30 is worked out as 3630 and refused by
        // the same check.
        seconds = minutes > max_seconds / 60 ? max_seconds + 1 : minutes * 60 + sec;
    }
    if (seconds > max_seconds)
        fail(file, line, what + " is longer than " + std::to_string(max_seconds / 60) + ":" +
                             (max_seconds % 60 < 10 ? "0" : "") + std::to_string(max_seconds % 60));
    return seconds;
}

}  // namespace kad::station
