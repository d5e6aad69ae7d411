// The query of command Q: before the category's songs are offered, the operator narrows them down by one
// criterion (tempo, mood, length, sound code, song type, role, or openers only), chosen from a menu and
// then from the criterion's own list. The songs keep their closest-play order.

#include "editor/windows/query.h"

#include <string>
#include <vector>

#include "data/hour_entry.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

QueryCriterion QCRIT;

namespace {

constexpr const char* MENU = "VRQW";
constexpr const char* SOUNDS = "VRSCW";
constexpr int MENU_LINES = 14;
// Two columns of 13 hold the 26 codes 'A'..'Z'; the index and letter arithmetic in QSNDCD rests on
// this number.
constexpr int SOUND_ROWS = 13;
constexpr Byte CURRENT = 0x70;
constexpr Byte NORMAL = 0x0E;
constexpr Byte HEADING = 0x79;

Text<6> F(const char* name) { return Text<6>(name); }

void set_attr(const char* field, int index, Byte attr) {
    Byte a = attr;
    fms_set_attr(a, F(field), index);
}

// For lines from 10 on the menu opens at row 2, for earlier ones at row 10.
void open_menu(const Editor& ed) { win_open(MENU, ed.current >= 10 ? 2 : 10, 40, 1); }

// Clears text and colour on all lines, because the menu and the criterion windows share them and
// use different ones: a window with three names would otherwise keep names of the menu.
void blank_lines() {
    for (int n = 1; n <= MENU_LINES; ++n) {
        fms_put("", F("CATNAM"), n);
        set_attr("CATNAM", n, NORMAL);
    }
}

std::string named(const char* name) {
    std::string text;
    fms_get_text(F(name), text);
    return text;
}

// QCATNM: the heading of the window on its first line.
void QCATNM(std::string_view text) {
    fms_put(text, F("CATNAM"), 1);
    set_attr("CATNAM", 1, HEADING);
}

// Up and Down through the lines (wrapping), Enter or F3 takes one: its place in `lines`, 1-based; 0 after
// Esc. Any other key only says which keys work.
int choose(const std::vector<int>& lines) {
    // The list of lines must not be empty: its first element is read at once and its size is the
    // divisor for wrapping.
    std::size_t at = 0;
    for (;;) {
        set_attr("CATNAM", lines[at], CURRENT);
        Action a = fms_action(fms_get_key());
        // The colour goes back before the key is handled, so no line stays highlighted after a
        // move or a return.
        set_attr("CATNAM", lines[at], NORMAL);
        if (a == Action::Down) {
            at = (at + 1) % lines.size();
        } else if (a == Action::Up) {
            // The size is added before 1 is taken away because the index is unsigned: from place 0
            // of 7, (0 + 7 - 1) % 7 gives 6, the last line.
            at = (at + lines.size() - 1) % lines.size();
        } else if (a == Action::Enter || a == function_key(3)) {
            return static_cast<int>(at) + 1;
        } else if (a == Action::Escape) {
            return 0;
        } else {
            fms_msg(F("UPDOWN"));
        }
    }
}

// A criterion window: its heading, its names on the given lines, and the choice of one.
void criterion_window(Editor& ed, const char* heading, const std::vector<std::string>& names,
                      const std::vector<int>& lines, char letter) {
    QCATNM(named(heading));
    // There must be at least as many names as lines.
    for (std::size_t i = 0; i < lines.size(); ++i) fms_put(names[i], F("CATNAM"), lines[i]);
    int chosen = choose(lines);
    if (chosen == 0) {
        // A blank pick tells QRYWIN that nothing was chosen and that the menu is to come back.
        ed.pick = ' ';
        if (letter == '3') QCRIT.letter = ' ';
        return;
    }
    QCRIT.letter = letter;
    // The place chosen is the value QMATCH compares or uses as an index, so the order of the names
    // in a window is part of the criterion's meaning.
    QCRIT.value = chosen;
}

template <std::size_t N>
std::vector<std::string> first_names(const Table1<Text<12>, N>& table, int count) {
    // The table counts from 1 and the vector from 0, so name i lands at i - 1, and choose's
    // 1-based result fits the table again.
    std::vector<std::string> names;
    for (int i = 1; i <= count; ++i) names.emplace_back(table[i].view());
    return names;
}

std::vector<std::string> texts(std::initializer_list<const char*> names) {
    std::vector<std::string> out;
    for (const char* n : names) out.push_back(named(n));
    return out;
}

void QMOOD(Editor& ed, const CATEGORY_SETUP& names) {
    criterion_window(ed, "SEMOOD", first_names(names.MODNAM, 5), {4, 6, 8, 10, 12}, '2');
}
void QROLE(Editor& ed, const CATEGORY_SETUP& names) {
    // Only the first ten roles have a line.
    criterion_window(ed, "SEROLE", first_names(names.ROLNAM, 10), {3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, '6');
}
void QTYPE(Editor& ed, const CATEGORY_SETUP& names) {
    criterion_window(ed, "SETYPE", first_names(names.TYPNAM, 4), {4, 6, 8, 10}, '5');
}
// Slow, medium, fast must stay in the order of the letters S, M, F in QMATCH.
void QTEMPO(Editor& ed) { criterion_window(ed, "SETEMP", texts({"TESLOW", "TEMEDI", "TEFAST"}), {4, 6, 8}, '1'); }
void QTIME(Editor& ed) {
    // The four texts must follow the order of TIME_WINDOWS, which the chosen place indexes.
    criterion_window(ed, "SETIME", texts({"TIME01", "TIME02", "TIME03", "TIME04"}), {4, 6, 8, 10}, '3');
}

// The sound codes in two columns of 13; Enter leaves this window open for the query to close.
void QSNDCD(Editor& ed, const CATEGORY_SETUP& names) {
    // The menu is closed and this window takes its place, so one window is open on return either
    // way: this one after Enter, the menu again after Esc. QRYWIN relies on that for its single
    // closing call.
    win_close();
    win_open(SOUNDS, 2, 40, 1);
    auto field = [](int column) { return column == 1 ? "SC1" : "SC2"; };
    for (int column = 1; column <= 2; ++column)
        for (int row = 1; row <= SOUND_ROWS; ++row) {
            // Column 2, row 1 is name 14.
            fms_put(names.SNDNAM[(column - 1) * SOUND_ROWS + row].view(), F(field(column)), row);
            set_attr(field(column), row, NORMAL);
        }
    int column = 1, row = 1;
    for (;;) {
        set_attr(field(column), row, CURRENT);
        Action a = fms_action(fms_get_key());
        set_attr(field(column), row, NORMAL);
        if (a == Action::Down) {
            // Past the bottom the cursor goes to the top of the other column; 3 - column swaps 1
            // and 2. From the last code it comes back to the first.
            if (++row > SOUND_ROWS) {
                row = 1;
                column = 3 - column;
            }
        } else if (a == Action::Up) {
            if (--row < 1) {
                row = SOUND_ROWS;
                column = 3 - column;
            }
        } else if (a == Action::Enter || a == function_key(3)) {
            QCRIT.letter = '4';
            // Column 2, row 3 gives 'A' + 13 + 3 - 1, which is 'P'.
            QCRIT.value = 'A' + (column - 1) * SOUND_ROWS + row - 1;
            return;
        } else if (a == Action::Escape) {
            ed.pick = ' ';
            win_close();
            open_menu(ed);
            return;
        } else {
            fms_msg(F("UPDOWN"));
        }
    }
}

}  // namespace

char QMATCH(const QueryCriterion& criterion, Cart cart, const SONG& song) {
    if (cart == 0) return 'P';
    bool pass = true;
    switch (criterion.letter) {
        case '1': {
            static constexpr char speeds[] = " SMF";
            // The value indexes the string, whose blank fills place 0: 3 gives 'F'. The range test
            // keeps the index inside it.
            char wanted = criterion.value >= 1 && criterion.value <= 3 ? speeds[criterion.value] : '?';
            TempoTimbre tt = TMPTMB(song.TEMPO, song.TIMBRE);
            // Either end of the song is enough, so one that opens slow and closes fast is found
            // under both.
            pass = tt.tempo_open == wanted || tt.tempo_close == wanted;
            break;
        }
        case '2': pass = song.MOOD == criterion.value; break;
        case '3': {
            // Tested before the table is indexed.
            if (criterion.value < 1 || criterion.value > 4) return 'F';
            const TimeWindow& w = TIME_WINDOWS[criterion.value];
            // Both limits count as inside: 160 seconds passes window 1 (0..165) and window 2
            // (150..225).
            pass = song.SNGLEN >= w.low && song.SNGLEN <= w.high;
            break;
        }
        case '4': {
            pass = false;
            // One matching character among the song's sound codes is enough.
            for (char c : song.SNDCOD.view()) pass = pass || c == static_cast<char>(criterion.value);
            break;
        }
        case '5': pass = song.STYPE == criterion.value; break;
        case '6':
            // The range test must stay first, as it guards the index into the role table.
            pass = criterion.value >= 1 && criterion.value <= CATEGORIES &&
                   song.ROLE == FMTTAB.ROLTAB[criterion.value].code;
            break;
        case '7': pass = song.OPENER != ' '; break;
        // A blank letter means no criterion, and the song passes.
        default: break;
    }
    return pass ? 'P' : 'F';
}

void QFILT(Editor& ed) {
    std::string message = " MATCHES ARE XXXX  .";
    ed.work.fill(0);
    // The old count is saved before ed.offered starts again from 0 as the count of songs kept.
    const int listed = ed.offered;
    ed.offered = 0;
    for (int i = 1; i <= listed; ++i) {
        Cart cart = ed.list[static_cast<std::size_t>(i)];
        ed.walk.at.cart = cart;
        SONG song;
        // An entry of 0 has no record to read; QMATCH passes it before looking at the song.
        if (cart > 0) IOTUNE('R', cart, song);
        if (ed.list_mark == i) ed.list_mark = ed.offered;
        if (QMATCH(QCRIT, cart, song) != 'P') continue;
        ++ed.offered;
        // Offset 13 is where the XXXX begins, so the running count is written over itself.
        message.replace(13, 4, txt_from_int<4>(ed.offered).view());
        msg_show(message);
        ed.work[static_cast<std::size_t>(ed.offered)] = static_cast<Word>(cart);
    }
    // The whole list is zeroed before the kept carts are copied back from ed.work, so entries past
    // the new count hold 0.
    for (int i = 1; i <= SONG_LIST; ++i) ed.list[static_cast<std::size_t>(i)] = 0;
    for (int i = 1; i <= ed.offered; ++i) ed.list[static_cast<std::size_t>(i)] = ed.work[static_cast<std::size_t>(i)];
    msg_show("");
}

// Works on the list already in ed and reports through ed.offered, which may be 0 afterwards. Esc
// here returns with the list untouched; Esc in a criterion window leads back to this menu.
void QRYWIN(Editor& ed) {
    open_menu(ed);
    static constexpr const char* choices[] = {"BYMOOD", "BYTEMP", "BYSCOD", "BYTIME", "BYTYPE", "BYROLE", "BYOPEN"};
    const std::vector<int> lines{2, 4, 6, 8, 10, 12, 14};
    for (;;) {
        QCATNM(named("BYWHAT"));
        for (std::size_t i = 0; i < lines.size(); ++i) fms_put(named(choices[i]), F("CATNAM"), lines[i]);
        int choice = choose(lines);
        if (choice == 0) {
            win_close();
            ed.pick = ' ';
            return;
        }
        blank_lines();
        CATEGORY_SETUP names;
        IOCAT('R', names);
        // Set to a value other than blank beforehand, so that a blank after the switch can only
        // mean Esc in the criterion window.
        ed.pick = 'C';
        switch (choice) {
            case 1: QMOOD(ed, names); break;
            case 2: QTEMPO(ed); break;
            case 3: QSNDCD(ed, names); break;
            case 4: QTIME(ed); break;
            case 5: QTYPE(ed, names); break;
            case 6: QROLE(ed, names); break;
            default:
                // Openers need no further choice, so no window follows, and QMATCH does not look
                // at the value.
                QCRIT.letter = '7';
                QCRIT.value = 0;
                break;
        }
        if (ed.pick == ' ') {
            blank_lines();
            continue;
        }
        QFILT(ed);
        ed.pick = ' ';
        // The message comes while the window is still open.
        if (ed.offered == 0) fms_msg_wait(F("NOCRIT"));
        win_close();
        return;
    }
}

}  // namespace kad
