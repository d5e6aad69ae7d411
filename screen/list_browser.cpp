// The list browser: a long list shown a page at a time in a window's list region, moved through with the
// cursor keys, and the "jump" pop-up that goes straight to an item.
//
// Modes of fms_list: 0 draw the page, then browse; 1 draw the page and return; 2 and 3 move up or down one
// row and browse; 4 and 5 move up or down one row and return; any other value browse without drawing.

#include <algorithm>
#include <cstdio>
#include <string>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

std::string number(const char* format, int value) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

/// The leading number of a typed text, blanks before it skipped; 0 when there is none.
int typed_number(const std::string& text) {
    std::size_t at = text.find_first_not_of(' ');
    long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
        value = std::min(value * 10 + (text[at] - '0'), 1'000'000L);
    return static_cast<int>(value);
}

/// Where the list's page and position stand during a browse.
struct Page {
    int size = 0;      ///< rows of the list region
    int first = 0;     ///< item shown on the top row
    int row = 0;       ///< row of the current item, 0-based
    int margin = 0;    ///< rows kept above the current item before the page scrolls down
    int lower = 0;     ///< the row from which Down scrolls the page up
};

/// Puts an item on the middle row of the page, or higher when it is among the first items.
void centre(Page& p, int item) {
    p.row = std::min(p.size / 2, item);
    p.first = item - p.row;
}

}  // namespace

void fms_list_page(int first, int page, std::string_view form, const Text<6>& field, const ListDraw& draw) {
    for (int r = 1; r <= page; ++r) draw(form, field, r, first + r - 1);
}

void fms_list_scroll(char direction, const ListRegion& region, int from) {
    WINREC& w = top_window();
    int top = region.top + std::max(from, 0), bottom = region.bottom;
    int left = region.left, cols = region.right - region.left + 1;
    if (top > bottom) return;
    auto move_row = [&](int to, int src) {
        std::copy_n(&w.chars[w.cell(src, left)], cols, &w.chars[w.cell(to, left)]);
        std::copy_n(&w.attrs[w.cell(src, left)], cols, &w.attrs[w.cell(to, left)]);
    };
    if (direction == 'u') {
        for (int r = top; r < bottom; ++r) move_row(r, r + 1);
    } else {
        for (int r = bottom; r > top; --r) move_row(r, r - 1);
    }
    // The screen follows the maps; the vacated row shows what the maps hold until its item is drawn.
    draw_window(w, left, top, cols, bottom - top + 1, true, true);
}

int fms_list_jump(int count, int current) {
    win_open("jump", -1, -1, 1);
    fms_put(number("%4d", count), "TOTAL", 1);
    fms_put(number("%4d", current + 1), "ITEM", 1);
    fms_put(number("%3d", count > 0 ? current * 100 / count : 0), "PERCNT", 1);
    fms_put("", "JUMP", 1);
    std::string typed;
    Action action;
    do {
        action = fms_edit(typed, "JUMP", 1);
    } while (action != Action::F2 && action != Action::Enter && action != Action::Escape &&
             action != Action::Missing);
    win_close();
    if (action == Action::Escape || action == Action::Missing) return current;
    int d = typed_number(typed);
    if (d > count) return std::max(count - 1, 0);
    return std::max(d - 1, 0);
}

