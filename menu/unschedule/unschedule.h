#pragma once
// Unscheduling: empties the positions of a range of days and hours, of all categories, of one, or of the
// categories of a pass and the passes after it.

namespace kad {

/// The unscheduling screen.
void UNSKED();

}  // namespace kad
