#pragma once
// The run work file 11QTEST.DAT: 50-byte records that carry a scheduling run from program to program.
//
// The set-up program leaves the file ready before the driver first runs; the driver, the hour preparation
// and the engine then read and rewrite its records. Each record here is a plain struct with one layout();
// read_qtest() and write_qtest() move it by record number, and a write changes only the bytes of the
// record's used length, so whatever lies behind them survives.
//
// This header holds the record numbers, the run record QRUN, the day list QDAYS, the option record QOPT,
// the engine's run control QCTL, the log policy QPOL, the category order QORDER, the range record QRANGE
// and the weekday hour table QHALF. Per-hour records are in hour_records.h, positions in
// position_records.h.

#include <array>
#include <cstddef>
#include <span>

#include "data/records.h"
#include "data/station_files.h"
#include "platform/bytes.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

/// Record numbers of 11QTEST.DAT. h is an hour 1..24 of the run's day.
namespace qtest_record {
constexpr int POSITIONS = 560; ///< QPOS records 1..560: 28 grid columns of 20 positions
constexpr int QHRCAT(int h) {
    return 560 + h;
}
constexpr int QRANGE = 585;
constexpr int QORDER = 587;
constexpr int QRUN = 588;
/// Entry k (1..NDAYS) of the day list; entry 0 is the run record itself.
constexpr int QDAYS(int entry) {
    return 588 + entry;
}
constexpr int QHRA(int h) {
    return 609 + h;
}
constexpr int QHRB(int h) {
    return 633 + h;
}
constexpr int QHRCNT(int h) {
    return 657 + h;
}
constexpr int QHRPOS(int h) {
    return 681 + h;
}
constexpr int QHRCOK(int h) {
    return 705 + h;
}
constexpr int QHRC(int h) {
    return 729 + h;
}
constexpr int QHRD(int h) {
    return 753 + h;
}
constexpr int QOPT = 778;
constexpr int QCTL = 779;
constexpr int QHALF = 788; ///< records 788..791, two weekday items each
constexpr int QPOL = 792;
} // namespace qtest_record

/// Day list entries that fit between the run record and the option record (records 589..777).
constexpr int MAX_DAY_ENTRIES = qtest_record::QOPT - qtest_record::QDAYS(1);

/// Reads record `record` of the run work file (unit 15) into `r`. False when the file does not hold the
/// record's used length; the missing bytes then read as 0.
template <class R>
bool read_qtest(int record, R& r) {
    std::array<Byte, QTEST_RECORD> bytes{};
    std::size_t got = file_read(QTEST_UNIT, record, bytes);
    decode(std::span<const Byte>(bytes), r);
    return got >= static_cast<std::size_t>(R::BYTES);
}

/// Writes `r` into record `record` of the run work file: its used length only, bytes it does not name
/// kept as they are on disk.
template <class R>
void write_qtest(int record, const R& r) {
    if (!file_is_open(QTEST_UNIT)) fatal("write to " + unit_name(QTEST_UNIT) + ", which is not open");
    std::array<Byte, QTEST_RECORD> bytes{};
    file_read(QTEST_UNIT, record, bytes);
    encode(r, std::span<Byte>(bytes));
    file_write(QTEST_UNIT, record, std::span<const Byte>(bytes).first(static_cast<std::size_t>(R::BYTES)));
}

/// A flag byte read as three decimal digits, each turned into 1 when it is not 0.
struct Flags3 {
    Word hundreds = 0;
    Word tens = 0;
    Word units = 0;
    friend bool operator==(const Flags3&, const Flags3&) = default;
};

/// Splits a byte into its hundreds, tens and units digits and turns each non-zero digit into 1.
Flags3 UNPK3(Byte value);
/// Joins three digits into hundreds x 100 + tens x 10 + units; a result that no byte holds is refused.
Byte PACK3(const Flags3& digits);

/// Index of PASTAB: words 1..6 are the pass numbers of pass kinds 1..6.
constexpr int CURPAS = 7; ///< the current pass number: -1 set up, n last started, 0 done, 77 reports only
constexpr int PREPFL = 8; ///< -1 once the hours of the day are prepared in this run, else 0

