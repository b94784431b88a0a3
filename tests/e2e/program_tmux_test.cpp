// The real program in a real terminal (tmux, 80 x 25): it starts on a demo data set, shows its
// menu, opens a submenu, and ends through "Program exit" with the terminal given back.
#include <gtest/gtest.h>

#include <filesystem>

#include "tmux_session.h"

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

class ProgramInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/terva-e2e-XXXXXX";
        dir = mkdtemp(pattern);
        e2e::CommandResult demo = e2e::runCommand({kBinary, "--make-demo", dir.string()});
        ASSERT_EQ(demo.status, 0) << demo.output;
    }
    void TearDown() override {
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
};

TEST_F(ProgramInTmux, ShowsTheMenuAndEndsThroughProgramExit) {
    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}};
    e2e::TmuxSession tmux({kBinary, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();

    ASSERT_TRUE(tmux.waitForText("Harbour Street Shop", 8000)) << tmux.dump();
    EXPECT_TRUE(tmux.waitForRowText(2, "Employees   Change view   Load new location   Options   Macros   Help   Quit"))
        << tmux.dump();
    EXPECT_TRUE(tmux.waitForText("View screen")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();

    // Right to "Change view", Enter opens its submenu.
    tmux.sendKeys({"Right", "Enter"});
    EXPECT_TRUE(tmux.waitForText("Job view        <Alt-J>")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForRowText(25, "Switch to the schedule view screen.")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    EXPECT_TRUE(tmux.waitForRowText(25, "Change to one of three informational view screens.")) << tmux.dump();

    // Alt-X: "Program exit"; N ends without saving.
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
    EXPECT_FALSE(tmux.screen().find("View screen") != std::string::npos) << tmux.dump();
}

}  // namespace
