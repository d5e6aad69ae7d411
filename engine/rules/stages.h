#pragma once
// The three test stages a candidate passes through in order, and the no-repeat bitmap.

#include "engine/pass_state.h"

namespace kad {

/// What a stage reports: its status, the failed rule, the rejection kind and the rule's verdict.
struct StageResult {
    Status status = Status::Passed;
    int rule = 0;        ///< 0 when no rule failed; 777 for no-repeat
    int REJKND = -1;     ///< 1 or -1
    Verdict verdict;
};

/// First stage: no-repeat, maximum separation, the clock position's rules and the song's own bans.
StageResult STAGE1(Engine& e, int pos, Word clock_artist);

/// Second stage: flow from the neighbouring songs.
StageResult STAGE2(Engine& e, int pos);

/// Third stage: rotation, separation, sound, timing, audience and harmony.
StageResult STAGE3(Engine& e, int pos);

/// Allocates the no-repeat bitmap for carts 0..MAXCRT; false when memory is short.
bool NRPALC(Pass& pass);

/// Marks the current song in the no-repeat bitmap for the current hour.
void NRPSET(Engine& e);

/// 'F' when the current song was played this week in an hour that the current hour's mask shares.
char NRPTST(const Engine& e);

} // namespace kad
