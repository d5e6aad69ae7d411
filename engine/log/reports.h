#pragma once
// The engine's reports: the category summary, the pattern and rejection reports, the quota lines, the
// end-time lines and the table of the day's positions.

#include <string>

#include "engine/log/log_lines.h"
#include "engine/pass_state.h"

namespace kad {

/// The category summary; true when it stopped after its counts (no rejections, nothing unscheduled).
bool SUMMRY(Engine& e);
/// The pattern report of the seven mismatch counts.
void PATCNT(Engine& e);
/// The mood, tempo and sound-code rejection report; clears its counts.
void REJRPT(Engine& e);
/// The hour's quota lines after a placement; returns the category's songs in the hour and its quota.
struct QuotaState {
    int placed = 0;
    int quota = 0;
};
QuotaState QUOTAR(Engine& e);
/// The end-of-pass time lines from the start time; returns the end time.
Text<8> ENDTIM(const Engine& e, const Text<8>& start);
/// The start-time line.
void LNSTIM(const Engine& e, const Text<8>& time);
/// The end-time line with the pass's duration.
void LNETIM(const Engine& e, const Text<8>& time, int hours, int minutes, int seconds);
/// The table of the day's scheduled positions, print number 36.
void POSTAB(const Engine& e);
/// A time of the grid (minutes from its start) as six characters.
Text<6> HRTIMT(const Engine& e, int minutes);
/// A date as three two-column numbers: month first when the station's date order is 1, year last.
std::string report_date(int month, int day, int year);
/// The heading of the summary and the position table: call letters, and the date the engine started.
LogLine report_heading(const Engine& e);

/// Sets the log's 12-hour hour and letter from the current hour.
void HR12L(HourSetup& hour);

} // namespace kad
