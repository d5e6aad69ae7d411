#pragma once
// The state of one scheduling pass: what exists once while MURZEL runs.
//
// `Engine` gathers the blocks; main owns it and hands it down. A routine that only reads a block takes it
// as const&, so a rule's signature shows that it changes nothing. Every table is 1-based; a place outside
// a table (hour 0 or 25, a cart above MAXCRT) reads as absent and a write there is ignored.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "data/day_schedule.h"
#include "data/hour_records.h"
#include "data/play_history.h"
#include "data/position_records.h"
#include "data/records.h"
#include "data/run_work_file.h"
#include "data/songs.h"
#include "engine/status.h"
#include "platform/table.h"
#include "platform/text_field.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"

namespace kad {

constexpr int GRID_COLUMNS = 28;       ///< the previous day's hours 23-24, hours 1-24, the next day's 1-2
constexpr int GRID_MINUTES = 1680;     ///< minutes from the start of column 1 to the end of column 28
constexpr int TRIED_SLOTS = 1000;      ///< slots of the tried list
constexpr int TRIED_LIMIT = 500;       ///< counted entries of the tried list after an addition
constexpr int TRIED_INDEX_POSITIONS = 21;  ///< positions 0..20, which the tried list's index keeps
constexpr int DEPTH_LIMIT = 500;       ///< most candidates a search offers at one level
constexpr int CACHE_SLOTS = 500;       ///< songs the engine's cache holds
constexpr int WORK_ENTRIES = 1000;     ///< entries of the recycling work table
constexpr int SHUFFLE_ELEMENTS = 500;  ///< longest chain a shuffle reorders
constexpr int SEQUENCE_SPECIAL = 15;   ///< the sequence number under which the log names special scheduling

/// A position of the run's day: hour 1..24 and position 1..20. Its grid column is hour + 2.
struct Place {
    int hour = 0;
    int position = 0;
    constexpr int column() const { return hour + 2; }
};

// ------------------------------------------------------------------------------------------------ grid

/// One position of the 28-hour grid: the song placed there (full record) or the clock's requests of an
/// open position (short record). Both forms share the cart, times and category letter.
struct GridPosition {
    Word cart = 0;         ///< 0 = no cart
    Word start = 0;        ///< minutes from the grid start
    Word end = 0;
    Word length = 0;       ///< the song's length, or the planned length, in seconds
    char mark = ' ';       ///< kind mark: blank, '*' first position after a break, '$'
    char flag = ' ';       ///< time flag: blank, or 'E' for a fixed time
    char category = ' ';   ///< the song's category letter, or the requested one of an open position
    // The song placed there.
    Byte mood = 0;         ///< mood intensity 1..5
    Byte tempo = 0;        ///< tempo code 1..9
    Text<2> role;
    Text<4> sound;         ///< the four sound-code letters
    Byte type = 0;
    Byte timbre = 0;       ///< timbre code 1..25
    Byte key_in = 0;       ///< musical key at the start
    Byte key_out = 0;
    Byte level = 0;
    Byte POSMRK = 0;       ///< '$' where a song at its maximum separation was judged, or a rule 1..37
    std::array<Byte, 6> target{};
    Byte group = 0;        ///< artist group of the song (SONG byte 81)
    Byte test_level = 0;   ///< test level at which the song was placed
    // The clock's requests of an open position.
    std::array<Byte, 2> mood_request{};
    char opener = ' ';
    Text<2> SNDREQ;
    Text<4> artist;        ///< four digits, or 'T' and a catalog entry (no artist)
    Word pattern = 0;      ///< pattern code as stored (see pattern_code())
    char level_request = ' ';
    char fallback_category = ' ';
    char fallback_level = ' ';
    char fallback_drop = ' ';
};

/// The position grid: 28 columns of 20 positions, read from and written to the run work file.
struct PositionGrid {
    Table1<Table1<GridPosition, 20>, GRID_COLUMNS> cells;
    Table1<Word, GRID_COLUMNS> count;    ///< positions of each column's hour: QHRA for the day, and for the
                                         ///< neighbouring days' hours their last position with a category
    Table1<Text<20>, 24> status;         ///< QHRCOK: '*' open, '!' closed to a special pass, or a letter
    Table1<std::array<Text<3>, 20>, 24> patterns;  ///< POSTXT: pattern, fallback type, fallback priority
    std::array<int, 2> last_lettered{};  ///< last position of columns 1 and 2 whose category is not blank
    int max_time = GRID_MINUTES;

