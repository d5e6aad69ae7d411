// The category sequence list: from the keys typed to the list printed, the screen shown and the links
// saved; the station stays sound whatever is typed.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/packets.h"
#include "data/songs.h"
#include "data/startup.h"
#include "data/station_files.h"
#include "menu/main_menu.h"
#include "menu/sequence/sequence.h"
#include "platform/fatal.h"
#include "screen/text.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/station_checker.h"

namespace kad {
namespace {

/// A list as it is stored: its elements from the head by forward links and from the tail by backward links.
struct StoredList {
    std::vector<Cart> forward;
    std::vector<Cart> backward;
    Cart head = 0, tail = 0;
};

class SequenceList : public MenuTest {
  protected:
    /// Runs the screen on the queued keys; false when the keys ran out before it ended.
    bool run() {
        try {
            SCRINI();  // as the menu starts
            CLSUNT(LP_UNIT);
            SEQLST();
            return true;
        } catch (const Fatal&) {
            return false;
        }
    }

    StoredList stored(char letter, int level) {
        OPLP();
        OPTUNE();
        IOSTN('R', SETUP);
        LISTS lists;
        IOLIST('R', lists);
        int index = list_index(CATNUM(lists, letter), level);
        StoredList list;
        list.head = lists.heads[index];
        list.tail = lists.tails[index];
        auto links = [](Cart element, bool forward) -> Cart {
            if (is_packet_pointer(element)) {
                int c = 0, l = 0, s = 0;
                UNPKPK(element, c, l, s);
                PACKET p;
                IOPACK('R', c, l, s, p);
                return forward ? p.forward : p.backward;
            }
            SONG song;
            IOTUNE('R', element, song);
            return forward ? song.FP : song.BP;
        };
        for (Cart e = list.head; e != 0 && list.forward.size() < 300; e = links(e, true)) list.forward.push_back(e);
        for (Cart e = list.tail; e != 0 && list.backward.size() < 300; e = links(e, false)) list.backward.insert(list.backward.begin(), e);
        file_close_range(1, MaxUnit);
        return list;
    }

    std::string station_bytes() { return bytes_of(dir.path() / "11LP.DAT") + bytes_of(dir.path() / "11TUNE.DAT"); }

    void expect_sound() {
        std::vector<std::string> findings = check_station(dir.path());
        EXPECT_TRUE(findings.empty()) << findings_text(findings);
    }

    /// The one print file the screen left.
    std::string printed() {
        std::vector<std::string> files = find_files("*.prn");
        return files.size() == 1 ? bytes_of(dir.path() / files[0]) : "";
    }

