/*
 * Shows the hour on screen as a scrolling list of its songs and breaks, with the length of each
 * and the running time. BRKWIN has hour_rows flatten the editor's lines into rows once, then
 * redraws a page of them after each key. A break's text comes through BRKRD from the clock's break
 * list, where BRKDEF replaces a '$' reference by a stored text that BRKREC reads. BRKTIM and
 * FIXTIM shape the times.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "data/clocks.h"
#include "data/names.h"
#include "data/songs.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "screen/text.h"

namespace kad {

namespace {

constexpr int PAGE = 18;
constexpr int STEP = 9;
constexpr Byte SONG_COLOUR = 0x09;
constexpr Byte TIME_COLOUR = 0x0C;
constexpr Byte BREAK_COLOUR = 0x70;

Text<6> F(const char* name) { return Text<6>(name); }

enum class Row { Song, Unscheduled, Break, End };

struct BreakRow {
    Row kind = Row::End;
    Cart cart = 0;
    int number = 0;  // of a break
    int length = 0;
    // Seconds from the start of the hour to the end of this row, its own length included.
    int running = 0;
};

std::vector<BreakRow> hour_rows(const Editor& ed) {
    // An empty line before this one is a gap to show as unscheduled; after it comes the unused
    // tail of the hour.
    int last_used = 0;
    for (int p = 1; p <= LINES; ++p)
        if (ed.line[p].cart > 0 || ed.pos[p].code == '*') last_used = p;
    std::vector<BreakRow> rows;
    int running = 0, breaks = 0;
    for (int p = 1; p <= LINES; ++p) {
        // The break goes ahead of the song on the same line, so one line can give two rows: a 60
        // second break and a 200 second song at the start of the hour get running times 60 and
        // 260.
        if (ed.pos[p].code == '*') {
            running += ed.pos[p].break_length;
            rows.push_back({Row::Break, 0, ++breaks, ed.pos[p].break_length, running});
        }
        if (ed.line[p].cart > 0) {
            running += ed.line[p].length;
            rows.push_back({Row::Song, ed.line[p].cart, 0, ed.line[p].length, running});
        } else if (p < last_used) {
            rows.push_back({Row::Unscheduled, 0, 0, 0, running});
        } else {
            // The last used line also ends up here when it holds a break but no song.
            rows.push_back({Row::End, 0, 0, 0, running});
        }
    }
    return rows;
}

void draw_row(int row, const BreakRow* entry, int clock_number) {
    // As wide as the form's BREAK field: the cell colours are copied whole into it.
    std::string text(62, ' ');
    std::vector<Byte> attrs(62, SONG_COLOUR);
    auto place = [&](std::size_t at, std::string_view s) {
        for (std::size_t i = 0; i < s.size() && at + i < text.size(); ++i) text[at + i] = s[i];
    };
    if (entry != nullptr && entry->kind != Row::End) {
        if (entry->kind == Row::Song) {
            SONG song;
            IOTUNE('R', entry->cart, song);
            Name title, artist;
            IOTITL('R', song.TITLID, title);
            IOARTS('R', song.ARTID1, artist);
            place(0, title.view());
            // Placed after the title, so it overwrites whatever a long title has from cell 25 on.
            place(25, artist.view());
        } else if (entry->kind == Row::Unscheduled) {
            place(0, "** UNSCHEDULED **");
        } else {
            int end = 0, start = 0;
            place(0, BRKRD(clock_number, entry->number, end, start).view());
        }
        place(50, BRKTIM(entry->length).view());
        place(56, BRKTIM(entry->running).view());
        if (entry->kind == Row::Break) {
            std::fill(attrs.begin(), attrs.end(), BREAK_COLOUR);
        } else {
            std::fill(attrs.begin() + 49, attrs.end(), TIME_COLOUR);
        }
    }
    fms_put(text, F("BREAK"), row);
    fms_set_cells(attrs.data(), F("BREAK"), row);
}

}  // namespace

Text<46> BRKREC(int n) {
    std::array<Byte, CLOCKS_RECORD> record{};
    record.fill(' ');
    // A number out of range reads nothing, and the caller gets 46 blanks.
    if (n >= 1 && n <= BREAK_TEXTS) file_read(CLOCKS_UNIT, break_text_record(n), record);
    Text<46> text;
    for (std::size_t i = 0; i < 46; ++i) text[i] = record[i] < 0x20 ? ' ' : static_cast<char>(record[i]);
    return text;
}

void BRKDEF(Text<50>& text) {
    if (text[0] != '$') return;
    int n = 0;
    if (text[1] >= '0' && text[1] <= '9' && text[2] >= '0' && text[2] <= '9') n = (text[1] - '0') * 10 + (text[2] - '0');
    // Without two digits n is still 0, so text 1 stands in: "$00" becomes "* 1 " followed by the
    // 46 characters of text 1, which fills the 50 exactly.
    if (n < 1 || n > BREAK_TEXTS) {
        n = 1;
        text[1] = ' ';
        text[2] = '1';
        text[3] = ' ';
    }
    std::string s = "*";
    s += text[1];
    s += text[2];
    s += ' ';
    s += BRKREC(n).view();
    text.assign(s);
}

Text<50> BRKRD(int clock_number, int k, int& end, int& start) {
    static int loaded = -1;
    static ClockRecord list{};
    end = start = 0;
    if (clock_number < 1 || clock_number > CLOCK_KEYS) return Text<50>();
    // The list of the last clock asked for is kept between calls, so drawing a page of one clock's
    // breaks reads the file once at most.
    if (loaded != clock_number) {
        list.fill(' ');
        file_read(CLOCKS_UNIT, break_list_record(clock_number), list);
        loaded = clock_number;
    }
    auto entry = break_entry(list, k);
    if (!entry) return Text<50>();
    start = entry->start;
    end = entry->start + entry->length;
    Text<50> text = entry->text;
    for (auto& c : text.bytes)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    BRKDEF(text);
    // BRKDEF leaves '*', the number and a space in front; blanking them keeps the text itself in
    // place.
    if (text[0] == '*')
        for (std::size_t i = 0; i < 4; ++i) text[i] = ' ';
    return text;
}

Text<5> BRKTIM(int seconds) {
    Text<5> t;
    txt_from_int(std::span<char>(t.bytes).subspan(0, 2), seconds / 60);
    t[2] = ':';
    txt_from_int(std::span<char>(t.bytes).subspan(3, 2), seconds % 60);
    FIXTIM(t);
    return t;
}

// Blanks leading zeros from the left, so each test relies on the ones before it: " 2: 5" becomes "
// 2:05", " 0: 5" loses its minutes and becomes "  : 5", and " 0: 0" ends up wholly blank, colon
// included.
void FIXTIM(Text<5>& t) {
    if (t[0] == ' ' && t[1] == '0') t[1] = ' ';
    bool minutes = t[0] != ' ' || t[1] != ' ';
    if (minutes && t[3] == ' ') t[3] = '0';
    if (!minutes && t[3] == '0') t[3] = ' ';
    if (t[4] == '0' && t[3] == ' ') t[4] = ' ';
    if (t[3] == ' ' && t[4] == ' ') t[2] = ' ';
}

void BRKWIN(Editor& ed, int clock_number) {
    win_open("VRBREA", 3, 20, 1);
    fms_msg(F("BREAKS"));
    std::vector<BreakRow> rows = hour_rows(ed);
    int last = 0;  // rows up to the end entry are shown
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (rows[i].kind != Row::End) last = static_cast<int>(i) + 1;
    int first = 1;
    for (;;) {
        for (int r = 1; r <= PAGE; ++r) {
            int e = first + r - 1;
            draw_row(r, e <= last ? &rows[static_cast<std::size_t>(e - 1)] : nullptr, clock_number);
        }
        Action a = fms_action(fms_get_key());
        int c = code(a);
        if (c >= 11 && c <= 13) {
            // Moves on only while rows remain below the page: with 25 rows, first goes from 1 to
            // 10 and stays there, since 27 is past the end.
            if (first + PAGE - 1 < last) first += STEP;
        } else if (c >= 17 && c <= 19) {
            if (first > 1) first = std::max(1, first - STEP);
        } else if (a == Action::Escape) {
            break;
        }
    }
    win_close();
}

}  // namespace kad
