#include <algorithm>
#include <string>

#include "data/hour_entry.h"
#include "data/packets.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "editor/editor.h"
#include "screen/fms.h"
#include "screen/text.h"

namespace kad {

namespace {

Text<6> F(const char* name) { return Text<6>(name); }

// Minutes right-justified in two places, ":" and the seconds in two digits, from column `at`.
void put_minutes_seconds(Text<15>& text, std::size_t at, int seconds) {
    std::string m(2, ' ');
    txt_from_int(std::span<char>(m), seconds / 60);
    int s = seconds % 60;
    text[at] = m[0];
    text[at + 1] = m[1];
    text[at + 2] = ':';
    text[at + 3] = static_cast<char>('0' + s / 10);
    text[at + 4] = static_cast<char>('0' + s % 10);
}

// True when the cart stands on a line of the hour other than `line`.
bool on_another_line(const Editor& ed, Cart cart, int line) {
    if (cart <= 0) return false;
    for (int n = 1; n <= LINES; ++n)
        if (n != line && ed.line[n].cart == cart) return true;
    return false;
}

int level_digit(char c) { return c >= '1' && c <= '3' ? c - '0' : 0; }

// The walk on the head of the line's category and level list; a line of no known category has none.
void walk_to_head(Editor& ed) {
    const LineSong& l = ed.line[ed.current];
    ed.walk = Walk{};
    if (CATNUM(ed.lists, l.category) == 0) return;
    FSTCAT(ed.store, ed.lists, ed.walk.at, l.category, std::max(level_digit(l.level), 1));
}

// The last song of a category and level list, where a backward walk starts.
void walk_to_tail(Editor& ed, char letter, int level) {
    int category = CATNUM(ed.lists, letter);
    Word tail = ed.lists.tails[list_index(category, level)];
    Cart cart = tail;
    if (is_packet_pointer(tail)) {
        int c = 0, l = 0, slot = 0;
        UNPKPK(tail, c, l, slot);
        PACKET packet;
        IOPACK('R', c, l, slot, packet);
        cart = packet.last;
    }
    ed.walk.at = ListPosition{};
    ed.walk.at.category = category;
    ed.walk.at.level = level;
    if (cart <= 0) return;
    SONG song;
    ed.store.read(cart, song);
    ed.walk.at = position_of(ed.lists, cart, song);
}

// The first song of the packet the walk stands in.
void to_packet_first(Editor& ed) {
    PACKET packet;
    IOPACK('R', ed.walk.at.category, ed.walk.at.level, ed.walk.at.slot, packet);
    if (packet.first <= 0) return;
    SONG song;
    ed.store.read(packet.first, song);
    ed.walk.at = position_of(ed.lists, packet.first, song);
}

// One step of the rotation walk: packets above the depth offer only their first song.
Cart walk_step(Editor& ed, char direction) {
    ListPosition from = ed.walk.at;
    Cart cart = NEXT(ed.store, ed.lists, ed.walk.at, direction);
    for (int guard = 0; cart > 0 && guard < LONGEST_WALK; ++guard) {
        const ListPosition& at = ed.walk.at;
        bool high = at.slot > ed.depth;
        bool same_packet = from.slot != 0 && at.slot == from.slot && at.category == from.category && at.level == from.level;
        if (!high) break;
        if (direction == 'F' && same_packet) {
            cart = NEXT(ed.store, ed.lists, ed.walk.at, 'F');
            continue;
        }
        if (direction == 'B') {
            to_packet_first(ed);
            cart = ed.walk.at.cart;
            if (same_packet) {
                // Back from inside the packet: on to the element before it.
                from = ed.walk.at;
                cart = NEXT(ed.store, ed.lists, ed.walk.at, 'B');
                continue;
            }
        }
        break;
    }
    return cart;
}

// N and B without a song list: the next or previous song of the line's rotation list.
bool walk_list(Editor& ed, char direction) {
    LineSong& l = ed.line[ed.current];
    bool any_level = l.level == '*';  // any level: B then starts at the end of the last one
    if (any_level) l.level = ' ';
    if (CATNUM(ed.lists, l.category) == 0) {
        fms_msg_wait(F("CRITER"));
        return false;
    }
    int wanted = level_digit(l.level);
    Cart cart = 0;
    if (!ed.walk.started) {
        ed.walk.started = true;
        if (direction == 'F') {
            FSTCAT(ed.store, ed.lists, ed.walk.at, l.category, std::max(wanted, 1));
        } else {
            walk_to_tail(ed, l.category, any_level ? LEVELS : std::max(wanted, 1));
        }
        cart = ed.walk.at.cart;
        if (cart > 0 && ed.walk.at.slot > ed.depth) {
            to_packet_first(ed);
            cart = ed.walk.at.cart;
        }
    } else {
        cart = walk_step(ed, direction);
    }
    for (int guard = 0; cart > 0 && on_another_line(ed, cart, ed.current) && guard < LONGEST_WALK; ++guard)
        cart = walk_step(ed, direction);
    if (cart > 0 && wanted != 0 && ed.walk.at.level != wanted) cart = 0;
    ed.walk.at.cart = cart;
    return true;
}

// N and B with a song list: the next or previous entry that is not already in the hour.
void step_list(Editor& ed, char direction) {
    int index = ed.list[0];
    if (direction == 'B' && index == 0) index = ed.steps + 1;
    Cart cart = 0;
    for (;;) {
        index += direction == 'F' ? 1 : -1;
        if (index < 1 || index > ed.steps) {
            cart = 0;
            index = 0;
            break;
        }
        cart = ed.list[static_cast<std::size_t>(index)];
        if (cart > HOUR_MARKER || !on_another_line(ed, cart, ed.current)) break;
    }
    if (cart >= HOUR_MARKER) cart = 0;
    ed.list[0] = static_cast<Word>(index);
    ed.walk.at.cart = cart;
}

// Leaving a line: its change mark is set and the walk and step list dropped.
void leave_line(Editor& ed) {
    ed.depth = SETUP.PKWALK;
    MRKCOL(ed, ed.current);
    ed.walk = Walk{};
    ed.steps = 0;
    if (ed.jmark != ed.current) put_main("", "SELECT", ed.current);
    CLRDET();
}

void swap_lines(Editor& ed, int a, int b) {
    std::swap(ed.line[a].cart, ed.line[b].cart);
    std::swap(ed.line[a].category, ed.line[b].category);
    std::swap(ed.line[a].level, ed.line[b].level);
    redraw_own(ed, a, 'B');
    redraw_own(ed, b, 'B');
    put_main("", "SELECT", a);
    put_main("", "SELECT", b);
    ed.changed = true;
}

// Takes the line's song out and lets the operator put it on another line.
void MRKMOV(Editor& ed) {
    const int from = ed.current;
    LineSong moving = ed.line[from];
    for (int i = from; i < LINES; ++i) {
        ed.line[i] = ed.line[i + 1];
        redraw_own(ed, i, 'B');
    }
    ed.line[LINES] = LineSong{};
    redraw_own(ed, LINES, 'B');
    put_main(">", "MARK", from);

    int target = from;
    Action a = Action::Enter;
    std::string typed;
    for (;;) {
        fms_msg(F("MOVEMD"));
        put_main("", "SELECT", target);
        a = fms_edit_in(typed, F("SELECT"), target, "VERANT");
        if (a == Action::Down || a == Action::Tab) {
            target = std::min(target + 1, LINES);
        } else if (a == Action::Up || a == Action::Escape) {
            target = std::max(target - 1, 1);
        } else if (a == function_key(6)) {
            DSPMOD(ed);
        } else {
            break;
        }
    }
    char letter = typed.empty() ? ' ' : typed[0];
    int put_at = a == Action::Enter ? from : (a == Action::Typed && letter == 'M') ? target : 0;
    if (put_at > 0) {
        for (int i = LINES; i > put_at; --i) {
            ed.line[i] = ed.line[i - 1];
            redraw_own(ed, i, 'B');
        }
        ed.line[put_at] = moving;
        redraw_own(ed, put_at, 'B');
        if (put_at != from) ed.changed = true;
    } else {
        ed.changed = true;
    }
    for (int n : {target, from}) {
        put_main("", "SELECT", n);
        put_main("", "MARK", n);
    }
    ed.current = target;
}

// F2: the four-hour overview; the lines take back whatever it changed in their hour, each with its
// change mark. The detail fields told of the day as it was: once the day has changed they are blanked,
// as they would otherwise show another song's plays or a too-close mark that no longer holds.
void four_hours(Editor& ed) {
    const DayGrid before = ed.grid;
    Action a = function_key(2);
    OVRVW(ed, ed.current, a);
    msg_show("");
    win_close();
    if (ed.grid != before) CLRDET();
    for (int n = 1; n <= LINES; ++n) {
        if (ed.line[n].cart == ed.grid.at(n, ed.hour)) continue;
        ed.line[n].cart = ed.grid.at(n, ed.hour);
        ed.changed = true;
        redraw_own(ed, n, 'B');
        mark_line(ed, n, 0);
    }
}

void song_history(Editor& ed) {
    if (ed.line[ed.current].cart > 0) SNGHIS(ed, ed.line[ed.current].cart);
}

void choose_category(Editor& ed) {
    int category = 0, level = 0;
    CATLVL(ed, category, level);
    if (category == 0) return;
    ed.changed = true;
    LineSong& l = ed.line[ed.current];
    l.level = static_cast<char>('0' + level);
    l.category = ed.lists.letters[static_cast<std::size_t>(category - 1)];
    put_main(std::string{l.category, l.level}, "CLP", ed.current);
    ed.walk = Walk{};
    ed.walk.at.level = level;
    if (walk_list(ed, 'F')) LNREDR(ed, ed.current, 'C');
}

// K and Q: the songs of the line's category and level, closest play first; Q narrows them first.
void category_pick(Editor& ed, char letter) {
    LineSong& l = ed.line[ed.current];
    if (CATNUM(ed.lists, l.category) == 0) {
        fms_msg(F("CATNDF"));
    } else {
        ed.pick = letter;
        char category = l.category;
        int level = std::max(level_digit(l.level), 1);
        PICKSG(ed, category, level, 1);
    }
    put_main("", "SELECT", ed.current);
}

// 2: the songs that share an artist with the song before the line.
void artist_pick(Editor& ed) {
    std::array<Word, 9> ids{};
    int count = 0;
    ARTMAT(ed, ids, count);
    if (ed.offered == 0) return;
    char category = ' ';
    int level = 1;
    PICKSG(ed, category, level, 1);
}

// The N walk on a line whose request has just been set.
void start_walk(Editor& ed) {
    ed.walk = Walk{};
    if (walk_list(ed, 'F')) LNREDR(ed, ed.current, 'C');
}

// C or Right: the search entry, then the pick or the walk it leads to.
void search(Editor& ed) {
    put_main("", "SELECT", ed.current);
    CLRDET();
    ed.steps = 0;
    SearchResult r = SRCHEN(ed, ed.current);
    ed.changed = true;
    LineSong& l = ed.line[ed.current];
    switch (r.code) {
        case SearchResult::ArtistMatches: {
            char category = ' ';
            int level = 1;
            // The search blanked the line's columns: without a pick it shows its own song again.
            if (!PICKSG(ed, category, level, 1)) redraw_own(ed, ed.current, 'B');
            break;
        }
        case SearchResult::Category:
            l.category = r.letter;
            l.level = static_cast<char>('0' + r.level);
            start_walk(ed);
            break;
        case SearchResult::TooManyArtists: redraw_own(ed, ed.current, 'B'); break;
        default: LNREDR(ed, ed.current, 'C'); break;
    }
}

// X and T: another day's songs or a theme's, offered for the line.
bool list_pick(Editor& ed, char letter) {
    ed.pick = letter;
    put_main("", "SELECT", ed.current);
    if (letter == 'X') {
        OTHDAY(ed, ed.current);
    } else {
        THEMPK(ed, ed.current);
        if (ed.offered == 0) return false;
    }
    char category = ' ';
    int level = 1;
    PICKSG(ed, category, level, letter == 'X' ? 0 : 1);
    return true;
}

// The commands typed into SELECT. False when the hour's total need not be shown again.
bool typed_command(Editor& ed, char letter, bool& help_again) {
    int n = ed.current;
    LineSong& l = ed.line[n];
    if (letter == ' ' && ed.jmark == n) ed.jmark = 0;
    put_main(">", "MARK", n);
    switch (letter) {
        case 'H': song_history(ed); break;
        case 'L':
            if (l.cart > 0) LOGNTS(n, l.cart);
            break;
        case 'K':
        case 'Q': category_pick(ed, letter); break;
        case '2': artist_pick(ed); break;
        case 'C': search(ed); break;
        case 'X': list_pick(ed, 'X'); break;
        case 'T':
        case 't': return list_pick(ed, letter);
        case 'S': choose_category(ed); break;
        case 'O':
            l.cart = ed.pos[n].loaded_cart;
            l.category = ed.pos[n].loaded_category;
            redraw_own(ed, n, 'B');
            ed.walk = Walk{};
            ed.pick = ' ';
            put_main("", "SELECT", n);
            break;
        case 'N':
        case 'B': {
            char direction = letter == 'N' ? 'F' : 'B';
            ed.changed = true;
            CLRDET();
            if (ed.steps > 0) {
                step_list(ed, direction);
            } else if (l.category == '!') {
                artist_pick(ed);
                help_again = true;
                break;
            } else if (!walk_list(ed, direction)) {
                return false;
            }
            LNREDR(ed, n, 'C');
            help_again = true;
            break;
        }
        case 'U':
            ed.walk.at.cart = 0;
            LNREDR(ed, n, 'C');
            ed.changed = true;
            help_again = true;
            break;
        case 'J':
            if (ed.jmark == 0) {
                ed.jmark = n;
            } else if (ed.jmark != n) {
                swap_lines(ed, ed.jmark, n);
                ed.jmark = 0;
            }
            break;
        case 'I':
            INSPOS(ed, n);
            ed.changed = true;
            break;
        case 'M': MRKMOV(ed); break;
        case 'D':
            DELPOS(ed, n);
            ed.changed = true;
            break;
        case 'A': ed.depth = 35; break;
        default: break;
    }
    return true;
}

void last_loaded(Editor& ed) {
    for (int n = LINES; n >= 1; --n) {
        ed.line[n].cart = ed.pos[n].loaded_cart;
        ed.line[n].category = ed.pos[n].loaded_category;
        put_main("", "SELECT", n);
        if (ed.line[n].cart == 0 && ed.line[n].category == ' ')
            LNTEXT(ed, n, ' ');
        else
            redraw_own(ed, n, n == 1 ? 'B' : 'A');
    }
    line_times(ed, 1);
    MRKCOL(ed, 0);
    CLRDET();
    ed.walk = Walk{};
    ed.pick = ' ';
}

}  // namespace

Text<2> FMT2DG(int value) {
    if (value >= 100 || value < 0) return Text<2>();
    return Text<2>(std::string{static_cast<char>('0' + value / 10), static_cast<char>('0' + value % 10)});
}

Text<15> FMTTIM(const Editor& ed, int n) {
    Text<15> t;
    put_minutes_seconds(t, 1, ed.line[n].length);
    put_minutes_seconds(t, 9, ed.line[n].end_time);
    return t;
}

Text<15> FMTSWP(const Editor& ed, int n, Byte type) {
    Text<15> t;
    t[1] = type >= 1 && type <= 9 ? static_cast<char>('0' + type) : ' ';
    put_minutes_seconds(t, 3, ed.line[n].length);
    t[8] = ed.pos[n].code;
    put_minutes_seconds(t, 9, ed.pos[n].sweep);
    return t;
}

Text<15> FMTBRK(const Editor& ed, int n, const SONG& song) {
    Text<15> t;
    put_minutes_seconds(t, 0, ed.line[n].length);
    t[6] = ed.pos[n].code;
    Text<2> a = FMT2DG(song.bytes63[0]), b = FMT2DG(song.bytes63[1]);
    t[7] = a[0];
    t[8] = a[1];
    t[9] = '/';
    t[10] = b[0];
    t[11] = b[1];
    t[13] = song.END >= 0x20 && song.END < 0x7F ? song.END : ' ';
    return t;
}

void DSPMOD(Editor& ed) {
    ed.display_mode = ed.display_mode % 4 + 1;
    static constexpr const char* heads[] = {"", "HEAD2", "HEAD3", "HEAD4"};
    static constexpr const char* helps[] = {"MEGILA", "HLPTIM", "HLPSWP", "HLPINT"};
    if (ed.display_mode == 1) {
        show_attribute_header(ed);
        fms_msg(F("MEGILA"));
    } else {
        std::string head;
        fms_get_text_in(F(heads[ed.display_mode - 1]), head, "VERANT");
        put_main(head, "HEADER");
        fms_msg(F(helps[ed.display_mode - 1]));
    }
    for (int n = 1; n <= LINES; ++n) show_segues(ed, n);
    HRTOTL(ed);
}

Action HRSCRN(Editor& ed) {
    static constexpr const char* helps[] = {"MEGILA", "HLPTIM", "HLPSWP", "HLPINT"};
    ed.walk = Walk{};
    ed.list[0] = 0;
    ed.steps = 0;
    ed.jmark = 0;
    ed.depth = SETUP.PKWALK;
    ed.current = 1;
    auto mirror = [&] {
        for (int n = 1; n <= LINES; ++n) ed.grid.at(n, ed.hour) = ed.line[n].cart;
    };
    bool help_again = true;
    for (;;) {
        if (help_again) {
            fms_msg(F(helps[ed.display_mode - 1]));
            msg_free();
            help_again = false;
        }
        mirror();
        std::string typed;
        Action a = fms_edit_in(typed, F("SELECT"), ed.current, "VERANT");
        char letter = typed.empty() ? ' ' : typed[0];
        bool total = true;
        switch (code(a)) {
            case 107:
                put_main("J", "SELECT", ed.current);
                total = typed_command(ed, 'J', help_again);
                break;
            case 102: four_hours(ed); break;
            case 103: BRKWIN(ed, ed.clock_loaded); break;
            case 104:
            case 109:
            case 110:
            case 19:
            case 13:
            case 0: mirror(); return a;
            case 105: last_loaded(ed); break;
            case 106: DSPMOD(ed); break;
            case 201: XCOLMD(ed); break;
            case 108: FLOWSC(ed, ed.current); break;
            case 17:
            case 11: {
                leave_line(ed);
                int to = 1;
                if (a == Action::End)
                    for (int n = LINES; n >= 1; --n)
                        if (ed.line[n].cart > 0) {
                            to = n;
                            break;
                        }
                ed.current = to;
                walk_to_head(ed);
                break;
            }
            case 3: total = typed_command(ed, letter, help_again); break;
            case 16: search(ed); break;
            case 12:
            case 1:
                leave_line(ed);
                ed.current = std::min(ed.current + 1, LINES);
                walk_to_head(ed);
                break;
            case 18:
            case 2:
                leave_line(ed);
                ed.current = std::max(ed.current - 1, 1);
                walk_to_head(ed);
                break;
            default: total = false; break;
        }
        if (total) HRTOTL(ed);
    }
}

}  // namespace kad
