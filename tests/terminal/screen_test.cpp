#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "terminal/headless_backend.h"
#include "terminal/keyboard.h"
#include "terminal/macros.h"
#include "terminal/run_state.h"
#include "terminal/screen.h"

using namespace kit;

TEST(Screen, WritesAreClippedToTheGrid) {
    Screen s(25, 80);
    s.fastWrite("Hello", 1, 78, 0x1F);
    EXPECT_EQ(s.rowText(1, 78, 3), "Hel");
    s.fastWrite("x", 0, 1, 0x1F);
    s.fastWrite("x", 26, 1, 0x1F);
    s.changeAttribute(5, 25, 79, 0x4E);  // runs off the end of the grid
    EXPECT_EQ(s.get(25, 80).attr, 0x4E);
    EXPECT_EQ(s.get(99, 99), Cell{});
}

TEST(Screen, SaveAndRestoreGiveBackTheExactCells) {
    Screen s(25, 80);
    s.fastWrite("abcdef", 3, 3, 0x17);
    SavedRect saved = s.saveRect(2, 2, 4, 10);
    s.fill(1, 1, 25, 80, Cell{'#', 0x70});
    s.restoreRect(saved);
    EXPECT_EQ(s.rowText(3, 3, 6), "abcdef");
    EXPECT_EQ(s.get(3, 3).attr, 0x17);
    EXPECT_EQ(s.get(1, 1).ch, '#');
}

TEST(Keyboard, MacroKeysPlayBackWithoutNestingAndAreRecorded) {
    TerminalStateScope fresh;
    HeadlessBackend headless;
    installBackend(&headless);
    macros().define(key::AltF(2), {charKey('a'), key::AltF(2), charKey('b')}, "ab");
    headless.type({key::AltF(2), charKey('z')});
    macros().startRecording();
    EXPECT_EQ(readKey(), charKey('a'));
    EXPECT_EQ(readKey(), key::AltF(2));  // its own key does not restart it while playing
    EXPECT_EQ(readKey(), charKey('b'));
    EXPECT_EQ(readKey(), charKey('z'));
    EXPECT_EQ(macros().recorded().size(), 4u);
    EXPECT_THROW(readKey(), NoMoreKeys);
    installBackend(nullptr);
}

// A recording that opened help with F1 and closed it with Esc plays back the same way: the
// hot key is recorded too, and a played-back hot key runs its handler.
TEST(Keyboard, HotKeysAreRecordedAndPlayBackThroughTheirHandler) {
    TerminalStateScope fresh;
    HeadlessBackend headless;
    installBackend(&headless);
    std::vector<KeyWord> readInHandler;
    keyboard().setHotKey(key::F(1), [&] { readInHandler.push_back(readKey()); });
    headless.type({key::F(1), key::Esc, charKey('x')});
    macros().startRecording();
    EXPECT_EQ(readKey(), charKey('x'));
    macros().stopRecording();
    const std::vector<KeyWord> recorded = macros().recorded();
    EXPECT_EQ(recorded, (std::vector<KeyWord>{key::F(1), key::Esc, charKey('x')}));

    ASSERT_EQ(macros().define(key::AltF(2), recorded, ""), 0);
    readInHandler.clear();
    headless.type(key::AltF(2));
    EXPECT_EQ(readKey(), charKey('x')) << "the Esc went to the handler, not to the caller";
    EXPECT_EQ(readInHandler, std::vector<KeyWord>{key::Esc});
    installBackend(nullptr);
}

// A hot key's handler may take itself away (help before a shell) while it runs.
TEST(Keyboard, AHotKeyHandlerMayClearItself) {
    TerminalStateScope fresh;
    HeadlessBackend headless;
    installBackend(&headless);
    std::string seen;
    const std::string note(100, 'n');  // a capture that lives in the handler's own storage
    keyboard().setHotKey(key::F(1), [&seen, note] {
        keyboard().clearHotKey(key::F(1));
        seen = note;
    });
    headless.type({key::F(1), key::F(1)});
    EXPECT_EQ(readKey(), key::F(1)) << "the second F1 is no hot key any more";
    EXPECT_EQ(seen, std::string(100, 'n'));
    installBackend(nullptr);
}
