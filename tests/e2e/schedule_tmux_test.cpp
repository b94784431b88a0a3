// A week planned in the real program in tmux: on an empty location, a line gets a job, an
// employee found by part of the name and two times; Quit with Y writes them to the file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "records/location_record.h"
#include "timeutil/dates.h"
#include "tmux_session.h"

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

std::vector<uint8_t> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string shortString(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return std::string(bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1),
                       bytes.begin() + static_cast<std::ptrdiff_t>(offset + 1 + bytes[offset]));
}

TEST(ScheduleInTmux, ALinePlannedFromAnEmptyLocationIsSavedAtItsOffsets) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/terva-e2e-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    e2e::CommandResult demo = e2e::runCommand({kBinary, "--make-demo", dir.string()});
    ASSERT_EQ(demo.status, 0) << demo.output;
    records::LocationRecord empty = records::newLocationRecord();
    empty.locationName = "Plan test";
    empty.weekStartDate = timeutil::dateFromParts(2026, 12, 21);
    const records::LocationBytes bytes = records::encodeLocationRecord(empty);
    std::ofstream(dir / "PLAN.LOC", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());

    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}};
    e2e::TmuxSession tmux({kBinary, "PLAN"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Plan test", 8000)) << tmux.dump();
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);

    // Into the grid: job 3, then "falk" for the employee, picked from the found list.
    tmux.sendKeys({"Tab"});
    ASSERT_TRUE(tmux.waitForText("Shift-Tab")) << tmux.dump();
    tmux.sendKeys({"C-y", "3", "Tab"});
    ASSERT_TRUE(tmux.waitForText("Description....3")) << tmux.dump();
    tmux.sendKeys({"C-y", "f", "a", "l", "k", "Enter"});
    ASSERT_TRUE(tmux.waitForText("Employees found by search")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Falk")) << tmux.dump();
    // Monday from 9:00a to 5:00p, then back to the menu.
    tmux.sendKeys({"C-y", "9", ":", "0", "0", "a", "Tab"});
    tmux.sendKeys({"C-y", "5", ":", "0", "0", "p", "Enter"});
    ASSERT_TRUE(tmux.waitForText("05:00p")) << tmux.dump();
    tmux.sendKeys({"Escape"});
    ASSERT_TRUE(tmux.waitForText("Alt-F1 for help index")) << tmux.dump();
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)")) << tmux.dump();
    tmux.sendKeys({"y"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();

    const std::vector<uint8_t> saved = readFile(dir / "PLAN.LOC");
    ASSERT_EQ(saved.size(), records::kLocationRecordSize);
    const std::size_t line1 = 1148;  // line L at 1047 + 101 * L
    EXPECT_EQ(shortString(saved, line1 + 0), "09:00a");    // Monday's start
    EXPECT_EQ(shortString(saved, line1 + 7), "05:00p");    // Monday's end
    EXPECT_EQ(shortString(saved, line1 + 14), "  Off ");   // Tuesday's start
    EXPECT_EQ(saved[line1 + 98] | (saved[line1 + 99] << 8), 103);  // Eva Falk's code
    EXPECT_EQ(saved[line1 + 100], 3);                      // the job
    EXPECT_EQ(shortString(saved, 1117), "Plan test");
    std::filesystem::remove_all(dir);
}

}  // namespace
