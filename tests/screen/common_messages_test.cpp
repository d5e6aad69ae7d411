/*
 * Checks the weekday names and standard messages in their languages, first as returned text and
 * then as shown on the message line. The text functions take the language as an argument, while
 * the station calls read it from the global SCRSET.LANG.
 */
#include <gtest/gtest.h>

#include "screen/common_messages.h"
#include "screen/settings.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

TEST(CommonMessages, WeekdayNamesByLanguageAndWidth) {
    EXPECT_EQ(day_name(1, 1, 10), "Monday    ");
    EXPECT_EQ(day_name(3, 2, 3), "Mer");
    EXPECT_EQ(day_name(3, 4, 14), "Mercoledi'    ");
    EXPECT_EQ(day_name(4, 5, 10), "Donnerstag");
    EXPECT_EQ(day_name(7, 3, 6), "Sunday");
    EXPECT_EQ(day_name(7, 9, 6), "Sunday");  // unknown language: English
    // Days run from 1 to 7. Outside that range an error text takes the place of the name, cut or
    // padded to the width in the same way.
    EXPECT_EQ(day_name(0, 1, 14), "Error in day o");
    EXPECT_EQ(day_name(8, 2, 22), "Error in day of week  ");
}

TEST(CommonMessages, LanguagesOfTheMessagesAndTheThanks) {
    struct Case {
        int language;
        // The literal is split after \x90 because a hex escape takes in all hex digits that
        // follow, and the E would become part of it.
        std::string_view done, thanks;
    } cases[] = {
        {1, "TRANSACTION COMPLETE, THANK YOU.", "THANK YOU."},
        {2, "OP\x90RATION TERMIN\x90" "E, MERCI.", "MERCI."},
        {3, "TRANSACTION COMPLETE, THANK YOU.", "GRACIAS."},  // English, but Spanish thanks
        {4, "TRANSACTION COMPLETE, THANK YOU.", "GRACIAS."},
        {5, "VER\x8E" "NDERUNGEN FERTIG, DANKE .", "DANKE SCH\x99N."},
        {0, "TRANSACTION COMPLETE, THANK YOU.", "THANK YOU."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(common_message(CommonMessage::Done, c.language), c.done) << c.language;
        EXPECT_EQ(common_message(CommonMessage::Thanks, c.language), c.thanks) << c.language;
    }
    EXPECT_EQ(common_message(CommonMessage::InvalidLevel, 5), "STUFE  1 BIS 3.");
    EXPECT_EQ(common_message(CommonMessage::InvalidSong, 2), "NUMERO DE MORCEAU NON VALIDE.");
}

using StationMessages = FormsTest;

TEST_F(StationMessages, AreShownInTheStationLanguageWithoutTheirFullStop) {
    start();
    // SCRSET is shared with other tests, so it is saved here and restored at the end.
    SCREEN_SETTINGS saved = SCRSET;
    SCRSET.LANG = 3;
    THANKS();
    EXPECT_EQ(message(), "GRACIAS");
    MSGDON();
    EXPECT_EQ(message(), "TRANSACTION COMPLETE, THANK YOU");
    SCRSET.LANG = 5;
    ERRLVL();
    EXPECT_EQ(message(), "STUFE  1 BIS 3");
    SHWDAY(4);
    EXPECT_EQ(message(), "Donnerstag    ");
    SCRSET = saved;
}

}  // namespace
}  // namespace kad
