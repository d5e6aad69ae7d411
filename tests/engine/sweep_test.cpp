// Random stations through whole passes: whatever the priorities, packets, levels, patterns, fallbacks,
// recycling, shuffles and kick-backs, every pass ends and leaves the lists, packets and play chains sound.

#include <gtest/gtest.h>

#include <memory>
#include <cstdlib>
#include <random>

#include "data/play_history.h"
#include "data/position_records.h"
#include "data/run_work_file.h"
#include "data/songs.h"
#include "data/hour_records.h"
#include "data/station_files.h"
#include "engine/pass.h"
#include "platform/files.h"
#include "tests/engine/engine_station.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"

namespace kad {
namespace {

// Builds a random station from one seed, runs a scheduling pass over it and checks the state the
// pass leaves. random_run fills a description in memory, write_engine_run turns it into files, and
// adjust reads records back, changes fields and writes them again, so it must come after that
// write. SCHPAS then works on the result, and the station checker and a search for repeated carts
// judge it. All choices come from one generator, so a draw added or moved changes every later
// choice for the same seed.
struct Sweep {
    std::mt19937 rng;
    explicit Sweep(unsigned seed) : rng(seed) {}
    // Both ends are included, and lo must not exceed hi, because the standard distribution is
    // undefined for a reversed range.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool chance(int percent) { return pick(1, 100) <= percent; }
};

/// A random station and run; `adjust` gets the chance to change the written files.
EngineRun random_run(Sweep& s) {
    EngineRun run;
    TinyStation& st = run.station;
    st.letters = "ABCD          ";
    const int songs = s.pick(1, 70);
    // Up to three cart numbers above the last song exist without a song behind them.
    st.maxcrt = songs + s.pick(0, 3);
    for (Cart cart = 1; cart <= songs; ++cart) {
        TinySong t;
        t.cart = cart;
        t.letter = "ABCD"[s.pick(0, 3)];
        t.level = s.pick(1, 3);
        t.slot = s.chance(25) ? s.pick(1, 4) : 0;
        t.artist1 = static_cast<Word>(s.pick(1, 9));
        st.songs.push_back(t);
    }
    // Plays of earlier days of the window, one song a position.
    for (int i = s.pick(0, 40); i > 0; --i) {
        const int t = play_time(s.pick(30, 35), s.pick(1, 24), s.pick(1, 20));
        const Cart cart = songs > 0 ? s.pick(1, songs) : 0;
        bool taken = false;  // the position, or the song in the same hour
        // Twenty positions make an hour, so (t - 1) / 20 is the same for all times of one hour: 41
        // and 60 both give 2, while 61 gives 3. A clashing draw is dropped, not repeated, so fewer
        // plays than the loop count may result.
        for (const auto& p : st.plays) taken = taken || p.t == t || (p.cart == cart && (p.t - 1) / 20 == (t - 1) / 20);
        if (!taken && cart > 0) st.plays.push_back({t, cart});
    }
    run.first_hour = s.pick(1, 24);
    run.last_hour = s.pick(run.first_hour, 24);
    // The draw above keeps last_hour at or after first_hour; the swap makes one run in ten go
    // backwards, unless both hours are equal.
    if (s.chance(10)) std::swap(run.first_hour, run.last_hour);
    run.positions = s.pick(0, 20);
    // A letter that misses its chance gets no quota set here, which is a different case from a
    // drawn quota of 0.
    for (char c : std::string("ABCD"))
        if (s.chance(80)) run.quota[c] = s.pick(0, 6);
    run.order = s.chance(50) ? "DCBA" : "ABCD";
    // About a quarter of the runs get a depth of 0 to 3, so the smallest depths, 0 among them,
    // turn up far more often than an even draw up to 600 would give.
    run.depth = static_cast<Word>(s.pick(0, 3) == 0 ? s.pick(0, 3) : s.pick(1, 600));
    run.special = s.chance(20);
    if (run.special)
        for (int h = 1; h <= 24; ++h) {
            std::string status(20, '*');
            // X is a letter that no song of the station carries, so some positions ask for a
            // category without songs.
            for (char& b : status) b = "*!ABCDX"[s.pick(0, 6)];
            run.status[h] = status;
        }
    else if (s.chance(30))
        for (int h = 1; h <= 24; ++h) {
            std::string status(20, '*');
            for (char& b : status)
                if (s.chance(20)) b = "!ABC"[s.pick(0, 3)];
            run.status[h] = status;
        }
    run.recycle = s.chance(40) ? 'Y' : 'N';
    // Clock requests: levels, patterns, fallbacks and break marks.
    for (int h = 1; h <= 24; ++h)
        for (int p = 1; p <= 20; ++p) {
            if (!s.chance(40)) continue;
            QPOS_SHORT q;
            // Each position is 3 minutes: hour 1, position 1 runs from 120 to 123, and hour 24,
            // position 20 starts at 25 * 60 + 57 = 1557. LENGTH holds the same 3 minutes as 180
            // seconds.
            q.START = static_cast<Word>((h + 1) * 60 + (p - 1) * 3);
            q.END = static_cast<Word>(q.START + 3);
            q.LENGTH = 180;
            q.LEVEL = "123*"[s.pick(0, 3)];
            q.MARK = s.chance(20) ? '*' : ' ';
            q.FLAG = s.chance(10) ? 'E' : ' ';
            q.CAT = s.chance(30) ? "ABCD"[s.pick(0, 3)] : ' ';
            q.PATCOD = static_cast<Word>(s.chance(50) ? s.pick(0, 799) : 0);
            if (s.chance(40)) {
                // Z matches no song's letter, so a fallback can also lead nowhere.
                q.FALLBACK_CAT = "ABCDZ"[s.pick(0, 4)];
                q.FALLBACK_LEVEL = "123* "[s.pick(0, 4)];
                q.FALLBACK_DROP = static_cast<char>('0' + s.pick(0, 9));
            }
            run.requests.emplace_back(qtest_record::hour_position(h, p), q);
        }
    return run;
}

/// Changes of the written station that the fixture does not describe: types, priorities, options.
void adjust(Sweep& s, const EngineRun& run) {
    OPLP();
    IOSTN('R', SETUP);
    SETUP.PKWALK = static_cast<Word>(s.pick(0, 3));
    SETUP.word52 = static_cast<Word>(s.pick(0, 1));
    IOSTN('W', SETUP);
    OPTUNE();
    for (const TinySong& t : run.station.songs) {
        SONG song;
        // The record is read first so that the fields not drawn here, such as those written from
        // the TinySong, survive the write.
        IOTUNE('R', t.cart, song);
        song.STYPE = static_cast<Byte>(s.chance(50) ? 0 : s.pick(1, 7));
        song.SNGLEN = static_cast<Word>(s.pick(60, 400));
        for (Byte& mask : song.HRMASK) mask = static_cast<Byte>(s.chance(20) ? s.pick(0, 255) : 0);
        song.MOOD = static_cast<Byte>(s.pick(0, 5));
        song.TEMPO = static_cast<Byte>(s.pick(0, 9));
        IOTUNE('W', t.cart, song);
    }
    LISTS lists;
    IOLIST('R', lists);
    // FMTTAB is shared by all seeds, so it is cleared before the reads to keep one station's
    // tables out of the next. The clearing also wipes the number, which is therefore set again
    // before the reads.
    FMTTAB = FORMAT_TABLES{};
    FMTTAB.number = 1;
    IOSECT('R', lists, FMTTAB);
    IOCTAB('R', FMTTAB);
    for (int c = 1; c <= CATEGORIES; ++c) {
        for (int l = 1; l <= LEVELS; ++l) FMTTAB.level_share[c][l] = static_cast<Byte>(s.pick(0, 2) * 25);
        // Random priorities, windows and limits, so that rules reject, are dropped and are relaxed.
        for (int rule = 1; rule <= RULES_STORED; ++rule)
            FMTTAB.RULPRI[rule][c] = static_cast<Byte>(s.chance(50) ? s.pick(1, 9) : 0);
        for (int i = 1; i <= 11; ++i) FMTTAB.POLVAL[c][i] = static_cast<Byte>(s.pick(0, 12));
        FMTTAB.MAXPRI[c] = static_cast<Byte>(s.pick(0, 9));
        for (int l = 1; l <= LEVELS; ++l) {
            const int list = list_index(c, l);
            // The two separations are drawn independently, so a minimum of 3 hours can meet a
            // maximum of 1.
            FMTTAB.MINSEP.hours[list] = static_cast<Byte>(s.pick(0, 3));
            FMTTAB.MAXSEP.hours[list] = static_cast<Byte>(s.pick(0, 6));
        }
    }
    IOSECT('W', lists, FMTTAB);
    IOCTAB('W', FMTTAB);
    file_close(LP_UNIT);
    file_close(TUNE_UNIT);

    Word failed = 0;
    OPQTST('O', failed);
    QOPT o;
    read_qtest(qtest_record::QOPT, o);
    for (int c = 1; c <= CATEGORIES; ++c) {
        o.SHFLAG[c] = static_cast<Byte>(s.chance(30) ? s.pick(0, 24) : 0);
        o.RCYCAT[c] = static_cast<Byte>(s.chance(50) ? 'R' : ' ');
    }
    if (s.chance(20)) {
        // The log on, to a print file, with a random policy.
        o.LOGSWB = 101;
        QPOL policy;
        for (char& flag : policy.log_flags) flag = s.chance(80) ? 'Y' : 'N';
        policy.min_priority = static_cast<Byte>(s.chance(50) ? 0 : s.pick(1, 9));
        // The traced cart may lie up to two above maxcrt, which covers a trace of a cart outside
        // the station's range.
        policy.traced_cart = static_cast<Word>(s.chance(70) ? 0 : s.pick(1, run.station.maxcrt + 2));
        write_qtest(qtest_record::QPOL, policy);
    }
    // The first pair of hours is in order because h2 is drawn from h1 upwards; entries 3 and 4 are
    // free draws and may run backwards.
    const int h1 = s.pick(1, 24), h2 = s.pick(h1, 24);
    o.RCYHRS = {};
    o.RCYHRS[1] = static_cast<Word>(h1);
    o.RCYHRS[2] = static_cast<Word>(h2);
    o.RCYHRS[3] = static_cast<Word>(s.pick(1, 24));
    o.RCYHRS[4] = static_cast<Word>(s.pick(1, 24));
    write_qtest(qtest_record::QOPT, o);
    QCTL c;
    read_qtest(qtest_record::QCTL, c);
    for (int k = 1; k <= CATEGORIES; ++k)
        if (s.chance(30)) c.kick[k] = KICK_BACK{static_cast<Byte>(s.pick(1, 30)), static_cast<Byte>(s.pick(1, 24))};
    c.restore_mode = s.chance(50) ? 'M' : ' ';
    write_qtest(qtest_record::QCTL, c);

    // The day list: a few entries of days of the window in any order, some of them off; the pass
    // schedules the last entry in use, or the run record's own day when the first is off.
    QRUN q;
    read_qtest(qtest_record::QRUN, q);
    q.NDAYS = static_cast<Word>(s.pick(1, 3));
    q.NOREPT = s.chance(30) ? 'Y' : 'N';
    q.WEEKST = static_cast<Word>(s.pick(0, 2));
    const DayNumber base = day_from_ymd(run.station.base.year, run.station.base.month, run.station.base.day);
    q.CMPDAY = static_cast<Word>(base - s.pick(0, 40));
    write_qtest(qtest_record::QRUN, q);
    // Window day w stands for the date base - RING_DAYS + w, so RING_DAYS is the base date itself,
    // the day used when the first entry is off.
    int chosen = RING_DAYS;
    bool in_use = true;
    // One entry more than NDAYS is written, and it is always off, so the list has a closing entry
    // even when all the others are on.
    for (int k = 1; k <= q.NDAYS + 1; ++k) {
        QDAYS d;
        const int window_day = s.pick(31, 36);
        const YMD date = day_to_ymd(base - RING_DAYS + window_day);
        d.YEAR = static_cast<Word>(date.year);
        d.MONTH = static_cast<Word>(date.month);
        d.DAY = static_cast<Word>(date.day);
        d.WKDAY = static_cast<Word>(weekday_of(base - RING_DAYS + window_day));
        d.DAYON = static_cast<Word>(k <= q.NDAYS && s.chance(75) ? 1 : 0);
        d.PTBASE = static_cast<Word>(play_time(window_day, 1, 1));
        d.NXTHRS = s.chance(50) ? 'N' : ' ';
        d.HRFRST = q.HRFRST;
        d.HRLAST = q.HRLAST;
        d.CMPDAY = static_cast<Word>(base - s.pick(0, 40));
        write_qtest(qtest_record::QDAYS(k), d);
        // Follows the entries up to the first one that is off. With on, off, on, the second entry
        // clears in_use and chosen stays at the first entry's day. This must match the day the
        // pass picks, since the songs written below belong to that day.
        if (in_use && d.DAYON != 0 && k <= q.NDAYS) chosen = window_day;
        if (d.DAYON == 0) in_use = false;
    }
    for (int k = 0; k < 7; ++k) {
        HOUR_MASKS masks;
        for (int h = 1; h <= 24; ++h) masks[h] = static_cast<Byte>(s.chance(30) ? 1 : 0);
        write_half(k, masks);
    }
    // The positions of the chosen day that the schedule already holds carry their songs.
    for (const TinyPlay& play : run.station.plays) {
        const PlacedTime at = SPLTIM(play.t);
        // Plays lie on window days 30 to 35 and entries on 31 to 36, so a chosen day may hold no
        // plays at all.
        if (at.day != chosen) continue;
        QPOS_FULL full;
        full.CART = static_cast<Word>(play.cart);
        // The same formula as for the clock requests in random_run; the two must stay alike for a
        // position to keep its time.
        full.START = static_cast<Word>((at.hour + 1) * 60 + (at.position - 1) * 3);
        full.END = static_cast<Word>(full.START + 3);
        // Works because random_run adds carts 1, 2, 3 and so on in order, so cart n sits at index
        // n - 1.
        full.CAT = run.station.songs[static_cast<std::size_t>(play.cart - 1)].letter;
        full.LV = 1;
        write_position(qtest_record::hour_position(at.hour, at.position), full);
    }
    file_close(QTEST_UNIT);
}

TEST(Sweep, RandomStationsAlwaysEndWithTheirListsAndChainsSound) {
    const char* only = std::getenv("SWEEP_SEED");
    // SWEEP_SEED repeats a single seed, such as one named in a failure message; without it seeds 1
    // to 120 run. Text that is not a number becomes 0 through atoi and runs seed 0 once.
    for (unsigned seed = only ? unsigned(std::atoi(only)) : 1; seed <= (only ? unsigned(std::atoi(only)) : 120); ++seed) {
        TempDir dir;
        Sweep s(seed);
        const EngineRun run = random_run(s);
        write_engine_run(run);
        adjust(s, run);
        auto e = std::make_unique<Engine>();
        const Command next = SCHPAS(*e);
        EXPECT_EQ(next.str(), "RUN PADRIM") << "seed " << seed;
        CheckOptions options;
        // A restore gives recycled songs back the daypart words they had before the period, so their
        // rotation words are checked only in passes that do not recycle.
        if (run.recycle != 'Y') options.bounds = run.station.bounds;
        options.exact_plays = true;
        const auto f = check_open_station(options);
        // Reads the grid back through IODAY for the date the engine worked on, so the check below
        // sees the stored day and not the engine's own copy.
        const DayGrid day = [&] {
            DayGrid grid;
            HourTables tables;
            IODAY('R', e->pass.year, e->pass.month, e->pass.day_of_month, grid, tables);
            return grid;
        }();
        // Compares each pair of positions within an hour once. Empty positions, held as 0, may
        // repeat, and a cart may return in another hour.
        for (int h = 1; h <= 24; ++h)
            for (int p = 1; p <= 20; ++p)
                for (int q = p + 1; q <= 20; ++q)
                    EXPECT_TRUE(day.at(p, h) == 0 || day.at(p, h) != day.at(q, h))
                        << "seed " << seed << ": cart " << day.at(p, h) << " twice in hour " << h;
        EXPECT_TRUE(f.empty()) << "seed " << seed << "\n" << findings_text(f);
        // Comes after the checker and the IODAY read, which both use the station before it is
        // closed.
        close_station();
        // Only findings of the checker end the sweep early; a wrong next command or a repeated
        // cart is recorded and the next seed still runs.
        if (!f.empty()) break;
    }
}

} // namespace
} // namespace kad
