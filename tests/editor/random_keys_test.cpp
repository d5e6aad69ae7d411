#include "tests/editor/editor_fixture.h"

#include <random>

namespace kad {
namespace {

// Seeded random keys through the hour screen and its pick windows, with saves on the way; the station
// must stay sound whatever was typed.
TEST_F(EditorTest, RandomKeysThroughThePicksLeaveTheStationSound) {
    const KeyCode keys[] = {
        BiosKey::Enter, BiosKey::Esc,  BiosKey::Tab,  BiosKey::Up,   BiosKey::Down, BiosKey::Down, BiosKey::Right,
        BiosKey::Home,  BiosKey::End,  BiosKey::PgDn, BiosKey::PgUp, BiosKey::F2,   BiosKey::function(3),
        BiosKey::function(4), BiosKey::function(5), BiosKey::function(6), BiosKey::function(7), BiosKey::function(8),
        BiosKey::function(9), BiosKey::function(10), BiosKey::alt_digit(1), BiosKey::Backspace,
    };
    const char letters[] = "NNNNNNBBKKKQQTtX22CUJJIMDOSHLAR 0123456789";
    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> kind(0, 2);
    for (int round = 0; round < 10; ++round) {
        key_push(BiosKey::Enter);  // the day prompt: the newest scheduled day
        for (int i = 0; i < 600; ++i) {
            if (kind(random) == 0) {
                key_push(keys[std::uniform_int_distribution<std::size_t>(0, std::size(keys) - 1)(random)]);
            } else {
                char c = letters[std::uniform_int_distribution<std::size_t>(0, sizeof letters - 2)(random)];
                key_push(BiosKey::typed(c));
            }
        }
        // An exit to the menu starts the editor again on the keys left; the round ends when they run out.
        while (!run({}).empty()) {
            file_close_range(1, 49);
            fms_close_lib();
            ed = Editor{};
        }
        auto found = findings();
        ASSERT_TRUE(found.empty()) << "round " << round << ": " << findings_text(found);
        key_clear_queue();
        ed = Editor{};
    }
}

}  // namespace
}  // namespace kad
