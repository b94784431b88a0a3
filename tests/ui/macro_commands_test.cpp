/*
 * Runs the macro commands against a scripted keyboard and a screen that can be read back. Keys are
 * queued first, because a command blocks in its own prompts until they are answered; kSnapshot
 * among them keeps the screen as it stands when the script gets that far. Afterwards the tests
 * compare those snapshots with the macro table in kit::macros(), the ui layer's changed flag, the
 * count of open windows and the macro file on disk. The table and the flag are separate state:
 * defining a macro directly in the table leaves the flag alone, so tests that need it set do so
 * themselves.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/macros.h"
#include "base/text.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "support/file_bytes.h"
#include "ui/macro_commands.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using kit::KeyWord;
using kit::key::CtrlEnter;
using kit::key::Enter;
using kit::key::Esc;
namespace fs = std::filesystem;

// The cast to an unsigned byte keeps a character above 0x7F from widening as a negative number.
KeyWord ch(char c) { return kit::charKey(static_cast<uint8_t>(c)); }
const KeyWord AltQ = kit::key::Alt('Q'), AltW = kit::key::Alt('W');

using test_support::writeBytes;
std::vector<uint8_t> fileBytes(const fs::path& path) { return test_support::readBytes(path); }

// Gives each test a macro file name in a fresh temporary directory, so no test sees a file another
// one wrote or touches one of the user's.
class MacroCommandsTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        // mkdtemp writes the final name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/terva-macros-XXXXXX";
        // A fatal failure here leaves SetUp at once and the test body is skipped, so nothing runs
        // with an empty dir.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // From here ui::macroFileName() gives this path, which the file commands offer as their
        // default. The file itself does not exist until a test writes it.
        ui::session().macroFilePath = dir.string() + "/TERVA.MAC";
        ui::installMacroSupport();
    }
    void TearDown() override {
        UiFixture::TearDown();
        // Removes the directory with whatever the test left in it, so tests need not delete their
        // files.
        fs::remove_all(dir);
    }

    // Reads keys as a view does: Ctrl-Enter toggles recording, anything else is returned
    // until the given key arrives.
    std::vector<KeyWord> readUntil(KeyWord last) {
        // The result includes the last key. Prompts opened by the toggle read from the same queue,
        // so their answers never show up here: with a, b, Ctrl-Enter, a name, Enter, Alt-Q and a
        // full stop queued, the result is a, b and the full stop. The last key must be queued
        // behind those answers, since nothing else ends the loop.
        std::vector<KeyWord> got;
        for (;;) {
            KeyWord k = kit::readKey();
            // Tested before the key is stored, so Ctrl-Enter is never part of the result and
            // cannot serve as the last key.
            if (k == CtrlEnter) {
                ui::toggleMacroRecording();
                continue;
            }
            got.push_back(k);
            if (k == last) return got;
        }
    }

    void typeText(const std::string& text) { backend.typeText(text); }

    fs::path dir;
};

// Follows one recording through its whole life: the indicator, the two prompts, the stored macro
// and its playback.
TEST_F(MacroCommandsTest, ARecordingStoppedWithCtrlEnterIsNamedAssignedAndPlayedBack) {
    // Fourteen Z's under a twelve-character indicator: column 13 must still show a Z while
    // recording, and columns 1 to 13 must all be Z again afterwards.
    kit::screen().fastWrite("ZZZZZZZZZZZZZZ", 1, 1, 0x4E);
    const kit::SavedRect rowBefore = kit::screen().saveRect(1, 1, 1, 13);

    ui::toggleMacroRecording();
    EXPECT_TRUE(kit::macros().recording());
    EXPECT_EQ(kit::screen().rowText(1, 1, 13), "Recording...Z");
    for (int col = 1; col <= 12; ++col) EXPECT_EQ(kit::screen().get(1, col).attr, ui::colour(6));

    // The script in order: a and b are recorded, Ctrl-Enter stops, the first snapshot catches the
    // name prompt, hello and Enter answer it, the second snapshot catches the key prompt, Alt-Q
    // answers that, and the full stop ends readUntil.
    type({ch('a'), ch('b'), CtrlEnter, kSnapshot});
    typeText("hello");
    type({Enter, kSnapshot, AltQ, ch('.')});
    EXPECT_EQ(readUntil(ch('.')), (std::vector<KeyWord>{ch('a'), ch('b'), ch('.')}));

    // Naming: the message window "Macros", help topic 33, the prompts in colour 2.
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "Macros"));
    EXPECT_TRUE(contains(snapshots[0], "Macro name: "));
    EXPECT_EQ(snapshotTopics[0], ui::topic::MacroRecording);
    EXPECT_TRUE(contains(snapshots[1], "Press the key macro should be assigned to"));
    EXPECT_FALSE(contains(snapshots[1], "Macro name"));

    // The indicator's cells are back, the window is gone, the macro holds a and b only.
    EXPECT_EQ(kit::screen().saveRect(1, 1, 1, 13).cells, rowBefore.cells);
    EXPECT_EQ(kit::windows().count(), 0);
    EXPECT_FALSE(kit::macros().recording());
    // find gives 0 for a key without a macro, so 0 must be ruled out before the result is used as
    // a slot number.
    const int slot = kit::macros().find(AltQ);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(kit::macros().slot(slot).keys, (std::vector<KeyWord>{ch('a'), ch('b')}));
    EXPECT_EQ(kit::macros().slot(slot).name, "hello");
    EXPECT_TRUE(ui::macrosChanged());
    // The prompts set their own help topic while open; it must be gone once they close.
    EXPECT_EQ(ui::currentHelpTopic(), ui::topic::None);

    // Alt-Q itself is not returned: the reader gets a and b in its place, then the next key from
    // the keyboard.
    type({AltQ, ch('!')});
    EXPECT_EQ(readUntil(ch('!')), (std::vector<KeyWord>{ch('a'), ch('b'), ch('!')}));
}

// The indicator has to survive other drawing on the top row, and stopping must restore the newer
// contents, not those from when recording began.
TEST_F(MacroCommandsTest, TheIndicatorStaysOnTopOfWhatIsRedrawnWhileRecording) {
    ui::startMacroRecording();
    // The menu bar is drawn again over it, as the main loop does after Ctrl-Enter.
    kit::screen().fastWrite("#BAR#BAR#BAR#BAR", 1, 1, 0x30);
    // The snapshot comes before the first recorded key, so it shows the screen after the bar was
    // drawn over the indicator and reading had resumed.
    type({kSnapshot, ch('a'), CtrlEnter, Enter, AltQ, ch('.')});
    readUntil(ch('.'));
    ASSERT_EQ(snapshots.size(), 1u);
    // Sixteen cells: twelve of the indicator, then columns 13 to 16 of the bar, which are its
    // fourth #BAR.
    EXPECT_EQ(lastSnapshot().rowText(1, 1, 16), "Recording...#BAR");
    EXPECT_EQ(lastSnapshot().get(1, 1).attr, ui::colour(6));
    // Stopping puts back what the indicator covered last.
    EXPECT_EQ(kit::screen().rowText(1, 1, 16), "#BAR#BAR#BAR#BAR");
    EXPECT_EQ(kit::screen().get(1, 1).attr, 0x30);
    EXPECT_NE(kit::macros().find(AltQ), 0);
}

// With the message window already open, the prompts have to use it and then restore its title,
// contents and place on top.
TEST_F(MacroCommandsTest, StoppedInsideADialogTheMessageWindowIsBorrowedAndGivenBack) {
    ui::openDialog(ui::Dialog::Message, "Load new location");
    kit::Window& message = ui::dialogWindow(ui::Dialog::Message);
    message.write("New file name: STORE", 1, 3, ui::colour(2));
    // Taken after the write, so it holds the text the prompts will cover; the comparison at the
    // end uses the same rectangle.
    const kit::SavedRect inside =
        kit::screen().saveRect(message.insideTop(), message.insideLeft(), message.insideBottom(), message.insideRight());
    ui::startMacroRecording();
    type({ch('s'), CtrlEnter, kSnapshot, Enter, AltQ, ch('.')});
    readUntil(ch('.'));
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(lastSnapshot(), "Load new location"));  // the same window, not a second one
    EXPECT_TRUE(contains(lastSnapshot(), "Macro name: "));
    EXPECT_FALSE(contains(lastSnapshot(), "STORE"));
    // The count is 1 and not 0: the window belongs to the dialog that opened it, so ending the
    // recording must not close it.
    EXPECT_EQ(kit::windows().count(), 1);
    EXPECT_EQ(kit::screen().saveRect(message.insideTop(), message.insideLeft(), message.insideBottom(), message.insideRight()).cells,
              inside.cells);
    EXPECT_EQ(kit::topWindow(), &message);
    EXPECT_NE(kit::macros().find(AltQ), 0);
}

TEST_F(MacroCommandsTest, EscAtTheNameOrTheKeyDropsTheRecordingAndPlaybackWorksAfterwards) {
    // A macro that already works serves as the probe for playback after a dropped recording.
    // Defining it straight in the table does not set the changed flag, which is why the flag can
    // be expected to be clear below.
    ASSERT_EQ(kit::macros().define(AltW, {ch('w')}, ""), 0);
    // The keys that follow Ctrl-Enter in one way of giving up; the label names the case in a
    // failure message.
    struct Case {
        const char* what;
        std::vector<KeyWord> keysAfterStop;
    };
    const Case cases[] = {
        {"Esc at the name", {Esc}},
        {"Esc as the key", {Enter, Esc}},
    };
    for (const Case& c : cases) {
        ui::startMacroRecording();
        type({ch('x'), CtrlEnter});
        for (KeyWord k : c.keysAfterStop) backend.type(k);
        type({AltW, ch('.')});
        // x is the recorded key as the reader saw it, and w is what Alt-W plays. Had Esc left
        // playback off, Alt-W would not have turned into w.
        EXPECT_EQ(readUntil(ch('.')), (std::vector<KeyWord>{ch('x'), ch('w'), ch('.')})) << c.what;
        // The one slot is Alt-W's, so the dropped recording took none.
        EXPECT_EQ(kit::macros().usedSlots(), 1) << c.what;
        EXPECT_FALSE(ui::macrosChanged()) << c.what;
        EXPECT_TRUE(kit::macros().playbackEnabled()) << c.what;
        EXPECT_EQ(kit::windows().count(), 0) << c.what;
    }
}

TEST_F(MacroCommandsTest, AKeyInUseAsksWhetherToReplaceIt) {
    // One answer to the replace question, and which key holds what afterwards. The old macro plays
    // z and the new recording is c, so the keys tell which of them a slot holds.
    struct Case {
        const char* what;
        std::vector<KeyWord> answer;  // after the key in use
        std::vector<KeyWord> onAltQ;  // what Alt-Q holds afterwards
        bool onAltW;                  // whether Alt-W got the recording
    };
    const Case cases[] = {
        {"Y replaces", {ch('y')}, {ch('c')}, false},
        {"N asks for another key", {ch('n'), AltW}, {ch('z')}, true},
        {"Esc drops the recording", {Esc}, {ch('z')}, false},
    };
    for (const Case& c : cases) {
        // The cases share one table and one snapshot list, so each starts by putting Alt-Q back to
        // z and emptying the list; otherwise the first case's replacement would carry over into
        // the second.
        kit::macros().removeAll();
        ASSERT_EQ(kit::macros().define(AltQ, {ch('z')}, "old"), 0);
        snapshots.clear();
        ui::startMacroRecording();
        // Enter accepts an empty name, Alt-Q is the key in use, and the snapshot then catches the
        // question before the case's own answer is read.
        type({ch('c'), CtrlEnter, Enter, AltQ, kSnapshot});
        for (KeyWord k : c.answer) backend.type(k);
        type({ch('.')});
        readUntil(ch('.'));
        ASSERT_EQ(snapshots.size(), 1u) << c.what;
        EXPECT_TRUE(contains(snapshots[0], "Macro/key already used...Replace? (Y/N/Esc)")) << c.what;
        // Alt-Q has a macro in every case, either the old or the new one, so find cannot give 0
        // here.
        EXPECT_EQ(kit::macros().slot(kit::macros().find(AltQ)).keys, c.onAltQ) << c.what;
        EXPECT_EQ(kit::macros().find(AltW) != 0, c.onAltW) << c.what;
        EXPECT_EQ(kit::windows().count(), 0) << c.what;
    }
}

// The table holds thirty macros. With all slots taken, a recording can still be made and named,
// and fails when it is to be stored.
TEST_F(MacroCommandsTest, The31stKeyCannotBeSavedAndStoppingWithoutRecordingIsAnError) {
    // 26 letters and 4 digits make the 30 different keys; a repeated character would not fill a
    // further slot.
    const std::string thirtyKeys = "abcdefghijklmnopqrstuvwxyz0123";
    for (char c : thirtyKeys) ASSERT_EQ(kit::macros().define(ch(c), {ch('k')}, ""), 0) << c;
    ASSERT_EQ(kit::macros().usedSlots(), 30);
    ui::startMacroRecording();
    // Alt-Q is not among the thirty keys, so the replace question does not come up and the error
    // follows the key at once. Esc closes the message, and the full stop is left for readUntil.
    type({ch('c'), CtrlEnter, Enter, AltQ, kSnapshot, Esc, ch('.')});
    readUntil(ch('.'));
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(lastSnapshot(), "Error saving macro..........Press <Esc>"));
    EXPECT_EQ(kit::macros().find(AltQ), 0);

    // Queued before the call, because stopMacroRecording does not return until its message is
    // answered.
    type({kSnapshot, Esc});
    ui::stopMacroRecording();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(lastSnapshot(), "Not recording a macro.......Press <Esc>"));
    EXPECT_TRUE(contains(lastSnapshot(), "Error detected"));
}

// Seventeen macros make a full page of fifteen and a second page of two.
TEST_F(MacroCommandsTest, ListMacrosShowsFifteenAPageThenWaitsToReturn) {
    for (int i = 0; i < 17; ++i) {
        const std::string name = "macro " + std::to_string(i + 1);
        // The keys run from a to q, so the letter at the start of a row also tells which macro it
        // shows.
        ASSERT_EQ(kit::macros().define(ch(static_cast<char>('a' + i)), {ch('x')}, name), 0);
    }
    type({kSnapshot, ch(' '), kSnapshot, kit::key::Alt('X')});
    ui::listMacros();
    ASSERT_EQ(snapshots.size(), 2u);
    const kit::Window& list = ui::dialogWindow(ui::Dialog::List);
    const int top = list.insideTop(), left = list.insideLeft();
    EXPECT_TRUE(contains(snapshots[0], "Defined macros"));
    // The key and colon take 9 cells and the padded name 25, 34 in all. The first row is macro 1
    // on a; the fifteenth, 14 rows down, is macro 15 on o.
    EXPECT_EQ(snapshots[0].rowText(top, left, 34), "a      : " + kit::padRight("macro 1", 25));
    EXPECT_EQ(snapshots[0].rowText(top + 14, left, 34), "o      : " + kit::padRight("macro 15", 25));
    EXPECT_EQ(snapshots[0].get(top, left).attr, ui::colour(2));
    EXPECT_EQ(snapshots[0].rowText(top + 16, left, 29), "Press any key to continue....");
    EXPECT_EQ(snapshots[0].get(top + 16, left).attr, ui::colour(8));
    EXPECT_EQ(snapshots[1].rowText(top, left, 34), "p      : " + kit::padRight("macro 16", 25));
    EXPECT_EQ(snapshots[1].rowText(top + 1, left, 34), "q      : " + kit::padRight("macro 17", 25));
    // The third row held macro 3 on the first page, so blanks here show that the page was cleared
    // before the second was drawn.
    EXPECT_EQ(snapshots[1].rowText(top + 2, left, 34), std::string(34, ' '));
    EXPECT_EQ(snapshots[1].rowText(top + 16, left, 36), kit::centre("Press any key to return", 36));
    // Alt-X closes the list and asks the main loop for the program exit.
    EXPECT_TRUE(ui::session().exitRequest);
    EXPECT_EQ(kit::windows().count(), 0);
}

// The two edges of paging: an empty table, and a table that ends exactly with the page.
TEST_F(MacroCommandsTest, ListMacrosWaitsAfterAFullLastPageAndSaysWhenThereAreNone) {
    // One snapshot and one key are enough: the empty list has a single page.
    type({kSnapshot, Esc});
    ui::listMacros();
    ASSERT_EQ(snapshots.size(), 1u);
    const kit::Window& list = ui::dialogWindow(ui::Dialog::List);
    const int top = list.insideTop(), left = list.insideLeft();
    EXPECT_EQ(snapshots[0].rowText(top, left, 22), "No macros are defined.");

    for (int i = 0; i < 15; ++i) ASSERT_EQ(kit::macros().define(ch(static_cast<char>('a' + i)), {ch('x')}, "m"), 0);
    snapshots.clear();
    type({kSnapshot, ch(' '), kSnapshot, Esc});
    ui::listMacros();
    ASSERT_EQ(snapshots.size(), 2u);
    // The fifteenth macro fills the page, so the pause to continue comes even though no macro is
    // left to show.
    EXPECT_EQ(snapshots[0].rowText(top + 16, left, 29), "Press any key to continue....");
    EXPECT_EQ(snapshots[1].rowText(top, left, 34), std::string(34, ' '));  // nothing follows the full page
    EXPECT_EQ(snapshots[1].rowText(top + 16, left, 36), kit::centre("Press any key to return", 36));
}

// Alt-Q is asked for and given as usual, yet no slot is taken for it, and the changed flag is set
// all the same.
TEST_F(MacroCommandsTest, AnEmptyRecordingDefinesNothingButCountsAsAChange) {
    ui::startMacroRecording();
    type({CtrlEnter, Enter, AltQ, ch('.')});  // stopped at once: no keys
    readUntil(ch('.'));
    EXPECT_EQ(kit::macros().find(AltQ), 0);
    EXPECT_TRUE(ui::macrosChanged());
    EXPECT_EQ(kit::windows().count(), 0);
}

// Compares the whole file byte by byte, so a change to the layout fails here. Counts are stored
// low byte first: 0x02 0x00 is 2 keys. The name follows the end marker with its length in one
// byte, 0x02 for Hi and 0x00 for none.
TEST_F(MacroCommandsTest, WriteMacroFileWritesTheDocumentedBytes) {
    ASSERT_EQ(kit::macros().define(AltQ, {ch('a'), Enter}, "Hi"), 0);
    ASSERT_EQ(kit::macros().define(kit::key::F(5), {ch(' ')}, ""), 0);
    ui::setMacrosChanged(true);
    // Enter takes the offered file name, which SetUp pointed into the temporary directory; Esc
    // closes the message that the macros were saved.
    type({Enter, kSnapshot, Esc});
    ui::writeMacroFileCommand();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(lastSnapshot(), "Write macro file"));
    EXPECT_TRUE(contains(lastSnapshot(), "Macros have been saved........Press <Esc>"));
    const std::vector<uint8_t> expected = {
        0x87, 0x10, 0x00, 0x04,                          // signature
        0x00, 0x10, 0x02, 0x00, 0x61, 0x1E, 0x0D, 0x1C,  // Alt-Q: 2 keys, a and Enter
        0xFF, 0xFF, 0x02, 'H', 'i',                      // end marker, name
        0x00, 0x3F, 0x01, 0x00, 0x20, 0x39,              // F5: 1 key, the space bar
        0xFF, 0xFF, 0x00,                                // end marker, no name
    };
    EXPECT_EQ(fileBytes(dir / "TERVA.MAC"), expected);
    EXPECT_FALSE(ui::macrosChanged());
    EXPECT_EQ(kit::windows().count(), 0);

    // Another name gets the extension MAC and becomes the macro file name.
    type({kit::key::Ctrl('Y')});
    // Ctrl-Y has emptied the field of the offered name, so the typed path stands alone.
    typeText((dir / "mine.txt").string());
    type({Enter, Esc});
    ui::writeMacroFileCommand();
    // mine.txt is written as mine.MAC: the extension is replaced and not added to. The table has
    // not changed since the first write, so the bytes are the same.
    EXPECT_EQ(fileBytes(dir / "mine.MAC"), expected);
    EXPECT_EQ(ui::macroFileName(), (dir / "mine.MAC").string());
}

TEST_F(MacroCommandsTest, ReadMacroFileReplacesTheTableOrReportsABadFile) {
    ASSERT_EQ(kit::macros().define(AltW, {ch('w')}, "mine"), 0);
    ui::setMacrosChanged(true);
    // A wrong signature: the error, the table and the changed flag as they were.
    writeBytes(dir / "BAD.MAC", {0x87, 0x10, 0x00, 0x05, 0x00, 0x10, 0x01, 0x00, 0x61, 0x1E, 0xFF, 0xFF, 0x00});
    type({kit::key::Ctrl('Y')});
    typeText((dir / "BAD.MAC").string());
    type({Enter, kSnapshot, Esc});
    // The file is a complete entry for Alt-Q, and its signature differs from a good one in the
    // last byte alone, 0x05 for 0x04. The file must be refused before its entry reaches the table.
    ui::readMacroFileCommand();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(lastSnapshot(), "Cannot read macro file........Press <Esc>"));
    EXPECT_EQ(kit::macros().usedSlots(), 1);
    EXPECT_NE(kit::macros().find(AltW), 0);
    EXPECT_TRUE(ui::macrosChanged());
    // A failed read must not change the name that later saves offer.
    EXPECT_EQ(ui::macroFileName(), (dir / "TERVA.MAC").string());

    // A good file replaces the table; its name is the macro file name from now on.
    writeBytes(dir / "good.mac", {0x87, 0x10, 0x00, 0x04, 0x00, 0x10, 0x01, 0x00, 0x61, 0x1E, 0xFF, 0xFF, 0x01, 'q'});
    type({kit::key::Ctrl('Y')});
    // Three spellings meet here: good is typed, good.mac is on disk and good.MAC is the name kept.
    // The file has to be found although the case of its extension differs.
    typeText((dir / "good").string());
    type({Enter});
    ui::readMacroFileCommand();
    // Still one slot, but now Alt-Q's: the table was replaced and not merged, or Alt-W would make
    // it two.
    EXPECT_EQ(kit::macros().usedSlots(), 1);
    const int slot = kit::macros().find(AltQ);
    ASSERT_NE(slot, 0);
    EXPECT_EQ(kit::macros().slot(slot).keys, std::vector<KeyWord>{ch('a')});
    EXPECT_EQ(kit::macros().slot(slot).name, "q");
    EXPECT_FALSE(ui::macrosChanged());
    EXPECT_EQ(ui::macroFileName(), (dir / "good.MAC").string());
    EXPECT_EQ(kit::windows().count(), 0);
}

TEST_F(MacroCommandsTest, TheOfferedFileNameIsShownFromItsStart) {
    // Names shorter than the 23 cells shown, exactly as long, and longer: each is seen from
    // its first character, and Enter still takes it whole.
    for (std::string name : {"/srv/plan/TERVA.MAC", "/srv/plan/bakery/T1.MAC", "/srv/plan/bakery/north/TERVA.MAC"}) {
        ui::session().macroFilePath = name;
        snapshots.clear();
        // Without the flag the question is not asked, and the queued keys would be left over for
        // the next pass.
        ui::setMacrosChanged(true);
        // y leads to the name prompt, the snapshot shows the name offered there, and Esc leaves
        // without writing to these paths.
        type({ch('y'), kSnapshot, Esc});
        ui::askToSaveMacros();
        ASSERT_EQ(snapshots.size(), 1u);
        // The three names are 19, 23 and 32 characters long. The last is expected as
        // /srv/plan/bakery/north/, its first 23.
        const std::string shown = name.substr(0, std::min<std::size_t>(name.size(), 23));
        EXPECT_TRUE(contains(snapshots[0], "Macro file name: " + shown)) << name;
    }
    const std::string name = (dir / "kept.MAC").string();
    ui::session().macroFilePath = name;
    // The changed flag is still set from the loop, since Esc at the name prompt keeps it. This
    // path is longer than the 23 cells, so the file exists under its full name only if Enter takes
    // more than what is shown.
    type({ch('y'), Enter, Esc});
    ui::askToSaveMacros();
    EXPECT_TRUE(fs::exists(name));
}

TEST_F(MacroCommandsTest, StartUpReadAndTheSaveQuestionBeforeTheEnd) {
    // 2 stands for a missing file and 0, at the end of this test, for a table that was read.
    EXPECT_EQ(ui::loadMacroFile(), 2);  // no TERVA.MAC: nothing to read, nothing said
    EXPECT_EQ(kit::macros().usedSlots(), 0);
    EXPECT_TRUE(kit::macros().playbackEnabled());

    ASSERT_EQ(kit::macros().define(AltQ, {ch('a')}, ""), 0);
    // No keys are queued for this call, as it must return without reading one.
    ui::askToSaveMacros();  // nothing changed: no question
    EXPECT_FALSE(fs::exists(dir / "TERVA.MAC"));

    ui::setMacrosChanged(true);
    type({ch('n')});
    ui::askToSaveMacros();
    EXPECT_FALSE(fs::exists(dir / "TERVA.MAC"));
    // Declining saves nothing and leaves the macros marked as changed, so the question can be
    // asked again.
    EXPECT_TRUE(ui::macrosChanged());

    // Y is "Write macro file": Esc at its name prompt saves nothing and keeps the flag.
    type({ch('y'), Esc});
    ui::askToSaveMacros();
    EXPECT_FALSE(fs::exists(dir / "TERVA.MAC"));
    EXPECT_TRUE(ui::macrosChanged());
    EXPECT_EQ(kit::windows().count(), 0);

    // Enter takes the default, Y; the name offered is the macro file's, and Enter takes it.
    type({kSnapshot, Enter, kSnapshot, Enter, kSnapshot, Esc});
    ui::askToSaveMacros();
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_TRUE(contains(snapshots[0], "Warning"));
    EXPECT_TRUE(contains(snapshots[0], "Save new macros? (Y/N) [Y]"));
    EXPECT_TRUE(contains(snapshots[1], "Write macro file"));
    EXPECT_TRUE(contains(snapshots[1], "Macro file name: "));
    EXPECT_TRUE(contains(snapshots[2], "Macros have been saved........Press <Esc>"));
    EXPECT_TRUE(fs::exists(dir / "TERVA.MAC"));
    EXPECT_FALSE(ui::macrosChanged());
    EXPECT_EQ(kit::windows().count(), 0);

    // Emptied first, so that Alt-Q can only come from the file when it is found again.
    kit::macros().removeAll();
    EXPECT_EQ(ui::loadMacroFile(), 0);
    EXPECT_NE(kit::macros().find(AltQ), 0);
}

// suspendMacros and resumeMacros work as a pair around the child program: the first ends a
// recording, takes the indicator away and turns playback off, the second turns it on again with
// the table as the file has it.
TEST_F(MacroCommandsTest, AroundAChildProgramTheTableIsTheMacroFilesAgain) {
    ASSERT_EQ(kit::macros().define(AltQ, {ch('a')}, ""), 0);
    // Written directly through the table, so the file holds Alt-Q alone; Alt-W is defined
    // afterwards and exists in memory only.
    ASSERT_EQ(kit::macros().writeFile(ui::macroFileName()), 0);
    // Changed since, and not saved: the child program's return brings the file's table back.
    ASSERT_EQ(kit::macros().define(AltW, {ch('w')}, ""), 0);
    ui::setMacrosChanged(true);
    ui::startMacroRecording();
    ui::suspendMacros();
    EXPECT_FALSE(kit::macros().recording());
    EXPECT_FALSE(kit::screen().rowText(1).starts_with("Recording..."));
    EXPECT_FALSE(kit::macros().playbackEnabled());
    // The flag is cleared although Alt-W was never saved, because that change is given up here.
    EXPECT_FALSE(ui::macrosChanged());
    ui::resumeMacros();
    EXPECT_TRUE(kit::macros().playbackEnabled());
    EXPECT_NE(kit::macros().find(AltQ), 0);
    EXPECT_EQ(kit::macros().find(AltW), 0);

    // Without a macro file the table is empty afterwards, as the flag says.
    fs::remove(dir / "TERVA.MAC");
    ui::suspendMacros();
    ui::resumeMacros();
    // Alt-Q was in the table before this second round, so an empty table shows that a missing file
    // does not leave the old macros in place.
    EXPECT_EQ(kit::macros().usedSlots(), 0);
    EXPECT_FALSE(ui::macrosChanged());
}

TEST_F(MacroCommandsTest, RemoveAndRenameCommands) {
    ASSERT_EQ(kit::macros().define(AltQ, {ch('a')}, "first"), 0);
    ASSERT_EQ(kit::macros().define(AltW, {ch('b')}, ""), 0);

    type({kSnapshot, AltW});
    ui::removeOneMacro();
    EXPECT_TRUE(contains(lastSnapshot(), "Press key to delete macro from..<Esc> aborts"));
    EXPECT_EQ(snapshotTopics.back(), ui::topic::MacroFunctions);
    EXPECT_EQ(kit::macros().find(AltW), 0);
    EXPECT_TRUE(ui::macrosChanged());
    // The same key a second time: its macro is gone, so the command reports that and waits for
    // Esc.
    type({AltW, kSnapshot, Esc});
    ui::removeOneMacro();
    EXPECT_TRUE(contains(lastSnapshot(), "No macro defined for key......Press <Esc>"));

    // Cleared between the commands, so that each has to set the flag itself.
    ui::setMacrosChanged(false);
    // Alt-Q picks the macro and Ctrl-Y empties the field of its old name, first; the result is
    // then renamed and nothing else.
    type({kSnapshot, AltQ, kit::key::Ctrl('Y')});
    typeText("renamed");
    type({Enter});
    ui::editMacroName();
    EXPECT_TRUE(contains(lastSnapshot(), "Press key to edit macro from....<Esc> aborts"));
    EXPECT_EQ(snapshotTopics.back(), ui::topic::EditingMacro);
    EXPECT_EQ(kit::macros().slot(kit::macros().find(AltQ)).name, "renamed");
    EXPECT_TRUE(ui::macrosChanged());
    type({AltW, kSnapshot, Esc});
    ui::editMacroName();
    EXPECT_TRUE(contains(lastSnapshot(), "Macro not defined...........Press <Esc>"));

    ui::setMacrosChanged(false);
    type({kSnapshot, ch('n')});
    ui::removeAllMacros();
    EXPECT_TRUE(contains(lastSnapshot(), "Remove all defined macros?  (Y/N/Esc)"));
    // Alt-Q is the one macro left at this point, Alt-W having been removed above.
    EXPECT_EQ(kit::macros().usedSlots(), 1);
    EXPECT_FALSE(ui::macrosChanged());
    type({ch('y')});
    ui::removeAllMacros();
    EXPECT_EQ(kit::macros().usedSlots(), 0);
    EXPECT_TRUE(ui::macrosChanged());
    EXPECT_EQ(kit::windows().count(), 0);
}

TEST_F(MacroCommandsTest, EditMacroChangesTheKeysInTheBoxAndPutsTheScreenBack) {
    ASSERT_EQ(kit::macros().define(AltQ, {ch('a')}, "keep"), 0);
    // The whole screen and not just the box, so a shadow left behind would show up in the
    // comparison too.
    const std::vector<kit::Cell> before = kit::screen().cells();
    // End moves behind the a that is already there, so z is added after it and the macro becomes
    // a, z. Enter stores the keys.
    type({AltQ, kit::key::End, kSnapshot, ch('z'), Enter});
    ui::editMacro();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_NE(lastSnapshot().rowText(7, 2, 76).find(" Macro: "), std::string::npos);
    EXPECT_EQ(lastSnapshot().get(16, 4).attr, 0x00);  // the shadow
    EXPECT_EQ(kit::screen().cells(), before);
    const kit::Macro& macro = kit::macros().slot(kit::macros().find(AltQ));
    EXPECT_EQ(macro.keys, (std::vector<KeyWord>{ch('a'), ch('z')}));
    // Editing the keys must carry the name over unchanged.
    EXPECT_EQ(macro.name, "keep");
    EXPECT_TRUE(ui::macrosChanged());

    type({AltW, kSnapshot, Esc});
    ui::editMacro();
    EXPECT_TRUE(contains(lastSnapshot(), "Macro not defined...........Press <Esc>"));
}

}  // namespace
