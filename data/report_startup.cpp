/*
 * Reads SETUP before opening the report files, and passes the two font letters on to FONT.
 */
#include "data/report_startup.h"

#include "data/station_files.h"
#include "screen/dos_services.h"
#include "screen/printing.h"

namespace kad {

void PRTINI() {
    IOSTN('R', SETUP);
    OPCON();
    OPTA();
    prt_font_file('R');
    OPTUNE();
}

void FONTN() {
    FONT('N');
}

void FONTP() {
    FONT('P');
}

} // namespace kad
