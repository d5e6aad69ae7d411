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

/// A rule, a bench that breaks it at POS, the nearest bench that does not, and the log line of the
/// rejection (album code "AB12", every priority 5, test level 0).
struct Case {
    int rule;
    AtLevel at_level;
    std::function<void(RuleBench&)> breaks;
    std::function<void(RuleBench&)> edge;  ///< applied after BREAKS: the fault just out of reach
    const char* line;
};

/// The head of every line but the daypart's: album, category, level, priority 5 and position 6.
#define HEAD " AB12 A 1 FAILED 5 POSITION  6 "

const std::vector<Case>& cases() {
    // Positions are three minutes long: POS starts at minute 915 of the grid and ends at 918.
    static const std::vector<Case> table{
        {1, AtLevel::Dropped,
         [](RuleBench& b) {
             FMTTAB.TMPTAB.put(1, 1, 'N');
             b.at(b.HOUR, POS - 1).tempo = 1;
             b.e.song.tempo = 1;
         },
         [](RuleBench& b) {  // a flow break at the position cuts the song before it off
             b.e.pass.options.RUNOPT = 'N';
             b.at(b.HOUR, POS).mark = '*';
         },
         HEAD "TEMPO SS"},
        {2, AtLevel::Dropped,
         [](RuleBench& b) {
             b.priority(1, 0);
             FMTTAB.TMPTAB.put(1, 1, 'B');
             b.at(b.HOUR, POS - 1).tempo = 1;
             b.e.song.tempo = 1;
         },
         [](RuleBench&) { FMTTAB.TMPTAB.put(1, 1, 'N'); },  // only 'B' forbids once relaxed
         HEAD "RELAXED TEMPO SS"},
        {3, AtLevel::Dropped,
         [](RuleBench& b) {
             b.e.memo.flags.MOODOK = Text<5>("YYYYN");
             b.e.song.mood = 5;
         },
         [](RuleBench& b) { b.e.song.mood = 0; },  // a song without a mood is not judged
         HEAD "MOOD INTENSITY 5"},
        {4, AtLevel::Dropped,
         [](RuleBench& b) {  // the code recurs at the last position that starts within 30 minutes of POS's end
             FMTTAB.SNDLIM['R' - 'A' + 1] = 30;
             b.e.song.sound = b.e.song.sound_work = Text<4>("AR");
             b.put(b.HOUR, 17, 20).sound = Text<4>("BR");
         },
         [](RuleBench& b) {
             b.at(b.HOUR, 17).sound = Text<4>();
             b.put(b.HOUR, 18, 20).sound = Text<4>("BR");
         },
         HEAD "SOUND CODE 2 AR"},
        {5, AtLevel::Dropped,
         [](RuleBench& b) {
             b.priority(4, 0);
             FMTTAB.SNDLMR['R' - 'A' + 1] = 30;
             b.e.song.sound = b.e.song.sound_work = Text<4>("R");
             b.put(b.HOUR, POS + 1, 20).sound = Text<4>("AR");
         },
         [](RuleBench&) {  // the strict limits stand aside
             FMTTAB.SNDLMR['R' - 'A' + 1] = 0;
             FMTTAB.SNDLIM['R' - 'A' + 1] = 30;
         },
         HEAD "RELAXED SOUND CODE 1 R"},
        {6, AtLevel::Dropped,
         [](RuleBench& b) {
             FMTTAB.ROLTAB[1] = {Text<2>("LV"), 1};
             b.e.song.role = b.e.song.role_work = Text<2>("LV");
             b.put(b.HOUR, POS - 1, 20).role = Text<2>("LV");
         },
         [](RuleBench&) { FMTTAB.ROLTAB[1].limit = 2; },
         HEAD "TOO MANY SAME ROLE LV"},
        {7, AtLevel::Dropped,
         [](RuleBench& b) {
             FMTTAB.TYPTAB.put(1, 2, 1);
             b.at(b.HOUR, POS - 1).type = 1;
             b.e.song.type = 2;
         },
         [](RuleBench& b) {  // type 1 may not come before type 2; after it, it may
             b.at(b.HOUR, POS - 1).type = 0;
             b.at(b.HOUR, POS + 1).type = 1;
         },
         HEAD "TYPE SEQUENCING 2"},
        {8, AtLevel::Dropped,
         [](RuleBench& b) {
             b.at(b.HOUR, POS - 1).key_out = 1;
             b.e.song.key_in = 2;
         },
         [](RuleBench& b) { b.e.song.key_in = 22; },  // A minor, the relative key of C major
         HEAD "PERFECT HARMONY; SONG BEGINS/AFTER   C#M/C M"},
        {9, AtLevel::Dropped,
         [](RuleBench& b) {
             b.priority(8, 0);
             b.at(b.HOUR, POS - 1).key_out = 1;
             b.e.song.key_in = 1;  // the reasonable set leaves out the key itself
         },
         [](RuleBench& b) { b.e.song.key_in = 3; },
         HEAD "REASONABLE HARMONY; SONG BEGINS/AFTER   C M/C M"},
        {10, AtLevel::Dropped,
         [](RuleBench& b) {  // audience 1, age group 1: three digits 2 + 0 + 0 below the minimum 3
             FMTTAB.audience_minimum[1] = 3;
             b.e.song.target[0][0] = 2;
         },
         [](RuleBench& b) { b.e.song.target[0][0] = 3; },
         HEAD "INADEQUATE APPEAL FOR MEN  <18"},
        {11, AtLevel::Dropped,
         [](RuleBench& b) {
             b.e.memo.flags.TEMPOK[14] = 'N';  // opening timbre 1
             b.e.song.timbre = 1;
         },
         [](RuleBench& b) { b.e.song.timbre = 6; },  // opens with timbre 2, closes with 1
         HEAD "TIMBRE 11"},
        {12, AtLevel::Kept, [](RuleBench& b) { b.e.song.HRMASK[1] = 0x04; },  // hour 14: bit 6 of hours 9-16
         [](RuleBench& b) { b.e.song.HRMASK[1] = 0x02; },                    // hour 15
         " AB12 A 1 FAILED AT POSITION  6 DAYPARTED OUT OF THIS HOUR"},
        {13, AtLevel::Dropped,
         [](RuleBench& b) {
             FMTTAB.conditional_daypart.put(1, 1, 'N');
             b.e.pass.day_grid.at(3, 6) = b.SONG;
         },
         [](RuleBench& b) {
             b.e.pass.day_grid.at(3, 6) = 0;
             b.e.pass.day_grid.at(3, 7) = b.SONG;
         },
         HEAD "CONDITIONAL DAYPART"},
        {14, AtLevel::Relaxed,
         [](RuleBench& b) {
             b.policy(1, 2);
             b.e.song.DPROT = 2000;
         },
         [](RuleBench& b) { b.e.song.DPROT = 3120; },  // daypart 2 is the third play back
         HEAD "DAYPART ROTATION 2 2000"},
        {15, AtLevel::Relaxed,
         [](RuleBench& b) {
             b.policy(2, 2);
             b.e.song.HRROT[1] = 5000;  // hour 14 is the fifth hour of daypart 2
         },
         [](RuleBench& b) { b.e.song.HRROT[1] = 1150; },
         HEAD "HOUR ROTATION 5 5000"},
        {16, AtLevel::Dropped,
         [](RuleBench& b) {  // 1 day 2 hours: 520 positions; the last play is 500 away
             FMTTAB.MINSEP.days[1] = 1;
             FMTTAB.MINSEP.hours[1] = 2;
             b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 500);
         },
         [](RuleBench& b) { b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 520); },
         HEAD "MINIMUM SEPARATION;  1 DAYS  1 HOURS AWAY"},
        {17, AtLevel::Dropped,
         [](RuleBench& b) {  // a day and five positions ago: five positions by time of day
             b.policy(11, 5);
             b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 485);
         },
         [](RuleBench& b) { b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 486); },
         HEAD "CART LAST PLAYED WITHIN     -5"},
        {18, AtLevel::Dropped,
         [](RuleBench& b) {  // 30 minutes on: the position starting at minute 945
             b.policy(4, 6);
             b.e.hour.title_window = 30;
             b.put(b.HOUR, POS + 10, 20, 0, b.TITLE);
         },
         [](RuleBench& b) {
             b.put(b.HOUR, POS + 10, 0);
             b.put(b.HOUR, POS + 11, 20, 0, b.TITLE);
         },
         HEAD "TITLE SEPARATION"},
        {19, AtLevel::Dropped,
         [](RuleBench& b) {  // 30 minutes back: the position of the hour before that ends at minute 885
             b.policy(7, 6);
             b.e.carts.album[b.SONG] = 301;
             b.put(b.HOUR - 1, 15, 20, 0, 0, 301);
         },
         [](RuleBench& b) {
             b.put(b.HOUR - 1, 15, 0);
             b.put(b.HOUR - 1, 14, 20, 0, 0, 301);
         },
         HEAD "ALBUM SEPARATION  0:30"},
        {20, AtLevel::Dropped,
         [](RuleBench& b) {
             b.policy(8, 1);
             b.e.pass.comparison.at(POS + 1, b.HOUR) = b.SONG;
         },
         [](RuleBench& b) {
             b.e.pass.comparison.at(POS + 1, b.HOUR) = 0;
             b.e.pass.comparison.at(POS + 2, b.HOUR) = b.SONG;
         },
         HEAD "CART YESTERDAY WITHIN        1 POSITIONS"},
        {21, AtLevel::Dropped,
         [](RuleBench& b) {
             b.policy(9, 1);
             b.e.carts.title[30] = b.TITLE;
             b.e.pass.comparison.at(POS - 1, b.HOUR) = 30;
         },
         [](RuleBench& b) {
             b.e.pass.comparison.at(POS - 1, b.HOUR) = 0;
             b.e.pass.comparison.at(POS - 2, b.HOUR) = 30;
         },
         HEAD "TITLE YESTERDAY WITHIN      -1 POSITIONS"},
        {22, AtLevel::Dropped,
         [](RuleBench& b) {
             b.policy(10, 1);
             b.e.carts.artist1[30] = b.ARTIST;
             b.e.pass.comparison.at(POS, b.HOUR) = 30;
         },
         [](RuleBench& b) {
             b.e.pass.comparison.at(POS, b.HOUR) = 0;
             b.e.pass.comparison.at(POS + 2, b.HOUR) = 30;
         },
         HEAD "ARTIST YESTERDAY WITHIN      0 POSITIONS"},
        {23, AtLevel::Dropped,
         [](RuleBench& b) {
             b.policy(5, 6);
             b.e.hour.artist_window = 30;
             b.put(b.HOUR, POS + 10, 20, b.ARTIST);
         },
         [](RuleBench& b) {
             b.put(b.HOUR, POS + 10, 0);
             b.put(b.HOUR, POS + 11, 20, b.ARTIST);
         },
         // Without an artists file the label is blank; the time is that of the conflicting play.
         HEAD "SAME ARTIST                      13:45"},
        {24, AtLevel::Dropped,
         [](RuleBench& b) {
             b.priority(23, 0);
             b.policy(5, 6);
             b.e.hour.relaxed_artist_window = 30;
             b.put(b.HOUR, POS + 10, 20, b.ARTIST);
         },
         [](RuleBench& b) {
             b.put(b.HOUR, POS + 10, 0);
             b.put(b.HOUR, POS + 11, 20, b.ARTIST);
         },
         HEAD "RELAXED ARTIST                      13:45"},
        {25, AtLevel::Dropped,
         [](RuleBench& b) {  // 30 minutes from POS's end: the position starting at minute 948
             FMTTAB.GRPWIN[3].strict = 30;
             b.e.song.group = 3;
             b.at(b.HOUR, 17).group = 3;
         },
         [](RuleBench& b) {
             b.at(b.HOUR, 17).group = 0;
             b.at(b.HOUR, 18).group = 3;
         },
         HEAD "ARTIST GROUP C"},
        {26, AtLevel::Dropped,
         [](RuleBench& b) {  // 20 minutes from POS's end: the position starting at minute 936
             b.priority(25, 0);
             FMTTAB.GRPWIN[3] = {30, 20};
             b.e.song.group = 3;
             b.at(b.HOUR, 13).group = 3;
         },
         [](RuleBench& b) {
             b.at(b.HOUR, 13).group = 0;
             b.at(b.HOUR, 14).group = 3;
         },
         HEAD "RELAXED ARTIST GROUP C"},
        {27, AtLevel::Dropped,
         [](RuleBench& b) {  // a special artist with a relaxed window of 50 minutes: up to minute 965
             b.e.pass.splist[1] = {b.ARTIST, '*', 0, 0};
             FMTTAB.special_limit[1] = 150;
             b.put(b.HOUR + 1, 2, 20, b.ARTIST);
         },
         [](RuleBench& b) {
             b.put(b.HOUR + 1, 2, 0);
             b.put(b.HOUR + 1, 3, 20, b.ARTIST);
         },
         HEAD "SPECIAL ARTIST                     14:03"},
        {28, AtLevel::Relaxed,
         [](RuleBench& b) {  // beyond the window also once relaxed by one step of 30 seconds
             b.e.memo.TIMTGT = {200, 220, 0, 0};
             b.e.song.length = 251;
         },
         [](RuleBench& b) { b.e.song.length = 220; },
         HEAD "EXACT TIMING   251  RANGE  200  220"},
        {29, AtLevel::Dropped,
         [](RuleBench& b) {
             b.e.hour.TGTREQ[0] = 5;
             b.e.song.target[0][0] = 3;
         },
         [](RuleBench& b) { b.e.song.target[0][0] = 5; },
         HEAD "TARGET MARKET"},
        {30, AtLevel::Dropped,
         [](RuleBench& b) {
             b.at(b.HOUR, POS).mood_request = {'3', 'N'};
             b.e.song.mood = 4;
         },
         [](RuleBench& b) { b.e.song.mood = 3; },
         HEAD "CLOCK MOOD, SONG IS 4 ;    THE CLOCK REQUESTS 3 -"},
        {31, AtLevel::Dropped, [](RuleBench& b) { b.at(b.HOUR, POS).opener = 'X'; },
         [](RuleBench& b) { b.e.song.opener = 'B'; }, HEAD "OPENER"},
        {32, AtLevel::Dropped,
         [](RuleBench& b) {
             b.at(b.HOUR, POS).SNDREQ = Text<2>("R");
             b.e.song.sound = Text<4>("A");
         },
         [](RuleBench& b) { b.e.song.sound = Text<4>("AR"); },
         HEAD "CLOCK SOUND CODE R  A"},
        {33, AtLevel::Dropped, [](RuleBench&) {},  // the clock asks for artist 555
         [](RuleBench& b) { b.e.song.artist2 = 555; }, HEAD "CLOCK ARTIST"},
        {35, AtLevel::Dropped,
         [](RuleBench& b) {
             b.priority(3, 0);
             FMTTAB.MOODPR = {3, 3, 0};  // widened: sums 3..9, steps of 1
             b.at(b.HOUR, POS - 2).mood = 1;
             b.at(b.HOUR, POS - 1).mood = 1;
             b.e.song.mood = 5;
         },
         [](RuleBench& b) { b.e.song.mood = 2; },  // a rise of 1 that only the widened limits allow
         " AB12 A 1 FAILED 6 POSITION  6 RELAXED MOOD 5"},
    };
    return table;
}

