#include "screen/printing.h"

#include <algorithm>
#include <span>
#include <vector>

#include "platform/clock.h"
#include "platform/command.h"
#include "platform/fatal.h"
#include "platform/files.h"
#include "platform/printer.h"
#include "platform/terminal.h"
#include "screen/common_messages.h"
#include "screen/dos_services.h"
#include "screen/fms.h"
#include "screen/forms_internal.h"
#include "screen/print_files.h"
#include "screen/settings.h"
#include "screen/text.h"

namespace kad {

PRINTER_FONTS PFONT;

namespace {

// 11FONTS.DAT is open only while it is read or written, on a unit of its own.
constexpr int font_unit = 96;

enum class Target { None, Screen, Printer, File, RawFile };

// A report shown on the terminal: its lines fill rows 1 to 24 and scroll there, under the message line,
// over the screen that it covers until the operator has read its end. A full screen of lines not yet
// read waits for a key before the next line scrolls the first of them away.
struct ScreenPage {
    std::vector<Cell> covered;  // rows 1 to 24 as the report found them
    int row = 1;                // where its next line goes
    int unread = 0;             // rows written since the operator last had the page to read
};

// The report that the print unit is open for.
struct Report {
    Target target = Target::None;
    int mode = -1;
    bool line_open = false;  // printer: the last line has not been ended yet
    Text<18> spool_file;     // printer without a device: the file that goes to the spooler at the end
    bool kept = false;       // the operator left the wait for the printer: the spool file stays a print file
    std::optional<ScreenPage> page;  // on the terminal's screen
};
Report report;

bool hold_failures = false;
std::optional<std::string> held_failure;

// Runs one write to the print unit; a failure that is held ends the report's output.
template <class Write>
void print_write(Write write) {
    try {
        write();
    } catch (const Fatal& failure) {
        if (!hold_failures) throw;
        if (!held_failure) held_failure = failure.what();
        report.target = Target::None;
    }
}

// A print file takes its lines in blocks of this size: a scheduling log runs to tens of thousands of lines.
constexpr std::size_t print_block = 64 * 1024;

// A day's worth of two-second steps: every name of the day has been tried.
constexpr int name_tries = 43200;

bool carriage_control(char c) { return c == ' ' || c == '+'; }

// The printer's line ends come before each line, so that '+' can keep the paper where it is.
void printer_line(std::string_view line) {
    bool stay = !line.empty() && line.front() == '+';
    if (!line.empty() && carriage_control(line.front())) line.remove_prefix(1);
    std::string out;
    if (report.line_open) out = stay ? "\r" : "\r\n";
    out += line;
    file_write_bytes(PrintUnit, out);
    report.line_open = line != "\f";
}

std::span<Cell> page_rows() {
    return video_cells().subspan(ScreenCols, static_cast<std::size_t>((ScreenRows - 1) * ScreenCols));
}

void page_open() {
    std::span<Cell> rows = page_rows();
    report.page = ScreenPage{std::vector<Cell>(rows.begin(), rows.end())};
    std::fill(rows.begin(), rows.end(), Cell{});
    video_present();
}

// Shows the text on the message line over the page and waits for a key, Esc alone when `esc_only`; then
// the message line comes back as it was.
void page_wait(std::string_view text, bool esc_only) {
    end_message_hold();
    std::array<Cell, ScreenCols> message{};
    std::copy_n(video_cells().begin(), ScreenCols, message.begin());
    show_message_line(text, message_attr());
    if (esc_only) wait_for_esc();
    else sys_read_key();
    std::copy(message.begin(), message.end(), video_cells().begin());
}

// One line on the page; a line wider than the screen goes on in the rows below, as on the console.
void page_line(ScreenPage& page, std::string_view line) {
    if (line == "\f") line = {};  // a page break of the printer is a blank line on the screen
    do {
        if (page.row == ScreenRows) {
            if (page.unread >= ScreenRows - 1) {
                page_wait("MORE OF THE REPORT - Press any key", false);
                page.unread = 0;
            }
            std::span<Cell> rows = page_rows();
            std::copy(rows.begin() + ScreenCols, rows.end(), rows.begin());
            std::fill(rows.end() - ScreenCols, rows.end(), Cell{});
            page.row = ScreenRows - 1;
        }
        std::string_view part = line.substr(0, ScreenCols);
        line.remove_prefix(part.size());
        for (std::size_t col = 0; col < part.size(); ++col)
            video_cell(page.row, static_cast<int>(col)) = Cell{static_cast<Byte>(part[col]), 0x07};
        ++page.row;
        ++page.unread;
    } while (!line.empty());
    cursor_place(std::min(page.row, ScreenRows - 1), 0);
    video_present();
}

// The end of a report on the terminal: it stays until the operator presses Esc, then the message line and
// the screen that it covered come back.
void page_close(const ScreenPage& page) {
    page_wait(with_way_out("END OF REPORT"), true);
    std::copy(page.covered.begin(), page.covered.end(), page_rows().begin());
}

void screen_line(std::string_view line) {
    if (!line.empty() && carriage_control(line.front())) line.remove_prefix(1);
    if (report.page) page_line(*report.page, line);
    else file_write_line(PrintUnit, line);
}

Text<18> device_name(std::string_view device) {
    Text<18> name(device);
    name[device.size()] = '\0';
    return name;
}

PrintStamp stamp_now(int report_number, int& year) {
    Text<8> time = TIMTXT();
    DosDate date = sys_date();
    year = date.year;
    return {date.month, date.day, txt_to_int(time.view().substr(0, 2)), txt_to_int(time.view().substr(3, 2)),
            txt_to_int(time.view().substr(6, 2)), report_number};
}

// A name that no file has yet: a busy second moves the name on by two seconds until one is free.
Text<18> free_print_file_name(int report_number) {
    int year = 0;
    PrintStamp stamp = stamp_now(report_number, year);
    for (int tries = 0; tries < name_tries; ++tries) {
        Text<18> name = print_file_name(stamp);
        if (!file_exists(name.trimmed())) return name;
        stamp = two_seconds_on(stamp, year);
    }
    fatal("no free print file name is left for report " + std::to_string(report_number) + " today");
}

Text<18> create_print_file(int report_number) {
    Text<18> name = free_print_file_name(report_number);
    if (!file_open_text(PrintUnit, name.trimmed(), TextMode::Write, OpenHow::Replace)) {
        fatal("cannot create print file " + name.str() + ": " + file_error_text(last_file_error()));
    }
    file_gather_writes(PrintUnit, print_block);
    return name;
}

Text<18> open_print_file(int report_number, bool raw) {
    Text<18> name = create_print_file(report_number);
    msg_show("Print file created " + std::string(name.view().substr(0, 15)));
    report.target = raw ? Target::RawFile : Target::File;
    return name;
}

// With a device behind PRN the report goes straight to it; otherwise it is gathered in a print file, just
// as the printer would take it, and handed to the spooler at the end.
Text<18> open_printer(int report_number) {
    report.target = Target::Printer;
    if (!printer_path()) {
        report.spool_file = create_print_file(report_number);
        return device_name("PRN ");
    }
    PrinterWait ready = prt_wait_ready("Error on PRN: Please check your printer", SCRSET.PRNNO);
    if (ready == PrinterWait::Left) {
        report.spool_file = create_print_file(report_number);
        report.kept = true;
        return device_name("PRN ");
    }
    if (ready == PrinterWait::BecameReady) THANKS();
    if (!file_open_text(PrintUnit, "PRN", TextMode::Append)) {
        fatal("cannot open the printer " + printer_path().value_or("PRN") + ": " +
              file_error_text(last_file_error()));
    }
    return device_name("PRN ");
}

// Why a report that was to be printed is kept as a print file instead.
enum class Kept { NoPrinter, NotReady, Failed };

// Tells the operator where a report went that was to be printed and is kept as a print file instead.
void show_kept(Kept why, const Text<18>& name) {
    std::string shown(name.view().substr(0, 11));
    std::string_view cause = why == Kept::NoPrinter ? "NO PRINTER"
                             : why == Kept::NotReady ? "PRINTER NOT READY"
                                                     : "PRINTING FAILED";
    msg_show(std::string(cause) + ", REPORT KEPT AS PRINT FILE " + shown);
}

// Result of the command processor's PRINT when there is neither a printer nor a spooler.
constexpr int print_kept = 3;

}  // namespace

std::optional<std::string> font_control(const PRINTER_FONTS& fonts, char letter) {
    for (int i = 1; i <= PRINTER_FONTS::fonts; ++i) {
        auto place = static_cast<std::size_t>(i - 1);
        if (fonts.bytes[PRINTER_FONTS::letters_at + place] != static_cast<Byte>(letter)) continue;
        auto string = std::span(fonts.bytes).subspan(
            PRINTER_FONTS::strings_at + PRINTER_FONTS::string_bytes * place,
            PRINTER_FONTS::string_bytes);
        auto end = std::find(string.begin(), string.end(), Byte{0xFF});
        // Without an end mark, 21 bytes of guesswork could derail the printer: nothing is sent.
        if (end == string.end()) return std::nullopt;
        return std::string(string.begin(), end);
    }
    return std::nullopt;
}

void prt_font_file(char mode) {
    bool open = file_open(font_unit, "11FONTS.DAT", PRINTER_FONTS::size, OpenHow::Existing);
    if (mode == 'W') {
        if (open) file_write(font_unit, 1, PFONT.bytes);
    } else if (open) {
        file_read(font_unit, 1, PFONT.bytes);
    } else {
        PFONT.bytes.fill(0);
    }
    file_close(font_unit);
}

Text<8> TIMTXT() {
    DosTime now = sys_time();
    auto two = [](int value) {
        return std::string{static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
    };
    return Text<8>(two(now.hour) + ":" + two(now.minute) + ":" + two(now.second));
}

PrinterWait prt_wait_ready(std::string_view message, int port) {
    if (port == 0 || printer_ready(port)) return PrinterWait::ReadyAtOnce;
    constexpr int checks_a_second = 10;  // keys are looked at between the checks
    int interval = 30;
    int waited = 0;
    int checks = 0;
    msg_error(with_way_out(message));
    video_present();  // the keys are only looked at while waiting, so the message is sent here
    bool left = false;
    while (!left && !printer_ready(port)) {
        hangup_check();  // a dropped connection must not leave the program waiting for ever
        while (!left && key_waiting()) left = sys_read_key() == BiosKey::Esc;
        if (left) break;
        sleep_milliseconds(1000 / checks_a_second);
        if (++checks < checks_a_second) continue;
        checks = 0;
        if (++waited >= interval) {
            for (int beep = 0; beep < interval; ++beep) speaker_beep();
            waited = 0;
            interval = std::max(1, interval - 1);
        }
    }
    msg_restore();
    return left ? PrinterWait::Left : PrinterWait::BecameReady;
}

Text<18> OPPRT(int report_number) {
    report = Report{};
    report.mode = SCRSET.PRTMOD;
    int mode = report.mode;
    if (mode < 0) return Text<18>();
    if (mode == 0) {
        file_open_text(PrintUnit, "CON", TextMode::Write);
        report.target = Target::Screen;
        if (terminal_present()) page_open();
        return device_name("CON ");
    }
    Text<18> name = mode == 1 ? open_printer(report_number) : open_print_file(report_number, mode >= 4);
    FONT('P');
    return name;
}

void ENDPRT(const Text<18>& name) {
    if (report.target == Target::Printer) {
        EJECT();
        if (report.line_open) print_write([] { file_write_bytes(PrintUnit, "\r\n"); });
    }
    // A print file's last block is written as the unit closes: a full disk there ends the report as it
    // would at any line.
    print_write([] { file_close(PrintUnit); });
    Report ended = report;
    report = Report{};

    if (ended.page) page_close(*ended.page);
    if (ended.kept) {
        show_kept(Kept::NotReady, ended.spool_file);
        return;
    }
    if (!ended.spool_file.blank()) {
        PrintOutcome outcome = print_file(ended.spool_file.str());
        if (outcome == PrintOutcome::Printed || outcome == PrintOutcome::Spooled) {
            file_delete(ended.spool_file.trimmed());
        } else {
            show_kept(outcome == PrintOutcome::Kept ? Kept::NoPrinter : Kept::Failed, ended.spool_file);
        }
        return;
    }
    if (ended.target != Target::File && ended.target != Target::RawFile) return;
    if (ended.mode == 3 || ended.mode == 5) {
        int result = command_processor("PRINT " + std::string(name.view().substr(0, 13)) + ">NUL");
        if (result == 0) {
            msg_show("NOW PRINTING FILE " + std::string(name.view().substr(0, 11)));
        } else {
            show_kept(result == print_kept ? Kept::NoPrinter : Kept::Failed, name);
        }
    } else if (ended.mode == 2 || ended.mode == 4) {
        msg_show("REPORT SENT TO PRINT FILE MANAGER.");
    }
}

void prt_line(std::string_view line) {
    print_write([&] {
        switch (report.target) {
        case Target::None: return;
        case Target::Screen: screen_line(line); return;
        case Target::Printer: printer_line(line); return;
        case Target::File:
        case Target::RawFile: file_write_line(PrintUnit, line); return;
        }
    });
}

void EJECT() {
    if (report.target == Target::RawFile) {
        print_write([] { file_write_bytes(PrintUnit, "\f"); });
    } else {
        prt_line("\f");
    }
}

void FONT(char letter) {
    if (report.target == Target::None || report.target == Target::Screen) return;
    std::optional<std::string> control = font_control(PFONT, letter);
    if (!control) return;
    print_write([&] {
        switch (report.target) {
        case Target::Printer: printer_line("+" + *control); break;
        case Target::File: file_write_line(PrintUnit, std::string(1, '\0') + *control); break;
        case Target::RawFile: file_write_bytes(PrintUnit, *control); break;
        default: break;
        }
    });
}

void prt_hold_failures(bool hold) { hold_failures = hold; }

std::optional<std::string> prt_held_failure() {
    std::optional<std::string> failure = held_failure;
    held_failure.reset();
    return failure;
}

}  // namespace kad
