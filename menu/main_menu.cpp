#include "menu/main_menu.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

#include "data/startup.h"
#include "data/station_files.h"
#include "data/write_mark.h"
#include "menu/backup/backup.h"
#include "menu/print_files/print_manager.h"
#include "menu/reconciliation/reconciliation.h"
#include "menu/not_scheduled/not_scheduled.h"
#include "menu/unschedule/unschedule.h"
#include "menu/sequence/sequence.h"
#include "screen/common_messages.h"
#include "screen/fms.h"
#include "screen/station_refusal.h"
#include "screen/text.h"

namespace kad {
namespace {

constexpr Word OLDEST_CONVERTED_VERSION = DATA_VERSION;  // data of an older version has not been converted
constexpr Word BROADCASTER_EDITION = 2;

Command command(std::string_view text) { return Command(std::string(text)); }

/// The programs that the menu starts in its own place, by choice.
std::optional<Command> program_of_choice(int choice) {
    switch (choice) {
    case 1: return command("RUN FELUMA");
    case 2: return command("RUN GRONDE");
    case 3: return command("RUN TORV");
    case 6: return command("RUN BIXEL");
    case 7: return command("RUN MORLIP");
    case 8: return command("RUN SOLVAR");
    case 9: return command("RUN HEPTIK");
    case 11: return command("RUN VOSKAT");
    default: return std::nullopt;
    }
}

void show_main_menu() {
    // The message of the screen just left (THANKS) stays on the message line until the next key, over the
    // blanking that comes with a new window.
    std::array<Cell, ScreenCols> message{};
    const bool keep_message = _fms.message_in_use != 0;
    std::copy_n(video_cells().begin(), ScreenCols, message.begin());
    win_cls();  // a taller screen before it, such as the reconciliation's, leaves no rows behind
    fms_only_form("PDT");
    if (keep_message) std::copy(message.begin(), message.end(), video_cells().begin());
    fms_put(version_text(SETUP.DATVER), "VERSIO", 1);
    if (SETUP.DATVER <= OLDEST_CONVERTED_VERSION - 1)
        msg_show(" This data not converted for this version of the programs.");
    SHWCAL();
    if (auto interrupted = station_interruption()) msg_show(*interrupted);
}

/// The two characters of ACTION as a number, asked again while both are blank.
int read_main_choice() {
    std::string typed;
    do {
        fms_put("", "ACTION", 1);
        fms_edit(typed, "ACTION", 1);
    } while (typed.find_first_not_of(' ') == std::string::npos);
    return txt_to_int(typed.substr(0, 2));
}

/// The scheduling menu over what is on the screen; the program to start, or nothing when it is left.
std::optional<Command> schedule_menu() {
    win_open("SMENU", 6, 10, 1);
    for (;;) {
        std::string typed;
        do {
            fms_put("", "ACTION", 1);
            fms_edit(typed, "ACTION", 1);
        } while (typed.empty() || typed[0] == ' ');
        int choice = (typed[0] >= '0' && typed[0] <= '9') ? typed[0] - '0' : 0;
        switch (choice) {
        case 0:
            win_close();  // which blanks the message line: the thanks come after it
            THANKS();
            return std::nullopt;
        case 1: return command("RUN ZANTOR");
        case 2: return command("RUN VERANT");
        case 3: station_step(NOSRPT); break;
        case 4: station_step(UNSKED); break;
        case 5: station_step(SEQLST); break;
        default: ERRACT(); break;
        }
    }
}

}  // namespace

std::string station_identity(const SETUP_RECORD& setup) {
    std::string calls = setup.CALLS.str();
    std::string id = calls.substr(0, std::min(calls.find(' '), calls.size()));
    if (static_cast<unsigned char>(setup.BAND) > ' ') id += std::string("-") + setup.BAND + "M";
    return id;
}

std::string version_text(Word version) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%4d", static_cast<int>(version) % 10000);
    return std::string(digits, 2) + "." + std::string(digits + 2, 2);
}

void SHWCAL() { fms_put(station_identity(SETUP), "CALLS", 1); }

std::optional<Command> MENU(std::string_view tail) {
    // The menu opens on a station that an interrupted write left, so that its restore can be reached; its
    // utilities refuse such a station, and a choice handed over on the command line is not taken.
    open_lp_to_restore();
    try {
        IOSTN('R', SETUP);
    } catch (const StationDamaged& damage) {
        // Without its set-up the menu cannot open, and its restore with it: the way back is the shell's.
        fatal(std::string(damage.what()) + "\n" + shell_restore_advice());
    }
    fms_start(SETUP.COLOR);
    CLSUNT(LP_UNIT);

    std::optional<int> pending;
    bool from_tail = tail.find_first_not_of(' ') != std::string_view::npos && !station_interruption();
    if (from_tail) {
        pending = txt_to_int(tail.substr(0, 5));
        win_cls();
    } else {
        show_main_menu();
    }

    for (;;) {
        int choice = pending ? *pending : read_main_choice();
        pending.reset();
        if (auto program = program_of_choice(choice)) return program;
        switch (choice) {
        case 0: fms_only_form("LOGO"); return std::nullopt;
        case 4:
            if (auto program = schedule_menu()) return program;
            show_main_menu();
            break;
        case 5:
            station_step(SETUP.EDITN == BROADCASTER_EDITION ? ZOVRCN : RECONC);
            show_main_menu();
            break;
        case 10: {
            bool done = station_step(PRTMGR);
            if (from_tail) show_main_menu();
            else if (done) win_close();  // the manager leaves its window for the menu to close
            break;
        }
        case 12: {
            std::optional<Command> next;
            if (station_step([&] { next = bak_menu(); })) return next;
            show_main_menu();
            break;
        }
        default:
            if (from_tail) show_main_menu();
            ERRACT();
            break;
        }
        from_tail = false;
    }
}

}  // namespace kad
