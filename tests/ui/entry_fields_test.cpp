/*
 * Drives single entry fields with scripted keys and checks the edited value, the screen cells and
 * the navigation state left behind. A test queues its keys with type(), then calls ui::editField,
 * which reads them and writes the outcome into a FieldNavigation and the caller's variable. That
 * navigation object carries over from one field call to the next, so a later call starts from what
 * the earlier one left. Keys must be queued before the call that reads them.
 */
#include <gtest/gtest.h>

#include <string>

#include "terminal/macros.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/macro_commands.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using kit::key::Enter;
using kit::key::Esc;

// Packs a screen position with the row in the low byte and the column in the high byte: word(6,
// 12) is 0x0C06.
constexpr uint16_t word(int top, int left) { return static_cast<uint16_t>((left << 8) | top); }

class EntryFieldsTest : public UiFixture {
protected:
    // The base fixture comes first because the windows need its screen. With the frame at row 6,
    // column 12, a field at (2, 20) lands on screen row 8, column 32, which the screen checks
    // below rely on.
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(ui::makeDialogWindows({0, word(6, 12), 0, 0}));
        ui::openDialog(ui::Dialog::Form, "Search for employee");  // inside from column 13, row 7
    }
    ui::EntryField textField(int row, int col, int length) {
        ui::EntryField f;
        f.type = ui::FieldType::Text;
        f.row = row;
        f.col = col;
        f.length = length;
        f.editAttr = 0x70;
        f.normalAttr = 0x1E;
        return f;
    }
};

// With three fields, Tab from 3 wraps to 1 and Shift-Tab from 1 wraps to 3. F10 sets the number
// one past the last field, 4, and that is what accepted() reports; Esc leaves the number alone and
// sets escaped.
TEST_F(EntryFieldsTest, TheKeyThatEndsAFieldChoosesTheNextOne) {
    struct Case {
        int current;
        kit::KeyWord key;
        int next;
        bool escaped;
    };
    const Case cases[] = {
        {1, kit::key::Tab, 2, false},      {3, kit::key::Tab, 1, false},  {1, kit::key::ShiftTab, 3, false},
        {2, kit::key::ShiftTab, 1, false}, {1, kit::key::Up, 3, false},   {2, kit::key::Down, 3, false},
        {3, Enter, 1, false},              {2, kit::key::F(10), 4, false}, {2, Esc, 2, true},
    };
    for (const Case& c : cases) {
        ui::FieldNavigation nav{3, c.current};
        std::string text = "x";
        type({c.key});
        EXPECT_FALSE(ui::editField(nav, textField(2, 20, 5), text));
        EXPECT_EQ(nav.current, c.next) << c.current << " " << c.key;
        EXPECT_EQ(nav.escaped, c.escaped) << c.key;
        EXPECT_EQ(nav.lastKey, c.key);
        EXPECT_EQ(nav.accepted(), c.next == 4);
    }
}

TEST_F(EntryFieldsTest, AFieldIsRecolouredAfterwardsAndEscKeepsTheValue) {
    ui::FieldNavigation nav{3, 1};
    std::string name = "Ann";
    type({kit::key::End, kit::charKey('e'), Enter});
    ui::editField(nav, textField(2, 20, 30), name);
    EXPECT_EQ(name, "Anne");
    EXPECT_EQ(kit::screen().rowText(8, 32, 4), "Anne");
    // The whole field length is checked, columns 32 to 61, not just the four letters.
    for (int col = 32; col < 62; ++col) EXPECT_EQ(kit::screen().get(8, col).attr, 0x1E) << col;

    // The x is typed into the field but Esc drops the edit, so the variable still holds the value
    // from the first call.
    type({kit::charKey('x'), Esc});
    ui::editField(nav, textField(2, 20, 30), name);
    EXPECT_EQ(name, "Anne");
    EXPECT_TRUE(nav.escaped);
    EXPECT_FALSE(nav.running());
}

TEST_F(EntryFieldsTest, NumberFieldsTakeAValueInBounds) {
    ui::EntryField code = textField(3, 11, 3);
    code.type = ui::FieldType::Whole;
    code.min = 0;
    code.max = 999;
    ui::FieldNavigation nav{3, 2};
    double value = 0;
    // The digits leave 42, within 0 to 999, and Tab then moves from field 2 to 3.
    type({kit::key::Ctrl('y'), kit::charKey('4'), kit::charKey('2'), kit::key::Tab});
    ui::editField(nav, code, value);
    EXPECT_EQ(value, 42);
    EXPECT_EQ(nav.current, 3);
}

