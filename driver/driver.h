#pragma once
// The run driver: steps a scheduling run through its passes by the run and option records of the run
// work file, prepares the hours once per run, prints the run's reports at its end and hands over to the
// next program.

#include "data/run_work_file.h"
#include "platform/bytes.h"
#include "screen/runner.h"

namespace kad {

/// The driver's break flag: Ctrl-Break during the hour preparation or the reports sets it to 1.
extern Word BRKFLG;

/// The driver's copies of the run record and the option record.
struct RUN_RECORDS {
    QRUN run;
    QOPT opt;
};

/// What one turn of the driver does.
enum class DriverAction : int {
    EndRun = 1,        ///< CURPAS 0: clear PREPFL, write, start NIBRO
    Abandon = 2,       ///< CURPAS -2 or -3: beep and back to the menu, nothing written
    ReportsOnly = 3,   ///< CURPAS 77: the reports, then the menu; the file keeps 77
    PrintReports = 5,  ///< no pass left and a report wanted: CURPAS 0, write, the reports
    PrepareHours = 6,  ///< the next pass needs the hours prepared first
    StartPass = 7,     ///< CURPAS := the next pass, write, start its program
};

/// The decision of one turn, with the pass kind and number it concerns.
struct DriverStep {
    DriverAction action = DriverAction::EndRun;
    int kind = 0;  ///< pass kind 1..6 for PrepareHours and StartPass
    int pass = 0;  ///< the next pass number
};

/// Decides one turn of the driver from its copies of the records.
DriverStep next_step(const RUN_RECORDS& records);

/// The command string that starts the program of pass kind 1..6.
Command pass_command(int kind);

/// True when none of the four report flags asks for its report.
bool no_report_wanted(const QOPT& opt);

/// Writes QRUN (record 588) and QOPT (record 778) from the driver's copies, in that order.
void WRTRUN(const RUN_RECORDS& records);

/// Reads the run and option records; a missing or short run work file ends the program with a message.
RUN_RECORDS read_run_records();

/// Runs the driver's turns on the open run work file until a program is to be started, and returns the
/// command that starts it. A pass whose program cannot be found is not counted as started, so that the
/// next start of the driver tries it again.
Command drive_run(RUN_RECORDS& records);

/// The program entry of PADRIM: start-up and the turns; returns the command that starts the next program.
Command DRIVER();

}  // namespace kad
