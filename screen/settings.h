#pragma once
// The station settings that the screen layer itself needs, copied from the set-up record at start-up.
//
// The screen layer cannot read the station's files (it sits below them), so the data layer's set-up reader
// fills this block when it loads the set-up record. A program may change a value between reports: the run
// driver sets the print mode for each report it prints.

#include "platform/bytes.h"

namespace kad {

/// Language, date and hour styles and the print destination of the station.
struct SCREEN_SETTINGS {
    Word LANG = 1;    ///< 1 English, 2 French, 3 English with Spanish thanks, 4 Italian days, 5 German
    Word HRSTYL = 0;  ///< 1 = hours shown as 12M, 1A .. 11P
    Word DATORD = 0;  ///< 1 = dates month first (mm/dd/yy), anything else day first
    Word PRTMOD = 0;  ///< 0 screen, 1 printer, 2/4 print file kept, 3/5 print file spooled (4, 5 raw)
    Word PRNNO = 0;   ///< printer port to check before printing, 1 = first; 0 = no check
};

/// The one settings block of the process.
extern SCREEN_SETTINGS SCRSET;

}  // namespace kad
