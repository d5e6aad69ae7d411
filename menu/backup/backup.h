#pragma once
// Backup and restore of the station: the station's files (every 11* file) go into one archive,
// <station name>.ARC, on a diskette drive, and come back from it. The archive tools kdnbkp, RANVOK and
// pkxarc do the copying; this menu prepares their command lines, checks the drive, and records the date
// of the last backup.

#include <string>
#include <vector>

#include "data/records.h"
#include "screen/runner.h"

namespace kad {

/// The station name of a backup: the call letters without trailing blanks, "-", the band letter and "M".
std::string backup_station_name(const SETUP_RECORD& setup);

/// The backup and restore menu; the command to start next: "RUN MAIN " (the menu afresh), or "PELMIX
/// MAIN" after a restore that worked.
Command bak_menu();

/// How to restore the station from the shell, for a start that cannot open the menu: the restore's command
/// for each archive on drive A, or where the archive must be put when the drive holds none.
std::string shell_restore_advice();

}  // namespace kad
