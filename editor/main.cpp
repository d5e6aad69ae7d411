// VERANT, the schedule editor: review and change the scheduled hours of the last 36 days.

#include "editor/editor.h"
#include "platform/run_main.h"

int main(int argc, char** argv) {
    return kad::run_main(argc, argv, [] {
        kad::Editor editor;
        kad::run_program(kad::EDITOR(editor));
        return 0;
    });
}
