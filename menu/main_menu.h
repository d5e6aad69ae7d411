#pragma once
// The main menu of MAIN and its scheduling menu: what the operator sees first, and where every program of
// the suite comes back to.
//
// The menu never starts another program itself: it returns the command of the program to start in its
// place, and main hands that to the runner. So a test can go from keys to the command that would run.

#include <optional>
#include <string_view>

#include "data/records.h"
#include "screen/runner.h"

namespace kad {

/// The station as the menu shows it: the call letters up to their first blank, then "-", the band letter
/// and "M" when there is a band letter ("ABCD-FM").
std::string station_identity(const SETUP_RECORD& setup);

/// The data version as "nn.nn" from its four decimal digits (1136 gives "11.36").
std::string version_text(Word version);

/// Puts the station's identity into the field CALLS of the top window.
void SHWCAL();

/// The main program of MAIN: shows the main menu (or carries out the choice of the command tail first)
/// until the operator ends (nothing returned, the logo left on the screen) or picks a program, whose
/// command is returned.
std::optional<Command> MENU(std::string_view tail);

}  // namespace kad
