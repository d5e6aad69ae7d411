// The three test stages: each tested rule passing, rejecting, and dropped or relaxed as the test level rises.

#include <gtest/gtest.h>

#include <functional>

#include "engine/log/rejection_line.h"
#include "tests/engine/rule_bench.h"

namespace kad {
namespace {

constexpr int POS = 6;

/// What a rule does once the test level reaches its priority.
enum class AtLevel {
    Dropped,   ///< not tested
    Kept,      ///< tested at every level (daypart)
    Relaxed,   ///< still tested, reported one above the test level
};

/// A rule and a bench that breaks it at POS.
struct Case {
    int rule;
    AtLevel at_level;
    std::function<void(RuleBench&)> breaks;
};

const std::vector<Case>& cases() {
    static const std::vector<Case> table{
        {1, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.TMPTAB.put(1, 1, 'N');
             b.at(b.HOUR, POS - 1).tempo = 1;
             b.e.song.tempo = 1;
         }},
        {2, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(1, 0);
             FMTTAB.TMPTAB.put(1, 1, 'B');
             b.at(b.HOUR, POS - 1).tempo = 1;
             b.e.song.tempo = 1;
         }},
        {3, AtLevel::Dropped, [](RuleBench& b) {
             b.e.memo.flags.MOODOK = Text<5>("YYYYN");
             b.e.song.mood = 5;
         }},
        {4, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.SNDLIM['R' - 'A' + 1] = 30;
             b.e.song.sound = b.e.song.sound_work = Text<4>("R");
             b.put(b.HOUR, POS + 1, 20).sound = Text<4>("AR");
         }},
        {5, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(4, 0);
             FMTTAB.SNDLMR['R' - 'A' + 1] = 30;
             b.e.song.sound = b.e.song.sound_work = Text<4>("R");
             b.put(b.HOUR, POS + 1, 20).sound = Text<4>("AR");
         }},
        {6, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.ROLTAB[1] = {Text<2>("LV"), 1};
             b.e.song.role = b.e.song.role_work = Text<2>("LV");
             b.put(b.HOUR, POS - 1, 20).role = Text<2>("LV");
         }},
        {7, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.TYPTAB.put(1, 2, 1);
             b.at(b.HOUR, POS - 1).type = 1;
             b.e.song.type = 2;
         }},
        {8, AtLevel::Dropped, [](RuleBench& b) {
             b.at(b.HOUR, POS - 1).key_out = 1;
             b.e.song.key_in = 2;
         }},
        {9, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(8, 0);
             b.at(b.HOUR, POS - 1).key_out = 1;
             b.e.song.key_in = 1;  // the reasonable set leaves out the key itself
         }},
        {10, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.audience_minimum[1] = 20;
             b.e.song.target[0][0] = 1;
         }},
        {11, AtLevel::Dropped, [](RuleBench& b) {
             b.e.memo.flags.TEMPOK[14] = 'N';  // opening timbre 1
             b.e.song.timbre = 1;
         }},
        {12, AtLevel::Kept, [](RuleBench& b) { b.e.song.HRMASK[1] = 0x04; }},  // hour 14: bit 6 of hours 9-16
        {13, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.conditional_daypart.put(1, 1, 'N');
             b.e.pass.day_grid.at(3, 6) = b.SONG;
         }},
        {14, AtLevel::Relaxed, [](RuleBench& b) {
             b.policy(1, 2);
             b.e.song.DPROT = 2000;
         }},
        {15, AtLevel::Relaxed, [](RuleBench& b) {
             b.policy(2, 2);
             b.e.song.HRROT[1] = 5000;  // hour 14 is the fifth hour of daypart 2
         }},
        {16, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.MINSEP.hours[1] = 2;
             b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 10);
         }},
        {17, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(11, 5);
             b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 480);
         }},
        {18, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(4, 6);
             b.e.hour.title_window = 30;
             b.put(b.HOUR, POS + 2, 20, 0, b.TITLE);
         }},
        {19, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(7, 6);
             b.e.carts.album[b.SONG] = 301;
             b.put(b.HOUR, POS - 2, 20, 0, 0, 301);
         }},
        {20, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(8, 1);
             b.e.pass.comparison.at(POS, b.HOUR) = b.SONG;
         }},
        {21, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(9, 1);
             b.e.carts.title[30] = b.TITLE;
             b.e.pass.comparison.at(POS, b.HOUR) = 30;
         }},
        {22, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(10, 1);
             b.e.carts.artist1[30] = b.ARTIST;
             b.e.pass.comparison.at(POS, b.HOUR) = 30;
         }},
        {23, AtLevel::Dropped, [](RuleBench& b) {
             b.policy(5, 6);
             b.e.hour.artist_window = 30;
             b.put(b.HOUR, POS + 1, 20, b.ARTIST);
         }},
        {24, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(23, 0);
             b.policy(5, 6);
             b.e.hour.relaxed_artist_window = 30;
             b.put(b.HOUR, POS + 1, 20, b.ARTIST);
         }},
        {25, AtLevel::Dropped, [](RuleBench& b) {
             FMTTAB.GRPWIN[3].strict = 30;
             b.e.song.group = 3;
             b.at(b.HOUR, POS + 1).group = 3;
         }},
        {26, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(25, 0);
             FMTTAB.GRPWIN[3] = {30, 20};
             b.e.song.group = 3;
             b.at(b.HOUR, POS + 1).group = 3;
         }},
        {27, AtLevel::Dropped, [](RuleBench& b) {  // a special artist with a relaxed window of 50 minutes
             b.e.pass.splist[1] = {b.ARTIST, '*', 0, 0};
             FMTTAB.special_limit[1] = 150;
             b.put(b.HOUR, POS + 10, 20, b.ARTIST);
         }},
        {28, AtLevel::Relaxed, [](RuleBench& b) {
             b.e.memo.TIMTGT = {200, 220, 0, 0};
             b.e.song.length = 300;
         }},
        {29, AtLevel::Dropped, [](RuleBench& b) {
             b.e.hour.TGTREQ[0] = 5;
             b.e.song.target[0][0] = 3;
         }},
        {30, AtLevel::Dropped, [](RuleBench& b) {
             b.at(b.HOUR, POS).mood_request = {'3', ' '};
             b.e.song.mood = 4;
         }},
        {31, AtLevel::Dropped, [](RuleBench& b) { b.at(b.HOUR, POS).opener = 'X'; }},
        {32, AtLevel::Dropped, [](RuleBench& b) {
             b.at(b.HOUR, POS).SNDREQ = Text<2>("R");
             b.e.song.sound = Text<4>("A");
         }},
        {33, AtLevel::Dropped, [](RuleBench&) {}},  // the clock asks for artist 555
        {35, AtLevel::Dropped, [](RuleBench& b) {
             b.priority(3, 0);
             FMTTAB.MOODPR = {3, 3, 0};  // widened: sums 3..9, steps of 1
             b.at(b.HOUR, POS - 2).mood = 1;
             b.at(b.HOUR, POS - 1).mood = 1;
             b.e.song.mood = 5;
         }},
    };
    return table;
}

