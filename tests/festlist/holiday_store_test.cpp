// TERVA.HOL as the holiday program changes it: the bytes it writes are the keys the planning
// program reads, a damaged file or a read-only directory is left alone, and a copy that holds
// the file is waited for.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files/data_directories.h"
#include "files/holidays.h"
#include "files/run_state.h"
#include "holiday_store.h"
#include "platform/record_file.h"
#include "timeutil/dates.h"
#include "ui/run_state.h"
#include "ui/state.h"

namespace fs = std::filesystem;
using namespace festlist;

namespace {

// Runs the holiday store against a real file in a temporary directory that is made for each test
// and removed after it. Tests hand changeHolidayFile a function from the old key list to the new
// one, then compare the reported outcome with the bytes on disk and the names left in the
// directory. The later tests bring in a second user of the file, first a thread holding it open
// and then two forked processes, to check that a change is applied to the newest content.
class HolidayStore : public ::testing::Test {
protected:
    ui::RunStateScope uiState;
    files::RunStateScope filesState;

    void SetUp() override {
        // An array rather than a pointer to a literal, because mkdtemp writes the chosen name over
        // the X characters.
        char pattern[] = "/tmp/terva-festlist-XXXXXX";
        dir = mkdtemp(pattern);
        files::directories().dataDirectory = dir.string() + "/";
        files::directories().startupDirectory = dir.string() + "/";
        path = (dir / "TERVA.HOL").string();
    }
    void TearDown() override {
        files::freeHolidays();
        // A test can take away write permission on the directory, and remove_all could not delete
        // the entries without it.
        fs::permissions(dir, fs::perms::owner_all);
        fs::remove_all(dir);
    }
    std::vector<uint8_t> bytes() {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened reads as no bytes, so a missing file and an empty one look
        // the same here.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    void writeBytes(const std::vector<uint8_t>& content) {
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(content.data()),
                                                    static_cast<std::streamsize>(content.size()));
    }
    std::vector<std::string> names() {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir)) found.push_back(entry.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are
        // compared.
        std::sort(found.begin(), found.end());
        return found;
    }
    static KeyChange adding(HolidayKey key) {
        // The key is captured by value because the returned function runs after this call has
        // ended.
        return [key](std::vector<HolidayKey> keys) { return withHoliday(keys, key); };
    }
    static KeyChange deleting(HolidayKey key) {
        return [key](std::vector<HolidayKey> keys) { return withoutHoliday(keys, key); };
    }
    fs::path dir;
    std::string path;
};

}  // namespace

TEST_F(HolidayStore, ChangesWriteTheKeysThePlanningProgramReads) {
    EXPECT_TRUE(readHolidayFile(path).missing);
    EXPECT_EQ(changeHolidayFile(path, adding(358)).outcome, ChangeOutcome::Written);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x66, 0x01}));  // 25 December, little-endian
    EXPECT_EQ(changeHolidayFile(path, adding(65535)).outcome, ChangeOutcome::Written);
    // The day is already in the list, so nothing needs writing and the outcome says so.
    EXPECT_EQ(changeHolidayFile(path, adding(358)).outcome, ChangeOutcome::Unchanged);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x66, 0x01, 0xFF, 0xFF}));

    platform::GiveUpPolicy giveUp;
    EXPECT_EQ(files::loadHolidays(giveUp), files::HolidayLoad::Loaded);
    const uint16_t monday23December2024 = timeutil::dateFromParts(2024, 12, 23);
    // The first argument counts days from the given date, starting at 1: 3 from 23 December is the
    // 25th and 4 is the 26th. In the same way, 4 from 26 February 2028 is the 29th, which matches
    // key 65535.
    EXPECT_TRUE(files::isHoliday(3, monday23December2024));
    EXPECT_FALSE(files::isHoliday(4, monday23December2024));
    EXPECT_TRUE(files::isHoliday(4, timeutil::dateFromParts(2028, 2, 26)));  // Thursday 29 February 2028
    files::freeHolidays();

    ChangeResult deleted = changeHolidayFile(path, deleting(358));
    EXPECT_EQ(deleted.outcome, ChangeOutcome::Written);
    EXPECT_EQ(deleted.state.keys, (std::vector<HolidayKey>{65535}));
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0xFF, 0xFF}));
    EXPECT_EQ(names(), (std::vector<std::string>{"TERVA.HOL"}));  // no copy left beside it
}

