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

}  // namespace kad