/// QRUN, record 588 (46 bytes): the run's day, its day list and hour range, and the pass table.
struct QRUN {
    static constexpr int BYTES = 46;
    Word MONTH = 0;
    Word DAY = 0;
    Word YEAR = 0;                 ///< two digits; 00-72 are 2000-2072
    Word NDAYS = 0;                ///< entries of the day list QDAYS
    Word HRFRST = 0;               ///< first hour 1..24 of the run
    Word HRLAST = 0;               ///< last hour
    Table1<Word, 8> PASTAB;        ///< pass number of each pass kind, then CURPAS and PREPFL
    Word PHASE3 = 0;               ///< phase value of a pass of kind 3
    Word PHASE1 = 0;               ///< phase value of a pass of kind 1
    Word QCATF = 0;                ///< first category 1..14 of a special pass
    Word QCATL = 0;                ///< last category of a special pass
    Word CMPDAY = 0;               ///< day number of the comparison day
    char NOREPT = ' ';             ///< 'Y' = mark the carts already played this week
    Word WEEKST = 0;               ///< offset added to the start of that week
    std::array<Byte, 5> bytes41{}; ///< carried unchanged
};

template <class Io>
void layout(Io& io, QRUN& r) {
    io.word(0, r.MONTH);
    io.word(2, r.DAY);
    io.word(4, r.YEAR);
    io.word(6, r.NDAYS);
    io.word(8, r.HRFRST);
    io.word(10, r.HRLAST);
    io.words(12, r.PASTAB.items);
    io.word(28, r.PHASE3);
    io.word(30, r.PHASE1);
    io.word(32, r.QCATF);
    io.word(34, r.QCATL);
    io.word(36, r.CMPDAY);
    io.letter(38, r.NOREPT);
    io.word(39, r.WEEKST);
    io.raw(41, r.bytes41);
}

/// QDAYS, one entry of the day list (19 bytes), records 589 to 588 + NDAYS.
struct QDAYS {
    static constexpr int BYTES = 19;
    Word MONTH = 0;
    Word DAY = 0;
    Word YEAR = 0;
    Word WKDAY = 0;    ///< weekday number 1..7; 6 and 7 are the weekend
    Word DAYON = 0;    ///< non-zero = the entry is in use; the first 0 ends the list
    Word PTBASE = 0;   ///< play-time index of position 1 of hour 1 of the day
    char NXTHRS = ' '; ///< 'N' = the next day's first two hours are not loaded
    Word HRFRST = 0;
    Word HRLAST = 0;
    Word CMPDAY = 0; ///< day number of this day's comparison day
};

template <class Io>
void layout(Io& io, QDAYS& d) {
    io.word(0, d.MONTH);
    io.word(2, d.DAY);
    io.word(4, d.YEAR);
    io.word(6, d.WKDAY);
    io.word(8, d.DAYON);
    io.word(10, d.PTBASE);
    io.letter(12, d.NXTHRS);
    io.word(13, d.HRFRST);
    io.word(15, d.HRLAST);
    io.word(17, d.CMPDAY);
}

/// The last entry of the day list in use: the one before the first entry whose DAYON is 0 (0 when that is
/// entry 1), or the last entry when all are in use. The list is read no further than the option record.
int last_day_in_use(const QRUN& run);

/// QOPT, record 778 (47 bytes): the run's options and report flags.
struct QOPT {
    static constexpr int BYTES = 47;
    char RUNOPT = ' '; ///< option letter of the flow tests
    Byte WSFLAG = 0;   ///< report flag of the work sheet (three digits, see UNPK3)
    Byte LOGSWB = 0;   ///< the log's print mode and switches; a letter once the engine has read it
    Table1<Byte, CATEGORIES> SHFLAG; ///< hour 1..24 at which to shuffle each category; 0 = none
    Byte LOGMOD = 0;   ///< the log's print mode and switch; a letter once the engine has read it
    char HPMODE = ' '; ///< preparation mode of the hour preparation, 'Y' or 'N'
    char PREP4 = ' ';  ///< 'Y' = prepare the hours before a pass of kind 4
    char PREP5 = ' ';
    Byte TLFLAG = 0;                 ///< report flag of the titles lists
    Byte ALFLAG = 0;                 ///< report flag of the artists lists
    Table1<Byte, CATEGORIES> RCYCAT; ///< recycle character of each category; above blank = recycle
    Table1<Word, 4> RCYHRS;          ///< first and last recycled hour, the recycle hour, the restore hour
    char PREP6 = ' ';
    Byte TBFLAG = 0; ///< report flag of the titles-by-artist report
};

