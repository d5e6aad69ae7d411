#pragma once
// Printing: a report is opened with OPPRT, writes its lines with prt_line (EJECT between pages, FONT where
// it changes fonts) and ends with ENDPRT. The lines go to the print unit (unit 6), which the station's print
// mode leads to the screen, the printer, or a print file named for the report's date, time and number.
//
//   mode 0  the screen                      mode 1  the printer, with a form feed at the end
//   mode 2  a print file, kept              mode 3  a print file, handed to the print spooler
//   mode 4  as 2, control codes raw         mode 5  as 3, control codes raw
//   above 5 a raw print file, kept without a word; below 0 the report goes nowhere
//
// On the screen and the printer a line's first character is carriage control when it is a blank (advance
// one line) or '+' (stay on the line: printer control strings are sent that way); any other first character
// is printed. Print files receive every line as written, in large blocks: all of a report is in its file once
// ENDPRT has returned, or once the program has ended or started another. The mode is taken when a report is
// opened.
//
// With no device behind PRN a printer report is gathered in a print file, as the printer would take it, and
// handed to the spooler at its end; when there is no spooler either, or it refuses the file, the print file
// stays and the operator is told so. A spooled print file that the spooler refuses is never shown as
// printing. A printer that is not ready is waited for until it is, or until the operator presses Esc: the
// report is then kept as a print file in the same way, and the operator told so at its end.
//
// On a terminal, a report to the screen fills the rows under the message line and scrolls there; a full
// screen of new lines waits for a key before the next one scrolls them away, and at its end the report
// waits for Esc, so that every line can be read, before the screen it covered comes back.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/bytes.h"
#include "platform/text_field.h"

namespace kad {

/// PFONT, the image of 11FONTS.DAT: the control strings of up to 14 printer fonts and their letters.
struct PRINTER_FONTS {
    static constexpr std::size_t size = 504;
    static constexpr std::size_t strings_at = 28;   ///< font i's 21 bytes at 28 + 21 x (i - 1), ended by FFh
    static constexpr std::size_t string_bytes = 21;
    static constexpr std::size_t letters_at = 322;  ///< font i's letter at 322 + (i - 1)
    static constexpr int fonts = 14;
    std::array<Byte, size> bytes{};
};

/// The printer fonts of the process.
extern PRINTER_FONTS PFONT;

/// Report numbers that go into print-file names (a pass's scheduling log uses its pass number).
enum ReportNumber : int {
    NOT_SCHEDULED_REPORT = 15,
    CATEGORY_SEQUENCE_REPORT = 22,
    WORK_SHEET_REPORT = 28,
    TITLES_REPORT = 33,
    ARTISTS_REPORT = 34,
    HOUR_GRID_REPORT = 35,
    POSITIONS_REPORT = 36,
    TITLES_BY_ARTIST_REPORT = 44,
};

/// The control string of the first font with that letter; nothing when there is none, or when its string
/// has no end mark.
std::optional<std::string> font_control(const PRINTER_FONTS& fonts, char letter);

/// 'W' writes PFONT into an existing 11FONTS.DAT (a missing one is not made); any other letter reads the
/// file into PFONT, or zeroes PFONT when it cannot be opened.
void prt_font_file(char mode);

/// The time now as "hh:mm:ss".
Text<8> TIMTXT();

/// How the wait for the printer ended.
enum class PrinterWait : int {
    ReadyAtOnce = 1,  ///< ready at the first check, or port 0 asks for no check
    BecameReady = 0,  ///< ready after a wait
    Left = -1,        ///< the operator pressed Esc
};
/// Waits until the printer on the port is ready, showing the message and beeping in ever shorter rounds,
/// or until the operator presses Esc.
PrinterWait prt_wait_ready(std::string_view message, int port);

/// Opens the print unit for a report by the print mode and returns its name: "CON " or "PRN " and a NUL,
/// or the print file's name (a new one, never an existing file's).
Text<18> OPPRT(int report);

/// Ends the report opened as `name`: a form feed on the printer, the unit closed, a print file spooled or
/// left for the print-file manager, and the operator told which.
void ENDPRT(const Text<18>& name);

/// Writes one report line to the print unit.
void prt_line(std::string_view line);

/// A form feed on the print unit.
void EJECT();

/// Selects the printer font of that letter; nothing on the screen or for an unknown letter.
void FONT(char letter);

/// While held, a report line that cannot be written (a full disk) ends that report's output instead of the
/// program, so that work in progress can still reach the station; the first such failure is kept.
void prt_hold_failures(bool hold);
/// The first write failure kept while failures were held, once; nothing when every line was written.
std::optional<std::string> prt_held_failure();

}  // namespace kad