/// A bench with every rule of the case at priority 5 and the case's fault in place.
std::unique_ptr<RuleBench> bench_for(const Case& c, int level) {
    auto b = std::make_unique<RuleBench>();
    for (int q = 1; q <= RULES_STORED; ++q) b->priority(q, 5);
    c.breaks(*b);
    b->e.search.TSTLVL = b->e.search.DRPLVL = level;
    return b;
}

Word clock_artist(const Case& c) { return c.rule == 33 ? Word{555} : Word{0}; }

/// The priority a rejection reports at level 0: relaxed mood is tested, and reported, one above its own.
int reported(const Case& c) { return c.rule == RULE_RELAXED_MOOD ? 6 : 5; }

TEST(Stages, EachRulePassesWithoutItsFault) {
    RuleBench b;
    for (int q = 1; q <= RULES_STORED; ++q) b.priority(q, 5);
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.status, Status::Passed);
    EXPECT_EQ(r.rule, NO_RULE);
}

TEST(Stages, EachRuleRejectsWithItsNumberAndALine) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, 0);
        const StageResult r = b->judge(POS, clock_artist(c));
        EXPECT_EQ(r.status, Status::Rejected) << "rule " << c.rule;
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_EQ(b->e.search.RULEPR, reported(c)) << "rule " << c.rule;
        EXPECT_TRUE(rejection_line(b->e, r.rule, r.verdict, POS).has_value()) << "rule " << c.rule;
    }
}

