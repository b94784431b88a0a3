// F9 in a real terminal: the shell gets the terminal as it was before the program (its main
// screen, typed keys as plain text), the prompt variable, and on exit the program takes the
// terminal back with its screen as it was and the shell's last directory as its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "tmux_session.h"

namespace {

const std::string kProgram = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

TEST(ShellInTmux, TheShellGetsTheTerminalAndTheProgramTakesItBack) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/terva-shell-e2e-XXXXXX";
    std::filesystem::path dir = mkdtemp(pattern);
    ASSERT_EQ(e2e::runCommand({kProgram, "--make-demo", dir.string()}).status, 0);
    std::filesystem::create_directory(dir / "elsewhere");
    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}, {"SHELL", "/bin/sh"}, {"ENV", ""}};
    e2e::TmuxSession tmux({kProgram, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Harbour Street Shop", 8000)) << tmux.dump();
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);

    tmux.sendKeys({"F9"});
    ASSERT_TRUE(tmux.waitForText("Type EXIT to return to Tervalonplan")) << tmux.dump();
    EXPECT_EQ(tmux.screen().find("View screen"), std::string::npos) << tmux.dump();
    tmux.sendText("echo \"[$PROMPT]\"; cd elsewhere");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("[Type EXIT to return...$P$G]")) << tmux.dump();
    usleep(300000);  // the program looks at the shell's directory now and then
    tmux.sendText("exit");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("View screen")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForText("Harbour Street Shop")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();

    // Options, "Program information" shows the directory the shell was left in.
    tmux.sendKeys({"o"});
    ASSERT_TRUE(tmux.waitForText("Program information")) << tmux.dump();
    tmux.sendKeys({"f"});
    ASSERT_TRUE(tmux.waitForText("Current directory is: ")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForText("elsewhere/")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    for (int i = 0; i < 60 && tmux.screen().find("Current directory is: ") != std::string::npos; ++i) usleep(50000);
    usleep(200000);
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
    std::filesystem::remove_all(dir);
}

}  // namespace
