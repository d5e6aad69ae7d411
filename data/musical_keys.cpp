/*
 * Converts keys between code and text through two tables: NOTES takes sharps and flats,
 * SHARP_NAMES gives sharps alone, so "Db" is read as 2 and written back as "C#".
 */
#include "data/musical_keys.h"

#include <string_view>

namespace kad {

namespace {

struct Note {
    std::string_view name;
    Byte code;
};
constexpr Note NOTES[] = {
    {"C ", 1}, {"C#", 2}, {"Db", 2}, {"D ", 3}, {"D#", 4},  {"Eb", 4},  {"E ", 5},  {"F ", 6},  {"F#", 7},
    {"Gb", 7}, {"G ", 8}, {"G#", 9}, {"Ab", 9}, {"A ", 10}, {"A#", 11}, {"Bb", 11}, {"B ", 12},
};
constexpr std::string_view SHARP_NAMES[] = {"C ", "C#", "D ", "D#", "E ", "F ",
                                            "F#", "G ", "G#", "A ", "A#", "B "};

} // namespace

Byte key_code(const Text<3>& text) {
    const std::string_view note = text.view().substr(0, 2);
    // Only a small 'm' makes a minor key: "A m" gives 10 + 12 = 22, while a blank or any other
    // third character counts as major.
    for (const Note& n : NOTES)
        if (n.name == note) return static_cast<Byte>(text[2] == 'm' ? n.code + 12 : n.code);
    return 0; // an unknown note is no key, minor or not
}

Text<3> key_text(int code) {
    Text<3> text;
    if (code < 1 || code > KEYS) return text;
    const bool minor = code > 12;
    // Both halves share the twelve names: code 22 gives (22 - 1) % 12 = 9, "A ".
    text.assign(SHARP_NAMES[(code - 1) % 12]);
    text[2] = minor ? 'm' : 'M';
    return text;
}

void MUSKEY(char mode, Text<3>& text, Byte& code) {
    if (mode == 'C') {
        code = key_code(text);
        return;
    }
    if (code > KEYS) code = 0;
    text = key_text(code);
}

} // namespace kad
