// The song list window: the candidates for the current line, one a row, in one of four layouts (title
// and artist; attributes; lengths and intro times; labels and list codes). The song under the cursor is
// shown in the detail fields and the hour's length as if it stood on the line; Enter puts it there.

#include <algorithm>
#include <string>

#include "data/catalog.h"
#include "data/hour_entry.h"
#include "data/names.h"
#include "data/small_routines.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "editor/windows/picks.h"
#include "screen/common_messages.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr const char* WINDOW = "VRCAT";

// Names are passed as Text<6>, so a field name has to fit six characters.
Text<6> F(const char* name) { return Text<6>(name); }

// The cast to Byte comes first because char may be signed: a byte such as 0xC4 would otherwise
// compare as negative. Bytes outside 0x20..0x7E become blanks.
char printable(char c) { return static_cast<Byte>(c) >= 0x20 && static_cast<Byte>(c) < 0x7F ? c : ' '; }
char digit_or_blank(int v) { return v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' '; }

// Columns count from 1. Text beyond ROW_WIDTH is dropped and columns not covered keep what they
// had, so pieces can be laid down in turn and a later one overwrites an earlier one.
void put(RowText& text, int column, std::string_view s) {
    for (std::size_t i = 0; i < s.size() && column - 1 + static_cast<int>(i) < ROW_WIDTH; ++i)
        text[static_cast<std::size_t>(column - 1) + i] = printable(s[i]);
}

// Every result is two characters wide, so the columns after it stay in place: 7 gives "07", and a
// negative value or one from 100 up gives two blanks.
std::string two_digits(int value) {
    if (value < 0 || value >= 100) return "  ";
    return {static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)};
}

// The level code of a song: level and packet slot, a slot code of "0" shown as blank.
std::string level_code(const SONG& song) {
    // A level below 1 is converted as level 1.
    int level = std::max<int>(song.LV, 1), slot = song.PK;
    char c1 = ' ', c2 = ' ';
    CODCNV('P', level, slot, c1, c2);
    return {c1, c2 == '0' ? ' ' : c2};
}

// The number of songs from the hour marker before entry i up to it: the song's place in its hour.
int place_in_hour(const Editor& ed, int i) {
    // The walk runs backwards and stops at the marker. With a marker at entry 5, entry 8 counts 8,
    // 7 and 6 and gives 3; the marker itself gives 0. Without a marker above it the count runs
    // back to entry 1.
    int n = 0;
    for (int j = i; j >= 1 && ed.list[static_cast<std::size_t>(j)] < HOUR_MARKER; --j) ++n;
    return n;
}

// Builds all four layouts from one read of the song and one of its title, so changing the layout
// later needs no further reading. Whatever is added here must keep to the columns that CATATR
// colours and the headers name.
void song_rows(const Editor& ed, int i, Cart cart, std::array<RowText, 4>& rows) {
    SONG song;
    IOTUNE('R', cart, song);
    Name title;
    IOTITL('R', song.TITLID, title);
    std::string name(artist_text(song).view());
    std::string code = level_code(song);
    TempoTimbre tt = TMPTMB(song.TEMPO, song.TIMBRE);
    char group = group_letter(song);

    RowText& one = rows[0];
    // The cut at 20 characters leaves column 21 blank before the artist in 22..36; column 37 takes
    // the second character of the level code.
    put(one, 1, title.view().substr(0, 20));
    put(one, 22, std::string_view(name).substr(0, 15));
    put(one, 37, code.substr(1, 1));

    RowText& two = rows[1];
    put(two, 1, title.view().substr(0, 19));
    put(two, 22, code.substr(1, 1));
    put(two, 24, song.ROLE.view());
    put(two, 26, std::string(1, song.OPENER));
    put(two, 27, std::string{tt.tempo_open, tt.tempo_close});
    put(two, 29, std::string(1, digit_or_blank(song.MOOD)));
    put(two, 30, std::string(1, digit_or_blank(song.STYPE)));
    put(two, 31, song.SNDCOD.view());
    // Columns 35 and 36 are shared: up to extra_mode 1 they hold the timbre pair, from 2 on one of
    // the song's codes. Mode 2 reads codes74[0], mode 6 reads codes74[4], and a higher mode is
    // held at 6 so that the index stays in range.
    if (ed.extra_mode <= 1) {
        put(two, 35, std::string{tt.timbre_open, tt.timbre_close});
    } else {
        int v = song.codes74[static_cast<std::size_t>(std::min(ed.extra_mode, 6) - 2)];
        put(two, 35, v == 0 ? "  " : two_digits(v));
    }
    put(two, 37, std::string(1, group));

    RowText& three = rows[2];
    put(three, 1, title.view().substr(0, 20));
    // The length is counted for the line being edited, not for the list entry, and split into
    // minutes and seconds: 215 gives 3 and 35.
    int length = counted_length(ed, ed.current, song);
    put(three, 23, std::string(txt_from_int<2>(length / 60).view()) + ":" + two_digits(length % 60));
    put(three, 29, ":");
    put(three, 30, two_digits(song.bytes63[0]));
    put(three, 32, "/");
    put(three, 33, ":");
    put(three, 34, two_digits(song.bytes63[1]));
    put(three, 36, "/");
    put(three, 37, std::string(1, song.END));

    RowText& four = rows[3];
    // In an 'X' list the numbering starts again after an hour marker; other lists show the entry
    // number itself.
    put(four, 1, txt_from_int<3>(ed.pick == 'X' ? place_in_hour(ed, i) : i).view());
    put(four, 5, song.ALBCOD.view());
    if (song.ALBSUB[0] != ' ') put(four, 9, "-");
    put(four, 10, song.ALBSUB.view());
    put(four, 13, std::string(1, song.CAT));
    put(four, 14, code);
    put(four, 17, title.view().substr(0, 21));
}

