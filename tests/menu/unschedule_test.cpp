// Unscheduling: from the choice typed to the hours emptied, with their histories and lists kept in step.

#include <fstream>
#include <string>

#include "menu/unschedule/unschedule.h"
#include "tests/menu/scheduled_station.h"

namespace kad {
namespace {

class Unschedule : public ScheduledStation {
  protected:
    // Carts 1 and 4 are of category A (pass 1), 5 and 7 of B (pass 2), 8 of C (pass 3).
    const std::vector<Cart> mixed = {1, 5, 8, 4, 7};
};

// Keys that step over the dates or the hours unchanged: Tab leaves each of their two fields.
const std::string same_dates = "\t\t\t\t", same_hours = "\t\t\t\t";

TEST_F(Unschedule, ProposesTheNewestScheduledDay) {
    build_scheduled();
    EXPECT_FALSE(run(UNSKED));
    EXPECT_EQ(fms_get_field("MM1", 1) + "/" + fms_get_field("DD1", 1), " 3/ 1");  // none of 15 days: base - 14
    EXPECT_EQ(fms_get_field("HR1", 1) + fms_get_field("AM1", 1) + fms_get_field("HR2", 1) + fms_get_field("AM2", 1),
              "12M11P");
    EXPECT_EQ(fms_get_field("PASS", 1) + fms_get_field("CAT", 1), " 0*");
    reset();

    schedule(base() - 2, 24, {7});
    EXPECT_FALSE(run(UNSKED));
    EXPECT_EQ(fms_get_field("MM2", 1) + "/" + fms_get_field("DD2", 1), " 3/13");
}

TEST_F(Unschedule, EnterAtOnceEmptiesTheWholeProposedDay) {
    build_scheduled();
    schedule(base() - 3, 1, mixed);
    schedule(base() - 2, 1, mixed);
    schedule(base() - 2, 24, {4, 5});
    type("\r" "U");
    EXPECT_TRUE(run(UNSKED));
    EXPECT_NE(message().find("TRANSACTION COMPLETE"), std::string::npos) << "[" << message() << "]";
    EXPECT_TRUE(hour_carts(base() - 2, 1).empty());
    EXPECT_TRUE(hour_carts(base() - 2, 24).empty());
    EXPECT_EQ(hour_carts(base() - 3, 1), mixed);
    expect_sound();
}

TEST_F(Unschedule, APassOrACategoryChoosesTheSongs) {
    struct Case {
        std::string keys;
        std::vector<Cart> left;
    } cases[] = {
        {"02", {1, 4}},           // pass 2 and later: B and C go
        {"03", {1, 5, 4, 7}},     // pass 3: C alone
        {"00" "B", {1, 8, 4}},    // pass 0, category B
        {"00" " ", {}},           // a blank category is every category
        {"00" "*", {}},
    };
    build_scheduled();
    schedule(base(), 5, mixed);
    const std::string lp = bytes_of(dir.path() / "11LP.DAT"), tune = bytes_of(dir.path() / "11TUNE.DAT");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        std::ofstream(dir.path() / "11LP.DAT", std::ios::binary) << lp;
        std::ofstream(dir.path() / "11TUNE.DAT", std::ios::binary) << tune;
        type(same_dates + same_hours + c.keys + "U");
        EXPECT_TRUE(run(UNSKED)) << screen();
        EXPECT_EQ(hour_carts(base(), 5), c.left);
        expect_sound();
        reset();
    }
}

TEST_F(Unschedule, ARangeRunsFromTheFirstHourToTheLast) {
    build_scheduled();
    for (int h : {19, 20, 24}) schedule(base() - 1, h, {1, 5});
    for (int h : {1, 22, 23}) schedule(base(), h, {8, 4});
    // 14 March 7 PM (hour 20) to 15 March 9 PM (hour 22).
    type("0314" "0315" "07P" "09P" "00" "*" "U");
    EXPECT_TRUE(run(UNSKED));
    EXPECT_EQ(hour_carts(base() - 1, 19), (std::vector<Cart>{1, 5}));
    EXPECT_TRUE(hour_carts(base() - 1, 20).empty());
    EXPECT_TRUE(hour_carts(base() - 1, 24).empty());
    EXPECT_TRUE(hour_carts(base(), 1).empty());
    EXPECT_TRUE(hour_carts(base(), 22).empty());
    EXPECT_EQ(hour_carts(base(), 23), (std::vector<Cart>{8, 4}));
    expect_sound();
}

TEST_F(Unschedule, AChoiceThatIsNotWholeIsRefused) {
    struct Case {
        std::string keys, message;
    } cases[] = {
        {"\t\t" "0314", "END DATE MUST BE GREATER THAN START DATE"},
        {"0312" "0313" "08P" "03A", "END HOUR MUST BE GREATER THAN START HOUR"},  // on any dates
        {same_dates + same_hours + "04", "PASS DOES NOT EXIST"},
        {same_dates + same_hours + "00" "Z", "NOT A VALID CATEGORY"},
        {"\r" "X", "OPTIONS ARE U - UNSCHEDULE, OR R - RETURN"},
        // An entry error stands until the choice is entered through again.
        {"\t\t" "0314" "\r" "U", "SCREEN NOT FILLED IN COMPLETELY, PLEASE CORRECT"},
        // Dates turned round after a reset of the choice: the start after the end.
        {"0314" "0314" "\r" "\x1b" "0315" "\r" "U", "SCREEN NOT FILLED IN COMPLETELY, PLEASE CORRECT"},
    };
    build_scheduled();
    schedule(base(), 1, mixed);
    schedule(base() - 1, 1, mixed);
    const std::string before = station_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        type(c.keys);
        EXPECT_FALSE(run(UNSKED));
        EXPECT_NE(message().find(c.message), std::string::npos) << message();
        reset();
    }
    type("\rR");
    EXPECT_TRUE(run(UNSKED));
    EXPECT_NE(message().find("TRANSACTION COMPLETE"), std::string::npos) << message();
    EXPECT_EQ(station_bytes(), before);
}

TEST_F(Unschedule, EscGoesBackToTheLastFieldOfTheStepBefore) {
    build_scheduled();
    type("0314" "\x1b" "13");  // Esc at the end date's month: back to the start date's day
    EXPECT_FALSE(run(UNSKED));
    EXPECT_EQ(fms_get_field("MM1", 1) + "/" + fms_get_field("DD1", 1), " 3/13");
    reset();

    type("0314" "0315" "\x1b" "14");  // Esc at the start hour: back to the end date's day
    EXPECT_FALSE(run(UNSKED));
    EXPECT_EQ(fms_get_field("MM2", 1) + "/" + fms_get_field("DD2", 1), " 3/14");
    reset();

    type("0314" "0315" "07P" "\x1b" "A");  // Esc at the end hour: back to the start hour's letter
    EXPECT_FALSE(run(UNSKED));
    EXPECT_EQ(fms_get_field("HR1", 1) + fms_get_field("AM1", 1), " 7A");
}

TEST_F(Unschedule, PlayTimeBaseOfAnHour) {
    build_scheduled();
    YMD day_before = day_to_ymd(base() - 1), base_day = day_to_ymd(base());
    EXPECT_EQ(LOGIDX(day_before.year, day_before.month, day_before.day, 5), 5 * 20 + 34 * 480);
    EXPECT_EQ(LOGIDX(base_day.year, base_day.month, base_day.day, 24), 17280);
}

}  // namespace
}  // namespace kad