template <class Io>
void layout(Io& io, QOPT& o) {
    io.letter(0, o.RUNOPT);
    io.byte(1, o.WSFLAG);
    io.byte(2, o.LOGSWB);
    io.raw(3, o.SHFLAG.items);
    io.byte(17, o.LOGMOD);
    io.letter(18, o.HPMODE);
    io.letter(19, o.PREP4);
    io.letter(20, o.PREP5);
    io.byte(21, o.TLFLAG);
    io.byte(22, o.ALFLAG);
    io.raw(23, o.RCYCAT.items);
    io.words(37, o.RCYHRS.items);
    io.letter(45, o.PREP6);
    io.byte(46, o.TBFLAG);
}

/// A category's kick-back: so many songs to the back of the rotation, due from an hour on.
struct KICK_BACK {
    Byte count = 0; ///< songs to kick back; cleared once done
    Byte hour = 0;  ///< the hour from which it is due
};

/// QCTL, record 779 (48 bytes): the engine's run control, read at the start of a pass and written back at
/// its normal end.
struct QCTL {
    static constexpr int BYTES = 48;
    std::array<Byte, 2> bytes0{};       ///< carried unchanged
    char RCYSW = ' ';                   ///< 'Y' = recycle and restore categories each hour
    Table1<KICK_BACK, CATEGORIES> kick; ///< per category: bytes 2c + 1 (count) and 2c + 2 (hour)
    std::array<Byte, 14> bytes31{};     ///< carried unchanged
    char restore_mode = ' ';            ///< 'M' = restore recycled songs in the order of their last play
    char letter46 = ' '; ///< 'N' = the minimum-separation test leaves the recycled hours out of its walk
    char letter47 = ' '; ///< 'N' = the minimum-separation test passes every song inside the recycled hours
};

template <class Io>
void layout(Io& io, QCTL& c) {
    io.raw(0, c.bytes0);
    io.letter(2, c.RCYSW);
    for (int k = 1; k <= CATEGORIES; ++k) {
        io.byte(static_cast<std::size_t>(2 * k + 1), c.kick[k].count);
        io.byte(static_cast<std::size_t>(2 * k + 2), c.kick[k].hour);
    }
    io.raw(31, c.bytes31);
    io.letter(45, c.restore_mode);
    io.letter(46, c.letter46);
    io.letter(47, c.letter47);
}

/// QPOL, record 792 (45 bytes): which position-level lines the engine's log writes.
struct QPOL {
    static constexpr int BYTES = 45;
    std::array<char, 42> log_flags{}; ///< per category and level, see log_flag_index(); 'N' = no lines
    Byte min_priority = 0;            ///< when not 0, lines only for rules of at least this priority
    Word traced_cart = 0;             ///< when above 0, lines only while this cart is the candidate
};

/// Place of a category's and level's log flag in QPOL: 14 x (level - 1) + (category - 1).
constexpr std::size_t log_flag_index(int category, int level) {
    return static_cast<std::size_t>(CATEGORIES * (level - 1) + (category - 1));
}

template <class Io>
void layout(Io& io, QPOL& p) {
    for (std::size_t i = 0; i < p.log_flags.size(); ++i) io.letter(i, p.log_flags[i]);
    io.byte(42, p.min_priority);
    io.word(43, p.traced_cart);
}

/// QORDER, record 587 (30 bytes): the scheduling sequence number of each category.
struct QORDER {
    static constexpr int BYTES = 30;
    Table1<Word, CATEGORIES> ORDER;
    Word word28 = 0; ///< carried unchanged
};

template <class Io>
void layout(Io& io, QORDER& o) {
    io.words(0, o.ORDER.items);
    io.word(28, o.word28);
}

/// QRANGE, record 585 (20 bytes): fourteen characters and three words that no program interprets.
struct QRANGE {
    static constexpr int BYTES = 20;
    Text<14> letters;
    std::array<Word, 3> words{};
};

template <class Io>
void layout(Io& io, QRANGE& r) {
    io.text(0, r.letters);
    io.words(14, r.words);
}

/// One item of QHALF: a byte per hour 1..24 for the no-repeat test of one weekday.
using HOUR_MASKS = Table1<Byte, 24>;

/// Reads QHALF item n (weekday index 0..6): item n mod 2 + 1 of record 788 + n div 2. An index outside
/// 0..6 reads as zeros.
HOUR_MASKS IOHALF(int n);
/// Writes QHALF item n; the other item of its record is kept.
void write_half(int n, const HOUR_MASKS& item);

} // namespace kad
