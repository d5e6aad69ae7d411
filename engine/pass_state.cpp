/*
 * Bounds-checked reads of the grid, where a place outside it reads as blank.
 */
#include "engine/pass_state.h"

namespace kad {

const GridPosition& PositionGrid::get(int column, int position) const {
    // Static, because the returned reference must outlive the call.
    static const GridPosition absent{};
    if (!cells.contains(column) || !cells[column].contains(position)) return absent;
    return cells[column][position];
}

char PositionGrid::status_of(int hour, int position) const {
    if (!status.contains(hour) || position < 1 || position > 20) return ' ';
    // Text counts from 0, so position 20 reads character 19.
    return status[hour][static_cast<std::size_t>(position - 1)];
}

} // namespace kad
