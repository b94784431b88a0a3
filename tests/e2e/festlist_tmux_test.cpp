// The holiday program in a real terminal: adding and deleting through its screens writes the
// keys the planning program reads, two copies at once keep each other's changes, and the
// planning program starts it from its Options menu and comes back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "files/data_directories.h"
#include "files/holidays.h"
#include "timeutil/dates.h"
#include "tmux_session.h"
#include "ui/run_state.h"
#include "ui/state.h"

namespace {

const std::string kFestlist = std::string(TERVA_BINARY_DIR) + "/festlist";
const std::string kProgram = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

class FestlistInTmux : public ::testing::Test {
protected:
    void SetUp() override {
        if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
        char pattern[] = "/tmp/terva-festlist-e2e-XXXXXX";
        dir = mkdtemp(pattern);
        setenv("TERVA", dir.c_str(), 1);
        e2e::CommandResult init = e2e::runCommand({kProgram, "--init"});
        unsetenv("TERVA");
        ASSERT_EQ(init.status, 0) << init.output;
        options.workingDirectory = dir.string();
        options.environment = {{"TERVA", dir.string()}};
    }
    void TearDown() override {
        files::freeHolidays();
        if (!dir.empty()) std::filesystem::remove_all(dir);
    }
    std::vector<uint8_t> holidayBytes() {
        std::ifstream in(dir / "TERVA.HOL", std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    bool waitForBytes(const std::vector<uint8_t>& expected) {
        for (int i = 0; i < 100; ++i) {
            if (holidayBytes() == expected) return true;
            usleep(50000);
        }
        return false;
    }
    std::filesystem::path dir;
    e2e::TmuxSession::Options options;
};

TEST_F(FestlistInTmux, AddsAndDeletesHolidaysThatThePlanningProgramReads) {
    e2e::TmuxSession tmux({kFestlist}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("No holidays yet")) << tmux.dump();

    // F2: Christmas Day from the common holidays (the ninth of them).
    tmux.sendKeys({"F2"});
    ASSERT_TRUE(tmux.waitForText("Common holidays")) << tmux.dump();
    for (int i = 0; i < 8; ++i) tmux.sendKeys({"Down"});
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("12/25   Christmas Day")) << tmux.dump();
    ASSERT_TRUE(waitForBytes({0x66, 0x01})) << tmux.dump();

    // Ins: a day that does not exist is refused, 29 February is taken as 65535.
    tmux.sendKeys({"IC"});
    ASSERT_TRUE(tmux.waitForText("Day (MM/DD): ")) << tmux.dump();
    tmux.sendText("4/31");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("April has no day 31...........Press <Esc>")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    for (int i = 0; i < 60 && tmux.screen().find("Error detected") != std::string::npos; ++i) usleep(50000);
    tmux.sendKeys({"IC"});
    ASSERT_TRUE(tmux.waitForText("Day (MM/DD): ")) << tmux.dump();
    tmux.sendText("2/29");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText(" 2/29   (leap years only)")) << tmux.dump();
    ASSERT_TRUE(waitForBytes({0x66, 0x01, 0xFF, 0xFF})) << tmux.dump();

    ui::RunStateScope uiState;
    files::directories().dataDirectory = dir.string() + "/";
    platform::GiveUpPolicy giveUp;
    EXPECT_EQ(files::loadHolidays(giveUp), files::HolidayLoad::Loaded);
    EXPECT_TRUE(files::isHoliday(3, timeutil::dateFromParts(2024, 12, 23)));  // 25 December
    files::freeHolidays();

    // Del on 29 February (the bar is on the day just added), Y.
    tmux.sendKeys({"DC"});
    ASSERT_TRUE(tmux.waitForText("Delete holiday  2/29? (Y/N)")) << tmux.dump();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(waitForBytes({0x66, 0x01})) << tmux.dump();
    EXPECT_TRUE(tmux.waitForText("1 holiday ")) << tmux.dump();

