#pragma once
// Services of the machine that the runner, the DOS services and printing need and the platform layer does
// not offer yet. They are kept here, written with the standard library alone, until the platform takes
// them over; starting a program and the command processor cannot be written so, and fail until then.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kad {

/// The local date and time, or the fixed moment of KADENTRA_NOW (2027-03-15T09:05:42); the year in full.
struct ClockReading {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, hundredth = 0;
};
ClockReading clock_now();

/// Replaces the running program by the one at the path; returns only when it cannot, with the errno.
int exec_program(const std::string& path, const std::vector<std::string>& arguments);

/// Runs a command of the command processor ("PRINT 2E905L33.PRN >NUL"); its result, 0 = done.
int command_processor(std::string_view command);

/// The program's arguments as DOS hands them over: a blank before each.
std::string program_command_tail();

/// The device or file behind PRN (KADENTRA_PRINTER); nothing when there is no printer.
std::optional<std::string> printer_path();
/// True when the printer would take output now: the device behind PRN can be reached.
bool printer_ready(int port);

/// The directory behind a diskette drive letter (KADENTRA_DRIVE_A ..., drive A defaults to backup/ in the
/// station directory); nothing when the letter is no diskette drive.
std::optional<std::string> drive_directory(char letter);

}  // namespace kad
