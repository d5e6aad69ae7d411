// The daypart, rotation, timing, audience and clock tests.

#include <gtest/gtest.h>

#include <functional>

#include "engine/rules/timing.h"
#include "tests/engine/rule_bench.h"

namespace kad {
namespace {

constexpr int POS = 6;

TEST(Timing, DaypartRotationDepthAndMostlyForbiddenDayparts) {
    RuleBench b;
    const Judging in = b.in();
    b.e.song.DPROT = 3120;  // last plays in dayparts 3, 1, 2; the bench's hour is in daypart 2
    EXPECT_EQ(TDPROT(in, 2).result, 'P');
    EXPECT_EQ(TDPROT(in, 3).result, 'F');
    // Two of the four hours of daypart 3 (15-18) held back: the depth is one less.
    b.e.song.DPROT = 3112;
    EXPECT_EQ(TDPROT(in, 4).result, 'F');
    b.e.memo.hour_marks[14] = b.e.memo.hour_marks[15] = 'N';
    EXPECT_EQ(TDPROT(in, 4).result, 'P');
    b.e.memo.hour_marks[15] = ' ';
    EXPECT_EQ(TDPROT(in, 4).result, 'F');
    b.e.song.DPROT = 0;
    EXPECT_EQ(TDPROT(in, 4).result, 'P');
}

TEST(Timing, HourRotation) {
    RuleBench b;
    const Judging in = b.in();
    b.e.song.HRROT[1] = 3512;  // offsets in daypart 2; hour 14 is its fifth hour
    Verdict v = THRROT(in, 2, POS);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJDET.value, 5);
    EXPECT_EQ(THRROT(in, 1, POS).result, 'P');
    // Two of the daypart's five hours held back: depth 2 becomes 2 x 3 / 5 + 0.5, that is 1.
    b.e.memo.hour_marks[9] = b.e.memo.hour_marks[10] = 'N';
    EXPECT_EQ(THRROT(in, 2, POS).result, 'P');
    // Depth 100 looks at the comparison day's same hour, at the position and beside it.
    EXPECT_EQ(THRROT(in, 100, POS).result, 'P');
    b.e.pass.comparison.at(POS - 1, b.HOUR) = b.SONG;
    v = THRROT(in, 100, POS);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, 100);
    b.e.pass.comparison.at(POS - 1, b.HOUR) = 0;
    b.e.pass.comparison.at(POS - 2, b.HOUR) = b.SONG;
    EXPECT_EQ(THRROT(in, 100, POS).result, 'P');
}

TEST(Timing, ConditionalDaypartOnlyInTheAfternoonHours) {
    RuleBench b;
    FMTTAB.conditional_daypart.cells.fill('N');
    for (int h = 6; h <= 13; ++h) b.e.pass.day_grid.at(1, h) = static_cast<Word>(b.SONG);
    const Judging in = b.in();
    for (int h = 1; h <= 24; ++h) {
        b.e.hour.hour = h;
        EXPECT_EQ(TCONDP(in).result, h >= 14 && h <= 21 ? 'F' : 'P') << h;
    }
    b.e.hour.hour = 14;
    FMTTAB.conditional_daypart.cells.fill(' ');
    FMTTAB.conditional_daypart.put(1, 8, 'N');  // hour 13 bars hour 14
    b.e.pass.day_grid.at(1, 13) = 0;
    EXPECT_EQ(TCONDP(in).result, 'P');
    b.e.pass.day_grid.at(20, 13) = static_cast<Word>(b.SONG);
    EXPECT_EQ(TCONDP(in).result, 'F');
}

/// An hour of four positions of 180 seconds between an opening item and a break fixed at 800 seconds.
struct TimedHour {
    RuleBench b;
    QHRA a;
    QHRB starts;
    TimedHour() {
        b.e.hour.positions = b.e.grid.count[b.HOUR + 2] = 4;
        for (int p = 1; p <= 4; ++p) b.at(b.HOUR, p).length = 180;
        a.breaks[1] = 20;
        a.breaks[2] = -60;
        starts.starts[2] = 800;
        FMTTAB.timing_upper = 10;
        FMTTAB.timing_lower = 5;
    }
    TimingWindow window(int pos) { return TIMWIN(b.in(), pos, a, starts); }
};

