// Sharing modes between real processes: a child holds an open, the parent tries another.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "platform/record_file.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

// A child process holding one open of a file until it is told to close it or to go.
class HolderProcess {
public:
    // Two pipes join the processes: "up" carries the open's result and the echoes to the parent,
    // "down" carries commands to the child. The parent waits for the result, so when the
    // constructor returns the child either holds the file or has been refused.
    HolderProcess(const std::string& path, uint8_t mode) {
        int up[2], down[2];
        // Without pipes there is no child: pid_ stays -1 and the result stays 0xEEEE, so a test
        // that asserts a result of 0 stops there.
        if (pipe(up) != 0 || pipe(down) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            ::close(up[0]);
            ::close(down[1]);
            // Opened after the fork, so the open belongs to the child alone and the parent has no
            // descriptor that shares it.
            RecordFile file;
            Result result = file.open(path, 1, mode);
            (void)!::write(up[1], &result, sizeof result);
            char command = 0;
            // Each command is echoed once it has been carried out, which tells the parent that the
            // close is done. The loop ends when read() returns 0, after the parent has closed its
            // end of the pipe.
            while (::read(down[0], &command, 1) == 1) {
                if (command == 'c') file.close();
                (void)!::write(up[1], &command, 1);
            }
            // Leaves without running the destructors and exit handlers of the test program that
            // the fork copied. The kernel closes what is still open, and the locks go with it.
            _exit(0);
        }
        ::close(up[1]);
        ::close(down[0]);
        fromChild_ = up[0];
        toChild_ = down[1];
        // A child that ended before it could report gives a short read, which must not pass for a
        // result.
        if (::read(fromChild_, &result_, sizeof result_) != sizeof result_) result_ = 0xEEEE;
    }
    ~HolderProcess() {
        // The pipe has to be closed before the wait: its end is what makes the child leave its
        // loop, and waiting first would block for good. After the wait the child's locks are gone,
        // so the next holder starts with a free file.
        if (toChild_ >= 0) ::close(toChild_);
        if (fromChild_ >= 0) ::close(fromChild_);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    Result openResult() const { return result_; }
    // Returns only after the echo, which the child sends after its close, so a following open
    // cannot run ahead of the release. The child itself lives on. It returns void because
    // ASSERT_EQ may only be used in such a function.
    void closeFile() {
        char command = 'c';
        ASSERT_EQ(::write(toChild_, &command, 1), 1);
        ASSERT_EQ(::read(fromChild_, &command, 1), 1);
    }

private:
    pid_t pid_ = -1;
    int fromChild_ = -1, toChild_ = -1;
    Result result_ = 0xEEEE;
};

// The order must match the rows and columns of kAllowed, since one index serves both.
constexpr std::array<uint8_t, 6> kModes = {kCompatibility, kWriteDenyAll,        kReadWriteDenyAll,
                                           kReadDenyWrite, kReadWriteDenyWrite, kReadDenyNone};

// DOS's answer for a second open (column) while another holds the first (row), worked out from
// access and sharing: 2 rw/none, 17 w/all, 18 rw/all, 32 r/write, 34 rw/write, 64 r/none.
//                                         2      17     18     32     34     64
constexpr bool kAllowed[6][6] = {/*  2 */ {true,  false, false, false, false, true},
                                 /* 17 */ {false, false, false, false, false, false},
                                 /* 18 */ {false, false, false, false, false, false},
                                 /* 32 */ {false, false, false, true,  false, true},
                                 /* 34 */ {false, false, false, false, false, true},
                                 /* 64 */ {true,  false, false, true,  true,  true}};

class Sharing : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        writeBytes("TERVA.EMP", {1, 2, 3, 4});
    }
};

}  // namespace

