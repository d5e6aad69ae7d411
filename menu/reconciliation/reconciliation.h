#pragma once
// Reconciliation: the operator compares an hour's 20 scheduled positions with what was played on air,
// types the carts that were really played, and writes the hour back through the hour update.

namespace kad {

/// The reconciliation screen.
void RECONC();
/// The broadcaster edition's reconciliation screen, which also keeps the length played of each position.
void ZOVRCN();

}  // namespace kad
