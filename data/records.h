#pragma once
// The station's files and the records every program shares: units, the set-up record, the song record.
//
// Words are 16-bit little-endian and signed; texts are blank-padded code page 437. Each record's byte
// layout is one layout() function that serves reading and writing; bytes that no program interprets are
// kept in the struct and written back as they were read.

#include <array>

#include "platform/bytes.h"
#include "platform/table.h"
#include "platform/text_field.h"

namespace kad {

/// File units of the station's files; fixed, because a file opened by one routine is used by others.
enum Unit : int {
    PRINT_UNIT = 6,
    CONSOLE = 7,
    LP_UNIT = 13,      ///< 11LP.DAT
    TUNE_UNIT = 14,    ///< 11TUNE.DAT
    QTEST_UNIT = 15,   ///< 11QTEST.DAT
    KATLOG_UNIT = 16,  ///< 11KATLOG.DAT
    TA_UNIT = 20,      ///< 11TA.DAT
    CLOCKS_UNIT = 23,  ///< 11CLOCKS.DAT
    ALBUM_UNIT = 25,   ///< 11ALBUM.DAT
};

constexpr int LP_RECORD = 512;
constexpr int TUNE_RECORD = 84;
constexpr int TA_RECORD = 24;
constexpr int KATLOG_RECORD = 512;
constexpr int CLOCKS_RECORD = 512;
constexpr int ALBUM_RECORD = 720;
constexpr int QTEST_RECORD = 50;

constexpr int CATEGORIES = 14;
constexpr int LEVELS = 3;
constexpr int LIST_COUNT = CATEGORIES * LEVELS;

/// Index 1..42 of a category/level list: (category - 1) x 3 + level.
constexpr int list_index(int category, int level) { return (category - 1) * LEVELS + level; }

/// A cart number 1..9999, or a packet pointer of 10000 and above (see UNPKPK).
using Cart = int;
constexpr Cart FIRST_PACKET_POINTER = 10000;
inline bool is_packet_pointer(Cart link) { return link >= FIRST_PACKET_POINTER; }

/// SETUP, record 73 of 11LP.DAT (105 bytes): the station's set-up.
struct SETUP_RECORD {
    Word EDITN = 0;   ///< edition: 2 broadcaster (reconciliation variant), 4 the editor honours timing marks
    Word ALBMOD = 0;  ///< album mode: 3 = the album index 11ALBUM.DAT is in use
    Word PRNNO = 0;   ///< printer port for the ready check, 0 = no check
    Word MAXCRT = 0;  ///< highest cart number; 11TUNE.DAT holds records 1..MAXCRT
    Word NT = 0;      ///< titles in 11TA.DAT
    Word NA = 0;      ///< artists in 11TA.DAT, stored after the titles
    Word NSONGS = 0;  ///< songs the editor's bulk load reads
    Word NTKEY = 0;   ///< titles the title search looks through; 0 = all
    Word NAKEY = 0;   ///< artists the artist search looks through
    Word word18 = 0;  ///< further station data, carried unchanged
    Word word20 = 0;
    std::array<Word, 5> DPBND{};  ///< the five daypart boundary hours, as entered
    std::array<Word, 3> BASDAT{}; ///< history base date, the newest day of the window: year, month, day
    std::array<Byte, 6> reserved38{};
    std::array<Word, 3> BAKDAT{}; ///< last backup: month, day, year
    Word PKWALK = 0;  ///< packets with a slot 1..PKWALK are walked song by song; 0 = first song only
    Word word52 = 0;  ///< 1 lets the pattern test accept types 5-7 at neighbouring patterns
    Word PRTMOD = 0;  ///< print mode 0..5
    Word word56 = 0;
    Text<4> CALLS;    ///< call letters
    std::array<Byte, 4> bytes62{};
    Text<5> DPMARK;   ///< a mark letter per daypart boundary: 'M' midnight, 'N' noon, 'P' afternoon
    char BAND = ' ';  ///< "A" or "F"
    Word DATVER = 0;  ///< data version, shown as nn.nn
    Word LANG = 1;    ///< language 1..5
    Word HRSTYL = 0;  ///< 1 = 12-hour display
    Word DATORD = 0;  ///< 1 = month first
    char COLOR = 'C'; ///< colour letter of the forms; anything but 'C' is monochrome
    char DRIVE = 'A'; ///< backup drive
    char FORMAT = 'N';///< 'Y' = format the backup diskette first
    Text<20> FMTPRM;  ///< formatting parameters
    Word CKBANK = 0;  ///< 1 = the second bank of 11CLOCKS.DAT
};

template <class Io>
void layout(Io& io, SETUP_RECORD& s) {
    io.word(0, s.EDITN);
    io.word(2, s.ALBMOD);
    io.word(4, s.PRNNO);
    io.word(6, s.MAXCRT);
    io.word(8, s.NT);
    io.word(10, s.NA);
    io.word(12, s.NSONGS);
    io.word(14, s.NTKEY);
    io.word(16, s.NAKEY);
    io.word(18, s.word18);
    io.word(20, s.word20);
    io.words(22, s.DPBND);
    io.words(32, s.BASDAT);
    io.raw(38, s.reserved38);
    io.words(44, s.BAKDAT);
    io.word(50, s.PKWALK);
    io.word(52, s.word52);
    io.word(54, s.PRTMOD);
    io.word(56, s.word56);
    io.text(58, s.CALLS);
    io.raw(62, s.bytes62);
    io.text(66, s.DPMARK);
    io.letter(71, s.BAND);
    io.word(72, s.DATVER);
    io.word(74, s.LANG);
    io.word(76, s.HRSTYL);
    io.word(78, s.DATORD);
    io.letter(80, s.COLOR);
    io.letter(81, s.DRIVE);
    io.letter(82, s.FORMAT);
    io.text(83, s.FMTPRM);
    io.word(103, s.CKBANK);
}
constexpr int SETUP_BYTES = 105;

/// SONG, one record of 11TUNE.DAT (84 bytes); record number = cart number.
struct SONG {
    Word TITLID = 0;   ///< title number in 11TA.DAT; 0 = none
    Word ARTID1 = 0;   ///< first artist (record NT + number of 11TA.DAT)
    Word ARTID2 = 0;   ///< second artist; 0 = none
    Word DATEA = 0;    ///< a signed day number whose sign is a flag
    Word SNGLEN = 0;   ///< length in seconds
    Word DATEB = 0;    ///< a second day number, 0 = none
    Word word12 = 0;   ///< carried unchanged; read into working fields by the engine and the driver
    Word PLAYS = 0;    ///< play count
    Word DPROT = 0;    ///< dayparts of the last four plays, newest in the thousands digit
    std::array<Word, 5> HRROT{};  ///< per daypart: hour offsets of the last four plays there
    Word LSTPLY = 0;   ///< play time of the last play in the window; 0 = none
    Word FP = 0;       ///< forward link in the list or packet chain
    Word BP = 0;       ///< backward link
    Byte PK = 0;       ///< packet slot; 0 = the song stands in its list by itself
    Byte byte35 = 0;   ///< carried unchanged (the 49th attribute byte)
    Text<4> ALBCOD;    ///< album code; the album index key in album mode 3
    Text<2> ROLE;
    Byte MOOD = 0;     ///< mood intensity 1..5, 0 = not set
    Text<4> SNDCOD;    ///< up to four sound-code letters
    char END = ' ';    ///< printed under END on the work sheet
    char OPENER = ' ';
    Text<2> ALBSUB;    ///< code within the album; the label is ALBCOD-ALBSUB when this is not blank
    std::array<Byte, 6> TARGET{};  ///< audience appeal: per age group, two digits for the two sexes
    Byte STYPE = 0;    ///< song type
    char CAT = ' ';    ///< category letter
    std::array<Byte, 2> bytes59{};  ///< placed in the work sheet's song text
    Byte LV = 0;       ///< level 1..3
    Byte byte62 = 0;
    std::array<Byte, 2> bytes63{};  ///< two values 0..99, shown as nn/nn
    std::array<Byte, 9> HRMASK{};   ///< weekday, Saturday, Sunday: a set bit holds the song back in that hour
    std::array<Byte, 5> codes74{};  ///< shown as CC, LC, PC, PM, PY
    Byte TEMPO = 0;    ///< (opening - 1) x 3 + closing, tempos 1 S, 2 M, 3 F; 0 = not set
    Byte TIMBRE = 0;   ///< (opening - 1) x 5 + closing, timbres 1..5; 0 = not set
    Byte GRPNUM = 0;   ///< artist group 1..26 (A..Z), 0 = none
    Byte KEYIN = 0;    ///< musical key at the start, 0 = none
    Byte KEYOUT = 0;   ///< musical key at the end
};

template <class Io>
void layout(Io& io, SONG& s) {
    io.word(0, s.TITLID);
    io.word(2, s.ARTID1);
    io.word(4, s.ARTID2);
    io.word(6, s.DATEA);
    io.word(8, s.SNGLEN);
    io.word(10, s.DATEB);
    io.word(12, s.word12);
    io.word(14, s.PLAYS);
    io.word(16, s.DPROT);
    io.words(18, s.HRROT);
    io.word(28, s.LSTPLY);
    io.word(30, s.FP);
    io.word(32, s.BP);
    io.byte(34, s.PK);
    io.byte(35, s.byte35);
    io.text(36, s.ALBCOD);
    io.text(40, s.ROLE);
    io.byte(42, s.MOOD);
    io.text(43, s.SNDCOD);
    io.letter(47, s.END);
    io.letter(48, s.OPENER);
    io.text(49, s.ALBSUB);
    io.raw(51, s.TARGET);
    io.byte(57, s.STYPE);
    io.letter(58, s.CAT);
    io.raw(59, s.bytes59);
    io.byte(61, s.LV);
    io.byte(62, s.byte62);
    io.raw(63, s.bytes63);
    io.raw(65, s.HRMASK);
    io.raw(74, s.codes74);
    io.byte(79, s.TEMPO);
    io.byte(80, s.TIMBRE);
    io.byte(81, s.GRPNUM);
    io.byte(82, s.KEYIN);
    io.byte(83, s.KEYOUT);
}

/// LISTS: the directory of the 42 category/level rotation lists, list index (category - 1) x 3 + level.
/// Heads, tails, counts, the pass table and the category letters are record 74 of 11LP.DAT; the search
/// depth is the fourth table, kept per format in format table D. A head or tail is a cart or a packet
/// pointer, 0 for an empty list; a count counts songs, a packet with all the songs of its chain.
struct LISTS {
    Table1<Word, LIST_COUNT> counts{};
    Table1<Word, LIST_COUNT> heads{};
    Table1<Word, LIST_COUNT> tails{};
    std::array<Byte, CATEGORIES> pass{};  ///< per category: the scheduling pass that schedules it
    Text<CATEGORIES> letters;             ///< letter of category k at place k; a category's number is its place
    Table1<Word, LIST_COUNT> depth{};     ///< candidates the engine may try from the head (format table D)
};

/// Record 74 of 11LP.DAT (280 bytes): the stored part of LISTS.
template <class Io>
void layout(Io& io, LISTS& l) {
    io.words(0, l.counts.items);
    io.words(84, l.heads.items);
    io.words(168, l.tails.items);
    io.raw(252, l.pass);
    io.text(266, l.letters);
}
constexpr int LIST_RECORD = 74;

/// Category number 1..14 of a letter in the station's table; 0 for a blank or a letter not in it.
inline int list_category(const LISTS& lists, char letter) {
    if (letter == ' ') return 0;
    for (int k = 0; k < CATEGORIES; ++k)
        if (lists.letters[static_cast<std::size_t>(k)] == letter) return k + 1;
    return 0;
}

/// One entry of SPLIST, the special-artist list: an artist's latest play and the play before it.
struct SPECIAL_ARTIST {
    Word artist = 0;   ///< artist number; 0 = entry unused
    char letter = ' '; ///< category letter
    Word latest = 0;   ///< play time of the artist's latest play
    Word previous = 0; ///< play time of the play before it
};
constexpr int SPECIAL_ARTISTS = 144;
using SPLIST_TABLE = Table1<SPECIAL_ARTIST, SPECIAL_ARTISTS>;
constexpr int SPLIST_RECORD_A = 88;  ///< artists, letters and the play times of entries 129..144
constexpr int SPLIST_RECORD_B = 89;  ///< play times of entries 1..128

/// Record 88: 144 artist words, 144 letters, then latest and previous of entries 129..144.
template <class Io>
void layout_splist_a(Io& io, SPLIST_TABLE& t) {
    for (int i = 1; i <= SPECIAL_ARTISTS; ++i) {
        io.word(static_cast<std::size_t>(2 * (i - 1)), t[i].artist);
        io.letter(static_cast<std::size_t>(288 + i - 1), t[i].letter);
    }
    for (int i = 129; i <= SPECIAL_ARTISTS; ++i) {
        io.word(static_cast<std::size_t>(432 + 4 * (i - 129)), t[i].latest);
        io.word(static_cast<std::size_t>(434 + 4 * (i - 129)), t[i].previous);
    }
}

/// Record 89: latest and previous of entries 1..128.
template <class Io>
void layout_splist_b(Io& io, SPLIST_TABLE& t) {
    for (int i = 1; i <= 128; ++i) {
        io.word(static_cast<std::size_t>(4 * (i - 1)), t[i].latest);
        io.word(static_cast<std::size_t>(4 * (i - 1) + 2), t[i].previous);
    }
}

}  // namespace kad
