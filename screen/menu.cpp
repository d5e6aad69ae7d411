// Menus: one line of a menu form chosen by the cursor keys, a typed number, a hot letter or F1..F10.
//
// A menu form has a field LINEnn (index 1) for each line, an input field ACTION, and the text CHOICE:
// the attribute of the highlighted line, then the number of lines in each column, column by column. A text
// named like a line's field is that line's help, shown on the message line while it is highlighted.

#include <algorithm>
#include <sstream>
#include <vector>

#include "screen/fms.h"
#include "screen/forms_internal.h"

namespace kad {
namespace {

constexpr int MaxColumns = 10;
constexpr int MaxLines = 80;

Text<6> line_field(int line) {
    std::string name = "LINE";
    name += static_cast<char>('0' + line / 10 % 10);
    name += static_cast<char>('0' + line % 10);
    return Text<6>(name);
}

/// The menu's shape as CHOICE gives it.
struct MenuShape {
    Byte highlight = 0x70;
    std::vector<int> columns;  ///< lines in each column
    int lines = 0;

    /// The column (0-based) and the place in it (0-based) of a line (1-based).
    std::pair<int, int> where(int line) const {
        int start = 0;
        for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
            if (line <= start + columns[static_cast<std::size_t>(i)]) return {i, line - 1 - start};
            start += columns[static_cast<std::size_t>(i)];
        }
        return {0, 0};
    }
    int first_of(int column) const {
        int start = 1;
        for (int i = 0; i < column; ++i) start += columns[static_cast<std::size_t>(i)];
        return start;
    }
    /// The same place in another column, or its last line when that column is shorter.
    int in_column(int column, int place) const {
        return first_of(column) + std::min(place, columns[static_cast<std::size_t>(column)] - 1);
    }
};

MenuShape read_shape() {
    MenuShape shape;
    std::string choice;
    fms_get_text("CHOICE", choice);
    std::istringstream in(choice);
    int value = 0;
    if (in >> value) shape.highlight = static_cast<Byte>(value);
    while (static_cast<int>(shape.columns.size()) < MaxColumns && in >> value) {
        value = std::clamp(value, 0, MaxLines - shape.lines);
        if (value == 0) continue;  // an empty column has no place to move to
        shape.columns.push_back(value);
        shape.lines += value;
    }
    return shape;
}

/// The leading number of a typed text; 0 when it does not start with a digit.
int typed_number(const std::string& text) {
    int value = 0;
    for (std::size_t i = 0; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(value * 10 + (text[i] - '0'), 10'000);
    return value;
}

}  // namespace

int fms_menu(std::string_view name) {
    if (!name.empty() && name[0] != ' ') win_open(name, 1, 80, 0);
    MenuShape shape = read_shape();
    std::vector<char> hot(static_cast<std::size_t>(shape.lines) + 1, ' ');
    std::vector<Byte> slot(static_cast<std::size_t>(shape.lines) + 1, shape.highlight);
    for (int k = 1; k <= shape.lines; ++k) {
        std::string text = fms_get_field(line_field(k), 1);
        char first = text.empty() ? ' ' : text[0];
        hot[static_cast<std::size_t>(k)] = (first >= 'a' && first <= 'z') ? static_cast<char>(first - 32) : first;
    }
    auto swap_highlight = [&](int line) {
        if (line >= 1 && line <= shape.lines) fms_set_attr(slot[static_cast<std::size_t>(line)], line_field(line), 1);
    };
    auto done = [&](int chosen) {
        win_close();
        return chosen;
    };

    int current = 1;
    swap_highlight(current);
    for (;;) {
        if (std::optional<std::string> help = find_text(top_window(), line_field(current))) msg_show(*help);
        win_output(0);
        fms_put("", "ACTION", 1);
        std::string typed;
        Action action = fms_edit(typed, "ACTION", 1);
        win_output(1);
        for (char& c : typed)
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);

        const int before = current;
        bool typed_line = false;
        int n = typed_number(typed);
        if (n != 0) {
            if (n <= shape.lines) {
                current = n;
                typed_line = true;
            }
        } else if (!typed.empty() && typed[0] == '0') {
            swap_highlight(current);
            return done(0);
        } else if (!typed.empty() && static_cast<unsigned char>(typed[0]) > ' ') {
            for (int step = 1; step < shape.lines; ++step) {
                int line = (current - 1 + step) % shape.lines + 1;
                if (hot[static_cast<std::size_t>(line)] == typed[0]) {
                    swap_highlight(current);
                    swap_highlight(line);
                    return done(line);
                }
            }
        }

        if (shape.lines > 0) {
            auto [column, place] = shape.where(current);
            int columns = static_cast<int>(shape.columns.size());
            int code_of = code(action);
            switch (action) {
            case Action::Enter: return done(current);
            case Action::Typed:
                if (typed_line) return done(current);
                break;
            case Action::Tab:
            case Action::Right: current = shape.in_column((column + 1) % columns, place); break;
            case Action::Escape:
            case Action::Back: current = shape.in_column((column + columns - 1) % columns, place); break;
            case Action::Down: current = current == shape.lines ? 1 : current + 1; break;
            case Action::Up: current = current == 1 ? shape.lines : current - 1; break;
            case Action::Home: current = 1; break;
            case Action::End: current = shape.lines; break;
            case Action::PgUp: current = shape.first_of(column); break;
            case Action::PgDn: current = shape.in_column(column, shape.lines); break;
            default:
                if (code_of >= code(Action::F1) && code_of <= code(Action::F10) &&
                    code_of - code(Action::F1) + 1 <= shape.lines)
                    return done(code_of - code(Action::F1) + 1);
                break;
            }
            current = std::clamp(current, 1, shape.lines);
        }
        if (current != before) {
            swap_highlight(before);
            swap_highlight(current);
        }
    }
}

int fms_next_index(int current, Action action, int last) {
    switch (action) {
    case Action::Enter:
    case Action::Tab:
    case Action::Typed:
    case Action::Down:
    case Action::Right: return std::min(current + 1, last);
    case Action::Escape:
    case Action::Back:
    case Action::Up: return std::max(current - 1, 0);
    case Action::Home:
    case Action::PgUp: return 0;
    case Action::End:
    case Action::PgDn: return last;
    default: return current;
    }
}

}  // namespace kad
