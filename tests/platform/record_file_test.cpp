// Record files: records at their offsets, short reads, access, ReadOnly and result codes.
#include <fcntl.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/directory.h"
#include "platform/record_file.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

// One repeated byte per record, so a record written at the wrong offset shows in the byte
// comparison. The default of 4 is the record size of the files it fills or is compared with.
std::vector<uint8_t> record(uint8_t fill, size_t size = 4) { return std::vector<uint8_t>(size, fill); }

class RecordFiles : public PlatformTest {};

}  // namespace

// Positions count records, not bytes: with a record size of 4, record n starts at byte n * 4. Two
// writes move the position from 0 to 2, seek(4) goes to byte 16, and the write there leaves the
// position at 5. Records 2 and 3, bytes 8 to 15, are never written.
TEST_F(RecordFiles, RecordsLandAtTheirOffsets) {
    RecordFile file;
    ASSERT_EQ(file.create(path("TERVA.KEY"), 4, kReadWriteDenyAll), 0);
    EXPECT_EQ(file.write(record(0xA1)), 0);
    EXPECT_EQ(file.write(record(0xB2)), 0);
    EXPECT_EQ(file.seek(4), 0);  // beyond the end: the gap reads as zeros on disk
    EXPECT_EQ(file.write(std::vector<uint8_t>{1, 2, 3, 4}), 0);
    EXPECT_EQ(file.position(), 5);
    // Going back overwrites in place: bytes 4 to 7 change from B2 to C3 and the file keeps its 20
    // bytes.
    EXPECT_EQ(file.seek(1), 0);
    EXPECT_EQ(file.write(record(0xC3)), 0);
    EXPECT_EQ(file.close(), 0);
    EXPECT_EQ(readBytes("TERVA.KEY"), (std::vector<uint8_t>{0xA1, 0xA1, 0xA1, 0xA1, 0xC3, 0xC3, 0xC3, 0xC3,
                                                            0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4}));

    // The same object is used again after its close. The size comes back through the argument in
    // records, 20 bytes / 4 = 5, while the return value stays free for the result code.
    ASSERT_EQ(file.open(path("TERVA.KEY"), 4, kReadDenyNone), 0);
    int32_t records = 0;
    EXPECT_EQ(file.size(records), 0);
    EXPECT_EQ(records, 5);
    std::vector<uint8_t> got(4);
    EXPECT_EQ(file.seek(4), 0);
    EXPECT_EQ(file.read(got), 0);
    EXPECT_EQ(got, (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(file.position(), 5);
}

TEST_F(RecordFiles, AShortReadIs100AndTakesNothingPastTheEnd) {
    writeBytes("TERVA.EMP", {1, 1, 1, 1, 2, 2, 2, 2, 9, 9});  // two records and a stray half
    RecordFile file;
    ASSERT_EQ(file.open(path("TERVA.EMP"), 4, kReadDenyWrite), 0);
    // Starts at -1 so that a call which reports success without setting the count is noticed. Ten
    // bytes hold two whole records; the stray half is not counted.
    int32_t records = -1;
    EXPECT_EQ(file.size(records), 0);
    EXPECT_EQ(records, 2);
    // Filled with 0x55 so that zeros can only come from the read. Record 2 starts at byte 8, where
    // two bytes are left: they come first, the rest of the buffer is cleared, and the position
    // stays at 2 instead of moving to 3.
    std::vector<uint8_t> got = record(0x55);
    ASSERT_EQ(file.seek(2), 0);
    EXPECT_EQ(file.read(got), result::ReadPastEnd);
    EXPECT_EQ(got, (std::vector<uint8_t>{9, 9, 0, 0}));
    EXPECT_EQ(file.position(), 2);
    // Record 7 would start at byte 28, wholly past the 10 bytes. The seek is still accepted; it is
    // the read that reports the end, with the whole buffer cleared.
    ASSERT_EQ(file.seek(7), 0);
    got = record(0x55);
    EXPECT_EQ(file.read(got), result::ReadPastEnd);
    EXPECT_EQ(got, record(0));
}

TEST_F(RecordFiles, ARecordNumberFromADamagedFileCannotGrowTheFileBeyond4GiB) {
    writeBytes("TERVA.EMP", std::vector<uint8_t>(786 * 2, 7));
    RecordFile file;
    ASSERT_EQ(file.open(path("TERVA.EMP"), 786, kReadWriteDenyAll), 0);
    std::vector<uint8_t> buffer(786, 0x55);
    // Record 5464334 starts at byte 5464334 * 786 = 4294966524, which is 772 bytes below 4 GiB,
    // and its 786 bytes end 14 past it. The record before it would still fit. 0x7FFFFFFF gives an
    // offset that 32-bit arithmetic cannot hold, so a wrapped product would land inside the file.
    const int32_t farRecords[] = {0x7FFFFFFF, 5464334 /* the first that ends past 4 GiB */};
    for (int32_t recordNumber : farRecords) {
        // The limit applies to the write, not to the seek. Neither the refused write nor the short
        // read moves the position, so it can be compared after both.
        ASSERT_EQ(file.seek(recordNumber), 0);
        EXPECT_EQ(file.write(buffer), result::DiskFull) << recordNumber;
        EXPECT_EQ(file.read(buffer), result::ReadPastEnd) << recordNumber;
        EXPECT_EQ(buffer, std::vector<uint8_t>(786, 0));
        EXPECT_EQ(file.position(), recordNumber);
    }
    file.close();
    EXPECT_EQ(std::filesystem::file_size(path("TERVA.EMP")), 786u * 2);  // never read a huge file back

    // The largest record number with one-byte records: the position must not run over.
    ASSERT_EQ(file.open(path("TERVA.EMP"), 1, kReadWriteDenyAll), 0);
    // Byte 2147483647 is well below 4 GiB, so the offset alone would not rule this write out. A
    // success would have to leave the position at 0x80000000, which a signed 32-bit number cannot
    // hold, so the write gives DiskFull and the position stays.
    ASSERT_EQ(file.seek(0x7FFFFFFF), 0);
    std::vector<uint8_t> byte(1, 1);
    EXPECT_EQ(file.write(byte), result::DiskFull);
    EXPECT_EQ(file.read(byte), result::ReadPastEnd);
    EXPECT_EQ(file.position(), 0x7FFFFFFF);
}

TEST_F(RecordFiles, TruncateCutsAtThePosition) {
    writeBytes("TERVA.KEY", {1, 1, 2, 2, 3, 3});
    RecordFile file;
    ASSERT_EQ(file.open(path("TERVA.KEY"), 2, kReadWriteDenyAll), 0);
    // Record 1 of a file with 2-byte records starts at byte 2, so the cut keeps record 0 and drops
    // records 1 and 2. The size is asked while the file is still open, the bytes are compared
    // after the close.
    ASSERT_EQ(file.seek(1), 0);
    EXPECT_EQ(file.truncate(), 0);
    int32_t records = 0;
    EXPECT_EQ(file.size(records), 0);
    EXPECT_EQ(records, 1);
    file.close();
    EXPECT_EQ(readBytes("TERVA.KEY"), (std::vector<uint8_t>{1, 1}));
}

TEST_F(RecordFiles, CreateEmptiesAnExistingFile) {
    writeBytes("TERVA.TMP", {7, 7, 7});
    RecordFile file;
    ASSERT_EQ(file.create(path("TERVA.TMP"), 13, kReadWriteDenyAll), 0);
    // The three old bytes are less than one record of 13, so the size would be 0 records even if
    // they were still there. It is the comparison of the bytes below that proves the file was
    // emptied.
    int32_t records = -1;
    EXPECT_EQ(file.size(records), 0);
    EXPECT_EQ(records, 0);
    EXPECT_TRUE(readBytes("TERVA.TMP").empty());
}

TEST_F(RecordFiles, AccessIsThatOfTheMode) {
    writeBytes("TERVA.EMP", {1, 2, 3, 4});
    std::vector<uint8_t> buffer(4);
    RecordFile file;
    ASSERT_EQ(file.open(path("TERVA.EMP"), 4, kReadDenyNone), 0);
    EXPECT_EQ(file.write(buffer), result::AccessDenied);
    EXPECT_EQ(file.truncate(), result::AccessDenied);
    // No close comes before this: opening an object that is in use gives up its earlier open
    // first. That open would otherwise refuse a deny-all mode, even within one process.
    ASSERT_EQ(file.open(path("TERVA.EMP"), 4, kWriteDenyAll), 0);
    EXPECT_EQ(file.read(buffer), result::AccessDenied);
    // The refused read left the position at 0, so this write replaces the file's only record.
    EXPECT_EQ(file.write(record(8)), 0);
    file.close();
    EXPECT_EQ(readBytes("TERVA.EMP"), record(8));
}

// Linux lets root write to a file that has no write bits, so under root the refusals here cannot
// come from the kernel's permission check; the file functions have to look at the attribute
// themselves.
TEST_F(RecordFiles, ReadOnlyIsHonouredEvenForRoot) {
    writeBytes("TERVA.BUS", {1, 2, 3, 4});
    // Starts with write bits for owner and group, so that the way there and back shows: 0664
    // becomes 0444 with ReadOnly set, and 0644, not 0664, once it is cleared.
    chmod(path("TERVA.BUS").c_str(), 0664);
    ASSERT_EQ(setAttributes(path("TERVA.BUS"), attr::ReadOnly | attr::Archive), 0);
    EXPECT_EQ(permissions("TERVA.BUS"), 0444u);  // every write bit gone
    uint8_t attributes = 0;
    EXPECT_EQ(getAttributes(path("TERVA.BUS"), attributes), 0);
    EXPECT_EQ(attributes, attr::ReadOnly | attr::Archive);

    RecordFile file;
    // Each of these modes asks for write access, kCompatibility included, and is refused.
    // kReadDenyNone asks for reading alone and opens the same file below.
    for (uint8_t mode : {kCompatibility, kWriteDenyAll, kReadWriteDenyAll, kReadWriteDenyWrite})
        EXPECT_EQ(file.open(path("TERVA.BUS"), 4, mode), result::AccessDenied) << int(mode);
    EXPECT_EQ(file.create(path("TERVA.BUS"), 4), result::AccessDenied);
    EXPECT_EQ(eraseFile(path("TERVA.BUS")), result::AccessDenied);
    // A create that goes through empties the file, so its refusal must come before anything is cut
    // off.
    EXPECT_EQ(readBytes("TERVA.BUS"), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(file.open(path("TERVA.BUS"), 4, kReadDenyNone), 0);
    file.close();

    ASSERT_EQ(setAttributes(path("TERVA.BUS"), attr::Archive), 0);
    EXPECT_EQ(permissions("TERVA.BUS"), 0644u);  // the owner's write bit only
    EXPECT_EQ(getAttributes(path("TERVA.BUS"), attributes), 0);
    EXPECT_EQ(attributes, attr::Archive);
    EXPECT_EQ(file.open(path("TERVA.BUS"), 4, kWriteDenyAll), 0);
}

TEST_F(RecordFiles, FailedOpensGiveTheDosResults) {
    writeBytes("PLAIN", {});
    std::filesystem::create_directory(path("SUB"));
    struct Case {
        std::string name;
        uint8_t mode;
        Result expected;
    };
    // A missing name in an existing directory is FileNotFound; a missing directory, or a plain
    // file in a directory's place, is PathNotFound. A directory is refused even for reading,
    // although open() on Linux would hand out a read-only descriptor for one.
    const Case cases[] = {
        {"MISSING.LOC", kReadDenyNone, result::FileNotFound},
        {"NODIR/STORE.LOC", kReadDenyNone, result::PathNotFound},
        {"PLAIN/STORE.LOC", kReadDenyNone, result::PathNotFound},
        {"SUB", kReadDenyNone, result::AccessDenied},
        {"SUB", kCompatibility, result::AccessDenied},
    };
    RecordFile file;
    for (const Case& c : cases) {
        EXPECT_EQ(file.open(path(c.name), 8216, c.mode), c.expected) << c.name;
        EXPECT_FALSE(file.isOpen());
        // These failures have nothing to do with sharing, so the locked test must not answer yes
        // for them.
        EXPECT_FALSE(lockedTest());
    }
    EXPECT_EQ(file.create(path("NODIR/TERVA.TMP"), 13), result::PathNotFound);
    EXPECT_EQ(file.create(path("SUB"), 13), result::AccessDenied);
    // PLAIN exists and can be read; it is the record size of 0 that is refused, since offsets and
    // record counts need a size to multiply and divide by.
    EXPECT_EQ(file.open(path("PLAIN"), 0, kReadDenyNone), result::InvalidFunction);
}

TEST_F(RecordFiles, MisuseIsAResultNeverAFault) {
    RecordFile file;
    std::vector<uint8_t> buffer(4);
    // An object that was never opened answers FileNotOpen to each call that needs a file. Only
    // close() succeeds, so a caller may close without asking first whether the open worked.
    EXPECT_EQ(file.read(buffer), result::FileNotOpen);
    EXPECT_EQ(file.write(buffer), result::FileNotOpen);
    EXPECT_EQ(file.seek(0), result::FileNotOpen);
    EXPECT_EQ(file.truncate(), result::FileNotOpen);
    int32_t records = 9;
    EXPECT_EQ(file.size(records), result::FileNotOpen);
    EXPECT_EQ(file.close(), 0);

    ASSERT_EQ(file.create(path("TERVA.ERR"), 4), 0);
    // A buffer must be exactly one record long: 5 bytes against a record size of 4 are refused
    // both ways, and so is a negative record number. None of the three moves the position from 0.
    std::vector<uint8_t> wrongSize(5);
    EXPECT_EQ(file.write(wrongSize), result::InvalidFunction);
    EXPECT_EQ(file.read(wrongSize), result::InvalidFunction);
    EXPECT_EQ(file.seek(-1), result::InvalidFunction);
    EXPECT_EQ(file.position(), 0);
}

TEST_F(RecordFiles, RenameNeverReplacesAFile) {
    writeBytes("A.LOC", {1});
    writeBytes("B.LOC", {2});
    // The rename() call of POSIX replaces an existing target silently. Here the target must be
    // refused, with both files keeping their bytes.
    EXPECT_EQ(renameFile(path("A.LOC"), path("B.LOC")), result::AccessDenied);
    EXPECT_EQ(readBytes("A.LOC"), std::vector<uint8_t>{1});
    EXPECT_EQ(readBytes("B.LOC"), std::vector<uint8_t>{2});
    EXPECT_EQ(renameFile(path("MISSING.LOC"), path("C.LOC")), result::FileNotFound);
    EXPECT_EQ(renameFile(path("A.LOC"), path("NODIR/C.LOC")), result::PathNotFound);
    EXPECT_EQ(renameFile(path("A.LOC"), path("C.LOC")), 0);
    EXPECT_EQ(readBytes("C.LOC"), std::vector<uint8_t>{1});
    EXPECT_EQ(eraseFile(path("A.LOC")), result::FileNotFound);
    EXPECT_EQ(eraseFile(path("NODIR/A.LOC")), result::PathNotFound);
}

TEST(ResultCodes, ComeFromErrnoAsDocumented) {
    struct Case {
        int error;
        bool reading;
        Result expected;  // high byte: critical error code; low byte: I/O result
    };
    // The two bytes are read apart: 0x0BA1 is critical error 0x0B with result 0xA1 = 161. EIO
    // appears twice because its result depends on the direction, 161 when reading and 160 when
    // writing.
    const Case cases[] = {
        {0, true, 0},
        {ENOENT, true, 2},
        {ENOTDIR, true, 3},
        {EACCES, false, 5},
        {EPERM, false, 5},
        {ENOSPC, false, 101},
        {EDQUOT, false, 101},
        {EROFS, false, 0x0D96},     // write-protected, 150
        {EIO, true, 0x0BA1},        // read fault, 161
        {EIO, false, 0x0AA0},       // write fault, 160
        {ENXIO, true, 0x0298},      // drive not ready, 152
        {ENODEV, true, 0x0298},
        {ESTALE, false, 0x0298},
        {EHOSTDOWN, false, 0x0298},
        {ETIMEDOUT, true, 0x0298},
        {EOVERFLOW, true, 0x0CA2},  // anything else: general failure, 162
    };
    for (const Case& c : cases)
        EXPECT_EQ(resultFromErrno(c.error, c.reading), c.expected) << "errno " << c.error << " reading " << c.reading;
    for (const Case& c : cases) {
        // Results without a critical error code are plain ones such as 2 or 101. For the rest the
        // low byte must lie within 150 to 162, as in 0x0298, where 0x98 is 152.
        if ((c.expected >> 8) == 0) continue;
        EXPECT_GE(c.expected & 0xFF, 150);
        EXPECT_LE(c.expected & 0xFF, 162);
    }
}

TEST_F(RecordFiles, NoDescriptorOutlivesItsFile) {
    auto openDescriptors = [] {
        // The iterator needs a descriptor of its own while it walks the directory. It is counted
        // both before and after, so the two counts can still be compared.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator{});
    };
    writeBytes("TERVA.BUS", {1, 2});
    std::filesystem::create_directory(path("SUB"));
    const auto before = openDescriptors();
    {
        // The inner block ends the life of both objects before the second count. Within it come
        // the ways out on which a descriptor could be left behind: refusals by lock, a refused
        // directory, a reopen, and two directory searches whose results do not matter.
        RecordFile held;
        ASSERT_EQ(held.open(path("TERVA.BUS"), 1, kReadWriteDenyAll), 0);
        RecordFile refused;
        EXPECT_EQ(refused.open(path("TERVA.BUS"), 1, kReadDenyNone), kLocked);
        EXPECT_EQ(refused.create(path("TERVA.BUS"), 1), kLocked);
        EXPECT_EQ(refused.open(path("SUB"), 1, kReadDenyNone), result::AccessDenied);
        EXPECT_EQ(eraseFile(path("TERVA.BUS")), kLocked);
        ASSERT_EQ(refused.create(path("TERVA.TMP"), 1), 0);
        ASSERT_EQ(refused.open(path("TERVA.TMP"), 1, kReadDenyNone), 0);  // reopening closes the first
        searchDirectory(dir_, "*.*", attr::AnyFile);
        findFileAnyCase(dir_, "terva.tmp");
    }
    EXPECT_EQ(openDescriptors(), before);
}

// A file is opened without blocking, so that a pipe of its name cannot hold the program up, and
// then blocks like any file: no status flag is left on its descriptor, whichever way it opened.
TEST_F(RecordFiles, AnOpenedFileKeepsNoStatusFlag) {
    auto statusFlagsOf = [](const std::string& file) -> long {
        for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code error;
            // The link in /proc holds the resolved path, which is why the callers pass a canonical
            // one; a path through a symbolic link would match nothing.
            if (std::filesystem::read_symlink(entry.path(), error) != std::filesystem::path(file)) continue;
            std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().string());
            // The word after "flags:" is an octal number, hence base 8.
            for (std::string word; info >> word;)
                if (word == "flags:" && info >> word) return std::stol(word, nullptr, 8);
        }
        // No descriptor of that file was found. Callers assert that the value is not negative
        // before they test bits, so a missing descriptor is told apart from a flag left set.
        return -1;
    };
    // Beside the access mode and close-on-exec, which the descriptor is to keep.
    constexpr long kStatusFlags = O_NONBLOCK | O_APPEND | O_ASYNC | O_DIRECT | O_NOATIME;
    writeBytes("TERVA.EMP", {1, 2, 3, 4});
    for (uint8_t mode : {kReadDenyNone, kReadDenyWrite, kReadWriteDenyAll, kWriteDenyAll}) {
        // Declared inside the loop so that it is closed before the next round; a deny-all mode
        // could not be opened beside it.
        RecordFile file;
        ASSERT_EQ(file.open(path("TERVA.EMP"), 1, mode), 0);
        const long flags = statusFlagsOf(std::filesystem::canonical(path("TERVA.EMP")).string());
        ASSERT_GE(flags, 0) << "mode " << int(mode);
        EXPECT_EQ(flags & kStatusFlags, 0) << "mode " << int(mode);
    }
    RecordFile created;
    ASSERT_EQ(created.create(path("TERVA.TMP"), 1), 0);
    const long flags = statusFlagsOf(std::filesystem::canonical(path("TERVA.TMP")).string());
    ASSERT_GE(flags, 0);
    EXPECT_EQ(flags & kStatusFlags, 0);
}
