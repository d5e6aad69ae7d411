/*
 * Builds stations from small text directories and reads the resulting files back, record by
 * record, through the same calls that the programs use. The usual path is write_text,
 * build_station, a change into the new directory and open_station, which also fills the global
 * SETUP that many checks read. The names "text" and "st" are relative, so a TempDir has to exist
 * first and keeps each build in a directory of its own. Where check_station goes over a finished
 * station, the file units are closed before it. The other tests give the builder mistakes or
 * occupied targets and compare its messages, and what is left on disk.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "data/album_index.h"
#include "data/catalog.h"
#include "data/clocks.h"
#include "data/hour_entry.h"
#include "data/hour_update.h"
#include "data/index_sections.h"
#include "data/names.h"
#include "data/packets.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "tests/support/child_program.h"
#include "tests/support/file_takes.h"
#include "tests/support/station_checker.h"
#include "tests/support/temp_dir.h"
#include "tools/station/invented_station.h"
#include "tools/station/station_build.h"

namespace kad {
namespace {

namespace fs = std::filesystem;

// A tiny station: two categories, a packet, a duet, a gap in the carts, an album and a theme.
const std::map<std::string, std::string> TINY = {
    {"station.txt",
     "call letters = KTST\n"
     "dayparts = 6am 10am 3pm 7pm midnight\n"
     "base date = 2026-03-15\n"
     "backup date = 2026-03-14\n"},
    {"categories.txt",
     "[categories]\n"
     "A 1 CURRENT\n"
     "B 2 GOLD\n"
     "[roles]\n"
     "LV LIVE\n"},
    {"songs.tsv",
     "cart\ttitle\tartist\tartist2\talbum\tlabel\tcat\tlevel\tpacket\tlength\tthemes\n"
     "1\tTHE BLUE RIVER SONG\tANNA ASH\t\tRIVER ALBUM\tR001-01\tA\t1\t\t3:30\t\n"
     "2\tGREEN TREE\tBEN BELL\tANNA ASH\tRIVER ALBUM\tR001-02\tA\t1\t3\t4:00\t\n"
     "3\tGREEN TREE\tBEN BELL\t\t\tR002\tA\t1\t3\t4:10\t\n"
     "4\tHELLO\tCARA CROSS\t\t\t\tA\t1\t\t3:00\t\n"
     "5\tCAF\xc3\x89 DAYS\tANNA ASH\t\t\t\tB\t2\t\t3:10\tSUMMER\n"
     "7\tLAST ONE\tDAN DUNN\t\t\t\tB\t2\t\t2:59\t\n"},
    {"themes.txt", "4 SUMMER\n"},
};

/// Writes a text directory: the tiny station with some files replaced.
fs::path write_text(const fs::path& dir, const std::map<std::string, std::string>& changes = {}) {
    fs::create_directories(dir);
    // The changes may also add files that the tiny station lacks, such as week.txt or clocks.txt.
    // A file with an empty body is not written, which is how a test can leave one out.
    auto files = TINY;
    for (const auto& [name, body] : changes) files[name] = body;
    for (const auto& [name, body] : files)
        if (!body.empty()) std::ofstream(dir / name) << body;
    return dir;
}

/// Opens the built station in the current directory as the programs do.
void open_station() {
    OPLP();
    // SETUP is global and holds the values of the station opened last. It stays in memory after
    // the units are closed, so bounds_of(SETUP) can still be used then.
    IOSTN('R', SETUP);
    OPTUNE();
    OPTA();
    OPCLOC();
    OPKAT();
    AlbumRecord header;
    OPALB('O', header);
}

/// The station's daypart boundaries as hour numbers.
DaypartBounds bounds_of(const SETUP_RECORD& setup) {
    // The five boundaries of the dayparts line are taken over in the order in which HRMARK gives
    // them.
    auto b = HRMARK(setup.DPBND, setup.DPMARK);
    return {b[0], b[1], b[2], b[3], b[4]};
}

// Reads the cart's record into a new SONG on each call. A cart number in a gap may be asked for
// too: it comes back with TITLID 0.
SONG song(Cart cart) {
    SONG s;
    IOTUNE('R', cart, s);
    return s;
}

std::string bytes_of(const fs::path& file) {
    // Binary mode keeps line-end translation out of the comparison.
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What the builder says of the sample's text with one file replaced, in a directory of its own; it must
// refuse the text and write no station.
std::string refusal(const std::string& file, const std::string& body) {
    TempDir tmp;
    auto text = write_text("text", {{file, body}});
    // Kept as the result if the build goes through against expectation, so the caller's comparison
    // fails as well and shows which text was accepted.
    std::string said = file + " built: " + body;
    try {
        station::build_station(text, "st");
        ADD_FAILURE() << said;
    } catch (const Fatal& e) {
        said = e.what();
    }
    EXPECT_FALSE(fs::exists("st")) << said;
    return said;
}

TEST(StationBuilder, ListsRunInFileOrderWithPacketsInPlaceOfTheirFirstSong) {
    TempDir tmp;
    station::build_station(write_text("text"), "st");
    fs::current_path("st");
    open_station();
    LISTS lists;
    IOLIST('R', lists);

    // Songs 2 and 3 of category A, level 1, share packet slot 3. In the list the pair is one link,
    // named by this pointer instead of a cart number.
    const Cart packet = packet_pointer(1, 1, 3);
    EXPECT_EQ(lists.letters.str(), "AB");
    EXPECT_EQ(lists.pass[1], 2);
    // Head and tail are carts 1 and 4, as the packet stands between them.
    EXPECT_EQ(lists.heads[list_index(1, 1)], 1);
    EXPECT_EQ(lists.tails[list_index(1, 1)], 4);
    EXPECT_EQ(lists.counts[list_index(1, 1)], 4);  // the packet counts with its two songs
    EXPECT_EQ(lists.heads[list_index(2, 2)], 5);
    EXPECT_EQ(lists.tails[list_index(2, 2)], 7);
    EXPECT_EQ(lists.counts[list_index(2, 2)], 2);
    EXPECT_EQ(lists.counts[list_index(1, 2)], 0);

    // 1 -> packet [2, 3] -> 4
    EXPECT_EQ(song(1).FP, packet);
    EXPECT_EQ(song(1).BP, 0);
    // Inside the packet the first song points back to the packet itself, not to song 1, and the
    // last song's FP is 0. The way onward is kept in the packet's entry, read below: forward to 4
    // and backward to 1.
    EXPECT_EQ(song(2).BP, packet);
    EXPECT_EQ(song(2).FP, 3);
    EXPECT_EQ(song(2).PK, 3);
    EXPECT_EQ(song(3).BP, 2);
    EXPECT_EQ(song(3).FP, 0);
    EXPECT_EQ(song(4).BP, packet);
    EXPECT_EQ(song(4).FP, 0);
    PACKET entry;
    IOPACK('R', 1, 1, 3, entry);
    EXPECT_EQ(entry.first, 2);
    EXPECT_EQ(entry.last, 3);
    EXPECT_EQ(entry.count, 2);
    EXPECT_EQ(entry.forward, 4);
    EXPECT_EQ(entry.backward, 1);
    // A new station has no plays yet.
    EXPECT_EQ(entry.last_play, 0);

    EXPECT_EQ(song(5).FP, 7);
    EXPECT_EQ(song(7).BP, 5);
    EXPECT_EQ(song(6).TITLID, 0);  // the gap is no song
    // 3:10 is stored in seconds: 3 * 60 + 10 = 190.
    EXPECT_EQ(song(5).SNGLEN, 190);
    EXPECT_EQ(song(5).CAT, 'B');
    EXPECT_EQ(song(5).LV, 2);
    // The units are closed so that check_station reads files that the test no longer holds open.
    file_close_range(1, MaxUnit);
    auto findings = check_station(".");
    EXPECT_TRUE(findings.empty()) << findings_text(findings);
}

TEST(StationBuilder, NamesIndexesAlbumAndCatalogAreBuilt) {
    TempDir tmp;
    station::build_station(write_text("text"), "st");
    fs::current_path("st");
    open_station();

    // Song titles first, the album's name after them; a title two songs share has one number.
    EXPECT_EQ(SETUP.MAXCRT, 7);
    // Six songs are in the text, but the count runs to the highest cart, 7, and so takes in the
    // gap at cart 6.
    EXPECT_EQ(SETUP.NSONGS, 7);
    // Five different song titles, GREEN TREE counted once, and the album's name make six. NTKEY
    // stops at the five song titles.
    EXPECT_EQ(SETUP.NT, 6);
    EXPECT_EQ(SETUP.NTKEY, 5);
    EXPECT_EQ(SETUP.NA, 4);
    EXPECT_EQ(SETUP.CALLS.str(), "KTST");
    EXPECT_EQ(SETUP.BASDAT, (std::array<Word, 3>{26, 3, 15}));
    // The backup date is stored as month, day, year, unlike the base date above it, which is year,
    // month, day. Reading one in the other's order gives a wrong date without any error.
    EXPECT_EQ(SETUP.BAKDAT, (std::array<Word, 3>{3, 14, 26}));
    EXPECT_EQ(SETUP.DATVER, DATA_VERSION) << "a station.txt without a data version is of the programs' own";
    EXPECT_EQ(song(2).TITLID, song(3).TITLID);
    Name name;
    IOTITL('R', song(2).TITLID, name);
    EXPECT_EQ(name.str(), "GREEN TREE");
    IOTITL('R', 6, name);
    EXPECT_EQ(name.str(), "RIVER ALBUM");
    IOTITL('R', song(5).TITLID, name);
    EXPECT_EQ(name.str(), "CAF\x90 DAYS");  // the PC's E acute
    IOARTS('R', song(2).ARTID2, name);
    EXPECT_EQ(name.str(), "ANNA ASH");

    // The layout is worked out from MAXCRT and NT, so it can be made only after open_station has
    // read SETUP.
    SectionLayout layout{SETUP.MAXCRT, SETUP.NT};
    SectionRecord buf;
    Word title = 0, album = 0;
    IOLPX2('F', layout, 2, buf, title, album);
    EXPECT_EQ(title, song(2).TITLID);
    EXPECT_EQ(album, 6);
    // HELLO has no album in the text, which is stored as album 0.
    IOLPX2('F', layout, 4, buf, title, album);
    EXPECT_EQ(album, 0);
    // A cart has room for four artists, and places without one hold 0. Cart 2 uses two of them,
    // BEN BELL and ANNA ASH.
    std::array<Word, 4> artists{};
    IOLPX4('F', layout, 2, buf, artists);
    EXPECT_EQ(artists, (std::array<Word, 4>{song(2).ARTID1, song(2).ARTID2, 0, 0}));
    KeyRecord keys;
    IOTIX3('R', layout, 1, keys);
    // The keys are the first letters of BLUE, RIVER and SONG; the leading THE gives none. The
    // three keys of one title stand 170 places apart in the record.
    EXPECT_EQ(keys[0], 'B');  // THE BLUE RIVER SONG
    EXPECT_EQ(keys[170], 'R');
    EXPECT_EQ(keys[340], 'S');

    Cart found = 0;
    // The label R001-02 is looked up in two parts, before and after the dash. A label without a
    // dash, such as R002, is looked up with two blanks as its second part.
    ALBIDX('F', found, Text<4>("R001"), Text<2>("02"), 0);
    EXPECT_EQ(found, 2);
    ALBIDX('F', found, Text<4>("R002"), Text<2>("  "), 0);
    EXPECT_EQ(found, 3);

    SONG_CATALOG slot;
    IOSCAT('R', 5, slot);
    // The catalog slot holds the theme's number from themes.txt, not its name; IOKAT turns 4 into
    // SUMMER. A number that themes.txt does not give reads as blank.
    EXPECT_EQ(slot.themes[1], 4);
    Text<12> theme;
    IOKAT('R', 4, theme);
    EXPECT_EQ(theme.str(), "SUMMER");
    IOKAT('R', 5, theme);
    EXPECT_TRUE(theme.blank());
}

TEST(StationBuilder, FormatsWeekAndClocksAreStored) {
    TempDir tmp;
    // The entries of week.txt are runs of hours: 2*6 1*18 means format 2 for the first six hours
    // of a day and format 1 for the other eighteen, 24 in all. Format 2 starts as a copy of format
    // 1 and changes only what its own lines name.
    station::build_station(
        write_text("text",
                   {{"week.txt", "format all 2*6 1*18\nclock mon-fri 1*24\nclock sat-sun 2*24\n"},
                    {"clocks.txt",
                     "default 3 TOP OF THE HOUR\n"
                     "[clock 1 DAY]\nbreak 0:00 0:10 $03\nA 1 opener=X mood=3P\nB * artist=\"BEN BELL\"\n"
                     "break 20:00 2:30 STOP SET\nA * theme=SUMMER sound=NA timing=T segue=+\n"
                     "[clock 2 NIGHT]\nbreak 0:00 0:10\nB 2\n"},
                    {"formats.txt",
                     "[format 1]\npriorities A B\n23 SAME ARTIST 7 4\n12 9 9\nshares A 60 30 10\ndepth A1 3\n"
                     "minsep B2 1d 2h 30m\n"
                     "[format 2 like 1]\npriorities B\n23 5\n"}}),
        "st");
    fs::current_path("st");
    open_station();

    CATEGORY_SETUP setup;
    IOCAT('R', setup);
    // Hours and days count from 1 here, so 1 is clock hour 0 and 7 is clock hour 6, the first hour
    // after the run of six.
    EXPECT_EQ(format_number(setup, 1, 1), 2);   // clock hour 0
    EXPECT_EQ(format_number(setup, 7, 7), 1);   // clock hour 6, Sunday

    LISTS lists;
    FORMAT_TABLES tables;
    // The number chooses which format IOCTAB reads, so it has to be set before the call.
    tables.number = 2;
    IOCTAB('R', tables);
    IOSECT('R', lists, tables);
    // Format 1 gives rule 23 the priorities 7 for A and 4 for B. Format 2 lists only B in its
    // priorities line, so its 5 replaces B's value while A keeps the copied 7.
    EXPECT_EQ(tables.RULPRI[23][1], 7);
    EXPECT_EQ(tables.RULPRI[23][2], 5);  // changed in the copy
    EXPECT_EQ(tables.RULPRI[12][2], 9);
    EXPECT_EQ(tables.level_share[1][2], 30);
    EXPECT_EQ(lists.depth[list_index(1, 1)], 3);
    EXPECT_EQ(tables.MINSEP.days[list_index(2, 2)], 1);
    EXPECT_EQ(tables.MINSEP.hours[list_index(2, 2)], 2);
    EXPECT_EQ(tables.MINSEP.minutes[list_index(2, 2)], 30);
    EXPECT_EQ(tables.TMPTAB.letter(1, 1), 'Y');  // no flow tables: everything may follow
    EXPECT_EQ(tables.MOODPR, (std::array<Byte, 3>{15, 3, 44}));
    // Without shares and depths the levels share as their songs do, and every song may be tried.
    EXPECT_EQ(tables.level_share[2][1], 0);
    // Both songs of category B are on level 2, so that level gets the whole share, 100, and a
    // depth of 2. A list without songs gets depth 0.
    EXPECT_EQ(tables.level_share[2][2], 100);
    EXPECT_EQ(lists.depth[list_index(2, 2)], 2);
    EXPECT_EQ(lists.depth[list_index(1, 2)], 0);

    ClockTable week;
    IOCHDR('R', week);
    EXPECT_EQ(week[1], 1);
    // The table counts hours from 1, beginning with Monday's first. Five days of 24 hours come
    // before Saturday, so its first hour is entry 121.
    EXPECT_EQ(week[5 * 24 + 1], 2);  // Saturday
    ClockRecord clock;
    char status = ' ';
    IOFLO('R', 1, clock, status);
    // A position takes 16 bytes and p counts from 1, so position 2 begins at byte 16. The blanks
    // are kept in the result, so the comparisons below cover each byte.
    auto entry = [&](int p) { return std::string(reinterpret_cast<const char*>(clock.data()) + 16 * (p - 1), 16); };
    EXPECT_EQ(entry(1), "AX  3P      1   ");
    EXPECT_EQ(entry(2), "B     0002  *   ");  // BEN BELL is artist 2
    // The four bytes that hold an artist's number in position 2 hold T and the theme's number
    // here: SUMMER is theme 4, so T004. The * after the sound code NA is the level given as "any"
    // in the text.
    EXPECT_EQ(entry(3), "A +T  T004NA*   ");
    // Clock 1 has three positions, so the fourth is blank.
    EXPECT_EQ(entry(4)[0], ' ');
    // Two digits for each break tell how many positions follow it: two after the break at 0:00,
    // one after the break at 20:00, and 00 where no break stands.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(clock.data()) + 377, 24), "020100000000000000000000");

    ClockRecord breaks;
    file_read(CLOCKS_UNIT, break_list_record(1), breaks);
    auto first = break_entry(breaks, 1);
    auto second = break_entry(breaks, 2);
    // Stops here if either entry is absent, because the lines below dereference both.
    ASSERT_TRUE(first && second);
    // The break keeps only the reference $03. The wording belongs to the default text of that
    // number, which is read from its own record further down.
    EXPECT_EQ(first->text.str(), "$03");
    EXPECT_EQ(second->start, 20 * 60);
    // 2:30 is stored as 150 seconds.
    EXPECT_EQ(second->length, 150);
    EXPECT_EQ(second->text.str(), "STOP SET");
    ClockRecord text;
    file_read(CLOCKS_UNIT, break_text_record(3), text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.data()), 15), "TOP OF THE HOUR");
}

TEST(StationBuilder, NeverWritesIntoAStation) {
    TempDir tmp;
    auto text = write_text("text");
    station::build_station(text, "st");
    auto before = bytes_of("st/11TUNE.DAT");
    // The new text is a valid one, so the refusal can only come from the station that already
    // stands in the target.
    write_text("text", {{"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\tlength\n9\tOTHER\tSOMEONE\tA\t1\t3:00\n"}});
    try {
        station::build_station(text, "st");
        FAIL() << "a second build went through";
    } catch (const Fatal& e) {
        EXPECT_NE(std::string(e.what()).find("already holds a station"), std::string::npos) << e.what();
    }
    EXPECT_EQ(bytes_of("st/11TUNE.DAT"), before);
    // The refused build must not leave its own working entry behind in the station either.
    EXPECT_FALSE(fs::exists("st/.mkstation-building"));
}

TEST(StationBuilder, AMistakeIsNamedByFileAndLineAndNothingIsWritten) {
    struct Case {
        std::string file, body, message;
    };
    std::string crowded = "[clock 1 X]\nbreak 0:00 0:10\n";
    for (int p = 1; p <= 21; ++p) crowded += "A 1\n";
    const Case cases[] = {
        {"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\tlength\n1\tA\tB\tZ\t1\t3:00\n",
         "songs.tsv:2: \"Z\" is no category"},
        {"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\tlength\n1\tA\tB\tA\t1\t3:00\n1\tC\tD\tA\t1\t3:00\n",
         "songs.tsv:3: cart 1 is also on line 2"},
        {"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\tpacket\tlength\n1\tA\tB\tA\t2\t36\t3:00\n",
         "songs.tsv:2: packet slots above 35 hold level 1 songs only"},
        {"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\tlength\n1\tA\tB\tA\t1\t3:75\n",
         "songs.tsv:2: the length has more than 59 seconds"},
        {"songs.tsv", "cart\ttitle\tartist\tlabel\tcat\tlevel\tlength\n1\tA\tB\tX1-01\tA\t1\t3:00\n2\tC\tD\tX1-01\tA\t1\t3:00\n",
         "songs.tsv:3: label X1-01 is also on line 2"},
        {"songs.tsv", "cart\ttitle\tartist\tcat\tlevel\n", "songs.tsv:1: the header has no column \"length\""},
        {"station.txt", "call letters = KTST\nbase date = 2026-02-30\n", "station.txt:2: the day of the month"},
        {"station.txt", "colour = C\nshoe size = 9\n", "station.txt:2: unknown setting \"shoe size\""},
        {"categories.txt", "[categories]\nA 1 ONE\nA 1 TWO\n", "categories.txt:3: category A is named twice"},
        {"week.txt", "clock all 1*23\n", "week.txt:1: gives 23 hours"},
        {"week.txt", "clock all 5*24\n", "week.txt:1: clock 5 is not defined"},
        {"clocks.txt", "[clock 1 X]\nA 1\n", "clocks.txt:2: a clock begins with a break"},
        {"clocks.txt", crowded, "clocks.txt:23: a clock has at most 20 positions"},
        {"clocks.txt", "[clock 1 X]\nbreak 0:00 0:10\nA 1 artist=NOBODY\n", "clocks.txt:3: artist \"NOBODY\" sings no song"},
        {"formats.txt", "[format 1]\npriorities A B\n3 TEMPO 1 2\n", "formats.txt:3: rule 3 is MOOD INTENSITY, not TEMPO"},
        {"formats.txt", "[format 1]\npriorities A B\n1 5\n", "formats.txt:3: gives fewer priorities"},
        {"formats.txt", "[format 2 like 1]\n", "formats.txt:1: format 1 must be defined before it is copied"},
        {"formats.txt", "[format 2]\n", "formats.txt: defines no format 1"},
        {"clocks.txt", "[clock 1 X]\nbreak 0:00 0:10 $07\nA 1\n", "clocks.txt:2: default break text $07 is not given"},
        {"themes.txt", "1 A VERY LONG THEME NAME\n", "themes.txt:1: a theme name is at most 12 characters"},
        {"themes.txt", "1 SUMMER\n2 \xe2\x82\xac\n",
         "themes.txt:2: holds \"\xe2\x82\xac\" (U+20AC), a character that the PC's character set lacks"},
    };
    for (const auto& c : cases) {
        const std::string said = refusal(c.file, c.body);
        // A search limited to position 0 tests whether the message begins this way; what follows
        // it is left open.
        EXPECT_EQ(said.rfind(c.message, 0), 0u) << said;
    }
}

// The tool itself, on a target where something stands under a station file's name or on a length that no
// record holds: one line, the error's exit code, and every entry of the target and around it as it was.
TEST(StationBuilder, TheToolRefusesATargetInTheWayOrALengthTooLongInOneLine) {
    const std::string header = "cart\ttitle\tartist\tcat\tlevel\tlength\n";
    // Ends in the middle of a break line, so that a row can add the length to be tried. That line
    // is the fourth of the file.
    const std::string clock = "[clock 1 X]\nbreak 0:00 0:10\nA 1\nbreak 30:00 ";
    using Plant = std::function<void(const fs::path&)>;
    auto directory = [](const char* name) -> Plant {
        // The name is captured by value, because the function is called long after directory has
        // returned.
        return [=](const fs::path& st) { fs::create_directory(st / name); };
    };
    auto in_the_way = [](const std::string& kind, const std::string& name) {
        // Begins with a blank, which is the sign for the loop below to put the target's path in
        // front.
        return " holds " + kind + " named " + name + ", where a station file goes; it is left as it is";
    };
    struct Row {
        std::string what;
        Plant plant;  // into st/, made beforehand; none: no st/ at all
        std::map<std::string, std::string> changes;
        std::string says;  // after "mkstation: ", the target's path first where it begins with a blank
    };
    // The names are also tried in small letters, since 11tune.dat stands in the way of 11TUNE.DAT
    // just as well. Of the lengths, 35791394:08 is 2147483648 seconds, one more than a 32-bit int
    // holds, and 99999999:33 is 5999999973. Neither may wrap round to a value that looks valid.
    const Row rows[] = {
        {"11LP.DAT a directory", directory("11LP.DAT"), {}, in_the_way("a directory", "11LP.DAT")},
        {"11TUNE.DAT a directory", directory("11TUNE.DAT"), {}, in_the_way("a directory", "11TUNE.DAT")},
        {"11TA.DAT a directory", directory("11TA.DAT"), {}, in_the_way("a directory", "11TA.DAT")},
        {"11FONTS.DAT a directory", directory("11FONTS.DAT"), {}, in_the_way("a directory", "11FONTS.DAT")},
        {"a link leading out",
         [](const fs::path& st) { fs::create_symlink("../outside/victim", st / "11LP.DAT"); }, {},
         in_the_way("a link", "11LP.DAT")},
        {"a FIFO, in small letters",
         [](const fs::path& st) { ASSERT_EQ(::mkfifo((st / "11tune.dat").c_str(), 0644), 0); }, {},
         in_the_way("a FIFO", "11tune.dat")},
        {"the run options of a station gone, which a build does not make",
         [](const fs::path& st) { std::ofstream(st / "11runopt.txt") << "not the new station's"; }, {},
         " already holds a station (11RUNOPT.TXT); it is left as it is"},
        {"a recycle file a directory", directory("11RECYC7.DAT"), {}, in_the_way("a directory", "11RECYC7.DAT")},
        {"a song length past a word", nullptr, {{"songs.tsv", header + "1\tA\tB\tA\t1\t35791394:08\n"}},
         "songs.tsv:2: the length is longer than 546:07"},
        {"a song length past an int", nullptr, {{"songs.tsv", header + "1\tA\tB\tA\t1\t99999999:33\n"}},
         "songs.tsv:2: the length is longer than 546:07"},
        {"a break length past an int", nullptr, {{"clocks.txt", clock + "99999999:33\nA 1\n"}},
         "clocks.txt:4: the break length is longer than 99:59"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        TempDir tmp;
        write_text("text", row.changes);
        fs::create_directory("outside");
        // The link in one of the rows leads to this file. It lies outside the target but inside
        // the tree that is compared, so a write through the link would show.
        std::ofstream("outside/victim") << "not the station's";
        // Rows without a plant start with no st at all, so the comparison at the end also shows a
        // target that the tool made and left behind.
        if (row.plant) {
            fs::create_directory("st");
            std::ofstream("st/notes.txt") << "the operator's own";
            row.plant("st");
        }
        // Taken after everything is planted, so only what the tool itself does can differ.
        const auto before = tree_of(".");
        ChildProgram tool({{std::string(KADENTRA_BIN_DIR) + "/mkstation", "text", "st"}, tmp.path(), {}});
        // The tool gets no input, so it cannot sit waiting for an answer.
        tool.close_input();
        const ChildEnd end = tool.wait(30);
        // The exit code and the output mean something only if the tool ended by itself.
        ASSERT_FALSE(end.timed_out);
        EXPECT_EQ(end.code, static_cast<int>(ExitCode::Error)) << end.err;
        // The tool is given the relative name st, but its message shows the full path.
        const std::string target = row.says.starts_with(" ") ? (tmp.path() / "st").string() : "";
        // The whole error output is compared, so a second line would fail the row too.
        EXPECT_EQ(end.err, "mkstation: " + target + row.says + "\n");
        EXPECT_EQ(end.out, "");
        EXPECT_EQ(differing(tree_of("."), before), "");
    }
    // The longest length that a record holds is taken.
    TempDir tmp;
    station::build_station(write_text("text", {{"songs.tsv", header + "1\tA\tB\tA\t1\t546:07\n"}}), "st");
    fs::current_path("st");
    open_station();
    // 546 * 60 + 7 = 32767, the largest value of a signed 16-bit word. The refused lengths above
    // are measured against the same 546:07.
    EXPECT_EQ(song(1).SNGLEN, 32767);
    file_close_range(1, MaxUnit);
}

// Texts that would reach the screen, the work sheet and the printer as raw control, or a backup command
// as a redirection, and lines whose mistake lies elsewhere than where it shows: each is named whole, with
// its place, a long value is cut, and what the terminal would not show as a character is quoted as '?'.
TEST(StationBuilder, ATextThatTheStationCannotKeepIsNamedWithItsPlace) {
    const std::string header = "cart\ttitle\tartist\tcat\tlevel\tlength\n";
    std::string e_acutes;  // the PC's byte 90h each, which a quote shows as '?'
    // Each character is two bytes in UTF-8, so the title has 25 characters in 50 bytes. It is
    // refused for being one character over 24, which shows that characters are counted and not
    // bytes.
    for (int i = 0; i < 25; ++i) e_acutes += "\xc3\x89";
    struct Case {
        std::string file, body, message;
    };
    // The literal "\xc2\x9b" "2J" is split because the 2 would otherwise be read as a further hex
    // digit of the escape. The NUL comes from std::string(1, '\0'), since a plain literal would
    // end there when it is joined to the header. A title of 25 characters is quoted whole, one of
    // 5000 is cut to 40 and its length given.
    const Case cases[] = {
        {"songs.tsv", header + "1\tA\x1b[2JB\tANN\tA\t1\t3:00\n", "songs.tsv:2: column \"title\" holds the control character ESC (1Bh)"},
        {"songs.tsv", header + "1\tA\tANN\x07\tA\t1\t3:00\n", "songs.tsv:2: column \"artist\" holds the control character BEL (07h)"},
        {"songs.tsv", header + "1\tA" + std::string(1, '\0') + "\tANN\tA\t1\t3:00\n",
         "songs.tsv:2: column \"title\" holds the control character NUL (00h)"},
        {"songs.tsv", header + "1\tCAF\xe2\x82\xac\tANN\tA\t1\t3:00\n",
         "songs.tsv:2: column \"title\" holds \"\xe2\x82\xac\" (U+20AC), a character that the PC's character set lacks"},
        {"songs.tsv", header + "1\tA\tANN\tA\t1\t3:00\xe2\x99\xaa\n",
         "songs.tsv:2: column \"length\" holds \"\xe2\x99\xaa\" (U+266A), which the PC's character set holds only as "
         "the control code 0Dh"},
        {"songs.tsv", header + "1\tCAF\xe9\tANN\tA\t1\t3:00\n", "songs.tsv:2: column \"title\" holds the byte E9h, which is not UTF-8"},
        {"themes.txt", "1 A\xc2\x9b" "2J\n", "themes.txt:1: holds \"?\" (U+009B), a character that the PC's character set lacks"},
        {"songs.tsv", header + "1\t" + e_acutes + "\tANN\tA\t1\t3:00\n",
         "songs.tsv:2: the title is longer than 24 characters: \"" + std::string(25, '?') + "\""},
        {"categories.txt", "[categories]\nA 1 ONE\x1b\n", "categories.txt:2: holds the control character ESC (1Bh)"},
        {"station.txt", "call letters = K>ZZ\n", "station.txt:1: call letters are one to four letters or digits, not \"K>ZZ\""},
        {"station.txt", "backup drive = >\n", "station.txt:1: the backup drive is a drive letter A to Z, not \">\""},
        {"songs.tsv", header + "1  A  ANN  A  1  3:00\n",
         "songs.tsv:2: has 1 of the header's 6 columns; the columns are separated by tabs, not blanks"},
        {"songs.tsv", "cart  title\tartist\tcat\tlevel\tlength\n",
         "songs.tsv:1: unknown column \"cart title\"; the columns are separated by tabs, not blanks"},
        {"songs.tsv", header + "1\t" + std::string(5000, 'T') + "\tANN\tA\t1\t3:00\n",
         "songs.tsv:2: the title is longer than 24 characters: \"" + std::string(40, 'T') + "...\" (5000 characters)"},
    };
    // Here the whole message has to match, not just its beginning, so the cut and the quoting are
    // checked too.
    for (const auto& c : cases) EXPECT_EQ(refusal(c.file, c.body), c.message);
}

TEST(StationBuilder, TheSampleBuilds) {
    TempDir tmp;
    auto summary = station::build_station(fs::path(KADENTRA_SOURCE_DIR) / "sample", "st");
    EXPECT_NE(summary.find("464 songs"), std::string::npos) << summary;
    fs::current_path("st");
    open_station();
    LISTS lists;
    IOLIST('R', lists);
    int songs = 0;
    // The lists count from 1. Their sum has to equal the number of songs in the summary, so a song
    // left out of the lists shows here.
    for (int i = 1; i <= LIST_COUNT; ++i) songs += lists.counts[i];
    EXPECT_EQ(songs, 464);
    EXPECT_EQ(SETUP.MAXCRT, 999);
    file_close_range(1, MaxUnit);
    auto findings = check_station(".", {bounds_of(SETUP), true});
    EXPECT_TRUE(findings.empty()) << findings_text(findings);
}

// An invented station builds, holds every song once in its lists and is the same for the same seed.
TEST(StationBuilder, AnInventedStationBuildsTheSameFromTheSameSeed) {
    TempDir tmp;
    // The arguments are the directory, the number of songs and the seed. Directories a and b
    // differ in name only, while c has another seed.
    station::write_invented_station("a", 900, 7);
    station::write_invented_station("b", 900, 7);
    station::write_invented_station("c", 900, 8);
    auto text = [](const char* dir) {
        std::ifstream in(fs::path(dir) / "songs.tsv");
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    EXPECT_EQ(text("a"), text("b"));
    EXPECT_NE(text("a"), text("c"));
    auto summary = station::build_station("a", "st");
    EXPECT_NE(summary.find("900 songs"), std::string::npos) << summary;
    fs::current_path("st");
    open_station();
    LISTS lists;
    IOLIST('R', lists);
    int songs = 0;
    for (int i = 1; i <= LIST_COUNT; ++i) songs += lists.counts[i];
    EXPECT_EQ(songs, 900);
    file_close_range(1, MaxUnit);
    auto findings = check_station(".", {bounds_of(SETUP), true});
    EXPECT_TRUE(findings.empty()) << findings_text(findings);
    // One song more than the generator accepts has to end in an error.
    EXPECT_THROW(station::write_invented_station("d", 7501, 1), Fatal);
}

// The sample as the programs will use it: hours filled from its songs and then changed again, newest
// days most, through the hour update.
TEST(StationBuilder, TheSampleStaysSoundThroughHourEdits) {
    TempDir tmp;
    station::build_station(fs::path(KADENTRA_SOURCE_DIR) / "sample", "st");
    fs::current_path("st");
    open_station();
    LISTS lists;
    IOLIST('R', lists);
    std::vector<Cart> carts;
    // Gaps in the cart numbers are left out, so the random choices below pick from real songs
    // only.
    for (Cart c = 1; c <= SETUP.MAXCRT; ++c)
        if (song(c).TITLID != 0) carts.push_back(c);
    const HistoryWindow window{day_from_ymd(SETUP.BASDAT[0], SETUP.BASDAT[1], SETUP.BASDAT[2]), bounds_of(SETUP)};
    SPLIST_TABLE splist;
    std::vector<std::string> console;
    // Lines that would go to the console are collected and must come to none. The sink refers to
    // the local vector, so it is taken away again after the loop, before the vector is gone.
    set_console_sink([&](std::string_view line) { console.emplace_back(line); });
    // The fixed seed makes the edits repeat from run to run, so a failure can be followed again.
    std::mt19937 random(1973);
    std::uniform_int_distribution<std::size_t> any(0, carts.size() - 1);
    // Both ends of these ranges can be drawn, hence POSITIONS - 1 for an index that counts from 0.
    std::uniform_int_distribution<int> day(30, RING_DAYS), hour(1, HOURS), position(0, POSITIONS - 1), kind(0, 3);
    for (int step = 1; step <= 300; ++step) {
        const int k = day(random), h = hour(random);
        const YMD date = day_to_ymd(window_day_number(window, k));
        DayGrid grid;
        HourTables tables;
        IODAY('R', date.year, date.month, date.day, grid, tables);
        HourCarts carts_now{};
        // The grid counts positions from 1 and the array from 0.
        for (int p = 1; p <= POSITIONS; ++p) carts_now[static_cast<std::size_t>(p - 1)] = grid.at(p, h);
        HourCarts next = carts_now;
        // The first visit to an hour fills 14 positions, which gives later visits something to
        // edit. An hour is filled anew if edits have emptied it.
        if (std::all_of(next.begin(), next.end(), [](Word c) { return c == 0; })) {
            for (int p = 0; p < 14; ++p) next[static_cast<std::size_t>(p)] = static_cast<Word>(carts[any(random)]);
        } else {
            auto& a = next[static_cast<std::size_t>(position(random))];
            auto& b = next[static_cast<std::size_t>(position(random))];
            // The four edits put in another song, clear a position, swap two, or copy one so that
            // a cart can stand twice in the hour. Both references may name the same position; a
            // swap or copy then changes nothing, and the update gets the hour as it was.
            switch (kind(random)) {
                case 0: a = static_cast<Word>(carts[any(random)]); break;
                case 1: a = 0; break;
                case 2: std::swap(a, b); break;
                default: b = a; break;
            }
        }
        HourUpdate work{song_file_store(), lists, splist, window, {date.year, date.month, date.day, h}};
        // The second argument is the number of the hour's last position, counted from 1 through
        // the window: POSITIONS for day 1, hour 1. The hour's old contents go in with grid and the
        // new ones with next.
        HRCHG(work, (k - 1) * PLAYS_PER_DAY + h * POSITIONS, grid, next, tables);
    }
    set_console_sink(nullptr);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(console.empty()) << console.front();
    int played = 0;
    // Each comparison adds 1 for a cart with at least one play. The bound of 200 shows that the
    // edits reached many songs, so the check that follows has real history to go through.
    for (Cart c : carts) played += song(c).PLAYS > 0;
    EXPECT_GT(played, 200);
    file_close_range(1, MaxUnit);
    auto findings = check_station(".", {bounds_of(SETUP), true});
    EXPECT_TRUE(findings.empty()) << findings_text(findings);
}

}  // namespace
}  // namespace kad
