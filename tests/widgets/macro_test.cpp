#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "widgets/macro_editor.h"
#include "terminal/macros.h"
#include "terminal/screen.h"
#include "support/kit_setup.h"
#include "support/file_bytes.h"

using namespace kit;
namespace fs = std::filesystem;

namespace {

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

TEST(KeyName, Names) {
    struct Case {
        KeyWord key;
        const char* name;
    };
    for (const Case& c : std::vector<Case>{
             {key::Enter, "<Enter>"},       {key::Esc, "<Esc>"},         {key::Tab, "<Tab>"},
             {key::Backspace, "<BkSp>"},    {key::CtrlBackspace, "<^BkSp>"}, {charKey(255), "<#255>"},
             {key::Ctrl('A'), "<^A>"},      {key::Ctrl('Z'), "<^Z>"},    {key::CtrlEnter, "<^Enter>"},
             {ch('a'), "a"},                {ch('~'), "~"},              {key::Space, " "},
             {charKey(0x81), "\x81"},       {key::F(1), "<F1>"},         {key::F(10), "<F10>"},
             {key::ShiftF(1), "<ShF1>"},    {key::CtrlF(1), "<^F1>"},    {key::AltF(10), "<AltF10>"},
             {key::F11, "<F11>"},           {key::Up, "<Up>"},           {key::CtrlPgUp, "<^PgUp>"},
             {key::Alt('X'), "<AltX>"},     {key::Alt('Q'), "<AltQ>"},   {key::Alt('M'), "<AltM>"},
             {key::Home, "<Home>"},         {key::Ins, "<Ins>"},         {key::Del, "<Del>"},
             {key::ShiftTab, "<ShTab>"},    {key::AltDigit(1), "<Alt1>"}, {key::AltDigit(0), "<Alt0>"},
             {key::CtrlLeft, "<^Left>"},    {keyWord(0x48, 0xE0), "<Up>"}, {keyWord(0xFE, 0), "<Key254>"},
         }) {
        EXPECT_EQ(keyName(c.key), c.name) << std::hex << c.key;
    }
}

class MacroTest : public ::testing::Test {
protected:
    test_support::FreshKit freshKit;
    void SetUp() override {
        test_support::setUpKit(headless);
        char pattern[] = "/tmp/terva-macro-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        installBackend(nullptr);
        std::error_code ignored;
        fs::permissions(dir, fs::perms::owner_all, ignored);
        fs::remove_all(dir, ignored);
    }

    std::string path(const char* name) const { return (dir / name).string(); }
    void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) const {
        test_support::writeBytes(file, bytes);
    }
    std::vector<uint8_t> readBytes(const std::string& file) const { return test_support::readBytes(file); }

    HeadlessBackend headless;
    fs::path dir;
};

// Signature, then Alt-F2 = "ab<Enter>" named "Greet", then F5 = "<Home>" without a name.
const std::vector<uint8_t> kTwoMacros = {
    0x87, 0x10, 0x00, 0x04,                          // signature
    0x00, 0x69, 0x03, 0x00,                          // key Alt-F2 (6900h), N = 3
    0x61, 0x1E, 0x62, 0x30, 0x0D, 0x1C,              // 'a' 1E61h, 'b' 3062h, Enter 1C0Dh
    0xFF, 0xFF, 0x05, 'G', 'r', 'e', 'e', 't',       // end marker, name
    0x00, 0x3F, 0x01, 0x00, 0x00, 0x47, 0xFF, 0xFF,  // F5 (3F00h), N = 1, Home (4700h), end marker
    0x00,                                            // no name
};

void defineTwoMacros() {
    ASSERT_EQ(macros().define(key::AltF(2), {ch('a'), ch('b'), key::Enter}, "Greet"), 0);
    ASSERT_EQ(macros().define(key::F(5), {key::Home}, ""), 0);
}

