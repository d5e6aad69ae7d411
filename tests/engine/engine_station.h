#pragma once
// A tiny station ready for one engine pass: the station's files and a prepared run work file.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "data/position_records.h"
#include "engine/pass_state.h"
#include "tests/support/tiny_station.h"

namespace kad {

/// What the run work file asks of the pass.
struct EngineRun {
    TinyStation station;
    int first_hour = 1, last_hour = 24;
    int positions = 4;                       ///< positions of every hour of the day
    std::map<char, int> quota;               ///< per category letter: positions wanted in each hour
    std::string order;                       ///< letters in scheduling order; empty = the station's order
    bool special = false;                    ///< a special pass: positions reserved by their status letter
    std::map<int, std::string> status;       ///< per hour: 20 status bytes; default '*' everywhere
    Word depth = 500;                        ///< search depth of every list
    char recycle = ' ';                      ///< QCTL byte 2
    std::vector<std::pair<int, QPOS_SHORT>> requests;  ///< (record, short record) overriding a position
};

/// Writes the station, 11TA.DAT and 11QTEST.DAT into the current directory.
void write_engine_run(const EngineRun& run);

/// Opens the run work file and sets the run's log switches (and its log mode, when given) in QOPT; the
/// file stays open.
void set_log_switches(Byte switches, std::optional<Byte> mode = std::nullopt);

/// Closes every unit the pass left open.
void close_station();

/// The carts of hours 1..24 of the run's day as the schedule ring holds them after the pass.
DayGrid scheduled_day(const EngineRun& run);

} // namespace kad
