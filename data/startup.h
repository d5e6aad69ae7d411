#pragma once
// How the programs start: the screen start-up that every program runs, and the common start-up of the
// editor and of the menu's reconciliation, not-scheduled report, unscheduling and category sequence list.

namespace kad {

/// Opens 11LP.DAT, reads the set-up (which gives the screen layer its settings) and starts the forms in
/// the station's colour.
void SCRINI();

/// Reads the set-up, reopens the console with Caps Lock on, refuses a system date before 1987 (the program
/// ends), reminds the operator of a backup older than two weeks, opens the names and the songs (shared),
/// the album index in album mode 3, and reads the printer fonts.
void STRTUP();

}  // namespace kad
