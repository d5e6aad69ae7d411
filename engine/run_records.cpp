/*
 * Loads the run's day, options and log policy from the run work file into the pass, and moves
 * position records between that file and the position grid. LDRUN has to come before RDPOL, which
 * interprets the options that LDRUN read; LOGFLG then narrows the switches RDPOL leaves to one
 * category at a time. IOQDAY fills the grid and later writes the placed songs back with titles and
 * artists from the tables that LDCIDX builds, so LDCIDX must precede a write.
 */
#include "engine/run_records.h"

#include "screen/settings.h"

#include <optional>
#include <string>
#include <vector>

#include "data/index_sections.h"
#include "data/station_files.h"
#include "engine/rules/stages.h"
#include "engine/search/song_cache.h"
#include "platform/fatal.h"

namespace kad {
namespace {

/// Reads a day of the schedule ring by its day number.
void read_day(DayNumber day, DayGrid& grid) {
    HourTables tables;
    const YMD d = day_to_ymd(day);
    IODAY('R', d.year, d.month, d.day, grid, tables);
}

/// Marks every cart of the week's days up to the history base date in the no-repeat bitmap, each with
/// the hour masks of its weekday.
void mark_week(Engine& e) {
    Pass& pass = e.pass;
    const DayNumber D = pass.day_number;
    // The double remainder keeps the weekday index in 0-6 even for day numbers below 1. Day 10
    // gives 2, so D - w is day 8, whose own index is 0; WEEKST shifts the start from there, 0
    // taking days 8-14 and 1 taking days 9-15.
    const int w = ((D - 1) % 7 + 7) % 7;
    const DayNumber D0 = D - w + pass.run.WEEKST;
    for (DayNumber d = D0; d <= D0 + 6; ++d) {
        if (d > pass.window.base_day) break;
        // The comparison grid is only a work buffer here, and what it held before is lost.
        read_day(d, pass.comparison);
        const HOUR_MASKS masks = IOHALF(((d - 1) % 7 + 7) % 7);
        for (int h = 1; h <= 24; ++h)
            for (int p = 1; p <= 20; ++p) {
                // Masks are OR-ed, so a cart played several times in the week gathers the hours of
                // each play. Empty positions and numbers beyond the bitmap are skipped.
                const int cart = pass.comparison.at(p, h);
                if (cart > 0 && static_cast<std::size_t>(cart) < pass.NRPMAP.size())
                    pass.NRPMAP[static_cast<std::size_t>(cart)] |= masks[h];
            }
    }
    pass.NRPHRM = IOHALF(w);
}

/// The last position of a column whose category letter is not blank.
int last_lettered(const PositionGrid& grid, int column) {
    // Blanks in between do not end the search: letters at positions 1, 2 and 5 give 5, and a blank
    // column gives 0.
    int last = 0;
    for (int p = 1; p <= 20; ++p)
        if (grid.cells[column][p].category != ' ') last = p;
    return last;
}

/// What record `record` of the run work file holds, for messages.
std::string run_record_name(long record) {
    struct Range {
        long last;
        const char* name;
    };
    static constexpr Range ranges[] = {
        {560, "a position"},       {584, "an hour's target request"}, {585, "the range record"}, {586, "a spare record"},
        {587, "the category order"}, {588, "the run record"},         {609, "the day list"},
        {657, "an hour's timing"}, {681, "an hour's quotas"},         {705, "an hour's prepared positions"},
        {729, "an hour's position status"}, {777, "an hour's control block"}, {778, "the run options"},
        {779, "the run control"}, {787, "a spare record"},  {791, "the weekday hours"},        {792, "the log policy"},
    };
    for (const Range& r : ranges)
        if (record <= r.last) return r.name;
    return "the log policy";
}

} // namespace

void check_run_file() {
    // The log policy is the last record a pass reads, and the only one whose used length is short of 50.
    const long whole = file_records(QTEST_UNIT);
    std::array<Byte, QTEST_RECORD> last{};
    if (whole >= qtest_record::QPOL || (whole == qtest_record::QPOL - 1 &&
                                        file_read(QTEST_UNIT, qtest_record::QPOL, last) >= std::size_t{QPOL::BYTES}))
        return;
    // With 600 whole records the first one lacking is 601, which run_record_name calls the day
    // list.
    const long missing = whole + 1;
    station_damaged(QTEST_UNIT, "record " + std::to_string(missing) + " (" + run_record_name(missing) +
                                    ") is missing or short");
}

void LDRUN(Engine& e) {
    Pass& pass = e.pass;
    read_qtest(qtest_record::QRUN, pass.run);
    read_qtest(qtest_record::QOPT, pass.options);
    pass.S = pass.run.PASTAB[CURPAS];

    // The day: the last entry of the day list in use, or the run record itself.
    const int entry = last_day_in_use(pass.run);
    QDAYS day;
    if (entry == 0) {
        day.MONTH = pass.run.MONTH;
        day.DAY = pass.run.DAY;
        day.YEAR = pass.run.YEAR;
        day.DAYON = 0;
        day.HRFRST = pass.run.HRFRST;
        day.HRLAST = pass.run.HRLAST;
        day.CMPDAY = pass.run.CMPDAY;
        day.NXTHRS = ' ';
    } else {
        read_qtest(qtest_record::QDAYS(entry), day);
    }
    pass.year = day.YEAR;
    pass.month = day.MONTH;
    pass.day_of_month = day.DAY;
    pass.day_number = day_from_ymd(day.YEAR, day.MONTH, day.DAY);
    pass.window.base_day = day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]);
    if (entry == 0) {
        // The run record carries no weekday or play-time base: they follow from its date.
        day.WKDAY = static_cast<Word>(weekday_of(pass.day_number));
        // Play times count from 1 at the oldest day of the ring: the day RING_DAYS - 1 before the
        // base date gives 1, and the base date itself gives (RING_DAYS - 1) * PLAYS_PER_DAY + 1.
        day.PTBASE = static_cast<Word>((pass.day_number - pass.window.base_day + RING_DAYS - 1) * PLAYS_PER_DAY + 1);
    }
    pass.day = day;
    // The run record in memory takes over the chosen day, so readers of pass.run and of pass.day
    // agree.
    pass.run.MONTH = day.MONTH;
    pass.run.DAY = day.DAY;
    pass.run.YEAR = day.YEAR;
    pass.run.HRFRST = day.HRFRST;
    pass.run.HRLAST = day.HRLAST;
    pass.run.CMPDAY = day.CMPDAY;
    // A stored weekday outside 1-7 is replaced by the one worked out from the date.
    pass.weekday = day.WKDAY >= 1 && day.WKDAY <= 7 ? day.WKDAY : weekday_of(pass.day_number);
    pass.PTBASE = day.PTBASE;
    pass.first_hour = day.HRFRST;
    pass.last_hour = day.HRLAST;
    pass.CMPDAY = day.CMPDAY;

    IODAY('R', pass.year, pass.month, pass.day_of_month, pass.day_grid, pass.day_tables);

    pass.no_repeat = pass.run.NOREPT == 'Y';
    if (pass.no_repeat) {
        if (!NRPALC(pass)) fatal("NOT ENOUGH MEMORY FOR NO REPEAT");
        mark_week(e);
    }
    // This must follow mark_week, which uses the same grid as its buffer; read earlier, the
    // comparison day would be overwritten by a day of the week.
    read_day(pass.CMPDAY, pass.comparison);
}

