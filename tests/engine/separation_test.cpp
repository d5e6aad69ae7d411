// The separation tests: windows on the grid, distances by time of day, special artists and the
// maximum and minimum separation of a cart.

#include <gtest/gtest.h>

#include <random>

#include "engine/rules/separation.h"
#include "tests/engine/rule_bench.h"

namespace kad {
namespace {

constexpr int POS = 6;

TEST(Separation, ArtistWindowBoundsAndTheFirstPositionOfTheGrid) {
    RuleBench b;
    const Judging in = b.in();
    b.put(-1, 1, 20, b.ARTIST);  // minute 0: a window reaching it ends the walk before it is compared
    EXPECT_EQ(TARTST(in, POS, 1000).result, 'P');
    b.put(-1, 2, 21, b.ARTIST);
    const Verdict v = TARTST(in, POS, 1000);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, b.ARTIST);
    EXPECT_EQ(v.REJDET.time, 3);

    RuleBench c;
    c.e.song.artist2 = 77;
    c.put(c.HOUR + 1, 1, 20).cart = 20;
    c.e.carts.artist2[20] = 77;  // the second artist of another song starts 45 minutes later
    EXPECT_EQ(TARTST(c.in(), POS, 44).result, 'P');
    EXPECT_EQ(TARTST(c.in(), POS, 45).REJVAL, 77);
    EXPECT_EQ(TARTST(c.in(), POS, 0).result, 'P');
}

TEST(Separation, TitleOfAnotherCartAndAlbumOfAnyCart) {
    RuleBench b;
    b.e.hour.title_window = 30;
    const Judging in = b.in();
    b.put(b.HOUR - 1, 18, b.SONG, 0, b.TITLE);  // the candidate's own cart does not count for its title
    EXPECT_EQ(TTITLE(in, POS).result, 'P');
    b.put(b.HOUR - 1, 19, 20, 0, b.TITLE);
    EXPECT_EQ(TTITLE(in, POS).result, 'F');

    RuleBench c;
    c.e.carts.album[c.SONG] = 300;
    c.put(c.HOUR - 1, 18, c.SONG, 0, 0, 300);  // 15:51 to 15:54 before 16:15 of the grid
    const Verdict v = TALBUM(c.in(), POS, 30);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, 21);
    EXPECT_EQ(TALBUM(c.in(), POS, 20).result, 'P');
    // The window ends at the end of the grid.
    c.e.hour.hour = 26;
    c.at(26, 20).start = 1690;
    c.at(26, 20).end = 1693;
    c.put(26, 20, 21, 0, 0, 300);
    EXPECT_EQ(TALBUM(c.in(), 19, 60).result, 'P');
}

TEST(Separation, GroupScanSkipsColumnOneAndReadsTheHoursCountForward) {
    RuleBench b;
    b.e.song.group = 4;
    b.e.hour.positions = b.e.grid.count[b.HOUR + 2] = 4;
    const Judging in = b.in();
    b.at(b.HOUR + 1, 8).group = 4;  // within the window, but past the hour's four positions
    EXPECT_EQ(TGROUP(in, 2, 120).result, 'P');
    b.at(b.HOUR + 1, 3).group = 4;
    EXPECT_EQ(TGROUP(in, 2, 120).result, 'F');

    RuleBench c;
    c.e.song.group = 4;
    c.e.hour.hour = 1;
    c.at(-1, 20).group = 4;
    EXPECT_EQ(TGROUP(c.in(), 1, 200).result, 'P');
    c.at(0, 5).group = 4;
    EXPECT_EQ(TGROUP(c.in(), 1, 200).result, 'F');
    EXPECT_EQ(TGROUP(c.in(), 1, 0).result, 'P');
}

