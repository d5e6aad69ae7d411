/*
 * Reads the position grid through its checked getters and expects cart 0 or a blank status for
 * places outside it.
 */
#include <gtest/gtest.h>

#include "engine/log/log_lines.h"
#include "engine/log/rejection_line.h"
#include "engine/log/reports.h"
#include "engine/pass.h"
#include "engine/rules/flow.h"
#include "engine/rules/separation.h"
#include "engine/rules/stages.h"
#include "engine/rules/timing.h"
#include "engine/run_records.h"
#include "engine/search/hour_setup.h"
#include "engine/search/positions.h"
#include "engine/search/recycling.h"
#include "engine/search/rotation.h"
#include "engine/search/song_cache.h"
#include "engine/search/tried_list.h"

namespace kad {
namespace {

TEST(PositionGrid, PlacesOutsideTheGridReadAsEmpty) {
    auto e = std::make_unique<Engine>();
    e->grid.at(3, 5).cart = 42;
    // The second index counts from 0, so this is position 5, which status_of(1, 5) reads below.
    e->grid.status[1][4] = 'A';
    EXPECT_EQ(e->grid.get(3, 5).cart, 42);
    EXPECT_EQ(e->grid.at(Place{1, 5}).cart, 42);
    // Each pair steps just outside one edge: columns 0 and 29, positions 0 and 21.
    for (auto [column, position] : {std::pair{0, 1}, {29, 1}, {3, 0}, {3, 21}})
        EXPECT_EQ(e->grid.get(column, position).cart, 0) << column << "/" << position;
    EXPECT_EQ(e->grid.status_of(1, 5), 'A');
    EXPECT_EQ(e->grid.status_of(0, 5), ' ');
    EXPECT_EQ(e->grid.status_of(25, 5), ' ');
    EXPECT_EQ(CartIndex::of(e->carts.title, 1), 0);
}

} // namespace
} // namespace kad
