#pragma once
// The log line of a failed rule, and of a song kicked to the back.

#include <optional>

#include "engine/log/log_lines.h"
#include "engine/pass_state.h"

namespace kad {

/// Writes the line of a rejection by RULE (1..35, 777 no-repeat, 888 kicked) at POS with its values, when
/// the log's switches and the position-level gate let it through.
void LNREJ(const Engine& e, int rule, const Verdict& verdict, int pos);

/// The line LNREJ writes, whatever the gates say; none for a rule that has no line (36, 37 and others).
/// It keeps every value that its layout puts past column 80.
std::optional<WideLogLine> rejection_line(const Engine& e, int rule, const Verdict& verdict, int pos);

} // namespace kad
