#pragma once
// The category sequence list: prints the rotation of a category and level in its present order, and lets
// the operator give it a new order by number.

namespace kad {

/// The category sequence screen.
void SEQLST();

}  // namespace kad
