#pragma once
// A station that cannot be had: another program holds one of its files, or it must be restored first; and,
// on a terminal, a station that fails the work: a damaged or unreadable file, a bad setting, a file that
// cannot be written.
//
// The screens that need the station run that work as a step. When the station is refused, or on a terminal
// the step ends on such an error, the step ends where it stands; the operator reads why on the message
// line, presses Esc, and is back where the step began: the files and windows that the step opened are
// closed again. Off a terminal an error still ends the program with its line and exit code, which the
// scripts that drive it read.

#include <functional>

namespace kad {

/// Runs a step that needs the station; false when the station was refused (StationRefused), or on a
/// terminal when the step ended on a station's error, once the operator has read why and pressed Esc,
/// with what the step opened closed again.
bool station_step(const std::function<void()>& step);

/// Says whether the scheduling run that this program starts is the operator's, chosen from the menu on a
/// terminal, or a script's; the run's programs that follow learn it from run_step.
void mark_run_from_menu(bool from_menu);
/// Runs the work of a program of a scheduling run: as a station step in a run that the operator chose from
/// the menu, so that a failure is read and the operator handed back to the menu (false then); otherwise as
/// it stands, a failure ending the program for the script that started the run.
bool run_step(const std::function<void()>& step);

}  // namespace kad
