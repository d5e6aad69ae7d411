#pragma once
// The position records QPOS of the run work file: one record per position of the 28-hour grid.
//
// A position that holds a cart has the full form (38 bytes: the song placed there); an empty position has
// the short form (26 bytes: what the clock asks of it). The cart word at the start tells which form a
// record is in. Columns 1-2 are the previous day's hours 23-24, columns 3-26 hours 1-24 of the run's day,
// columns 27-28 the next day's hours 1-2.

#include <array>
#include <optional>
#include <span>

#include "data/run_work_file.h"
#include "platform/bytes.h"
#include "platform/text_field.h"

namespace kad {

namespace qtest_record {
/// Record of position p (1..20) of grid column c (1..28).
constexpr int QPOS(int column, int position) {
    return (column - 1) * 20 + position;
}
/// Record of position p of hour h (1..24) of the run's day: (h + 1) x 20 + p.
constexpr int hour_position(int h, int position) {
    return QPOS(h + 2, position);
}
} // namespace qtest_record

/// Full position record (38 bytes): the song placed at the position.
struct QPOS_FULL {
    static constexpr int BYTES = 38;
    Word CART = 0;
    Word START = 0;      ///< start of the position, minutes from the grid start
    Word END = 0;        ///< end of the position, minutes from the grid start
    Word LENGTH = 0;     ///< the song's length in seconds
    Word TITLE = 0;      ///< title number of the cart (first word of its per-cart pair)
    Word ART1 = 0;       ///< first artist of the cart (first word of its per-cart quadruple)
    Word ART2 = 0;       ///< second artist, 0 = none
    Byte KIND = 1;       ///< kind code 1..6 of the kind mark and time flag, see LOGCOD
    char CAT = ' ';      ///< category letter of the song
    Byte MOOD_TEMPO = 0; ///< mood intensity x 10 + tempo code
    Text<2> ROLE;
    Text<4> SNDCOD;
    Byte STYPE = 0;
    Byte TEMPO = 0;
    Byte TIMBRE = 0;
    Byte KEYIN = 0;
    Byte KEYOUT = 0;
    Byte LV = 0;     ///< level 1..3
    Byte POSMRK = 0; ///< '$' where a song at its maximum separation was judged, or a rule number 1..37
    std::array<Byte, 6> TARGET{}; ///< the song's six target-market bytes
    Byte GRPNUM = 0;              ///< the song's artist group
    Byte TSTLVL = 0;              ///< test level at which the song was placed; 0 = full priority
};

template <class Io>
void layout(Io& io, QPOS_FULL& p) {
    io.word(0, p.CART);
    io.word(2, p.START);
    io.word(4, p.END);
    io.word(6, p.LENGTH);
    io.word(8, p.TITLE);
    io.word(10, p.ART1);
    io.word(12, p.ART2);
    io.byte(14, p.KIND);
    io.letter(15, p.CAT);
    io.byte(16, p.MOOD_TEMPO);
    io.text(17, p.ROLE);
    io.text(19, p.SNDCOD);
    io.byte(23, p.STYPE);
    io.byte(24, p.TEMPO);
    io.byte(25, p.TIMBRE);
    io.byte(26, p.KEYIN);
    io.byte(27, p.KEYOUT);
    io.byte(28, p.LV);
    io.byte(29, p.POSMRK);
    io.raw(30, p.TARGET);
    io.byte(36, p.GRPNUM);
    io.byte(37, p.TSTLVL);
}

/// Short position record (26 bytes): the clock position's requests of an empty position.
struct QPOS_SHORT {
    static constexpr int BYTES = 26;
    Word CART = 0;
    Word START = 0;
    Word END = 0;
    Word LENGTH = 0;              ///< planned length in seconds
    char MARK = ' ';              ///< kind mark: blank, '*' first position after a break, or '$'
    char FLAG = ' ';              ///< time flag: blank, or 'E' when the position's time is fixed
    char CAT = ' ';               ///< requested category letter
    std::array<Byte, 2> MOODRQ{}; ///< clock-mood request
    char OPENER = ' ';            ///< opener request
    Text<2> SNDREQ;               ///< sound-code request
    Text<4> ARTIST;   ///< clock artist: four digits, blank = none; 'T' and three digits = a catalog entry
    Word PATCOD = 0;  ///< pattern code as stored; see pattern_code()
    char LEVEL = ' '; ///< requested level '1'..'3', or '*' for any
    char FALLBACK_CAT = ' ';   ///< fallback category letter, blank = none
    char FALLBACK_LEVEL = ' '; ///< fallback level; '*' = level 1
    char FALLBACK_DROP = ' ';  ///< fallback drop number, one digit
};

template <class Io>
void layout(Io& io, QPOS_SHORT& p) {
    io.word(0, p.CART);
    io.word(2, p.START);
    io.word(4, p.END);
    io.word(6, p.LENGTH);
    io.letter(8, p.MARK);
    io.letter(9, p.FLAG);
    io.letter(10, p.CAT);
    io.raw(11, p.MOODRQ);
    io.letter(13, p.OPENER);
    io.text(14, p.SNDREQ);
    io.text(16, p.ARTIST);
    io.word(20, p.PATCOD);
    io.letter(22, p.LEVEL);
    io.letter(23, p.FALLBACK_CAT);
    io.letter(24, p.FALLBACK_LEVEL);
    io.letter(25, p.FALLBACK_DROP);
}

/// The pattern code of an empty position, 0..779: hundreds = pattern, tens = fallback type, units =
/// fallback priority. A blank byte counts as 0, and a larger value as no pattern.
int pattern_code(const QPOS_SHORT& p);

/// Converts between a kind code 1..6 and the kind mark and time flag it packs. 'U' unpacks `code` into
/// the mark (left in `code`) and `flag`; any other letter packs the mark in `code` and `flag` into
/// `code`. A flag other than blank packs as 'E'; an unknown mark or code leaves both as they are.
void LOGCOD(char mode, Byte& code, char& flag);

/// A position record in both forms, read from the same bytes; which one holds is told by the cart.
struct QPOS {
    QPOS_FULL song;  ///< meaningful when the position holds a cart
    QPOS_SHORT open; ///< meaningful when the cart is 0
    bool has_cart() const { return song.CART != 0; }
};

/// Reads position record `record` (1..560). False when the file does not hold the record's form.
bool read_position(int record, QPOS& position);
/// Reads the position records from `first` on into `positions` with one read, each as read_position reads it.
void read_positions(int first, std::span<QPOS> positions);
/// Writes the full form of a position with its song.
void write_position(int record, const QPOS_FULL& song);
/// Writes the songs given for the position records from `first` on with one read and one write, the same
/// bytes as write_position writes for each; a record given none stays as it is.
void write_positions(int first, std::span<const std::optional<QPOS_FULL>> songs);
/// Writes the short form with cart 0; the bytes behind it are kept.
void write_position(int record, const QPOS_SHORT& open);

/// The kind mark of a position in either form: blank, '*' or '$' ('*' and '$' begin a break).
char position_mark(const QPOS& position);

} // namespace kad
