// A pack is killed, as a power cut would stop it, at several points of its rewrite: in a real
// child process that is sent SIGKILL. Whatever the point, the next start finds the old pair of
// files or the new pair, every employee is there, and the two files agree.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "files/data_directories.h"
#include "files/employee_pack.h"
#include "files/store_fixture.h"

namespace {

using namespace storetest;
namespace fs = std::filesystem;

// Seven and 300 share no factor, so SetUp's step of seven gives each record exactly one key. A
// count divisible by seven would leave some employees with several keys and others with none.
constexpr int kEmployees = 300;

class PackKillTest : public StoreFixture {
protected:
    std::vector<uint8_t> oldEmployees, oldKeys;
    std::vector<records::EmployeeRecord> survivors;  // in key order, as the pack keeps them
    fs::path data;  // the data directory: the current one, or one apart from it

    void SetUp() override {
        StoreFixture::SetUp();
        data = dir;
        std::vector<records::EmployeeRecord> staff;
        for (int i = 0; i < kEmployees; ++i) {
            records::EmployeeRecord e = records::newEmployeeRecord();
            e.firstName = "F" + std::to_string(i);
            e.lastName = "L" + std::to_string(i);
            e.employeeCode = static_cast<int16_t>(1 + i % 999);
            e.recordNumber = i;
            e.fullName = files::buildFullName(e);
            staff.push_back(e);
        }
        // Keys in an order other than the records', every seventh employee deleted.
        survivors.clear();
        for (int k = 0; k < kEmployees; ++k) {
            const int n = (k * 7 + 3) % kEmployees;
            records::KeyRecord key = records::keyForEmployee(staff[static_cast<std::size_t>(n)], n);
            if (k % 7 == 0) records::markDeleted(key);
            else survivors.push_back(staff[static_cast<std::size_t>(n)]);
            records::KeyBytes b = records::encodeKeyRecord(key);
            oldKeys.insert(oldKeys.end(), b.begin(), b.end());
        }
        for (const records::EmployeeRecord& e : staff) {
            records::EmployeeBytes b = records::encodeEmployeeRecord(e);
            oldEmployees.insert(oldEmployees.end(), b.begin(), b.end());
        }
    }

    // The data directory in a folder of its own, the current directory left where it is.
    void useDataDirectoryApart() {
        data = dir / "data";
        fs::create_directory(data);
        files::directories().dataDirectory = data.string() + "/";
    }

    void writeOldPair() {
        writeBytes(data / "TERVA.EMP", oldEmployees);
        writeBytes(data / "TERVA.KEY", oldKeys);
    }