    static std::string songs_of(int count, char letter) {
        std::string text = "cart\ttitle\tartist\tcat\tlevel\tlength\n";
        for (int i = 1; i <= count; ++i)
            text += std::to_string(i) + "\tSONG " + std::to_string(i) + "\tARTIST " + std::to_string(i) + "\t" + letter +
                    "\t1\t3:00\n";
        return text;
    }
};

const Cart PACKET_3 = 1 * 10000 + 1 * 100 + 3;  // category A, level 1, slot 3

TEST_F(SequenceList, ATwoElementListIsReversed) {
    build();
    ASSERT_EQ(stored('B', 2).forward, (std::vector<Cart>{5, 7}));
    type("B2" "2\t1\t" "S" "\r");
    EXPECT_TRUE(run()) << screen();

    StoredList list = stored('B', 2);
    EXPECT_EQ(list.head, 7);
    EXPECT_EQ(list.tail, 5);
    EXPECT_EQ(list.forward, (std::vector<Cart>{7, 5}));
    EXPECT_EQ(list.backward, (std::vector<Cart>{7, 5}));
    expect_sound();
}

TEST_F(SequenceList, APacketIsPrintedOnceAndMovesWhole) {
    build();
    ASSERT_EQ(stored('A', 1).forward, (std::vector<Cart>{1, PACKET_3, 4}));
    type("A1" "3\t");
    EXPECT_FALSE(run());
    // The list was printed in its present order, the packet by its first song with its marker.
    std::string print = printed();
    const std::size_t heading = print.find("-C A T E G O R Y    S E Q U E N C E    L I S T");
    ASSERT_NE(heading, std::string::npos) << print;
    const std::size_t line_start = print.rfind('\n', heading) + 1;
    EXPECT_EQ(heading - line_start, 4u) << "the heading starts in column 5";
    EXPECT_EQ(print.substr(line_start + 69, 6), "PAGE 1") << "the page number follows PAGE in columns 74-75";
    EXPECT_NE(print.find("  1    BLUE RIVER"), std::string::npos) << print;
    EXPECT_NE(print.find("  2    GREEN TREE" + std::string(18, ' ') + "PACKET 1 3"), std::string::npos) << print;
    EXPECT_NE(print.find("  3    HELLO"), std::string::npos) << print;
    EXPECT_EQ(print.find("GREEN HILL"), std::string::npos) << print;
    // New position 1 holds element 3, with its title; position 2 is being numbered.
    EXPECT_TRUE(on_screen("  1    3  HELLO")) << screen();
    EXPECT_TRUE(on_screen("  2         ")) << screen();

    key_clear_queue();
    for (const auto& f : find_files("*.prn")) file_delete(f);
    type("A1" "3\t1\t2\t" "S" "\r");
    EXPECT_TRUE(run()) << screen();
    StoredList list = stored('A', 1);
    EXPECT_EQ(list.forward, (std::vector<Cart>{4, 1, PACKET_3}));
    EXPECT_EQ(list.backward, list.forward);
    expect_sound();
}

TEST_F(SequenceList, WrongEntriesAreRefusedAndNothingIsSaved) {
    struct Case {
        std::string keys, message;
    } cases[] = {
        {"Z", "CATEGORY INVALID"},
        {"A4", "LEVEL"},
        {"B2" "0\t", "Not a valid number"},
        {"B2" "3\t", "Not a valid number"},
        {"B2" "2\t2\t", "That number is already given"},
        {"B2" "2\t\rS", "Not every position has a number yet"},
    };
    build();
    const std::string before = station_bytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        key_clear_queue();
        type(c.keys);
        EXPECT_FALSE(run());
        EXPECT_NE(message().find(c.message), std::string::npos) << message();
        while (_fms.open > 0) win_close();
        file_close_range(1, MaxUnit);
    }
    // O and R leave the old order.
    for (std::string keys : {"B2" "2\t1\t" "O" "\r", "B2" "2\t1\t" "R"}) {
        key_clear_queue();
        type(keys);
        EXPECT_TRUE(run()) << keys;
    }
    EXPECT_EQ(station_bytes(), before);
}

TEST_F(SequenceList, EnterAtTheCategoryLeavesForTheSchedulingMenu) {
    build();
    type("4\r5" "\r");
    EXPECT_THROW(MENU(""), Fatal);
    EXPECT_TRUE(on_screen("Set up a scheduling run")) << screen();
    EXPECT_FALSE(on_screen("Category sequence list ──")) << screen();
    EXPECT_FALSE(file_is_open(LP_UNIT));
}

TEST_F(SequenceList, WherePrintingTheListWentStaysInSight) {
    struct Case {
        Word mode;            // the station's print mode; its printer is on port 1
        const char* printer;  // KADENTRA_PRINTER: "" none, "out" a file of the test, "gone" one never writable
        const char* keys;
        const char* shown;
    } cases[] = {
        {2, "", "A1", "REPORT SENT TO PRINT FILE MANAGER"},
        {1, "out", "A1", "The list is printed: type the number of the element for each new position"},
        {1, "", "A1", "NO PRINTER, REPORT KEPT AS PRINT FILE 2E905L22"},
        {1, "gone", "A1\x1b", "PRINTER NOT READY, REPORT KEPT AS PRINT FILE 2E905L22"},
    };
    build({{"station.txt", tiny_station_text()["station.txt"] + "printer = 1\n"}});
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* name : {"PATH", "KADENTRA_NOW", "KADENTRA_PRINTER"}) saved[name] = env_get(name);
    env_set("PATH", (dir.path() / "no spooler").string());
    env_set("KADENTRA_NOW", "2027-03-15T09:05:42");
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + ", printer '" + c.printer + "'");
        for (const auto& f : find_files("*.prn")) file_delete(f);
        OPLP();
        IOSTN('R', SETUP);
        SETUP.PRTMOD = c.mode;
        IOSTN('W', SETUP);
        CLSUNT(LP_UNIT);
        std::string printer = c.printer;
        if (printer.empty()) env_unset("KADENTRA_PRINTER");
        else env_set("KADENTRA_PRINTER", (dir.path() / (printer == "gone" ? "gone/prn" : "out")).string());
        key_clear_queue();
        type(c.keys);
        EXPECT_FALSE(run());  // numbering waits for the first number
        EXPECT_EQ(message().substr(0, std::string(c.shown).size()), c.shown) << screen();
        file_close_range(1, MaxUnit);
        while (_fms.open > 0) win_close();
    }
    for (const auto& [name, value] : saved) {
        if (value) env_set(name, *value);
        else env_unset(name);
    }
}

