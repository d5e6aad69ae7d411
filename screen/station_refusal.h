#pragma once
// A station that cannot be had: another program holds one of its files, or it must be restored first.
//
// The screens that need the station run that work as a step. When the station is refused, the step ends
// where it stands, before anything is written; the operator reads why on the message line, presses Esc,
// and is back where the step began: the files and windows that the step opened are closed again.

#include <functional>

namespace kad {

/// Runs a step that needs the station; false when the station was refused (StationRefused), once the
/// operator has read why and pressed Esc, with what the step opened closed again.
bool station_step(const std::function<void()>& step);

}  // namespace kad