TEST(Stages, EachRuleIsDroppedOrRelaxedAtItsPriority) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, reported(c));
        const StageResult r = b->judge(POS, clock_artist(c));
        if (c.at_level == AtLevel::Dropped) {
            EXPECT_NE(r.status, Status::Rejected) << "rule " << c.rule << " failed " << r.rule;
        } else {
            EXPECT_EQ(r.status, Status::Rejected) << "rule " << c.rule;
            EXPECT_EQ(r.rule, c.rule);
            if (c.at_level == AtLevel::Relaxed) {
                EXPECT_EQ(b->e.search.RULEPR, 6) << "rule " << c.rule;
            }
        }
    }
}

TEST(Stages, WithEveryPriorityZeroOnlyTheDaypartAndNoRepeatReject) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, 0);
        for (int q = 1; q <= RULES_STORED; ++q) b->priority(q, 0);
        const StageResult r = b->judge(POS, clock_artist(c));
        if (c.rule == 12) {
            EXPECT_EQ(r.rule, 12);
        } else {
            EXPECT_NE(r.status, Status::Rejected) << "rule " << c.rule << " failed " << r.rule;
        }
    }
    RuleBench b;
    b.e.pass.no_repeat = true;
    b.e.pass.NRPMAP.assign(100, 0);
    b.e.pass.NRPMAP[b.SONG] = 0x02;
    b.e.pass.NRPHRM[b.HOUR] = 0x06;
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.rule, RULE_NO_REPEAT);
    EXPECT_EQ(b.e.search.RULEPR, 9);
    b.e.pass.NRPHRM[b.HOUR] = 0x01;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
}

TEST(Stages, RelaxedRuleIsTriedOnlyWhenItsStrictRuleIsNotApplied) {
    // Tempo code 1 after 1 is 'N': the strict rule fails it, the relaxed rule lets it through.
    RuleBench b;
    b.priority(1, 5);
    b.priority(2, 7);
    FMTTAB.TMPTAB.put(1, 1, 'N');
    b.at(b.HOUR, POS - 1).tempo = 1;
    b.e.song.tempo = 1;
    EXPECT_EQ(b.judge(POS).rule, 1);
    b.e.search.TSTLVL = 5;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    FMTTAB.TMPTAB.put(1, 1, 'B');
    EXPECT_EQ(b.judge(POS).rule, 2);
}

TEST(Stages, RelaxedMoodNeedsItsOwnPriority) {
    const Case& mood = cases().back();
    auto b = bench_for(mood, 0);
    b->priority(35, 0);
    EXPECT_EQ(b->judge(POS).status, Status::Passed);
    b->priority(35, 4);
    b->e.search.TSTLVL = 4;  // tested while its priority + 1 is above the level
    EXPECT_EQ(b->judge(POS).rule, 35);
    EXPECT_EQ(b->e.search.RULEPR, 5);
    b->e.search.TSTLVL = 5;
    EXPECT_EQ(b->judge(POS).status, Status::Passed);
}

