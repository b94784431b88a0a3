/*
 * Drives the dialog windows, error boxes, questions and drawing helpers against a simulated screen
 * and keyboard, and reads the results back from the screen cells. Calls that wait for a key block
 * the test, so their keys are queued first; a snapshot key among them records the screen and the
 * help topic while the box is still open. Positions, colours, the help topic and the window stack
 * are shared state, which is why tests set the values they rely on. Program end appears as an
 * exception carrying the exit code.
 */
#include <gtest/gtest.h>

#include <type_traits>

#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui_fixture.h"
#include "widgets/virtual_screen.h"

namespace {

using namespace uitest;
using kit::key::Esc;

// Packs a position with the column in the high byte and the row in the low one: row 22, column 5
// gives 5 * 256 + 22 = 1302.
constexpr uint16_t word(int top, int left) { return static_cast<uint16_t>((left << 8) | top); }

class DialogsTest : public UiFixture {};

TEST_F(DialogsTest, ScreenSetUpDrawsTheViewFrameAndMakesPagesAndDialogs) {
    const kit::Screen& screen = kit::screen();
    EXPECT_EQ(screen.rowText(4, 35, 11), "View screen");
    EXPECT_EQ(screen.get(4, 35).attr, ui::colour(5));
    EXPECT_EQ(screen.get(4, 1).attr, ui::colour(10));
    EXPECT_EQ(screen.get(24, 80).attr, ui::colour(10));  // bottom-right corner at row H - 1
    EXPECT_EQ(screen.get(25, 1).attr, ui::colour(1));    // the rest is cleared in colour 1
    // Pages are numbered from 1, not 0.
    for (int page = 1; page <= 4; ++page) {
        ASSERT_NE(kit::virtualScreens().get(page), nullptr) << page;
        EXPECT_EQ(kit::virtualScreens().get(page)->rows(), 23);
        EXPECT_EQ(kit::virtualScreens().get(page)->cols(), 80);
    }
    EXPECT_TRUE(ui::dialogsMade());
    const kit::Window& info = ui::dialogWindow(ui::Dialog::Information);
    EXPECT_EQ(info.left(), 2);
    EXPECT_EQ(info.top(), 4);
    EXPECT_EQ(info.right(), 78);
    EXPECT_EQ(info.bottom(), 22);
}

TEST_F(DialogsTest, WindowPositionsAreTakenAndPulledUpClearOfTheLastTwoRows) {
    struct Case {
        ui::Dialog dialog;
        int width, span;
    };
    // Every window asked for at row 22: each is pulled up so that its bottom is row 23.
    ui::WindowPositions positions{word(22, 5), word(22, 6), word(22, 7), word(22, 8)};
    ASSERT_TRUE(ui::makeDialogWindows(positions));
    // Width and span are right minus left and bottom minus top, one less than the cells covered.
    // With the bottom held at row 23, the tops become 12, 16, 5 and 21.
    for (Case c : {Case{ui::Dialog::Preference, 36, 11}, Case{ui::Dialog::Form, 53, 7}, Case{ui::Dialog::List, 37, 18},
                   Case{ui::Dialog::Message, 45, 2}}) {
        const kit::Window& w = ui::dialogWindow(c.dialog);
        EXPECT_EQ(w.top(), 23 - c.span) << ui::movedWindowNumber(c.dialog);
        EXPECT_EQ(w.bottom(), 23);
        EXPECT_EQ(w.right() - w.left(), c.width);
    }
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::Preference).left(), 5);
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::Message).left(), 8);

    // A window that fits stays where its word puts it.
    positions.message = word(10, 20);
    // The message window spans 2, so from row 10 it ends at row 12, well above the limit.
    ASSERT_TRUE(ui::makeDialogWindows(positions));
    EXPECT_EQ(ui::positionWord(ui::Dialog::Message), word(10, 20));

    // On 50 rows the same row 22 is kept.
    kit::screen().resize(50, 80);
    // From row 22 the list window ends at 22 + 18 = 40, within the 48 rows allowed here; on 25
    // rows it had to move up to row 5.
    positions.list = word(22, 7);
    ASSERT_TRUE(ui::makeDialogWindows(positions));
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::List).top(), 22);

    // The limit itself is allowed: 21 + 2 is 23, two less than 25 rows. Row 22 would end at 24 and
    // moves up by one.
    EXPECT_EQ(ui::pulledUpTop(21, 2, 25), 21);
    EXPECT_EQ(ui::pulledUpTop(22, 2, 25), 21);
}

