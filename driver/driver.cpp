/*
 * Steps a run through its passes as a state machine whose state is the PASTAB table of the run
 * record. DRIVER reads the records, and drive_run asks next_step for one action per turn until an
 * action yields the command of the next program. Each pass is a program of its own, so the state
 * has to be written to the work file before its command is returned; the next start of the driver
 * goes on from there.
 */
#include "driver/driver.h"

#include <string>

#include "data/startup.h"
#include "data/station_files.h"
#include "driver/day_reports.h"
#include "driver/hour_preparation.h"
#include "platform/process.h"
#include "screen/dos_services.h"
#include "screen/fms.h"

namespace kad {

Word BRKFLG = 0;

namespace {

constexpr Word ABANDONED_2 = -2;
constexpr Word ABANDONED_3 = -3;
constexpr Word REPORTS_ONLY = 77;
constexpr Word RUN_DONE = 0;
// The same value as PREPARED but in another entry: this one is read from CURPAS, the other from
// PREPFL.
constexpr Word NOT_STARTED = -1;
constexpr Word PREPARED = -1;

// The program of each pass kind.
constexpr const char* PASS_PROGRAMS[6] = {"TOLVEK", "MURZEL", "MURZEL", "DOVRIK", "KASPIN", "DOVRIK"};

// Kind 1 is never preceded by the preparation, kinds 2 and 3 always ask for it, and kinds 4 to 6
// follow their option. Once PREPFL is set, none asks again.
bool wants_preparation(const RUN_RECORDS& records, int kind) {
    if (kind == 1 || records.run.PASTAB[PREPFL] == PREPARED) return false;
    switch (kind) {
    case 2:
    case 3: return true;
    case 4: return records.opt.PREP4 == 'Y';
    case 5: return records.opt.PREP5 == 'Y';
    case 6: return records.opt.PREP6 == 'Y';
    default: return false;
    }
}

void print_reports(const RUN_RECORDS& records) {
    const QOPT& o = records.opt;
    REPRTS(o.WSFLAG, o.TLFLAG, o.ALFLAG, o.TBFLAG);
}

}  // namespace

bool no_report_wanted(const QOPT& opt) {
    for (Byte flag : {opt.WSFLAG, opt.TLFLAG, opt.ALFLAG, opt.TBFLAG}) {
        Flags3 digits = UNPK3(flag);
        if (digits.tens == 0 || digits.units == 0) return false;
    }
    return true;
}

DriverStep next_step(const RUN_RECORDS& records) {
    Word current = records.run.PASTAB[CURPAS];
    if (current == RUN_DONE) return {DriverAction::EndRun, 0, 0};
    if (current == ABANDONED_2 || current == ABANDONED_3) return {DriverAction::Abandon, 0, 0};
    if (current == REPORTS_ONLY) return {DriverAction::ReportsOnly, 0, 0};

    // PASTAB[kind] holds the pass number at which that kind runs. With CURPAS at 2, next is 3, and
    // if PASTAB[4] is 3, kind 4 runs; when no kind holds the number, the passes are over.
    int next = (current == NOT_STARTED ? 0 : current) + 1;
    for (int kind = 1; kind <= 6; ++kind) {
        if (records.run.PASTAB[kind] != next) continue;
        if (wants_preparation(records, kind)) return {DriverAction::PrepareHours, kind, next};
        return {DriverAction::StartPass, kind, next};
    }
    if (no_report_wanted(records.opt)) return {DriverAction::EndRun, 0, next};
    return {DriverAction::PrintReports, 0, next};
}

Command pass_command(int kind) {
    if (kind < 1 || kind > 6) return Command("MAIN 4");
    return Command(std::string("RUN ") + PASS_PROGRAMS[kind - 1]);
}

void WRTRUN(const RUN_RECORDS& records) {
    write_qtest(qtest_record::QRUN, records.run);
    write_qtest(qtest_record::QOPT, records.opt);
}

RUN_RECORDS read_run_records() {
    Word failed = 0;
    OPQTST('O', failed);
    if (failed != 0) fatal("11QTEST.DAT: there is no run work file; set up a scheduling run from the menu first");
    RUN_RECORDS records;
    bool whole = read_qtest(qtest_record::QRUN, records.run);
    // The read stands before `&& whole` so that the option record is read even when the run record
    // was short.
    whole = read_qtest(qtest_record::QOPT, records.opt) && whole;
    if (!whole) fatal(unit_name(QTEST_UNIT) + ": the run work file is too short to hold a run; set the run up again");
    return records;
}

Command drive_run(RUN_RECORDS& records) {
    for (;;) {
        DriverStep step = next_step(records);
        switch (step.action) {
        case DriverAction::EndRun:
            records.run.PASTAB[PREPFL] = 0;
            WRTRUN(records);
            return Command("RUN NIBRO");
        case DriverAction::Abandon:
            win_beep();
            return Command("MAIN 4");
        case DriverAction::ReportsOnly:
            records.run.PASTAB[CURPAS] = RUN_DONE;
            print_reports(records);
            return Command("MAIN 4");
        case DriverAction::PrintReports:
            // Written before printing, so a run that is stopped in its reports does not print them
            // again at the next start. The next turn finds 0 and ends the run.
            records.run.PASTAB[CURPAS] = RUN_DONE;
            WRTRUN(records);
            print_reports(records);
            break;
        case DriverAction::PrepareHours:
            // Set before HRPREP runs, so the next turn goes on to the pass instead of preparing
            // again, even after a Ctrl-Break.
            records.run.PASTAB[PREPFL] = PREPARED;
            WRTRUN(records);
            HRPREP();
            break;
        case DriverAction::StartPass: {
            Command command = pass_command(step.kind);
            // A pass counts as started only when its program is there to start; otherwise the file keeps
            // the last pass, the runner reports the failed start, and the next start tries the pass again.
            if (!find_program(run_parse(command).name).empty())
                records.run.PASTAB[CURPAS] = static_cast<Word>(step.pass);
            WRTRUN(records);
            return command;
        }
        }
    }
}

Command DRIVER() {
    SCRINI();
    OPCON();
    RUN_RECORDS records = read_run_records();
    return drive_run(records);
}

}  // namespace kad
