// Routines of the rule, log and report rooms that are not written yet. Each is the least that lets a
// pass run: every stage passes, the allowed-value tests allow everything, and no line is written. An
// entry goes as soon as its routine lands in its own file.

#include "engine/log/log_lines.h"
#include "engine/log/reports.h"
#include "engine/search/positions.h"

namespace kad {

Table1<LogText, LOG_TEXTS> LOGMSG;

void LDTRN() {}
void LogLine::at(int col, std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        const int c = col + static_cast<int>(i);
        if (c >= 1 && c <= LOG_COLUMNS) text[static_cast<std::size_t>(c - 1)] = s[i];
    }
}
void LogLine::number(int, long, int) {}
void OUTLIN(const LogSwitches&, const LogLine&) {}
void LNBLNK(const LogSwitches&) {}
int LNPFX(const Engine&, LogLine&) { return 10; }
bool position_gate(const Engine&) { return false; }
void LNSTRT(Engine&, const Text<8>&) {}
void LNCATH(const Engine&) {}
void HRHEAD(const Engine&, int, int, int, const Text<2>&) {}
void LNQUOT(const Engine&) {}
void LNPLCD(const Engine&, int) {}
void LNPDRP(const Engine&, int) {}
void LNPNTS(const Engine&, int) {}
void LNTSTP(const Engine&, int) {}
void LNMAXC(const Engine&) {}
void LNSAMH(const Engine&) {}
void LNNOMU(Engine&, int) {}
void LNPOSN(const Engine&, int, int, int) {}
void LNRCYC(const Engine&, int) {}
void LNINTR(Engine&) {}
void LNSPAR(const Engine&, int, int) {}
void LNMSG(int, int&, LogLine&) {}
void LNKEYS(const Engine&, char, int&, LogLine&, int, int) {}
Text<24> LBL24(const Engine&, int, int) { return {}; }

bool SUMMRY(Engine&) { return true; }
void PATCNT(Engine&) {}
void REJRPT(Engine&) {}
QuotaState QUOTAR(Engine& e) {
    const CategoryCount count = CATCNT(e);
    return {count.placed, count.quota};
}
Text<8> ENDTIM(const Engine&, const Text<8>& start) { return start; }
void POSTAB(const Engine&) {}
Text<6> HRTIMT(const Engine&, int) { return {}; }
void HR12L(HourSetup&) {}


} // namespace kad