TEST_F(DialogsTest, PositionWordsOffTheScreenAreKeptOnIt) {
    // A zeroed or damaged business record: row 0, column 0, or a column past the right edge.
    ASSERT_TRUE(ui::makeDialogWindows({word(0, 0), word(3, 200), word(255, 255), word(0, 79)}));
    // Only the limits are checked, not the exact places. The last word is wrong in both
    // directions: row 0, and a window of width 45 starting at column 79 would end at 124.
    for (ui::Dialog d : {ui::Dialog::Message, ui::Dialog::List, ui::Dialog::Form, ui::Dialog::Preference}) {
        const kit::Window& w = ui::dialogWindow(d);
        EXPECT_GE(w.top(), 1);
        EXPECT_GE(w.left(), 1);
        EXPECT_LE(w.right(), 80);
        EXPECT_LE(w.bottom(), 23);
    }
}

TEST_F(DialogsTest, OpenDialogTitlesTheWindowAndPutsTheCursorInside) {
    // The fourth word places the message window. The zeros for the others are acceptable because
    // positions off the screen are corrected.
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(10, 17)}));
    ui::openDialog(ui::Dialog::Message, "Program exit");
    const kit::Screen& screen = kit::screen();
    EXPECT_TRUE(ui::dialogOnScreen(ui::Dialog::Message));
    EXPECT_NE(screen.rowText(10).find("Program exit"), std::string::npos);
    // The frame takes row 10 and column 17, so the first inside position is one further each way.
    EXPECT_EQ(screen.cursorRow(), 11);
    EXPECT_EQ(screen.cursorCol(), 18);
    ui::closeDialog();
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Message));
    // The title is replaced at the next opening.
    ui::openDialog(ui::Dialog::Message, "Warning");
    // The reference shows the live screen, so this looks at the second opening.
    EXPECT_EQ(screen.rowText(10).find("Program exit"), std::string::npos);
    EXPECT_NE(screen.rowText(10).find("Warning"), std::string::npos);
}

TEST_F(DialogsTest, CloseAllDialogsStopsAtTheFirstOtherWindow) {
    kit::Window other;
    kit::WindowSpec setup;
    setup.left = 30, setup.top = 6, setup.right = 50, setup.bottom = 9;
    ASSERT_TRUE(other.make(setup));
    ASSERT_TRUE(kit::displayWindow(other));
    // Two dialogs are stacked on a window that is not a dialog; closing must remove both and leave
    // that one on top.
    ui::openDialog(ui::Dialog::Form, "Form");
    ui::openDialog(ui::Dialog::Message, "Message");
    ui::closeAllDialogs();
    EXPECT_EQ(kit::topWindow(), &other);
    // Taking the other window off leaves an empty stack, so the next closing can run to the end
    // and topWindow becomes null.
    kit::eraseTopWindow();
    ui::openDialog(ui::Dialog::List, "List");
    ui::closeAllDialogs();
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(DialogsTest, ErrorBoxInsideADialogUsesTheTemporaryWindowAndLeavesTheDialogUsable) {
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(5, 10)}));
    ui::openDialog(ui::Dialog::Message, "Load location");
    // A copy rather than a reference, since the live screen changes while the box is open.
    const kit::Screen before = kit::screen();
    // The snapshot comes before Esc in the queue, so it is taken while the box is still waiting.
    type({kSnapshot, Esc});
    EXPECT_EQ(ui::errorBox("Invalid time entered!....Press <Esc>"), 27);

    ASSERT_EQ(snapshots.size(), 1u);
    const kit::Screen& shown = lastSnapshot();
    // The message window is already in use by the dialog, so the box appears at row 13, column 15,
    // and not at the dialog's own place.
    EXPECT_NE(shown.rowText(13, 15, 46).find("Error detected"), std::string::npos);
    EXPECT_EQ(shown.rowText(14, 18, 36), "Invalid time entered!....Press <Esc>");
    EXPECT_EQ(shown.get(14, 18).attr, ui::colour(9));
    EXPECT_NE(shown.rowText(5).find("Load location"), std::string::npos);  // the dialog is still there

    // After Esc: the screen is as it was and the message window is still the top window.
    EXPECT_EQ(kit::screen().cells(), before.cells());
    EXPECT_EQ(kit::topWindow(), &ui::dialogWindow(ui::Dialog::Message));
    // Window positions count from the frame: row 1, column 3 in a window at 5, 10 is screen row 6,
    // column 13.
    ui::writeInWindow("still usable", 1, 3, ui::colour(2));
    EXPECT_EQ(kit::screen().rowText(6, 13, 12), "still usable");
}

TEST_F(DialogsTest, ErrorBoxWithNoDialogOpenUsesTheMessageWindow) {
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(8, 12)}));
    type({kSnapshot, Esc});
    ui::errorBox("No employees to manipulate....Press <Esc>");
    const kit::Screen& shown = lastSnapshot();
    EXPECT_NE(shown.rowText(8, 12, 46).find("Error detected"), std::string::npos);
    // The text starts one row below and three columns right of the window corner at 8, 12.
    EXPECT_EQ(shown.rowText(9, 15, 41), "No employees to manipulate....Press <Esc>");
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Message));
}