TEST_F(Sharing, SecondOpenFollowsTheDosTable) {
    for (size_t first = 0; first < kModes.size(); ++first) {
        // One holder serves a whole row, and each second open ends with its round, so that it
        // cannot disturb the next column. For example 32 then 34 is refused because the first
        // denies the writing that the second wants, and 2 then 32 because the second denies the
        // writing that the first already has.
        HolderProcess holder(path("TERVA.EMP"), kModes[first]);
        ASSERT_EQ(holder.openResult(), 0) << "first open, mode " << int(kModes[first]);
        for (size_t second = 0; second < kModes.size(); ++second) {
            RecordFile file;
            Result result = file.open(path("TERVA.EMP"), 1, kModes[second]);
            SCOPED_TRACE(testing::Message() << "mode " << int(kModes[first]) << " then " << int(kModes[second]));
            if (kAllowed[first][second]) {
                EXPECT_EQ(result, 0);
                EXPECT_FALSE(lockedTest());
            } else {
                EXPECT_EQ(result, kLocked);
                EXPECT_TRUE(lockedTest());
                EXPECT_FALSE(file.isOpen());
            }
        }
    }
}

// What another copy of the program sees and shows is four marker bytes at 2^62, each taken and
// probed on its own: an open's marks are seen byte by byte, and a single mark refuses exactly
// the opens it is to refuse (bytes: 0 holds read, 1 holds write, 2 denies read, 3 denies write).
TEST_F(Sharing, TheMarkersAreSeenAndHeededOneByteAtATime) {
    // Far behind the file's data; a lock may cover bytes past the end of a file, so the four data
    // bytes stay as they are.
    constexpr off_t kBase = off_t(1) << 62;
    // The two columns follow from each other. kReadDenyWrite reads and denies writing, so it takes
    // bytes 0 and 3; it is refused by another's byte 1, a writer, or byte 2, someone who denies
    // reading. Another reader, or another that denies writing, does not stand in its way.
    const struct {
        uint8_t mode;
        std::array<bool, 4> marks;    // what the open takes
        std::array<bool, 4> refusal;  // which single mark of another refuses it
    } cases[] = {
        {kCompatibility, {true, true, false, false}, {false, false, true, true}},
        {kWriteDenyAll, {false, true, true, true}, {true, true, false, true}},
        {kReadWriteDenyAll, {true, true, true, true}, {true, true, true, true}},
        {kReadDenyWrite, {true, false, false, true}, {false, true, true, false}},
        {kReadWriteDenyWrite, {true, true, false, true}, {false, true, true, true}},
        {kReadDenyNone, {true, false, false, false}, {false, false, true, false}},
    };
    // Works on one marker byte. F_OFD_GETLK gives back the type of a lock in the way, or F_UNLCK
    // if there is none; F_OFD_SETLK gives back the type that was set; a failed call gives -1.
    auto byteLock = [&](int fd, short type, int command, int byte) {
        // Must be zeroed: the F_OFD commands require l_pid to be 0.
        struct flock lock {};
        lock.l_type = type;
        lock.l_whence = SEEK_SET;
        lock.l_start = kBase + byte;
        lock.l_len = 1;
        return fcntl(fd, command, &lock) == 0 ? lock.l_type : short(-1);
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << int(c.mode));
        {
            RecordFile file;
            ASSERT_EQ(file.open(path("TERVA.EMP"), 1, c.mode), 0);
            // These locks belong to the open file description, so a separate open() conflicts with
            // the RecordFile even in the same process. The probe asks for a write lock because
            // that clashes with read and write locks alike.
            const int peer = ::open(path("TERVA.EMP").c_str(), O_RDONLY);
            for (int byte = 0; byte < 4; ++byte)
                EXPECT_EQ(byteLock(peer, F_WRLCK, F_OFD_GETLK, byte) != F_UNLCK, c.marks[byte]) << "byte " << byte;
            ::close(peer);
        }
        for (int byte = 0; byte < 4; ++byte) {
            // Opened anew for each byte, so that closing it drops the mark and just one is set at
            // a time. The descriptor is read-only, which allows no more than a read lock; that
            // alone must be enough to refuse the open.
            const int peer = ::open(path("TERVA.EMP").c_str(), O_RDONLY);
            ASSERT_EQ(byteLock(peer, F_RDLCK, F_OFD_SETLK, byte), F_RDLCK);
            RecordFile file;
            EXPECT_EQ(file.open(path("TERVA.EMP"), 1, c.mode), c.refusal[byte] ? kLocked : 0) << "byte " << byte;
            ::close(peer);
        }
    }
}

