/*
 * Turns a form description into the bytes of a form image, and several forms into one library, all
 * in memory until write_bytes puts bytes on disk. The character and attribute maps are packed
 * first, because the 28-byte header that stands before them holds their packed sizes. After the
 * maps come the fields, sorted, and then the texts. forms_library calls fed_image for each form
 * and notes in its directory where that image begins.
 */
#include "tests/support/fed_image.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <tuple>

namespace kad {
namespace {

// Low byte first: 300 becomes 2C 01. Both bytes must already exist in out, and a value above 65535
// loses its high bits.
void word(std::vector<std::uint8_t>& out, std::size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v & 0xFF);
    out[at + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}

// Run-length packing: a run becomes 0xFF, its length and the value, so twenty blanks become FF 14
// 20.
std::vector<std::uint8_t> pack(const std::vector<std::uint8_t>& map) {
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i < map.size();) {
        // The run stops at 255 to fit its one length byte; 300 equal cells become runs of 255 and
        // 45.
        std::size_t run = 1;
        while (i + run < map.size() && map[i + run] == map[i] && run < 255) ++run;
        // A run of three would gain nothing as a triple. A 0xFF in the map is written as a triple
        // even when it stands alone (FF 01 FF), or it would read as the start of a run.
        if (run >= 4 || map[i] == 0xFF) {
            out.insert(out.end(), {0xFF, static_cast<std::uint8_t>(run), map[i]});
            i += run;
        } else {
            out.push_back(map[i]);
            ++i;
        }
    }
    return out;
}

// Cuts as well as pads, so the result has exactly n characters.
std::string padded(const std::string& s, std::size_t n) {
    std::string out = s.substr(0, n);
    out.resize(n, ' ');
    return out;
}

}  // namespace

std::vector<std::uint8_t> fed_image(const FedForm& f) {
    std::size_t cells = static_cast<std::size_t>(f.width * f.height);
    // Cells that no line reaches stay blank; extra rows and columns are dropped, so a long line
    // cannot spill into the next row.
    std::vector<std::uint8_t> chars(cells, ' ');
    for (std::size_t r = 0; r < f.lines.size() && r < static_cast<std::size_t>(f.height); ++r)
        for (std::size_t c = 0; c < f.lines[r].size() && c < static_cast<std::size_t>(f.width); ++c)
            chars[r * static_cast<std::size_t>(f.width) + c] = static_cast<std::uint8_t>(f.lines[r][c]);
    std::vector<std::uint8_t> attrs = f.attrs.empty() ? std::vector<std::uint8_t>(cells, f.attr) : f.attrs;
    std::vector<std::uint8_t> packed_chars = pack(chars), packed_attrs = pack(attrs);

    std::vector<FedField> fields = f.fields;
    // Padding comes before the sort and the writing: the order follows the padded name, and each
    // name then fills exactly six bytes.
    for (FedField& fld : fields) fld.name = padded(fld.name, 6);
    std::sort(fields.begin(), fields.end(), [](const FedField& a, const FedField& b) {
        return std::tie(a.name, a.index) < std::tie(b.name, b.index);
    });
    std::vector<std::uint8_t> texts;
    for (const auto& [name, text] : f.texts) {
        std::string n = padded(name, 6);
        texts.insert(texts.end(), n.begin(), n.end());
        // The length counts the closing NUL: "HELLO" is stored with 6, and 254 characters are the
        // most this byte can tell.
        texts.push_back(static_cast<std::uint8_t>(text.size() + 1));
        texts.insert(texts.end(), text.begin(), text.end());
        texts.push_back(0);
    }
    if (!texts.empty()) texts.push_back(0);  // a name beginning with NUL ends the texts

    std::vector<std::uint8_t> out(28, 0);
    out[0] = 0x7F;
    out[1] = 0x02;
    word(out, 2, static_cast<unsigned>(fields.size()));
    word(out, 4, static_cast<unsigned>(packed_chars.size()));
    word(out, 6, static_cast<unsigned>(packed_attrs.size()));
    word(out, 8, static_cast<unsigned>(texts.size()));
    // The name has bytes 10 to 19; a shorter one is followed by the zeros already there.
    std::copy_n(f.help.begin(), std::min<std::size_t>(f.help.size(), 10), out.begin() + 10);
    out[20] = static_cast<std::uint8_t>(f.width);
    out[21] = static_cast<std::uint8_t>(f.height);
    out[22] = static_cast<std::uint8_t>(f.default_col);
    out[23] = static_cast<std::uint8_t>(f.default_row);
    std::copy_n(f.list, 4, out.begin() + 24);
    out.insert(out.end(), packed_chars.begin(), packed_chars.end());
    out.insert(out.end(), packed_attrs.begin(), packed_attrs.end());
    for (const FedField& fld : fields) {
        out.insert(out.end(), fld.name.begin(), fld.name.end());
        // Six name bytes and these six make twelve for a field. The length is stored less one, so
        // 1 becomes 0 and 256 still fits.
        out.insert(out.end(), {static_cast<std::uint8_t>(fld.index), static_cast<std::uint8_t>(fld.col),
                               static_cast<std::uint8_t>(fld.row), static_cast<std::uint8_t>(fld.length - 1),
                               fld.flags, fld.type});
    }
    out.insert(out.end(), texts.begin(), texts.end());
    return out;
}

std::vector<std::uint8_t> forms_library(const std::vector<FedForm>& forms) {
    std::vector<const FedForm*> sorted;
    for (const FedForm& f : forms) sorted.push_back(&f);
    std::sort(sorted.begin(), sorted.end(), [](const FedForm* a, const FedForm* b) {
        int c = std::strcmp(a->name.c_str(), b->name.c_str());
        return c < 0 || (c == 0 && a->kind < b->kind);
    });
    // Room for the whole directory comes first, so out.size() is already the position of the next
    // image. With two forms the first image begins at 2 + 14 * 2 = 30.
    std::vector<std::uint8_t> out(2 + 14 * sorted.size(), 0);
    word(out, 0, static_cast<unsigned>(sorted.size()));
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        std::size_t e = 2 + 14 * i;
        // At most eight characters are copied, so byte e + 8 stays zero and ends even a full name.
        std::copy_n(sorted[i]->name.begin(), std::min<std::size_t>(sorted[i]->name.size(), 8), out.begin() + static_cast<long>(e));
        out[e + 9] = static_cast<std::uint8_t>(sorted[i]->kind);
        auto position = static_cast<std::uint32_t>(out.size());
        for (int b = 0; b < 4; ++b) out[e + 10 + static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(position >> (8 * b));
        std::vector<std::uint8_t> image = fed_image(*sorted[i]);
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

void write_bytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace kad