TEST_F(DialogsTest, ErrorBoxCutsAMessageTooLongForItsWindowAtTheFrame) {
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(8, 12)}));
    type({kSnapshot, Esc});
    ui::errorBox(std::string(60, 'x'));
    const kit::Screen& shown = lastSnapshot();
    // The window runs from column 12 to 57. Text starting at 15 has columns 15 to 56 before the
    // frame, which makes 42 of the 60 characters.
    EXPECT_EQ(shown.rowText(9, 15, 42), std::string(42, 'x'));
    EXPECT_NE(shown.get(9, 57).ch, 'x');  // the right frame is kept
}

TEST_F(DialogsTest, ErrorBoxBeepsOnlyWithTheSoundFlag) {
    // Set explicitly in both halves, so the result does not depend on the flag's starting value.
    ui::colours().sound = false;
    type({Esc});
    ui::errorBox("Quiet....Press <Esc>");
    EXPECT_EQ(backend.beeps(), 0);

    ui::colours().sound = true;
    type({Esc});
    ui::errorBox("Loud....Press <Esc>");
    ASSERT_EQ(backend.tones().size(), 1u);
    EXPECT_EQ(backend.tones()[0], std::make_pair(945, 170));
}

TEST_F(DialogsTest, ErrorBoxSetsTopic23UnlessTheTopicIs22Or23) {
    struct Case {
        uint16_t before, during;
    };
    for (Case c : {Case{5, 23}, Case{0, 23}, Case{22, 22}, Case{23, 23}}) {
        ui::setCurrentHelpTopic(c.before);
        type({kSnapshot, Esc});
        ui::errorBox("x....Press <Esc>");
        // Snapshots pile up over the loop, so the last entry belongs to this case. The topic in
        // force before must be back once the box has closed.
        EXPECT_EQ(snapshotTopics.back(), c.during) << c.before;
        EXPECT_EQ(ui::currentHelpTopic(), c.before);
    }
}

TEST_F(DialogsTest, ErrorBoxReadsUntilAnAcceptedKeyAndLeavesItAsTheLastKey) {
    // The first two keys are not in the accepted set and must be read and dropped before Alt+X
    // ends the wait.
    type({kit::charKey('q'), kit::key::Enter, kit::key::Alt('x')});
    // The return value is the code 173 from the accepted set, while the keyboard keeps the full
    // key for callers that look at it afterwards.
    EXPECT_EQ(ui::errorBox("Verification error....Press <Esc>", kit::KeySet{27, 173}), 173);
    EXPECT_EQ(kit::keyboard().lastKey(), kit::key::Alt('x'));
    EXPECT_EQ(backend.pendingKeys(), 0u);
}

TEST_F(DialogsTest, OutOfMemoryStopShowsItsMessageAndEndsWith164) {
    ui::setCurrentHelpTopic(4);
    type({kSnapshot, Esc});
    // The call must not return to its caller. FAIL is reached only if it does.
    try {
        ui::outOfMemoryStop();
        FAIL() << "returned";
    } catch (const ProgramEnded& e) {
        EXPECT_EQ(e.code, 164);
    }
    EXPECT_TRUE(contains(lastSnapshot(), "General error"));
    EXPECT_TRUE(contains(lastSnapshot(), "Out of memory error.........Press <Esc>"));
    EXPECT_EQ(snapshotTopics.back(), 23);
    EXPECT_NE(ui::fileOperationAddress(), 0u);
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Message));
}

TEST_F(DialogsTest, OutOfMemoryStopBeforeTheDialogsExistEndsAtOnce) {
    eraseAllWindows();
    // A fresh process state: no dialogs made. Remaking them with an impossible screen fails.
    kit::screen().resize(3, 80);
    ASSERT_FALSE(ui::makeDialogWindows({}));
    // The fixture had already made the dialogs, so a failed remake must also withdraw the earlier
    // state.
    ASSERT_FALSE(ui::dialogsMade());
    // No key is queued, because without dialogs there is no box to wait in. The inner handler
    // checks the exit code and throws again, so that EXPECT_THROW still sees the exception.
    EXPECT_THROW(
        {
            try {
                ui::outOfMemoryStop();
            } catch (const ProgramEnded& e) {
                EXPECT_EQ(e.code, 164);
                throw;
            }
        },
        ProgramEnded);
}

