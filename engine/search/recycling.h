#pragma once
// Recycling a category's played songs to the front and restoring them, shuffling its chains, and the
// category's separation windows.

#include "engine/pass_state.h"

namespace kad {

/// At the recycle hour: saves the category's order and moves the songs played in the recycled hours to
/// the front of their levels.
void RECYCL(Engine& e);

/// At the restore hour: puts back the order saved in this pass, played songs to the back.
void UNRCYC(Engine& e);

/// Puts the station's packet walk back at the end of a category that was recycled and not restored.
void restore_packet_walk(Engine& e);

/// Reads the chain of (current category, level) into the work table; returns the songs read.
int RDCHN(Engine& e, int level);

/// Rewrites the chain of (current category, level) from the first N work-table entries.
void WRCHN(Engine& e, int level, int n);

/// Orders the work table by last play, packets kept together.
void SRTRUN(std::vector<WorkEntry>& work);

/// Empties the work table.
void CLRWRK(Engine& e);

/// Shuffles the category at its shuffle hour, once, and marks it done in the run options.
void SHFDUE(Engine& e, int hour);

/// Puts the elements of each level chain of the category LETTER into a random order.
void SHUFFL(Engine& e, char letter);

/// A pseudo-random number 1..LIMIT from the additive generator; R is the caller's running value.
int RANDOM(Rotation& rotation, int& r, int limit);
/// RANDOM within a budget of generator steps, shared by the caller's draws; 0 once it is spent.
int RANDOM(Rotation& rotation, int& r, int limit, int& budget);

/// Reloads the generator's table with its initial values.
void RNDRST(Rotation& rotation);

/// Sets the current category's title, artist and relaxed-artist windows.
void X5TRIP(Engine& e);

} // namespace kad