// The row that heads an hour of another day: its date and the hour.
RowText marker_row(const Editor& ed, int hour) {
    // The X places are overwritten below: the date at 13 and 16, the hour at 22 and its letter at
    // 25. The template and these columns must change together.
    RowText row("   ------   XX/XX    XX X   --------");
    YMD d = day_to_ymd(ed.other_day);
    bool month_first = SETUP.DATORD == 1;
    put(row, 13, two_digits(month_first ? d.month : d.day));
    put(row, 16, two_digits(month_first ? d.day : d.month));
    // Hours count from 1, so hour 14 is shown as 13, or goes through HR12B when the setup asks for
    // the 12-hour style. In the other style the letter stays blank.
    int shown = hour - 1;
    char letter = ' ';
    if (SETUP.HRSTYL == 1) HR12B(hour - 1, shown, letter);
    put(row, 22, txt_from_int<2>(shown).view());
    put(row, 25, std::string(1, letter));
    return row;
}

RowText theme_row(int theme) {
    RowText row;
    Text<12> name;
    IOKAT('R', theme, name);
    put(row, 5, name.view());
    put(row, 25, txt_from_int<3>(theme).view());
    return row;
}

}  // namespace

bool is_listed_song(const Editor& ed, int value) { return value >= 1 && value <= ed.songs.count; }

// The kinds of entry are told apart by value range, songs first. A marker or theme row looks the
// same in all four layouts, so it is built once and copied. A value that fits no range, such as 0,
// leaves the rows as they were created.
std::array<RowText, 4> CATROW(const Editor& ed, int i) {
    std::array<RowText, 4> rows{};
    int value = ed.list[static_cast<std::size_t>(i)];
    if (is_listed_song(ed, value)) {
        song_rows(ed, i, value, rows);
    } else if (value > HOUR_MARKER && value < HOUR_MARKER + 5000) {
        // The hour is the distance from HOUR_MARKER: HOUR_MARKER + 14 stands for hour 14.
        rows.fill(marker_row(ed, value - HOUR_MARKER));
    } else if (value > THEME_MARKER) {
        rows.fill(theme_row(value - THEME_MARKER));
    }
    return rows;
}

// Columns count from 1. The base colour is laid over the whole row first and single columns are
// then painted over it, so the order of the calls decides the result.
std::array<Byte, ROW_WIDTH> CATATR(const Editor& ed, int i, int layout) {
    std::array<Byte, ROW_WIDTH> a{};
    auto cells = [&](int from, int to, Byte attr) {
        for (int c = from; c <= to; ++c) a[static_cast<std::size_t>(c - 1)] = attr;
    };
    bool far = i > ed.list_mark;
    // Markers and themes take one colour across the row, whatever the layout and the list mark.
    if (!is_listed_song(ed, ed.list[static_cast<std::size_t>(i)])) {
        cells(1, ROW_WIDTH, 0x2F);
        return a;
    }
    switch (layout) {
        case 1:
            cells(1, ROW_WIDTH, far ? 0x09 : 0x2E);
            cells(37, 37, 0x0A);
            break;
        case 2:
            cells(1, ROW_WIDTH, far ? 0x0A : 0x2E);
            cells(22, 22, 0x0A);
            cells(23, 37, 0x79);
            // These columns lie inside the range painted just before and must come after it.
            for (int c : {26, 29, 31, 32, 33, 34, 37}) cells(c, c, 0x70);
            break;
        case 3:
            cells(1, ROW_WIDTH, far ? 0x09 : 0x2E);
            cells(23, 37, 0x0A);
            break;
        default:
            cells(1, 4, 0x07);
            cells(5, ROW_WIDTH, far ? 0x0A : 0x0E);
            cells(14, 14, 0x0A);
            break;
    }
    return a;
}

