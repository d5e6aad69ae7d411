// The flow screens (F8): the mood, tempo and type of the hour's songs as bar charts, so that a rise or a
// fall across the hour shows at a glance. Any key shows the next chart, Esc closes.

#include "editor/windows/flow.h"

#include <string>

#include "screen/fms.h"

namespace kad {

namespace {

constexpr const char* WINDOW = "VRFLOW";
constexpr char BAR = '\xBA';  // a bar runs through this row
constexpr char TOP = '\xD2';  // the row of the song's own value

Text<6> F(const char* name) { return Text<6>(name); }

// The column (1-based) of line p's bar; its position code stands one to the left in the bottom row.
int bar_column(int p) { return 3 * p + 10; }

// One chart: row r stands for value_of(r); `first_row` tells whether r is the upper row of its value.
template <class Value, class First, class Label>
ChartRows draw_chart(const std::array<Byte, LINES + 1>& values, const FlowData& flow, Value value_of,
                     First first_row, Label label) {
    ChartRows rows{};
    for (int r = 1; r <= CHART_ROWS; ++r) {
        ChartRow& row = rows[static_cast<std::size_t>(r)];
        label(r, row);
        for (int p = 1; p <= LINES; ++p) {
            if (!flow.song[static_cast<std::size_t>(p)]) continue;
            int v = values[static_cast<std::size_t>(p)];
            int here = value_of(r);
            char& cell = row[static_cast<std::size_t>(bar_column(p) - 1)];
            if (here < v) cell = BAR;
            else if (here == v) cell = first_row(r) ? TOP : BAR;
        }
    }
    for (int p = 1; p <= LINES; ++p)
        rows[CHART_ROWS][static_cast<std::size_t>(bar_column(p) - 2)] = flow.code[static_cast<std::size_t>(p)];
    return rows;
}

void show(const ChartRows& rows, const char* name) {
    std::string title;
    fms_get_text(F(name), title);
    fms_put(title, F("FLOWBY"), 1);
    for (int r = 1; r <= CHART_ROWS; ++r) fms_put(rows[static_cast<std::size_t>(r)].view(), F("SCREEN"), r);
}

}  // namespace

FlowData flow_data(const Editor& ed) {
    FlowData f;
    for (int p = 1; p <= LINES; ++p) {
        const LineSong& l = ed.line[p];
        auto i = static_cast<std::size_t>(p);
        f.song[i] = l.cart > 0;
        f.mood[i] = l.mood;
        f.tempo[i] = l.tempo;
        f.type[i] = l.type;
        f.code[i] = ed.pos[p].code == '*' ? '*' : ' ';
    }
    return f;
}

ChartRows FLMOOD(const FlowData& flow) {
    return draw_chart(
        flow.mood, flow, [](int r) { return r == CHART_ROWS ? 1 : 5 - (r - 1) / 2; },
        [](int r) { return r % 2 == 1; },
        [](int r, ChartRow& row) {
            if (r % 2 == 1) row[10] = static_cast<char>('0' + (r == CHART_ROWS ? 1 : 5 - (r - 1) / 2));
        });
}

ChartRows FLTEMP(const FlowData& flow) {
    static constexpr const char* speeds = "SMF";
    return draw_chart(
        flow.tempo, flow, [](int r) { return 10 - r; }, [](int) { return true; },
        [](int r, ChartRow& row) {
            int code = 10 - r;  // (opening - 1) x 3 + closing
            row[9] = speeds[(code - 1) / 3];
            row[10] = speeds[(code - 1) % 3];
        });
}

ChartRows FLTYPE(const FlowData& flow) {
    return draw_chart(
        flow.type, flow, [](int r) { return 10 - r; }, [](int) { return true; },
        [](int r, ChartRow& row) {
            if (10 - r <= 7) row[10] = static_cast<char>('0' + 10 - r);
        });
}

void FLOWSC(const Editor& ed, int line) {
    const FlowData flow = flow_data(ed);
    win_output(0);
    win_open(WINDOW, line < 12 ? 24 : 0, 70, 1);
    show(FLMOOD(flow), "MOOD");
    win_redraw_top();
    fms_msg(F("ACTION"));
    int chart = 0;
    for (;;) {
        if (fms_action(fms_get_key()) == Action::Escape) break;
        chart = (chart + 1) % 3;
        if (chart == 0) show(FLMOOD(flow), "MOOD");
        else if (chart == 1) show(FLTEMP(flow), "TEMPO");
        else show(FLTYPE(flow), "TYPE");
    }
    win_close();
}

}  // namespace kad