TEST(Timing, TimingWindowsShareTheTimeLeftBeforeAFixedBreak) {
    TimedHour t;
    // 20 + 4 x 180 = 740 seconds: 60 to spare before 800, 780 for the four open positions.
    TimingWindow w = t.window(2);
    EXPECT_EQ(w.result, 'P');
    EXPECT_EQ(w.TIMTGT, (std::array<Word, 4>{190, 205, 255, 270}));
    // A filled position keeps its length; the others share the rest.
    t.b.put(t.b.HOUR, 4, 20);
    w = t.window(2);
    EXPECT_EQ(w.TIMTGT, (std::array<Word, 4>{195, 210, 295, 310}));
    // Without a fixed break after it the position is free.
    t.a.breaks[2] = 60;
    w = t.window(2);
    EXPECT_EQ(w.result, 'P');
    EXPECT_EQ(w.TIMTGT, (std::array<Word, 4>{0, 3600, 0, 0}));
}

// The window is kept for the candidates of a position; every change of the hour that it reads is seen.
TEST(Timing, AKeptTimingWindowFollowsEveryChangeOfTheHour) {
    TimedHour t;
    TimingMemo memo;
    const std::function<void(TimedHour&)> changes[] = {
        [](TimedHour&) {},                                          // nothing: the kept window
        [](TimedHour& h) { h.b.put(h.b.HOUR, 4, 20); },            // a song placed
        [](TimedHour& h) { h.b.at(h.b.HOUR, 3).length = 150; },    // a planned length
        [](TimedHour& h) { h.b.at(h.b.HOUR, 3).mark = '*'; },      // a break before a position
        [](TimedHour& h) { h.a.breaks[3] = -30; },                  // another break's length
        [](TimedHour& h) { h.starts.starts[2] = 700; },            // a fixed break's start
        [](TimedHour&) { FMTTAB.timing_upper = 40; },           // the format's tolerance
        [](TimedHour& h) { h.b.e.hour.positions = 3; },            // the hour's positions
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i](t);
        for (int pos = 1; pos <= 4; ++pos) {
            const TimingWindow kept = timing_window(memo, t.b.in(), pos, t.a, t.starts);
            const TimingWindow fresh = t.window(pos);
            EXPECT_EQ(kept.result, fresh.result) << i << " " << pos;
            EXPECT_EQ(kept.TIMTGT, fresh.TIMTGT) << i << " " << pos;
        }
    }
}

TEST(Timing, TimingWindowFailsWhenTheClockLeavesNoTime) {
    TimedHour t;
    t.starts.starts[2] = 20;  // the break is due before the music
    FMTTAB.timing_upper = 0;
    EXPECT_EQ(t.window(2).result, 'F');
    // A break between the positions closes the chain early.
    TimedHour u;
    u.a.breaks[2] = -30;
    u.starts.starts[2] = 400;
    u.a.breaks[3] = -30;
    u.starts.starts[3] = 800;
    u.b.at(u.b.HOUR, 3).mark = '*';
    const TimingWindow w = u.window(1);
    EXPECT_EQ(w.result, 'P');
    EXPECT_EQ(w.TIMTGT[0], 185);  // 380 seconds for two positions
    EXPECT_EQ(w.TIMTGT[1], 200);
}

TEST(Timing, ExactTimingRelaxesByTheTolerances) {
    RuleBench b;
    b.e.memo.TIMTGT = {200, 220, 0, 0};
    const Judging in = b.in();
    b.e.song.length = 245;
    TimingVerdict t = TTIMNG(in, 0);
    EXPECT_EQ(t.verdict.result, 'F');
    EXPECT_EQ(t.verdict.REJVAL, 1);
    EXPECT_EQ(t.bounds, (std::array<int, 2>{200, 220}));
    t = TTIMNG(in, 1);  // no tolerance set: 30 seconds a step
    EXPECT_EQ(t.verdict.result, 'P');
    EXPECT_EQ(t.bounds, (std::array<int, 2>{170, 250}));
    FMTTAB.timing_upper = 10;
    EXPECT_EQ(TTIMNG(in, 2).verdict.result, 'F');
    // The second window, for a song that fills two positions' time.
    b.e.memo.TIMTGT = {200, 220, 400, 440};
    b.e.song.length = 430;
    t = TTIMNG(in, 0);
    EXPECT_EQ(t.verdict.result, 'P');
    EXPECT_EQ(t.verdict.REJVAL, 2);
    b.e.song.length = 600;
    t = TTIMNG(in, 0);
    EXPECT_EQ(t.verdict.REJVAL, 2);
    EXPECT_EQ(t.bounds, (std::array<int, 2>{200, 220}));
}