TEST_F(EntryFieldsTest, AWindowMoveRepositionsAndKeepsTheNavigationAndTheTypedText) {
    ui::FieldNavigation nav{3, 2};
    std::string text;
    // Alt-M starts moving the window, Down shifts it one row, and this Esc ends the move, not the
    // field. That is why editField returns true while escaped stays false.
    type({kit::charKey('a'), kit::key::Alt('m'), kit::key::Down, Esc});
    EXPECT_TRUE(ui::editField(nav, textField(2, 20, 30), text));
    EXPECT_EQ(nav.current, 2);
    EXPECT_FALSE(nav.escaped);
    EXPECT_EQ(text, "a");
    EXPECT_EQ(kit::screen().cursorRow(), 8);  // the moved window's first inside position
    EXPECT_EQ(kit::screen().cursorCol(), 13);

    // Asked again, the field follows the window: it is now one row lower.
    type({kit::charKey('b'), Enter});
    EXPECT_FALSE(ui::editField(nav, textField(2, 20, 30), text));
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(kit::screen().rowText(9, 32, 2), "ab");
}

TEST_F(EntryFieldsTest, CtrlEnterTogglesMacroRecordingAndTheFieldGoesOn) {
    ui::installMacroSupport();
    ui::FieldNavigation nav{1, 1};
    std::string text;
    // Ctrl-Enter is handled inside the field: it neither ends the entry nor adds a character, so b
    // still follows a.
    type({kit::charKey('a'), kit::key::CtrlEnter, kit::charKey('b'), Enter});
    ui::editField(nav, textField(1, 1, 10), text);
    EXPECT_TRUE(kit::macros().recording());
    EXPECT_EQ(text, "ab");
}

TEST_F(EntryFieldsTest, NavigationModeSwitchesAreScoped) {
    {
        ui::EntrySwitchesScope scope(true, false);
        EXPECT_TRUE(ui::entryOptions().navigationMode);
        EXPECT_FALSE(ui::entryOptions().windowMovingAllowed);
        ui::FieldNavigation nav{2, 1};
        std::string text;
        // PgDn ends the field here, with navigation mode on; there is no Enter in the queue to end
        // it otherwise.
        type({kit::key::PgDn});
        ui::editField(nav, textField(1, 1, 5), text);
        EXPECT_EQ(nav.lastKey, kit::key::PgDn);
    }
    EXPECT_FALSE(ui::entryOptions().navigationMode);
    EXPECT_TRUE(ui::entryOptions().windowMovingAllowed);
}

TEST_F(EntryFieldsTest, EntryKeyLineOnTheLastRowAndBackAfterwards) {
    // Text in its own colour on row 25 makes a missing restore visible in the final cell
    // comparison.
    kit::screen().fastWrite("previous bottom line", 25, 1, 0x30);
    const kit::Screen before = kit::screen();
    {
        ui::EntryKeyLine line;
        ASSERT_TRUE(line.shown());
        const kit::Screen& s = kit::screen();
        EXPECT_EQ(s.rowText(25, 1, 79),
                  "F10-Accept and exit  Tab-Forwards  Shift-Tab-Backwards    Enter-Accept  F1-Help");
        // A run is a stretch of equal colour: F10 covers columns 1 to 3 and its description
        // columns 4 to 19. The blanks between entries are left unchecked.
        struct Run {
            int col, count;
            uint8_t attr;
        };
        for (Run r : {Run{1, 3, ui::colours().keyColour}, Run{4, 16, ui::colour(8)}, Run{22, 3, ui::colours().keyColour},
                      Run{25, 9, ui::colour(8)}, Run{36, 9, ui::colours().keyColour}, Run{45, 10, ui::colour(8)},
                      Run{59, 5, ui::colours().keyColour}, Run{64, 7, ui::colour(8)},
                      Run{73, 2, ui::colours().keyColour}, Run{75, 5, ui::colour(8)}})
            for (int col = r.col; col < r.col + r.count; ++col) EXPECT_EQ(s.get(25, col).attr, r.attr) << col;
    }
    EXPECT_EQ(kit::screen().cells(), before.cells());
}

}  // namespace
