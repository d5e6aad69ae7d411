#pragma once
// The not-scheduled report: how many clock positions of the newest 11 days are still empty, hour by hour.

namespace kad {

/// The not-scheduled report screen.
void NOSRPT();

}  // namespace kad
