#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "e2e/pty_session.h"
#include "e2e/tmux_session.h"
#include "terminal/keys.h"

namespace {

const char* const kKitdemo = TERVA_BINARY_DIR "/kitdemo";

// Starts kitdemo in an 80 x 25 tmux window and waits for its menu bar.
class KitdemoInTmux : public ::testing::Test {
protected:
    void SetUp() override { start({}); }
    void start(const e2e::TmuxSession::Options& options) {
        if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        tmux_ = std::make_unique<e2e::TmuxSession>(std::vector<std::string>{kKitdemo}, options);
        ASSERT_TRUE(tmux_->started()) << tmux_->error();
        ASSERT_TRUE(tmux_->waitForText("Key: ----")) << tmux_->dump();
    }
    // Opens an item of the Demo menu by its hot letter.
    void openDemoItem(std::string_view letter, std::string_view windowTitle) {
        tmux_->sendKeys({"Enter"});
        ASSERT_TRUE(tmux_->waitForText("Key test")) << tmux_->dump();
        tmux_->sendText(letter);
        ASSERT_TRUE(tmux_->waitForText(windowTitle)) << tmux_->dump();
    }
    std::unique_ptr<e2e::TmuxSession> tmux_;
};

// The same keys under the terminal types a user of tmux or screen has: the decoder reads
// each one's terminfo entry.
class KitdemoKeysInTmux : public KitdemoInTmux, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        if (!e2e::terminfoEntryExists(GetParam())) GTEST_SKIP() << "no terminfo entry " << GetParam();
        e2e::TmuxSession::Options options;
        options.term = GetParam();
        start(options);
    }
};

// Every key the program's screens use, as tmux sends it for the terminal type. Each word
// differs from the one before it, so that a key that gives nothing cannot pass on the
// previous key's word.
TEST_P(KitdemoKeysInTmux, KeysTypedInTmuxArriveAsPcKeyWords) {
    openDemoItem("k", "Esc leaves");
    struct Case { std::string key, word; };
    std::vector<Case> cases = {
        {"Up", "4800"},       {"Down", "5000"},         {"Left", "4B00"},     {"Right", "4D00"},
        {"BTab", "0F00"},     {"C-j", "1C0A"},          {"Enter", "1C0D"},    {"Tab", "0F09"},
        {"S-F3", "5600"},     {"C-F5", "6200"},         {"C-Left", "7300"},   {"C-Right", "7400"},
        {"C-Home", "7700"},   {"C-End", "7500"},        {"C-PageUp", "8400"}, {"C-PageDown", "7600"},
        {"Home", "4700"},     {"End", "4F00"},          {"PageUp", "4900"},   {"PageDown", "5100"},
        {"DC", "5300"},       {"IC", "5200"},           {"BSpace", "0E08"},
        // What a terminal sends for Ctrl-Backspace (^H), which tmux passes on as C-h.
        {"C-h", "0E7F"},      {"M-BSpace", "0E00"},     {"M-Enter", "1C00"},
    };
    char word[5];
    for (int n = 1; n <= 10; ++n) {
        std::snprintf(word, sizeof word, "%02X00", 0x3A + n);
        cases.push_back({"F" + std::to_string(n), word});
        std::snprintf(word, sizeof word, "%02X00", 0x67 + n);
        cases.push_back({"M-F" + std::to_string(n), word});
    }
    // Alt and Ctrl with every letter (C-h, C-i, C-j and C-m are Backspace, Tab and Enter).
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        kit::KeyWord alt = kit::key::Alt(letter), ctrl = kit::key::Ctrl(letter);
        std::snprintf(word, sizeof word, "%04X", alt);
        cases.push_back({std::string("M-") + letter, word});
        if (letter == 'h' || letter == 'i' || letter == 'j' || letter == 'm') continue;
        std::snprintf(word, sizeof word, "%04X", ctrl);
        cases.push_back({std::string("C-") + letter, word});
    }
    for (const Case& c : cases) {
        tmux_->sendKeys({c.key});
        EXPECT_TRUE(tmux_->waitForText("Key: " + c.word)) << c.key << "\n" << tmux_->dump();
    }
    // A lone Esc is Esc (after the short wait), and it leaves the key test.
    tmux_->sendKeys({"Escape"});
    EXPECT_TRUE(tmux_->waitForText("Key: 011B")) << tmux_->dump();
    EXPECT_TRUE(tmux_->waitForText("Kit demo")) << tmux_->dump();
}

