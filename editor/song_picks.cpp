#include "data/station_files.h"
#include "editor/editor.h"

namespace kad {

Byte LSTCOD(const LISTS& lists, char letter, int level) {
    int category = CATNUM(lists, letter);
    if (category == 0) return 0;
    if (level < 1 || level > 3) level = 1;
    return static_cast<Byte>(category * 3 + level - 3);
}

}  // namespace kad