void CATHDR(PickWindow& w, const Editor& ed) {
    // The test makes the call cheap enough for CATLST to repeat it with every row drawn.
    if (w.header_shown == ed.list_layout) return;
    static constexpr const char* names[] = {"HDR1", "HDR2", "HDR3", "HDR4"};
    std::string head;
    fms_get_text_in(F(names[ed.list_layout - 1]), head, WINDOW);
    if (ed.list_layout == 2 && ed.extra_mode >= 2 && ed.extra_mode <= 6) {
        static constexpr const char* pairs[] = {"CC", "LC", "PC", "PM", "PY"};
        // The header is padded to the full row first, because replace at offset 34 would throw on
        // a shorter string. Offset 34 is column 35, where song_rows puts the code: extra_mode 3
        // heads it "LC".
        head.resize(ROW_WIDTH, ' ');
        head.replace(34, 2, pairs[ed.extra_mode - 2]);
    }
    fms_put_in(head, F("HEADER"), 1, WINDOW);
    w.header_shown = ed.list_layout;
}

namespace {

// Shows a row of the page in the current layout with its colours.
void show_row(PickWindow& w, const Editor& ed, int row, int i) {
    // The reference stays valid while other rows are built, since a std::map does not move its
    // elements.
    const std::array<RowText, 4>& rows = w.cached(ed, i);
    fms_put_in(rows[static_cast<std::size_t>(ed.list_layout - 1)].view(), F("LINE"), row, WINDOW);
    auto attrs = CATATR(ed, i, ed.list_layout);
    fms_set_cells_in(attrs.data(), F("LINE"), row, WINDOW);
}

// Used for page rows beyond the end of the list, so that no earlier entry stays visible there.
void blank_row(int row) {
    fms_put_in("", F("LINE"), row, WINDOW);
    std::array<Byte, ROW_WIDTH> attrs;
    attrs.fill(0x17);
    fms_set_cells_in(attrs.data(), F("LINE"), row, WINDOW);
}

}  // namespace

// The key is the place in the list, not the cart. A row is not rebuilt when the list changes, so a
// PickWindow must not outlive the list it was filled from; PICKSG makes a new one per call.
const std::array<RowText, 4>& PickWindow::cached(const Editor& ed, int i) {
    auto found = rows.find(i);
    if (found == rows.end()) found = rows.emplace(i, CATROW(ed, i)).first;
    return found->second;
}

Action CATLIN(PickWindow& w, Editor& ed, int row, int i) {
    // The page is worked out from the cursor: entry 25 on row 4 gives first 22 and last 40, or the
    // end of the list if that comes sooner. PICKSG redraws from these two values after a layout
    // change.
    w.first = std::max(i - row + 1, 1);
    w.last = std::min(w.first + PAGE_ROWS - 1, ed.offered);
    auto attrs = CATATR(ed, i, ed.list_layout);
    fms_set_cells_in(attrs.data(), F("LINE"), row, WINDOW);
    Cart cart = ed.list[static_cast<std::size_t>(i)];
    // Markers and themes have no song to show, and in an 'X' list the detail fields are left
    // alone.
    if (ed.pick != 'X' && is_listed_song(ed, cart)) show_as_if_on_line(ed, cart);
    return fms_edit_show(F("LINE"), row);
}

Action CATLST(PickWindow& w, Editor& ed, int& current, int& mode, int& row) {
    int count = ed.offered;
    // fms_list counts entries and rows from 0, the callers from 1. Both are converted here and
    // back after the call, so the next call resumes at the same place.
    int item = current - 1, page_row = row - 1;
    auto draw = [&](std::string_view, const Text<6>&, int r, int it) {
        if (it < 0 || it >= ed.offered) {
            blank_row(r);
            return;
        }
        show_row(w, ed, r, it + 1);
        CATHDR(w, ed);
    };
    auto key = [&](int r, int it) { return CATLIN(w, ed, r, it + 1); };
    Action a = fms_list(WINDOW, F("LINE"), count, item, mode, page_row, draw, key);
    current = item + 1;
    row = page_row + 1;
    return a;
}