TEST_F(HolidayStore, ADamagedFileIsListedAsFarAsItReadsAndNeverWritten) {
    struct Case {
        std::vector<uint8_t> content;
        std::vector<HolidayKey> readable;
    } cases[] = {{{0x66, 0x01, 0x07}, {358}}, {{0x00, 0x00, 0x6D, 0x01}, {0}}};  // 365 is no day
    for (const Case& c : cases) {
        writeBytes(c.content);
        HolidayFileState state = readHolidayFile(path);
        EXPECT_FALSE(state.problem.empty());
        EXPECT_EQ(state.keys, c.readable);
        // The second case already holds day 0, yet the outcome is Damaged and not Unchanged:
        // damage is settled before the change counts.
        ChangeResult result = changeHolidayFile(path, adding(0));
        EXPECT_EQ(result.outcome, ChangeOutcome::Damaged);
        EXPECT_EQ(bytes(), c.content);
        EXPECT_EQ(names(), (std::vector<std::string>{"TERVA.HOL"}));
    }
}

TEST_F(HolidayStore, AReadOnlyDataDirectoryOrFileIsLeftAlone) {
    writeBytes({0x66, 0x01});
    fs::permissions(path, fs::perms::owner_read);
    EXPECT_EQ(changeHolidayFile(path, adding(0)).outcome, ChangeOutcome::ReadOnlyFile);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x66, 0x01}));

    writeBytes({0x66, 0x01});
    // The file itself is writable again, so only the directory can cause the refusal. The execute
    // bit stays so that the file can still be reached and its keys returned with the result.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    ChangeResult result = changeHolidayFile(path, adding(0));
    EXPECT_EQ(result.outcome, ChangeOutcome::ReadOnlyDirectory);
    EXPECT_EQ(result.state.keys, (std::vector<HolidayKey>{358}));
    fs::permissions(dir, fs::perms::owner_all);
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x66, 0x01}));
    EXPECT_EQ(names(), (std::vector<std::string>{"TERVA.HOL"}));
}

// Another copy in the middle of its change holds the file with everyone denied: this one waits
// and then applies its change to what the other wrote.
TEST_F(HolidayStore, AChangeWaitsForAnotherCopyHoldingTheFileAndKeepsItsChange) {
    writeBytes({0x66, 0x01});
    platform::RecordFile other;
    // Opened before the thread starts, so the change below is certain to meet a held file.
    ASSERT_EQ(other.open(path, 2, platform::kReadWriteDenyAll), platform::result::Ok);
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        records::HolidayBytes first = records::encodeHolidayKey(0);
        // Position 1 is the second two-byte record, so the new key goes in after 358.
        other.seek(1);
        other.write(first);
        other.close();
    });
    const auto started = std::chrono::steady_clock::now();
    ChangeResult result = changeHolidayFile(path, adding(364));
    // Joined before the checks, so the thread has finished with the file object it holds by
    // reference.
    release.join();
    // The thread may begin its 300 ms sleep before the clock is read, so the limit leaves 50 ms of
    // slack.
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(250));
    EXPECT_EQ(result.outcome, ChangeOutcome::Written);
    // 364 is 0x016C and comes last. Had the change used keys read before the wait, the other
    // copy's 00 00 would be lost.
    EXPECT_EQ(bytes(), (std::vector<uint8_t>{0x66, 0x01, 0x00, 0x00, 0x6C, 0x01}));
}

// Two copies changing the file at once, each many times: every change of both is in the file
// afterwards, each day once (no copy writes over what the other wrote).
TEST_F(HolidayStore, TwoCopiesChangingAtOnceLoseNothing) {
    auto copy = [&](HolidayKey first) {
        pid_t pid = fork();
        if (pid == 0) {
            for (HolidayKey key = first; key < first + 15; ++key)
                if (changeHolidayFile(path, adding(key)).outcome != ChangeOutcome::Written) _exit(1);
            _exit(0);
        }
        return pid;
    };
    // No file exists yet, so the two processes also compete to create it. Their ranges, 0 to 14
    // and 100 to 114, do not overlap, so each change must report Written.
    pid_t a = copy(0), b = copy(100);
    // Starting at -1 means a failed waitpid cannot pass for a child that exited with 0.
    int statusA = -1, statusB = -1;
    waitpid(a, &statusA, 0);
    waitpid(b, &statusB, 0);
    EXPECT_EQ(statusA, 0);
    EXPECT_EQ(statusB, 0);
    HolidayFileState state = readHolidayFile(path);
    std::vector<HolidayKey> expected;
    for (HolidayKey key = 0; key < 15; ++key) expected.push_back(key);
    for (HolidayKey key = 100; key < 115; ++key) expected.push_back(key);
    // The size is compared on the raw list because inCalendarOrder drops duplicates and would hide
    // a day written twice. The order on disk depends on how the processes interleave, so the
    // contents are compared sorted.
    EXPECT_EQ(state.keys.size(), expected.size());
    EXPECT_EQ(inCalendarOrder(state.keys), expected);
    EXPECT_EQ(names(), (std::vector<std::string>{"TERVA.HOL"}));
}
