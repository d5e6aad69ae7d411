// Form files: the FED image of a form, read from forms.lib or from FRM/NAME.frm (.hlp for help forms).
//
// FED, words low byte first:
//   0  7Fh 02h           magic
//   2  field count n     4  packed length of the character map     6  packed length of the attribute map
//   8  text length       10 help name (10 bytes, NUL-padded; blank or below: no help)
//   20 width  21 height  22 default column  23 default row  24..27 list region (left, top, right, bottom)
//   28 character map, attribute map (packed), 12 x n field records sorted by name and index, texts.
// A packed map is bytes that stand for themselves, except FFh c v: c copies of v (0 or 1 give one).
// The text section: name (6), length L (1), L bytes of text and its NUL; a name beginning with NUL ends it.

#include <algorithm>
#include <array>
#include <cstring>
#include <new>

#include "platform/files.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

/// Read positions of the units this layer reads forms from, as DOS keeps them for a handle.
std::array<long, MaxUnit + 1> positions{};

bool our_unit(int handle) { return handle == LibraryUnit || handle == FormFileUnit; }

/// Reads bytes at the unit's position and moves it on; the result is the number of bytes read.
std::size_t read_on(int unit, std::span<Byte> out) {
    long& at = positions[static_cast<std::size_t>(unit)];
    std::size_t got = file_read(unit, at + 1, out);
    at += static_cast<long>(got);
    return got;
}

template <class V>
void allocate(V& v, std::size_t n, const char* what) {
    try {
        v.assign(n, typename V::value_type{});
    } catch (const std::bad_alloc&) {
        fms_fatal(what);
    }
}

/// The library entry of a key, by binary search on name and then kind.
const LIBENT* find_entry(const std::string& key, Byte kind) {
    auto before = [](const LIBENT& e, const std::pair<const std::string&, Byte>& k) {
        int c = std::strncmp(e.name.data(), k.first.c_str(), e.name.size());
        return c < 0 || (c == 0 && e.kind < k.second);
    };
    auto it = std::lower_bound(_fms.directory.begin(), _fms.directory.end(),
                               std::pair<const std::string&, Byte>(key, kind), before);
    if (it == _fms.directory.end() || std::strncmp(it->name.data(), key.c_str(), it->name.size()) != 0 ||
        it->kind != kind)
        return nullptr;
    return &*it;
}

/// Checks that every named text lies inside the section.
bool texts_hold_together(const std::vector<Byte>& t) {
    std::size_t at = 0;
    std::size_t end = t.size() - 1;  // the closing NUL the loader appends
    while (at < end && t[at] != 0) {
        if (at + 7 > end) return false;
        at += 7 + t[at + 6];
        if (at > end) return false;
    }
    return true;
}

bool field_inside(const FLDREC& f, int width, int height) {
    return f.row >= 1 && f.row <= height && f.col + f.length() <= width;
}

bool region_inside(const ListRegion& r, int width, int height) {
    if (r.none()) return true;
    return r.left <= r.right && r.right < width && r.top >= 1 && r.top <= r.bottom && r.bottom <= height;
}

}  // namespace

std::string form_key(std::string_view name) {
    std::string key;
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        for (char c : name.substr(0, 8)) {
            if (c == '\0' || c == ' ') break;  // blank-padded by a caller that keeps names in fields
            key += c;
        }
    } else {
        for (char c : name.substr(0, 6)) {
            if (c == '\0' || c == ' ') break;
            key += c;
        }
    }
    return key;
}

std::string window_key(std::string_view name) { return form_key(name).substr(0, 6); }

int sys_seek(int handle, int whence, long position) {
    if (!our_unit(handle) || !file_is_open(handle)) return 6;  // invalid handle
    long& at = positions[static_cast<std::size_t>(handle)];
    long base = whence == 0 ? 0 : whence == 1 ? at : whence == 2 ? file_records(handle) : -1;
    if (base < 0) return 1;  // invalid function
    if (base + position < 0) return 25;  // seek error
    at = base + position;
    return 0;
}

std::size_t fms_unpack(const Byte* packed, std::size_t packed_length, Byte* dest, std::size_t dest_size) {
    std::size_t out = 0;
    auto put = [&](Byte v, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i, ++out)
            if (out < dest_size) dest[out] = v;
    };
    for (std::size_t i = 0; i < packed_length; ++i) {
        if (packed[i] != 0xFF) {
            put(packed[i], 1);
        } else if (i + 2 < packed_length) {
            put(packed[i + 2], std::max<std::size_t>(packed[i + 1], 1));
            i += 2;
        } else {
            return dest_size + 1;  // a run cut off by the end of the data: never the right size
        }
    }
    return out;
}

