#pragma once
// Index sections of 11LP.DAT from record 255 on, sized by the highest cart number and the title count:
// per-cart pairs (title and album), per-cart quadruples (artists), and the three-byte search keys of
// titles and of artists. The editor's searches and the engine read them.

#include <array>

#include "data/records.h"

namespace kad {

/// Carts a record of the per-cart pairs (title and album).
constexpr int PAIRS_PER_RECORD = 128;
/// Carts a record of the per-cart quadruples (artists).
constexpr int QUADS_PER_RECORD = 64;
/// Names a record of the search keys: each key's three letters stand 170 bytes apart.
constexpr int KEYS_PER_RECORD = 170;

using SectionRecord = std::array<Byte, LP_RECORD>;
using KeyRecord = std::array<Byte, 3 * KEYS_PER_RECORD>;

/// Where the sections lie: they follow one another, each sized by the station's counts.
struct SectionLayout {
    int maxcrt = 0;  ///< MAXCRT
    int titles = 0;  ///< NT
};

/// The record of 11LP.DAT that holds a cart's pair.
long pair_record(const SectionLayout& s, Cart cart);
/// The record that holds a cart's quadruple.
long quad_record(const SectionLayout& s, Cart cart);
/// The record that holds a title's search key.
long title_key_record(const SectionLayout& s, int title);
/// The record that holds an artist's search key.
long artist_key_record(const SectionLayout& s, int artist);

/// Per-cart pairs, 128 carts a record: 'F' reads the record and returns the cart's words, 'W' sets them,
/// 'D' zeroes them, 'X' writes BUF as section record CART, 'Z' zeroes the section, any other letter reads
/// the cart's record into BUF. A cart of 0 does nothing.
void IOLPX2(char mode, const SectionLayout& s, Cart cart, SectionRecord& buf, Word& w1, Word& w2);

/// Per-cart quadruples, 64 carts a record; the modes of IOLPX2 with four words.
void IOLPX4(char mode, const SectionLayout& s, Cart cart, SectionRecord& buf, std::array<Word, 4>& words);

/// Title search keys, 170 titles a record: 'W' writes BUF as section record K, 'D' blanks the key of
/// title K, any other letter reads section record K into BUF.
void IOTIX3(char mode, const SectionLayout& s, int k, KeyRecord& buf);

/// Artist search keys, as IOTIX3.
void IOAIX3(char mode, const SectionLayout& s, int k, KeyRecord& buf);

}  // namespace kad
