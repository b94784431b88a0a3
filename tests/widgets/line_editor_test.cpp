/*
 * Runs readString on a headless screen: each test queues its keys, lets the editor consume them up
 * to the one that ends the field, and checks the text, the ending key, the cursor and the drawn
 * cells. The options object is shared state, since insert mode and the request to reposition
 * survive from one call to the next, so the table tests reset it for each row. A character typed
 * as the first key replaces the offered text; that is why many key lists open with End or Home.
 * Keys left unread stay queued for the next call, and some tests count or remove them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/kit_setup.h"
#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "widgets/line_editor.h"

using namespace kit;

namespace {

class LineEditorTest : public ::testing::Test {
protected:
    test_support::FreshKit freshKit;
    void SetUp() override {
        test_support::setUpKit(headless);
    }
    // Takes the back-end out of the kit before the fixture, which owns it, is destroyed.
    void TearDown() override { installBackend(nullptr); }

    // Queues the whole key list before reading starts, so the list needs a key that ends the
    // field. The options member itself is handed over, and what the editor changes in it is there
    // for the next call.
    EntryResult edit(std::string_view start, const std::vector<KeyWord>& keys, const EntryHook& hook = {}) {
        for (KeyWord k : keys) headless.type(k);
        return readString(field, start, options, hook);
    }
    // The cursor's place in the text, for a field that does not scroll.
    int cursorIndex() const { return screen().cursorCol() - fieldCol; }

    HeadlessBackend headless;
    EntryOptions options;
    // Prompt at row 5, column 3 in 0x1E, field in 0x1F, 20 characters long. A display width of 0
    // makes the field as wide on the screen as it is long.
    FieldLayout field{"Name: ", 5, 3, 0x1E, 0x1F, 20, 0, {}};
    // The prompt starts in column 3 and is six characters long, so the field's first cell is in
    // column 9.
    static constexpr int fieldCol = 3 + 6;
};

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

// One row of the command table: the keys, then the text and the zero-based cursor place expected
// when the field ends.
struct CommandCase {
    const char* what;
    std::vector<KeyWord> keys;  // Enter is typed after them
    std::string text;
    int cursor;
};

TEST_F(LineEditorTest, CommandTable) {
    // The words start at places 0, 6 and 11, which are the stops of the word commands. Ctrl-Left
    // from 16 stops at 11, and an x typed there leaves the cursor at 12.
    const std::string start = "alpha beta gamma";  // the cursor starts at its end, 16
    const KeyWord Q = key::Ctrl('Q');
    // Many rows type an x after the command, so that the place where it lands shows where the
    // cursor went. Each row with keys that change the text starts with a command key, because a
    // character first would replace the offered text. Ctrl-Q waits for a second key, accepted as a
    // capital, a small letter or a control key; an unknown second key is swallowed. Ctrl-P enters
    // the next key's character as it is, and a key without a character, such as Home, is dropped
    // without moving the cursor.
    std::vector<CommandCase> cases = {
        {"End, then typing adds at the cursor", {key::End, ch('x')}, "alpha beta gammax", 17},
        {"Left", {key::Left, ch('x')}, "alpha beta gammxa", 16},
        {"Ctrl-S", {key::Ctrl('S'), ch('x')}, "alpha beta gammxa", 16},
        {"Right at the end stays", {key::Right, ch('x')}, "alpha beta gammax", 17},
        {"Ctrl-D after Home", {key::Home, key::Ctrl('D'), ch('x')}, "axlpha beta gamma", 2},
        {"Home", {key::Home, ch('x')}, "xalpha beta gamma", 1},
        {"Ctrl-Q S", {Q, ch('S'), ch('x')}, "xalpha beta gamma", 1},
        {"Ctrl-Q s", {Q, ch('s'), ch('x')}, "xalpha beta gamma", 1},
        {"Ctrl-Q Ctrl-S", {Q, key::Ctrl('S'), ch('x')}, "xalpha beta gamma", 1},
        {"End", {key::Home, key::End, ch('x')}, "alpha beta gammax", 17},
        {"Ctrl-Q D", {key::Home, Q, ch('d'), ch('x')}, "alpha beta gammax", 17},
        {"Left at the start stays", {key::Home, key::Left, ch('x')}, "xalpha beta gamma", 1},
        {"Ctrl-Left", {key::CtrlLeft, ch('x')}, "alpha beta xgamma", 12},
        {"Ctrl-A twice", {key::Ctrl('A'), key::Ctrl('A'), ch('x')}, "alpha xbeta gamma", 7},
        {"Ctrl-Right", {key::Home, key::CtrlRight, ch('x')}, "alpha xbeta gamma", 7},
        {"Ctrl-F to the last word", {key::Home, key::Ctrl('F'), key::Ctrl('F'), ch('x')}, "alpha beta xgamma", 12},
        {"Backspace", {key::Backspace}, "alpha beta gamm", 15},
        {"Ctrl-Backspace", {key::CtrlBackspace}, "alpha beta gamm", 15},
        {"Backspace at the start", {key::Home, key::Backspace}, "alpha beta gamma", 0},
        {"Del", {key::Home, key::Del}, "lpha beta gamma", 0},
        {"Ctrl-G", {key::Home, key::Ctrl('G')}, "lpha beta gamma", 0},
        {"Del at the end", {key::Del}, "alpha beta gamma", 16},
        {"Ctrl-T word and blank", {key::Home, key::Ctrl('T')}, "beta gamma", 0},
        {"Ctrl-T inside a word", {key::Home, key::Right, key::Ctrl('T')}, "abeta gamma", 1},
        {"Ctrl-Y", {key::Ctrl('Y')}, "", 0},
        {"Ctrl-X", {key::Ctrl('X')}, "", 0},
        {"Ctrl-End", {key::Home, key::CtrlRight, key::CtrlEnd}, "alpha ", 6},
        {"Ctrl-Q Y", {key::Home, key::CtrlRight, Q, ch('y')}, "alpha ", 6},
        {"Ctrl-Home", {key::Home, key::CtrlRight, key::CtrlHome}, "beta gamma", 0},
        {"Ctrl-R", {key::Ctrl('Y'), ch('z'), key::Ctrl('R')}, "alpha beta gamma", 16},
        {"Ctrl-Q L", {key::Ctrl('Y'), Q, ch('L')}, "alpha beta gamma", 16},
        {"Ctrl-Q then another key does nothing", {Q, ch('x'), ch('y')}, "alpha beta gammay", 17},
        {"Ctrl-P takes a control character", {key::Ctrl('P'), key::Ctrl('A')}, "alpha beta gamma\x01", 17},
        {"Ctrl-P takes Enter's character", {key::Ctrl('P'), key::Enter}, "alpha beta gamma\r", 17},
        {"Ctrl-P then an extended key", {key::Ctrl('P'), key::Home, ch('x')}, "alpha beta gammax", 17},
        {"CP437 characters are typed", {key::End, charKey(0x81), charKey(0xE1)}, "alpha beta gamma\x81\xE1", 18},
        {"unlisted keys are ignored", {key::F(3), key::PgUp, key::Alt('X'), key::Ctrl('B'), key::AltF(1)},
         "alpha beta gamma", 16},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh options, so that no row depends on what the row before it left behind.
        options = EntryOptions{};
        std::vector<KeyWord> keys = c.keys;
        keys.push_back(key::Enter);
        EntryResult r = edit(start, keys);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(cursorIndex(), c.cursor);
        EXPECT_FALSE(r.escaped);
        EXPECT_EQ(r.lastKey, key::Enter);
        // An empty queue shows that the field ended at the final Enter and not at an earlier key
        // of the row.
        EXPECT_EQ(headless.pendingKeys(), 0u);
    }
}

TEST_F(LineEditorTest, InsertAndOvertype) {
    // Ins switches to overtype, so X and Y replace a and b. At the end of the text there is
    // nothing to replace, and Z is added.
    EntryResult r = edit("abcd", {key::Home, key::Ins, ch('X'), ch('Y'), key::End, ch('Z'), key::Enter});
    EXPECT_EQ(r.text, "XYcdZ");
    EXPECT_FALSE(options.insertMode);  // carries over to the next field
    EXPECT_EQ(headless.lastFrame().cursorShape(), CursorShape::Block);

    // Starts in overtype, left over from the first call: X replaces a, then Ins turns inserting on
    // again and Y pushes b to the right.
    r = edit("abcd", {key::Home, ch('X'), key::Ins, ch('Y'), key::Enter});
    EXPECT_EQ(r.text, "XYbcd") << "overtype first, then Ins back to insert";
    EXPECT_TRUE(options.insertMode);
    EXPECT_EQ(headless.lastFrame().cursorShape(), CursorShape::Underline);
}

TEST_F(LineEditorTest, TheTextNeverGrowsBeyondTheFieldLength) {
    field.length = 5;
    EXPECT_EQ(edit("", {ch('a'), ch('b'), ch('c'), ch('d'), ch('e'), ch('f'), ch('g'), key::Enter}).text, "abcde");
    EXPECT_EQ(edit("abcdefgh", {key::Enter}).text, "abcde") << "a longer start is cut";
    // Inserting would have to push the last character out, so the Z is refused and the text stays
    // whole.
    EXPECT_EQ(edit("abcde", {key::Home, ch('Z'), key::Enter}).text, "abcde") << "insert into a full field";
    // In a full field the cursor past the end stands on the last cell; overtype and Del act on
    // the character shown there.
    EXPECT_EQ(edit("abcde", {key::Ins, ch('Z'), key::Enter}).text, "abcdZ");
    // After overtyping the last cell the cursor stays on it, at place 4, since a full field has no
    // cell at place 5.
    EXPECT_EQ(cursorIndex(), 4);
    EXPECT_EQ(edit("abcde", {key::Del, key::Enter}).text, "abcd");
    // Ins was pressed above and overtype would carry over, so insert mode is set again before the
    // next check.
    options.insertMode = true;
    // A 25-character name cannot be made longer.
    field.length = 25;
    // Thirty characters for a field of 25: the last five are refused and the text stays at 25.
    std::vector<KeyWord> keys(30, ch('n'));
    keys.push_back(key::Enter);
    EXPECT_EQ(edit("", keys).text, std::string(25, 'n'));
}

TEST_F(LineEditorTest, EveryCharacterAFullFieldRefusesIsReported) {
    int refused = 0;
    // Counts over the whole test and is not set back, so each expected number includes the
    // refusals before it.
    options.characterRefused = [&] { ++refused; };
    field.length = 6;
    // The text already fills all six cells. End comes first to keep it, and both digits are then
    // refused.
    EXPECT_EQ(edit("07:00a", {key::End, ch('9'), ch('0'), key::Enter}).text, "07:00a");
    EXPECT_EQ(refused, 2) << "a full cell in insert mode";
    // Ctrl-Y empties the field, so both characters fit and the count stays at 2.
    EXPECT_EQ(edit("07:00a", {key::Ctrl('Y'), ch('9'), ch('a'), key::Enter}).text, "9a");
    EXPECT_EQ(refused, 2) << "room again after Ctrl-Y";
    options.insertMode = false;
    // Overtype needs no room: 0 replaces 0 and 8 replaces 7, which gives "08:00a".
    EXPECT_EQ(edit("07:00a", {key::Home, ch('0'), ch('8'), key::Enter}).text, "08:00a");
    EXPECT_EQ(refused, 2) << "overtype over the text is no refusal";
}

TEST_F(LineEditorTest, PromptAndFieldAreDrawnInTheirColours) {
    // Six prompt characters and eight field cells make the 14 columns compared below. The field
    // covers columns 9 to 16, so column 17 must keep the screen's own colour.
    field.length = 8;
    edit("ab", {key::Enter});
    Screen s = headless.lastFrame();
    EXPECT_EQ(s.rowText(5, 3, 14), "Name: ab      ");
    EXPECT_EQ(s.get(5, 3).attr, 0x1E);
    EXPECT_EQ(s.get(5, fieldCol).attr, 0x1F);
    EXPECT_EQ(s.get(5, fieldCol + 7).attr, 0x1F);
    EXPECT_EQ(s.get(5, fieldCol + 8).attr, 0x07) << "nothing drawn past the field";
}

// The field holds 30 characters but shows 10 of them, so the visible part has to follow the
// cursor.
TEST_F(LineEditorTest, NarrowDisplayScrollsWithTheCursor) {
    field.length = 30;
    field.displayWidth = 10;
    std::vector<KeyWord> keys;
    for (char c : std::string("abcdefghijklmnop")) keys.push_back(ch(c));
    keys.push_back(key::Enter);
    EXPECT_EQ(edit("", keys).text, "abcdefghijklmnop");
    Screen s = headless.lastFrame();
    // After 16 characters the cursor is at place 16 and has to stay visible. The view therefore
    // starts at 16 - 9 = 7, the letter h, and the last cell is the blank under the cursor.
    EXPECT_EQ(s.rowText(5, fieldCol, 10), "hijklmnop ");
    EXPECT_EQ(s.cursorCol(), fieldCol + 9);
    EXPECT_EQ(s.get(5, fieldCol + 10).attr, 0x07) << "the field is 10 cells wide";

    edit("abcdefghijklmnop", {key::Home, key::Enter});
    s = headless.lastFrame();
    EXPECT_EQ(s.rowText(5, fieldCol, 10), "abcdefghij");
    EXPECT_EQ(s.cursorCol(), fieldCol);

    // End scrolls the view to start at place 7 again. Two Lefts bring the cursor to place 14,
    // shown in cell 14 - 7 = 7, and the view stays where it is because the cursor is still inside
    // it.
    edit("abcdefghijklmnop", {key::Home, key::CtrlRight, key::End, key::Left, key::Left, key::Enter});
    s = headless.lastFrame();
    EXPECT_EQ(s.rowText(5, fieldCol, 10), "hijklmnop ");
    EXPECT_EQ(s.cursorCol(), fieldCol + 7);
}

// A key with the navigation mode it is tried in, whether it ends the field, and whether the result
// then counts as escaped.
struct EndingCase {
    KeyWord key;
    bool navigation;
    bool ends;
    bool escaped;
};

TEST_F(LineEditorTest, KeysThatEndOrCancelTheField) {
    // Some keys appear with both modes: PgUp, Ctrl-PgDn, Alt-X, F9 and Alt-F10 end the field only
    // in navigation mode and are ignored without it. Esc ends it in either mode.
    std::vector<EndingCase> cases = {
        {key::Enter, false, true, false},     {key::Tab, false, true, false},
        {key::ShiftTab, false, true, false},  {key::F(10), false, true, false},
        {key::Up, false, true, false},        {key::Down, false, true, false},
        {key::Esc, false, true, true},        {key::Esc, true, true, true},
        {key::PgUp, true, true, false},       {key::PgDn, true, true, false},
        {key::CtrlPgUp, true, true, false},   {key::CtrlPgDn, true, true, false},
        {key::PgUp, false, false, false},     {key::CtrlPgDn, false, false, false},
        {key::Alt('J'), true, true, true},    {key::Alt('X'), true, true, true},
        {key::Alt('C'), true, true, true},    {key::Alt('N'), true, true, true},
        {key::Alt('P'), true, true, true},    {key::F(9), true, true, true},
        {key::AltF(10), true, true, true},    {key::Alt('X'), false, false, false},
        {key::F(9), false, false, false},     {key::AltF(10), false, false, false},
        {keyWord(0x48, 0xE0), false, true, false},  // the grey Up key
    };
    for (const EndingCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << std::hex << c.key << " navigation " << c.navigation);
        options = EntryOptions{};
        options.navigationMode = c.navigation;
        // An Enter always follows the key under test. If that key ends the field, Enter stays in
        // the queue; if it is ignored, Enter is what ends the field. The pending count below tells
        // the two apart.
        EntryResult r = edit("abc", {key::End, ch('d'), c.key, key::Enter});
        // The text typed so far comes back even when the field is escaped, so a caller has to
        // check the escaped flag before using it.
        EXPECT_EQ(r.text, "abcd");
        EXPECT_EQ(r.escaped, c.escaped);
        KeyWord ending = c.ends ? c.key : key::Enter;
        // The grey Up key must come back as its own key word, not turned into the ordinary Up. The
        // result and the keyboard have to agree on the ending key.
        EXPECT_EQ(r.lastKey, ending);
        EXPECT_EQ(keyboard().lastKey(), ending);
        EXPECT_EQ(headless.pendingKeys(), c.ends ? 1u : 0u);
        while (headless.pendingKeys() > 0) readKey();
    }
}

TEST_F(LineEditorTest, AltMMovesTheWindowOnlyWhereAllowed) {
    int moves = 0;
    // Stands in for the window move and only counts the calls.
    options.moveWindow = [&] { ++moves; };
    // Alt-M calls the move once, sets the request and ends the field without counting as an
    // escape. The Enter behind it is not read.
    EntryResult r = edit("ab", {key::End, ch('c'), key::Alt('M'), key::Enter});
    EXPECT_EQ(moves, 1);
    EXPECT_TRUE(options.repositionRequest);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.text, "abc") << "the text typed so far, for the prompt drawn again";
    EXPECT_EQ(r.lastKey, key::Alt('M'));
    // Takes that Enter off the queue; otherwise it would end the next field at once.
    readKey();

    // The reset also drops the request and the callback, so the callback is set again: the count
    // stays at 1 because moving is not allowed, not because there is nothing to call.
    options = EntryOptions{};
    options.windowMovingAllowed = false;
    options.moveWindow = [&] { ++moves; };
    r = edit("ab", {key::Alt('M'), key::Enter});
    EXPECT_EQ(moves, 1);
    EXPECT_FALSE(options.repositionRequest);
    EXPECT_EQ(r.lastKey, key::Enter);
}

TEST_F(LineEditorTest, CtrlEnterTogglesMacroRecordingAndTheFieldGoesOn) {
    // Recording is stopped before the last key is dropped, since the Ctrl-Enter that asks for the
    // stop has been recorded by then. The one that starts it comes before recording and needs no
    // such step.
    options.toggleMacroRecording = [] {
        if (macros().recording()) {
            macros().stopRecording();
            macros().dropLastRecorded();  // the Ctrl-Enter that stopped it
        } else {
            macros().startRecording();
        }
    };
    // Only b and c are typed between the two Ctrl-Enter keys. The field itself takes all four
    // letters, as the toggle neither ends it nor adds a character.
    EntryResult r = edit("", {ch('a'), key::CtrlEnter, ch('b'), ch('c'), key::CtrlEnter, ch('d'), key::Enter});
    EXPECT_EQ(r.text, "abcd");
    EXPECT_FALSE(macros().recording());
    EXPECT_EQ(macros().recorded(), (std::vector<KeyWord>{ch('b'), ch('c')}));
}

TEST_F(LineEditorTest, MacrosPlayBackIntoTheField) {
    // The played keys act like typed ones, commands included: h and i are entered, Home goes to
    // the start and > is put before them. The Enter that ends the field is typed, not part of the
    // macro.
    macros().define(key::AltF(2), {ch('h'), ch('i'), key::Home, ch('>')}, "greeting");
    EXPECT_EQ(edit("", {key::AltF(2), key::Enter}).text, ">hi");
}

TEST_F(LineEditorTest, ACallerHookWrapsTheDefault) {
    // A hook decides the command for each key, so it has to pass on the keys it has no interest
    // in; defaultEntryCommand gives them their usual meaning.
    EntryHook hook = [](KeyWord k, const EntryOptions& o) {
        if (k == key::F(2)) return EntryCommand::EndField;
        if (k == ch('-')) return EntryCommand::Ignore;
        return defaultEntryCommand(k, o);
    };
    // The refused minus does not count as the first character, so the offered x is kept once End
    // is pressed. Then y makes "xy", Ctrl-Q S goes to the start, < is inserted there and F2 ends
    // the field.
    EntryResult r = edit("x", {ch('-'), key::End, ch('y'), key::Ctrl('Q'), ch('S'), ch('<'), key::F(2)}, hook);
    EXPECT_EQ(r.text, "<xy");
    EXPECT_EQ(r.lastKey, key::F(2));
}

// The first key decides: a typed character replaces the offered text (as form fields do), a
// cursor or editing key keeps it to be edited; keys that end the field or do nothing leave the
// choice to the key after them.
TEST_F(LineEditorTest, TheFirstTypedCharacterReplacesTheOfferedText) {
    // Apart from the text, edited tells whether the user changed or began to edit the offered
    // text; it is false when Enter alone accepts it.
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;  // Enter is typed after them
        std::string text;
        bool edited;
    };
    // The offered text is "-1", with the cursor at place 2. Left then x therefore gives "-x1", and
    // Ins, Home, 5 overtypes the minus to give "51".
    const std::vector<Case> cases = {
        {"a character replaces", {ch('1')}, "1", true},
        {"and the next ones add to it", {ch('F'), ch('o'), ch('x')}, "Fox", true},
        {"a cursor key first keeps the text", {key::Left, ch('x')}, "-x1", true},
        {"End first adds after it", {key::End, ch('1')}, "-11", true},
        {"Backspace first edits it", {key::Backspace, ch('2')}, "-2", true},
        {"Ins first keeps it, overtype from the end", {key::Ins, key::Home, ch('5')}, "51", true},
        {"Ctrl-P first is an editing key", {key::Ctrl('P'), ch('x')}, "-1x", true},
        {"Ctrl-Q then S first moves home", {key::Ctrl('Q'), ch('S'), ch('x')}, "x-1", true},
        {"an ignored key decides nothing", {key::F(3), ch('7')}, "7", true},
        {"no key at all keeps the text", {}, "-1", false},
        {"a paste replaces as typing does", {}, "Ida", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Needed here because the row with Ins would leave overtype on for the rows after it.
        options = EntryOptions{};
        for (KeyWord k : c.keys) headless.type(k);
        // Two rows have no keys; the one marked as edited gets a paste instead, and the other goes
        // straight to Enter.
        if (c.keys.empty() && c.edited) headless.paste("Ida");
        headless.type(key::Enter);
        EntryResult r = readString(field, "-1", options);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.edited, c.edited);
    }
    // A field asked with keepOnTyping (its text already being edited) adds at the cursor.
    FieldLayout going = field;
    // Without this flag the typed 1 would replace "-1", as in the first row of the table.
    going.keepOnTyping = true;
    headless.type({ch('1'), key::Enter});
    EXPECT_EQ(readString(going, "-1", options).text, "-11");
}

// Asked again after a window move, a field whose text was being edited goes on with it; one
// left untouched still has its text replaced by the first character.
TEST_F(LineEditorTest, AFieldAskedAgainAfterAWindowMoveKeepsItsEditing) {
    // An empty callback is enough: the move itself does not matter here, only that Alt-M ends the
    // field with a request.
    options.moveWindow = [] {};
    EntryResult r = edit("ab", {key::End, ch('c'), key::Alt('M')});
    ASSERT_TRUE(options.repositionRequest);
    // The caller clears the request before asking again, which is its part of the exchange.
    options.repositionRequest = false;
    // Nothing in the field layout says that this is a repeat, yet d is added to "abc". That the
    // text was being edited is remembered from the call that Alt-M ended.
    EXPECT_EQ(edit(r.text, {ch('d'), key::Enter}).text, "abcd");

    // Alt-M as the very first key leaves the text untouched, so the d typed after the move still
    // replaces "ab".
    r = edit("ab", {key::Alt('M')});
    options.repositionRequest = false;
    EXPECT_EQ(edit(r.text, {ch('d'), key::Enter}).text, "d");
    EXPECT_EQ(edit("xy", {ch('z'), key::Enter}).text, "z") << "the next field starts afresh";
}

}  // namespace

namespace {

// Pasted text is typed into the field, line breaks and other control characters dropped, as
// much as fits; the keys it becomes are what a macro records.
TEST_F(LineEditorTest, PasteIsTypedIntoTheFieldAsMuchAsFits) {
    // The two line-break characters and the tab are dropped. "JohnSmith" has 9 characters and "and
    // a long " has 11, which fills the 20 cells; the rest is refused.
    headless.paste("John\r\nSmith\tand a long tail that does not fit");
    headless.type(key::Enter);
    EXPECT_EQ(readString(field, "", options).text, "JohnSmithand a long ");

    options.insertMode = false;
    // Home keeps the offered text and Right puts the cursor on b, so in overtype the paste
    // replaces b, c and d.
    headless.type({key::Home, key::Right});
    headless.paste("XYZ");
    headless.type(key::Enter);
    EXPECT_EQ(readString(field, "abcd", options).text, "aXYZ");

    // In insert mode a full field takes nothing more.
    options.insertMode = true;
    // End comes first because a paste as the first input would replace the offered text instead of
    // meeting a full field.
    headless.type(key::End);
    headless.paste("more");
    headless.type(key::Enter);
    EXPECT_EQ(readString(field, std::string(20, 'z'), options).text, std::string(20, 'z'));
}

// A click in a field does nothing: it is not a key.
TEST_F(LineEditorTest, ClicksAreNotKeys) {
    // The click lands on the field's own row, inside its cells. It must neither end the field nor
    // come back as the last key.
    headless.click(5, 12);
    headless.type({ch('a'), key::Enter});
    EntryResult result = readString(field, "", options);
    EXPECT_EQ(result.text, "a");
    EXPECT_EQ(result.lastKey, key::Enter);
}

}  // namespace
