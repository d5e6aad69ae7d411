// VERANT, the schedule editor: review and change the scheduled hours of the last 36 days.

#include "editor/editor.h"
#include "platform/run_main.h"
#include "platform/terminal.h"
#include "screen/station_refusal.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::Editor editor;
        kad::Command next("MAIN 4");
        auto edit = [&] { next = kad::EDITOR(editor); };
        // On a terminal a station that cannot be had, or that fails the editor (a damaged file, a bad setting,
        // a failed write), sends the operator back to the scheduling menu, as every way out does; without one
        // there is nobody to read it, and the editor ends as on any other failure.
        if (kad::terminal_present()) kad::station_step(edit);
        else edit();
        kad::run_program(next);
        return 0;
    });
}
