/*
 * Checks the prompts that read a number, a character or a yes or no, and the parser for number
 * text. The keys are queued first, then the prompt is called and reads them until it has an
 * answer. Since messages are gone when the call returns, the F12 hot key copies the field's row
 * into snapshots while the prompt is still running. A refused number needs one extra key in the
 * queue, which clears the message before the entry goes on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_setup.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/prompts.h"
#include "widgets/window.h"

using namespace kit;

namespace {

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

class PromptsTest : public ::testing::Test {
protected:
    test_support::FreshKit freshKit;
    void SetUp() override {
        test_support::setUpKit(headless);
        // F12 is typed where a test wants to see the screen as it is at that moment.
        keyboard().setHotKey(key::F12, [this] { snapshots.push_back(screen().rowText(field.row)); });
    }
    // TearDown runs before the fixture's members are destroyed, so the backend is taken out while
    // headless still exists.
    void TearDown() override { installBackend(nullptr); }

    void type(const std::vector<KeyWord>& keys) {
        for (KeyWord k : keys) headless.type(k);
    }
    void typeText(std::string_view text) { headless.typeText(text); }

    HeadlessBackend headless;
    EntryOptions options;
    // The prompt starts at row 4, column 2 and is 6 characters long, so the entry begins at column
    // 8. It holds 3 characters unless a test changes the length.
    FieldLayout field{"Code: ", 4, 2, 0x1E, 0x1F, 3, 0, {}};
    std::vector<std::string> snapshots;
};

TEST_F(PromptsTest, NumberInBoundsIsTaken) {
    // The field opens filled with the starting value; Ctrl-Y empties it, so that the typed digits
    // stand alone.
    type({key::Ctrl('Y')});
    typeText("42");
    type({key::Enter});
    NumberResult r = readNumber(field, 0, NumberBounds{0, 999, 0}, options);
    EXPECT_EQ(r.value, 42);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.lastKey, key::Enter);
    EXPECT_TRUE(snapshots.empty());
}

TEST_F(PromptsTest, OutOfBoundsShowsTheMessageAndAsksAgainWithTheTypedText) {
    type({key::Ctrl('Y')});
    typeText("150");
    // The first F12 catches the message, x only dismisses it, and the second F12 catches the
    // prompt again. Two Backspaces then turn 150 into 1, which is inside 1 to 100.
    type({key::Enter, key::F12, ch('x'), key::F12, key::Backspace, key::Backspace, key::Enter});
    NumberResult r = readNumber(field, 7, NumberBounds{1, 100, 0}, options);
    EXPECT_EQ(r.value, 1);
    ASSERT_EQ(snapshots.size(), 2u);
    // rowText starts at column 1, so index 1 is column 2, where the prompt begins too.
    EXPECT_EQ(snapshots[0].substr(1, kInvalidNumberMessage.size()), kInvalidNumberMessage);
    EXPECT_EQ(snapshots[1].substr(1, 9), "Code: 150") << "the prompt is back after the key";
}

TEST_F(PromptsTest, TheInvalidNumberMessageStaysInsideTheWindow) {
    // A form window whose field sits near its right frame: the message moves left to fit.
    Window form;
    ASSERT_TRUE(form.make(WindowSpec{30, 3, 70, 8, FrameKind::Double, true, false, 0x1E, 0x1E, 0x1E, ""}));
    ASSERT_TRUE(displayWindow(form));
    // The field's row 4 is inside the form, and column 55 leaves only 15 columns up to the last
    // inside one, 69.
    field.col = 55;
    type({key::Ctrl('Y'), ch('0'), key::Enter, key::F12, ch('x'), key::Ctrl('Y'), ch('5'), key::Enter});
    EXPECT_EQ(readNumber(field, 7, NumberBounds{1, 100, 0}, options).value, 5);
    ASSERT_EQ(snapshots.size(), 1u);
    const std::size_t at = snapshots[0].find(kInvalidNumberMessage);
    ASSERT_NE(at, std::string::npos) << snapshots[0];
    // at counts from 0, so at + 1 is the message's first column and the sum is its last.
    EXPECT_LE(at + 1 + kInvalidNumberMessage.size() - 1, 69u) << "inside the frame at column 70";
    EXPECT_EQ(snapshots[0][69], '\xBA') << "the frame is not written over";
}

TEST_F(PromptsTest, UnreadableNumbersAreRefused) {
    // These consist of characters the field takes but do not form a number, so it is the parser
    // that refuses them and not the bounds.
    for (const char* text : {"", "-", "1-2", " + "}) {
        SCOPED_TRACE(text);
        // Each round expects exactly one snapshot, so those of the round before must go.
        snapshots.clear();
        type({key::Ctrl('Y')});
        typeText(text);
        type({key::Enter, key::F12, ch('x'), key::Ctrl('Y'), ch('5'), key::Enter});
        EXPECT_EQ(readNumber(field, 0, NumberBounds{-9, 9, 0}, options).value, 5);
        ASSERT_EQ(snapshots.size(), 1u);
        EXPECT_NE(snapshots[0].find(kInvalidNumberMessage), std::string::npos);
    }
}

TEST_F(PromptsTest, NumberFieldsTakeOnlyNumberCharacters) {
    type({key::Ctrl('Y')});
    typeText("1a.5");
    type({key::Enter});
    EXPECT_EQ(readNumber(field, 0, NumberBounds{0, 999, 0}, options).value, 15) << "a whole number has no point";

    // Three characters could not hold 3.14. The third bound is the number of decimals: with 2 the
    // point is taken and the result keeps two places.
    field.length = 6;
    type({key::Ctrl('Y')});
    typeText("3.14159");
    type({key::Enter});
    EXPECT_DOUBLE_EQ(readNumber(field, 0, NumberBounds{0, 10, 2}, options).value, 3.14);
}

TEST_F(PromptsTest, NumberStartsWithTheValueAndEscGivesItBack) {
    field.length = 6;
    type({key::Enter});
    EXPECT_DOUBLE_EQ(readNumber(field, 2.5, NumberBounds{0, 10, 2}, options).value, 2.5);
    EXPECT_EQ(headless.lastFrame().rowText(4, 8, 6), "2.50  ");

    field.length = 3;
    // The Backspaces empty the field showing -1. Esc skips the number check, so the empty text
    // brings no message and the starting value comes back.
    type({key::Backspace, key::Backspace, key::Esc});
    NumberResult r = readNumber(field, -1, NumberBounds{-1, 999, 0}, options);
    EXPECT_TRUE(r.escaped);
    EXPECT_EQ(r.value, -1);
    EXPECT_TRUE(snapshots.empty());
}

TEST_F(PromptsTest, NumberReturnsAtOnceOnARepositionRequest) {
    // 9 is above the bound of 5 and would be refused on Enter. Alt-M ends the entry before that
    // check, sets the flag in options and gives back the starting value.
    type({ch('9'), key::Alt('M')});
    NumberResult r = readNumber(field, 0, NumberBounds{0, 5, 0}, options);
    EXPECT_TRUE(options.repositionRequest);
    EXPECT_EQ(r.value, 0);
    EXPECT_TRUE(snapshots.empty()) << "no message for a field that will be asked again";
}

TEST(ParseNumberText, Forms) {
    struct Case {
        const char* text;
        bool decimals;
        bool ok;
        double value;
    };
    // Blanks may surround a number but not split it, a point needs decimals allowed, and at least
    // one digit must be there: "2." and ".5" pass, "." does not.
    for (const Case& c : std::vector<Case>{{"12", false, true, 12},
                                           {"  -7 ", false, true, -7},
                                           {"+3", false, true, 3},
                                           {"1.5", false, false, 0},
                                           {"1.5", true, true, 1.5},
                                           {".5", true, true, 0.5},
                                           {"2.", true, true, 2},
                                           {"1.2.3", true, false, 0},
                                           {"", true, false, 0},
                                           {".", true, false, 0},
                                           {"1 2", false, false, 0},
                                           {"x", false, false, 0}}) {
        SCOPED_TRACE(c.text);
        double value = 0;
        EXPECT_EQ(parseNumberText(c.text, c.decimals, value), c.ok);
        // What value holds after a refusal is left open.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(value, c.value);
        }
    }
}

TEST_F(PromptsTest, ReadCharacterWaitsForAnAcceptedKey) {
    // The first three keys are not in the set and are passed over. The small n matches and comes
    // back as a capital, while lastKey keeps the key as typed.
    type({ch('x'), key::Enter, key::F(1), ch('n')});
    EXPECT_EQ(readCharacter("Replace? (Y/N/Esc)", 3, 5, 0x1E, KeySet{'Y', 'N', 27}), 'N');
    EXPECT_EQ(keyboard().lastKey(), ch('n'));
    EXPECT_EQ(headless.pendingKeys(), 0u);
    Screen s = headless.lastFrame();
    EXPECT_EQ(s.rowText(3, 5, 18), "Replace? (Y/N/Esc)");
    EXPECT_EQ(s.get(3, 5).attr, 0x1E);
    EXPECT_EQ(s.cursorCol(), 5 + 18);

    type({ch('a'), key::Esc});
    EXPECT_EQ(readCharacter("?", 3, 5, 0x1E, KeySet{'Y', 'N', 27}), 27);
    type({ch('a'), key::F(9)});
    // F9 has scan code 67, and 128 + 67 = 195.
    EXPECT_EQ(readCharacter("?", 3, 5, 0x1E, KeySet{195}), 195) << "an extended key is 128 + its scan code";
    EXPECT_EQ(keyboard().lastKey(), key::F(9));
}

TEST_F(PromptsTest, YesOrNoShowsTheDefaultAndTakesItOnEnter) {
    type({key::Enter});
    EXPECT_TRUE(yesOrNo("Save new macros? (Y/N)", 6, 3, 0x1E, 'Y'));
    EXPECT_EQ(headless.lastFrame().rowText(6, 3, 26), "Save new macros? (Y/N) [Y]");

    type({key::Enter});
    // This text already ends in a blank, so none is added before the bracket; the one above got
    // its blank from yesOrNo.
    EXPECT_FALSE(yesOrNo("Confirm delete all tagged (Y/N) ", 6, 3, 0x1E, 'N'));
    EXPECT_EQ(headless.lastFrame().rowText(6, 3, 35), "Confirm delete all tagged (Y/N) [N]");

    // Neither Esc nor q answers the question; it waits on for y, which overrides the default.
    type({key::Esc, ch('q'), ch('y')});
    EXPECT_TRUE(yesOrNo("Sure?", 6, 3, 0x1E, 'n'));
    EXPECT_EQ(headless.pendingKeys(), 0u);
    type({ch('N')});
    EXPECT_FALSE(yesOrNo("Sure?", 6, 3, 0x1E, 'Y'));
    EXPECT_EQ(keyboard().lastKey(), ch('N'));
}

}  // namespace
