// Picking by theme: a theme is a catalog entry that songs carry among their ten theme numbers. T asks for
// the theme's number; t lists every theme of the catalog to choose from. Either way the theme's songs are
// offered in closest-play order.

#include <algorithm>
#include <string>

#include "data/catalog.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "editor/windows/picks.h"
#include "platform/files.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int TEMP_UNIT = 10;

Text<6> F(const char* name) { return Text<6>(name); }

// Every theme of the catalog, as TEMP01.DAT lines: the name in columns 1-12, the number in 13-16.
void write_theme_lines() {
    OPTEMP(TEMP_UNIT, 'N');
    std::array<Byte, KATLOG_RECORD> record{};
    int loaded = 0;
    for (int theme = 1; theme <= CATALOG_ENTRIES; ++theme) {
        int rec = catalog_entry_record(SETUP.MAXCRT, theme);
        if (rec != loaded) {
            IOKAT('A', theme, record);
            loaded = rec;
        }
        std::size_t at = catalog_entry_offset(theme);
        std::string name(reinterpret_cast<const char*>(record.data() + at), 12);
        if (name[0] == ' ' || name[0] == '\0') continue;
        file_write_line(TEMP_UNIT, name + std::string(txt_from_int<4>(theme).view()));
    }
    file_close(TEMP_UNIT);
}

// The song list of the themes read back from TEMP01.DAT.
void read_theme_lines(Editor& ed) {
    OPTEMP(TEMP_UNIT, 'O');
    std::string line;
    int count = 0;
    while (count < SONG_LIST && file_read_line(TEMP_UNIT, line)) {
        if (line.size() < 16) continue;
        int theme = txt_to_int(line.substr(12, 4));
        if (theme >= 1 && theme <= CATALOG_ENTRIES) ed.list[static_cast<std::size_t>(++count)] = static_cast<Word>(THEME_MARKER + theme);
    }
    file_close(TEMP_UNIT);
    ed.offered = count;
}

// The theme chosen from the list of all themes; 0 when none.
int theme_from_list(Editor& ed) {
    ed.list_layout = 1;
    write_theme_lines();
    read_theme_lines(ed);
    if (ed.offered == 0) return 0;
    PickWindow w;
    open_list_window(w, ed);
    std::string head;
    fms_get_text_in(F("HDRTHM"), head, "VRCAT");
    fms_put_in(head, F("HEADER"), 1, "VRCAT");
    w.header_shown = 1;
    int current = 1, row = 1, mode = 0;
    for (;;) {
        Action a = CATLST(w, ed, current, mode, row);
        if (a == Action::Enter) break;
        if (a == Action::Escape) {
            ed.list.fill(0);
            ed.offered = 0;
            win_close();
            return 0;
        }
        mode = 0;
    }
    int theme = ed.list[static_cast<std::size_t>(current)] - THEME_MARKER;
    ed.list.fill(0);
    ed.offered = 0;
    return theme;
}

// The theme asked for by its number; 0 when the operator left.
int theme_by_number(int line) {
    win_open("VRTHEM", line > 14 ? line - 3 : line + 3, 20, 1);
    for (;;) {
        fms_put("", F("THEME"), 1);
        fms_put("", F("THMNAM"), 1);
        std::string typed;
        if (fms_edit(typed, F("THEME"), 1) == Action::Escape) break;
        int theme = txt_to_int(typed.substr(0, 3));
        if (theme < 1 || theme > THEMES) {
            fms_msg(F("BADTHM"));
            continue;
        }
        Text<12> name;
        IOKAT('R', theme, name);
        fms_put(name.view(), F("THMNAM"), 1);
        fms_msg(F("KEY"));
        Action confirm = fms_edit(typed, F("THEME"), 1);
        if (confirm == function_key(3)) continue;
        if (confirm == Action::F2) return theme;
        break;
    }
    win_close();
    return 0;
}

}  // namespace

void THMSNG(Editor& ed, int theme) {
    ed.offered = 0;
    ed.list_full = false;
    fms_msg(F("LOOKIN"));
    int count = 0;
    for (Cart cart = 1; cart <= ed.songs.count; ++cart) {
        SONG_CATALOG slot;
        IOSCAT('R', cart, slot);
        bool carries = false;
        for (int k = 1; k <= 10; ++k) carries = carries || slot.themes[k] == theme;
        if (!carries) continue;
        if (count >= SONG_LIST) {
            ed.list_full = true;
            break;
        }
        ed.list[static_cast<std::size_t>(++count)] = static_cast<Word>(cart);
    }
    ed.offered = count;
    CLOSPL(ed);
}

void THEMPK(Editor& ed, int line) {
    ed.offered = 0;
    ed.list.fill(0);
    ed.list_full = false;
    int theme = ed.pick == 't' ? theme_from_list(ed) : theme_by_number(line);
    if (theme == 0) return;
    ed.pick = 'T';
    THMSNG(ed, theme);
    win_close();
}

}  // namespace kad
