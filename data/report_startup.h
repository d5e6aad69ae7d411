#pragma once
// What a program that prints reports of the scheduled day does first, and its two printer fonts.

namespace kad {

/// Report start-up: reads the set-up from 11LP.DAT (already open), reopens the console, opens 11TA.DAT,
/// reads the printer fonts and opens 11TUNE.DAT shared.
void PRTINI();
/// Selects the narrow printer font 'N'.
void FONTN();
/// Selects the normal printer font 'P'.
void FONTP();

} // namespace kad
