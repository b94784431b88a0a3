// An employee added through the real program in a real terminal (tmux, 80 x 25), with the
// hours of one weekday, and the record it appended read back at its documented offsets.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "tmux_session.h"

namespace {

// The test drives the program by keystrokes and then checks the bytes on disk. It makes a demo
// data set, types one employee into the entry form, leaves the program, and decodes the last
// record of TERVA.EMP and the last key of TERVA.KEY with textAt and littleEndian. Keys are sent
// blind, so after each change of window the test waits for a text to appear or vanish before it
// types on.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";

// A file that cannot be opened gives an empty vector, so a caller that polls for a size simply
// sees no match yet.
std::vector<uint8_t> fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Reads a length-prefixed text: the byte at offset holds the length and the characters follow. For
// the time at 311 that byte is 6, the text is bytes 312 to 317, and the next field starts at 318.
std::string textAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return std::string(bytes.begin() + static_cast<long>(offset) + 1,
                       bytes.begin() + static_cast<long>(offset) + 1 + bytes[offset]);
}

// Starts at the highest byte and shifts it up as the lower ones join. The bytes 40 38 00 00 (hex)
// give 0, 0, 0x38 and then 0x3840 = 14400. The width can be at most 4.
uint32_t littleEndian(const std::vector<uint8_t>& bytes, std::size_t offset, int width) {
    uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
    return value;
}

// Tries the condition every 30 ms and once more after the time is up, so a timeout of 0 still
// tests it once. Time spent inside the condition is not counted, which makes the limit a minimum.
template <typename Condition>
bool waitUntil(Condition condition, int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 30) {
        if (condition()) return true;
        usleep(30000);
    }
    return condition();
}

TEST(EmployeeInTmux, AnEmployeeAddedWithWednesdaysHoursIsStoredAtTheDocumentedOffsets) {
    if (!e2e::TmuxSession::tmuxAvailable()) GTEST_SKIP() << "tmux is not installed";
    char pattern[] = "/tmp/terva-e2e-emp-XXXXXX";
    const std::filesystem::path dir = mkdtemp(pattern);
    ASSERT_EQ(e2e::runCommand({kBinary, "--make-demo", dir.string()}).status, 0);
    const std::size_t before = fileBytes(dir / "TERVA.EMP").size();
    // A whole number of records is needed, because before / 786 is later taken as the new record's
    // number, counted from 0.
    ASSERT_EQ(before % 786, 0u);

    e2e::TmuxSession::Options options;
    options.workingDirectory = dir.string();
    options.environment = {{"TERVA", dir.string()}};
    e2e::TmuxSession tmux({kBinary, "STORE"}, options);
    ASSERT_TRUE(tmux.started()) << tmux.error();
    ASSERT_TRUE(tmux.waitForText("Harbour Street Shop", 8000)) << tmux.dump();
    // The result is not checked, since the notice may already have gone. The loop below then gives
    // it up to 5 seconds to leave the screen before the first key is sent.
    tmux.waitForText("Released ", 3000);
    for (int i = 0; i < 100 && tmux.screen().find("Released ") != std::string::npos; ++i) usleep(50000);

    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Add a new employee")) << tmux.dump();
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Days to edit times for:")) << tmux.dump();
    tmux.sendText("Tess");
    tmux.sendKeys({"Tab"});
    tmux.sendText("k");
    tmux.sendKeys({"Tab"});
    tmux.sendText("Tmux");
    // Ten tabs pass over the fields between the last name and the employee code. The backspaces
    // then clear what the code field shows, so that 77 is not added to it.
    for (int i = 0; i < 10; ++i) tmux.sendKeys({"Tab"});
    tmux.sendKeys({"BSpace", "BSpace", "BSpace"});
    tmux.sendText("77");
    tmux.sendKeys({"Tab", "BSpace"});
    tmux.sendText("5");
    tmux.sendKeys({"Tab"});
    tmux.sendText("w");
    tmux.sendKeys({"Enter"});
    ASSERT_TRUE(tmux.waitForText("Editing: W")) << tmux.dump();
    // A time such as 08:00a has six characters, so six backspaces empty the field.
    for (int i = 0; i < 6; ++i) tmux.sendKeys({"BSpace"});
    tmux.sendText("800a");
    tmux.sendKeys({"Tab"});
    for (int i = 0; i < 6; ++i) tmux.sendKeys({"BSpace"});
    tmux.sendText("1200p");
    tmux.sendKeys({"F10"});
    ASSERT_TRUE(waitUntil([&] { return tmux.screen().find("Editing: W") == std::string::npos; }, 5000)) << tmux.dump();
    tmux.sendKeys({"Tab"});
    tmux.sendText("su");
    tmux.sendKeys({"F10"});
    // F10 in the form appends the record at once, which is why the employee stays on file although
    // the save question below is answered with n.
    ASSERT_TRUE(waitUntil([&] { return fileBytes(dir / "TERVA.EMP").size() == before + 786; }, 5000)) << tmux.dump();

    tmux.sendKeys({"M-x"});
    ASSERT_TRUE(tmux.waitForText("Save (Y/N)....<Esc> to return to program")) << tmux.dump();
    tmux.sendKeys({"n"});
    EXPECT_EQ(tmux.waitForExit(8000), 0) << tmux.dump();

    const std::vector<uint8_t> emp = fileBytes(dir / "TERVA.EMP");
    const std::vector<uint8_t> r(emp.end() - 786, emp.end());
    EXPECT_EQ(textAt(r, 0), "Tmux");
    EXPECT_EQ(textAt(r, 11), "Tess");
    EXPECT_EQ(textAt(r, 22), "K");
    // First name padded to 10, a blank, the initial, a blank and the last name padded to 10: 23
    // characters. The typed k has become a capital.
    EXPECT_EQ(textAt(r, 24), "Tess       K Tmux      ");
    EXPECT_EQ(littleEndian(r, 146, 2), 77u);
    EXPECT_EQ(r[148], 5);
    EXPECT_EQ(textAt(r, 149), "SU");
    EXPECT_EQ(littleEndian(r, 157, 4), before / 786);
    // Wednesday is day 3: block 1 at 71 + 75 * 3 + 15 = 311, its total at 682 + 4 * 3 = 694.
    EXPECT_EQ(textAt(r, 311), "08:00a");
    EXPECT_EQ(textAt(r, 318), "12:00p");
    EXPECT_EQ(r[325], 1);
    // The total is kept in seconds: 08:00a to 12:00p is 4 hours, 14400.
    EXPECT_EQ(littleEndian(r, 694, 4), 4u * 3600);
    EXPECT_EQ(textAt(r, 386), "NONE");  // Thursday's first block untouched
    EXPECT_EQ(std::string(r.begin() + 782, r.end()), "2.0E");
    const std::vector<uint8_t> key = fileBytes(dir / "TERVA.KEY");
    // Records and keys must stay equal in number; the new key carries the same name, code and
    // record number as the record.
    ASSERT_EQ(key.size() / 60, emp.size() / 786);
    const std::vector<uint8_t> k(key.end() - 60, key.end());
    EXPECT_EQ(textAt(k, 0), "Tess       K Tmux      ");
    EXPECT_EQ(littleEndian(k, 37, 2), 77u);
    EXPECT_EQ(littleEndian(k, 40, 4), before / 786);
    std::filesystem::remove_all(dir);
}

}  // namespace
