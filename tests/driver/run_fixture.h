#pragma once
// A run work file in a temporary station directory, with stand-in programs beside it that do nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>

#include "data/hour_records.h"
#include "data/position_records.h"
#include "data/run_work_file.h"
#include "data/station_files.h"
#include "platform/files.h"
#include "platform/process.h"
#include "tests/screen/print_fixture.h"

namespace kad {

class RunFileTest : public PrintTest {
  protected:
    void SetUp() override {
        PrintTest::SetUp();
        Word failed = 1;
        OPQTST('N', failed);
        ASSERT_EQ(failed, 0);
        // The file holds every record that a run uses.
        std::array<Byte, QTEST_RECORD> zero{};
        file_write(QTEST_UNIT, qtest_record::QPOL, zero);
    }

    /// Puts an executable that does nothing into the program directory.
    void program(const std::string& name) {
        std::filesystem::path file = dir.path() / name;
        std::ofstream(file) << "#!/bin/sh\nexit 0\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    }
    void programs(std::initializer_list<const char*> names) {
        for (const char* n : names) program(n);
    }

    /// Print files of a report number left in the station directory.
    static int print_files(int number) {
        std::string pattern = "??????" + std::to_string(number) + ".PRN";
        return static_cast<int>(find_files(pattern).size());
    }

    /// Sets the hour's positions, group lengths and clock slots (rows of six digits).
    static void hour(int h, int npos, std::initializer_list<int> groups, std::initializer_list<const char*> slots) {
        QHRA hra;
        hra.NPOS = static_cast<Word>(npos);
        write_qtest(qtest_record::QHRA(h), hra);
        QHRCOK cok;
        int g = 1;
        for (int length : groups) cok.groups[g++] = static_cast<Byte>(length);
        write_qtest(qtest_record::QHRCOK(h), cok);
        HOUR_CONTROL control;
        int s = 0;
        for (const char* row : slots) {
            for (int j = 0; j < 6 && row[j] != 0; ++j)
                control.SLOTS[static_cast<std::size_t>(6 * s + j)] = row[j] == '0' ? ' ' : row[j];
            ++s;
        }
        HOUR_CONTROL_BLOCK block{};
        HRCNV('P', block, control, Text<CATEGORIES>());
        write_hour_control(h, block);
    }

    /// A song of type `type` scheduled at position p of grid column c.
    static void scheduled(int column, int p, int type, Word cart = 5) {
        QPOS_FULL song;
        song.CART = cart;
        song.STYPE = static_cast<Byte>(type);
        write_position(qtest_record::QPOS(column, p), song);
    }

    static QHRPOS prepared(int h) {
        QHRPOS r;
        read_qtest(qtest_record::QHRPOS(h), r);
        return r;
    }
};

}  // namespace kad