TEST_F(Sharing, ClosingReleasesTheLocks) {
    HolderProcess holder(path("TERVA.EMP"), kReadWriteDenyAll);
    ASSERT_EQ(holder.openResult(), 0);
    RecordFile file;
    EXPECT_EQ(file.open(path("TERVA.EMP"), 1, kReadDenyNone), kLocked);
    // The holder process is still running here, so it is the close, not the end of the process,
    // that frees the file. The RecordFile that was refused can be used again at once.
    holder.closeFile();
    EXPECT_EQ(file.open(path("TERVA.EMP"), 1, kReadDenyNone), 0);
    EXPECT_FALSE(lockedTest());
}

TEST_F(Sharing, TheLockedTestAnswersForTheLastCallOnly) {
    // One byte is enough for both kinds of answer: the first read takes it and succeeds, the
    // second finds the end. Each comes right after a refused open, to show that success and an
    // unrelated failure both reset the locked test.
    writeBytes("TERVA.KEY", {5});
    RecordFile other;
    ASSERT_EQ(other.open(path("TERVA.KEY"), 1, kReadDenyNone), 0);
    HolderProcess holder(path("TERVA.EMP"), kReadWriteDenyAll);
    RecordFile file;
    ASSERT_EQ(file.open(path("TERVA.EMP"), 1, kReadDenyNone), kLocked);
    EXPECT_TRUE(lockedTest());
    EXPECT_TRUE(lockedTest());  // asking does not clear it
    std::vector<uint8_t> byte(1);
    EXPECT_EQ(other.read(byte), 0);
    EXPECT_FALSE(lockedTest());
    ASSERT_EQ(file.open(path("TERVA.EMP"), 1, kReadDenyNone), kLocked);
    EXPECT_EQ(other.read(byte), result::ReadPastEnd);  // a failure of another kind
    EXPECT_FALSE(lockedTest());
}

TEST_F(Sharing, OpensInOneProcessAreJudgedAlikeAndGoWithTheirObject) {
    RecordFile reader;
    ASSERT_EQ(reader.open(path("TERVA.EMP"), 1, kReadDenyWrite), 0);
    RecordFile writer;
    EXPECT_EQ(writer.open(path("TERVA.EMP"), 1, kWriteDenyAll), kLocked);
    // The one open passes from reader to moved and then to gone, whose destructor ends it. The
    // same request by writer is therefore refused twice and granted once.
    RecordFile moved = std::move(reader);
    EXPECT_FALSE(reader.isOpen());
    EXPECT_EQ(writer.open(path("TERVA.EMP"), 1, kWriteDenyAll), kLocked);  // the move kept the lock
    { RecordFile gone = std::move(moved); }
    EXPECT_EQ(writer.open(path("TERVA.EMP"), 1, kWriteDenyAll), 0);
}

TEST_F(Sharing, CreateOverAHeldFileIsRefusedAndLeavesItWhole) {
    HolderProcess holder(path("TERVA.EMP"), kReadDenyWrite);
    ASSERT_EQ(holder.openResult(), 0);
    RecordFile file;
    // Creating empties a file, so the locks have to be settled before it is cut; the four bytes
    // compared below would be lost otherwise.
    EXPECT_EQ(file.create(path("TERVA.EMP"), 1, kReadWriteDenyAll), kLocked);
    EXPECT_TRUE(lockedTest());
    EXPECT_EQ(readBytes("TERVA.EMP"), (std::vector<uint8_t>{1, 2, 3, 4}));
}

