#include <gtest/gtest.h>

#include <fstream>

#include "data/position_records.h"
#include "driver/day_reports.h"
#include "screen/printing.h"
#include "screen/settings.h"
#include "tests/driver/run_fixture.h"

namespace kad {
namespace {

class TitlesByArtistTest : public RunFileTest {
  protected:
    void SetUp() override {
        RunFileTest::SetUp();
        SETUP = SETUP_RECORD{};  // no song file: the carts read nothing, whatever an earlier test loaded
    }
    /// Title lines of the report: a play count in columns 29-30.
    int title_lines() {
        auto files = find_files("??????44.PRN");
        if (files.size() != 1) return -1;
        std::ifstream in(dir.path() / files.front());
        int n = 0;
        for (std::string line; std::getline(in, line);)
            if (line.size() >= 30 && line.substr(0, 3) == "   " && line.substr(28, 2) == " 1") ++n;
        return n;
    }
};

// Every play gives a line, however many: the report's tables have no limit that drops one.
TEST_F(TitlesByArtistTest, NoLineIsDropped) {
    struct Case {
        const char* what;
        int hours;
        Word second_artist;
        int lines;
    } cases[] = {
        {"one artist with 120 titles", 6, 0, 120},
        {"480 plays of two artists each", 24, 9, 960},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const std::string& f : find_files("*.PRN")) file_delete(f);
        for (int h = 1; h <= 24; ++h) {
            for (int p = 1; p <= 20; ++p) {
                QPOS_FULL song;
                song.CART = static_cast<Word>((h - 1) * 20 + p);
                song.TITLE = song.CART;
                song.ART1 = 7;
                song.ART2 = c.second_artist;
                song.LENGTH = 180;
                if (h <= c.hours)
                    write_position(qtest_record::hour_position(h, p), song);
                else
                    write_position(qtest_record::hour_position(h, p), QPOS_SHORT{});
            }
        }
        SCRSET.PRTMOD = 2;
        Text<18> name = OPPRT(TITLES_BY_ARTIST_REPORT);
        DAYRPT('S', day_from_ymd(27, 3, 15));
        ENDPRT(name);
        EXPECT_EQ(title_lines(), c.lines);
    }
}

}  // namespace
}  // namespace kad

namespace kad {
namespace {

// Seven plays of one song: five cells on its line, two on a continuation line under the first cell, and
// no separation from gaps of 15 minutes or less.
TEST_F(TitlesByArtistTest, ASeventhPlayGoesOnAContinuationLine) {
    for (int h = 1; h <= 24; ++h)
        for (int p = 1; p <= 20; ++p) write_position(qtest_record::hour_position(h, p), QPOS_SHORT{});
    for (int h = 1; h <= 7; ++h) {
        QPOS_FULL song;
        song.CART = 5;
        song.TITLE = 5;
        song.ART1 = 7;
        write_position(qtest_record::hour_position(h, 1), song);
    }
    QPOS_FULL near;  // two plays in the same minute: no separation
    near.CART = 6;
    near.ART1 = 8;
    write_position(qtest_record::hour_position(9, 1), near);
    near.LENGTH = 0;
    write_position(qtest_record::hour_position(9, 2), near);
    SCRSET.PRTMOD = 2;
    SCRSET.HRSTYL = 0;
    Text<18> name = OPPRT(TITLES_REPORT);
    DAYRPT('T', day_from_ymd(27, 3, 15));
    ENDPRT(name);

    auto files = find_files("??????33.PRN");
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(dir.path() / files.front());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    auto at = [&](std::string_view start) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].size() > 43 && lines[i].substr(43, start.size()) == start) return i;
        return lines.size();
    };
    std::size_t first = at(" 0:00   1:00");
    ASSERT_LT(first + 2, lines.size());
    EXPECT_EQ(lines[first], std::string(35, ' ') + "7  1:00  0:00   1:00   2:00   3:00   4:00");
    EXPECT_EQ(lines[first + 1], std::string(43, ' ') + " 5:00   6:00");
    EXPECT_EQ(lines[first + 2], std::string(35, ' ') + "2        8:00   8:00");
}

}  // namespace
}  // namespace kad
