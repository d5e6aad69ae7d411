#pragma once
// The engine's side of the run work file: loading the run and the day, the log policy, and the position
// records between the file and the position grid.

#include "engine/pass_state.h"

namespace kad {

/// Ends the engine when the run work file does not hold, in full, every record that a pass reads: before
/// anything is written, instead of a pass over records that read as zeros.
void check_run_file();

/// Loads the run: QRUN, QOPT and the day list fix the day, its weekday, play-time base and hours; reads
/// the day grid and the comparison day, and marks the week's plays when no-repeat is on.
void LDRUN(Engine& e);

/// The log switches and print mode from QOPT, and the log policy QPOL when a switch is on.
void RDPOL(Engine& e);

/// The log switches of the current category: the pass's pair, switched off for levels without songs.
void LOGFLG(Engine& e);

/// 'R' reads the positions of the day and its neighbouring hours into the grid; 'W' writes back every
/// position of hours 1-24 that holds a cart.
void IOQDAY(Engine& e, char mode);

/// Loads the per-cart index tables (title, album, artists) for carts 1..MAXCRT.
void LDCIDX(Engine& e);

} // namespace kad
