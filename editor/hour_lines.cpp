/*
 * Draws one hour's lines and keeps their figures in step with the songs on them. BLDHR fills the
 * lines from the loaded clock and the carts already in ed.line, and LNREDR redraws a single line
 * from the cart in ed.walk.at. On both paths a readable song passes through take_song and LNCOLS,
 * and anything else through LNTEXT, which shows the clock's request or a blank line. ed.line moves
 * with the songs while ed.pos stays with the clock position. Lengths must be set before line_times
 * adds them up, and HRTOTL then shows the sum.
 */
#include <algorithm>
#include <cstdlib>
#include <string>

#include "data/catalog.h"
#include "data/clocks.h"
#include "data/hour_entry.h"
#include "data/names.h"
#include "data/small_routines.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "platform/files.h"
#include "screen/common_messages.h"
#include "screen/text.h"

namespace kad {

namespace {

// Entry n starts at byte 16 * (n - 1) of the clock record, so entry 3 starts at byte 32.
constexpr std::size_t POSITION_ENTRY = 16;
// Twelve two-digit counts start here; pair k is at 377 + 2 * k, so the last one fills bytes 399
// and 400.
constexpr std::size_t SEGMENT_COUNTS = 377;
constexpr int MOST_BREAKS = 14;
// line_times counts a break longer than this as zero; one of exactly 3600 still counts in full.
constexpr int LONGEST_BREAK = 3600;
const Text<24> UNSCHEDULED(" ***** UNSCHEDULED **** ");

Text<6> F(const char* name) { return Text<6>(name); }

char printable(Byte b) { return b >= 0x20 && b < 0x7F ? static_cast<char>(b) : ' '; }
// The cast picks the Byte overload; without it this function would call itself.
char printable(char c) { return printable(static_cast<Byte>(c)); }
char digit_or_blank(int v) { return v >= 1 && v <= 9 ? static_cast<char>('0' + v) : ' '; }

// Byte i (0-based) of clock position entry n.
char entry_byte(const Editor& ed, int n, std::size_t i) {
    return static_cast<char>(ed.clock[POSITION_ENTRY * static_cast<std::size_t>(n - 1) + i]);
}

// Bytes are 0-based within the entry: from 7 with count 3 reads bytes 7, 8 and 9 as one decimal
// number.
int entry_number(const Editor& ed, int n, std::size_t from, std::size_t count) {
    std::string s;
    for (std::size_t i = from; i < from + count; ++i) s += entry_byte(ed, n, i);
    return txt_to_int(s);
}

// Reads a song that can stand on a line; false for an empty position, a cart outside the station or a
// record without a title.
bool read_line_song(Cart cart, SONG& song) {
    // The range is checked first so that an empty position's 0 is not used as a record number.
    if (cart < 1 || cart > SETUP.MAXCRT) return false;
    IOTUNE('R', cart, song);
    return is_song(cart, song);
}

void blank_line(int n) {
    // BREAK is not in the list, because its mark belongs to the clock position and outlives the
    // song.
    for (const char* f : {"SELECT", "MARK", "TITLE", "ARTIST", "SEGUES", "CLP", "ALBUM", "ST"}) put_main("", f, n);
}

// A song's values on its line, and its columns drawn.
void take_song(Editor& ed, int n, Cart cart, const SONG& song) {
    LineSong& l = ed.line[n];
    l.cart = static_cast<Word>(cart);
    // Reads the position's timing mark, so ed.pos[n].timing must be set before a song is taken.
    l.length = counted_length(ed, n, song);
    l.category = song.CAT;
    // A level below 1 is treated as level 1, here as in LNCOLS.
    l.level = digit_or_blank(std::max<int>(song.LV, 1));
    l.group = group_letter(song);
    l.type = song.STYPE;
    l.mood = song.MOOD;
    l.tempo = song.TEMPO;
    ed.neighbours[static_cast<std::size_t>(20 + n)] = l.group;
    LNCOLS(ed, n, song);
}

}  // namespace

// When EDITN is 4, a position mark that matches the song's OPENER replaces its own length: T with
// T counts 210 seconds, U with U 180. A mark without its match falls through to SNGLEN.
int counted_length(const Editor& ed, int n, const SONG& song) {
    if (SETUP.EDITN == 4) {
        char mark = ed.pos[n].timing;
        if (mark == 'T' && song.OPENER == 'T') return 210;
        if (mark == 'U' && song.OPENER == 'U') return 180;
    }
    return song.SNGLEN;
}

char group_letter(const SONG& song) {
    // Group 3 gives 'C'; 0 and anything above 26 give a blank.
    return song.GRPNUM >= 1 && song.GRPNUM <= 26 ? static_cast<char>('A' + song.GRPNUM - 1) : ' ';
}

Name artist_text(const SONG& song) {
    Name first;
    IOARTS('R', song.ARTID1, first);
    txt_blank_char(std::span<char>(first.bytes), '.', 24);
    // An ARTID2 of 0 means there is no second artist, so nothing is read or joined.
    if (song.ARTID2 != 0) {
        Name second;
        IOARTS('R', song.ARTID2, second);
        txt_blank_char(std::span<char>(second.bytes), '.', 24);
        EDFLD(first, second);
    }
    return first;
}

// Keeps the last clock's break list between calls, so asking for several breaks of one clock reads
// the file once. A clock number out of range or a break without an entry gives 0.
int BRKLEN(int clock_number, int k) {
    static int loaded = -1;
    static ClockRecord list{};
    if (clock_number < 1 || clock_number > CLOCK_KEYS) return 0;
    if (loaded != clock_number) {
        // Blanks replace the previous clock's list first, so none of its entries can stand where
        // the read writes nothing.
        list.fill(' ');
        file_read(CLOCKS_UNIT, break_list_record(clock_number), list);
        loaded = clock_number;
    }
    auto entry = break_entry(list, k);
    return entry ? entry->length : 0;
}

// Expects l.group and l.length to be set already, as take_song does: the group goes into column 13
// and FMTBRK prints the length.
void LNCOLS(Editor& ed, int n, const SONG& song) {
    LineSong& l = ed.line[n];
    // Marks the line as holding a song, which lets show_segues put the chosen extra pair into
    // columns 11 and 12.
    l.request = false;
    put_main(song.ALBCOD.view(), "ALBUM", n);
    put_main(song.ALBSUB.view(), "ST", n);
    int level = std::max<int>(song.LV, 1), slot = song.PK;
    char c1 = ' ', c2 = ' ';
    CODCNV('P', level, slot, c1, c2);
    l.clp = Text<3>(std::string{song.CAT, c1, c2});
    put_main(l.clp.view(), "CLP", n);

    TempoTimbre tt = TMPTMB(song.TEMPO, song.TIMBRE);
    Text<15> a;
    a[0] = printable(song.ROLE[0]);
    a[1] = printable(song.ROLE[1]);
    a[2] = printable(song.OPENER);
    a[3] = tt.tempo_open;
    a[4] = tt.tempo_close;
    a[5] = digit_or_blank(song.MOOD);
    a[6] = digit_or_blank(song.STYPE);
    for (std::size_t i = 0; i < 4; ++i) a[7 + i] = printable(song.SNDCOD[i]);
    a[11] = tt.timbre_open;
    a[12] = tt.timbre_close;
    a[13] = l.group;
    l.attributes = a;
    // Pair 0 repeats columns 11 and 12, so extra mode 1 shows the attributes unchanged. Pairs 1 to
    // 5 hold codes74[0] to codes74[4]; a zero code stays blank and 7 becomes "07".
    l.extra[0] = Text<2>(std::string{tt.timbre_open, tt.timbre_close});
    for (std::size_t m = 1; m < 6; ++m) {
        int v = song.codes74[m - 1];
        l.extra[m] = v == 0 ? Text<2>() : FMT2DG(v);
    }
    l.breaks_text = FMTBRK(ed, n, song);

    Name title;
    IOTITL('R', song.TITLID, title);
    put_main(title.view(), "TITLE", n);
    put_main(artist_text(song).view(), "ARTIST", n);
    show_segues(ed, n);
}

// Shows a line that has no song. A blank category clears it; any other shows the request in the
// clock's entry. l.category and l.end_time are left alone, so the caller must see to them.
void LNTEXT(Editor& ed, int n, char category) {
    LineSong& l = ed.line[n];
    l.cart = 0;
    l.length = 0;
    l.clp = Text<3>();
    l.group = ' ';
    l.type = l.mood = l.tempo = 0;
    ed.neighbours[static_cast<std::size_t>(20 + n)] = ' ';
    put_main("", "ALBUM", n);
    put_main("", "ST", n);
    if (category == ' ') {
        l.request = false;
        l.attributes = l.breaks_text = Text<15>();
        for (auto& e : l.extra) e = Text<2>();
        blank_line(n);
        return;
    }
    l.clp = Text<3>(std::string{category, entry_byte(ed, n, 12), ' '});
    put_main(l.clp.view(), "CLP", n);
    put_main(UNSCHEDULED.view(), "TITLE", n);
    // With 'T' in byte 6 the number is the three digits after it; otherwise byte 6 is the first of
    // four digits. "T012" reads IOKAT entry 12, while "0123" reads artist 123.
    if (entry_byte(ed, n, 6) == 'T') {
        Text<12> entry;
        IOKAT('R', entry_number(ed, n, 7, 3), entry);
        put_main(entry.view(), "ARTIST", n);
    } else {
        Name artist;
        IOARTS('R', entry_number(ed, n, 6, 4), artist);
        txt_blank_char(std::span<char>(artist.bytes), '.', 24);
        put_main(artist.view(), "ARTIST", n);
    }
    Text<15> r;
    r[2] = printable(entry_byte(ed, n, 3));
    r[5] = printable(entry_byte(ed, n, 1));
    char segue = entry_byte(ed, n, 2);
    r[6] = segue == ' ' ? 'P' : segue == '+' ? 'N' : ' ';
    r[7] = printable(entry_byte(ed, n, 4));
    r[8] = printable(entry_byte(ed, n, 5));
    // Keeps show_segues from writing an extra pair over the request's columns.
    l.request = true;
    // Both texts hold the request, so it looks the same in display modes 1 and 4.
    l.attributes = l.breaks_text = r;
    for (auto& e : l.extra) e = Text<2>(std::string{r[11], r[12]});
    show_segues(ed, n);
}

void show_segues(Editor& ed, int n) {
    const LineSong& l = ed.line[n];
    Text<15> text;
    // Modes 1 and 4 show texts stored when the line was drawn. Modes 2 and 3 are formatted from
    // the current lengths and times, so they must be shown again after line_times.
    switch (ed.display_mode) {
        case 1:
            text = l.attributes;
            if (!l.request) {
                const Text<2>& x = l.extra[static_cast<std::size_t>(std::clamp(ed.extra_mode, 1, 6) - 1)];
                text[11] = x[0];
                text[12] = x[1];
            }
            break;
        case 2: text = l.cart > 0 ? FMTTIM(ed, n) : Text<15>(); break;
        case 3: text = l.cart > 0 ? FMTSWP(ed, n, l.type) : Text<15>(); break;
        default: text = l.breaks_text; break;
    }
    put_main(text.view(), "SEGUES", n);
}

void show_attribute_header(const Editor& ed) {
    std::string head;
    if (!fms_get_text_in(F("HEAD1"), head, "VERANT")) head = "RLOTEMT SC TIG";
    static constexpr const char* letters[] = {"TI", "CC", "LC", "PC", "PM", "PY"};
    // Padding to 15 makes columns 11 and 12 exist even when the heading text is short. The letter
    // pairs follow the order of LineSong's extra pairs.
    head.resize(15, ' ');
    const char* x = letters[std::clamp(ed.extra_mode, 1, 6) - 1];
    head[11] = x[0];
    head[12] = x[1];
    put_main(head, "HEADER");
}

void BLDHR(Editor& ed) {
    for (int n = 21; n <= 40; ++n) ed.neighbours[static_cast<std::size_t>(n)] = ' ';
    int running = 0, breaks = 1, n = 0;
    int clock_number = ed.clock_loaded;
    auto draw = [&](int line, char category) {
        SONG song;
        Cart cart = ed.line[line].cart;
        if (read_line_song(cart, song)) {
            take_song(ed, line, cart, song);
        } else {
            ed.line[line].length = 0;
            LNTEXT(ed, line, category);
        }
    };
    for (std::size_t k = 0; k < 12 && n < LINES; ++k) {
        std::string digits{static_cast<char>(ed.clock[SEGMENT_COUNTS + 2 * k]),
                           static_cast<char>(ed.clock[SEGMENT_COUNTS + 2 * k + 1])};
        int count = txt_to_int(digits);
        // A skipped segment does not use up a break number, because breaks advances only below
        // this check.
        if (count < 1 || count > LINES) continue;
        int length = BRKLEN(clock_number, breaks++);
        running += length;
        for (int i = 1; i <= count && n < LINES; ++i) {
            ++n;
            LinePosition& p = ed.pos[n];
            LineSong& l = ed.line[n];
            // The position's code and timing come before draw, which reads them for the breaks
            // text and the counted length.
            p.code = i == 1 ? '*' : ' ';
            p.break_length = i == 1 ? length : 0;
            p.timing = entry_byte(ed, n, 3);
            l.category = entry_byte(ed, n, 0);
            p.loaded_category = l.category;
            l.level = entry_byte(ed, n, 12);
            put_main("", "SELECT", n);
            put_main("", "MARK", n);
            put_main(std::string(1, p.code), "BREAK", n);
            draw(n, l.category);
            running += l.length;
            l.end_time = running;
            // The sweep restarts at each '*': songs of 200 and 180 seconds in one segment give 200
            // and 380.
            p.sweep = p.code == '*' ? l.length : (n > 1 ? ed.pos[n - 1].sweep : 0) + l.length;
        }
    }
    int last = n;
    if (breaks - 1 < MOST_BREAKS && last < LINES) {
        // breaks already stands at the next number here, so this is the break after the last
        // filled line. It takes the following position, where the total includes it.
        ed.pos[last + 1].break_length = BRKLEN(clock_number, breaks);
        ed.pos[last + 1].code = '*';
    }
    for (int line = last + 1; line <= LINES; ++line) {
        put_main(std::string(1, ed.pos[line].code), "BREAK", line);
        ed.line[line].category = ' ';
        ed.line[line].level = ' ';
        draw(line, ' ');
    }
    // Starting past the last line recomputes every end time and sweep without showing any line
    // again.
    line_times(ed, LINES + 1);
    HRTOTL(ed);
}

void NBRHRS(Editor& ed) {
    // This also blanks entries 21 to 40, the edited hour's own groups, so the lines must be drawn
    // after this call to put them back.
    ed.neighbours.fill(' ');
    auto fill = [&](const DayGrid& grid, int hour, int first) {
        for (int p = 1; p <= POSITIONS; ++p) {
            SONG song;
            char group = read_line_song(grid.at(p, hour), song) ? group_letter(song) : ' ';
            ed.neighbours[static_cast<std::size_t>(first + p - 1)] = group;
        }
    };
    // The neighbouring days as the plays were collected: outside the window a day has no grid, where
    // reading the ring would give another day's hour from the same slot.
    fill(ed.hour == 1 ? ed.previous : ed.grid, ed.hour == 1 ? HOURS : ed.hour - 1, 1);
    fill(ed.hour == HOURS ? ed.next : ed.grid, ed.hour == HOURS ? 1 : ed.hour + 1, 41);
}

// The cart comes from ed.walk.at, not from the line. Mode 'C' refreshes the details and the times,
// 'T' only the details, 'B' only the times; other letters do neither.
void LNREDR(Editor& ed, int n, char mode) {
    Cart cart = ed.walk.at.cart;
    SONG song;
    if (read_line_song(cart, song)) {
        take_song(ed, n, cart, song);
        // Puts the walk at this song's place in its list, so the next step starts from the song
        // shown.
        ed.walk.at = position_of(ed.lists, cart, song);
        if (mode == 'C' || mode == 'T') DETAIL(ed, n, song);
    } else {
        ed.line[n].cart = 0;
        ed.line[n].length = 0;
        // The line keeps its category, so the clock's request comes back when the song goes.
        LNTEXT(ed, n, ed.line[n].category);
    }
    if (mode == 'C' || mode == 'B') line_times(ed, n);
    HRTOTL(ed);
}

void redraw_own(Editor& ed, int n, char mode) {
    // This overwrites the walk's position. A caller that wants a fresh walk must reset it
    // afterwards.
    ed.walk.at.cart = ed.line[n].cart;
    LNREDR(ed, n, mode);
}

void line_times(Editor& ed, int from) {
    int running = 0;
    for (int n = 1; n <= LINES; ++n) {
        int brk = ed.pos[n].break_length > LONGEST_BREAK ? 0 : ed.pos[n].break_length;
        running += brk + ed.line[n].length;
        ed.line[n].end_time = running;
        ed.pos[n].sweep = ed.pos[n].code == '*' || n == 1 ? ed.line[n].length : ed.pos[n - 1].sweep + ed.line[n].length;
        if (n >= from && (ed.display_mode == 2 || ed.display_mode == 3)) show_segues(ed, n);
    }
}

// n is the line that loses its ">" even when it is marked for a swap; 0 spares the swap mark
// wherever it is.
void mark_line(const Editor& ed, int i, int n) {
    // A line back at its loaded song loses its change mark too (F5, or a song moved back); only the
    // line marked for a swap keeps its ">".
    if (ed.line[i].cart != ed.pos[i].loaded_cart)
        put_main("\xF9", "MARK", i);
    else if (i == n || i != ed.jmark)
        put_main("", "MARK", i);
}

void MRKCOL(Editor& ed, int n) {
    for (int i = 1; i <= LINES; ++i) mark_line(ed, i, n);
}

void XCOLMD(Editor& ed) {
    // Steps 1 to 6 and back to 1. The choice advances in every display mode but is drawn only in
    // mode 1.
    ed.extra_mode = ed.extra_mode % 6 + 1;
    if (ed.display_mode != 1) return;
    fms_msg(F("MEGILA"));
    show_attribute_header(ed);
    for (int n = 1; n <= LINES; ++n) show_segues(ed, n);
}

// Deleting and inserting move the songs only: a break and its mark stay with their position, so that
// the hour's length, its sweeps and the breaks window keep every break of the clock.
void DELPOS(Editor& ed, int n) {
    // Going upward copies each line before it is overwritten; INSPOS must go downward for the same
    // reason.
    for (int i = n; i < LINES; ++i) {
        ed.line[i] = ed.line[i + 1];
        // The song is taken anew because its counted length depends on the timing mark of the
        // position it has moved to.
        redraw_own(ed, i, 'B');
    }
    ed.line[LINES] = LineSong{};
    redraw_own(ed, LINES, 'B');
}

void INSPOS(Editor& ed, int n) {
    // A song on the last line would be pushed out of the hour, so nothing is inserted.
    if (ed.line[LINES].cart > 0) return;
    for (int i = LINES; i > n; --i) {
        ed.line[i] = ed.line[i - 1];
        redraw_own(ed, i, 'B');
    }
    LineSong& l = ed.line[n];
    l = LineSong{};
    redraw_own(ed, n, 'B');
}

void CLRDET() {
    // Every field DETAIL writes must be in this list, or an old song's value stays on the screen.
    for (const char* f : {"LP", "CPBLK", "BLINKB", "BLINKA", "BEFORE", "AFTER", "HRROT", "HRROTB", "DPROT", "DPROTB",
                          "DPBLIN"})
        put_main("", f);
}

void HRTOTL(const Editor& ed) {
    int total = 0;
    for (int n = 1; n <= LINES; ++n) total += ed.line[n].length + ed.pos[n].break_length;
    std::string minutes(2, ' '), seconds(2, ' ');
    txt_from_int(std::span<char>(minutes), total / 60);
    txt_from_int(std::span<char>(seconds), total % 60);
    // The number is right-justified with a blank in front, so 3725 seconds would read "62: 5"
    // without this; it shows "62:05".
    if (seconds[0] == ' ') seconds[0] = '0';
    minutes.push_back(':');
    minutes.append(seconds);
    put_main(minutes, "TOTAL");
}

void DETAIL(Editor& ed, int n, const SONG& song) {
    // The detail fields keep what they showed before when the song has no title number.
    if (song.TITLID == 0) return;
    int category = CATNUM(ed.lists, song.CAT);
    int level = std::clamp<int>(song.LV, 1, 3);
    // Category 0 means an unknown letter: it gives priority 0, which turns the rule off and keeps
    // 0 from being used as an index.
    auto priority = [&](int rule) { return category >= 1 ? FMTTAB.RULPRI[rule][category] : 0; };

    int day_type = ed.weekday <= 5 ? 1 : ed.weekday == 6 ? 2 : 3;
    std::array<Word, 9> masks{};
    for (std::size_t i = 0; i < 9; ++i) masks[i] = song.HRMASK[i];
    Text<24> marks = MARKS(day_type, masks);
    put_main(marks[static_cast<std::size_t>(ed.hour - 1)] == 'N' ? "*" : "", "DPBLIN");

    int separation = 0;
    if (category >= 1) {
        int li = list_index(category, level);
        // Separation is counted in positions, 20 to the hour and 480 to the day: 1 day and 2 hours
        // make 520.
        separation = FMTTAB.MINSEP.days[li] * 480 + FMTTAB.MINSEP.hours[li] * 20 + FMTTAB.MINSEP.minutes[li] / 4;
    }
    bool separation_on = priority(16) > 0;

    // The nearest other position of the same cart in the three days around the current position.
    const int here = PLAYS_PER_DAY + (ed.hour - 1) * POSITIONS + n;
    int best = -1, best_at = 0;
    const DayGrid* days[3] = {&ed.previous, &ed.grid, &ed.next};
    for (int d = 0; d < 3; ++d)
        for (int h = 1; h <= HOURS; ++h)
            for (int p = 1; p <= POSITIONS; ++p) {
                // All three days share one scale, with today as d = 1, so a plain subtraction
                // gives distances across midnight.
                int at = d * PLAYS_PER_DAY + (h - 1) * POSITIONS + p;
                if (at == here) continue;
                // The edited hour is read from the lines, which can be ahead of the grid during a
                // command.
                Word cart = (d == 1 && h == ed.hour) ? ed.line[p].cart : days[d]->at(p, h);
                if (cart != ed.line[n].cart) continue;
                int distance = std::abs(at - here);
                // At equal distance the earlier position stays, since only a smaller one replaces
                // it.
                if (best < 0 || distance < best) best = distance, best_at = at;
            }
    std::string lp;
    bool blink = false;
    if (best >= 0) {
        // Positions count from 1, so 1 is taken off before dividing; otherwise the last position
        // of a day or hour would fall into the next.
        int d = (best_at - 1) / PLAYS_PER_DAY, h = (best_at - 1) % PLAYS_PER_DAY / POSITIONS + 1;
        int p = (best_at - 1) % POSITIONS + 1;
        const char* name = d == 0 ? "YESTER" : d == 2 ? "TOMMOR" : h == ed.hour ? "POSITI" : "TODAY";
        std::string word;
        fms_get_text_in(F(name), word, "VERANT");
        // The word ends at its first dot or after 8 characters; without a dot find gives npos and
        // the limit of 8 applies.
        word = word.substr(0, std::min<std::size_t>(word.find('.'), 8));
        if (d == 1 && h == ed.hour) {
            std::string pos(2, ' ');
            txt_from_int(std::span<char>(pos), p);
            lp = word;
            lp.push_back(' ');
            lp.append(pos);
        } else {
            lp = word;
            lp.push_back(' ');
            lp.append(HRTEXT(h).view());
        }
        blink = separation_on && separation >= best;
    } else {
        std::size_t c = static_cast<std::size_t>(ed.line[n].cart);
        int ref = position_time(ed, ed.hour, n);
        int b = c < ed.before.size() ? ed.before[c] : 0, a = c < ed.after.size() ? ed.after[c] : 0;
        int play = b;
        // The nearer of the two plays outside the three days wins, the earlier one on a tie; 0
        // means there is none on that side.
        if (a > 0 && (b == 0 || std::abs(ref - a) < std::abs(ref - b))) play = a;
        if (play > 0) {
            PlacedTime t = SPLTIM(play);
            DayNumber day = window_day_number(ed.window, t.day);
            lp = day_name(weekday_of(day), SETUP.LANG, 3);
            lp.push_back(' ');
            lp.append(DAYTXT(day).view());
            lp.push_back(' ');
            lp.append(HRTEXT(t.hour).view());
            blink = separation_on && std::abs(ref - play) < separation;
        }
    }
    put_main(lp, "LP");
    put_main(blink ? "*" : "", "CPBLK");

    // Leading zeros keep each digit in its place: 305 becomes "0305".
    auto digits4 = [](int v) {
        std::string s(4, '0');
        for (int i = 3; i >= 0; --i, v /= 10) s[static_cast<std::size_t>(i)] = static_cast<char>('0' + v % 10);
        return s;
    };
    std::string dp, dpb;
    if (song.DPROT != 0 && ed.daypart >= 1) {
        std::string d = digits4(song.DPROT);
        dp = d + std::to_string(ed.daypart);
        // Only this many leading digits count for the warning, 4 at most. With 2 and "1234",
        // daypart 2 is flagged and daypart 3 is not; 0 flags nothing.
        int first = category >= 1 ? std::min<int>(FMTTAB.POLVAL[category][1], 4) : 0;
        if (priority(14) > 0 && d.substr(0, static_cast<std::size_t>(first)).find(char('0' + ed.daypart)) != std::string::npos)
            dpb = "*";
    }
    put_main(dp, "DPROT");
    put_main(dpb, "DPROTB");
    std::string hr, hrb;
    if (ed.daypart >= 1 && song.HRROT[static_cast<std::size_t>(ed.daypart - 1)] != 0) {
        std::string d = digits4(song.HRROT[static_cast<std::size_t>(ed.daypart - 1)]);
        // The daypart's first hour counts as 1. When it runs past midnight 24 is added: a start at
        // 19 and hour 2 give -16, then 8. Only the last digit is compared, so 12 counts as 2.
        int offset = ed.hour - ed.window.bounds[static_cast<std::size_t>(ed.daypart - 1)] + 1;
        if (offset < 0) offset += 24;
        char od = static_cast<char>('0' + offset % 10);
        hr = d + od;
        int first = category >= 1 ? std::min<int>(FMTTAB.POLVAL[category][2], 4) : 0;
        if (priority(15) > 0 && d.substr(0, static_cast<std::size_t>(first)).find(od) != std::string::npos) hrb = "*";
    }
    put_main(hr, "HRROT");
    put_main(hrb, "HRROTB");

    NRPLAY(ed, song, n, category, song.GRPNUM);
}

}  // namespace kad
