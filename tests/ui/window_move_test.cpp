/*
 * Queues keys on the headless back-end, lets ui::moveWindow or a field prompt consume them, then
 * checks where the window ended, what the screen showed and which window number was stored. The
 * fixture makes the dialog windows at known places with a store that only writes numbers down, so
 * an empty list means nothing was saved. Keys have to be typed before the call that reads them,
 * and a move needs a key that ends it. Some tests start the move with Alt-M inside a field and
 * check that the field keeps its text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/window_move.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using kit::key::Down;
using kit::key::Enter;
using kit::key::Esc;
using kit::key::Left;
using kit::key::Right;
using kit::key::Up;

// The top row goes in the low byte and the left column in the high byte: word(10, 17) is 17 * 256
// + 10 = 4362. Both must fit in 8 bits.
constexpr uint16_t word(int top, int left) { return static_cast<uint16_t>((left << 8) | top); }
// Padded with blanks to exactly 79 characters, because the test compares it with columns 1 to 79
// of the last row.
constexpr std::string_view kMoveLine =
    "Press <Enter> to save new window position        Otherwise press any key       ";

// Keeps the numbers of the windows whose positions it was asked to store.
class StoredNumbers final : public ui::PositionStore {
public:
    // Only a reference is kept, so the vector must outlive the store.
    explicit StoredNumbers(std::vector<int>& numbers) : numbers_(numbers) {}
    void saveMovedWindow(int movedWindowNumber) override { numbers_.push_back(movedWindowNumber); }

private:
    std::vector<int>& numbers_;
};

class WindowMoveTest : public UiFixture {
protected:
    std::vector<int> saved;
    // Declared after saved, which it refers to: members are built in this order and destroyed in
    // reverse.
    StoredNumbers store{saved};
    // The base set-up comes first because it prepares the kit and the screen the windows are made
    // on. A failed ASSERT here makes googletest skip the test body.
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(ui::makeDialogWindows({word(5, 20), word(6, 12), word(3, 21), word(10, 17), &store}));
    }
};

// The message dialog starts at row 10, column 17. Two Ups and a Left bring it to (8, 16), where
// the snapshot is taken; three Rights then end at (8, 19). The snapshot key is a hot key and so
// does not end the move.
TEST_F(WindowMoveTest, ArrowsMoveTheDialogAndEnterStoresItsNumber) {
    ui::openDialog(ui::Dialog::Message, "Moving");
    ui::setCurrentHelpTopic(8);
    // Gives the last row a text and a colour of its own, so that restoring it after the move can
    // be told from merely clearing it.
    kit::screen().fastWrite("key help line", 25, 1, 0x30);
    const kit::Screen before = kit::screen();
    type({Up, Up, Left, kSnapshot, Right, Right, Right, Enter});
    ui::moveWindow();

    EXPECT_EQ(saved, std::vector<int>{3});
    EXPECT_EQ(ui::positionWord(ui::Dialog::Message), word(8, 19));

    // While moving: the line on the last row in colour 8, the frame on black, topic 29.
    const kit::Screen& moving = lastSnapshot();
    EXPECT_EQ(moving.rowText(25, 1, 79), kMoveLine);
    EXPECT_EQ(moving.get(25, 1).attr, ui::colour(8));
    // The mask keeps the foreground half of the frame colour and sets the background half to 0,
    // which is black.
    EXPECT_EQ(moving.get(8, 16).attr, ui::colour(10) & 0x0F);
    EXPECT_EQ(snapshotTopics.back(), 29);

    // Afterwards: the frame in its own colour, the last row back, the topic back.
    EXPECT_EQ(kit::screen().get(8, 19).attr, ui::colour(10));
    EXPECT_EQ(kit::screen().rowText(25), before.rowText(25));
    EXPECT_EQ(kit::screen().get(25, 1).attr, 0x30);
    EXPECT_EQ(ui::currentHelpTopic(), 8);
    EXPECT_EQ(kit::screen().cursorShape(), kit::CursorShape::Hidden);
}

// Of the six Downs only two are accepted: the bottom goes from 21 to 23, which is 25 - 2. A
// refused Down does not end the move either, so the loop runs on to Esc.
TEST_F(WindowMoveTest, DownIsRefusedOnceTheBottomFrameRowIsTwoAboveTheLastRow) {
    ui::openDialog(ui::Dialog::List, "List");  // rows 3..21
    type({Down, Down, Down, Down, Down, Down, Esc});
    ui::moveWindow();
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::List).bottom(), 23);
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::List).top(), 5);
    EXPECT_TRUE(saved.empty());  // Esc keeps the move but stores nothing

    // The same limit with 50 rows: from 29..47 one Down reaches 48, which is 50 - 2, and the other
    // three are refused. The old windows are erased before the dialogs are made again for the new
    // size.
    kit::screen().resize(50, 80);
    eraseAllWindows();
    ASSERT_TRUE(ui::makeDialogWindows({0, 0, word(40, 1), 0, &store}));
    ui::openDialog(ui::Dialog::List, "List");  // rows 40..58 pulled up to 29..47
    type({Down, Down, Down, Down, Enter});
    ui::moveWindow();
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::List).bottom(), 48);
    EXPECT_EQ(saved, std::vector<int>{1});
}

// A window that is not one of the dialogs moves like them, from (6, 30) to (7, 31), but has no
// number to store.
TEST_F(WindowMoveTest, EnterAfterMovingAnotherWindowStoresNothing) {
    kit::Window own;
    kit::WindowSpec setup;
    setup.left = 30, setup.top = 6, setup.right = 50, setup.bottom = 9;
    ASSERT_TRUE(own.make(setup));
    ASSERT_TRUE(kit::displayWindow(own));
    type({Right, Down, Enter});
    ui::moveWindow();
    EXPECT_TRUE(saved.empty());
    EXPECT_EQ(own.left(), 31);
    EXPECT_EQ(own.top(), 7);
}

TEST_F(WindowMoveTest, EachMovableDialogReportsItsOwnNumber) {
    struct Case {
        ui::Dialog dialog;
        int number;
    };
    for (Case c : {Case{ui::Dialog::List, 1}, Case{ui::Dialog::Form, 2}, Case{ui::Dialog::Message, 3},
                   Case{ui::Dialog::Preference, 4}}) {
        // Emptied for each dialog, so the comparison below also proves that the number was stored
        // exactly once.
        saved.clear();
        ui::openDialog(c.dialog, "x");
        type({Left, Enter});
        ui::moveWindow();
        ui::closeDialog();
        EXPECT_EQ(saved, std::vector<int>{c.number});
    }
    saved.clear();
    // The information dialog has no stored position, so Enter must not reach the store.
    ui::openDialog(ui::Dialog::Information, "fixed");
    type({Up, Enter});
    ui::moveWindow();
    EXPECT_TRUE(saved.empty());
}

// Right, Right, Down and Enter belong to the move, not to the field, so this Enter stores the
// position and readField comes back with repositioned set. The inside of the window goes from (11,
// 18) to (12, 20), where the cursor is left.
TEST_F(WindowMoveTest, AltMInAFieldMovesTheDialogAndTheFieldIsAskedAgainWithItsText) {
    ui::openDialog(ui::Dialog::Message, "Define location");  // inside starts at column 18, row 11
    type({kit::charKey('a'), kit::charKey('b'), kit::key::Alt('m'), Right, Right, Down, Enter});
    const ui::PromptPlace place = ui::promptPlace(2);
    ui::FieldPrompt field{"Description: ", place.row, place.col, true, ui::colour(2), ui::colour(1), 30, 0};
    ui::FieldAnswer answer = ui::readField(field, "");
    EXPECT_TRUE(answer.repositioned);
    EXPECT_EQ(answer.text, "ab");
    EXPECT_EQ(saved, std::vector<int>{3});
    EXPECT_FALSE(ui::entryOptions().repositionRequest);
    EXPECT_EQ(kit::screen().cursorRow(), 12);
    EXPECT_EQ(kit::screen().cursorCol(), 20);

    // The owner asks again at the new place with the text typed so far.
    type({kit::charKey('c'), Enter});
    // The place has to be worked out again because the window has moved; the old row and column
    // would draw the prompt where the dialog used to be.
    const ui::PromptPlace again = ui::promptPlace(2);
    field.row = again.row;
    field.col = again.col;
    answer = ui::readField(field, answer.text);
    EXPECT_FALSE(answer.repositioned);
    EXPECT_EQ(answer.text, "abc");
    EXPECT_EQ(kit::screen().rowText(12, 22, 16), "Description: abc");
}

// Alt-M is swallowed here: the x after it lands in the field, Enter ends the field and the dialog
// stays at its first position.
TEST_F(WindowMoveTest, AltMIsIgnoredWhereWindowMovingIsNotAllowed) {
    ui::openDialog(ui::Dialog::Message, "Fixed");
    ui::EntrySwitchesScope switches(false, false);
    type({kit::key::Alt('m'), kit::charKey('x'), Enter});
    ui::FieldAnswer answer = ui::readField({"Name: ", 1, 3, false, ui::colour(2), ui::colour(1), 10, 0}, "");
    EXPECT_FALSE(answer.repositioned);
    EXPECT_EQ(answer.text, "x");
    EXPECT_EQ(ui::positionWord(ui::Dialog::Message), word(10, 17));
}

// With no dialog open the cursor goes to the screen's first cell. With the form at (6, 12) it goes
// one cell inside the frame, to (7, 13). The last key is cleared as well, so the Enter set here is
// not seen afterwards.
TEST_F(WindowMoveTest, RepositionPutsTheCursorInsideTheTopWindowAndClearsTheRequest) {
    ui::entryOptions().repositionRequest = true;
    kit::keyboard().setLastKey(kit::key::Enter);
    ui::reposition();
    EXPECT_EQ(kit::screen().cursorRow(), 1);
    EXPECT_EQ(kit::screen().cursorCol(), 1);
    EXPECT_FALSE(ui::entryOptions().repositionRequest);
    EXPECT_EQ(kit::keyboard().lastKey(), 0);

    ui::openDialog(ui::Dialog::Form, "Form");  // word(6, 12)
    kit::screen().setCursor(3, 3);
    ui::reposition();
    EXPECT_EQ(kit::screen().cursorRow(), 7);
    EXPECT_EQ(kit::screen().cursorCol(), 13);
}

}  // namespace

namespace {

// Backspace removes the offered 4 and starts the editing, so 1 and 2 make 12 before Alt-M. The
// true result asks the caller to call again. The second call adds the 3 to give 123 instead of
// replacing the number, then returns false and steps on to field 2.
TEST_F(WindowMoveTest, AWindowMoveInANumberFieldKeepsTheDigitsTypedBeforeIt) {
    ui::openDialog(ui::Dialog::List, "Add an employee");
    ui::EntryField field;
    field.type = ui::FieldType::Whole;
    field.row = 13;
    field.col = 14;
    field.length = 3;
    field.min = 1;
    field.max = 999;
    ui::FieldNavigation navigation;
    navigation.fieldCount = 2;
    double value = 4;
    type({kit::key::Backspace, kit::charKey('1'), kit::charKey('2'), kit::key::Alt('m'), Right, Enter});
    EXPECT_TRUE(ui::editField(navigation, field, value));
    EXPECT_EQ(value, 12);
    type({kit::charKey('3'), Enter});
    EXPECT_FALSE(ui::editField(navigation, field, value));
    EXPECT_EQ(value, 123);
    EXPECT_EQ(navigation.current, 2);
}

}  // namespace