    tmux.sendKeys({"Escape"});
    EXPECT_EQ(tmux.waitForExit(5000), 0) << tmux.dump();
}

TEST_F(FestlistInTmux, TwoCopiesAtOnceKeepEachOthersChanges) {
    e2e::TmuxSession first({kFestlist}, options);
    e2e::TmuxSession second({kFestlist}, options);
    ASSERT_TRUE(first.started()) << first.error();
    ASSERT_TRUE(second.started()) << second.error();
    ASSERT_TRUE(first.waitForText("No holidays yet")) << first.dump();
    ASSERT_TRUE(second.waitForText("No holidays yet")) << second.dump();

    first.sendKeys({"IC"});
    ASSERT_TRUE(first.waitForText("Day (MM/DD): ")) << first.dump();
    first.sendText("12/25");
    first.sendKeys({"Enter"});
    ASSERT_TRUE(first.waitForText("12/25   Christmas Day")) << first.dump();

    // The second copy still shows its empty list; its change goes to the file as it is now.
    second.sendKeys({"IC"});
    ASSERT_TRUE(second.waitForText("Day (MM/DD): ")) << second.dump();
    second.sendText("1/1");
    second.sendKeys({"Enter"});
    ASSERT_TRUE(second.waitForText("12/25   Christmas Day")) << second.dump();
    EXPECT_TRUE(second.waitForText(" 1/ 1   New Year's Day")) << second.dump();
    ASSERT_TRUE(waitForBytes({0x66, 0x01, 0x00, 0x00})) << second.dump();

    // R reads the file again: the first copy sees the second's day.
    first.sendKeys({"r"});
    EXPECT_TRUE(first.waitForText(" 1/ 1   New Year's Day")) << first.dump();
    first.sendKeys({"Escape"});
    second.sendKeys({"Escape"});
    EXPECT_EQ(first.waitForExit(5000), 0) << first.dump();
    EXPECT_EQ(second.waitForExit(5000), 0) << second.dump();
}

// A TERVA.HOL that cannot be read brings up the file error window; abort returns to the list,
// and leaving writes nothing.
TEST_F(FestlistInTmux, AFileErrorCanBeAbortedBackToTheList) {
    std::filesystem::remove(dir / "TERVA.HOL");  // --init made an empty one
    std::filesystem::create_directory(dir / "TERVA.HOL");
    e2e::TmuxSession tmux({kFestlist}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Critical file error")) << tmux.dump();
    tmux.sendKeys({"a"});
    ASSERT_TRUE(tmux.waitForText("No holidays yet")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    EXPECT_EQ(tmux.waitForExit(5000), 0) << tmux.dump();
    EXPECT_TRUE(std::filesystem::is_directory(dir / "TERVA.HOL"));
}

// Options, "Holiday maintenance" runs the holiday program found beside the planning program;
// Esc there brings the planning program back as it was.
TEST_F(FestlistInTmux, ThePlanningProgramRunsItAndComesBack) {
    std::ofstream(dir / "TERVA.HOL").close();  // no holidays: clearing the new location asks nothing
    e2e::TmuxSession tmux({kProgram}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Description: ", 8000)) << tmux.dump();  // TEST is new
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Starting date: ")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Released ", 3000)) << tmux.dump();
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);
    tmux.sendKeys({"o"});
    ASSERT_TRUE(tmux.waitForText("Holiday maintenance")) << tmux.dump();
    tmux.sendKeys({"h"});
    ASSERT_TRUE(tmux.waitForText("No holidays yet")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("No name defined for location")) << tmux.dump();
    EXPECT_TRUE(tmux.waitForRowText(25, "Alt-F1 for help index")) << tmux.dump();
    EXPECT_EQ(tmux.screen().find("No holidays yet"), std::string::npos) << tmux.dump();
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
}

}  // namespace

namespace {

TEST(FestlistCommandLine, HelpVersionAWrongArgumentAndAMissingBusinessFile) {
    e2e::CommandResult help = e2e::runCommand({kFestlist, "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("Usage: "), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("TERVA"), std::string::npos) << help.output;
    e2e::CommandResult version = e2e::runCommand({kFestlist, "--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_NE(version.output.find("festlist"), std::string::npos) << version.output;
    EXPECT_EQ(e2e::runCommand({kFestlist, "--bogus"}).status, 2);

    char pattern[] = "/tmp/terva-festlist-cli-XXXXXX";
    std::filesystem::path empty = mkdtemp(pattern);
    e2e::CommandResult missing = e2e::runCommand({"env", "TERVA=" + empty.string(), kFestlist});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.output.find("no business file TERVA.BUS"), std::string::npos) << missing.output;
    EXPECT_FALSE(std::filesystem::exists(empty / "TERVA.HOL"));
    std::filesystem::remove_all(empty);
}

}  // namespace
