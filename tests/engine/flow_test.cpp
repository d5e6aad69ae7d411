// The musical flow tests: what a position allows between its neighbours, and runs across hours.

#include <gtest/gtest.h>

#include "engine/rules/flow.h"
#include "tests/engine/rule_bench.h"

namespace kad {
namespace {

constexpr int POS = 6;

TEST(Flow, APositionWithoutNeighboursAllowsEverything) {
    RuleBench b;
    FMTTAB.TMPTAB.cells.fill('N');
    FMTTAB.TIMTAB.cells.fill('N');
    FMTTAB.MOODPR = {0, 0, 0};
    const Judging in = b.in();
    EXPECT_EQ(TTEMPO(in, POS, 'Y'), Text<9>("YYYYYYYYY"));
    EXPECT_EQ(TTIMBR(in, POS, 'Y'), Text<10>("YYYYYYYYYY"));
    EXPECT_EQ(TMOOD(in, POS, 'Y'), Text<5>("YYYYY"));
}

TEST(Flow, TempoAndTimbreFromBothNeighbours) {
    RuleBench b;
    FMTTAB.TMPTAB.put(3, 2, 'N');  // 2 may not follow 3
    FMTTAB.TMPTAB.put(5, 7, 'B');  // 7 may not follow 5, not even relaxed
    FMTTAB.TMPTAB.put(4, 7, 'N');
    b.at(b.HOUR, POS - 1).tempo = 3;
    b.at(b.HOUR, POS + 1).tempo = 7;
    const Judging in = b.in();
    EXPECT_EQ(TTEMPO(in, POS, 'Y'), Text<9>("YNYNNYYYY"));
    EXPECT_EQ(TTEMPO(in, POS, 'Y', true), Text<9>("YYYYNYYYY"));

    FMTTAB.TIMTAB.put(4, 2, 'N');  // opening timbre 2 may not follow closing timbre 4
    FMTTAB.TIMTAB.put(1, 3, 'N');  // nor opening 3 closing 1
    b.at(b.HOUR, POS - 1).timbre = 9;   // opening 2, closing 4
    b.at(b.HOUR, POS + 1).timbre = 12;  // opening 3, closing 2
    EXPECT_EQ(TTIMBR(in, POS, 'Y'), Text<10>("NYYYYYNYYY"));
}

TEST(Flow, FlowBreaksCutTheChainOnlyWhenTheRunAsksForThem) {
    RuleBench b;
    FMTTAB.TMPTAB.put(1, 1, 'N');
    b.at(b.HOUR, 1).tempo = 0;
    b.at(b.HOUR - 1, 20).tempo = 1;   // the last song of the hour before
    b.at(b.HOUR, 1).mark = '*';
    const Judging in = b.in();
    EXPECT_EQ(TTEMPO(in, 1, 'Y')[0], 'N');
    EXPECT_EQ(TTEMPO(in, 1, 'N')[0], 'Y');
    // At the hour's last position the next hour's first song counts, unless it starts after a break.
    b.e.hour.positions = b.e.grid.count[b.HOUR + 2] = 8;
    b.at(b.HOUR + 1, 1).tempo = 1;
    EXPECT_EQ(TTEMPO(in, 8, 'Y')[0], 'N');
    b.at(b.HOUR + 1, 1).mark = '*';
    EXPECT_EQ(TTEMPO(in, 8, 'N')[0], 'Y');
    // Hour 24 has no next hour for the tempo.
    b.e.hour.hour = 24;
    b.e.hour.positions = 20;
    b.at(25, 1).tempo = 1;
    b.at(25, 1).mark = ' ';
    EXPECT_EQ(TTEMPO(in, 20, 'Y')[0], 'Y');
}

TEST(Flow, MoodChains) {
    struct Row {
        std::array<Byte, 3> limits;
        std::array<Byte, 4> around;  // moods at POS - 2, POS - 1, POS + 1, POS + 2
        const char* allowed;
    };
    const Row rows[] = {
        {{15, 3, 44}, {1, 5, 1, 5}, "YYYYY"},   // every step of at most 4 is allowed
        {{15, 3, 44}, {5, 5, 5, 1}, "YYYYY"},
        {{9, 6, 11}, {2, 2, 0, 0}, "NYYNN"},    // sums 6..9, steps of 1
        {{10, 6, 11}, {0, 0, 3, 3}, "NYYYN"},
        {{15, 3, 22}, {0, 1, 0, 0}, "YYYNN"},   // rises of at most 2 from 1
    };
    for (const Row& row : rows) {
        RuleBench b;
        FMTTAB.MOODPR = row.limits;
        b.at(b.HOUR, POS - 2).mood = row.around[0];
        b.at(b.HOUR, POS - 1).mood = row.around[1];
        b.at(b.HOUR, POS + 1).mood = row.around[2];
        b.at(b.HOUR, POS + 2).mood = row.around[3];
        EXPECT_EQ(TMOOD(b.in(), POS, 'Y'), Text<5>(row.allowed))
            << int(row.limits[0]) << "," << int(row.limits[1]) << "," << int(row.limits[2]) << " around "
            << int(row.around[0]) << int(row.around[1]) << "_" << int(row.around[2]) << int(row.around[3]);
    }
}

TEST(Flow, TypeRunsCountAcrossHoursAndStopAtBreaksAndEmptyHours) {
    RuleBench b;
    FMTTAB.TYPTAB.put(1, 1, 2);  // at most two songs of type 1 in a row
    b.e.song.type = 1;
    const Judging in = b.in();
    b.at(b.HOUR, 1).type = 1;
    EXPECT_EQ(TTYPSQ(in, 2, 'Y').result, 'P');
    b.at(b.HOUR - 1, 20).type = 1;
    EXPECT_EQ(TTYPSQ(in, 2, 'Y').result, 'F');
    EXPECT_EQ(TTYPSQ(in, 2, 'N').result, 'F');
    b.at(b.HOUR, 1).mark = '*';  // the break before position 1 ends the run there
    EXPECT_EQ(TTYPSQ(in, 2, 'N').result, 'P');
    EXPECT_EQ(TTYPSQ(in, 2, 'Y').result, 'F');
    // An hour without positions ends a run going forward.
    b.e.hour.positions = b.e.grid.count[b.HOUR + 2] = 20;
    b.at(b.HOUR, 20).type = 0;
    b.at(b.HOUR, 19).type = 1;
    b.e.grid.count[b.HOUR + 3] = 0;
    b.at(b.HOUR + 2, 1).type = 1;
    EXPECT_EQ(TTYPSQ(in, 20, 'Y').result, 'P');
    b.e.grid.count[b.HOUR + 3] = 20;
    b.at(b.HOUR + 1, 1).type = 1;
    EXPECT_EQ(TTYPSQ(in, 20, 'Y').result, 'F');
    // A type that may not follow another fails at once.
    FMTTAB.TYPTAB.put(1, 1, 0);
    FMTTAB.TYPTAB.put(3, 1, 1);
    b.at(b.HOUR, 19).type = 3;
    EXPECT_EQ(TTYPSQ(in, 20, 'Y').result, 'F');
}

TEST(Flow, KeyHarmonySets) {
    // C major 1, G major 8, A minor 22, E minor 17.
    struct Row {
        int neighbour;
        char mode;
        std::vector<int> keys;
    };
    const Row rows[] = {
        {1, 'Y', {1, 6, 8, 22}},     // C: itself, F, G, A minor
        {22, 'Y', {22, 15, 17, 1}},  // A minor: itself, D minor, E minor, C
        {8, 'Y', {8, 1, 3, 17}},     // G: C and D wrap within the major keys
        {1, 'N', {3, 2, 15, 17}},    // C: D, C#, D minor, E minor
        {22, 'N', {24, 23, 6, 8}},   // A minor: B minor, A# minor, F, G
        {12, 'N', {2, 1, 14, 16}},   // B: C#, C, C# minor, D# minor
    };
    for (const Row& row : rows)
        for (int k = 0; k <= 24; ++k) {
            const bool expected = std::find(row.keys.begin(), row.keys.end(), k) != row.keys.end();
            EXPECT_EQ(harmonises(row.neighbour, k, row.mode), expected) << row.neighbour << row.mode << " " << k;
        }
    EXPECT_TRUE(harmonises(1, 1, ' '));
    EXPECT_TRUE(harmonises(1, 2, ' '));
}

TEST(Flow, HarmonyAcrossHoursOnlyWhenTheRunAllowsIt) {
    RuleBench b;
    b.e.song.key_in = 2;
    b.at(b.HOUR - 1, 20).key_out = 1;
    const Judging in = b.in();
    EXPECT_EQ(THARMO(in, 1, 'Y', 'Y').result, 'F');
    EXPECT_EQ(THARMO(in, 1, 'N', 'Y').result, 'P');
    // Before hour 1 the day before's last hour is read as holding one position.
    b.e.hour.hour = 1;
    b.at(0, 20).key_out = 2;  // C#: C would fail after it
    b.at(0, 1).key_out = 8;   // G
    b.e.song.key_in = 1;
    EXPECT_EQ(THARMO(in, 1, 'Y', 'Y').result, 'P');
    b.at(0, 1).key_out = 2;
    EXPECT_EQ(THARMO(in, 1, 'Y', 'Y').REJVAL, 2);
    b.e.hour.hour = b.HOUR;
    // A song without keys fails against a keyed neighbour.
    b.e.song.key_in = 0;
    b.e.song.key_out = 5;
    EXPECT_EQ(THARMO(in, 1, 'Y', 'Y').REJVAL, 1);
}

TEST(Flow, SoundCodeTimeWindowAndLongestRun) {
    RuleBench b;
    b.e.song.sound_work = Text<4>("AR");
    const Judging in = b.in();
    Table1<Word, SOUND_CODES> limits{};
    limits['R' - 'A' + 1] = 1000;          // 1000 minutes
    b.put(25, 1, 20).sound = Text<4>("R");  // the next day, more than ten hours on
    Verdict v = TSOUND(in, POS, limits);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJDET.value, 2);
    limits['R' - 'A' + 1] = 1003;          // a run of three, no window
    EXPECT_EQ(TSOUND(in, POS, limits).result, 'P');
    // A letter without a window (a limit of 0, or a run limit) is not looked for, also while another
    // letter of the song has one.
    limits['A' - 'A' + 1] = 1000;
    b.at(b.HOUR, POS + 1).sound = Text<4>("R");  // right after the song
    for (const Word none : {Word{0}, Word{1003}}) {
        limits['R' - 'A' + 1] = none;
        EXPECT_EQ(TSOUND(in, POS, limits).result, 'P') << none;
    }
    b.at(b.HOUR, POS + 1).sound = Text<4>();
    limits['A' - 'A' + 1] = 0;
    EXPECT_EQ(TSNDRX(in, POS, 'Y', limits).result, 'P');
    b.at(b.HOUR, POS - 1).sound = Text<4>("R");
    b.at(b.HOUR, POS - 2).sound = Text<4>("BR");
    EXPECT_EQ(TSNDRX(in, POS, 'Y', limits).result, 'P');
    b.at(b.HOUR, POS + 1).sound = Text<4>("R");
    v = TSNDRX(in, POS, 'Y', limits);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJDET.value, 2);
    b.at(b.HOUR, POS + 1).mark = '*';
    EXPECT_EQ(TSNDRX(in, POS, 'N', limits).result, 'P');
    // A run that reaches back into the previous hour.
    RuleBench c;
    c.e.song.sound_work = Text<4>("R");
    for (int p : {18, 19, 20}) c.at(c.HOUR - 1, p).sound = Text<4>("R");
    EXPECT_EQ(TSNDRX(c.in(), 1, 'Y', limits).result, 'F');
}

TEST(Flow, RoleRunsAndTheMemoEntryTheyTake) {
    RuleBench b;
    FMTTAB.ROLTAB[4] = {Text<2>("UP"), 2};
    b.e.song.role = Text<2>("UP");
    b.at(b.HOUR, POS - 1).role = Text<2>("UP");
    const Judging in = b.in();
    EXPECT_EQ(TROLE(in, POS, 'Y').result, 'P');
    b.at(b.HOUR, POS + 1).role = Text<2>("UP");
    Verdict v = TROLE(in, POS, 'Y');
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJDET.value, 1);
    b.e.memo.flags.ROLMEM = Text<4>("LV");
    EXPECT_EQ(TROLE(in, POS, 'Y').REJDET.value, 2);
    b.e.song.role = Text<2>("DN");  // not in the table
    EXPECT_EQ(TROLE(in, POS, 'Y').result, 'P');
}

} // namespace
} // namespace kad
