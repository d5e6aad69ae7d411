#pragma once
// The scheduling pass: start-up, run loading, the category, hour and position loops, the end-of-pass
// writes and the orderly end after Ctrl-Break.
//
// A pass schedules the run's day category by category in the order of QORDER, hour by hour and position
// by position, and ends by naming the program to start next. A Ctrl-Break found at a poll unwinds to
// SCHPAS as PassInterrupted, which writes what was placed and starts the main menu.

#include <string>
#include <string_view>

#include "engine/pass_state.h"
#include "screen/runner.h"

namespace kad {

/// Thrown at a poll of the break flag; SCHPAS catches it and ends the pass in order.
struct PassInterrupted {};

/// Runs one pass over the station in the current directory; returns the command that starts the next
/// program ("RUN PADRIM " after a pass, "RUN MAIN " after Ctrl-Break).
Command SCHPAS(Engine& e);

/// Start-up: clears the tables, reads the set-up, opens the files, reads the lists and category set-up,
/// and loads SCHD.TRN when the station's language is not English. A missing file ends the program.
void ENGINI(Engine& e);

/// Run loading: the run records, the day, the log, the hours' records and the category order.
void load_run(Engine& e);

/// Schedules the category whose sequence number is k, when there is one with songs and positions.
void schedule_sequence(Engine& e, int k);

/// Schedules the current category in hour h.
void schedule_hour(Engine& e, int h);

/// Fills the current hour's positions of the current category, search by search.
void fill_positions(Engine& e);

/// The end of a pass: run control, end time, log, position table, positions, days and lists.
void end_pass(Engine& e);

/// The end after Ctrl-Break: everything placed is written but the run control record.
void interrupt_pass(Engine& e);

/// Polls the break flag; throws PassInterrupted when it is set.
void poll_break(const Engine& e);

/// Closes a unit and keeps its file.
void CLSUN2(int unit);

} // namespace kad
