#pragma once
// The DOS and BIOS services that programs call directly: date and time, the command tail, deleting a
// file, ending the program, the console unit, Caps Lock, the Ctrl-Break flag and the diskette check.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/bytes.h"

namespace kad {

/// The system date; the year counted from 1900, so 2026 gives 126 (two_digit_year() gives 26).
struct DosDate {
    int month = 0, day = 0, year = 0;
};
/// The system time.
struct DosTime {
    int hour = 0, minute = 0, second = 0, hundredth = 0;
};

/// The program's command tail: its length and its text (a blank, then the arguments).
struct CommandTail {
    int length = 0;
    std::string text;
};

/// The DOS error number for a system error (2 file not found, 5 access denied ...).
int dos_error(int system_error);

/// The arguments the program was started with, as DOS hands them over.
CommandTail sys_command_tail();

/// Deletes the file named up to the first blank or NUL of the text, where a NUL is then written; the DOS
/// result, 0 = deleted.
int sys_delete_file(std::span<char> name);

/// The system date.
DosDate sys_date();
/// The system time.
DosTime sys_time();

/// Ends the program at once with the exit code: the terminal is given back, files are not flushed.
[[noreturn]] void sys_exit(int code);
/// Ends the program normally, exit code 0.
[[noreturn]] void sys_exit0();

/// Opens the console unit 7 on CON and switches Caps Lock on.
void OPCON();
/// Switches Caps Lock on.
void sys_caps_on();

/// From now on Ctrl-Break and Ctrl-C store 1 in the flag and the program goes on.
void sys_catch_break(Word& flag);

/// The DOS version this layer answers as.
struct DosVersion {
    int major = 0, minor = 0;
};
DosVersion sys_dos_version();

/// The BIOS equipment word: diskette drives, the screen's video mode, printers.
std::uint16_t sys_equipment();

/// The bitwise exclusive-or of two 32-bit values.
std::int32_t sys_xor_long(std::int32_t a, std::int32_t b);

/// 1 when the drive letter names a diskette drive (or one that cannot be read), 0 for any other drive.
int sys_is_diskette(char drive);

/// Clears the screen.
void win_clear();

}  // namespace kad
