#pragma once
// The log line of a failed rule, and of a song kicked to the back.

#include "engine/pass_state.h"

namespace kad {

/// Writes the line of a rejection by RULE (1..35, 777 no-repeat, 888 kicked) at POS with its values.
void LNREJ(const Engine& e, int rule, const Verdict& verdict, int pos);

} // namespace kad
