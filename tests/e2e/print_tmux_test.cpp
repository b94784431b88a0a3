// Printing in the real program in a real terminal: a schedule to the file TERVA_PRN names, the
// managers report of it to REPORT, and program information telling that the journal is gone.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tmux_session.h"

namespace {

// Runs the program once on a fresh demo data set and checks both its screens and the files it
// leaves. The steps build on each other: the journal must be there after the schedule is printed
// and gone after the managers report, which the information screen then confirms. Each step waits
// for its prompt before typing, and for the help line in row 25 before the next menu is opened.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// A file that cannot be opened gives an empty string, so a missing output shows up as a failed
// content check in the test.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A title that is not seen within 3 seconds is no failure; the loop then polls up to 100 times, 50
// ms apart, so about 5 seconds, for it to be gone.
bool waitForTitleGone(e2e::TmuxSession& tmux) {
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100; ++i) {
        if (tmux.screen().find("Released ") == std::string::npos) return true;
        usleep(50000);
    }
    return false;
}

}  // namespace

TEST(PrintInTmux, AScheduleToAFileItsManagersReportAndTheJournalStatus) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    // A writable array, because mkdtemp replaces the X's in place.
    char pattern[] = "/tmp/terva-e2e-print-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    e2e::CommandResult demo = e2e::runCommand({kBinary, "--make-demo", dir.string()});
    ASSERT_EQ(demo.status, 0) << demo.output;

    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}, {"TERVA_PRN", (dir / "printed.txt").string()}};
    e2e::TmuxSession tmux({kBinary, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Harbour Street Shop", 8000)) << tmux.dump();
    ASSERT_TRUE(waitForTitleGone(tmux)) << tmux.dump();

    tmux.sendKeys({"o", "n"});  // Options, No verify print
    ASSERT_TRUE(tmux.waitForText("Print schedule(s)? (Y/N/A/Esc)")) << tmux.dump();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(tmux.waitForText("Printing has completed..... Press <Esc>")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();
    const std::string printed = readFile(dir / "printed.txt");
    EXPECT_NE(printed.find("Harbour Street Shop"), std::string::npos) << printed;
    EXPECT_NE(printed.find("\u250C\u2500"), std::string::npos);  // the frame as UTF-8
    // Without this check, the journal's absence after the report would prove nothing.
    EXPECT_TRUE(std::filesystem::exists(dir / "TERVA.JNL"));

    tmux.sendKeys({"o", "m"});  // Managers report
    ASSERT_TRUE(tmux.waitForText("Output to printer or file?  (P/F/Esc)")) << tmux.dump();
    tmux.sendKeys({"f"});
    ASSERT_TRUE(tmux.waitForText("Output has completed ......Press <Esc>")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();
    // rfind from position 0 can match only at the very start, so the heading must open the file; a
    // missing or empty REPORT gives npos and fails.
    EXPECT_EQ(readFile(dir / "REPORT").rfind("                   Managers  report created on:  ", 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.JNL"));

    tmux.sendKeys({"o", "f"});  // Program information
    ASSERT_TRUE(tmux.waitForText("Managers journal status           : Not available")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForText("Current location filename         : STORE.LOC")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
    std::filesystem::remove_all(dir);
}
