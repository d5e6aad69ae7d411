#pragma once
// Form images for tests: a form described in a few lines becomes the bytes of a form file or a library.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace kad {

/// One input field of a test form.
struct FedField {
    std::string name;  ///< padded to six characters
    int index = 1;
    int col = 0;       ///< 0-based within the form
    int row = 1;       ///< 1-based within the form
    int length = 1;
    std::uint8_t flags = 0;
    std::uint8_t type = 1;
};

/// A test form: the screen as lines of text, one attribute for every cell unless attrs is given.
struct FedForm {
    std::string name;               ///< the library key ("PDT", "jump")
    int kind = 0;                   ///< 0 form, 1 help form
    int width = 20;
    int height = 5;
    std::vector<std::string> lines;  ///< the character map, row by row, padded with blanks
    std::uint8_t attr = 0x17;
    std::vector<std::uint8_t> attrs;  ///< width x height attributes, when the cells differ
    std::vector<FedField> fields;
    std::vector<std::pair<std::string, std::string>> texts;  ///< name (six characters, padded) and text
    std::string help;               ///< the help form's name
    int default_col = 0;
    int default_row = 1;
    std::uint8_t list[4] = {0, 0, 0, 0};  ///< list region: left, top, right, bottom
};

/// The FED image of a form, maps packed.
std::vector<std::uint8_t> fed_image(const FedForm& form);
/// A forms.lib holding the forms, its directory sorted by name and kind.
std::vector<std::uint8_t> forms_library(const std::vector<FedForm>& forms);
/// Writes bytes to a file, replacing it.
void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);

}  // namespace kad