#undef HEAD

/// A bench with every rule of the case at priority 5 and the case's fault in place.
std::unique_ptr<RuleBench> bench_for(const Case& c, int level) {
    auto b = std::make_unique<RuleBench>();
    for (int q = 1; q <= RULES_STORED; ++q) b->priority(q, 5);
    b->e.song.ALBCOD = Text<4>("AB12");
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

TEST(Stages, EachRulePassesAtTheEdgeOfItsFault) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, 0);
        c.edge(*b);
        const StageResult r = b->judge(POS, clock_artist(c));
        EXPECT_EQ(r.status, Status::Passed) << "rule " << c.rule << " failed " << r.rule;
    }
}

/// The rules whose rejection keeps the song out of the rest of the hour's search.
bool hour_kind(int rule) { return rule >= 12 && rule <= 15; }

TEST(Stages, EachRuleRejectsWithItsNumberAndItsLine) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, 0);
        const StageResult r = b->judge(POS, clock_artist(c));
        EXPECT_EQ(r.status, Status::Rejected) << "rule " << c.rule;
        EXPECT_EQ(r.rule, c.rule);
        EXPECT_EQ(r.REJKND, hour_kind(c.rule) ? 1 : -1) << "rule " << c.rule;
        EXPECT_EQ(b->e.search.RULEPR, reported(c)) << "rule " << c.rule;
        const auto line = rejection_line(b->e, r.rule, r.verdict, POS);
        ASSERT_TRUE(line.has_value()) << "rule " << c.rule;
        EXPECT_EQ(std::string(line->text.trimmed()), c.line) << "rule " << c.rule;
    }
}

TEST(Stages, EachRuleIsDroppedOrRelaxedAtItsPriority) {
    for (const Case& c : cases()) {
        auto b = bench_for(c, reported(c));
        const StageResult r = b->judge(POS, clock_artist(c));
        if (c.at_level == AtLevel::Dropped) {
            EXPECT_EQ(r.status, Status::Passed) << "rule " << c.rule << " failed " << r.rule;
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
            EXPECT_EQ(r.status, Status::Passed) << "rule " << c.rule << " failed " << r.rule;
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
