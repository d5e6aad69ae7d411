// Finding titles and artists by a few typed words. The key letters of every name come 170 to a record,
// so a name is read only when its key letters fit the typed text's; the carts of a matching name come
// from the per-cart index sections, 128 or 64 carts to a record, without reading a song.

#include <algorithm>
#include <string>
#include <vector>

#include "data/index_sections.h"
#include "data/names.h"
#include "editor/editor.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int MOST_ARTISTS = 9;

// "<" asks for the exact name: the rest moves one place left, and ">" stands for a blank.
bool exact_request(Text<24>& text) {
    if (text[0] != '<') return false;
    std::string moved(text.view().substr(1));
    std::replace(moved.begin(), moved.end(), '>', ' ');
    text = Text<24>(moved);
    return true;
}

// The running count of carts found, as "TITLE MATCHES ARE nnn".
void show_count(const char* what, int count) {
    std::string text = std::string(what) + " MATCHES ARE ";
    text += txt_from_int<3>(count).view();
    text += "..";
    msg_show(text);
}

void append(Editor& ed, int& count, Cart cart) {
    if (count >= SONG_LIST) {
        ed.list_full = true;
        return;
    }
    ed.list[static_cast<std::size_t>(++count)] = static_cast<Word>(cart);
}

// The key records to search for a count of names: at least one.
int key_records(int names) { return (std::max(names, 1) - 1) / KEYS_PER_RECORD + 1; }

std::array<char, 3> key_letters(const KeyRecord& record, int item) {
    std::size_t i = static_cast<std::size_t>(item - 1);
    return {static_cast<char>(record[i]), static_cast<char>(record[i + KEYS_PER_RECORD]),
            static_cast<char>(record[i + 2 * KEYS_PER_RECORD])};
}

SectionLayout sections() { return SectionLayout{SETUP.MAXCRT, SETUP.NT}; }

// The carts of each title (or artist) of the per-cart section, read once per search: a common word
// matches hundreds of names, and each would otherwise read and scan the whole section again.
struct CartSection {
    int carts_per_record = 0;
    int words = 0;  ///< words a cart: two titles or four artists
    /// (number, cart) for every number that a cart's words hold, each once a cart, in order.
    std::vector<std::pair<Word, Word>> carts;
    bool loaded = false;
};

// Reads the section on first use; false on Ctrl-Break, which is tested before each record.
template <class Read>
bool load_section(Editor& ed, CartSection& section, Read read) {
    if (section.loaded) return !ed.break_flag;
    SectionRecord record{};
    const int n = section.carts_per_record;
    for (int first = 1; first <= SETUP.NSONGS; first += n) {
        if (ed.break_flag) return false;
        read(first, record);
        for (int i = 0; i < n; ++i) {
            std::array<Word, 4> numbers{};
            for (int w = 0; w < section.words; ++w) {
                Word number = get_word(record.data() + 2 * (w * n + i));
                auto end = numbers.begin() + w;
                if (std::find(numbers.begin(), end, number) == end) section.carts.emplace_back(number, first + i);
                numbers[static_cast<std::size_t>(w)] = number;
            }
        }
    }
    std::sort(section.carts.begin(), section.carts.end());
    section.loaded = true;
    return true;
}

// Appends the carts whose words hold the number, in cart order; false on Ctrl-Break.
bool carts_of(Editor& ed, const CartSection& section, int number, int& count) {
    if (ed.break_flag) return false;
    auto from = std::lower_bound(section.carts.begin(), section.carts.end(), std::pair<Word, Word>(number, 0));
    for (auto it = from; it != section.carts.end() && it->first == number; ++it) append(ed, count, it->second);
    return true;
}

bool carts_of_title(Editor& ed, CartSection& pairs, int title, int& count) {
    bool read = load_section(ed, pairs, [](int first, SectionRecord& buf) {
        Word w1 = 0, w2 = 0;
        IOLPX2('R', sections(), first, buf, w1, w2);
    });
    return read && carts_of(ed, pairs, title, count);
}

bool carts_of_artist(Editor& ed, CartSection& quads, int artist, int& count) {
    bool read = load_section(ed, quads, [](int first, SectionRecord& buf) {
        std::array<Word, 4> words{};
        IOLPX4('R', sections(), first, buf, words);
    });
    return read && carts_of(ed, quads, artist, count);
}