void RDPOL(Engine& e) {
    LogSwitches& log = e.log;
    QOPT& o = e.pass.options;
    SETUP.PRTMOD = 2;
    log.A = 'N';

    // The digits become a letter in place: tens and units 1,0 give 'P', 0,1 give 'F', 0,0 give
    // 'B', and 1,1 leaves the byte alone. LOGSWB is overwritten too, so the options must be loaded
    // afresh before another call.
    const Flags3 m = UNPK3(o.LOGMOD);
    if (m.tens == 1 && m.units == 0) o.LOGMOD = 'P';
    else if (m.tens == 0 && m.units == 1) o.LOGMOD = 'F';
    else if (m.tens == 0 && m.units == 0) o.LOGMOD = 'B';
    if (m.hundreds == 0) log.A = 'B';
    if (o.LOGMOD == 'P') SETUP.PRTMOD = 1;
    if (o.LOGMOD == 'B') SETUP.PRTMOD = 3;

    // LOGSWB comes second and wins where it matches: LOGMOD 'P' sets print mode 1, but tens and
    // units 0,0 here make it 3. With 1,1 the mode from LOGMOD stays.
    const Flags3 s = UNPK3(o.LOGSWB);
    if (s.tens == 0 && s.units == 0) SETUP.PRTMOD = 3;
    else if (s.tens == 1 && s.units == 0) SETUP.PRTMOD = 1;
    else if (s.tens == 0 && s.units == 1) SETUP.PRTMOD = 2;
    SCRSET.PRTMOD = SETUP.PRTMOD;  // the print unit takes its mode from the screen settings
    if (s.hundreds == 0) log.A = 'Y';
    log.B = s.tens == 1 && s.units == 1 ? 'N' : 'Y';
    o.LOGSWB = static_cast<Byte>(log.B);

    if (log.A == 'Y' || log.B == 'Y') {
        read_qtest(qtest_record::QPOL, log.policy);
        const Cart traced = log.policy.traced_cart;
        if (traced > 0) {
            // A traced cart replaces the policy's flags: only the category and level of that song
            // stay on. If its letter is in no category or its level is out of range, every flag is
            // 'N'.
            LDSONG(e, traced);
            log.policy.log_flags.fill('N');
            const int c = list_category(e.pass.lists, e.song.letter);
            const int l = e.song.level;
            if (c >= 1 && l >= 1 && l <= LEVELS) log.policy.log_flags[log_flag_index(c, l)] = 'Y';
        }
    }
    // Kept apart because LOGFLG may switch the working pair off for one category and must start
    // the next from the pass's own values.
    log.pass_B = log.B;
    log.pass_A = log.A;
}