TEST(Separation, LastPlayIsADistanceByTimeOfDay) {
    RuleBench b;
    const Judging in = b.in();
    for (int days : {1, 8}) {
        b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 480 * days - 3);
        const Verdict v = TLASTP(in, b.now(POS), 3);
        EXPECT_EQ(v.result, 'F') << days;
        EXPECT_EQ(v.REJVAL, -3) << days;
    }
    EXPECT_EQ(TLASTP(in, b.now(POS), 2).result, 'P');
    b.e.song.LSTPLY = 0;
    EXPECT_EQ(TLASTP(in, b.now(POS), 400).result, 'P');
}

TEST(Separation, PositionDistanceSkipsThePositionsAnHourDoesNotHave) {
    RuleBench b;
    const Judging in = b.in();
    b.e.grid.count[b.HOUR + 1] = 12;  // the hour before has 12 positions
    // From position 12 of the hour before to position 2 of this hour: 10 positions by index, 2 by play.
    const int before = b.now(2) - 10;
    EXPECT_EQ(POSDST(in, 5, before + 1, b.now(2)).REJVAL, -2);
    EXPECT_EQ(POSDST(in, 0, b.now(2) + 1, b.now(2)).REJVAL, 0);
    EXPECT_EQ(POSDST(in, 0, b.now(2) + 1, b.now(2)).result, 'F');
}

TEST(Separation, YesterdayRulesAndTheirLimits) {
    RuleBench b;
    for (int q : {20, 21, 22}) b.priority(q, 5);
    b.e.pass.comparison.at(POS, b.HOUR) = b.SONG;
    const Judging in = b.in();
    EXPECT_EQ(TYSTWK(in, POS, b.now(POS)).result, 'P');  // a limit of 0 is no limit
    b.policy(8, 1);
    Verdict v = TYSTWK(in, POS, b.now(POS));
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.rule, 20);
    EXPECT_EQ(v.REJVAL, 0);
    b.priority(20, 0);
    EXPECT_EQ(TYSTWK(in, POS, b.now(POS)).result, 'P');
    // Another cart of the artist two positions later yesterday.
    b.e.pass.comparison.at(POS, b.HOUR) = 0;
    b.e.pass.comparison.at(POS + 2, b.HOUR) = 30;
    b.e.carts.artist2[30] = b.ARTIST;
    b.e.carts.artist1[30] = 5;
    b.policy(10, 2);
    v = TYSTWK(in, POS, b.now(POS));
    EXPECT_EQ(v.rule, 22);
    EXPECT_EQ(v.REJVAL, 2);
    b.policy(10, 1);
    EXPECT_EQ(TYSTWK(in, POS, b.now(POS)).result, 'P');
    b.e.carts.title[30] = b.TITLE;
    b.policy(9, 2);
    EXPECT_EQ(TYSTWK(in, POS, b.now(POS)).rule, 21);
    for (int q : {20, 21, 22}) b.priority(q, 2);
    b.e.search.TSTLVL = 2;
    EXPECT_EQ(TYSTWK(in, POS, b.now(POS)).result, 'P');
}

TEST(Separation, IndexedYesterdayWalkFindsWhatTheFullWalkFinds) {
    std::mt19937 draw(7);
    const auto pick = [&](int n) { return static_cast<int>(draw() % static_cast<unsigned>(n)); };
    for (int round = 0; round < 200; ++round) {
        RuleBench b;
        for (int q : {20, 21, 22}) b.priority(q, 1 + pick(3));
        for (int k : {8, 9, 10}) b.policy(k, pick(30));
        for (int k = 20; k < 60; ++k) {
            b.e.carts.artist1[static_cast<std::size_t>(k)] = static_cast<Word>(pick(4) == 0 ? b.ARTIST : 300 + pick(3));
            b.e.carts.artist2[static_cast<std::size_t>(k)] = static_cast<Word>(pick(5) == 0 ? b.ARTIST : pick(2) * 301);
            b.e.carts.title[static_cast<std::size_t>(k)] = static_cast<Word>(pick(6) == 0 ? b.TITLE : 400 + pick(3));
        }
        b.e.song.artist2 = static_cast<Word>(pick(2) * 301);
        for (int h = 1; h <= 24; ++h)
            for (int p = 1; p <= 20; ++p)
                if (pick(3) != 0) b.e.pass.comparison.at(p, h) = static_cast<Word>(pick(8) == 0 ? b.SONG : 20 + pick(40));
        b.e.hour.hour = 1 + pick(24);
        b.e.search.TSTLVL = pick(2);
        const int pos = 1 + pick(20);
        const int now = (b.e.hour.hour - 1) * 20 + b.e.pass.PTBASE - 1 + pos;
        const Verdict walked = TYSTWK(b.in(), pos, now);
        index_comparison_day(b.e);
        const Verdict indexed = TYSTWK(b.in(), pos, now);
        ASSERT_EQ(indexed.result, walked.result) << "round " << round;
        if (walked.failed()) {
            ASSERT_EQ(indexed.rule, walked.rule) << "round " << round;
            ASSERT_EQ(indexed.REJVAL, walked.REJVAL) << "round " << round;
        }
    }
}

