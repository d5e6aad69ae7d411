#pragma once
// Record bytes: 16-bit little-endian words, bytes, letters and blank-padded texts at fixed offsets.
//
// A record's layout is written once, as a function template over an Io:
//
//     template <class Io> void layout(Io& io, SONG& s) { io.word(0, s.TITLID); io.text(36, s.ALBCOD); ... }
//
// decode() runs it with a reader, encode() with a writer that changes only the bytes the layout names,
// so bytes that nobody interprets survive a rewrite.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

#include "platform/text_field.h"

namespace kad {

using Byte = std::uint8_t;
using Word = std::int16_t;

inline Word get_word(const Byte* p) { return static_cast<Word>(static_cast<std::uint16_t>(p[0] | (p[1] << 8))); }
inline void put_word(Byte* p, int v) {
    auto u = static_cast<std::uint16_t>(v);
    p[0] = static_cast<Byte>(u & 0xFF);
    p[1] = static_cast<Byte>(u >> 8);
}
inline std::int32_t get_long(const Byte* p) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
                                     static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}
inline void put_long(Byte* p, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<Byte>(u >> (8 * i));
}

/// Reads fields out of a record's bytes.
class RecordReader {
  public:
    explicit RecordReader(std::span<const Byte> bytes) : b_(bytes) {}
    static constexpr bool writing = false;

    void word(std::size_t off, Word& v) const { v = get_word(at(off, 2)); }
    void byte(std::size_t off, Byte& v) const { v = *at(off, 1); }
    void letter(std::size_t off, char& v) const { v = static_cast<char>(*at(off, 1)); }
    template <std::size_t N>
    void text(std::size_t off, Text<N>& t) const {
        std::memcpy(t.data(), at(off, N), N);
    }
    template <std::size_t N>
    void raw(std::size_t off, std::array<Byte, N>& a) const {
        std::memcpy(a.data(), at(off, N), N);
    }
    template <std::size_t N>
    void words(std::size_t off, std::array<Word, N>& a) const {
        const Byte* p = at(off, 2 * N);
        for (std::size_t i = 0; i < N; ++i) a[i] = get_word(p + 2 * i);
    }

  private:
    const Byte* at(std::size_t off, std::size_t n) const {
        if (off + n > b_.size()) throw std::out_of_range("record field beyond the record");
        return b_.data() + off;
    }
    std::span<const Byte> b_;
};

/// Writes fields into a record's bytes, leaving every other byte as it was.
class RecordWriter {
  public:
    explicit RecordWriter(std::span<Byte> bytes) : b_(bytes) {}
    static constexpr bool writing = true;

    void word(std::size_t off, const Word& v) const { put_word(at(off, 2), v); }
    void byte(std::size_t off, const Byte& v) const { *at(off, 1) = v; }
    void letter(std::size_t off, const char& v) const { *at(off, 1) = static_cast<Byte>(v); }
    template <std::size_t N>
    void text(std::size_t off, const Text<N>& t) const {
        std::memcpy(at(off, N), t.data(), N);
    }
    template <std::size_t N>
    void raw(std::size_t off, const std::array<Byte, N>& a) const {
        std::memcpy(at(off, N), a.data(), N);
    }
    template <std::size_t N>
    void words(std::size_t off, const std::array<Word, N>& a) const {
        Byte* p = at(off, 2 * N);
        for (std::size_t i = 0; i < N; ++i) put_word(p + 2 * i, a[i]);
    }

  private:
    Byte* at(std::size_t off, std::size_t n) const {
        if (off + n > b_.size()) throw std::out_of_range("record field beyond the record");
        return b_.data() + off;
    }
    std::span<Byte> b_;
};

/// Fills a record struct from bytes through its layout().
template <class R>
void decode(std::span<const Byte> bytes, R& r) {
    RecordReader io(bytes);
    layout(io, r);
}

/// Stores a record struct into bytes through its layout(); unnamed bytes keep their value.
template <class R>
void encode(const R& r, std::span<Byte> bytes) {
    RecordWriter io(bytes);
    layout(io, const_cast<R&>(r));  // the writer only reads the fields
}

}  // namespace kad