    // Runs the pack in a child; killAt decides from a point whether the child dies there.
    // delayMicros > 0 kills it from outside after that long instead. Answers whether it was
    // killed before it ended by itself.
    bool packInChild(const std::function<bool(files::PackPoint, int32_t)>& killAt, int delayMicros = 0) {
        const pid_t child = forkPack(killAt);
        if (delayMicros > 0) {
            std::this_thread::sleep_for(std::chrono::microseconds(delayMicros));
            kill(child, SIGKILL);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
        return WIFSIGNALED(status);
    }

    // A pack held alive at a point, as a debugger or a slow rename on a network share holds it:
    // the child says so through the pipe and waits there to be killed. Answers its process id.
    pid_t packHeldAt(files::PackPoint held) {
        int fds[2];
        if (pipe(fds) != 0) return -1;
        const pid_t child = forkPack([&](files::PackPoint point, int32_t) {
            if (point != held) return false;
            (void)!write(fds[1], "h", 1);
            for (;;) pause();
        });
        close(fds[1]);
        char c = 0;
        EXPECT_EQ(read(fds[0], &c, 1), 1) << "the pack never got there";
        close(fds[0]);
        return child;
    }

    pid_t forkPack(const std::function<bool(files::PackPoint, int32_t)>& killAt) {
        const pid_t child = fork();
        if (child == 0) {
            try {
                files::EmployeeFiles files(policy);
                files.open(true, true, platform::kReadWriteDenyAll);
                files::rewriteEmployeeFiles(files, true, [&](files::PackPoint point, int32_t count) {
                    if (killAt && killAt(point, count)) raise(SIGKILL);
                });
                files.close();
            } catch (...) {
                _exit(3);
            }
            _exit(0);
        }
        return child;
    }

    // What the next start finds, after its recovery.
    enum class Found { OldPair, NewPair };
    Found checkAfterRecovery(const std::string& label) {
        files::recoverInterruptedPack(policy);
        return checkPair(label);
    }

    // What the data directory holds: the old pair or the new one, nothing left beside them.
    Found checkPair(const std::string& label) {
        EXPECT_FALSE(fs::exists(data / "TERVA.EMP.NEW")) << label;
        EXPECT_FALSE(fs::exists(data / "TERVA.KEY.NEW")) << label;
        const std::vector<uint8_t> emp = readBytes(data / "TERVA.EMP");
        const std::vector<uint8_t> key = readBytes(data / "TERVA.KEY");
        if (emp == oldEmployees && key == oldKeys) return Found::OldPair;
        EXPECT_EQ(emp.size(), survivors.size() * records::kEmployeeRecordSize) << label;
        EXPECT_EQ(key.size(), survivors.size() * records::kKeyRecordSize) << label;
        for (std::size_t k = 0; k < survivors.size() && (k + 1) * records::kEmployeeRecordSize <= emp.size() &&
                                (k + 1) * records::kKeyRecordSize <= key.size();
             ++k) {
            const records::KeyRecord kr = records::decodeKeyRecord(
                std::span<const uint8_t>(key).subspan(k * records::kKeyRecordSize, records::kKeyRecordSize));
            const records::EmployeeRecord er = records::decodeEmployeeRecord(
                std::span<const uint8_t>(emp).subspan(k * records::kEmployeeRecordSize, records::kEmployeeRecordSize));
            EXPECT_EQ(kr.recordNumber, static_cast<int32_t>(k)) << label;
            EXPECT_EQ(kr.deleted, 0) << label;
            EXPECT_EQ(kr.name, survivors[k].fullName) << label;
            EXPECT_EQ(er.fullName, survivors[k].fullName) << label << " " << k;
            EXPECT_EQ(er.recordNumber, static_cast<int32_t>(k)) << label;
        }
        return Found::NewPair;
    }
};

TEST_F(PackKillTest, KilledAtAnyPointTheNextStartFindsTheOldPairOrTheNewOne) {
    struct Point {
        const char* label;
        files::PackPoint point;
        int32_t count;
        Found expected;
    };
    // The counts become 1, 128 and 257. Replacing the keys is the turning point: a kill before it
    // must lead back to the old pair, a kill from then on to the new one.
    const int32_t live = static_cast<int32_t>(survivors.size());
    const Point points[] = {
        {"first record", files::PackPoint::RecordWritten, 1, Found::OldPair},
        {"half-way", files::PackPoint::RecordWritten, live / 2, Found::OldPair},
        {"last record", files::PackPoint::RecordWritten, live, Found::OldPair},
        {"flushed", files::PackPoint::NewFilesFlushed, 0, Found::OldPair},
        {"keys in place", files::PackPoint::KeysReplaced, 0, Found::NewPair},
        {"both in place", files::PackPoint::EmployeesReplaced, 0, Found::NewPair},
    };
    for (const Point& p : points) {
        writeOldPair();
        // A true answer shows that the point was reached; a child that never met it would end by
        // itself and give false. The count is compared for RecordWritten alone.
        EXPECT_TRUE(packInChild([&](files::PackPoint point, int32_t count) {
            return point == p.point && (point != files::PackPoint::RecordWritten || count == p.count);
        })) << p.label;
        EXPECT_EQ(checkAfterRecovery(p.label), p.expected) << p.label;
    }
}

TEST_F(PackKillTest, KilledFromOutsideAtRandomMomentsNothingIsLost) {
    for (int delay : {50, 300, 900, 2000, 5000}) {
        writeOldPair();
        // Where the signal lands depends on timing, so neither the answer nor the kind of pair is
        // tested here; the checks inside checkAfterRecovery have to hold either way.
        packInChild({}, delay);
        checkAfterRecovery("after " + std::to_string(delay) + " us");
    }
}

TEST_F(PackKillTest, NotKilledThePackIsComplete) {
    writeOldPair();
    EXPECT_FALSE(packInChild({}));
    EXPECT_EQ(checkAfterRecovery("whole"), Found::NewPair);
}

// The point where a pack has put its new keys in place and not yet its employees, with the next
// start already running: it meets the files held, waits as its policy says (the program's
// locked window), and the pack is killed meanwhile. The start must complete the pack, not take
// the new keys beside the old employees for a size mismatch (the program would rebuild the keys
// from the old file: every deleted employee back, the order lost).
class PackKillStartTest : public PackKillTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PackKillStartTest, AStartWaitingWhileThePackDiesBetweenItsRenamesCompletesIt) {
    if (GetParam()) useDataDirectoryApart();
    writeOldPair();
    const pid_t child = packHeldAt(files::PackPoint::KeysReplaced);
    ASSERT_GT(child, 0);
    // The first failure heard: the kill, then try again.
    policy.answer = [child](const platform::FileFailure& failure) {
        if (failure.result != platform::kLocked) return false;
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
        return true;
    };
    try {
        files::createEmployeeFilesWhenMissing(policy);
        EXPECT_FALSE(files::employeeFileSizesDiffer(policy)) << "no rebuild is due";
    } catch (const std::exception& e) {
        ADD_FAILURE() << "the start did not go through: " << e.what();
    }
    kill(child, SIGKILL);  // whatever happened, the child goes
    waitpid(child, nullptr, 0);
    ASSERT_FALSE(policy.heard.empty());
    EXPECT_EQ(policy.heard[0].result, platform::kLocked);
    EXPECT_EQ(checkPair("start after the kill"), Found::NewPair);
    EXPECT_EQ(files::employeeRecordCount(), static_cast<int32_t>(survivors.size()));
}

// The command line's exports read the same files: before they do, the committed pack is
// completed, waiting a moment for a copy that still holds the new employee file.
TEST_P(PackKillStartTest, TheCommandLineCompletesAPackStoppedBetweenItsRenames) {
    if (GetParam()) useDataDirectoryApart();
    writeOldPair();
    EXPECT_TRUE(packInChild([](files::PackPoint point, int32_t) { return point == files::PackPoint::KeysReplaced; }));
    EXPECT_EQ(files::recoverInterruptedPackWithoutScreen(data.string() + "/"), std::nullopt);
    EXPECT_EQ(checkPair("killed, then the command line"), Found::NewPair);

    writeOldPair();
    const pid_t child = packHeldAt(files::PackPoint::KeysReplaced);
    ASSERT_GT(child, 0);
    std::thread killer([child] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        kill(child, SIGKILL);
    });
    EXPECT_EQ(files::recoverInterruptedPackWithoutScreen(data.string() + "/"), std::nullopt);
    killer.join();
    waitpid(child, nullptr, 0);
    EXPECT_EQ(checkPair("held, killed while the command line waits"), Found::NewPair);
}

INSTANTIATE_TEST_SUITE_P(DataDirectory, PackKillStartTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "ApartFromTheCurrentOne" : "TheCurrentOne"; });

}  // namespace
