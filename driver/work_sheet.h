#pragma once
// The work sheet, the hour-by-hour print-out of the scheduled day that the studio works from, and the
// driver's own song input with the conversions between a song's coded fields and their text forms.

#include <array>
#include <string_view>

#include "data/records.h"
#include "screen/day_numbers.h"

namespace kad {

/// The driver's song variables: the record as read, its dates and age groups opened up, its text block of
/// 258 characters and the hour-mark table that follows it (3 rows x 24 hours).
struct DRIVER_SONG {
    /// A text block and hour-mark table of blanks, as the variables stand before any song is read.
    static constexpr std::array<char, 258 + 72> blank_text() {
        std::array<char, 258 + 72> blank{};
        blank.fill(' ');
        return blank;
    }
    Cart cart = 0;
    SONG song;
    int first_date_sign = 1;  ///< the sign of the stored first date, +1 or -1
    YMD first_date;
    YMD second_date;
    std::array<int, 12> age_digits{};  ///< tens and units of the six age-group bytes
    std::array<char, 258 + 72> text = blank_text();  ///< text block 1..258, then the hour marks
    /// Text block position `at` (from 1) onward, `width` characters.
    std::string_view field(int at, int width) const {
        return {text.data() + at - 1, static_cast<std::size_t>(width)};
    }
    void put(int at, std::string_view value) {
        for (std::size_t i = 0; i < value.size() && at - 1 + i < text.size(); ++i)
            text[static_cast<std::size_t>(at - 1) + i] = value[i];
    }
};

/// Places of the text block (from 1).
namespace song_text {
constexpr int ALBCOD = 7, ALBSUB = 11, CAT = 13, LEVEL_SLOT = 14, TITLE = 16, BYTE60 = 44, ARTIST1 = 45,
              ROLE = 73, ARTIST2 = 75, LENGTH = 99, TEMPO = 104, TIMBRE = 106, SOUND = 108, MOOD = 112,
              KEYIN = 113, KEYOUT = 116, TYPE = 119, PKYR = 120, CART = 122, OPENER = 130, FIRST_DATE = 131,
              SECOND_DATE = 140, PLAYS = 149, LAST_PLAY = 154, END = 222, BYTE59 = 254, GROUP = 258,
              HOUR_MARKS = 259;
}  // namespace song_text

/// Reads ('R'), writes ('W') or clears ('D') the song of `song.cart` in 11TUNE.DAT; a cart outside
/// 1..MAXCRT is reported on the console and nothing is read or written.
void IOSONG(char mode, DRIVER_SONG& song);

/// 'D' turns the nine hour-mask bytes into the hour marks ('N' for a set bit); any other letter turns the
/// marks back into bytes.
void BITMRK(char mode, DRIVER_SONG& song);

/// 'P' and 'E' write the song's coded fields into the text block; 'U' and 'D' read them back.
void SNGSCR(char mode, DRIVER_SONG& song);

/// Tempo letters S, M, F to the tempo code 1..9 and timbre digits 1..5 to the timbre code 1..25; 0 when
/// they do not make one.
void TMPPAK(Byte& tempo, Byte& timbre, std::string_view letters, std::string_view digits);

/// Hour 1..24 as a 12-hour number and letter: 1 is 12 M, 13 is 12 N, 2..12 A, 14..24 P.
void HR12N(int hour, char& letter, int& number);

/// Prints the work sheet of hours first..last of the report day on the open print unit.
void WRKSHT(DayNumber day, int first, int last);

}  // namespace kad
