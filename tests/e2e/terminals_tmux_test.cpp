// How the kit meets the terminals a user may have: a locale that is not UTF-8, terminals that
// cannot address the cursor, monochrome, keyboard protocols, the mouse and pasted text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "e2e/tmux_session.h"

namespace {

const char* const kKitdemo = TERVA_BINARY_DIR "/kitdemo";

bool hasHighByte(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// In the C locale the frames go out through the terminal's line-drawing set (SO, then the
// set's letters), never as UTF-8 bytes that such a terminal would show as garbage.
TEST(TerminalsInTmux, CLocaleDrawsFramesWithTheLineDrawingSet) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    e2e::TmuxSession::Options options;
    options.environment = {{"LANG", "C"}, {"LC_ALL", "C"}};
    e2e::TmuxSession tmux({kKitdemo}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Kit demo")) << tmux.dump();
    ASSERT_TRUE(tmux.waitForText("Key: ----")) << tmux.dump();
    std::string attributes = tmux.screenWithAttributes();
    EXPECT_FALSE(hasHighByte(attributes)) << attributes;
    EXPECT_NE(attributes.find('\016'), std::string::npos) << attributes;  // the line-drawing set
    // A window's frame: its corners and lines in the set.
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Key test")) << tmux.dump();
    tmux.sendText("e");
    ASSERT_TRUE(tmux.waitForText("Entry field")) << tmux.dump();
    attributes = tmux.screenWithAttributes();
    EXPECT_FALSE(hasHighByte(attributes)) << attributes;
    for (const char* piece : {"lqqqq", "qqqqk", "mqqqq", "qqqqj"})
        EXPECT_NE(attributes.find(piece), std::string::npos) << piece << "\n" << attributes;
}

// A terminal that cannot move the cursor is refused as an unknown one is, and the shell's
// screen is left as it was: only the message and the shell's own line.
TEST(TerminalsInTmux, TerminalsWithoutCursorAddressingAreRefused) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    struct Case { const char* term; const char* message; };
    const Case cases[] = {
        {"dumb", "kitdemo: terminal type 'dumb' cannot move the cursor"},
        {"no-such-terminal", "kitdemo: unknown terminal type 'no-such-terminal'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.term);
        e2e::TmuxSession tmux({"env", std::string("TERM=") + c.term, kKitdemo});
        ASSERT_TRUE(tmux.started()) << tmux.error();
        EXPECT_EQ(tmux.waitForExit(), 1) << tmux.dump();
        std::vector<std::string> rows = tmux.lines();
        std::vector<std::string> written;
        for (const std::string& row : rows)
            if (!row.empty()) written.push_back(row);
        ASSERT_EQ(written.size(), 2u) << tmux.dump();
        EXPECT_EQ(written[0].rfind(c.message, 0), 0u) << tmux.dump();
        EXPECT_EQ(written[1], "[exited 1]");
        EXPECT_FALSE(hasHighByte(tmux.screenWithAttributes()));
    }
}

}  // namespace