TEST_F(DialogsTest, QuestionsArePlacedRightOfTheCursorInColour2AndTakenUpperCase) {
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(10, 17)}));
    ui::openDialog(ui::Dialog::Message, "Program exit");
    // The x is not an accepted answer and is skipped. The lower-case y matches only because keys
    // are raised to upper case before the comparison.
    type({kit::charKey('x'), kSnapshot, kit::charKey('y')});
    EXPECT_EQ(ui::ask("Save (Y/N)....<Esc> to return to program", kit::KeySet{'Y', 'N', 27}), 'Y');
    EXPECT_EQ(lastSnapshot().rowText(11, 20, 40), "Save (Y/N)....<Esc> to return to program");
    EXPECT_EQ(lastSnapshot().get(11, 20).attr, ui::colour(2));
    // The cursor is back at the dialog's first inside position for its next prompt.
    EXPECT_EQ(kit::screen().cursorRow(), 11);
    EXPECT_EQ(kit::screen().cursorCol(), 18);

    // Enter alone takes the default answer, which the prompt shows in brackets after the question.
    type({kit::key::Enter});
    EXPECT_TRUE(ui::askYesNo("Save new macros? (Y/N)", 'Y'));
    EXPECT_EQ(kit::screen().rowText(11, 20, 26), "Save new macros? (Y/N) [Y]");
    // The longer earlier question is gone from the line.
    EXPECT_EQ(kit::screen().rowText(11, 46, 14), std::string(14, ' '));
}

TEST_F(DialogsTest, QuestionsDiscardKeysTypedAheadButNotAPlayingMacro) {
    // With type-ahead no longer kept, the y typed before the question is thrown away and the read
    // finds no key at all.
    backend.setKeepTypeAhead(false);
    ui::openDialog(ui::Dialog::Message, "Question");
    type({kit::charKey('y')});
    EXPECT_THROW(ui::ask("Continue? (Y/N)", kit::KeySet{'Y', 'N'}), kit::NoMoreKeys);

    // A macro that plays back the answer still answers it.
    ASSERT_EQ(kit::macros().define(kit::key::F12, {kit::charKey('a'), kit::charKey('n')}, "answer"), 0);
    type({kit::key::F12});
    // Reading the first key starts the macro, so its n is still waiting in the playback, not in
    // the keyboard queue, when the question discards typed keys.
    EXPECT_EQ(kit::readKey(), kit::charKey('a'));
    EXPECT_EQ(ui::ask("Continue? (Y/N)", kit::KeySet{'Y', 'N'}), 'N');
}

TEST_F(DialogsTest, WritesAndRuns) {
    // Three characters from column 78 end exactly at the last column, 80.
    ui::writeAt("abc", 2, 78, 0x1E);
    EXPECT_EQ(kit::screen().rowText(2, 78, 3), "abc");
    ui::horizontalRun(10, 14, 3, 0x21, 205);
    // Both ends of a run are included: columns 10 to 14 make five cells, and the blanks at 9 and
    // 15 show that nothing spills over.
    EXPECT_EQ(kit::screen().rowText(3, 9, 7), std::string(" ") + std::string(5, '\xCD') + " ");
    ui::verticalRun(5, 6, 8, 0x31);
    for (int row = 6; row <= 8; ++row) EXPECT_EQ(kit::screen().get(row, 5), (kit::Cell{186, 0x31}));
    EXPECT_NE(kit::screen().get(9, 5).ch, 186);

    ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(10, 17)}));
    ui::openDialog(ui::Dialog::Message, "Status");
    ui::showStatus("Analyzing data.......Please wait");
    // A status text starts at column 21, one further right than a question in the same window.
    EXPECT_EQ(kit::screen().rowText(11, 21, 32), "Analyzing data.......Please wait");
    EXPECT_EQ(kit::screen().get(11, 21).attr, ui::colour(2));
}

TEST(ColoursTest, RolesOutsideTheTableGiveRoleOne) {
    // The colour table is shared by all tests, so it is reset first to drop changes left by
    // others, and again at the end so the colour set here does not leak.
    ui::resetColours();
    ui::colours().setRole(9, 0x4E);
    ui::colours().setRole(17, 0x11);
    EXPECT_EQ(ui::colour(9), 0x4E);
    EXPECT_EQ(ui::colour(0), ui::colour(1));
    // Role 17 lies outside the table, so it reads as role 1 whatever was passed to setRole.
    EXPECT_EQ(ui::colour(17), ui::colour(1));
    ui::resetColours();
}

TEST(HelpTopicTest, ScopeRestoresThePreviousTopic) {
    ui::setCurrentHelpTopic(1);
    {
        // Each scope restores the topic it found when it ends, so nested scopes unwind in reverse:
        // 23 back to 14, then 14 back to 1.
        ui::HelpTopicScope outer(14);
        EXPECT_EQ(ui::currentHelpTopic(), 14);
        {
            ui::HelpTopicScope inner(23);
            EXPECT_EQ(ui::currentHelpTopic(), 23);
        }
        EXPECT_EQ(ui::currentHelpTopic(), 14);
    }
    EXPECT_EQ(ui::currentHelpTopic(), 1);
}

}  // namespace
