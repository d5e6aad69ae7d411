#pragma once
// Reading the station's text files: lines with their numbers, words, and mistakes named by file and line.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kad::station {

/// One meaningful line of a text file: comments (from '#') and blank lines are gone.
struct TextLine {
    int number = 0;
    std::string text;
};

/// The first character of a line that a station text may not hold.
struct BadCharacter {
    std::size_t at = 0;  ///< its place in the line's text
    std::string what;    ///< described: "the control character ESC (1Bh)"; the character itself is written
                         ///< out only where a terminal shows it as a character
};

/// A text file of the station directory, read whole.
struct TextFile {
    std::string name;  // as shown in messages: "songs.tsv"
    std::vector<TextLine> lines;
    std::map<int, BadCharacter> bad;  // by line number, when read by column
    bool present = false;
};

/// How a text file is read; every option is off unless named.
struct TextReading {
    bool required = false;   ///< a missing file ends the build; otherwise it gives an empty TextFile
    bool keep_hash = false;  ///< only lines that begin with '#' are comments, so a value may hold one
    bool by_column = false;  ///< a character the station cannot keep is left for the reader to name with
                             ///< its column, instead of ending the build at once
};

/// Reads `name` from `dir`, UTF-8 text turned into code page 437. Comments run from '#' to the line end
/// unless `how.keep_hash`. A missing file gives an empty TextFile, or a Fatal when `how.required`. A
/// character that the station cannot keep (one the PC's set lacks, a control character, bytes that are not
/// UTF-8) ends the build naming it, or, with `how.by_column`, is left on its line for the reader.
TextFile read_text_file(const std::filesystem::path& dir, const std::string& name, TextReading how);

/// A value as a message quotes it: in double quotes, cut after 40 characters.
std::string in_quotes(std::string_view value);

/// Ends the build: "file:line: message", the values that the message quotes shown as printable_text shows
/// them.
[[noreturn]] void fail(const std::string& file, int line, const std::string& message);
/// Ends the build on a character that the text may not hold: "file:line: ", `where`, "holds " and the
/// character as BadCharacter describes it.
[[noreturn]] void fail_holding(const std::string& file, int line, const std::string& where, const BadCharacter& bad);

/// Splits on blanks and tabs; "double quotes" keep a group of words together (quotes removed).
std::vector<std::string> words(std::string_view text, const std::string& file, int line);

/// Blanks trimmed at both ends.
std::string trim(std::string_view s);
/// Letters a to z made upper case.
std::string upper(std::string_view s);
/// Lower case with runs of blanks made one blank: the way setting names are compared.
std::string key_form(std::string_view s);

/// Words `from` onwards joined by single blanks: a name written across several words.
std::string joined(const std::vector<std::string>& words, std::size_t from);

/// The value as its one character, or a Fatal naming `what`.
char one_letter(const std::string& value, const std::string& what, const std::string& file, int line);

/// A whole number in lo..hi, or a Fatal that names what it was meant to be.
int number_in(std::string_view word, int lo, int hi, const std::string& what, const std::string& file, int line);
/// True when the word is all digits (and not empty).
bool is_number(std::string_view word);

/// "m:ss" (or whole seconds) as seconds, at most `max_seconds`.
int minutes_seconds(std::string_view word, int max_seconds, const std::string& what, const std::string& file,
                    int line);

}  // namespace kad::station
