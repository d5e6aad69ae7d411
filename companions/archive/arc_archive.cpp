/*
 * Turns a list of members into archive bytes and back, and judges whether an archive read back may
 * be used. encode and decode share one fixed header layout, so a change to a field's width or
 * place has to be made in both. decode reports trouble through the fault text in its result, and
 * whole_archive_refusal expects that result and adds the rules on names. The remaining helpers
 * supply what goes into a member or into a message: file bytes, time stamps, upper-cased names and
 * printable names.
 */
#include "companions/archive/arc_archive.h"

#include <algorithm>
#include <ctime>

#include "data/station_names.h"
#include "platform/cp437.h"
#include "platform/files.h"

namespace kad::arc {
namespace {

constexpr Byte MARK = 0x1A;
constexpr Byte STORED = 2;
constexpr std::size_t NAME_BYTES = 13;
constexpr std::size_t HEADER_BYTES = 29;  // mark, method, name, size, date, time, CRC, original size

void put16(std::vector<Byte>& out, std::uint16_t v) {
    out.push_back(static_cast<Byte>(v & 0xFF));
    out.push_back(static_cast<Byte>(v >> 8));
}
void put32(std::vector<Byte>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<Byte>(v >> (8 * i)));
}
std::uint16_t get16(std::span<const Byte> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8));
}
// Each byte is widened before its shift: a Byte promotes to a signed int, where a high byte of 80h
// or more shifted by 24 would reach the sign bit.
std::uint32_t get32(std::span<const Byte> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

}  // namespace

// Works bit by bit from the low end, with no table. The single byte 01h gives C0C1h, and empty
// content gives 0.
std::uint16_t crc16(std::span<const Byte> bytes) {
    std::uint16_t crc = 0;
    for (Byte b : bytes) {
        crc ^= b;
        for (int i = 0; i < 8; ++i) crc = static_cast<std::uint16_t>((crc & 1) ? (crc >> 1) ^ 0xA001 : crc >> 1);
    }
    return crc;
}

std::vector<Byte> encode(const std::vector<Member>& members) {
    std::vector<Byte> out;
    for (const Member& m : members) {
        out.push_back(MARK);
        out.push_back(STORED);
        // At most 12 characters are kept, so the 13th byte is always NUL, which decode insists on.
        for (std::size_t i = 0; i < NAME_BYTES; ++i) out.push_back(i < m.name.size() && i < 12 ? static_cast<Byte>(m.name[i]) : Byte{0});
        auto size = static_cast<std::uint32_t>(m.content.size());
        put32(out, size);
        put16(out, m.date);
        put16(out, m.time);
        put16(out, crc16(m.content));
        put32(out, size);
        out.insert(out.end(), m.content.begin(), m.content.end());
    }
    // With no members these two bytes are the whole archive, and decode takes it as sound and
    // empty.
    out.push_back(MARK);
    out.push_back(0);
    return out;
}

// Members read before a fault stay in the result, so a caller must look at the fault as well as
// the members.
Contents decode(std::span<const Byte> bytes) {
    Contents c;
    std::size_t at = 0;
    for (;;) {
        if (at + 2 > bytes.size()) {
            c.fault = "the archive is cut short";
            return c;
        }
        if (bytes[at] != MARK) {
            c.fault = "the archive is damaged at byte " + std::to_string(at);
            return c;
        }
        Byte method = bytes[at + 1];
        // Tested before the header length, because the end mark has two bytes and no header behind
        // it.
        if (method == 0) {
            if (at + 2 != bytes.size()) c.fault = "the archive has bytes after its end";
            return c;
        }
        if (method != STORED) {
            c.fault = "a member is packed in a way this tool does not read (method " + std::to_string(method) + ")";
            return c;
        }
        if (at + HEADER_BYTES > bytes.size()) {
            c.fault = "the archive is cut short";
            return c;
        }
        Member m;
        for (std::size_t i = 0; i < NAME_BYTES && bytes[at + 2 + i] != 0; ++i)
            m.name += static_cast<char>(bytes[at + 2 + i]);
        // The loop above also stops after 13 bytes without a NUL; this tells that case from a name
        // of 12 characters.
        if (bytes[at + 2 + NAME_BYTES - 1] != 0) {
            c.fault = "a member's name is not ended";
            return c;
        }
        std::uint32_t size = get32(bytes, at + 15);
        m.date = get16(bytes, at + 19);
        m.time = get16(bytes, at + 21);
        std::uint16_t crc = get16(bytes, at + 23);
        std::uint32_t original = get32(bytes, at + 25);
        at += HEADER_BYTES;
        if (size != original) {
            c.fault = "member " + shown(m.name) + " is damaged";
            return c;
        }
        // Compared with what is left instead of adding size to the position, so a huge size cannot
        // wrap; the header check keeps the subtraction from going below zero.
        if (size > bytes.size() - at) {
            c.fault = "the archive is cut short in member " + shown(m.name);
            return c;
        }
        m.content.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
        at += size;
        if (crc16(m.content) != crc) {
            c.fault = "member " + shown(m.name) + " is altered: its check sum is wrong";
            return c;
        }
        c.members.push_back(std::move(m));
    }
}

std::optional<Refusal> whole_archive_refusal(const Contents& contents, const std::string& archive) {
    if (!contents.fault.empty()) return Refusal{Damaged, archive + " cannot be trusted: " + contents.fault};
    for (std::size_t i = 0; i < contents.members.size(); ++i) {
        const std::string& name = contents.members[i].name;
        if (!archived_station_file(name))
            return Refusal{UnsafeName, archive + " holds a member named \"" + shown(name) + "\", which no backup writes"};
        // Only earlier members are compared, so each pair is looked at once.
        for (std::size_t j = 0; j < i; ++j)
            if (contents.members[j].name == name) return Refusal{Damaged, archive + " names " + name + " twice"};
    }
    return std::nullopt;
}

std::string shown(std::string_view name) {
    std::string s = printable_text(name);
    std::replace(s.begin(), s.end(), ' ', '?');  // a blank would look like the gap between two columns
    return s;
}

void dos_stamp(const std::string& path, std::uint16_t& date, std::uint16_t& time) {
    date = time = 0;
    std::optional<std::tm> written = file_write_time(path);
    if (!written) return;
    const std::tm& local = *written;
    // Years before 1980 become 1980, as the field cannot hold a negative year. 15 March 2024 packs
    // as 44 << 9 | 3 << 5 | 15 = 22639.
    int year = std::max(local.tm_year + 1900 - 1980, 0);
    date = static_cast<std::uint16_t>(year << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
    // Seconds are kept in steps of two: 13:45:31 is stored with 15 and reads back as 13:45:30.
    time = static_cast<std::uint16_t>(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
}

std::optional<std::vector<Byte>> read_file(const std::string& path) {
    std::optional<std::string> text = read_plain_file(path);
    if (!text) return std::nullopt;
    return std::vector<Byte>(text->begin(), text->end());
}

// Changes only a to z, whatever the locale; bytes above 7Fh pass through as they are.
std::string upper(std::string_view text) {
    std::string s(text);
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return s;
}

}  // namespace kad::arc