void show_as_if_on_line(Editor& ed, Cart cart) {
    SONG song;
    IOTUNE('R', cart, song);
    LineSong& line = ed.line[ed.current];
    // The candidate is written into the line itself so that the routines below work on the hour
    // with it in place. The old cart and length must be put back on every way out, or browsing
    // alone would alter the hour.
    Word kept_cart = line.cart;
    int kept_length = line.length;
    line.cart = static_cast<Word>(cart);
    line.length = counted_length(ed, ed.current, song);
    CLRDET();
    DETAIL(ed, ed.current, song);
    HRTOTL(ed);
    line.cart = kept_cart;
    line.length = kept_length;
}

void open_list_window(PickWindow& w, Editor& ed) {
    win_open(WINDOW, LIST_ROW, 41, 1);
    // A newly opened window has no header yet; without the reset CATHDR could take it as already
    // shown.
    w.header_shown = 0;
    CATHDR(w, ed);
    // The note sits in the bottom border: without it the border runs on.
    fms_put_in(ed.list_full ? "first 1,000 only" : std::string(16, '\xC4'), F("LIMIT"), 1, WINDOW);
}

// Returns true when a song was put on the line, with letter and level set from that line. With a
// blank letter the list already in ed is offered as it stands; otherwise CATCLS is called for the
// category and level first.
bool PICKSG(Editor& ed, char& letter, int& level, int start) {
    Cart kept = ed.walk.at.cart;
    PickWindow w;
    int current = std::max(start, 1), row = 1, mode = 0;
    if (letter == ' ') {
        ed.walk.at.category = 0;
        // With the mark at the end of the list no entry counts as far.
        ed.list_mark = SONG_LIST;
    } else {
        CATCLS(ed, letter, level);
        int category = CATNUM(ed.lists, letter);
        ed.list_mark = category >= 1 ? ed.lists.depth[list_index(category, std::clamp(level, 1, 3))] : SONG_LIST;
    }
    // This case has its own message and must be tested before the general one for an empty list.
    if (ed.pick == '4' && ed.offered == 0) {
        fms_msg(F("TOOLAR"));
        return false;
    }
    if (ed.offered == 0) {
        fms_msg(F("NOMATC"));
        return false;
    }
    // The query comes after the mark is set, because QFILT moves the mark along with the songs.
    // Esc in its menu leaves the list whole, and the window then opens with all of it.
    if (ed.pick == 'Q') {
        QRYWIN(ed);
        if (ed.offered == 0) {
            fms_msg(F("NOMATC"));
            ed.pick = ' ';
            put_main("", "SELECT", ed.current);
            return false;
        }
    }
    // The start may lie past the end, above all after a query: start 12 with 5 entries becomes 5.
    // The list is not empty here, so the result is at least 1.
    current = std::min(current, ed.offered);
    open_list_window(w, ed);
    for (;;) {
        Action a = CATLST(w, ed, current, mode, row);
        mode = 99;
        Cart chosen = ed.list[static_cast<std::size_t>(current)];
        if (a == Action::Enter) {
            win_close();
            // Enter on a marker or a theme closes the window and leaves the line as it is.
            if (!is_listed_song(ed, chosen)) return false;
            // The cart goes into the walk before LNREDR is called; letter and level are read from
            // the line afterwards. A level other than '1'..'3' is returned as 1.
            ed.walk.at.cart = chosen;
            LNREDR(ed, ed.current, 'C');
            LineSong& line = ed.line[ed.current];
            letter = line.category;
            level = line.level >= '1' && line.level <= '3' ? line.level - '0' : 1;
            ed.changed = true;
            return true;
        }
        if (a == function_key(4)) {
            if (is_listed_song(ed, chosen)) SNGHIS(ed, chosen);
        } else if (a == function_key(6)) {
            // Steps 1, 2, 3, 4 and back to 1. The rows come from the cache, and the loop ends at
            // w.last, so a short page draws no entry beyond the list.
            ed.list_layout = ed.list_layout % 4 + 1;
            for (int r = 1; r <= PAGE_ROWS && w.first + r - 1 <= w.last; ++r) show_row(w, ed, r, w.first + r - 1);
            CATHDR(w, ed);
        } else if (a == Action::Escape) {
            // QFILT moves the walk's cart while it filters, so the one saved on entry is restored.
            ed.walk.at.cart = kept;
            ed.changed = false;
            CLRDET();
            win_close();
            return false;
        }
    }
}

}  // namespace kad
