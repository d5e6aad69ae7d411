#pragma once
// What the rule tests read around a position: the grid columns of the hours, their position counts, the
// flow-break marks and the runs of songs that share a value across hours.

#include <array>

#include "engine/rules/judging.h"

namespace kad {

/// A grid place by column (1..28) and position (1..20).
struct Cell {
    int column = 0;
    int position = 0;
};

/// Positions of the hour shown in a grid column; columns outside the grid have none.
inline int column_positions(const PositionGrid& grid, int column) { return grid.count.get(column); }

/// True when the position carries the flow-break mark '*'.
inline bool flow_break(const PositionGrid& grid, int column, int position) {
    return grid.get(column, position).mark == '*';
}

/// The category slot of the candidate, 0 when it has none.
inline int song_category(const Judging& in) {
    const int c = in.song.category;
    return c >= 1 && c <= CATEGORIES ? c : 0;
}

/// A policy value 1..11 of the candidate's category; 0 when absent.
inline int policy(const Judging& in, int k) {
    const int c = song_category(in);
    return c == 0 ? 0 : in.formats.POLVAL[c].get(k);
}

/// The play-time index of position POS of the current hour.
inline int play_index(const Judging& in, int pos) { return (in.hour.hour - 1) * 20 + in.pass.PTBASE - 1 + pos; }

/// Counts the songs directly before (column, position) that MATCH, at most LIMIT, going back into earlier
/// hours down to FIRST_COLUMN. The count stops at a song that does not match, at an hour with no positions
/// and, when BREAKS, at a '*' mark, which cuts the chain before its own position.
template <class Match>
int run_before(const PositionGrid& grid, Cell from, bool breaks, int limit, int first_column, Match match) {
    int n = 0;
    Cell at = from;
    while (n < limit) {
        if (breaks && flow_break(grid, at.column, at.position)) break;
        if (at.position > 1) {
            --at.position;
        } else {
            --at.column;
            if (at.column < first_column) break;
            at.position = column_positions(grid, at.column);
            if (at.position <= 0) break;
        }
        if (!match(grid.get(at.column, at.position))) break;
        ++n;
    }
    return n;
}

/// Counts the songs directly after (column, position) that MATCH, at most LIMIT, going on into later hours
/// up to LAST_COLUMN; it stops as run_before does.
template <class Match>
int run_after(const PositionGrid& grid, Cell from, bool breaks, int limit, int last_column, Match match) {
    int n = 0;
    Cell at = from;
    while (n < limit) {
        if (at.position < column_positions(grid, at.column)) {
            ++at.position;
        } else {
            ++at.column;
            if (at.column > last_column || column_positions(grid, at.column) <= 0) break;
            at.position = 1;
        }
        if (breaks && flow_break(grid, at.column, at.position)) break;
        if (!match(grid.get(at.column, at.position))) break;
        ++n;
    }
    return n;
}

/// The two values that follow position POS of a COUNT-position hour in grid column COLUMN, read by
/// VALUE(column, position): the hour's next two, or its last and the next hour's first, or the next
/// hour's first two. When BREAKS, a '*' cuts them off: at the position it marks, and for the next
/// hour's values at the last two positions of this one. A value cut off is 0.
template <class Value>
std::array<int, 2> next_two(const PositionGrid& grid, int column, int pos, int count, bool breaks, Value value) {
    const auto star = [&](int p) { return breaks && flow_break(grid, column, p); };
    std::array<int, 2> next{};
    if (pos <= count - 2) {
        next = {value(column, pos + 1), value(column, pos + 2)};
        if (star(pos + 1)) next = {0, 0};
        if (star(pos + 2)) next[1] = 0;
    } else {
        if (pos == count - 1) next = {value(column, count), value(column + 1, 1)};
        else next = {value(column + 1, 1), value(column + 1, 2)};
        if (star(count - 1)) next = {0, 0};
        if (star(count)) next[1] = 0;
    }
    return next;
}

} // namespace kad