TEST_F(Sharing, EraseAndRenameWaitUntilNobodyHoldsTheFile) {
    // This mode denies others nothing, yet it is enough to stop both calls. Plain unlink() and
    // rename() on Linux would succeed on an open file.
    HolderProcess holder(path("TERVA.EMP"), kReadDenyNone);
    ASSERT_EQ(holder.openResult(), 0);
    EXPECT_EQ(eraseFile(path("TERVA.EMP")), kLocked);
    EXPECT_TRUE(lockedTest());
    EXPECT_EQ(renameFile(path("TERVA.EMP"), path("OTHER.EMP")), kLocked);
    EXPECT_TRUE(fileExists(path("TERVA.EMP")));
    holder.closeFile();
    EXPECT_EQ(renameFile(path("TERVA.EMP"), path("OTHER.EMP")), 0);
    EXPECT_FALSE(lockedTest());
    EXPECT_EQ(eraseFile(path("OTHER.EMP")), 0);
    EXPECT_FALSE(fileExists(path("OTHER.EMP")));
}

TEST_F(Sharing, ModesDosDoesNotKnowAreInvalidAccess) {
    RecordFile file;
    // The low four bits are the access, 0 to 2 in the modes used above, and the high four the
    // sharing, up to 4 there. 0x03 and 0x0F go past the first, 0x52 and 0x72 past the second.
    for (uint8_t mode : {uint8_t(0x03), uint8_t(0x0F), uint8_t(0x52), uint8_t(0x72)})
        EXPECT_EQ(file.open(path("TERVA.EMP"), 1, mode), result::InvalidAccessCode) << int(mode);
    // The mode is judged before the file system is touched, so no empty file is left behind.
    EXPECT_EQ(file.create(path("NEW.TMP"), 1, 0x62), result::InvalidAccessCode);
    EXPECT_FALSE(fileExists(path("NEW.TMP")));
}

// Two processes racing for conflicting opens must never hold them at the same time: each
// holder proves it is alone by creating a marker file exclusively while it holds the open.
TEST_F(Sharing, RacingConflictingOpensNeverBothSucceed) {
    const std::string marker = path("marker");
    constexpr int kOverlapped = 1, kNeverHeld = 2;
    auto race = [&](uint8_t mode) -> pid_t {
        pid_t pid = fork();
        if (pid != 0) return pid;
        int overlaps = 0, held = 0;
        auto stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < stopAt) {
            RecordFile file;
            if (file.open(path("TERVA.EMP"), 1, mode) != 0) continue;
            ++held;
            // O_EXCL makes the creation fail if the marker exists, which means that the other
            // process is inside its own hold at this moment.
            int fd = ::open(marker.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
            if (fd < 0) {
                ++overlaps;
                continue;
            }
            // Stretches the hold, so that an overlap has time to be seen.
            std::this_thread::sleep_for(std::chrono::microseconds(50));
            ::close(fd);
            // The marker must go before the RecordFile does, at the end of the round. The other
            // way round, the other process could open the file rightly, still find the marker and
            // count a false overlap.
            unlink(marker.c_str());
        }
        _exit(overlaps > 0 ? kOverlapped : held == 0 ? kNeverHeld : 0);
    };
    const std::pair<uint8_t, uint8_t> pairs[] = {
        {kReadWriteDenyAll, kReadWriteDenyAll}, {kReadDenyWrite, kCompatibility}, {kReadDenyNone, kWriteDenyAll}};
    for (auto [a, b] : pairs) {
        // Both are started before either is waited for, or there would be no race.
        pid_t first = race(a), second = race(b);
        int firstStatus = -1, secondStatus = -1;
        waitpid(first, &firstStatus, 0);
        waitpid(second, &secondStatus, 0);
        SCOPED_TRACE(testing::Message() << "modes " << int(a) << " and " << int(b));
        ASSERT_TRUE(WIFEXITED(firstStatus) && WIFEXITED(secondStatus));
        EXPECT_NE(WEXITSTATUS(firstStatus), kOverlapped);
        EXPECT_NE(WEXITSTATUS(secondStatus), kOverlapped);
        // A busy machine may starve one of them, but not both.
        EXPECT_FALSE(WEXITSTATUS(firstStatus) == kNeverHeld && WEXITSTATUS(secondStatus) == kNeverHeld);
    }
}