TEST(Stages, DaypartRotationDepthShrinksAsTheLevelPassesItsPriority) {
    RuleBench b;
    b.priority(14, 3);
    b.policy(1, 4);
    b.e.search.TSTLVL = 3;
    b.e.song.DPROT = 1112;  // daypart 2 is the fourth play back: in reach of depth 4 only
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    b.e.song.DPROT = 1121;
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.rule, 14);
    EXPECT_EQ(b.e.search.RULEPR, 4);
    ASSERT_EQ(b.e.hour.dpx_count, 1);
    EXPECT_EQ(b.e.hour.DPXLST[0], b.SONG);
    // The first stage now turns the cart away at once, before the rotation is asked again.
    b.e.song.DPROT = 0;
    b.priority(14, 5);
    EXPECT_EQ(b.judge(POS).rule, 14);
}

TEST(Stages, HourRotationRelaxedToNothingAsksAboutTheComparisonDay) {
    RuleBench b;
    b.priority(15, 2);
    b.policy(2, 1);
    b.e.search.TSTLVL = 2;  // depth 1 + 2 - 2 - 1 = 0
    b.e.song.HRROT[1] = 5555;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    b.e.pass.comparison.at(POS + 1, b.HOUR) = b.SONG;
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.rule, 15);
    EXPECT_EQ(r.verdict.REJVAL, 100);
}

TEST(Stages, SpecialArtistTooSoonIsDroppedWithoutARejection) {
    RuleBench b;
    b.priority(27, 4);
    b.e.pass.splist[2] = {b.ARTIST, 'A', static_cast<Word>(b.now(POS) - 200), 0};
    FMTTAB.special_limit[2] = 1;
    b.e.search.MSFLAG = 1;
    b.e.search.DRPLVL = 1;
    b.e.search.TSTLVL = 3;
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.status, Status::Dropped);
    EXPECT_EQ(r.rule, NO_RULE);
    EXPECT_EQ(b.e.search.TSTLVL, 1);
    ASSERT_EQ(b.e.tried.count, 1);
    EXPECT_EQ(b.e.tried.slots[0].cart, b.SONG);
    EXPECT_EQ(b.e.tried.slots[0].rule, 27);
    EXPECT_EQ(b.e.tried.slots[0].priority, 4);
    // Late enough, and an entry of another category does not apply.
    b.e.pass.splist[2].latest = static_cast<Word>(b.now(POS) - 562);
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    b.e.pass.splist[2] = {b.ARTIST, 'B', static_cast<Word>(b.now(POS)), 0};
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
}

TEST(Stages, SpecialArtistWindowHoldsForItsCandidateOnly) {
    RuleBench b;
    b.priority(27, 5);
    b.priority(24, 5);
    b.policy(5, 6);
    b.priority(23, 0);
    b.e.hour.relaxed_artist_window = 5;
    b.e.pass.splist[1] = {b.ARTIST, '*', 0, 0};
    FMTTAB.special_limit[1] = 150;
    b.put(b.HOUR, POS + 10, 20, b.ARTIST);  // 30 minutes on
    EXPECT_EQ(b.judge(POS).rule, 27);
    EXPECT_EQ(b.e.hour.relaxed_artist_window, 5);
    b.e.pass.splist[1].artist = 0;  // the next candidate is no special artist: the hour's window holds
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
}

TEST(Stages, ClockSoundRequests) {
    struct Row {
        const char* request;
        const char* codes;
        bool passes;
    };
    for (const Row& row : {Row{"R ", "AR", true}, Row{"R ", "AB", false}, Row{"NR", "AB", true}, Row{"NR", "AR", false},
                           Row{"N ", "AB", false}, Row{"N ", "NB", true}}) {
        RuleBench b;
        b.priority(32, 5);
        b.at(b.HOUR, POS).SNDREQ = Text<2>(row.request);
        b.e.song.sound = Text<4>(row.codes);
        const StageResult r = b.judge(POS);
        EXPECT_EQ(r.status != Status::Rejected, row.passes) << row.request << " " << row.codes;
        if (!row.passes) {
            EXPECT_EQ(b.e.song.role_work, Text<2>(row.request));
        }
    }
    // "II": the artist of the song before.
    RuleBench b;
    b.priority(32, 5);
    b.at(b.HOUR, POS).SNDREQ = Text<2>("II");
    b.e.carts.artist2[40] = b.ARTIST;
    b.e.pass.day_grid.at(POS - 1, b.HOUR) = 40;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    b.e.pass.day_grid.at(POS - 1, b.HOUR) = 41;
    EXPECT_EQ(b.judge(POS).rule, 32);
    EXPECT_EQ(b.judge(1).status, Status::Passed);
}

