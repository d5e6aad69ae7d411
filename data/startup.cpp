#include "data/startup.h"

#include "data/album_index.h"
#include "data/station_files.h"
#include "screen/day_numbers.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/printing.h"

namespace kad {

namespace {
constexpr int LAST_WRONG_YEAR = 86;  // the system year, counted from 1900, of a clock that was never set
constexpr int BACKUP_DAYS = 14;
constexpr int ALBUM_MODE = 3;
}  // namespace

void SCRINI() {
    OPLP();
    IOSTN('R', SETUP);
    fms_start(SETUP.COLOR);
}

void STRTUP() {
    IOSTN('R', SETUP);
    OPCON();

    DosDate today = sys_date();
    if (today.year <= LAST_WRONG_YEAR) {
        msg_wait_esc("INVALID DATE, RESET SYSTEM DATE, PRESS RETURN TO CONTINUE.");
        sys_exit0();
    }
    DayNumber now = day_from_ymd(two_digit_year(today.year), today.month, today.day);
    DayNumber backup = day_from_ymd(SETUP.BAKDAT[2], SETUP.BAKDAT[0], SETUP.BAKDAT[1]);
    // Held: the start-up goes on without a wait, and the screens that follow must not hide the reminder.
    if (backup + BACKUP_DAYS < now) msg_hold("BACKUPS NOT TAKEN IN TWO WEEKS, PLEASE BACKUP !.");

    OPTA();
    OPTUNE();
    if (SETUP.ALBMOD == ALBUM_MODE) {
        AlbumRecord header;
        OPALB('O', header);
    }
    prt_font_file('R');
}

}  // namespace kad
