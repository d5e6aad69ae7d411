// Seeded random keys through reconciliation (both screens) and the print-file manager: whatever is typed,
// no screen reaches outside its tables (the sanitizer build watches) and the station stays sound.

#include <random>

#include "data/day_schedule.h"
#include "data/hour_update.h"
#include "data/songs.h"
#include "data/station_files.h"
#include "menu/print_files/print_manager.h"
#include "menu/reconciliation/reconciliation.h"
#include "platform/fatal.h"
#include "tests/menu/menu_fixture.h"
#include "tests/support/station_checker.h"

namespace kad {
namespace {

/// Keys an operator might press on these screens, typing and leaving alike.
const std::vector<KeyCode> KEYS = {
    keys::Enter, keys::Tab, keys::Esc, keys::Up, keys::Down, keys::Left, keys::Right, keys::Home, keys::End,
    keys::PgUp, keys::PgDn, keys::Del, keys::Backspace, keys::function(2), keys::function(6),
    keys::typed('0'), keys::typed('1'), keys::typed('2'), keys::typed('3'), keys::typed('5'), keys::typed('7'),
    keys::typed('9'), keys::typed('A'), keys::typed('B'), keys::typed('C'), keys::typed('D'), keys::typed('G'),
    keys::typed('M'), keys::typed('N'), keys::typed('O'), keys::typed('P'), keys::typed('S'), keys::typed('U'),
    keys::typed(' '), keys::typed('*'), keys::typed('-'),
};

class ScreensOnRandomKeys : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        build();
        OPLP();
        IOSTN('R', SETUP);
        OPTUNE();
        // A few scheduled hours on the base date and the day before.
        for (auto [date, hour, carts] : {std::tuple{YMD{26, 3, 15}, 11, std::vector<Word>{1, 4, 5}},
                                         std::tuple{YMD{26, 3, 15}, 24, std::vector<Word>{7, 1}},
                                         std::tuple{YMD{26, 3, 14}, 1, std::vector<Word>{5, 7, 4, 1}}}) {
            schedule_hour(date, hour, carts);
        }
        file_close_range(1, 49);
        fms_init('C', 'N');
        std::ofstream("2E905L33.PRN") << "a report\n";
        std::ofstream("2E906L28.PRN") << "another\n";
    }
    /// Runs a screen on random keys until they run out or it returns.
    static void run(void (*screen)(), unsigned seed, int presses) {
        std::mt19937 random(seed);
        key_clear_queue();
        for (int i = 0; i < presses; ++i) key_push(KEYS[random() % KEYS.size()]);
        try {
            screen();
        } catch (const Fatal& f) {
            EXPECT_EQ(f.code, ExitCode::NoInput) << f.what();  // the keys ran out, and nothing else went wrong
        }
        while (_fms.open > 0) win_close();
        file_close_range(1, 49);
    }
};

TEST_F(ScreensOnRandomKeys, KeepTheStationSound) {
    struct Screen {
        const char* name;
        void (*run)();
    } screens[] = {{"reconciliation", RECONC}, {"lengths played", ZOVRCN}, {"print files", PRTMGR}};
    for (unsigned seed = 1; seed <= 12; ++seed)
        for (const Screen& s : screens) {
            SCOPED_TRACE(std::string(s.name) + " seed " + std::to_string(seed));
            run(s.run, seed, 400);
            auto findings = check_station(dir.path());
            ASSERT_TRUE(findings.empty()) << findings_text(findings);
        }
}

}  // namespace
}  // namespace kad