TEST(Stages, MaximumSeparationRaisesTheTestLevelAndMarksThePosition) {
    RuleBench b;
    b.priority(18, 4);
    b.policy(4, 6);
    b.e.hour.title_window = 30;
    b.put(b.HOUR, POS + 2, 20, 0, b.TITLE);
    FMTTAB.MAXPRI[1] = 4;
    FMTTAB.MAXSEP.days[1] = 2;
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 3 * 480);  // three days ago
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.status, Status::Passed);  // title separation at priority 4 is not tested
    EXPECT_EQ(b.e.search.TSTLVL, 4);
    EXPECT_EQ(b.e.search.MSFLAG, 1);
    EXPECT_EQ(b.at(b.HOUR, POS).POSMRK, '$');
    EXPECT_EQ(b.e.counts.rejections[RULE_MAX_SEPARATION_MARK], 1);
    // A song in a packet is judged in full.
    b.e.search.TSTLVL = 0;
    b.e.song.slot = 3;
    EXPECT_EQ(b.judge(POS).rule, 18);
    EXPECT_EQ(b.at(b.HOUR, POS).POSMRK, 0);
}

TEST(Stages, RejectionLeavesTheSoundLimitsAsTheyWere) {
    const Case& relaxed_sound = cases()[4];
    auto b = bench_for(relaxed_sound, 0);
    const auto limits = FMTTAB.SNDLIM;
    const StageResult r = b->judge(POS);
    EXPECT_EQ(r.rule, 5);
    EXPECT_EQ(FMTTAB.SNDLIM.items, limits.items);
    EXPECT_EQ(b->e.memo.flags.SNDNOT[0], 'R');
}

TEST(Stages, HarmonyFailureNamesTheSideInTheRoleField) {
    RuleBench b;
    b.priority(8, 5);
    b.e.song.role = b.e.song.role_work = Text<2>("LV");
    b.e.song.key_in = 1;
    b.e.song.key_out = 2;
    b.at(b.HOUR, POS - 1).key_out = 8;   // G before: C opens well
    b.at(b.HOUR, POS + 1).key_in = 4;    // D# after: C# closes badly
    const StageResult r = b.judge(POS);
    EXPECT_EQ(r.rule, 8);
    EXPECT_EQ(r.verdict.REJVAL, 4);
    EXPECT_EQ(b.e.song.role_work, Text<2>("OV"));
    // The next judgement starts from the song's own role again.
    b.at(b.HOUR, POS + 1).key_in = 0;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    EXPECT_EQ(b.e.song.role_work, Text<2>("LV"));
    // Songs without keys are not judged.
    b.at(b.HOUR, POS + 1).key_in = 4;
    b.e.song.key_in = b.e.song.key_out = 0;
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
}

TEST(Stages, OpenerOfTheRightLetterShortensTheSongForTheTimingTest) {
    RuleBench b;
    b.priority(31, 5);
    b.priority(RULE_EXACT_TIMING, 5);
    b.at(b.HOUR, POS).opener = 'T';
    b.e.song.opener = 'T';
    b.e.song.length = 260;
    b.e.memo.TIMTGT = {200, 220, 0, 0};
    b.e.search.opener_flag = 'Y';
    EXPECT_EQ(b.judge(POS).status, Status::Passed);
    EXPECT_EQ(b.e.song.length, 210);
}

} // namespace
} // namespace kad
