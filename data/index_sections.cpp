#include "data/index_sections.h"

#include "platform/files.h"

namespace kad {
namespace {

constexpr long FIRST_SECTION_RECORD = 255;

int top(const SectionLayout& s) { return s.maxcrt - 1; }
long quad_base(const SectionLayout& s) { return FIRST_SECTION_RECORD + top(s) / PAIRS_PER_RECORD; }
long title_base(const SectionLayout& s) { return 256 + top(s) / PAIRS_PER_RECORD + top(s) / QUADS_PER_RECORD; }
long artist_base(const SectionLayout& s) { return title_base(s) + (s.titles - 1) / KEYS_PER_RECORD + 1; }

std::size_t word_at(int array, int per_record, int item) {
    return static_cast<std::size_t>(2 * (array * per_record + (item - 1) % per_record));
}

// Shared body of the two per-cart sections: N words per cart, PER carts a record. A cart outside
// 1..MAXCRT, or a section record outside the section, would address another section or the records in
// front of them (the format tables, the histories), so it does nothing, as a cart of 0 does.
template <std::size_t N>
void per_cart(char mode, const SectionLayout& s, long record, long section_first, long section_last, int per, Cart cart,
              SectionRecord& buf, std::array<Word*, N> words) {
    if (cart == 0) return;
    if (mode == 'X' || mode == 'Z') {
        if (cart < 1 || cart > section_last - section_first + 1) return;
    } else if (cart < 1 || cart > s.maxcrt) {
        return;
    }
    switch (mode) {
        case 'X':
            file_write(LP_UNIT, section_first - 1 + cart, buf);
            return;
        case 'Z': {
            SectionRecord zero{};
            for (long r = section_first; r <= section_last; ++r) file_write(LP_UNIT, r, zero);
            return;
        }
        case 'F':
            file_read(LP_UNIT, record, buf);
            for (std::size_t i = 0; i < N; ++i) *words[i] = get_word(buf.data() + word_at(static_cast<int>(i), per, cart));
            return;
        case 'W':
        case 'D':
            file_read(LP_UNIT, record, buf);
            for (std::size_t i = 0; i < N; ++i)
                put_word(buf.data() + word_at(static_cast<int>(i), per, cart), mode == 'W' ? *words[i] : 0);
            file_write(LP_UNIT, record, buf);
            return;
        default:
            file_read(LP_UNIT, record, buf);
    }
}

// K is a section record for 'W' and reading and a title or artist for 'D'; below 1 it would address
// the section in front, and a title past NT the artists' keys.
void keys(char mode, long base, long item_record, int k, int last_item, KeyRecord& buf) {
    if (k < 1 || (mode == 'D' && last_item > 0 && k > last_item)) return;
    if (mode == 'W') {
        file_write(LP_UNIT, base + k, buf);
    } else if (mode == 'D') {
        file_read(LP_UNIT, item_record, buf);
        for (int j = 0; j < 3; ++j) buf[static_cast<std::size_t>(j * KEYS_PER_RECORD + (k - 1) % KEYS_PER_RECORD)] = ' ';
        file_write(LP_UNIT, item_record, buf);
    } else {
        file_read(LP_UNIT, base + k, buf);
    }
}

}  // namespace

long pair_record(const SectionLayout&, Cart cart) { return FIRST_SECTION_RECORD + (cart - 1) / PAIRS_PER_RECORD; }
long quad_record(const SectionLayout& s, Cart cart) { return quad_base(s) + (cart - 1) / QUADS_PER_RECORD + 1; }
long title_key_record(const SectionLayout& s, int title) { return title_base(s) + (title - 1) / KEYS_PER_RECORD + 1; }
long artist_key_record(const SectionLayout& s, int artist) {
    return artist_base(s) + (artist - 1) / KEYS_PER_RECORD + 1;
}

void IOLPX2(char mode, const SectionLayout& s, Cart cart, SectionRecord& buf, Word& w1, Word& w2) {
    per_cart<2>(mode, s, pair_record(s, cart), FIRST_SECTION_RECORD, FIRST_SECTION_RECORD + top(s) / PAIRS_PER_RECORD,
                PAIRS_PER_RECORD, cart, buf, {&w1, &w2});
}

void IOLPX4(char mode, const SectionLayout& s, Cart cart, SectionRecord& buf, std::array<Word, 4>& words) {
    per_cart<4>(mode, s, quad_record(s, cart), quad_base(s) + 1, quad_base(s) + top(s) / QUADS_PER_RECORD + 1,
                QUADS_PER_RECORD, cart, buf, {&words[0], &words[1], &words[2], &words[3]});
}

void IOTIX3(char mode, const SectionLayout& s, int k, KeyRecord& buf) {
    keys(mode, title_base(s), title_key_record(s, k), k, s.titles, buf);
}

void IOAIX3(char mode, const SectionLayout& s, int k, KeyRecord& buf) {
    keys(mode, artist_base(s), artist_key_record(s, k), k, 0, buf);
}

}  // namespace kad
