#include "engine/pass.h"

#include <optional>

#include "data/chain_check.h"
#include "data/hour_entry.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "engine/rules/separation.h"
#include "engine/rules/stages.h"
#include "engine/run_records.h"
#include "engine/search/hour_setup.h"
#include "engine/search/positions.h"
#include "engine/search/recycling.h"
#include "engine/search/rotation.h"
#include "engine/search/song_cache.h"
#include "engine/search/tried_list.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/printing.h"

namespace kad {
namespace {

/// Makes a letter the search's current category; the category number follows it.
void make_current(Engine& e, char letter) {
    e.song.letter = letter;
    e.song.category = CATNUM(e.pass.lists, letter);
}

/// Clears the candidate's three small text fields.
void blank_texts(Search& s) {
    s.text1 = Text<5>();
    s.text2 = Text<5>();
    s.text3 = Text<4>();
}

/// Sends the current song to the back of its rotation as not played, and leaves the rotation's walk
/// where the song stood, so that the next candidate is the element that followed it.
void move_to_back(Engine& e) {
    CurrentSong& s = e.song;
    const Cart cart = s.cart;
    const int level = s.level, slot = s.slot, category = s.category;
    const Word FP = s.FP, BP = s.BP, pf = s.packet_forward, pb = s.packet_backward;
    if (e.search.first_moved_back == 0) {
        e.search.stop = true;
        e.search.first_moved_back = cart;
    }
    DELSGE(e, cart);
    TOBACK(e, false);
    s.cart = cart;
    s.level = level;
    s.slot = slot;
    s.category = category;
    s.FP = FP;
    s.BP = BP;
    s.packet_forward = pf;
    s.packet_backward = pb;
}

/// True when the hour still has an open position of the category.
bool has_open_position(const Engine& e) {
    for (int p = 1; p <= e.hour.positions; ++p)
        if (e.hour.marks[static_cast<std::size_t>(p - 1)] == ' ') return true;
    return false;
}

/// The positions of the hour that a special pass is to fill for the category: open and reserved to it.
Text<20> reserved_positions(const Engine& e) {
    Text<20> reserved;
    for (int p = 1; p <= e.hour.positions; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        if (e.hour.marks[i] == ' ' && e.grid.status_of(e.hour.hour, p) == e.pass.letter) reserved[i] = 'Y';
    }
    return reserved;
}

/// The category that sequence number k schedules: the first whose place in the order is k; 0 when the
/// letter table is blank at k or no category has that place.
int category_of_sequence(const Pass& pass, int k) {
    if (k < 1 || k > CATEGORIES || pass.lists.letters[static_cast<std::size_t>(k - 1)] == ' ') return 0;
    for (int c = 1; c <= CATEGORIES; ++c)
        if (pass.order.ORDER[c] == k) return c;
    return 0;
}

/// The songs of category c over its three levels.
int songs_of(const Pass& pass, int c) {
    int songs = 0;
    for (int l = 1; l <= LEVELS; ++l) songs += pass.lists.counts[list_index(c, l)];
    return songs;
}

/// True when a category that the pass schedules after the current one has the letter.
bool turn_to_come(const Pass& pass, char letter) {
    for (int k = pass.sequence + 1; k <= pass.last_sequence; ++k) {
        const int c = category_of_sequence(pass, k);
        if (c != 0 && pass.lists.letters[static_cast<std::size_t>(c - 1)] == letter && songs_of(pass, c) > 0)
            return true;
    }
    return false;
}

/// How many of the reserved positions the hour leaves without a song. One that a fallback turned over to
/// a category whose turn is still to come is left to that category: its turn searches the position
/// again and counts it if it stays empty, so that each empty position is counted once.
int left_empty(const Engine& e, const Text<20>& reserved) {
    const int h = e.hour.hour;
    int empty = 0;
    for (int p = 1; p <= 20; ++p) {
        if (reserved[static_cast<std::size_t>(p - 1)] != 'Y' || e.pass.day_grid.at(p, h) != 0) continue;
        const char holder = e.grid.status_of(h, p);
        if (holder == e.pass.letter || !turn_to_come(e.pass, holder)) ++empty;
    }
    return empty;
}

void mark_closed(Engine& e, int pos) {
    if (pos >= 1 && pos <= 20) e.hour.marks[static_cast<std::size_t>(pos - 1)] = 'F';
}

/// The next position and candidate of the search, at full priority and then at dropped ones; none when
/// the category is done for the hour. The candidate is the current song.
std::optional<int> next_candidate(Engine& e) {
    Search& s = e.search;
    for (;;) {
        if (s.fallback == Fallback::None) make_current(e, e.pass.letter);
        if (s.DRPLVL == 0) {
            NXTPOS(e);
            poll_break(e);
            if (e.song.cart != 0 && s.DRPLVL == 0) return s.POS;
            continue;
        }
        const Status st = DROPRI(e);
        poll_break(e);
        if (st == Status::NoMore) return std::nullopt;
        if (st == Status::GoOn && e.song.cart != 0) return s.POS;
    }
}

/// What became of a candidate.
enum class Outcome { Placed, NotPlaced };

/// Judges the candidate at the search's position through the three stages.
StageResult judge(Engine& e, int pos, Word clock_artist) {
    StageResult r = STAGE1(e, pos, clock_artist);
    if (r.status == Status::Dropped || r.status == Status::Rejected) return r;
    r.status = Status::Relaxed;
    r = STAGE2(e, pos);
    if (r.status == Status::Rejected) return r;
    return STAGE3(e, pos);
}

/// True when the hour wants more songs of the category after a placement: always in a special pass, in an
/// ordinary one while a position is open and the quota is not met.
bool wants_more(const Engine& e) {
    return e.pass.SPCPAS != 0 || (has_open_position(e) && e.hour.placed < e.hour.quota_now);
}

/// The placement of the candidate at POS.
void place(Engine& e, int pos) {
    Pass& pass = e.pass;
    Search& s = e.search;
    const int h = e.hour.hour;
    if (e.song.level >= 1 && e.song.level <= 3) ++e.counts.placed_level[static_cast<std::size_t>(e.song.level)];
    LNPLCD(e, pos);
    pass.day_grid.at(pos, h) = static_cast<Word>(e.song.cart);
    PLACED(e, pos);
    pass.recycle_state = 'N';
    mark_closed(e, pos);
    ++pass.placed_total;
    TOBACK(e, true);
    make_current(e, pass.letter);
    s.fallback = Fallback::None;
    blank_texts(s);
    s.DRPLVL = 0;
    s.TSTLVL = 0;
    e.song.level = 1;
    if (pass.SPCPAS != 0) return;
    const QuotaState q = QUOTAR(e);
    e.hour.placed = q.placed;
    e.hour.quota_now = q.quota;
}

} // namespace

void poll_break(const Engine& e) {
    if (e.pass.break_flag != 0) throw PassInterrupted{};
}

void CLSUN2(int unit) { file_close(unit); }

void ENGINI(Engine& e) {
    if (!file_is_open(LP_UNIT)) OPLP();
    IOSTN('R', SETUP);
    OPCON();
    OPTA();
    OPTUNX();
    Word failed = 0;
    OPQTST('O', failed);
    if (failed != 0) fatal("cannot open the run work file 11QTEST.DAT: a scheduling run has not been set up");
    check_run_file();
    e.pass.today = sys_date();
    IOLIST('R', e.pass.lists);
    // The pass relinks the chains it walks: a chain that does not hold together ends it before anything
    // is written.
    check_list_directory(e.pass.lists);
    // The check reads every song of the lists, from an image of its own: the pass's image is read when
    // the pass first wants a song.
    SongFileImage songs;
    const auto read = [&songs](Cart cart, SONG& song) { read_file_song(songs, cart, song); };
    for (int c = 1; c <= CATEGORIES; ++c) check_category(e.pass.lists, c, read);
    IOCAT('R', e.pass.category_setup);
    if (SETUP.LANG > 1) LDTRN();
}

void load_run(Engine& e) {
    Pass& pass = e.pass;
    pass.recycle_state = 'N';
    pass.placed_total = 0;
    const std::array<Word, 5> bounds = daypart_bounds();
    for (std::size_t i = 0; i < bounds.size(); ++i) pass.window.bounds[i] = bounds[i];
    LDRUN(e);
    read_qtest(qtest_record::QCTL, pass.control);
    pass.SPCPAS = pass.run.PASTAB[3] == pass.S ? pass.S : 0;
    RDPOL(e);
    pass.log_name = OPPRT(pass.S);
    pass.start_time = TIMTXT();
    LNSTRT(e, pass.start_time);
    for (int h = 1; h <= 24; ++h) {
        const char digit = pass.category_setup.FMTDIG[static_cast<std::size_t>((h - 1) * 7 + (pass.weekday - 1))];
        pass.hour_formats[static_cast<std::size_t>(h - 1)] = digit;
    }
    pass.day_type = pass.weekday <= 5 ? 1 : pass.weekday == 6 ? 2 : 3;
    IO8889('R', pass.splist);
    pass.special_artists.assign(1, false);
    for (const SPECIAL_ARTIST& entry : pass.splist) {
        if (entry.artist <= 0) continue;
        const auto artist = static_cast<std::size_t>(entry.artist);
        if (artist >= pass.special_artists.size()) pass.special_artists.resize(artist + 1, false);
        pass.special_artists[artist] = true;
    }
    for (int h = 1; h <= 24; ++h) {
        read_qtest(qtest_record::QHRA(h), pass.hour_a[h]);
        read_qtest(qtest_record::QHRCOK(h), pass.hour_cook[h]);
        HourRecords& records = pass.hour_records[h];
        read_qtest(qtest_record::QHRB(h), records.b);
        read_qtest(qtest_record::QHRCNT(h), records.counts);
        read_qtest(qtest_record::QHRPOS(h), records.prepared);
        records.control = read_hour_control(h);
        read_qtest(qtest_record::QHRCAT(h), records.cat);
        const Word n = pass.hour_a[h].NPOS;
        e.grid.count[h + 2] = n < 0 ? Word{0} : n > 20 ? Word{20} : n;
        for (int p = 1; p <= 20; ++p)
            e.grid.status[h][static_cast<std::size_t>(p - 1)] = static_cast<char>(pass.hour_cook[h].status[p]);
    }
    IOQDAY(e, 'R');
    LDCIDX(e);
    index_comparison_day(e);
    index_grid(e);
    POSTXT(e);
    read_qtest(qtest_record::QRANGE, pass.range);
    read_qtest(qtest_record::QORDER, pass.order);
    sys_catch_break(pass.break_flag);

    pass.first_sequence = 1;
    pass.last_sequence = CATEGORIES;
    if (pass.SPCPAS != 0) {
        const int f = pass.order.ORDER.get(pass.run.QCATF), l = pass.order.ORDER.get(pass.run.QCATL);
        if (l < f || f < 1 || l < 1) {
            msg_show(" START AND END CATEGORIES NOT PROPER.");
        } else {
            pass.first_sequence = f;
            pass.last_sequence = l;
        }
    }
}

void schedule_sequence(Engine& e, int k) {
    Pass& pass = e.pass;
    pass.sequence = k;
    poll_break(e);
    const int c = category_of_sequence(pass, k);
    if (c == 0) return;
    pass.category = c;
    pass.letter = pass.lists.letters[static_cast<std::size_t>(c - 1)];
    e.counts.placed_level = {};
    make_current(e, pass.letter);
    LOGFLG(e);
    if (pass.SPCPAS == 0 && !CATUSE(e)) return;
    const int songs = songs_of(pass, c);
    e.counts.category_songs = songs;
    CSHCLR(e);
    if (songs <= 0) return;

    e.counts.placed = 0;
    e.hour.placed = e.hour.quota_now = 0;
    LNCATH(e);
    e.counts.pattern_mismatch = {};
    e.counts.category_work = {};
    e.search.fallback = Fallback::None;
    for (int h = 1; h <= 24; ++h) schedule_hour(e, h);
    const bool ended = SUMMRY(e);
    PATCNT(e);
    if (!ended) REJRPT(e);
    restore_packet_walk(e);
    FLUSHC(e);
}

void schedule_hour(Engine& e, int h) {
    Pass& pass = e.pass;
    HourSetup& hour = e.hour;
    const int c = pass.category;
    hour.hour = h;
    const bool recycling = pass.control.RCYSW == 'Y';
    if (h > pass.last_hour) {
        if (recycling) UNRCYC(e);
        return;
    }
    if (pass.SPCPAS == 0) {
        if (hour.placed != hour.quota_now) LNQUOT(e);
        hour.placed = hour.quota_now = 0;
    }
    poll_break(e);
    hour.code = pass.hour_a[h].code;
    HRSET(e);
    SHFDUE(e, h);
    if (recycling) RECYCL(e);
    hour.a = pass.hour_a[h];
    hour.b = pass.hour_records[h].b;
    RDHCTL(e);
    hour.positions = e.grid.count[h + 2];

    const bool skipped = h < pass.first_hour || hour.positions == 0 || (pass.SPCPAS == 0 && hour.quota[c] == 0);
    if (!skipped) {
        const QHRCAT& cat = pass.hour_records[h].cat;
        hour.TGTREQ = {};
        if (FMTTAB.RULPRI[RULE_TARGET_MARKET][c] > 0)
            for (std::size_t i = 0; i < 12; ++i) {
                const char d = cat.TGTREQ[i];
                hour.TGTREQ[i] = static_cast<Byte>(d >= '0' && d <= '9' ? d - '0' : 0);
            }
        CLRPOS(e);
        const Text<20> reserved = reserved_positions(e);
        e.song.cart = 0;
        e.search.stop = false;
        const KICK_BACK& kick = pass.control.kick[c];
        if (kick.hour <= h && kick.count > 0 && kick.hour >= pass.first_hour) {
            const Cart head = NXTCRT(e, ' ');
            if (head >= 1 && head <= SETUP.MAXCRT) KICKBK(e, head);
        }
        fill_positions(e);
        if (pass.SPCPAS == 0) e.counts.unfilled += std::max(0, hour.quota_now - hour.placed);
        else e.counts.unfilled += left_empty(e, reserved);
    }
    if (recycling) UNRCYC(e);
}

namespace {

/// Judges the candidate at POS and places it or books its rejection.
Outcome try_candidate(Engine& e, int pos) {
    Search& s = e.search;
    blank_texts(s);
    e.memo.flags.SNDNOT = Text<5>();
    e.memo.flags.TYPMEM = Text<4>();
    e.memo.flags.ROLMEM = Text<4>();
    e.memo.memo_key = 1;
    if (PRETST(e, pos, e.memo.memo_key) == Status::SkipPosition || e.pass.day_grid.at(pos, e.hour.hour) > 0) {
        mark_closed(e, pos);
        return Outcome::NotPlaced;
    }
    const Word clock_artist = POSSAV(e, pos);
    poll_break(e);
    const StageResult r = judge(e, pos, clock_artist);
    if (r.status == Status::Dropped) return Outcome::NotPlaced;
    if (r.status != Status::Rejected) return Outcome::Placed;

    // Rejected: the bookkeeping decides whether the walk goes on or the song leaves its turn.
    const Cart cart = e.song.cart;
    const int level = e.song.level, slot = e.song.slot;
    int at = pos;
    const Status after = REJECT(e, r.rule, at, r.verdict, r.REJKND);
    s.POS = at;
    e.song.role_work = e.song.role;
    if (s.MSFLAG == 1) s.TSTLVL = s.DRPLVL;
    if (after == Status::ToBack) {
        e.song.cart = cart;
        e.song.level = level;
        e.song.slot = slot;
        move_to_back(e);
    }
    return Outcome::NotPlaced;
}

/// Starts a search: an empty tried list, full priority, no candidate.
void start_search(Engine& e) {
    Search& s = e.search;
    TRYCLR(e);
    s.first_moved_back = 0;
    s.DRPLVL = 0;
    s.TSTLVL = 0;
    s.POS = 0;
    s.stop = false;
    s.walked = 0;
    e.song.cart = 0;
}

/// One search of the hour, from its start to a placement or to its end; true when it placed a song.
bool search_once(Engine& e) {
    start_search(e);
    while (const auto pos = next_candidate(e))
        if (try_candidate(e, *pos) == Outcome::Placed) {
            place(e, *pos);
            return true;
        }
    return false;
}

/// The first position that a fallback of the category turned over in this hour and that still waits,
/// open and empty, for a song; 0 when none does.
int waiting_fallback(const Engine& e) {
    const int h = e.hour.hour;
    for (int p = 1; p <= e.hour.positions; ++p) {
        const auto i = static_cast<std::size_t>(p - 1);
        if (e.hour.fallen_back[i] == 'Y' && e.hour.marks[i] == ' ' && e.pass.day_grid.at(p, h) == 0 &&
            e.grid.get(h + 2, p).cart == 0)
            return p;
    }
    return 0;
}

/// A fallback turns every matching position over to its category, but a placement makes the pass's own
/// category current again, whose search never looks at them: after each placement they are searched for
/// on their own. One search takes the positions of one fallback letter, as that category, with every
/// other position closed; one that finds nothing gives them up, and they keep the fallback's letter.
void fill_fallen_back(Engine& e) {
    HourSetup& hour = e.hour;
    const int h = hour.hour;
    while (const int first = waiting_fallback(e)) {
        const char letter = e.grid.status_of(h, first);
        const auto searched = [&](std::size_t i) {
            return hour.fallen_back[i] == 'Y' && e.grid.status[h][i] == letter;
        };
        const Text<20> marks = hour.marks;
        for (std::size_t i = 0; i < 20; ++i)
            if (!searched(i)) hour.marks[i] = 'F';
        make_current(e, letter);
        e.search.fallback = Fallback::Done;
        const bool placed = search_once(e);
        for (std::size_t i = 0; i < 20; ++i)
            if (!searched(i)) hour.marks[i] = marks[i];
        if (placed) continue;
        for (std::size_t i = 0; i < 20; ++i)
            if (searched(i)) hour.fallen_back[i] = ' ';
        make_current(e, e.pass.letter);
        e.search.fallback = Fallback::None;
    }
}

} // namespace

void fill_positions(Engine& e) {
    while (search_once(e)) {
        fill_fallen_back(e);
        if (!wants_more(e)) break;
    }
}

void end_pass(Engine& e) {
    Pass& pass = e.pass;
    write_qtest(qtest_record::QCTL, pass.control);
    ENDTIM(e, pass.start_time);
    ENDPRT(pass.log_name);
    POSTAB(e);
    IOQDAY(e, 'W');
    IO8889('W', pass.splist);
    IODAY('W', pass.year, pass.month, pass.day_of_month, pass.day_grid, pass.day_tables);
    IOLIST('W', pass.lists);
}

void interrupt_pass(Engine& e) {
    Pass& pass = e.pass;
    LNINTR(e);
    IODAY('W', pass.year, pass.month, pass.day_of_month, pass.day_grid, pass.day_tables);
    IOQDAY(e, 'W');
    IO8889('W', pass.splist);
    IOLIST('W', pass.lists);
    FLUSHC(e);
    ENDPRT(pass.log_name);
}

Command SCHPAS(Engine& e) {
    ENGINI(e);
    load_run(e);
    // A log that cannot be written (a full disk) must not cut the pass short halfway through its list
    // moves: the log stops, the pass writes its work to the station, and the failure is told after that.
    prt_hold_failures(true);
    Command next("RUN PADRIM ");
    station_write([&] {
        try {
            for (int k = e.pass.first_sequence; k <= e.pass.last_sequence; ++k) schedule_sequence(e, k);
            end_pass(e);
        } catch (const PassInterrupted&) {
            interrupt_pass(e);
            next = Command("RUN MAIN ");
        }
    });
    // The station's writes are whole: a log that failed is told after them, and leaves no mark.
    prt_hold_failures(false);
    if (auto failure = prt_held_failure()) fatal(*failure);
    return next;
}

} // namespace kad