TEST_F(MacroTest, WrittenFileMatchesTheDocumentedBytes) {
    defineTwoMacros();
    ASSERT_EQ(macros().writeFile(path("TERVA.MAC")), 0);
    EXPECT_EQ(readBytes(path("TERVA.MAC")), kTwoMacros);
}

TEST_F(MacroTest, ReadingHandBuiltBytesDefinesTheMacros) {
    writeBytes(path("TERVA.MAC"), kTwoMacros);
    macros().define(key::F(8), {ch('z')}, "old");
    ASSERT_EQ(macros().readFile(path("TERVA.MAC"), false), 0);
    EXPECT_EQ(macros().usedSlots(), 2) << "all others are removed";
    const Macro& greet = macros().slot(macros().find(key::AltF(2)));
    EXPECT_EQ(greet.keys, (std::vector<KeyWord>{ch('a'), ch('b'), key::Enter}));
    EXPECT_EQ(greet.name, "Greet");
    const Macro& home = macros().slot(macros().find(key::F(5)));
    EXPECT_EQ(home.keys, std::vector<KeyWord>{key::Home});
    EXPECT_EQ(home.name, "");

    macros().removeAll();
    macros().define(key::F(8), {ch('z')}, "old");
    ASSERT_EQ(macros().readFile(path("TERVA.MAC"), true), 0);
    EXPECT_EQ(macros().usedSlots(), 3) << "merging keeps the others";
}

TEST_F(MacroTest, FileNameIsFoundWhateverItsCase) {
    writeBytes(path("terva.mac"), kTwoMacros);
    ASSERT_EQ(macros().readFile(path("TERVA.MAC"), false), 0);
    EXPECT_EQ(macros().usedSlots(), 2);
    macros().remove(key::F(5));
    ASSERT_EQ(macros().writeFile(path("TERVA.MAC")), 0);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"terva.mac"}) << "the existing file is replaced, no second one made";
    EXPECT_EQ(readBytes(path("terva.mac")).size(), 4u + 2 + 2 + 6 + 2 + 1 + 5);
}

TEST_F(MacroTest, WrongSignatureLeavesTheTableUnchanged) {
    std::vector<uint8_t> bytes = kTwoMacros;
    bytes[3] = 0x05;
    writeBytes(path("BAD.MAC"), bytes);
    macros().define(key::F(8), {ch('z')}, "old");
    EXPECT_EQ(macros().readFile(path("BAD.MAC"), false), 255);
    EXPECT_EQ(macros().usedSlots(), 1);
    EXPECT_EQ(macros().find(key::F(8)), 1);
}

TEST_F(MacroTest, TruncatedFilesAreShortReadsAndChangeNothing) {
    macros().define(key::F(8), {ch('z')}, "old");
    // Every cut except right after the signature and right after the first entry.
    for (size_t size = 0; size < kTwoMacros.size(); ++size) {
        if (size == 4 || size == 22) continue;
        SCOPED_TRACE(size);
        writeBytes(path("CUT.MAC"), std::vector<uint8_t>(kTwoMacros.begin(), kTwoMacros.begin() + size));
        EXPECT_EQ(macros().readFile(path("CUT.MAC"), false), 30);
        EXPECT_EQ(macros().usedSlots(), 1);
        EXPECT_EQ(macros().find(key::F(8)), 1);
    }
    writeBytes(path("CUT.MAC"), std::vector<uint8_t>(kTwoMacros.begin(), kTwoMacros.begin() + 22));
    EXPECT_EQ(macros().readFile(path("CUT.MAC"), false), 0);
    EXPECT_EQ(macros().usedSlots(), 1);
    EXPECT_NE(macros().find(key::AltF(2)), 0);
}

