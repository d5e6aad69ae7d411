/*
 * Reads, writes and blanks title and artist names through one shared routine that differs only in
 * count and first record, and derives search keys from a name's words.
 */
#include "data/names.h"

#include <string_view>

#include "data/station_files.h"
#include "screen/text.h"

namespace kad {
namespace {

void name_record(char mode, int key, int count, int first_record, Name& name) {
    if (key < 1 || key > count) {
        name = Name();
        return;
    }
    // Artists start at NT + 1: with NT = 500, artist 3 is record 503, so a changed NT shifts them
    // all.
    long rec = first_record + key - 1;
    // Blanking first lets 'D' share the write below.
    if (mode == 'D') name = Name();
    if (mode == 'W' || mode == 'D') {
        file_write(TA_UNIT, rec, std::span<const Byte>(reinterpret_cast<const Byte*>(name.data()), Name::size()));
        return;
    }
    std::array<Byte, TA_RECORD> bytes{};
    // A short read gives blanks, not part of a name.
    if (file_read(TA_UNIT, rec, bytes) < bytes.size()) {
        name = Name();
        return;
    }
    std::copy(bytes.begin(), bytes.end(), name.bytes.begin());
}

/// Drops `word` from the front of the squeezed name, and squeezes again.
void drop_leading(Name& name, std::string_view word) {
    // The word includes its blank, so "A " leaves "ABOVE" whole.
    if (name.view().substr(0, word.size()) != word) return;
    for (std::size_t i = 0; i < word.size(); ++i) name[i] = ' ';
    txt_squeeze(name);
}

}  // namespace

void IOTITL(char mode, int key, Name& name) { name_record(mode, key, SETUP.NT, 1, name); }

void IOARTS(char mode, int key, Name& name) { name_record(mode, key, SETUP.NA, SETUP.NT + 1, name); }

std::array<char, 3> SRCHKY(const Name& name) {
    Name squeezed = name;
    txt_squeeze(squeezed);
    // The order counts: "THE A TRAIN" loses both words and gives 'T' and two blanks, but "A THE"
    // keeps its "THE".
    drop_leading(squeezed, "THE ");
    drop_leading(squeezed, "A ");
    drop_leading(squeezed, "I ");
    std::array<char, 3> key{' ', ' ', ' '};
    std::size_t word = 0;
    for (std::size_t i = 0; i < Name::size() && word < key.size(); ++i) {
        bool starts = squeezed[i] != ' ' && (i == 0 || squeezed[i - 1] == ' ');
        if (starts) key[word++] = squeezed[i];
    }
    return key;
}

}  // namespace kad
