#pragma once
// The station's files and the records every program shares: units, the set-up record, the song record,
// the list directory, the category set-up, the special-artist list and the format tables, and the named
// blocks that hold them once in a process.
//
// Words are 16-bit little-endian and signed; texts are blank-padded code page 437. Each record's byte
// layout is one layout() function that serves reading and writing; bytes that no program interprets are
// kept in the struct and written back as they were read.

#include <array>
#include <cstddef>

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

constexpr int RULES_STORED = 35;   ///< rules whose priorities the format tables store
constexpr int RULE_COUNT = 37;     ///< rule numbers 1..37; 36 and 37 are marks, never given a priority
constexpr int FORMATS = 9;         ///< format numbers 1..9
constexpr int SOUND_CODES = 26;    ///< sound-code letters A..Z
constexpr int ARTIST_GROUPS = 26;
constexpr int DATA_VERSION = 1136; ///< the data version of these programs (11.36); older data is not converted

/// An n x n table stored row by row: entry (a, b) is byte (a - 1) x n + (b - 1).
template <std::size_t N>
struct Square {
    std::array<Byte, N * N> cells{};

    static constexpr bool contains(int a, int b) { return a >= 1 && b >= 1 && a <= int(N) && b <= int(N); }
    /// The entry; 0 for a place outside the table.
    Byte at(int a, int b) const { return contains(a, b) ? cells[index(a, b)] : Byte{0}; }
    char letter(int a, int b) const { return static_cast<char>(at(a, b)); }
    void put(int a, int b, Byte v) {
        if (contains(a, b)) cells[index(a, b)] = v;
    }

  private:
    static std::size_t index(int a, int b) { return static_cast<std::size_t>((a - 1) * int(N) + (b - 1)); }
};

/// Names of 12 characters stored character by character: character c of name k is byte (c - 1) x K + (k - 1).
template <class Io, std::size_t K>
void interleaved_names(Io& io, std::size_t offset, Table1<Text<12>, K>& names) {
    for (int k = 1; k <= int(K); ++k)
        for (std::size_t c = 0; c < 12; ++c) io.letter(offset + c * K + std::size_t(k - 1), names[k][c]);
}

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
constexpr int LISTS_BYTES = 280;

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
constexpr int SPLIST_A_BYTES = 496;
constexpr int SPLIST_B_BYTES = 512;

/// Category names, bytes 0-167 of record 75 of 11LP.DAT; the 312 bytes behind them are kept as on disk.
struct CATEGORY_NAMES {
    Table1<Text<12>, CATEGORIES> CATNAM;
};

template <class Io>
void layout(Io& io, CATEGORY_NAMES& n) {
    interleaved_names(io, 0, n.CATNAM);
}
constexpr int CATNAM_BYTES = 480;

/// The category set-up: format digits and the role, mood, type and sound-code names (records 86 and 87).
struct CATEGORY_SETUP {
    Text<24 * 7> FMTDIG;                   ///< format digit of hour h, weekday w at (h - 1) x 7 + (w - 1)
    Table1<Text<12>, CATEGORIES> ROLNAM;   ///< role names
    Table1<Text<12>, 5> MODNAM;            ///< names of mood intensities 1..5
    Table1<Text<12>, 4> TYPNAM;            ///< song type names
    Table1<Text<12>, SOUND_CODES> SNDNAM;  ///< sound-code names, letters A..Z (record 87)
};

/// Record 86 (444 bytes).
template <class Io>
void layout_86(Io& io, CATEGORY_SETUP& c) {
    io.text(0, c.FMTDIG);
    interleaved_names(io, 168, c.ROLNAM);
    interleaved_names(io, 336, c.MODNAM);
    interleaved_names(io, 396, c.TYPNAM);
}
/// Record 87 (312 bytes).
template <class Io>
void layout_87(Io& io, CATEGORY_SETUP& c) {
    interleaved_names(io, 0, c.SNDNAM);
}
constexpr int CATSET_A_BYTES = 444;
constexpr int CATSET_B_BYTES = 312;

/// Days, hours and minutes, one byte each per category/level list (list index).
struct SEPARATION {
    Table1<Byte, LIST_COUNT> days;
    Table1<Byte, LIST_COUNT> hours;
    Table1<Byte, LIST_COUNT> minutes;
};

/// The strict and the relaxed window in minutes of an artist group.
struct GROUP_WINDOW {
    Word strict = 0;
    Word relaxed = 0;
};

/// A role code and the longest run of songs with that role (0 = no limit).
struct ROLE_LIMIT {
    Text<2> code;
    Byte limit = 0;
};

/// The rotation policy of one format: format tables A to D (records 217 + n, 226 + n, 235 + n, 244 + n).
/// Bytes that no program interprets are kept, so that a rewritten table is the one that was read.
struct FORMAT_TABLES {
    Word number = 1;  ///< the current format n (1..9), which the caller sets before reading or writing

    // Table A (482 bytes).
    SEPARATION MAXSEP;                      ///< maximum separation per list
    Table1<Byte, CATEGORIES> MAXPRI;        ///< maximum-separation priority per category
    std::array<Byte, 28> a140{};
    Table1<Word, 12> audience_minimum;      ///< entry 2 (a - 1) + g: audience g, age group a
    Word audience_default = 0;              ///< the default audience digit
    Table1<Word, SPECIAL_ARTISTS> special_limit;  ///< limit of each SPLIST entry under this format