void LOGFLG(Engine& e) {
    LogSwitches& log = e.log;
    log.A = log.pass_A;
    log.B = log.pass_B;
    if (log.A == 'N' && log.B == 'N') return;
    const int c = e.pass.category;
    if (c < 1 || c > CATEGORIES) return;
    bool all_off = true;
    for (int l = 1; l <= LEVELS; ++l) {
        char& flag = log.policy.log_flags[log_flag_index(c, l)];
        // The flag is cleared in the policy itself, so it stays 'N' for later calls. One level
        // still flagged is enough to keep both switches as they are.
        if (e.pass.lists.counts[list_index(c, l)] <= 0) flag = 'N';
        if (flag != 'N') all_off = false;
    }
    if (all_off) log.A = log.B = 'N';
}

namespace {

/// Takes a position record into its place of the grid.
void take_position(GridPosition& g, const QPOS& q) {
    // The two record forms fill different fields; without the reset a placed song would keep the
    // requests of an earlier open position.
    g = GridPosition{};
    if (q.has_cart()) {
        const QPOS_FULL& s = q.song;
        g.cart = s.CART;
        g.start = s.START;
        g.end = s.END;
        g.length = s.LENGTH;
        g.category = s.CAT;
        // The byte packs two digits, 32 being mood 3 and tempo 2. Only the mood is taken from it,
        // as the tempo has its own field.
        g.mood = static_cast<Byte>(s.MOOD_TEMPO / 10);
        g.role = s.ROLE;
        g.sound = s.SNDCOD;
        g.type = s.STYPE;
        g.tempo = s.TEMPO;
        g.timbre = s.TIMBRE;
        g.key_in = s.KEYIN;
        g.key_out = s.KEYOUT;
        g.level = s.LV;
        g.POSMRK = s.POSMRK;
        g.target = s.TARGET;
        g.group = s.GRPNUM;
        g.test_level = s.TSTLVL;
        Byte code = s.KIND;
        char flag = ' ';
        LOGCOD('U', code, flag);
        g.mark = static_cast<char>(code);
        g.flag = flag;
    } else {
        const QPOS_SHORT& s = q.open;
        g.start = s.START;
        g.end = s.END;
        g.length = s.LENGTH;
        g.mark = s.MARK;
        g.flag = s.FLAG;
        g.category = s.CAT;
        g.mood_request = s.MOODRQ;
        g.opener = s.OPENER;
        g.SNDREQ = s.SNDREQ;
        g.artist = s.ARTIST;
        g.pattern = s.PATCOD;
        g.level_request = s.LEVEL;
        g.fallback_category = s.FALLBACK_CAT;
        g.fallback_level = s.FALLBACK_LEVEL;
        g.fallback_drop = s.FALLBACK_DROP;
    }
}


/// The full form of a position that holds a song.
QPOS_FULL full_position(const Engine& e, const GridPosition& g) {
    QPOS_FULL s;
    s.CART = g.cart;
    s.START = g.start;
    s.END = g.end;
    s.LENGTH = g.length;
    // Title and artists come from the cart tables and not from the grid position.
    s.TITLE = CartIndex::of(e.carts.title, g.cart);
    s.ART1 = CartIndex::of(e.carts.artist1, g.cart);
    s.ART2 = CartIndex::of(e.carts.artist2, g.cart);
    // A kind mark that has no code is kept as it stands, so that reading the record gives it back.
    Byte code = static_cast<Byte>(g.mark);
    char flag = g.flag;
    LOGCOD('P', code, flag);
    s.KIND = code;
    s.CAT = g.category;
    s.MOOD_TEMPO = static_cast<Byte>(g.mood * 10 + g.tempo);
    s.ROLE = g.role;
    s.SNDCOD = g.sound;
    s.STYPE = g.type;
    s.TEMPO = g.tempo;
    s.TIMBRE = g.timbre;
    s.KEYIN = g.key_in;
    s.KEYOUT = g.key_out;
    s.LV = g.level;
    s.POSMRK = g.POSMRK;
    s.TARGET = g.target;
    s.GRPNUM = g.group;
    s.TSTLVL = g.test_level;
    return s;
}

} // namespace