TEST(Separation, MaximumSeparation) {
    RuleBench b;
    FMTTAB.MAXSEP.days[1] = 1;
    const Judging in = b.in();
    b.e.song.LSTPLY = 0;
    EXPECT_EQ(TSEPQK(in, POS), 'N');
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 30);  // played today
    EXPECT_EQ(TSEPQK(in, POS), 'N');
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 600);
    EXPECT_EQ(TSEPQK(in, POS), 'Y');
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 470);  // before the day, but not a day away
    EXPECT_EQ(TSEPQK(in, POS), 'N');
    // Within the day: the grid says when the cart last stood there.
    FMTTAB.MAXSEP.days[1] = 0;
    FMTTAB.MAXSEP.hours[1] = 1;
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 100);
    EXPECT_EQ(TSEPQK(in, POS), 'Y');
    b.put(b.HOUR - 1, 15, b.SONG);
    EXPECT_EQ(TSEPQK(in, POS), 'N');
}

TEST(Separation, SpecialArtistEntries) {
    RuleBench b;
    const Judging in = b.in();
    b.e.pass.splist[3] = {b.ARTIST, 'A', static_cast<Word>(b.now(POS) - 100), 0};
    FMTTAB.special_limit[3] = 150;
    Verdict v = TSPART(in, POS);
    EXPECT_EQ(v.result, 'T');
    EXPECT_EQ(v.REJVAL, 50);
    FMTTAB.special_limit[3] = 0;
    b.e.pass.splist[4] = {b.ARTIST, '*', static_cast<Word>(b.now(POS)), 0};
    FMTTAB.special_limit[4] = 2;
    EXPECT_EQ(TSPART(in, POS).result, 'P');  // the first entry that applies ends the test
    b.e.pass.splist[3].artist = 0;
    v = TSPART(in, POS);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, b.ARTIST);
}

TEST(Separation, SpecialArtistOnTheDayBefore) {
    RuleBench b;
    b.e.hour.hour = 1;  // position 1 starts at minute 120
    const Judging in = b.in();
    b.e.carts.artist1[30] = b.ARTIST;
    b.e.pass.comparison.at(3, 22) = 30;
    EXPECT_EQ(TSPDAY(in, 1, 119).result, 'P');  // the window does not reach back before the grid
    const Verdict v = TSPDAY(in, 1, 150);
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJDET.value, 522);
    EXPECT_EQ(v.REJDET.time, 22);
    // Half an hour before the grid reaches back over 1800 seconds of hour 22: nine songs of 210.
    b.e.pass.comparison.at(3, 22) = 0;
    for (int p = 20; p >= 11; --p) b.e.pass.comparison.at(p, 22) = 31;
    b.e.pass.comparison.at(10, 22) = 30;
    EXPECT_EQ(TSPDAY(in, 1, 150).result, 'P');
    b.e.pass.comparison.at(12, 22) = 30;
    EXPECT_EQ(TSPDAY(in, 1, 150).result, 'F');
    // A song known only by its second artist is not matched by songs that have no artist at all.
    b.e.pass.comparison.at(12, 22) = b.e.pass.comparison.at(10, 22) = 0;
    b.e.song.artist1 = 0;
    b.e.song.artist2 = b.ARTIST;
    EXPECT_EQ(TSPDAY(in, 1, 150).result, 'P');
    b.e.pass.comparison.at(12, 22) = 30;
    EXPECT_EQ(TSPDAY(in, 1, 150).REJVAL, b.ARTIST);
}