    // Table B (237 bytes).
    Table1<GROUP_WINDOW, ARTIST_GROUPS> GRPWIN;
    Table1<Word, SOUND_CODES> SNDLIM;       ///< sound-code limits, letters A..Z
    Table1<Word, SOUND_CODES> SNDLMR;       ///< the relaxed sound-code limits
    Word timing_upper = 0;                  ///< timing tolerance U, seconds
    Word timing_lower = 0;                  ///< timing tolerance D, seconds
    std::array<Byte, 24> b212{};
    Byte b236 = 0;

    // Table C (463 bytes).
    Table1<Table1<Byte, 11>, CATEGORIES> POLVAL;  ///< the 11 policy values of each category (also in C and D)
    Square<9> TMPTAB;                       ///< tempo flow: may tempo code b follow a
    Square<5> TIMTAB;                       ///< timbre flow: may opening timbre o follow closing timbre c
    std::array<Byte, 3> MOODPR{};           ///< largest and smallest sum of three moods, 10 x fall + rise
    Square<4> TYPTAB;                       ///< type sequence
    Table1<ROLE_LIMIT, CATEGORIES> ROLTAB;
    SEPARATION MINSEP;                      ///< minimum separation per list
    std::array<Byte, 28> c377{};
    Byte c405 = 0;
    std::array<Byte, 28> c406{};
    Byte c434 = 0;

    // Table D (477 bytes); the search depth of each list goes into the list directory.
    Table1<Table1<Byte, CATEGORIES>, RULE_COUNT> RULPRI;  ///< [rule][category] priority 0..9
    Table1<Table1<Byte, LEVELS>, CATEGORIES> level_share; ///< [category][level] share 0..255
    Square<8> conditional_daypart;          ///< (k, j): 'N' = morning hour 5 + j bars afternoon hour 13 + k
};

template <class Io>
void separation_bytes(Io& io, std::size_t offset, SEPARATION& s) {
    io.raw(offset, s.days.items);
    io.raw(offset + 42, s.hours.items);
    io.raw(offset + 84, s.minutes.items);
}

/// Format table A.
template <class Io>
void layout_a(Io& io, FORMAT_TABLES& f) {
    separation_bytes(io, 0, f.MAXSEP);
    io.raw(126, f.MAXPRI.items);
    io.raw(140, f.a140);
    io.words(168, f.audience_minimum.items);
    io.word(192, f.audience_default);
    io.words(194, f.special_limit.items);
}
/// Format table B.
template <class Io>
void layout_b(Io& io, FORMAT_TABLES& f) {
    for (int g = 1; g <= ARTIST_GROUPS; ++g) {
        io.word(std::size_t(4 * (g - 1)), f.GRPWIN[g].strict);
        io.word(std::size_t(4 * (g - 1) + 2), f.GRPWIN[g].relaxed);
    }
    io.words(104, f.SNDLIM.items);
    io.words(156, f.SNDLMR.items);
    io.word(208, f.timing_upper);
    io.word(210, f.timing_lower);
    io.raw(212, f.b212);
    io.byte(236, f.b236);
}
/// Format table C.
template <class Io>
void layout_c(Io& io, FORMAT_TABLES& f) {
    for (int c = 1; c <= CATEGORIES; ++c) {
        for (int i = 1; i <= 6; ++i) io.byte(std::size_t(6 * (c - 1) + i - 1), f.POLVAL[c][i]);
        for (int i = 7; i <= 8; ++i) io.byte(std::size_t(435 + 2 * (c - 1) + i - 7), f.POLVAL[c][i]);
    }
    io.raw(84, f.TMPTAB.cells);
    io.raw(165, f.TIMTAB.cells);
    io.raw(190, f.MOODPR);
    io.raw(193, f.TYPTAB.cells);
    for (int r = 1; r <= CATEGORIES; ++r) {
        io.text(std::size_t(209 + 3 * (r - 1)), f.ROLTAB[r].code);
        io.byte(std::size_t(211 + 3 * (r - 1)), f.ROLTAB[r].limit);
    }
    separation_bytes(io, 251, f.MINSEP);
    io.raw(377, f.c377);
    io.byte(405, f.c405);
    io.raw(406, f.c406);
    io.byte(434, f.c434);
}
/// Format table D, but for the rule priorities, whose two digits a byte the caller splits and joins.
template <class Io>
void layout_d(Io& io, FORMAT_TABLES& f, LISTS& lists) {
    for (int c = 1; c <= CATEGORIES; ++c) {
        for (int l = 1; l <= LEVELS; ++l) io.byte(std::size_t(245 + 3 * (c - 1) + l - 1), f.level_share[c][l]);
        for (int i = 9; i <= 11; ++i) io.byte(std::size_t(371 + 3 * (c - 1) + i - 9), f.POLVAL[c][i]);
    }
    io.words(287, lists.depth.items);
    io.raw(413, f.conditional_daypart.cells);
}
constexpr int FORMAT_A_BYTES = 482;
constexpr int FORMAT_B_BYTES = 237;
constexpr int FORMAT_C_BYTES = 463;
constexpr int FORMAT_D_BYTES = 477;

// The named blocks: one of each in a process.
extern SETUP_RECORD SETUP;    ///< the station's set-up, read at start by every program
extern FORMAT_TABLES FMTTAB;  ///< the format tables of the current format

}  // namespace kad
