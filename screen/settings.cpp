#include "screen/settings.h"

namespace kad {

SCREEN_SETTINGS SCRSET;

}  // namespace kad