void start_list(Editor& ed, int& count) {
    count = 0;
    ed.list.fill(0);
    ed.list_full = false;
    ed.break_flag = 0;
}

}  // namespace

bool KEYMAT(const std::array<char, 3>& typed, const std::array<char, 3>& entry) {
    if (typed[0] == ' ') return false;
    std::size_t from = 0;
    for (char letter : typed) {
        if (letter == ' ') break;
        while (from < entry.size() && entry[from] != letter) ++from;
        if (from == entry.size()) return false;
        ++from;
    }
    return true;
}

int SPLWRD(const Text<24>& text, WordTable& words) {
    for (auto& w : words) w = Text<24>();
    int count = 0;
    std::string word;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c != ' ') {
            word += c;
            continue;
        }
        if (word.empty()) break;
        words[static_cast<std::size_t>(count++)] = Text<24>(word);
        word.clear();
    }
    if (!word.empty()) words[static_cast<std::size_t>(count++)] = Text<24>(word);
    return count;
}

bool WRDCMP(const Text<24>& name_word, const Text<24>& typed_word) {
    if (name_word[0] != typed_word[0]) return false;
    std::size_t at = 0;
    for (std::size_t i = 1; i < typed_word.size() && typed_word[i] != ' '; ++i) {
        std::size_t found = name_word.view().find(typed_word[i], at + 1);
        if (found == std::string_view::npos) return false;
        at = found;
    }
    return true;
}

bool WRDMAT(const Text<24>& text, const Text<24>& name) {
    WordTable name_words, typed_words;
    int names = SPLWRD(name, name_words);
    if (names == 0) return false;
    int typed = SPLWRD(text, typed_words);
    if (typed == 0 || typed > names) return false;
    int m = 0;
    for (int t = 0; t < typed; ++t) {
        while (m < names && !WRDCMP(name_words[static_cast<std::size_t>(m)], typed_words[static_cast<std::size_t>(t)]))
            ++m;
        if (m == names) return false;
        ++m;
    }
    return true;
}

void TITMAT(Editor& ed, Text<24>& text, int& count) {
    start_list(ed, count);
    bool exact = exact_request(text);
    auto key = SRCHKY(text);
    int titles = SETUP.NTKEY != 0 ? SETUP.NTKEY : SETUP.NT;
    KeyRecord record{};
    CartSection pairs{PAIRS_PER_RECORD, 2, {}, false};
    for (int r = 1; r <= key_records(titles); ++r) {
        if (ed.break_flag) return;
        IOTIX3('R', sections(), r, record);
        for (int item = 1; item <= KEYS_PER_RECORD; ++item) {
            if (!KEYMAT(key, key_letters(record, item))) continue;
            int title = (r - 1) * KEYS_PER_RECORD + item;
            Name name;
            IOTITL('R', title, name);
            if (exact ? name != text : !WRDMAT(text, name)) continue;
            if (!carts_of_title(ed, pairs, title, count)) return;
            show_count("TITLE", count);
        }
    }
}

void ARTSRC(Editor& ed, Text<24>& text, int& count, std::array<Word, 9>& ids, int& nids) {
    start_list(ed, count);
    nids = 0;
    ids.fill(0);
    bool exact = exact_request(text);
    txt_blank_char(std::span<char>(text.bytes), '.', 24);
    auto key = SRCHKY(text);
    KeyRecord record{};
    CartSection quads{QUADS_PER_RECORD, 4, {}, false};
    for (int r = 1; r <= key_records(SETUP.NAKEY); ++r) {
        if (ed.break_flag) return;
        IOAIX3('R', sections(), r, record);
        for (int item = 1; item <= KEYS_PER_RECORD; ++item) {
            if (!KEYMAT(key, key_letters(record, item))) continue;
            int artist = (r - 1) * KEYS_PER_RECORD + item;
            Name name;
            IOARTS('R', artist, name);
            txt_blank_char(std::span<char>(name.bytes), '.', 24);
            if (exact ? name != text : !WRDMAT(text, name)) continue;
            if (++nids > MOST_ARTISTS) {
                fms_msg_wait(Text<6>("SPECIF"));
                return;
            }
            ids[static_cast<std::size_t>(nids - 1)] = static_cast<Word>(artist);
            if (!carts_of_artist(ed, quads, artist, count)) return;
            show_count("ARTIST", count);
        }
    }
}

}  // namespace kad