    /// The position, or an empty one for a place outside the grid. The rules' scans read the grid through
    /// this, so it lives here where it can be inlined.
    const GridPosition& get(int column, int position) const {
        static const GridPosition absent{};
        if (!cells.contains(column) || !Table1<GridPosition, 20>::contains(position)) return absent;
        return cells.items[static_cast<std::size_t>(column - 1)].items[static_cast<std::size_t>(position - 1)];
    }
    GridPosition& at(int column, int position) { return cells[column][position]; }
    const GridPosition& at(Place p) const { return get(p.column(), p.position); }
    /// Status byte of position p of hour h; blank outside the day.
    char status_of(int hour, int position) const {
        if (!status.contains(hour) || position < 1 || position > 20) return ' ';
        return status.items[static_cast<std::size_t>(hour - 1)][static_cast<std::size_t>(position - 1)];
    }
    /// Positions of hour h (1..24; 0 and 25 are the neighbouring days' hours 24 and 1).
    int positions(int hour) const { return count.get(hour + 2); }
};

/// The per-cart index tables: title, album and the two artists of each cart 1..MAXCRT.
struct CartIndex {
    std::vector<Word> title, album, artist1, artist2;
    /// Carts of each title number 1.. in `title`: a title that only one cart carries needs no title scan.
    /// Empty when not counted.
    std::vector<std::uint16_t> title_carts;
    /// The word of a cart; 0 for a cart outside 1..MAXCRT.
    static Word of(const std::vector<Word>& table, int cart) {
        return cart >= 1 && static_cast<std::size_t>(cart) < table.size() ? table[static_cast<std::size_t>(cart)] : 0;
    }
};

// ------------------------------------------------------------------------------------------------ pass

/// An hour's records of the run work file that every category reads again. The hour preparation wrote
/// them before the pass and nothing in the pass changes them, so they are read once.
struct HourRecords {
    QHRB b;
    QHRCNT counts;
    QHRPOS prepared;
    HOUR_CONTROL_BLOCK control{};
    QHRCAT cat;
};

/// The pass: what the run work file says about it, the day being scheduled and the category loop.
struct Pass {
    int S = 0;                 ///< pass number; print number of the log; "PHASE" of the headings
    int SPCPAS = 0;            ///< S in a special pass, else 0
    QRUN run;
    QOPT options;
    QCTL control;
    QORDER order;
    QRANGE range;
    QDAYS day;                 ///< the day list entry that chose the day (QRUN's date when entry 1 is off)
    int year = 0, month = 0, day_of_month = 0;  ///< the run's date
    DayNumber day_number = 0;
    int weekday = 1;           ///< 1..7; 6 and 7 are the weekend
    int PTBASE = 0;            ///< play-time index of position 1 of hour 1 is PTBASE
    int first_hour = 1, last_hour = 24;
    int CMPDAY = 0;            ///< day number of the comparison day
    int day_type = 1;          ///< 1 weekday, 2 Saturday, 3 Sunday
    DayGrid day_grid;          ///< carts of the run's day; a cart above 0 is never scheduled again
    HourTables day_tables;     ///< the day's two per-hour arrays of the schedule ring
    DayGrid comparison;        ///< carts of the comparison day (the "day before" of the tests)
    bool no_repeat = false;
    std::vector<Byte> NRPMAP;  ///< no-repeat bitmap, a byte per cart 0..MAXCRT
    HOUR_MASKS NRPHRM;         ///< no-repeat hour masks of the run's weekday
    Text<24> hour_formats;     ///< format digit of each hour on the run's weekday
    Table1<QHRA, 24> hour_a;   ///< read at start for the position counts and clock codes
    Table1<QHRCOK, 24> hour_cook;
    Table1<HourRecords, 24> hour_records;
    LISTS lists;
    CATEGORY_SETUP category_setup;
    SPLIST_TABLE splist;
    /// Artist numbers that an entry of splist names, set when it is read: most candidates are no special
    /// artist, and need not meet the entries. Empty: not known, every entry is looked at.
    std::vector<bool> special_artists;
    HistoryWindow window;      ///< base day and daypart hours for the play histories
    DosDate today;             ///< system date at start-up, for the report headings
    Text<8> start_time;
    Text<18> log_name;         ///< the print unit's report, as OPPRT opened it
    Word break_flag = 0;       ///< set by the Ctrl-Break handler
    int first_sequence = 1, last_sequence = 14, sequence = 0;
    int category = 0;          ///< current category number 1..14
    char letter = ' ';         ///< its letter
    char recycle_state = 'N';
    int placed_total = 0;
};

// ------------------------------------------------------------------------------------------------ hour

/// The per-hour set-up of the current category and hour.
struct HourSetup {
    int hour = 0;
    int positions = 0;               ///< N, the hour's positions
    int previous_format = 0;         ///< format number of the previous set-up
    int previous_hour = 0;
    int format = 1;
    int daypart = 0;
    int hour12 = 12;                 ///< the 12-hour clock of the log
    char hour_letter = 'M';
    Text<2> code;                    ///< the hour's clock code
    std::array<std::int32_t, 3> LVSHR{};
    std::array<std::int32_t, 3> LVPICK{};
    Table1<Word, 20> pattern;        ///< pattern word of each position
    Table1<Word, CATEGORIES> quota, separation, max_count;
    bool break_switch = false;       ///< '*' marks stop the separation and adjacency windows
    Table1<Word, 4> fallback_type, fallback_priority;  ///< of patterns 1..4
    Text<56> ADJ;                    ///< four letters per category that may not stand next to it
    QHRA a;
    QHRB b;
    std::array<Byte, 12> TGTREQ{};   ///< the hour's target-market digits 0..9
    Text<20> marks;                  ///< blank = open for the category, 'F' = closed
    Text<20> fallen_back;            ///< 'Y' = a fallback of the category turned the position over in this
                                     ///< hour, and no search for the fallback has given it up yet
    Table1<Text<7>, 20> work;        ///< opener, two sound codes, two clock moods, saved mark, level request
    Table1<Word, 20> clock_artist;   ///< CLKART saved per position
    std::array<Word, 30> DPXLST{};   ///< carts that failed daypart rotation in this hour
    int dpx_count = 0;
    int title_window = 0, artist_window = 0, relaxed_artist_window = 0;  ///< minutes (X5TRIP)
    int placed = 0;                  ///< the category's songs placed in the hour
    int quota_now = 0;               ///< the category's quota of the hour
};

// ---------------------------------------------------------------------------------------------- search

/// The state of one search for a position and a song.
struct Search {
    int POS = 0;                 ///< current position of the hour, 0 before the first
    int DRPLVL = 0;              ///< drop level 0..9
    int TSTLVL = 0;              ///< a rule is tested only while its priority is above this
    int RULEPR = 0;              ///< priority of the rule under test
    int MSFLAG = 0;              ///< 1 while the first stage has raised TSTLVL for a song at maximum separation
    bool stop = false;           ///< ends the walk over the positions for the current candidate
    Cart first_moved_back = 0;   ///< the first song moved to the back in this search
    int tried = 0;               ///< candidates offered at the current level
    int walked = 0;              ///< steps of the walk along the chain since it left a list's head
    int scan_start = 1;          ///< where the drop search resumes in the tried list
    Fallback fallback = Fallback::None;
    char level_request = ' ';    ///< the position's requested level
    char rise = 0;               ///< 0 = the walk does not step into further levels
    char opener_flag = ' ';      ///< 'Y' = the position being judged asks for a timed opener (edition 4)
    Text<5> text1, text2;        ///< the candidate's small text fields, blanked per candidate
    Text<4> text3;
    int ARTMODE = 0;             ///< 0 normal, -1 special artist, 1 clock artist applied
};

/// One entry of the tried list: a candidate rejected at a position.
struct Tried {
    Word cart = 0;     ///< 0 = an empty slot
    Byte position = 0;
    Byte rule = 0;
    Byte priority = 0;
    Byte offered = 0;  ///< drop level + 1 at which the drop search last offered it; 0 = not yet
};

/// The candidates rejected during one search, re-offered by the drop search.
struct TriedList {
    std::array<Tried, TRIED_SLOTS> slots{};
    int count = 0;     ///< slots in use from slot 1, holes included; the slots after them are empty
    int holes = 0;     ///< empty slots among the first `count`
    /// Entries of each cart among the slots: a cart with none needs no look through the list.
    std::vector<std::uint16_t> entries;
    /// Slot + 1 of each cart at each position 0..20, at cart x 21 + position; 0 = none. A cart stands
    /// at most once at a position.
    std::vector<std::int16_t> slot_of;
};

// -------------------------------------------------------------------------------------------- the song

/// CURSNG: the working copy of the candidate (or of the song just placed) that every rule reads. Its
/// letter and category are the search's current category: the pass's, or a fallback's.
struct CurrentSong {
    Cart cart = 0;
    int category = 0;
    int level = 1;
    int slot = 0;                ///< packet slot; 0 = in no packet
    char letter = ' ';
    Word title = 0, artist1 = 0, artist2 = 0;
    Byte type = 0;
    Word length = 0;             ///< seconds
    Word plays = 0;
    Word DPROT = 0;
    std::array<Word, 5> HRROT{};
    Word LSTPLY = 0;             ///< play time of the last play; 0 = never played
    Word FP = 0, BP = 0;
    Word packet_forward = 0, packet_backward = 0;  ///< words 4 and 5 of the packet entry last read
    Text<4> ALBCOD;
    Text<2> ALBSUB;
    Text<2> role, role_work;
    char opener = ' ';
    Byte group = 0;
    Text<4> sound, sound_work;
    Byte mood = 0, tempo = 0, timbre = 0, key_in = 0, key_out = 0;
    std::array<std::array<Word, 2>, 6> target{};   ///< per age group: tens and units digit
    std::array<Word, 9> HRMASK{};
    Word byte77 = 0, byte78 = 0;
};

/// One slot of the song cache: the fields of a song that the engine reads or changes.
struct CachedSong {
    Cart cart = 0;   ///< 0 = empty
    SONG song;       ///< the cached fields; the others are taken from the file when flushed
    bool written = false;  ///< changed since it was read: only such songs go back to the file
};

/// The song cache of the current category, with an index from cart to slot.
struct SongCache {
    std::array<CachedSong, CACHE_SLOTS> slots{};
    int used = 0;                                 ///< slots filled from slot 1
    std::vector<std::int16_t> index;              ///< cart -> slot 1..500, 0 = not cached
    SongFileImage file;                           ///< under the cache: the song file as read
};

// ------------------------------------------------------------------------------------------------- log

/// The log switches and the policy of position-level lines.
struct LogSwitches {
    char A = 'N';        ///< console: 'Y' all lines, 'B' only the "no music" lines, 'N' none
    char B = 'N';        ///< print unit: 'Y' lines, 'N' none
    char pass_A = 'N';   ///< the pass's saved pair, restored before each category
    char pass_B = 'N';
    QPOL policy;
};

// ------------------------------------------------------------------------------------------- counters

/// Counters of the category and the pass, read by the reports.
struct Counters {
    std::array<int, 4> placed_level{};      ///< songs placed at levels 1..3 (entry 0 unused)
    int category_songs = 0;
    int placed = 0;                         ///< songs placed in the category
    int unfilled = 0;                       ///< unfilled quota of the category; in a special pass its
                                            ///< reserved positions left without a song and searched
                                            ///< by no category after it
    Table1<int, 40> rejections;             ///< by rule; 36 maximum-separation songs; 40 the total
    Table1<int, 9> priority;                ///< placements at test level p
    int full_priority = 0;                  ///< placements without a drop
    Table1<int, 40> failures;               ///< placements by their rule mark
    Table1<int, 5> mood_rejections;
    Table1<int, 9> tempo_rejections;
    Table1<int, 26> sound_rejections;
    Table1<int, 7> pattern_mismatch;
    std::array<int, 26> category_work{};    ///< the 26-word work table of the category
};

// --------------------------------------------------------------------------------------------- rules

/// Flags a position allows, worked out once per candidate by the pre-test and the second stage.
struct PositionFlags {
    Text<5> MOODOK;      ///< per mood intensity: 'N' not allowed
    Text<19> TEMPOK;     ///< tempo codes 1..9, closing timbres 1..5, opening timbres 1..5
    Text<5> SNDNOT;
    Text<4> TYPMEM;
    Text<4> ROLMEM;
};

/// The value part and the time part of a rejection, printed by the rejection line.
struct RejectDetail {
    int value = 0;
    int time = 0;        ///< minutes from the grid start
};

/// A rule's answer: its letter and what the rejection line prints.
struct Verdict {
    char result = 'P';   ///< 'P' passed, 'F' failed; a few rules answer 'Y', 'N' or 'T'
    int REJVAL = 0;
    RejectDetail REJDET;
    int rule = 0;        ///< for tests that judge several rules: the one that failed
    bool failed() const { return result == 'F'; }
};

/// One artist of the hour that the third stage found in conflict.
struct HourArtist {
    Word artist = 0;     ///< 0 = free
    Word time = 0;       ///< minutes from the grid start of the conflicting play
    Text<24> name;
};

/// The comparison day's carts by cart, artist and title, for the yesterday tests. It is built once the
/// day and the per-cart index are loaded, and both stay as they are for the pass. A place is
/// (hour - 1) x 20 + position - 1.
struct ComparisonIndex {
    bool built = false;
    std::unordered_map<int, std::vector<std::uint16_t>> by_cart, by_artist, by_title;
    /// The keys of each map by their low 16 bits: most candidates share nothing with the comparison day,
    /// and a bit answers that before the map is searched.
    std::vector<bool> has_cart, has_artist, has_title;
};

/// The songs of the grid by album and by artist (each cell's two), as counts by value 1..: a candidate whose
/// album, or whose artists, no song of the grid shares passes that separation without a scan of the
/// grid. Built once the grid and the per-cart index are loaded, and kept at each placement.
struct GridIndex {
    bool built = false;
    std::vector<std::uint16_t> album, artist;
};

/// What each position's timing window was last worked out from, and the window: the candidates that meet
/// a position share it until a song is placed or the hour changes.
struct TimingMemo {
    struct Cell {
        bool filled = false;
        Word length = 0;
        char mark = ' ', flag = ' ';
        bool operator==(const Cell&) const = default;
    };
    struct Entry {
        bool valid = false;
        int hour = 0, positions = 0, upper = 0, lower = 0;
        std::array<Word, 13> breaks{}, starts{};
        std::array<Cell, 20> cells{};  ///< the hour's positions as the window reads them
        char result = ' ';
        std::array<Word, 4> TIMTGT{};
    };
    std::array<Entry, 21> at{};  ///< by position 0..20
};

/// What the rule stages leave for later tests, the rejection line and the reports.
struct RuleMemo {
    PositionFlags flags;
    Table1<HourArtist, 10> HRARTS;
    Text<24> hour_marks;        ///< the candidate's hours: 'N' where it may not play
    std::array<Word, 4> TIMTGT{}; ///< timing bounds LOW1, HIGH1, LOW2, HIGH2 in seconds
    std::array<Word, 2> last_bounds{};
    char timing_result = ' ';
    Verdict last;               ///< the verdict of the failed rule
    int REJKND = -1;
    int max_separation_songs = 0;
    int memo_key = 0;           ///< key of the last "no mood setting possible" line
    ComparisonIndex comparison;
    GridIndex grid_songs;
    TimingMemo timing;
};

// ------------------------------------------------------------------------------------------ rotation

/// One entry of the recycling work table.
struct WorkEntry {
    Word cart = 0;
    Byte slot = 0;
    Word value = 0;      ///< daypart word, or last play in restore mode 'M'
    char flag = ' ';     ///< 'R' = played in the recycled hours and recycled
};

/// Recycling and shuffling state of the pass.
struct Rotation {
    std::vector<WorkEntry> work;               ///< up to WORK_ENTRIES
    Word saved_PKWALK = 0;                     ///< the station's PKWALK while recycling keeps it 0
    bool pkwalk_saved = false;
    std::array<bool, CATEGORIES + 1> recycled{};  ///< a recycle file was written in this pass
    std::array<Word, 55> T{};                  ///< the additive generator's table
    int S = 0;                                 ///< its index; 0 before the first draw of the run
};

// -------------------------------------------------------------------------------------------- engine

/// Everything the pass holds, owned by main.
struct Engine {
    Pass pass;
    PositionGrid grid;
    CartIndex carts;
    HourSetup hour;
    Search search;
    TriedList tried;
    CurrentSong song;           ///< CURSNG
    SongCache cache;
    LogSwitches log;
    Counters counts;
    RuleMemo memo;
    Rotation rotation;
};

} // namespace kad