INSTANTIATE_TEST_SUITE_P(Terminals, KitdemoKeysInTmux, ::testing::Values("tmux-256color", "screen-256color", "screen"),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// With tmux's extended keys on, modified keys come as CSI u forms: Ctrl-Enter and
// Ctrl-Backspace can be told from Enter and Backspace.
TEST(KitdemoInTmuxWithExtendedKeys, CtrlEnterAndCtrlBackspaceArriveAsThemselves) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession::Options options;
    options.config = {"set -g extended-keys always"};
    e2e::TmuxSession tmux({kKitdemo}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Key test")) << tmux.dump();
    tmux.sendText("k");
    ASSERT_TRUE(tmux.waitForText("Esc leaves")) << tmux.dump();
    struct Case { const char* key; const char* word; };
    const Case cases[] = {
        {"C-Enter", "1C0A"}, {"Enter", "1C0D"}, {"C-BSpace", "0E7F"}, {"BSpace", "0E08"}, {"C-a", "1E01"},
        {"M-x", "2D00"},     {"C-S-a", "1E01"}, {"S-Enter", "1C0D"},  {"C-Left", "7300"}, {"C-Tab", "9400"},
    };
    for (const Case& c : cases) {
        tmux.sendKeys({c.key});
        EXPECT_TRUE(tmux.waitForText(std::string("Key: ") + c.word)) << c.key << "\n" << tmux.dump();
    }
}

TEST_F(KitdemoInTmux, EntryFieldTakesCp437TextAndRefusesTheRest) {
    openDemoItem("e", "Entry field");
    // The euro sign has no CP437 byte: it is refused, the rest is typed.
    tmux_->sendText("Caf\xe2\x82\xac\xc3\xa9 ok");
    tmux_->sendKeys({"Enter"});
    EXPECT_TRUE(tmux_->waitForText("You typed: Caf\xc3\xa9 ok")) << tmux_->dump();
    // Box drawing comes out of the CP437 table.
    EXPECT_NE(tmux_->screen().find("\xe2\x95\x94"), std::string::npos) << tmux_->dump();  // the double corner
    tmux_->sendKeys({"x"});
    EXPECT_TRUE(tmux_->waitForText("Kit demo")) << tmux_->dump();
}

TEST_F(KitdemoInTmux, PickListAndColours) {
    openDemoItem("p", "Pick a day");
    tmux_->sendKeys({"Down"});
    tmux_->sendKeys({"Down"});
    tmux_->sendKeys({"Enter"});
    EXPECT_TRUE(tmux_->waitForText("Picked: Wednesday")) << tmux_->dump();
    // Attribute 1Fh (bright white on blue) as the ANSI colours 97 on 44.
    std::string coloured = tmux_->screenWithAttributes();
    EXPECT_NE(coloured.find("\x1b[97m\x1b[44m"), std::string::npos);
}

TEST_F(KitdemoInTmux, TooSmallWindowAsksForMoreAndResizingIsFollowed) {
    ASSERT_TRUE(tmux_->resize(70, 20));
    EXPECT_TRUE(tmux_->waitForText("Please make the window at least 80 x 25 (it is 70 x 20)")) << tmux_->dump();
    ASSERT_TRUE(tmux_->resize(90, 30));
    EXPECT_TRUE(tmux_->waitForText("Kit demo")) << tmux_->dump();
    // The grid stays top-left: its bottom row is row 25, the rows below stay blank.
    EXPECT_NE(tmux_->row(25).find("Key: ----"), std::string::npos) << tmux_->dump();
    EXPECT_EQ(tmux_->row(26), "");
}

TEST_F(KitdemoInTmux, AltXEndsAndGivesTheScreenBack) {
    tmux_->sendKeys({"M-x"});
    EXPECT_EQ(tmux_->waitForExit(), 0) << tmux_->dump();
    std::string after = tmux_->screen();
    EXPECT_NE(after.find("kitdemo ended."), std::string::npos) << after;
    EXPECT_EQ(after.find("Kit demo"), std::string::npos) << "still on the program's screen:\n" << after;
}

TEST_F(KitdemoInTmux, ASignalEndingStillGivesTheTerminalBack) {
    ASSERT_TRUE(tmux_->signalProgram(SIGTERM));
    EXPECT_EQ(tmux_->waitForExit(), 128 + SIGTERM) << tmux_->dump();
    std::vector<std::string> rows = tmux_->lines();
    std::string after = tmux_->screen();
    EXPECT_EQ(after.find("Kit demo"), std::string::npos) << after;
    // The shell's line starts in column 1: the tty's output modes are back.
    bool found = false;
    for (const std::string& row : rows) found = found || row.rfind("[exited 143]", 0) == 0;
    EXPECT_TRUE(found) << after;
}

TEST(KitdemoInTmuxWithoutColour, NoColorShowsMonochromeAttributes) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession::Options options;
    options.environment = {{"NO_COLOR", "1"}};
    e2e::TmuxSession tmux({kKitdemo}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    std::string attributes = tmux.screenWithAttributes();
    EXPECT_NE(attributes.find("\x1b[7m"), std::string::npos);  // the menu bar in reverse
    for (const char* colour : {"\x1b[44m", "\x1b[97m", "\x1b[30m", "\x1b[47m"})
        EXPECT_EQ(attributes.find(colour), std::string::npos) << colour;
}

}  // namespace

// xterm sends Alt-letters as ESC + letter only when asked to; the modes it had are put back
// when the program ends.
TEST(KitdemoOnAPty, AsksForEscPlusLetterAndPutsTheTerminalsModesBack) {
    e2e::PtySession demo(kKitdemo, "xterm-256color");
    ASSERT_TRUE(demo.started());
    ASSERT_TRUE(demo.readUntil("Key: ----")) << demo.output();
    const std::string save = "\x1b[?1036;1039s\x1b[?1036;1039h", back = "\x1b[?1036;1039r";
    size_t asked = demo.output().find(save);
    EXPECT_NE(asked, std::string::npos);
    EXPECT_EQ(demo.output().find(back), std::string::npos);
    demo.type("\x1bx");  // Alt-X ends the demo
    ASSERT_TRUE(demo.readUntil("kitdemo ended.")) << demo.output();
    size_t restored = demo.output().find(back);
    EXPECT_NE(restored, std::string::npos);
    EXPECT_GT(restored, asked);
    EXPECT_LT(restored, demo.output().find("kitdemo ended."));
}
