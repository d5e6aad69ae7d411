#pragma once
// The per-hour records of the run work file: what each hour of the run's day asks of the engine and the
// hour preparation, and the hour control block with its conversion HRCNV.

#include <array>

#include "data/records.h"
#include "data/run_work_file.h"
#include "platform/bytes.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

/// QHRCAT, record 560 + h (32 bytes): a byte per position, and the hour's target-market request.
struct QHRCAT {
    static constexpr int BYTES = 32;
    Table1<Byte, 20> positions; ///< one byte per position; no program interprets them
    Text<12> TGTREQ;            ///< twelve digits: audience g, age group a at 6 (g - 1) + a
};

template <class Io>
void layout(Io& io, QHRCAT& r) {
    io.raw(0, r.positions.items);
    io.text(20, r.TGTREQ);
}

/// QHRA, record 609 + h (32 bytes): the hour's breaks, music minutes, position count and clock code.
struct QHRA {
    static constexpr int BYTES = 32;
    Table1<Word, 13> breaks; ///< break lengths in seconds in break order; negative = a timed break
    Word music_minutes = 0;  ///< minutes of music in the hour
    Word NPOS = 0;           ///< positions of the hour, 0..20; 0 = the hour is not scheduled
    Text<2> code;            ///< the hour's clock code, shown in headings
};

template <class Io>
void layout(Io& io, QHRA& r) {
    io.words(0, r.breaks.items);
    io.word(26, r.music_minutes);
    io.word(28, r.NPOS);
    io.text(30, r.code);
}

/// QHRB, record 633 + h (26 bytes): the start of each break, seconds after the start of the hour.
struct QHRB {
    static constexpr int BYTES = 26;
    Table1<Word, 13> starts;
};

template <class Io>
void layout(Io& io, QHRB& r) {
    io.words(0, r.starts.items);
}

/// Reads QHRA and QHRB of hour h: the hour's breaks, lengths and starts.
void RDQHR(int h, QHRA& a, QHRB& b);

/// QHRCNT, record 657 + h (16 bytes): each category's quota of positions in the hour.
struct QHRCNT {
    static constexpr int BYTES = 16;
    Word word0 = 0;                 ///< copied into QHRPOS by the hour preparation
    Table1<Byte, CATEGORIES> quota; ///< 0 = the category has no position in the hour
};

template <class Io>
void layout(Io& io, QHRCNT& r) {
    io.word(0, r.word0);
    io.raw(2, r.quota.items);
}

/// QHRPOS, record 681 + h (22 bytes): the prepared value of each position, written by the hour
/// preparation and read by the engine as the positions' pattern words.
struct QHRPOS {
    static constexpr int BYTES = 22;
    Word word0 = 0;          ///< the first word of QHRCNT of the hour
    Table1<Byte, 20> PRPVAL; ///< 0 = nothing prepared
};

template <class Io>
void layout(Io& io, QHRPOS& r) {
    io.word(0, r.word0);
    io.raw(2, r.PRPVAL.items);
}

/// QHRCOK, record 705 + h (32 bytes): the hour's group lengths and the status of each position.
struct QHRCOK {
    static constexpr int BYTES = 32;
    Table1<Byte, 12> groups; ///< lengths of the runs of positions between breaks
    Table1<Byte, 20> status; ///< '*' open, '!' closed to a special pass, or a category letter
};

template <class Io>
void layout(Io& io, QHRCOK& r) {
    io.raw(0, r.groups.items);
    io.raw(12, r.status.items);
}

/// The hour control block: the 50 bytes of QHRC (729 + h) and the first 26 of QHRD (753 + h).
using HOUR_CONTROL_BLOCK = std::array<Byte, 76>;

/// Reads the hour control block of hour h.
HOUR_CONTROL_BLOCK read_hour_control(int h);
/// Writes the hour control block of hour h; bytes 26-41 of QHRD are kept.
void write_hour_control(int h, const HOUR_CONTROL_BLOCK& block);

/// The hour control block as working arrays.
struct HOUR_CONTROL {
    Text<CATEGORIES> CHARS;             ///< a character per category; '0' reads as a blank
    Table1<Byte, CATEGORIES> TENS;      ///< per category: separation in positions
    Table1<Byte, CATEGORIES + 1> UNITS; ///< per category: most songs in a group; 15th: 'Y' = break windows
    Text<30> SLOTS;                     ///< five clock slots of three two-digit fields; '0' reads as a blank
    Text<56> ADJ;  ///< per category four letters of the categories that may not stand next to it
    Text<8> PATTS; ///< patterns 1..4: fallback type (tens) and fallback priority (units)
};

/// Converts the hour control block: 'P' packs the working arrays into it, any other letter unpacks it.
/// `letters` is the station's category letter table; a letter place outside 1..14 reads as no letter.
void HRCNV(char mode, HOUR_CONTROL_BLOCK& packed, HOUR_CONTROL& hour, const Text<CATEGORIES>& letters);

} // namespace kad
