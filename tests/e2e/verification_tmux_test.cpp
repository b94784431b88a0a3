// Verification in a real terminal: a double booking planted across the two demo locations is
// found by verifying all schedules, and the review walks to the faulty cell of the loaded one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "records/location_record.h"
#include "tmux_session.h"

namespace {

const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

records::LocationRecord readLocation(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return records::decodeLocationRecord(bytes);
}

void writeLocation(const std::filesystem::path& path, const records::LocationRecord& record) {
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(VerificationInTmux, FindsADoubleBookingAcrossLocationsAndShowsItOnItsCell) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/terva-e2e-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    ASSERT_EQ(e2e::runCommand({kBinary, "--make-demo", dir.string()}).status, 0);

    // The store's first employee also works at the cafe at the same time on the first day the
    // store has him.
    const records::LocationRecord store = readLocation(dir / "STORE.LOC");
    records::LocationRecord cafe = readLocation(dir / "CAFE.LOC");
    const records::ScheduleLine& booked = store.line(1);
    int day = 1;
    while (day <= 7 && booked.start(day) == "  Off ") ++day;
    ASSERT_LE(day, 7);
    records::ScheduleLine& planted = cafe.line(1);
    planted.employeeCode = booked.employeeCode;
    planted.start(day) = booked.start(day);
    planted.end(day) = booked.end(day);
    writeLocation(dir / "CAFE.LOC", cafe);

    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}};
    e2e::TmuxSession tmux({kBinary, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.dump();
    ASSERT_TRUE(tmux.waitForText("Harbour Street Shop", 8000)) << tmux.dump();
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);

    tmux.sendKeys({"o", "v"});
    ASSERT_TRUE(tmux.waitForText("Check all schedules? (Y/N/Esc)")) << tmux.dump();
    tmux.sendKeys({"y"});
    ASSERT_TRUE(tmux.waitForText("Enter start date to check from: ")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Error found in: CAFE.LOC..Press <Esc>")) << tmux.dump();

    // Through the cafe's errors and the store's earlier ones (each box, then the cell editor)
    // to the booking conflict.
    bool found = false;
    for (int i = 0; i < 80 && !found; ++i) {
        found = tmux.waitForText("Employee already scheduled", 60);
        if (!found) tmux.sendKeys({"Escape"});
    }
    ASSERT_TRUE(found) << tmux.dump();
    // The loaded location's grid is on the screen behind the box, at line 1.
    EXPECT_NE(tmux.screen().find("Harbour Street Shop"), std::string::npos) << tmux.dump();

    tmux.sendKeys({"M-x"});  // ends the review
    ASSERT_TRUE(tmux.waitForText("Verify/print/automate")) << tmux.dump();
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.ERR"));
    EXPECT_FALSE(std::filesystem::exists(dir / "TERVA.TMP"));
    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();
    std::filesystem::remove_all(dir);
}

}  // namespace
