// Utilities of the menu that are still being written.

#include "menu/not_scheduled/not_scheduled.h"
#include "menu/unschedule/unschedule.h"
#include "screen/fms.h"

namespace kad {
namespace {
void not_yet() { msg_wait_esc("This choice is not available yet"); }
}  // namespace

void NOSRPT() { not_yet(); }
void UNSKED() { not_yet(); }

}  // namespace kad
