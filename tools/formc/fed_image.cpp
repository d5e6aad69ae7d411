/*
 * Turns a parsed form into the bytes of its image and joins images into one library file.
 * fed_image packs both maps and builds the text section first, because the header that goes out
 * before them holds their lengths. form_library sorts its items once and walks them twice in that
 * order, for the directory and then for the images, so that the computed positions match.
 */
#include "tools/formc/fed_image.h"

#include <algorithm>
#include <stdexcept>
#include <tuple>

#include "platform/bytes.h"

namespace kad::formc {
namespace {

constexpr std::uint8_t RunMark = 0xFF;
constexpr std::size_t LongestRun = 255;

// A value that does not fit two bytes throws rather than losing its high bits.
void append_word(std::vector<std::uint8_t>& out, std::size_t v) {
    if (v > 0xFFFF) throw std::length_error("a form section is longer than 65535 bytes");
    Byte w[2];
    put_word(w, static_cast<int>(v));
    out.insert(out.end(), w, w + 2);
}

// Six bytes, blank-padded: the way field and text names are stored.
void append_name6(std::vector<std::uint8_t>& out, const std::string& name) {
    for (std::size_t i = 0; i < 6; ++i)
        out.push_back(i < name.size() ? static_cast<std::uint8_t>(name[i]) : ' ');
}

} // namespace

std::vector<std::uint8_t> pack_map(std::span<const std::uint8_t> map) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < map.size()) {
        std::uint8_t v = map[i];
        // A run stops at 255 so that its count fits one byte: 300 equal bytes become runs of 255
        // and 45.
        std::size_t run = 1;
        while (i + run < map.size() && map[i + run] == v && run < LongestRun) ++run;
        // A run of three or fewer costs no more written out, unless it is of FFh, which cannot stand alone.
        if (run >= 4 || v == RunMark) {
            // Five bytes 20h become FFh 05h 20h, and a single FFh becomes FFh 01h FFh.
            out.insert(out.end(), {RunMark, static_cast<std::uint8_t>(run), v});
        } else {
            out.insert(out.end(), static_cast<std::size_t>(run), v);
        }
        i += run;
    }
    return out;
}

std::vector<std::uint8_t> text_section(const FormDef& form) {
    std::vector<std::uint8_t> out;
    if (form.texts.empty()) return out;
    for (const TextDef& t : form.texts) {
        append_name6(out, t.name);
        // The stored length counts the closing NUL: "Yes" has length 4.
        out.push_back(static_cast<std::uint8_t>(t.bytes.size() + 1));
        out.insert(out.end(), t.bytes.begin(), t.bytes.end());
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

std::vector<std::uint8_t> fed_image(const FormDef& form) {
    std::vector<std::uint8_t> chars = pack_map(form.chars);
    std::vector<std::uint8_t> attrs = pack_map(form.attrs);
    std::vector<std::uint8_t> texts = text_section(form);

    // Sorts a copy, since the form is const and keeps its fields in declared order.
    std::vector<FieldDef> fields = form.fields;
    auto key = [](const FieldDef& f) {
        std::string name = f.name;
        name.resize(6, ' ');
        return std::make_tuple(name, f.index);
    };
    // Byte-wise on the padded name: std::string compares as unsigned char.
    std::sort(fields.begin(), fields.end(),
              [&](const FieldDef& a, const FieldDef& b) { return key(a) < key(b); });

    // The header adds up to FedHeaderSize: 2 bytes of magic, 8 for the four words, 10 for the help
    // name and 8 single bytes.
    std::vector<std::uint8_t> out = {0x7F, 0x02};
    append_word(out, fields.size());
    append_word(out, chars.size());
    append_word(out, attrs.size());
    append_word(out, texts.size());
    for (std::size_t i = 0; i < 10; ++i)
        out.push_back(i < form.help.size() ? static_cast<std::uint8_t>(form.help[i]) : 0);
    for (int v : {form.width, form.height, form.column, form.row, form.list.left, form.list.top,
                  form.list.right, form.list.bottom})
        out.push_back(static_cast<std::uint8_t>(v));
    out.insert(out.end(), chars.begin(), chars.end());
    out.insert(out.end(), attrs.begin(), attrs.end());
    for (const FieldDef& f : fields) {
        append_name6(out, f.name);
        // The length is stored less one, so a field of 10 cells is stored as 9.
        for (int v :
             {f.index, f.column, f.row, f.length - 1, static_cast<int>(f.flags), static_cast<int>(f.type)})
            out.push_back(static_cast<std::uint8_t>(v));
    }
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}

std::vector<std::uint8_t> form_library(std::vector<LibraryItem> items) {
    // The directory is searched by halves on the name as a NUL-terminated string, then the kind.
    std::sort(items.begin(), items.end(), [](const LibraryItem& a, const LibraryItem& b) {
        return std::tie(a.name, a.kind) < std::tie(b.name, b.kind);
    });
    std::vector<std::uint8_t> out;
    append_word(out, items.size());
    // Images start after the count and the directory: with 3 items the first lies at 2 + 14 * 3 =
    // 44.
    std::size_t position = 2 + LibraryEntrySize * items.size();
    for (const LibraryItem& item : items) {
        // Eight characters at most leave the ninth byte of the entry for the NUL that the search
        // needs.
        if (item.name.size() > 8) throw std::length_error("a library name is longer than 8 characters");
        for (std::size_t i = 0; i < 9; ++i)
            out.push_back(i < item.name.size() ? static_cast<std::uint8_t>(item.name[i]) : 0);
        out.push_back(static_cast<std::uint8_t>(item.kind));
        Byte p[4];
        put_long(p, static_cast<std::int32_t>(position));
        out.insert(out.end(), p, p + 4);
        position += item.image.size();
    }
    for (const LibraryItem& item : items) out.insert(out.end(), item.image.begin(), item.image.end());
    return out;
}

} // namespace kad::formc