// Grid columns 3-26 are hours 1-24, with two neighbouring hours on either side, hence h + 2 below.
// Inside this method QPOS is the function that gives a record number, so the record type is
// written kad::QPOS.
void IOQDAY(Engine& e, char mode) {
    using qtest_record::QPOS;
    if (mode == 'R') {
        e.memo.grid_songs.built = false;  // the grid is read anew
        // The 28 columns' records lie one after another: they are read at once.
        std::vector<kad::QPOS> records(GRID_COLUMNS * 20);
        read_positions(QPOS(1, 1), records);
        const auto take = [&](int c, int p) {
            take_position(e.grid.cells[c][p], records[static_cast<std::size_t>(QPOS(c, p) - QPOS(1, 1))]);
        };
        for (int c = 1; c <= 2; ++c) {
            for (int p = 1; p <= 20; ++p) take(c, p);
            e.grid.last_lettered[static_cast<std::size_t>(c - 1)] = last_lettered(e.grid, c);
            e.grid.count[c] = static_cast<Word>(last_lettered(e.grid, c));
        }
        for (int c = 27; c <= 28; ++c) {
            // With 'N' the two columns keep what the grid already held, and their counts are taken
            // from that. LDRUN sets a blank when the day comes from the run record, so they are
            // read then.
            if (e.pass.day.NXTHRS != 'N')
                for (int p = 1; p <= 20; ++p) take(c, p);
            e.grid.count[c] = static_cast<Word>(last_lettered(e.grid, c));
        }
        e.grid.max_time = GRID_MINUTES;
        for (int h = 1; h <= 24; ++h)
            for (int p = 1; p <= 20; ++p) take(h + 2, p);
        return;
    }
    if (mode == 'W') {
        // The hours' records lie one after another: the placed ones go back in one write.
        std::vector<std::optional<QPOS_FULL>> songs(24 * 20);
        // The day grid decides which positions are written and the position grid supplies their
        // contents, so a placed song must be in both. Hour 1, position 1 is entry 0.
        for (int h = 1; h <= 24; ++h)
            for (int p = 1; p <= 20; ++p)
                if (e.pass.day_grid.at(p, h) > 0)
                    songs[static_cast<std::size_t>(QPOS(h + 2, p) - QPOS(3, 1))] = full_position(e, e.grid.get(h + 2, p));
        write_positions(QPOS(3, 1), songs);
    }
}

void LDCIDX(Engine& e) {
    const int maxcrt = SETUP.MAXCRT;
    CartIndex& ix = e.carts;
    // The extra slot lets a cart number index the tables directly. A negative MAXCRT gives one
    // slot, and the record loops do not run.
    const auto size = static_cast<std::size_t>(std::max(maxcrt, 0) + 1);
    ix.title.assign(size, 0);
    ix.album.assign(size, 0);
    ix.artist1.assign(size, 0);
    ix.artist2.assign(size, 0);
    const SectionLayout layout{maxcrt, SETUP.NT};
    SectionRecord buf{};
    Word w1 = 0, w2 = 0;
    constexpr int PAIRS = 128, QUADS = 64;
    // A record at a time; a cart's word i lies at word i x PER + (cart - 1) mod PER of its record.
    for (int first = 1; first <= maxcrt; first += PAIRS) {
        IOLPX2('R', layout, first, buf, w1, w2);
        for (int k = first; k < first + PAIRS && k <= maxcrt; ++k) {
            // Cart 130 is in the record starting at cart 129 with i = 1: its title is at byte 2
            // and its album at byte 258.
            const int i = (k - 1) % PAIRS;
            ix.title[static_cast<std::size_t>(k)] = get_word(buf.data() + 2 * i);
            ix.album[static_cast<std::size_t>(k)] = get_word(buf.data() + 2 * (PAIRS + i));
        }
    }
    // The table of carts per title grows to the highest title number met: titles 3, 3 and 5 give
    // six slots, with 2 at index 3 and 1 at index 5.
    ix.title_carts.assign(1, 0);
    for (const Word title : ix.title) {
        if (title < 1) continue;
        const auto t = static_cast<std::size_t>(title);
        if (t >= ix.title_carts.size()) ix.title_carts.resize(t + 1, 0);
        ++ix.title_carts[t];
    }
    std::array<Word, 4> quad{};
    for (int first = 1; first <= maxcrt; first += QUADS) {
        IOLPX4('R', layout, first, buf, quad);
        for (int k = first; k < first + QUADS && k <= maxcrt; ++k) {
            // Four words per cart halve the carts in a record, and only the first two words are
            // kept. Cart 70 has i = 5, with its artists at bytes 10 and 138.
            const int i = (k - 1) % QUADS;
            ix.artist1[static_cast<std::size_t>(k)] = get_word(buf.data() + 2 * i);
            ix.artist2[static_cast<std::size_t>(k)] = get_word(buf.data() + 2 * (QUADS + i));
        }
    }
}

} // namespace kad
