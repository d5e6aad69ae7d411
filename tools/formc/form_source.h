#pragma once
// A form as its source describes it: the drawn screen, its colours, fields, texts, help and placement.
//
// The source language is described in forms/README.md. parse_form() reads one source file into a
// FormDef whose maps are final (characters in code page 437, attributes painted); every mistake it finds
// is added to the error list with the line it is on.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kad::formc {

/// One mistake in a source, reported as "file:line: message".
struct SourceError {
    std::string file;
    int line = 0;
    std::string message;
};

/// Whether an image is a form (.frm) or a help page (.hlp); the value is the kind byte of the library.
enum class FormKind : std::uint8_t { Form = 0, Help = 1 };

/// Field types, as the field editor checks what is typed.
enum class FieldType : std::uint8_t { Letters = 0, Printable = 1, Numeric = 2, Alnum = 3, Display = 4 };

/// Field flag bits; the low five bits of the same byte hold the help number.
enum FieldFlag : std::uint8_t { RightLeaves = 0x80, FullLeaves = 0x40, Upper = 0x20, HelpMask = 0x1F };

/// One input or display field: where it lies in the window and how it is edited.
struct FieldDef {
    std::string name; // at most six characters
    int index = 1;
    int column = 0; // 0-based within the window
    int row = 1;    // 1-based within the window
    int length = 1;
    std::uint8_t flags = 0; // FieldFlag bits and the help number
    FieldType type = FieldType::Printable;
    int line = 0; // source line of the declaration
};

/// A named text of the form: a message, menu data or a title.
struct TextDef {
    std::string name;  // at most six characters, blanks allowed inside
    std::string bytes; // code page 437, without the terminating NUL
    int line = 0;
};

/// The rectangle that a list browser pages through: inclusive, column 0-based, row 1-based.
struct ListRegion {
    int left = 0, top = 0, right = 0, bottom = 0;
};

/// A whole form, ready to be written as an image.
struct FormDef {
    std::string file; // the source, for messages
    std::string name; // from the source's file name
    FormKind kind = FormKind::Form;
    int width = 0, height = 0;
    int column = 0, row = 1;                // default place on the screen
    std::vector<std::uint8_t> chars, attrs; // width x height, row by row
    std::vector<FieldDef> fields;           // in the order of the source
    std::vector<TextDef> texts;             // in the order of the source
    std::string help;                       // name of the help page; empty for none
    int help_line = 0;
    ListRegion list;
};

/// Largest window: the screen below the message line.
constexpr int MaxFormWidth = 80;
constexpr int MaxFormHeight = 24;
/// Longest named text: its length byte counts the terminating NUL.
constexpr std::size_t MaxTextLength = 254;

/// One letter of the colour maps and the attribute it paints.
struct PaletteColour {
    char letter;
    std::uint8_t attribute;
    const char* use;
};

/// The house colours that every source may paint with (a source may add or redefine letters).
const std::vector<PaletteColour>& standard_palette();

/// True when the name is a valid form or help page name: a lower-case first letter allows eight
/// characters, any other first character six; letters, digits and '_' only.
bool valid_form_name(std::string_view name);

/// The library key of the help page that F1 opens for a help name and a field's help number (0: none):
/// the number is appended, and the key cut to six characters unless the name starts in lower case.
std::string help_key(std::string_view help, int number);

/// Reads the source text of one form or help page. `file` names the source in messages; its stem is the
/// form's name and its extension (".form" or ".help") the kind.
FormDef parse_form(const std::string& file, std::string_view source, std::vector<SourceError>& errors);

} // namespace kad::formc
