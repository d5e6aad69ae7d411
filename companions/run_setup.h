#pragma once
// Setting up a scheduling run: the run options the station keeps in a small text file, the moving of the
// history window when a later day is scheduled, and the run work file written from the station's clocks.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/run_work_file.h"
#include "screen/day_numbers.h"

namespace kad {

/// The run options file in the station directory; its name begins with "11" so that backups hold it.
constexpr const char* RUN_OPTIONS_FILE = "11RUNOPT.TXT";

/// A category's fallback for its positions: category letter, level and the drop that starts it.
struct FALLBACK {
    char category = ' ';
    char level = ' ';
    char drop = ' ';
};

/// What the station files have no place for, as the options file gives it (or the defaults).
struct RUN_OPTIONS {
    std::vector<int> passes{3};        ///< pass kinds in their order: 2 ordinary, 3 special
    std::string order;                 ///< category letters in scheduling order; empty = the letter table's
    std::array<int, CATEGORIES> floating{};    ///< floating positions of an hour each category takes
    std::array<int, CATEGORIES> separation{};  ///< separation in positions
    std::array<int, CATEGORIES> most{};        ///< most songs of the category in one group; 0 = no limit
    std::array<FALLBACK, CATEGORIES> fallback{};
    std::array<int, CATEGORIES> shuffle{};     ///< hour at which to shuffle; 0 = none
    std::string recycle;                       ///< letters of the categories recycled
    std::array<int, 4> recycle_hours{};        ///< first and last recycled hour, recycle hour, restore hour
    bool break_windows = false;
    char preparation = 'Y';                    ///< HPMODE
    std::vector<std::string> slots;            ///< clock slots, up to five rows of up to six digits
    Byte log = 1;                              ///< flag value of the scheduling log
    std::array<Byte, 4> reports{1, 1, 1, 1};   ///< work sheet, titles, artists, titles by artist
};

/// Reads the options file of the current directory; defaults when there is none. A bad line ends the
/// program with its line number and what is wrong, before anything is changed.
RUN_OPTIONS read_run_options(const Text<CATEGORIES>& letters);
/// Reads options from text; `error` gets "line N: ..." for the first bad line (options then untouched),
/// the line's words quoted as printable_text shows them.
bool parse_run_options(const std::string& text, const Text<CATEGORIES>& letters, RUN_OPTIONS& options,
                       std::string& error);

/// Why a day cannot be scheduled, or nothing when it can: before the history window, or more than 35
/// days after today; short enough to be read whole on the message line.
std::optional<std::string> day_refused(DayNumber day, DayNumber base, DayNumber today);

/// Moves the history window so that `day` becomes its newest day: the slots of the new days are cleared
/// in both rings, and every stored play time (songs, history links, packets, special artists) moves back,
/// those that leave the window becoming 0. Nothing when the day is not after the base date.
void move_window(DayNumber day);

/// Reads every station record that moving the window and writing the run file read, checks the rotation
/// chains as the run's pass will, and opens the names that the passes read, so that a damaged or missing
/// file ends the set-up before anything changes.
void check_run_inputs();

/// Writes a fresh 11QTEST.DAT for scheduling `day`: the run and day records, the options, the hours from
/// the station's clocks, full records for every cart already in the ring (with the length the engine
/// gives it there) and short ones elsewhere.
void write_run_file(DayNumber day, const RUN_OPTIONS& options);

}  // namespace kad
