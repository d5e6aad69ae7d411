#pragma once
// The rotation of a category: candidates from the head of a level's list and along the chain, the
// choice of the first level, and appending a song at the tail.

#include "engine/pass_state.h"

namespace kad {

/// The first candidate of the current category at the current level; "*" steps into further levels.
Cart NXTCRT(Engine& e, char mode);

/// The next candidate after the current song, across packets and into the next level up to LEVEL.
Cart NXTKEY(Engine& e, char level);

/// Chooses the level of a position's first candidate from the hour's shares and picks.
int PICKLV(Engine& e);

/// A level among the flagged ones, rotating with the run's day and shifted by OFFSET.
int LVSTRT(const Engine& e, const std::array<bool, 3>& flags, int offset);

/// Appends the current song at the tail of its list; PLAYED records the play at the current position.
void TOBACK(Engine& e, bool played);

/// Kicks the category's songs to the back once, at their hour; CART is the head of the current level.
void KICKBK(Engine& e, Cart cart);

} // namespace kad
