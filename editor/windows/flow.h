#pragma once
// The flow charts of the hour: one bar a line, as high as the song's mood, tempo or type.

#include <array>

#include "editor/editor.h"

namespace kad {

constexpr int CHART_ROWS = 9;
constexpr int CHART_WIDTH = 71;
using ChartRow = Text<CHART_WIDTH>;
/// Rows 1..9 of a chart, top first; entry 0 is unused.
using ChartRows = std::array<ChartRow, CHART_ROWS + 1>;

/// What the charts show of the hour's lines 1..20 (entry 0 unused).
struct FlowData {
    std::array<bool, LINES + 1> song{};   ///< the line holds a cart
    std::array<Byte, LINES + 1> mood{}, tempo{}, type{};
    std::array<char, LINES + 1> code{};   ///< '*' after a break
};

/// The flow data of the hour on screen.
FlowData flow_data(const Editor& ed);
/// The mood chart: two rows a value from 5 down to 2, one row for 1.
ChartRows FLMOOD(const FlowData& flow);
/// The tempo chart: one row a tempo code, FF at the top, SS at the bottom.
ChartRows FLTEMP(const FlowData& flow);
/// The type chart: one row a type, 9 at the top.
ChartRows FLTYPE(const FlowData& flow);

}  // namespace kad
