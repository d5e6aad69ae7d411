/*
 * Builds a fresh run work file for one day from the station's lists, clocks and day grids and from
 * the run's options. The work starts in write_run_file, which reads the lists, the week's clock
 * table and the history window, recreates the file, and then writes the position records, the hour
 * records and the single records that steer the run. Every hour's clock goes through plan_hour
 * first, and the same plan feeds both the position and the hour records, so the two agree on times
 * and categories. Starts and ends are seconds within the hour while planning and become minutes
 * counted from the first of 28 columns when written.
 */
#include <algorithm>
#include <vector>

#include "companions/run_setup.h"
#include "data/clocks.h"
#include "data/day_schedule.h"
#include "data/hour_records.h"
#include "data/play_history.h"
#include "data/position_records.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/files.h"

namespace kad {

namespace {

constexpr std::size_t POSITION_BYTES = 16;  // one clock position in the clock record
constexpr std::size_t SEGMENT_COUNTS = 377;
constexpr int HOUR_SECONDS = 3600;
// An hour has at most twelve segments, each with its break in front, and one closing break after
// them, so 13 words hold them all.
constexpr int BREAK_WORDS = 13;

// One clock position as the run lays it out.
struct PLANNED {
    char category = ' ';
    char level = '*';
    char opener = ' ';
    Text<2> mood;
    Text<4> artist;
    Text<2> sound;
    bool after_break = false;
    int start = 0;   // seconds into the hour
    int length = 0;  // planned seconds
};

// The first npos positions are laid out; the others keep the defaults of PLANNED. A planned hour
// has one more entry in breaks than it has segments, while a key outside the clock range leaves
// breaks empty, so code that looks for the closing break must allow for none.
struct PLANNED_HOUR {
    int key = 0;
    int npos = 0;
    std::array<int, 12> groups{};
    std::array<PLANNED, POSITIONS> positions{};
    std::vector<BREAK_ENTRY> breaks;  // in order, the closing break last
};

// Keeps the last two digits, with a leading zero: 7 gives "07" and 123 gives "23".
std::string two_digit_text(int v) { return std::string{static_cast<char>('0' + v / 10 % 10), static_cast<char>('0' + v % 10)}; }

// A blank counts as a zero in either place, so " 5" is 5 and "5 " is 50. Any other character that
// is not a digit makes the whole field 0, which plan_hour takes as an unused segment.
int digits_at(const ClockRecord& r, std::size_t at) {
    char a = static_cast<char>(r[at]), b = static_cast<char>(r[at + 1]);
    if (a == ' ') a = '0';
    if (b == ' ') b = '0';
    if (a < '0' || a > '9' || b < '0' || b > '9') return 0;
    return (a - '0') * 10 + (b - '0');
}

// Lays out one hour in two steps: first the segments claim their positions and breaks in clock
// order, then the times are worked out, since a segment's end is known only once the following
// break has been read. A key outside 1 to CLOCK_KEYS gives an empty hour without reading the clock
// files.
PLANNED_HOUR plan_hour(int key) {
    PLANNED_HOUR hour;
    hour.key = key;
    if (key < 1 || key > CLOCK_KEYS) return hour;
    ClockRecord clock{};
    char status = ' ';
    IOFLO('R', key, clock, status);
    ClockRecord list{};
    file_read(CLOCKS_UNIT, break_list_record(key), list);

    int p = 0;
    int b = 0;
    std::vector<std::pair<int, int>> segments;  // first position index, count
    for (int s = 0; s < 12; ++s) {
        int count = digits_at(clock, SEGMENT_COUNTS + 2 * static_cast<std::size_t>(s));
        if (count < 1 || count > 20) continue;
        // Trimming to the room left keeps p from running past the positions array; once the array
        // is full the remaining segments are dropped.
        count = std::min(count, POSITIONS - p);
        if (count == 0) break;
        // Counts the segments that are kept, not those looked at, so a skipped segment uses up no
        // entry in the break list. With counts 4, 0 and 6, the third segment takes break 2 and the
        // second place in groups.
        ++b;
        hour.breaks.push_back(break_entry(list, b).value_or(BREAK_ENTRY{}));
        hour.groups[static_cast<std::size_t>(segments.size())] = count;
        segments.push_back({p, count});
        for (int i = 0; i < count; ++i, ++p) {
            const Byte* e = clock.data() + POSITION_BYTES * static_cast<std::size_t>(p);
            PLANNED& pos = hour.positions[static_cast<std::size_t>(p)];
            pos.category = static_cast<char>(e[0]);
            char timing = static_cast<char>(e[3]);
            // A timing of T or U takes the place of the opener byte, and scheduled_length later
            // looks for these two letters in the same field.
            pos.opener = (timing == 'T' || timing == 'U') ? timing : static_cast<char>(e[1]);
            pos.mood = Text<2>(std::string_view(reinterpret_cast<const char*>(e + 4), 2));
            pos.artist = Text<4>(std::string_view(reinterpret_cast<const char*>(e + 6), 4));
            pos.sound = Text<2>(std::string_view(reinterpret_cast<const char*>(e + 10), 2));
            char level = static_cast<char>(e[12]);
            pos.level = (level >= '1' && level <= '3') ? level : '*';
            pos.after_break = i == 0;
        }
    }
    hour.npos = p;
    // Without a further entry in the break list, or without any segment, the hour closes with a
    // break of no length at 3600 seconds. Pushing it last lets the loop below read breaks[s + 1]
    // for the last segment too.
    BREAK_ENTRY closing{HOUR_SECONDS, 0, Text<50>()};
    if (auto last = break_entry(list, b + 1); last && !segments.empty()) closing = *last;
    hour.breaks.push_back(closing);

    // Each segment's positions share the time from the end of its break to the start of the next one.
    for (std::size_t s = 0; s < segments.size(); ++s) {
        int from = hour.breaks[s].start + hour.breaks[s].length;
        // When a break runs past the start of the next one, the segment gets no time instead of a
        // negative length.
        int to = std::max(hour.breaks[s + 1].start, from);
        auto [first, count] = segments[s];
        // Whole seconds only: a break at 0 lasting 120 seconds with the next at 1800 leaves 1680,
        // so 7 positions get 240 each. A remainder is left unused before the next break; 1000
        // seconds over 3 positions give 333 each and leave 1.
        int each = (to - from) / count;
        for (int i = 0; i < count; ++i) {
            PLANNED& pos = hour.positions[static_cast<std::size_t>(first + i)];
            pos.start = from + i * each;
            pos.length = each;
        }
    }
    return hour;
}

// The day that grid column c (1..28) shows, and its hour.
struct COLUMN {
    DayNumber day = 0;
    int hour = 0;
};
// Hours run from 1 to 24. Columns 1 and 2 are hours 23 and 24 of the day before, 3 to 26 are the
// day's own hours, and 27 and 28 are hours 1 and 2 of the day after.
COLUMN column_of(DayNumber day, int c) {
    if (c <= 2) return {day - 1, c + 22};
    if (c >= 27) return {day + 1, c - 26};
    return {day, c - 2};
}

constexpr int OPENER_RULE = 31;

// The length the engine gives a song at a position: in edition 4 a position timed T (or U) that holds a
// song opening with the same letter counts 210 (180) seconds while the opener rule applies to the song's
// category; the record of a scheduled song says it was placed at full priority.
Word scheduled_length(const SONG& song, char opener, const FORMAT_TABLES& format, const LISTS& lists) {
    if (SETUP.EDITN != 4 || (opener != 'T' && opener != 'U') || song.OPENER != opener) return song.SNGLEN;
    // The category is checked before it indexes the rule table; a letter that the lists do not
    // hold leaves the song its own length.
    int c = CATNUM(lists, song.CAT);
    if (c < 1 || format.RULPRI[OPENER_RULE][c] == 0) return song.SNGLEN;
    return static_cast<Word>(opener == 'T' ? 210 : 180);
}

// Writes a filled position from the song's own record and takes only the start and the break mark
// from the plan. The end follows the song's length, not the planned one: in column 3 the base is
// 120, so a start of 200 seconds and a length of 210 give START 123 and END 126.
QPOS_FULL song_record(Cart cart, const PLANNED& pos, int base, const FORMAT_TABLES& format,
                      const LISTS& lists) {
    SONG song;
    IOTUNE('R', cart, song);
    const Word length = scheduled_length(song, pos.opener, format, lists);
    QPOS_FULL r;
    r.CART = static_cast<Word>(cart);
    r.START = static_cast<Word>(base + pos.start / 60);
    r.END = static_cast<Word>(base + (pos.start + length) / 60);
    r.LENGTH = length;
    r.TITLE = song.TITLID;
    r.ART1 = song.ARTID1;
    r.ART2 = song.ARTID2;
    Byte code = static_cast<Byte>(pos.after_break ? '*' : ' ');
    char flag = ' ';
    LOGCOD('P', code, flag);
    r.KIND = code;
    r.CAT = song.CAT;
    // Two values share one byte as tens and units: mood 3 and tempo 4 are stored as 34.
    r.MOOD_TEMPO = static_cast<Byte>(song.MOOD * 10 + song.TEMPO);
    r.ROLE = song.ROLE;
    r.SNDCOD = song.SNDCOD;
    r.STYPE = song.STYPE;
    r.TEMPO = song.TEMPO;
    r.TIMBRE = song.TIMBRE;
    r.KEYIN = song.KEYIN;
    r.KEYOUT = song.KEYOUT;
    r.LV = song.LV;
    r.TARGET = song.TARGET;
    r.GRPNUM = song.GRPNUM;
    return r;
}

// Describes a position with no song by what the clock asks of it, plus the fallback for its
// category. A position past the end of the plan (used is false) gets its start and end at the
// hour's end and a blank level, and none of the requests.
QPOS_SHORT open_record(const PLANNED& pos, int base, const RUN_OPTIONS& options, const LISTS& lists, bool used) {
    QPOS_SHORT r;
    r.MOODRQ = {' ', ' '};  // requests are blank, never NUL
    if (!used) {
        r.START = r.END = static_cast<Word>(base + 60);
        r.LEVEL = ' ';
        return r;
    }
    r.START = static_cast<Word>(base + pos.start / 60);
    r.END = static_cast<Word>(base + (pos.start + pos.length) / 60);
    r.LENGTH = static_cast<Word>(pos.length);
    r.MARK = pos.after_break ? '*' : ' ';
    r.CAT = pos.category;
    r.MOODRQ = {static_cast<Byte>(pos.mood[0]), static_cast<Byte>(pos.mood[1])};
    r.OPENER = pos.opener;
    r.SNDREQ = pos.sound;
    r.ARTIST = pos.artist;
    r.PATCOD = 1;  // no pattern; a pattern code of 0 would keep a special pass off the position
    r.LEVEL = pos.level;
    // A category that is not among the lists' letters has no fallback entry, so those fields keep
    // their defaults.
    int c = CATNUM(lists, pos.category);
    if (c >= 1) {
        const FALLBACK& f = options.fallback[static_cast<std::size_t>(c - 1)];
        r.FALLBACK_CAT = f.category;
        r.FALLBACK_LEVEL = f.level;
        r.FALLBACK_DROP = f.drop;
    }
    return r;
}

// Log destinations carry 100 on top of the flag from the options: 1 becomes 101 and 10 becomes
// 110. The report flags are stored without it.
Byte log_flag(Byte destination) { return static_cast<Byte>(100 + destination); }

// The scheduling sequence number of each category: the order's places among the letters in use.
Table1<Word, CATEGORIES> category_order(const RUN_OPTIONS& options, const LISTS& lists) {
    std::vector<int> places;
    for (int c = 1; c <= CATEGORIES; ++c)
        if (lists.letters[static_cast<std::size_t>(c - 1)] != ' ') places.push_back(c);
    // Letters that the options do not name follow after the named ones, in list order, so no
    // category in use is left without a number.
    std::string order = options.order;
    for (int c : places) {
        char letter = lists.letters[static_cast<std::size_t>(c - 1)];
        if (order.find(letter) == std::string::npos) order += letter;
    }
    // The numbers handed out are list places, not a plain count. With A, B, a blank and D in
    // places 1 to 4 and an order of DA, the full order is DAB: D gets 1, A gets 2 and B gets 4.
    // Unused categories stay 0.
    Table1<Word, CATEGORIES> result;
    for (std::size_t i = 0; i < order.size() && i < places.size(); ++i)
        result[CATNUM(lists, order[i])] = static_cast<Word>(places[i]);
    return result;
}

void write_hour_records(int h, const PLANNED_HOUR& plan, const DayGrid& grid, const RUN_OPTIONS& options,
                        const LISTS& lists) {
    QHRA hra;
    QHRB hrb;
    int breaks = static_cast<int>(plan.breaks.size());
    for (int b = 1; b <= std::min(breaks, BREAK_WORDS); ++b) {
        const BREAK_ENTRY& e = plan.breaks[static_cast<std::size_t>(b - 1)];
        bool closing = b == breaks;
        // The closing break is marked by its negative sign. Zero has no sign, so a closing break
        // of no length is stored as -1; one of 120 seconds is stored as -120 and starts at 3480.
        hra.breaks[b] = static_cast<Word>(closing ? (e.length == 0 ? -1 : -e.length) : e.length);
        hrb.starts[b] = static_cast<Word>(closing ? HOUR_SECONDS - e.length : e.start);
    }
    int music = 0;
    for (int p = 0; p < plan.npos; ++p) music += plan.positions[static_cast<std::size_t>(p)].length;
    hra.music_minutes = static_cast<Word>(music / 60);
    hra.NPOS = static_cast<Word>(plan.npos);
    hra.code = Text<2>(two_digit_text(plan.key));
    write_qtest(qtest_record::QHRA(h), hra);
    write_qtest(qtest_record::QHRB(h), hrb);

    QHRCOK cok;
    QHRCNT count;
    int floating = 0;
    for (int p = 1; p <= POSITIONS; ++p) {
        const PLANNED& pos = plan.positions[static_cast<std::size_t>(p - 1)];
        // Positions past the end of the plan are marked with an exclamation mark.
        char status = '!';
        if (p <= plan.npos) {
            Cart cart = grid.at(p, h);
            SONG song;
            if (cart > 0) IOTUNE('R', cart, song);
            status = cart > 0 ? song.CAT : pos.category;
            if (pos.category == '*') ++floating;
            int c = CATNUM(lists, pos.category == '*' ? status : pos.category);
            if (c >= 1) ++count.quota[c];
        }
        cok.status[p] = static_cast<Byte>(status);
    }
    for (int g = 1; g <= 12; ++g) cok.groups[g] = static_cast<Byte>(plan.groups[static_cast<std::size_t>(g - 1)]);
    // Deals out the floating positions in list order, each category taking up to its own limit
    // until none are left: with 5 floating and limits of 3 and 4, the first gets 3 and the second
    // 2.
    for (int c = 1; c <= CATEGORIES && floating > 0; ++c) {
        int share = std::min(options.floating[static_cast<std::size_t>(c - 1)], floating);
        count.quota[c] = static_cast<Byte>(count.quota[c] + share);
        floating -= share;
    }
    write_qtest(qtest_record::QHRCOK(h), cok);
    write_qtest(qtest_record::QHRCNT(h), count);

    HOUR_CONTROL control;
    for (int c = 1; c <= CATEGORIES; ++c) {
        control.TENS[c] = static_cast<Byte>(options.separation[static_cast<std::size_t>(c - 1)]);
        control.UNITS[c] = static_cast<Byte>(options.most[static_cast<std::size_t>(c - 1)]);
    }
    control.UNITS[CATEGORIES + 1] = static_cast<Byte>(options.break_windows ? 'Y' : 'N');
    // Each slot owns six places, so slot s starts at 6 * s and a short slot leaves the rest of its
    // six as they were. A 0 in the options is written as a blank.
    for (std::size_t s = 0; s < options.slots.size() && s < 5; ++s)
        for (std::size_t j = 0; j < options.slots[s].size() && j < 6; ++j)
            control.SLOTS[6 * s + j] = options.slots[s][j] == '0' ? ' ' : options.slots[s][j];
    HOUR_CONTROL_BLOCK block{};
    HRCNV('P', block, control, lists.letters);
    write_hour_control(h, block);

    QHRCAT target;
    target.TGTREQ = Text<12>("000000000000");
    write_qtest(qtest_record::QHRCAT(h), target);
    write_qtest(qtest_record::QHRPOS(h), QHRPOS{});
}

// The 28 columns of positions (the run's day with two hours on each side) and the hour records of its
// 24 hours, from the day's grid where the day lies in the ring and the week's clocks.
void write_columns(DayNumber day, const RUN_OPTIONS& options, const LISTS& lists, const ClockTable& week,
                   const HistoryWindow& window) {
    CATEGORY_SETUP categories;
    IOCAT('R', categories);
    for (int c = 1; c <= 28; ++c) {
        COLUMN col = column_of(day, c);
        DayGrid grid;
        HourTables tables;
        // The ring holds the RING_DAYS days that end with base_day. For a day outside it no
        // schedule is read, though its clocks are still planned.
        bool in_ring = col.day > window.base_day - RING_DAYS && col.day <= window.base_day;
        if (in_ring) {
            YMD d = day_to_ymd(col.day);
            IODAY('R', d.year, d.month, d.day, grid, tables);
        }
        // The table runs by weekday and then by hour, counted from 1: weekday 3, hour 5 is entry
        // 53.
        int key = week[(weekday_of(col.day) - 1) * 24 + col.hour];
        PLANNED_HOUR plan = plan_hour(key);
        FORMAT_TABLES format;
        format.number = static_cast<Word>(format_number(categories, col.hour, weekday_of(col.day)));
        // IOSECT works on a copy, because the caller's lists are const and serve all the columns.
        LISTS depths = lists;
        IOSECT('R', depths, format);
        int base = (c - 1) * 60;
        for (int p = 1; p <= POSITIONS; ++p) {
            const PLANNED& pos = plan.positions[static_cast<std::size_t>(p - 1)];
            Cart cart = grid.at(p, col.hour);
            int record = qtest_record::QPOS(c, p);
            if (cart > 0 && cart <= SETUP.MAXCRT)
                write_position(record, song_record(cart, pos, base, format, lists));
            else
                write_position(record, open_record(pos, base, options, lists, p <= plan.npos));
        }
        if (c >= 3 && c <= 26) write_hour_records(col.hour, plan, grid, options, lists);
    }
}

// The run record: the day, the order of the passes and the range of categories; written and returned.
QRUN write_run_record(DayNumber day, const RUN_OPTIONS& options, const Table1<Word, CATEGORIES>& order) {
    YMD date = day_to_ymd(day);
    QRUN run;
    run.MONTH = static_cast<Word>(date.month);
    run.DAY = static_cast<Word>(date.day);
    run.YEAR = static_cast<Word>(date.year);
    run.NDAYS = 1;
    run.HRFRST = 1;
    run.HRLAST = 24;
    // Indexed by kind of pass and holding its place in the run: passes 3 then 2 give PASTAB[3] = 1
    // and PASTAB[2] = 2.
    for (std::size_t i = 0; i < options.passes.size(); ++i) run.PASTAB[options.passes[i]] = static_cast<Word>(i + 1);
    run.PASTAB[CURPAS] = -1;
    run.PASTAB[PREPFL] = 0;
    // A special pass runs from the category scheduled first to the one scheduled last.
    Word first = 0, last = 0;
    // Finds the categories with the lowest and highest sequence numbers, skipping those with 0,
    // which are not in use. If no category is in use, both ends stay 0.
    for (int c = 1; c <= CATEGORIES; ++c) {
        if (order[c] == 0) continue;
        if (first == 0 || order[c] < order[first]) first = static_cast<Word>(c);
        if (last == 0 || order[c] > order[last]) last = static_cast<Word>(c);
    }
    run.QCATF = first;
    run.QCATL = last;
    run.CMPDAY = static_cast<Word>(day - 1);
    run.NOREPT = 'N';
    write_qtest(qtest_record::QRUN, run);
    return run;
}

// The run's one day entry: its date, and where its plays begin in the ring.
void write_day_entry(DayNumber day, const QRUN& run, const HistoryWindow& window) {
    QDAYS entry;
    entry.MONTH = run.MONTH;
    entry.DAY = run.DAY;
    entry.YEAR = run.YEAR;
    entry.WKDAY = static_cast<Word>(weekday_of(day));
    entry.DAYON = 1;
    // Counts days in the ring from 1 for the oldest to RING_DAYS for base_day, so the oldest day's
    // plays begin at 1 and the next day's at PLAYS_PER_DAY + 1.
    int window_day = day - window.base_day + RING_DAYS;
    entry.PTBASE = static_cast<Word>((window_day - 1) * PLAYS_PER_DAY + 1);
    entry.NXTHRS = ' ';
    entry.HRFRST = 1;
    entry.HRLAST = 24;
    entry.CMPDAY = run.CMPDAY;
    write_qtest(qtest_record::QDAYS(1), entry);
}

// The options record: the reports, the log, shuffling, recycling and the hour preparation.
void write_options(const RUN_OPTIONS& options, const LISTS& lists) {
    QOPT opt;
    opt.RUNOPT = ' ';
    opt.WSFLAG = options.reports[0];
    opt.TLFLAG = options.reports[1];
    opt.ALFLAG = options.reports[2];
    opt.TBFLAG = options.reports[3];
    opt.LOGSWB = log_flag(options.log);
    opt.LOGMOD = log_flag(options.log);
    for (int c = 1; c <= CATEGORIES; ++c) {
        opt.SHFLAG[c] = static_cast<Byte>(options.shuffle[static_cast<std::size_t>(c - 1)]);
        char letter = lists.letters[static_cast<std::size_t>(c - 1)];
        opt.RCYCAT[c] = static_cast<Byte>(letter != ' ' && options.recycle.find(letter) != std::string::npos ? 'Y' : ' ');
    }
    opt.HPMODE = options.preparation;
    opt.PREP4 = opt.PREP5 = opt.PREP6 = 'N';
    for (int i = 0; i < 4; ++i) opt.RCYHRS[i + 1] = static_cast<Word>(options.recycle_hours[static_cast<std::size_t>(i)]);
    write_qtest(qtest_record::QOPT, opt);
}

}  // namespace

// Replaces any earlier run work file, so nothing from a previous run carries over. The order
// matters in two places: the file must be created before any record is written, and the category
// order must be known before the run record, whose date the day entry then copies.
void write_run_file(DayNumber day, const RUN_OPTIONS& options) {
    LISTS lists;
    IOLIST('R', lists);
    ClockTable week;
    IOCHDR('R', week);
    const HistoryWindow window = station_window();

    // The unit is closed first so that the old file is not still open here when it is deleted.
    file_close(QTEST_UNIT);
    file_delete("11QTEST.DAT");
    Word failed = 0;
    OPQTST('N', failed);
    if (failed != 0) fatal("cannot create 11QTEST.DAT: " + file_error_text(last_file_error()));

    write_columns(day, options, lists, week, window);

    Table1<Word, CATEGORIES> order = category_order(options, lists);
    QORDER qorder;
    qorder.ORDER = order;
    write_qtest(qtest_record::QORDER, qorder);
    write_qtest(qtest_record::QRANGE, QRANGE{});

    const QRUN run = write_run_record(day, options, order);
    write_day_entry(day, run, window);
    write_options(options, lists);

    QCTL control;
    control.RCYSW = options.recycle.empty() ? 'N' : 'Y';
    write_qtest(qtest_record::QCTL, control);
    for (int n = 0; n < 7; ++n) write_half(n, HOUR_MASKS{});
    QPOL policy;
    policy.log_flags.fill('Y');
    write_qtest(qtest_record::QPOL, policy);
}

}  // namespace kad
