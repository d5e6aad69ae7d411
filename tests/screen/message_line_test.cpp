/*
 * Checks the message line, row 0 of the screen: what plain, error, held and waiting messages show
 * there, in which attribute, and when they give way. A message is cut at its first full stop, so a
 * second language after it stays off the screen, and then at 80 columns. Held messages and waits
 * depend on key reads, so the order of the queued keys decides when each one ends.
 */
#include "platform/fatal.h"
#include "tests/screen/forms_fixture.h"

namespace kad {
namespace {

using MessageLine = FormsTest;

TEST_F(MessageLine, ShowsUpToTheFirstFullStopInTheMessageColoursAndClearsTheRest) {
    install({one_field_form()});
    msg_show("Cart not found. Carte introuvable.");
    EXPECT_EQ(message(), "Cart not found");
    EXPECT_EQ(screen_attr(0, 0), 0x1E);
    // The text fills cells 0 to 13. Cell 14 must hold character 0, because message() reads the
    // line up to the first such cell.
    EXPECT_EQ(video_cell(0, 14), (Cell{0, 0}));
    EXPECT_EQ(_fms.message_in_use, 1);
    msg_free();
    EXPECT_EQ(_fms.message_in_use, 0);
    EXPECT_EQ(message(), "Cart not found");  // freeing leaves the text

    msg_show(std::string(100, 'x'));  // cut at the screen width
    EXPECT_EQ(message().size(), 80u);
}

TEST_F(MessageLine, MonochromeMessagesAreBlackOnWhite) {
    install({one_field_form()}, 'M');
    msg_show("Hello");
    EXPECT_EQ(screen_attr(0, 0), 0x70);
    msg_error("Bad");
    // The error attribute is the plain 0x70 with its top bit set.
    EXPECT_EQ(screen_attr(0, 0), 0xF0);
}

TEST_F(MessageLine, WaitForEscapeIgnoresOtherKeysThenBlanksTheLine) {
    install({one_field_form()});
    keys({BiosKey::typed('a'), BiosKey::Enter, BiosKey::F1, BiosKey::Esc, BiosKey::typed('z')});
    msg_wait_esc("Disk full. Disque plein.");
    EXPECT_EQ(key_read(), BiosKey::typed('z'));  // only keys up to the Esc were taken
    EXPECT_EQ(message(), "");

}

// The wait is seen as the keys run out before its Esc: the line is as the operator reads it.
TEST_F(MessageLine, AWaitKeepsTheWayOutInSightOnALongLine) {
    install({one_field_form()});
    // These 21 characters leave 80 - 21 = 59 for the message, so a longer text is shortened and
    // the way out is kept whole.
    const std::string way_out = " - Press Escape (Esc)";
    struct Case {
        void (*wait)(std::string_view);
        std::string text, shown;
    };
    // The whole variant does not stop at a full stop, so the file name 11LP.DAT stays complete:
    // its 23 characters up to the blank and 36 of the e's make 59.
    const Case cases[] = {
        {msg_wait_esc, std::string(70, 'w') + ". Second language.", std::string(59, 'w') + way_out},
        {msg_wait_esc, std::string(59, 'w') + ". Second language.", std::string(59, 'w') + way_out},
        {msg_wait_esc, "Disk full. Disque plein.", "Disk full" + way_out},
        {msg_wait_esc_whole, "cannot write 11LP.DAT: " + std::string(60, 'e'), "cannot write 11LP.DAT: " + std::string(36, 'e') + way_out},
        {msg_wait_esc_whole, "Disk full. Disque plein.", "Disk full. Disque plein." + way_out},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The queue must be empty, or the wait would read a key instead of throwing.
        key_clear_queue();
        EXPECT_THROW(c.wait(c.text), Fatal);
        EXPECT_EQ(message(), c.shown);
    }
}

TEST_F(MessageLine, AnErrorIsShownOverTheLineAndPutBackAfterwards) {
    install({one_field_form()});
    msg_show("Choose a day");
    msg_error("Numeric required (0 - 9)");
    EXPECT_EQ(message(), "Numeric required (0 - 9)");
    EXPECT_EQ(screen_attr(0, 0), 0xCF);
    // Both the text and its attribute come back, so the error must have kept the cells it covered.
    msg_restore();
    EXPECT_EQ(message(), "Choose a day");
    EXPECT_EQ(screen_attr(0, 0), 0x1E);
}

TEST_F(MessageLine, AHeldMessageStaysUntilTheNextKeyAndThenGivesWayToWhatFollowedIt) {
    install({one_field_form()});
    keys({BiosKey::typed('a'), BiosKey::typed('b'), BiosKey::Esc});
    msg_hold("Backups are late. Sauvegardes en retard.");
    // While a message is held, later ones are only remembered and each replaces the one before, so
    // "Loading" does not appear.
    msg_show("Loading");
    msg_show("Choose a day. Choisir un jour.");
    EXPECT_EQ(message(), "Backups are late");
    // The read that ends the hold still hands its key to the caller.
    EXPECT_EQ(sys_read_key(), BiosKey::typed('a'));
    EXPECT_EQ(message(), "Choose a day");
    msg_show("Next");  // the hold has ended: messages show at once again
    EXPECT_EQ(message(), "Next");

    // With nothing after it, the held text stays past the key; a wait ends the hold at once.
    msg_hold("Backups are late.");
    EXPECT_EQ(sys_read_key(), BiosKey::typed('b'));
    EXPECT_EQ(message(), "Backups are late");
    msg_hold("Backups are late.");
    // The wait takes the Esc, the last key in the queue, and blanks the line; the held text must
    // not come back.
    msg_wait_esc("Disk full.");
    EXPECT_EQ(message(), "");
    msg_show("After the wait");
    EXPECT_EQ(message(), "After the wait");
}

TEST_F(MessageLine, NamedTextsComeFromTheTopWindow) {
    FedForm f = one_field_form();
    f.texts = {{"NOCART", "No such cart. Pas de cart."}, {"LONG", std::string(120, 'L')}};
    install({f});
    win_open("ENTRY", -1, -1, 1);
    fms_msg("NOCART");
    EXPECT_EQ(message(), "No such cart");
    fms_msg("LONG");
    EXPECT_EQ(message(), std::string(80, 'L'));

    std::string out;
    EXPECT_EQ(fms_get_text("NOCART", out), 1);
    // The caller gets the whole text with both languages; the cut at the full stop happens only on
    // display.
    EXPECT_EQ(out, "No such cart. Pas de cart.");
    EXPECT_EQ(fms_get_text("NONE", out), 0);
    // On failure the output is overwritten with a notice, in which the text's name and the form's
    // name are padded to six characters.
    EXPECT_EQ(out, "NONE   not found in ENTRY ");

    keys({BiosKey::typed('x'), BiosKey::Esc});
    fms_msg_wait("NOCART");
    EXPECT_FALSE(key_waiting());
}

}  // namespace
}  // namespace kad
