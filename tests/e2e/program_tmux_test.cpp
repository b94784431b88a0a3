// The real program in a real terminal (tmux, 80 x 25): it starts on a demo data set, shows its
// menu, opens a submenu, and ends through "Program exit" with the terminal given back.
#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tmux_session.h"

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// The title window stays about two seconds; keys typed meanwhile are emptied out at the menu.
bool waitForTitleGone(e2e::TmuxSession& tmux) {
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100; ++i) {
        if (tmux.screen().find("Released ") == std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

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
    ASSERT_TRUE(waitForTitleGone(tmux)) << tmux.dump();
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

TEST_F(ProgramInTmux, SigtermSavesTheUnsavedRenameAndGivesTheTerminalBack) {
    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}};
    std::string pidFile = (dir / "program.pid").string();
    // The shell writes the program's pid, then becomes it, so SIGTERM reaches the program itself.
    e2e::TmuxSession tmux({"sh", "-c", "echo $$ > " + pidFile + "; exec " + kBinary + " CAFE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Harbour Cafe", 8000)) << tmux.dump();
    ASSERT_TRUE(waitForTitleGone(tmux)) << tmux.dump();

    // Options, "Change location name": a new name that is only in memory.
    tmux.sendKeys({"o"});
    ASSERT_TRUE(tmux.waitForText("Change location name")) << tmux.dump();
    tmux.sendKeys({"l"});
    ASSERT_TRUE(tmux.waitForText("Description: ")) << tmux.dump();
    tmux.sendKeys({"C-y"});
    tmux.sendText("Cafe by the quay");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Starting date: ")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Cafe by the quay")) << tmux.dump();

    std::ifstream pidIn(pidFile);
    pid_t pid = 0;
    pidIn >> pid;
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
    std::string screen = tmux.screen();
    EXPECT_NE(screen.find("Error code is 143 at address "), std::string::npos) << tmux.dump();
    EXPECT_NE(screen.find("Crash information saved in TERVA.CRS"), std::string::npos) << tmux.dump();
    EXPECT_EQ(screen.find("View screen"), std::string::npos) << tmux.dump();  // back on the main screen

    std::ifstream crash(dir / "TERVA.CRS", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(crash)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size(), 8216u);
    EXPECT_EQ(bytes.substr(1117, 17), std::string("\x10") + "Cafe by the quay");
    std::ifstream file(dir / "CAFE.LOC", std::ios::binary);
    std::string onDisk((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(onDisk.substr(1118, 12), "Harbour Cafe");
}

}  // namespace
