// Seeded random keys through the menu's maintenance utilities: whatever is typed, the program stays inside
// its tables and the station stays sound.

#include <random>
#include <string>
#include <vector>

#include "data/startup.h"
#include "data/station_files.h"
#include "menu/not_scheduled/not_scheduled.h"
#include "menu/sequence/sequence.h"
#include "menu/unschedule/unschedule.h"
#include "platform/fatal.h"
#include "screen/text.h"
#include "tests/menu/scheduled_station.h"
#include "tests/support/station_checker.h"

namespace kad {
namespace {

// Each run starts from a queue filled in full and ends when the utility returns or no key is left,
// and the station on disk is checked after it. The station is built once, before the loop over the
// seeds, and not between them.
class RandomKeys : public ScheduledStation {
  protected:
    /// Queues a few hundred keys: words of the screen's vocabulary mixed with single keys of every kind.
    static void queue_random(std::mt19937& random, const std::vector<std::string>& words) {
        static const std::vector<KeyCode> odd_keys = {BiosKey::Esc,  BiosKey::Enter, BiosKey::Tab,  BiosKey::Left,
                                                      BiosKey::Up,   BiosKey::Down,  BiosKey::PgDn, BiosKey::Home,
                                                      BiosKey::End,  BiosKey::F1,    BiosKey::F2,   BiosKey::Backspace,
                                                      BiosKey::Del,  BiosKey::Right, BiosKey::ShiftTab};
        // Both bounds of these distributions are inclusive, hence the size less one. An empty word
        // list would wrap that to the largest size_t, so a caller must pass at least one word.
        std::uniform_int_distribution<std::size_t> word(0, words.size() - 1), odd(0, odd_keys.size() - 1);
        std::uniform_int_distribution<int> kind(0, 9), printable(' ', '~');
        for (int i = 0; i < 300; ++i) {
            int k = kind(random);
            // Of ten equally likely kinds, 0 to 5 give a word, 6 and 7 an odd key, 8 and 9 a
            // printable character. So about six in ten entries are words, which take the run
            // deeper than loose keys would.
            if (k < 6) key_push_text(words[word(random)]);
            else if (k < 8) key_push(odd_keys[odd(random)]);
            else key_push(BiosKey::typed(static_cast<char>(printable(random))));
        }
    }

    /// Runs a utility on the keys, until it returns or the keys run out.
    template <class Utility>
    void run_keys(Utility utility) {
        // The result is dropped on purpose: a return and running out of keys are both good ends
        // here.
        run(utility);
        reset();
    }

    // This overload hides the fixture's expect_sound without arguments, so tests of this class
    // must pass the seed, which a failure then names.
    void expect_sound(unsigned seed) {
        std::vector<std::string> findings = check_station(dir.path());
        EXPECT_TRUE(findings.empty()) << "seed " << seed << "\n" << findings_text(findings);
    }
};

TEST_F(RandomKeys, SequenceList) {
    build();
    const std::vector<std::string> words = {"A1", "B2", "A2", "1\t", "2\t", "3\t", "4\t", "\x1b", "S", "O", "\r"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        // A new generator for each seed makes its keys independent of the seeds before it.
        std::mt19937 random(seed);
        queue_random(random, words);
        run_keys(SEQLST);
        expect_sound(seed);
    }
}

TEST_F(RandomKeys, NotScheduledReportAndUnscheduling) {
    build_scheduled();
    const std::vector<Cart> carts = {1, 5, 8, 4, 7, 2, 3};
    // Ten days of five hours each give 50 filled hours, with the first and last hour of the day
    // among them.
    for (DayNumber d = base() - 9; d <= base(); ++d)
        for (int h : {1, 2, 12, 23, 24}) schedule(d, h, carts);
    const std::vector<std::string> words = {"0315", "0314", "0312", "0201", "1299", "\t\t", "12M", "11P", "03A",
                                            "00", "01", "02", "03", "09", "*", "B", "C", "U", "\rU", "P", "R", "\r"};
    for (unsigned seed = 1; seed <= 40; ++seed) {
        std::mt19937 random(seed);
        queue_random(random, words);
        // Seeds 4, 8 and so on to 40 run the report, ten in all; the other thirty unschedule.
        run_keys(seed % 4 == 0 ? NOSRPT : UNSKED);
        expect_sound(seed);
    }
}

}  // namespace
}  // namespace kad
