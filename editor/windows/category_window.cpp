/*
 * Lets the operator pick a category and one of its levels from two nested windows. CATLVL lists
 * the categories that have a letter and moves the cursor among those only; choose_level opens on
 * top when the category has more than one level in use. Both results stay 0 when the operator
 * leaves without choosing.
 */
#include <string>

#include "data/station_files.h"
#include "editor/editor.h"

namespace kad {

namespace {

Text<6> F(const char* name) { return Text<6>(name); }

// The level chosen in the levels window: 0 after Esc on its first line.
int choose_level(int category, int in_use) {
    win_open("VRLEVL", category + 6, 20, 1);
    for (int l = in_use + 1; l <= LEVELS; ++l) fms_put("", F("LEVEL"), l);
    // The caller opens this window only for two or more levels, so the cursor always has a valid
    // range from 1 to in_use.
    int line = 1, chosen = 0;
    for (;;) {
        Action a = fms_edit_show(F("LEVEL"), line);
        if (a == Action::Enter) {
            chosen = line;
            break;
        }
        if (a == Action::Escape || a == Action::Up) {
            // Esc steps up like Up does, but on the first line it leaves with 0, where Up just
            // stays.
            if (line == 1 && a == Action::Escape) break;
            line = std::max(line - 1, 1);
        } else {
            line = std::min(line + 1, in_use);
        }
    }
    win_close();
    return chosen;
}

}  // namespace

void CATLVL(Editor& ed, int& category, int& level) {
    category = 0;
    level = 0;
    CATEGORY_NAMES names;
    LISTS counts;
    IOLSTX('R', names, counts);
    win_open("VRCATW", 5, 17, 1);
    for (int c = 1; c <= CATEGORIES; ++c) {
        char letter = counts.letters[static_cast<std::size_t>(c - 1)];
        if (letter > ' ') fms_put(std::string{letter, '\xB3', ' '} + std::string(names.CATNAM[c].view()), F("CATNAM"), c);
    }
    fms_msg(F("ENTESC"));
    auto used = [&](int c) { return c >= 1 && c <= CATEGORIES && counts.letters[static_cast<std::size_t>(c - 1)] > ' '; };
    int line = 1;
    while (line < CATEGORIES && !used(line)) ++line;
    for (;;) {
        Action a = fms_edit_show(F("CATNAM"), line);
        if (a == Action::Enter && used(line)) {
            // Counts the filled levels from the first up to the first empty one: counts of 5, 3, 0
            // and 2 give 2, and the fourth level is not offered.
            int in_use = 0;
            while (in_use < LEVELS && counts.counts[list_index(line, in_use + 1)] > 0) ++in_use;
            int chosen = in_use <= 1 ? 1 : choose_level(line, in_use);
            // Esc in the levels window returns to the same category line with nothing chosen yet.
            if (chosen == 0) continue;
            category = line;
            level = chosen;
            break;
        }
        if (a == Action::Escape || a == Action::Up) {
            if (a == Action::Escape && line == 1) break;
            int up = line - 1;
            while (up >= 1 && !used(up)) --up;
            if (up >= 1) line = up;
            else if (a == Action::Escape) break;
        } else {
            int down = line + 1;
            while (down <= CATEGORIES && !used(down)) ++down;
            if (down <= CATEGORIES) line = down;
        }
    }
    (void)ed;
    win_close();
}

}  // namespace kad