TEST_F(MacroTest, MoreThan1000KeysOrAMissingEndMarkerAreRefused) {
    std::vector<uint8_t> bytes = {0x87, 0x10, 0x00, 0x04, 0x00, 0x69, 0xE9, 0x03};  // N = 1001
    for (int i = 0; i < 1001; ++i) bytes.insert(bytes.end(), {0x61, 0x1E});
    bytes.insert(bytes.end(), {0xFF, 0xFF, 0x00});
    writeBytes(path("LONG.MAC"), bytes);
    macros().define(key::F(8), {ch('z')}, "old");
    EXPECT_EQ(macros().readFile(path("LONG.MAC"), false), 30);
    EXPECT_EQ(macros().usedSlots(), 1);

    std::vector<uint8_t> noMarker = kTwoMacros;
    noMarker[14] = 0x00;
    writeBytes(path("MARK.MAC"), noMarker);
    EXPECT_EQ(macros().readFile(path("MARK.MAC"), false), 30);
    EXPECT_EQ(macros().usedSlots(), 1);
}

TEST_F(MacroTest, LongNamesAreCutAndFailedDefinitionsAnswer254) {
    std::vector<uint8_t> bytes = {0x87, 0x10, 0x00, 0x04, 0x00, 0x69, 0x01, 0x00, 0x61, 0x1E, 0xFF, 0xFF, 40};
    for (int i = 0; i < 40; ++i) bytes.push_back(static_cast<uint8_t>('A' + i % 26));
    writeBytes(path("NAME.MAC"), bytes);
    ASSERT_EQ(macros().readFile(path("NAME.MAC"), false), 0);
    EXPECT_EQ(macros().slot(1).name, "ABCDEFGHIJKLMNOPQRSTUVWXY");

    // A macro without keys cannot be defined.
    std::vector<uint8_t> empty = {0x87, 0x10, 0x00, 0x04, 0x00, 0x3F, 0x00, 0x00, 0xFF, 0xFF, 0x00};
    writeBytes(path("EMPTY.MAC"), empty);
    EXPECT_EQ(macros().readFile(path("EMPTY.MAC"), false), 254);
    EXPECT_EQ(macros().slot(1).name, "ABCDEFGHIJKLMNOPQRSTUVWXY") << "the table is as before the read";

    // Merging into a full table.
    for (int i = 0; i < kMacroSlots; ++i) macros().define(static_cast<KeyWord>(0x1000 + i), {ch('q')}, "");
    writeBytes(path("TWO.MAC"), kTwoMacros);
    EXPECT_EQ(macros().readFile(path("TWO.MAC"), true), 254);
    EXPECT_EQ(macros().find(key::F(5)), 0);
}

TEST_F(MacroTest, OpenFailuresAnswerTheIoResult) {
    EXPECT_EQ(macros().readFile(path("NONE.MAC"), false), 2);
    EXPECT_EQ(macros().readFile(path("nodir/NONE.MAC"), false), 2);
    EXPECT_EQ(macros().writeFile(path("nodir/NEW.MAC")), 2);
    EXPECT_EQ(macros().readFile(dir.string(), false), 5) << "a directory";
}