Action fms_list(std::string_view form, const Text<6>& field, int& count, int& current, int& mode, int& row,
                const ListDraw& draw, const ListKey& key) {
    int at = win_find(form);
    if (at < 0) return Action::Missing;
    const WINREC& list_window = _fms.windows[static_cast<std::size_t>(at)];
    const ListRegion region = list_window.list;
    Page p;
    p.size = region.rows();
    if (p.size == 0) form_damaged("No list region in form ", list_window.short_name());

    FLDREC* first_row_field = nullptr;
    if (!key) {
        first_row_field = fms_find_field(field, 1);
        if (first_row_field == nullptr) return Action::Missing;
        const WINREC& w = top_window();
        if (first_row_field - w.fields.data() + p.size > w.field_count())
            form_damaged("Too few list rows in form ", w.short_name());
    }
    p.margin = p.size > 7 ? 2 : 0;
    p.lower = p.size > 7 ? p.size - 3 : p.size - 1;
    p.row = row;
    p.first = current - row;

    auto normalise = [&] {
        p.first = std::max(p.first, 0);
        p.row = std::clamp(p.row, 0, p.size - 1);
        if (p.row + p.first > count - 1) p.row = std::max(count - 1 - p.first, 0);
        if (p.row + p.first > count - 1) p.first = std::max(p.first - 1, 0);
    };
    auto scroll = [&](char direction, int from) {
        int before = _fms.top;
        _fms.top = at;
        fms_list_scroll(direction, region, from);
        _fms.top = before;
    };
    auto finish = [&](Action result) {
        current = p.row + p.first;
        row = p.row;
        return result;
    };

    normalise();
    if (mode == 0 || mode == 1) fms_list_page(p.first, p.size, form, field, draw);
    if (mode == 1) {
        mode = 0;
        return finish(Action::Enter);
    }

    for (;;) {
        Action action;
        bool return_after = mode == 4 || mode == 5;
        if (mode == 2 || mode == 4) {
            action = Action::Up;
        } else if (mode == 3 || mode == 5) {
            action = Action::Down;
        } else if (key) {
            action = key(p.row + 1, p.row + p.first);
        } else {
            FLDREC& f = first_row_field[p.row];
            KeyCode k;
            do {
                Byte type = f.type;
                f.type = DisplayOnly;
                k = fms_edit_field(f, fms_highlight);
                f.type = type;
            } while (k == BiosKey::Del);
            action = k == 0 ? Action::Typed : fms_action(k);
            Byte ch = key_char(k);
            if (ch >= 0x20 && ch <= 0x7F) {
                mode = ch;
                return finish(action);
            }
        }
        if (_fms.message_in_use) clear_message_line();
        mode = 0;

        const int first_before = p.first;
        bool page_moved = false;  // moved by a scroll, which has drawn what changed
        switch (action) {
        case Action::Tab:
        case Action::Down:
            if (p.row >= p.lower && p.first + p.size < count) {
                scroll('u', 0);
                ++p.first;
                page_moved = true;
                draw(form, field, p.size, p.first + p.size - 1);
            } else if (p.row + p.first < count - 1) {
                ++p.row;
            }
            break;
        case Action::Up:
            if (p.row <= p.margin && p.first > 0) {
                scroll('d', 0);
                --p.first;
                page_moved = true;
                draw(form, field, 1, p.first);
            } else if (p.row > 0) {
                --p.row;
            }
            break;
        case Action::Home: p.row = 0; break;
        case Action::End: p.row = p.size - 1; break;
        case Action::PgDn:
        case Action::CtrlPgDn:
            p.first += action == Action::PgDn ? p.size : 2 * p.size;
            if (p.first >= count - 1) p.row = p.size - 1;
            if (p.first + p.size > count) p.first = count - p.size;
            break;
        case Action::PgUp:
        case Action::CtrlPgUp:
            if (p.first == 0) p.row = 0;
            p.first = std::max(p.first - (action == Action::PgUp ? p.size : 2 * p.size), 0);
            break;
        case Action::CtrlHome:
            p.row = 0;
            p.first = 0;
            break;
        case Action::CtrlEnd:
            p.row = p.size - 1;
            p.first = count - p.size;
            break;
        case Action::CtrlJ: centre(p, std::min(fms_list_jump(count, p.row + p.first), std::max(count - 1, 0))); break;
        case Action::CtrlM: centre(p, count / 2); break;
        case Action::Del: {
            if (!key || count == 0) break;
            bool was_last = p.row + p.first == count - 1;
            scroll('u', p.row);
            page_moved = true;
            draw(form, field, p.size, p.first + p.size - 1);
            --count;
            normalise();
            if (p.first != first_before) fms_list_page(p.first, p.size, form, field, draw);
            return finish(was_last ? Action::DeletedLast : Action::Del);
        }
        default: return finish(action);
        }

        normalise();
        if (p.first != first_before && !(page_moved && p.first == first_before + (action == Action::Up ? -1 : 1)))
            fms_list_page(p.first, p.size, form, field, draw);
        if (return_after) return finish(action);
    }
}

}  // namespace kad