TEST(Timing, AudienceAppealOverThreeSongs) {
    RuleBench b;
    FMTTAB.audience_minimum[12] = 10;  // women, over 55
    b.e.song.target[5][1] = 4;
    b.at(b.HOUR, POS - 2).target[5] = 3;
    b.at(b.HOUR, POS - 1).target[5] = 3;
    b.at(b.HOUR, POS + 1).target[5] = 13;
    b.at(b.HOUR, POS + 2).target[5] = 3;
    const Judging in = b.in();
    EXPECT_EQ(TAPPEL(in, POS, 'Y').result, 'P');  // 3 + 3 + 4, 3 + 4 + 3, 4 + 3 + 3
    b.at(b.HOUR, POS + 2).target[5] = 2;
    Verdict v = TAPPEL(in, POS, 'Y');
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, 26);
    // A missing digit counts as the default.
    b.at(b.HOUR, POS + 2).target[5] = 0;
    FMTTAB.audience_default = 3;
    EXPECT_EQ(TAPPEL(in, POS, 'Y').result, 'P');
    b.at(b.HOUR, POS + 2).mark = '*';
    b.at(b.HOUR, POS + 2).target[5] = 9;
    FMTTAB.audience_default = 0;
    EXPECT_EQ(TAPPEL(in, POS, 'N').result, 'F');
    EXPECT_EQ(TAPPEL(in, POS, 'Y').result, 'P');
    EXPECT_EQ(TGDIGT(in, b.HOUR + 2, POS + 1, 1, 6), 1);
    EXPECT_EQ(TGDIGT(in, b.HOUR + 2, POS + 1, 2, 6), 3);
}

TEST(Timing, ClockMoodRequests) {
    struct Row {
        const char* request;
        const char* allowed;  // intensities 1..5
        const char* shown;
    };
    const Row rows[] = {
        {"3 ", "NNYNN", "3 "}, {"3N", "YYYNN", "3-"}, {"3P", "NNYYY", "3+"}, {"24", "NYYYN", "24"},
    };
    for (const Row& row : rows)
        for (int m = 1; m <= 5; ++m) {
            RuleBench b;
            b.priority(30, 5);
            GridPosition& g = b.at(b.HOUR, POS);
            g.mood_request = {static_cast<Byte>(row.request[0]), static_cast<Byte>(row.request[1])};
            b.e.song.mood = static_cast<Byte>(m);
            const char expected = row.allowed[m - 1] == 'Y' ? 'Y' : 'F';
            EXPECT_EQ(TCLOMD(b.in(), POS).result, expected) << row.request << " " << m;
            EXPECT_EQ(clock_mood_shown(g), Text<2>(row.shown));
        }
    RuleBench b;
    b.at(b.HOUR, POS).mood_request = {'3', ' '};
    b.e.song.mood = 5;
    EXPECT_EQ(TCLOMD(b.in(), POS).result, 'Y');  // priority 0
    b.priority(30, 5);
    b.e.song.mood = 0;
    EXPECT_EQ(TCLOMD(b.in(), POS).result, 'Y');
}

TEST(Timing, OpenerRequests) {
    struct Row {
        char request, opener, result;
    };
    const Row rows[] = {{'X', 'A', 'Y'}, {'X', ' ', 'F'}, {'Z', ' ', 'Y'}, {'Z', 'A', 'F'},
                        {'A', 'A', 'Y'}, {'A', 'B', 'F'}, {' ', 'B', 'Y'}, {'\0', 'B', 'Y'}};
    for (const Row& row : rows) {
        RuleBench b;
        b.priority(31, 5);
        b.at(b.HOUR, POS).opener = row.request;
        b.e.song.opener = row.opener;
        EXPECT_EQ(TOPENR(b.in(), POS).result, row.result) << row.request << row.opener;
        b.e.search.TSTLVL = 5;
        EXPECT_EQ(TOPENR(b.in(), POS).result, 'Y');
    }
    RuleBench b;
    b.priority(31, 5);
    b.at(b.HOUR, POS).opener = 'U';
    b.e.song.opener = 'U';
    EXPECT_EQ(TOPENR(b.in(), POS).REJVAL, 0);
    b.e.search.opener_flag = 'Y';
    EXPECT_EQ(TOPENR(b.in(), POS).REJVAL, 180);
}

} // namespace
} // namespace kad