TEST_F(SequenceList, AListOfOneElementIsTooFew) {
    std::string songs = tiny_station_text()["songs.tsv"];
    build({{"songs.tsv", songs + "8\tSOLO\tEVE EAST\t\tB\t3\t\t3:00\n"
                                 "9\tDUO ONE\tEVE EAST\t\tB\t1\t4\t3:00\n"
                                 "10\tDUO TWO\tEVE EAST\t\tB\t1\t4\t3:00\n"}});
    // A level of one song is refused at once; a packet of two songs is one element, refused once printed.
    type("B3");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("fewer than two elements"), std::string::npos) << message();
    key_clear_queue();
    file_close_range(1, MaxUnit);
    while (_fms.open > 0) win_close();
    type("B1\x1b\r");
    EXPECT_TRUE(run()) << screen();
}

TEST_F(SequenceList, AListThatEndsBeforeItsTailIsNotOffered) {
    build();
    OPLP();
    LISTS lists;
    IOLIST('R', lists);
    lists.tails[list_index(2, 2)] = 5;  // the chain runs on from 5 to 7
    IOLIST('W', lists);
    file_close_range(1, MaxUnit);
    const std::string before = station_bytes();
    type("B2");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("does not end at its recorded tail"), std::string::npos) << message();
    key_clear_queue();
    file_close_range(1, MaxUnit);
    while (_fms.open > 0) win_close();
    type("B2\x1b" "B\r" "S\x1b" "\r");
    EXPECT_TRUE(run()) << screen();
    EXPECT_EQ(station_bytes(), before);
}

TEST_F(SequenceList, MoreThanTwoHundredElementsAreNeverReordered) {
    // 201 songs: refused, and a later S for that list, without a walk, saves nothing.
    build({{"songs.tsv", songs_of(201, 'A')}});
    const std::string before = station_bytes();
    type("A1");
    EXPECT_FALSE(run());
    EXPECT_NE(message().find("more than 200 elements"), std::string::npos) << message();

    key_clear_queue();
    file_close_range(1, MaxUnit);
    while (_fms.open > 0) win_close();
    type("A1\x1b" "A\r" "S\x1b" "\r");
    EXPECT_TRUE(run()) << screen();
    EXPECT_EQ(station_bytes(), before);
}

TEST_F(SequenceList, TwoHundredElementsAreNumberedPageByPage) {
    build({{"songs.tsv", songs_of(200, 'A')}});
    std::string keys = "A1";
    for (int n = 200; n >= 1; --n) keys += std::to_string(n) + "\t";
    type(keys + "\x1b");  // back from the last position to the one before it
    EXPECT_FALSE(run());
    // Positions 181..200 are on the sixth page: 181..198 in column 1, 199 and 200 in column 2.
    EXPECT_TRUE(on_screen("181   20  SONG 20 ")) << screen();
    EXPECT_TRUE(on_screen("199    2  SONG 2 ")) << screen();

    key_clear_queue();
    file_close_range(1, MaxUnit);
    while (_fms.open > 0) win_close();
    for (const auto& f : find_files("*.prn")) file_delete(f);
    type(keys + "S\r");
    EXPECT_TRUE(run());
    StoredList list = stored('A', 1);
    ASSERT_EQ(list.forward.size(), 200u);
    EXPECT_EQ(list.forward.front(), 200);
    EXPECT_EQ(list.forward.back(), 1);
    EXPECT_EQ(list.backward, list.forward);
    expect_sound();
}

}  // namespace
}  // namespace kad