FormHeader load_form(std::string_view name, WINREC& w) {
    std::string key = form_key(name);
    Byte kind = _fms.help_loading ? 1 : 0;
    std::string path;
    int unit = 0;
    const LIBENT* entry = _fms.library != 0 ? find_entry(key, kind) : nullptr;
    if (entry != nullptr) {
        unit = _fms.library;
        path = file_path(unit);
        sys_seek(unit, 0, static_cast<long>(entry->position));
    } else {
        // Not in the library (or no library): the form's own file.
        std::string dir = _fms.form_dir.substr(0, _fms.form_dir.size() - 1);
        path = resolve_name(key + (kind ? ".hlp" : ".frm"), dir);
        if (!file_open(FormFileUnit, path, 1, OpenHow::Existing, Sharing::DenyNone))
            fms_fatal("Can't open file ", path.c_str());
        unit = FormFileUnit;
        sys_seek(unit, 0, 0);
    }

    std::array<Byte, 28> h{};
    if (read_on(unit, h) < h.size()) fms_fatal("Header EOF on ", path.c_str());
    if (h[0] != 0x7F || h[1] != 0x02) fms_fatal("Not a FED file ", path.c_str());
    auto word = [&](int at) { return static_cast<std::uint16_t>(get_word(&h[static_cast<std::size_t>(at)])); };
    std::size_t field_count = word(2), char_packed = word(4), attr_packed = word(6), text_length = word(8);

    w = WINREC{};
    std::fill(w.name.begin(), w.name.end(), '\0');
    std::copy_n(name.begin(), std::min(name.size(), w.name.size()), w.name.begin());
    std::copy_n(h.begin() + 10, 10, reinterpret_cast<Byte*>(w.help.data()));
    w.width = h[20];
    w.height = h[21];
    w.list = ListRegion{h[24], h[25], h[26], h[27]};
    FormHeader header{h[23], h[22]};

    std::size_t cells = static_cast<std::size_t>(w.width) * static_cast<std::size_t>(w.height);
    allocate(w.chars, cells, "Memory allocation on map");
    allocate(w.attrs, cells, "Memory allocation on attrib");
    std::vector<Byte> scratch;
    allocate(scratch, std::max(char_packed, attr_packed), "Memory allocation on temp");
    if (read_on(unit, std::span(scratch.data(), char_packed)) < char_packed) fms_fatal("Map EOF on ", path.c_str());
    if (fms_unpack(scratch.data(), char_packed, w.chars.data(), cells) != cells)
        form_damaged("Character map does not fit the form in ", path);
    if (read_on(unit, std::span(scratch.data(), attr_packed)) < attr_packed)
        fms_fatal("Attrib EOF on ", path.c_str());
    if (fms_unpack(scratch.data(), attr_packed, w.attrs.data(), cells) != cells)
        form_damaged("Attribute map does not fit the form in ", path);
    if (_fms.monochrome) win_mono(w.attrs.data(), static_cast<int>(cells));

    std::vector<Byte> raw;
    allocate(raw, field_count * 12, "Memory allocation on fields");
    if (read_on(unit, raw) < raw.size()) fms_fatal("Field EOF on", path.c_str());
    w.fields.resize(field_count);
    for (std::size_t i = 0; i < field_count; ++i) {
        const Byte* r = raw.data() + 12 * i;
        FLDREC& f = w.fields[i];
        std::copy_n(r, 6, reinterpret_cast<Byte*>(f.name.data()));
        f.index = r[6];
        f.col = r[7];
        f.row = r[8];
        f.last = r[9];
        f.flags = r[10];
        f.type = r[11];
        if (!field_inside(f, w.width, w.height)) form_damaged("Field outside the form in ", path);
    }
    if (!region_inside(w.list, w.width, w.height)) form_damaged("List region outside the form in ", path);

    if (text_length != 0) {
        allocate(w.texts, text_length + 1, "Memory allocation on data");
        if (read_on(unit, std::span(w.texts.data(), text_length)) < text_length)
            fms_fatal("Data EOF on ", path.c_str());
        w.texts[text_length] = 0;
        if (!texts_hold_together(w.texts)) form_damaged("Texts run past their section in ", path);
    }
    if (unit == FormFileUnit) file_close(FormFileUnit);
    return header;
}

std::optional<std::string> find_text(const WINREC& w, const Text<6>& name) {
    const std::vector<Byte>& t = w.texts;
    if (t.empty()) return std::nullopt;
    std::size_t end = t.size() - 1;
    for (std::size_t at = 0; at + 7 <= end && t[at] != 0;) {
        std::size_t length = t[at + 6];
        if (std::memcmp(&t[at], name.data(), 6) == 0) {
            const char* text = reinterpret_cast<const char*>(&t[at + 7]);
            std::size_t n = std::min(length, end - (at + 7));
            return std::string(text, std::find(text, text + n, '\0'));
        }
        at += 7 + length;
    }
    return std::nullopt;
}

FLDREC* lookup_field(WINREC& w, const Text<6>& name, int index) {
    auto before = [](const FLDREC& f, const std::pair<const Text<6>&, int>& k) {
        int c = std::memcmp(f.name.data(), k.first.data(), 6);
        return c < 0 || (c == 0 && f.index < k.second);
    };
    auto it = std::lower_bound(w.fields.begin(), w.fields.end(), std::pair<const Text<6>&, int>(name, index),
                               before);
    if (it == w.fields.end() || !(it->name == name) || it->index != index) return nullptr;
    return &*it;
}

}  // namespace kad
