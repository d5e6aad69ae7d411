#pragma once
// The printer and the print spooler.
//
// KADENTRA_PRINTER names the device or file behind PRN; a file is appended to. A print file is printed by
// copying it there; without KADENTRA_PRINTER it goes to the spooler `lp` where there is one; with neither,
// it stays where it is as a print file, and the caller tells the operator so.

#include <optional>
#include <string>

namespace kad {

/// The device or file behind PRN (KADENTRA_PRINTER); nothing when there is no printer.
std::optional<std::string> printer_path();
/// Opens the printer behind PRN to be added to and gives its descriptor; -1 with `error` set when there is
/// none (ENODEV) or it cannot be opened. A device is opened as it stands; a file is opened as a plain file
/// of its own (never through a link, never a FIFO that no one reads), and never one of the station's
/// files, its write mark or a backup archive (GuardedFile).
int open_prn(int& error);
/// True when the printer would take output now: the device behind PRN can be written.
bool printer_ready(int port);

/// What became of a print file handed to the printer.
enum class PrintOutcome {
    Printed,  ///< copied to the device or file behind PRN
    Spooled,  ///< handed to the spooler
    Kept,     ///< no printer and no spooler: the file stays as it is
    Failed,   ///< the printer or the spooler refused it
};

/// Prints a file: to the printer behind PRN, else through the spooler.
PrintOutcome print_file(const std::string& path);
/// Removes this user's files from the spooler's queue; true when there was nothing to do or it was done.
bool clear_print_queue();

}  // namespace kad
