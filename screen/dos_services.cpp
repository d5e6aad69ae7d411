/*
 * Answers the DOS and BIOS calls of the programs from the platform layer, turning its results into
 * DOS forms: error numbers, years counted from 1900, equipment bits. Little state is kept here;
 * the break flag belongs to the caller, and Caps Lock and the console unit to the layers below.
 */
#include "screen/dos_services.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "platform/clock.h"
#include "platform/drives.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/terminal.h"
#include "screen/fms.h"

namespace kad {
int dos_error(int system_error) {
    switch (system_error) {
    case 0: return 0;
    case ENOENT: return 2;    // file not found
    case ENOTDIR: return 3;   // path not found
    case EMFILE:
    case ENFILE: return 4;    // too many open files
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return 5;    // access denied
    case ENOMEM:
    case E2BIG: return 8;     // not enough memory
    case ENOEXEC: return 11;  // invalid format
    case ENOSPC: return 39;   // disk full
    default: return 31;       // general failure
    }
}

CommandTail sys_command_tail() {
    CommandTail tail;
    tail.text = program_command_tail();
    if (tail.text.size() > 127) tail.text.resize(127);  // the tail's length is one byte, at most 127
    tail.length = static_cast<int>(tail.text.size());
    return tail;
}

int sys_delete_file(std::span<char> name) {
    std::size_t end = 0;
    while (end < name.size() && name[end] != ' ' && name[end] != '\0') ++end;
    std::string file(name.data(), end);
    // The name was copied out first, so the NUL cannot disturb the delete. A name that fills the
    // whole span gets none, as there is no room for it.
    if (end < name.size()) name[end] = '\0';
    return dos_error(file_delete(file));
}

DosDate sys_date() {
    ClockReading now = clock_now();
    return {now.month, now.day, now.year - 1900};
}

DosTime sys_time() {
    ClockReading now = clock_now();
    return {now.hour, now.minute, now.second, now.hundredth};
}

void sys_exit(int code) { exit_now(code); }

// Thrown rather than exiting on the spot, so the stack unwinds and destructors run on the way out,
// unlike sys_exit.
void sys_exit0() { throw ProgramExit{0}; }

void OPCON() {
    file_open_text(ConsoleUnit, "CON", TextMode::Write);
    sys_caps_on();
}

void sys_caps_on() { set_caps_lock(true); }

// The flag's address is handed on and written to later, so the flag must outlive the catching.
void sys_catch_break(Word& flag) { break_catch(&flag); }

DosVersion sys_dos_version() { return {5, 0}; }

std::uint16_t sys_equipment() {
    std::uint16_t word = 0;
    int diskettes = 0;
    for (char letter : {'A', 'B'}) diskettes += drive_directory(letter).has_value() ? 1 : 0;
    // Bit 0 says that there are diskettes, and the bits from 6 up hold their number less one: two
    // drives give 0x0041.
    if (diskettes > 0) word |= static_cast<std::uint16_t>(0x0001 | (diskettes - 1) << 6);
    // The initial video mode: 80 x 25 monochrome or colour.
    word |= static_cast<std::uint16_t>(terminal_monochrome() ? 0x0030 : 0x0020);
    if (printer_path()) word |= 0x4000;                  // one printer
    return word;
}

std::int32_t sys_xor_long(std::int32_t a, std::int32_t b) { return a ^ b; }

// A drive that exists but cannot be read still counts as a diskette. Write protection is judged
// from the permission bits, without a trial write.
int sys_is_diskette(char drive) {
    if (drive >= 'a' && drive <= 'z') drive = static_cast<char>(drive - 'a' + 'A');
    if (drive < 'A' || drive > 'Z' || drive == StationDrive) return 0;
    std::optional<std::string> directory = drive_directory(drive);
    if (!directory) return 0;  // no such drive: it never becomes current

    namespace fs = std::filesystem;
    std::error_code error;
    fs::file_status status = fs::status(*directory, error);
    // Nothing readable in the drive: still a diskette drive.
    if (error || !fs::is_directory(status)) return 1;
    // Opening the directory is the real test of reading: its status can be had even where listing
    // it is refused.
    fs::directory_iterator probe(*directory, error);
    if (error) return 1;
    constexpr auto writable = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    if ((status.permissions() & writable) == fs::perms::none) {
        msg_wait_esc("Diskette Is Write Protected");
        return 0;
    }
    return 1;
}

void win_clear() { win_cls(); }

}  // namespace kad
