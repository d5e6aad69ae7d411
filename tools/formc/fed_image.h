#pragma once
// Form images and the form library, byte for byte as the screen layer reads them.
//
// An image: a 28-byte header (magic 7Fh 02h, field count, packed map lengths, text length, help name,
// size, default place, list region), the packed character map, the packed attribute map, the 12-byte
// field records sorted by name and index, and the named texts. The library: an entry count, 14-byte
// directory entries sorted by name and kind, and the images.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "tools/formc/form_source.h"

namespace kad::formc {

constexpr std::size_t FedHeaderSize = 28;
constexpr std::size_t FieldRecordSize = 12;
constexpr std::size_t LibraryEntrySize = 14;

/// Packs a map: a run of one byte becomes FFh, count, byte; FFh itself is always written as such a run.
std::vector<std::uint8_t> pack_map(std::span<const std::uint8_t> map);

/// The form's text section: each text as name (6 bytes), length with NUL, text, NUL; then a NUL that
/// ends the sequence. Empty when the form has no texts.
std::vector<std::uint8_t> text_section(const FormDef& form);

/// The whole image of a form.
std::vector<std::uint8_t> fed_image(const FormDef& form);

/// One image of the library, under its name and kind.
struct LibraryItem {
    std::string name;
    FormKind kind = FormKind::Form;
    std::vector<std::uint8_t> image;
};

/// The library file: directory sorted by name (byte-wise) and then kind, images in directory order.
std::vector<std::uint8_t> form_library(std::vector<LibraryItem> items);

} // namespace kad::formc