TEST_F(MacroTest, WriteHonoursReadOnlyAndKeepsTheOldFileOnFailure) {
    defineTwoMacros();
    writeBytes(path("RO.MAC"), {0x87, 0x10, 0x00, 0x04});
    fs::permissions(path("RO.MAC"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_EQ(macros().writeFile(path("RO.MAC")), 5);
    EXPECT_EQ(readBytes(path("RO.MAC")).size(), 4u);

    if (fs::exists("/dev/full")) {
        EXPECT_EQ(macros().writeFile("/dev/full"), 29);
    }

    ASSERT_EQ(macros().writeFile(path("OK.MAC")), 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no work file left";
}

TEST_F(MacroTest, The31stKeyCannotBeDefined) {
    for (int i = 0; i < kMacroSlots; ++i)
        ASSERT_EQ(macros().define(static_cast<KeyWord>(key::F(1) + (i << 8)), {ch('x')}, ""), 0);
    EXPECT_EQ(macros().define(key::Alt('Q'), {ch('x')}, ""), 1);
    EXPECT_EQ(macros().define(key::F(1), {ch('y')}, "again"), 0) << "a key that has a macro is replaced";
    EXPECT_EQ(macros().define(key::Alt('Q'), {}, ""), 3);
    EXPECT_EQ(macros().define(0xFFFF, {ch('x')}, ""), 1) << "FFFFh marks free slots";
}

TEST_F(MacroTest, RecordingHoldsAtMost1000KeysAndPlaybackDeliversThem) {
    macros().startRecording();
    for (int i = 0; i < 1005; ++i) headless.type(ch('k'));
    for (int i = 0; i < 1005; ++i) readKey();
    EXPECT_EQ(macros().recorded().size(), 1000u);
    macros().stopRecording();
    ASSERT_EQ(macros().define(key::AltF(3), {ch('x'), ch('y')}, ""), 0);

    headless.type({key::AltF(3), ch('z')});
    EXPECT_EQ(readKey(), ch('x'));
    EXPECT_TRUE(macros().playing());
    EXPECT_EQ(readKey(), ch('y'));
    EXPECT_EQ(readKey(), ch('z'));

    macros().disablePlayback();
    headless.type(key::AltF(3));
    EXPECT_EQ(readKey(), key::AltF(3)) << "with playback disabled the key itself comes";
}

class MacroEditorTest : public MacroTest {
protected:
    MacroEditResult edit(const std::vector<KeyWord>& macro, const std::vector<KeyWord>& keys) {
        for (KeyWord k : keys) headless.type(k);
        return editMacroKeys(key::AltF(2), macro, BoxCorners{}, 0x1F, 0x1E);
    }
    const std::vector<KeyWord> abc = {ch('a'), ch('b'), ch('c')};
};

TEST_F(MacroEditorTest, MovesInsertsOvertypesAndDeletes) {
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;  // Enter follows
        std::vector<KeyWord> result;
    };
    for (const Case& c : std::vector<Case>{
             {"accept as is", {}, {ch('a'), ch('b'), ch('c')}},
             {"insert at the start", {ch('x')}, {ch('x'), ch('a'), ch('b'), ch('c')}},
             {"insert a function key", {key::Right, key::F(3)}, {ch('a'), key::F(3), ch('b'), ch('c')}},
             {"append after End", {key::End, ch('d')}, {ch('a'), ch('b'), ch('c'), ch('d')}},
             {"Del", {key::Right, key::Del}, {ch('a'), ch('c')}},
             {"Backspace", {key::End, key::Backspace}, {ch('a'), ch('b')}},
             {"Backspace at the start", {key::Backspace}, {ch('a'), ch('b'), ch('c')}},
             {"overtype", {key::Ins, ch('x'), ch('y'), ch('z'), ch('w')}, {ch('x'), ch('y'), ch('z'), ch('w')}},
             {"Home after moving", {key::End, key::Home, ch('x')}, {ch('x'), ch('a'), ch('b'), ch('c')}},
             {"Left from the end", {key::End, key::Left, key::Left, key::Del}, {ch('a'), ch('c')}},
         }) {
        SCOPED_TRACE(c.what);
        std::vector<KeyWord> keys = c.keys;
        keys.push_back(key::Enter);
        MacroEditResult r = edit(abc, keys);
        EXPECT_EQ(r.keys, c.result);
        EXPECT_EQ(r.changed, c.result != abc);
        EXPECT_EQ(headless.pendingKeys(), 0u);
    }
}

TEST_F(MacroEditorTest, EscGivesTheMacroBackUnchanged) {
    MacroEditResult r = edit(abc, {key::Del, ch('q'), key::Esc});
    EXPECT_EQ(r.keys, abc);
    EXPECT_FALSE(r.changed);
}

TEST_F(MacroEditorTest, LiteralModeTakesEditingKeysAsMacroKeys) {
    MacroEditResult r = edit(abc, {key::End, kMacroEditorLiteralKey, key::Enter, key::Esc, key::Left,
                                   kMacroEditorLiteralKey, key::Left, key::Del, key::Enter});
    EXPECT_EQ(r.keys, (std::vector<KeyWord>{ch('a'), ch('b'), ch('c'), key::Enter, key::Esc}));
    EXPECT_TRUE(r.changed);

    // Scroll Lock: every key is literal, also the toggle key; the user switches Scroll Lock
    // off before the last key.
    keyboard().setWaitHook([this] {
        if (headless.pendingKeys() == 1) headless.setShiftState(0);
    });
    headless.setShiftState(shift::ScrollLock);
    r = edit({}, {key::Enter, kMacroEditorLiteralKey, key::Backspace, key::Enter});
    EXPECT_EQ(r.keys, (std::vector<KeyWord>{key::Enter, kMacroEditorLiteralKey, key::Backspace}));
}

TEST_F(MacroEditorTest, HotKeysGoIntoTheMacroOnlyInTheLiteralMode) {
    int helpShown = 0;
    keyboard().setHotKey(key::F(1), [&] { ++helpShown; });
    MacroEditResult r = edit({}, {key::F(1), kMacroEditorLiteralKey, key::F(1), kMacroEditorLiteralKey, key::F(1),
                                  key::Enter});
    EXPECT_EQ(r.keys, std::vector<KeyWord>{key::F(1)});
    EXPECT_EQ(helpShown, 2) << "outside the literal mode F1 is the help key";
    EXPECT_FALSE(keyboard().hotKeysSuspended());
}

TEST_F(MacroEditorTest, MacroKeysAreEditedNotPlayed) {
    macros().define(key::AltF(2), {ch('p')}, "");
    MacroEditResult r = edit(abc, {key::AltF(2), key::Enter});
    EXPECT_EQ(r.keys.front(), key::AltF(2));
    EXPECT_TRUE(macros().playbackEnabled()) << "playback is back on after the editor";
}

TEST_F(MacroEditorTest, BoxShowsTheKeyNamesAndIsRemovedAfterwards) {
    screen().fill(1, 1, 25, 80, Cell{'.', 0x07});
    edit({ch('a'), key::F(1), key::Enter}, {key::Right, key::Enter});
    Screen shown = headless.lastFrame();
    EXPECT_NE(shown.rowText(7).find(" Macro: <AltF2> "), std::string::npos);  // a blank before the frame line
    EXPECT_EQ(shown.get(7, 2).ch, 218);
    EXPECT_EQ(shown.get(15, 77).ch, 217);
    EXPECT_EQ(shown.get(7, 2).attr, 0x1E);
    EXPECT_EQ(shown.rowText(8, 3, 14), "a <F1> <Enter>");
    EXPECT_EQ(shown.get(8, 5).attr, 0x71) << "the current key is shown reversed";
    EXPECT_EQ(shown.get(8, 3).attr, 0x1F);
    EXPECT_EQ(shown.cursorCol(), 5);
    EXPECT_EQ(screen().get(7, 2).ch, '.') << "the cells under the box are back";
    EXPECT_EQ(screen().get(11, 40).ch, '.');
}

TEST_F(MacroEditorTest, LongMacrosScrollAndStopAt1000Keys) {
    std::vector<KeyWord> many(1000, key::AltF(10));  // "<AltF10>" 8 cells + a blank: 8 per line
    MacroEditResult r = edit(many, {key::End, ch('x'), key::Home, ch('y'), key::Enter});
    EXPECT_EQ(r.keys.size(), 1000u);
    EXPECT_FALSE(r.changed);

    edit(many, {key::End, key::Enter});
    Screen shown = headless.lastFrame();
    EXPECT_EQ(shown.cursorRow(), 13) << "the end position is on the last key line";
    EXPECT_NE(shown.rowText(15).find("1000/1000"), std::string::npos);

    r = edit(many, {key::Down, key::Down, key::Del, key::Up, key::Ins, ch('u'), key::Enter});
    EXPECT_EQ(r.keys.size(), 999u);
    EXPECT_EQ(r.keys[8], ch('u'));
}

}  // namespace
