// MAIN, the suite's entry program: the main menu, and the maintenance utilities that run inside it.

#include "menu/main_menu.h"
#include "platform/run_main.h"
#include "screen/dos_services.h"
#include "screen/station_refusal.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::mark_run_from_menu(false);  // the menu's own shell and programs are in no run; ZANTOR marks the next
        std::optional<kad::Command> next = kad::MENU(kad::sys_command_tail().text);
        if (next) kad::run_program(*next);
        return 0;
    });
}