TEST(Separation, MinimumSeparationChecksPositionsAndThenTheGrid) {
    RuleBench b;
    FMTTAB.MINSEP.hours[1] = 2;
    const Judging in = b.in();
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 39);
    Verdict v = TMINSP(in, POS, b.now(POS));
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, -1);
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 40);
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'P');
    b.put(b.HOUR - 1, 10, b.SONG);  // on the grid, ending 45 minutes before
    v = TMINSP(in, POS, b.now(POS));
    EXPECT_EQ(v.result, 'F');
    EXPECT_EQ(v.REJVAL, 45);
    EXPECT_EQ(b.e.song.LSTPLY, b.now(POS) - 40);
    // Days count by positions alone.
    FMTTAB.MINSEP.hours[1] = 0;
    FMTTAB.MINSEP.days[1] = 1;
    b.e.song.LSTPLY = static_cast<Word>(b.now(POS) - 481);
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'P');
    b.e.song.LSTPLY = 0;
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'P');
}

TEST(Separation, MinimumSeparationLeavesRecycledHoursOut) {
    RuleBench b;
    FMTTAB.MINSEP.hours[1] = 12;
    b.e.pass.control.RCYSW = 'Y';
    b.e.pass.control.letter46 = 'N';
    b.e.pass.options.RCYCAT[1] = '*';
    b.e.pass.options.RCYHRS[1] = 10;
    b.e.pass.options.RCYHRS[2] = 12;
    const Judging in = b.in();
    EXPECT_EQ(MSPWIN(in, 13), 'Y');
    EXPECT_EQ(MSPWIN(in, 15), 'N');
    // Last played in hour 11 of the day, which was recycled; no earlier play of the cart is known.
    b.e.song.LSTPLY = static_cast<Word>((11 - 1) * 20 + b.e.pass.PTBASE + 4);
    const LastPlay last = MSPLST(in);
    EXPECT_EQ(last.result, 'Y');
    b.put(11, 5, b.SONG);
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'P');
    b.put(13, 5, b.SONG);
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'F');
    // An earlier play in the day's grid gives the last play the test uses.
    b.e.pass.day_grid.at(7, 9) = static_cast<Word>(b.SONG);
    const LastPlay earlier = MSPLST(in);
    EXPECT_EQ(earlier.result, 'N');
    EXPECT_EQ(earlier.LSTPLY, (9 - 1) * 20 + b.e.pass.PTBASE - 1 + 7);
    // A first recycled hour past the day's end searches the day's own hours only.
    b.e.pass.day_grid.at(7, 9) = 0;
    b.e.pass.day_grid.at(20, 1) = static_cast<Word>(b.SONG);
    b.e.pass.options.RCYHRS[1] = b.e.pass.options.RCYHRS[2] = 26;
    b.e.song.LSTPLY = static_cast<Word>(25 * 20 + b.e.pass.PTBASE + 4);
    EXPECT_EQ(MSPLST(in).LSTPLY, b.e.pass.PTBASE - 1 + 20);
    b.e.pass.options.RCYHRS[1] = 10;
    b.e.pass.options.RCYHRS[2] = 12;
    // Inside the recycled hours with byte 47 'N' every song passes.
    b.e.pass.control.letter47 = 'N';
    b.e.hour.hour = 11;
    EXPECT_EQ(TMINSP(in, POS, b.now(POS)).result, 'P');
}

} // namespace
} // namespace kad
