// DOS-style record files over POSIX: open with a sharing mode, fixed-size records read and
// written at a current record position, and the DOS result codes.
//
// Result codes: 0 success; the low byte is the I/O result (2 not found, 3 path not found,
// 5 access denied, 100 read past the end, 101 disk full, 150..162 critical-error results);
// a critical error puts its code in the high byte (13 write-protected, 10 write fault,
// 11 read fault, 2 drive not ready). kLocked (-1, all bits set) is a file locked by another
// user through the sharing modes.
#pragma once
#include <cstdint>
#include <span>
#include <string>

namespace platform {

using Result = uint16_t;
constexpr Result kLocked = 0xFFFF;

// The low-byte results this layer gives besides the critical errors.
namespace result {
constexpr Result Ok = 0;
constexpr Result InvalidFunction = 1;   // a bad argument: record size, negative seek, record length
constexpr Result FileNotFound = 2;
constexpr Result PathNotFound = 3;
constexpr Result TooManyOpenFiles = 4;
constexpr Result AccessDenied = 5;      // also a ReadOnly file opened for writing
constexpr Result InvalidHandle = 6;
constexpr Result OutOfMemory = 8;
constexpr Result InvalidAccessCode = 12;  // a sharing mode that is not a DOS one
constexpr Result NotSameDevice = 17;
constexpr Result ReadPastEnd = 100;     // a short read: less than a whole record was left
constexpr Result DiskFull = 101;        // a short write
constexpr Result FileNotOpen = 103;
// A critical error: its DOS code in the high byte, the matching run-time result in the low.
constexpr Result critical(uint8_t code) { return Result((code << 8) | (150 + (code == 13 ? 0 : code))); }
constexpr Result WriteProtected = critical(13);  // 0x0D96
constexpr Result DriveNotReady = critical(2);    // 0x0298
constexpr Result UnknownMedia = critical(7);     // 0x079D
constexpr Result WriteFault = critical(10);      // 0x0AA0
constexpr Result ReadFault = critical(11);       // 0x0BA1
constexpr Result GeneralFailure = critical(12);  // 0x0CA2
}  // namespace result

// DOS sharing modes (access in the low nibble, sharing in the high nibble).
enum SharingMode : uint8_t {
    kCompatibility = 2,         // read/write, compatibility (counts as deny none)
    kWriteDenyAll = 17,         // write access, others denied
    kReadWriteDenyAll = 18,     // read/write, others denied
    kReadDenyWrite = 32,        // read access, others may only read
    kReadWriteDenyWrite = 34,   // read/write, others may only read
    kReadDenyNone = 64,         // read access, others unrestricted
};

// The attribute bits of a directory entry.
namespace attr {
constexpr uint8_t ReadOnly = 0x01, Hidden = 0x02, System = 0x04, VolumeLabel = 0x08, Directory = 0x10, Archive = 0x20;
constexpr uint8_t AnyFile = 0x3F;
}  // namespace attr

class RecordFile {
public:
    RecordFile() = default;
    ~RecordFile();  // closes, releasing its locks
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;
    RecordFile(RecordFile&& other) noexcept;
    RecordFile& operator=(RecordFile&& other) noexcept;

    // Opens an existing file (DOS reset) with the access and sharing of mode. Write access to
    // a ReadOnly file is 5, also for root; a directory is 5; a mode DOS does not know is 12;
    // an open that another open's sharing refuses (or whose sharing refuses another) is
    // kLocked and makes lockedTest() true.
    Result open(const std::string& path, int recordSize, uint8_t mode);
    // Creates or empties the file and opens it read/write (DOS rewrite) with the sharing of
    // mode. An existing file is emptied only after its sharing and ReadOnly checks passed.
    Result create(const std::string& path, int recordSize, uint8_t mode = kCompatibility);
    // Reads or writes one record of recordSize() bytes (the span must be exactly that long,
    // else 1) at the current position and moves on by one. A read that finds less than a
    // whole record is 100: the position stays, the part found is in the record and the rest
    // is zeros. Reading without read access, or writing without write access, is 5. As on DOS,
    // no file reaches 4 GiB: a record that would end beyond it reads as 100, writes as 101.
    Result read(std::span<uint8_t> record);
    Result write(std::span<const uint8_t> record);
    // Several whole records at once from the current position (reads: as many as the buffer
    // holds or the file has left, count telling how many; a part record at the end is not
    // counted and is 0 results; writes: the span must hold whole records). For the commands
    // that read a file once and keep it in memory, and work files written in batches.
    Result readRecords(std::span<uint8_t> buffer, int32_t& count);
    Result writeRecords(std::span<const uint8_t> records);
    Result seek(int32_t recordNumber);  // beyond the end is allowed; negative is 1
    Result truncate();  // cuts the file at the current position
    Result size(int32_t& records);  // whole records in the file
    // The file's length in bytes, part records included: for a reader that must tell a file of
    // whole records from one with bytes appended or cut off.
    Result byteSize(int64_t& bytes);
    // Makes what was written durable: the data reach the disk before flush answers.
    Result flush();
    Result close();     // releases the locks; closing a closed file does nothing
    // Operations on a file that is not open are 103.

    bool isOpen() const { return fd_ >= 0; }
    // Whether path still names the file this one has open: a writer that replaces a file with
    // a finished copy while it holds the old one locked leaves a waiting opener with the old.
    bool isFileAt(const std::string& path) const;
    int32_t position() const { return position_; }
    int recordSize() const { return recordSize_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    int recordSize_ = 128;
    int32_t position_ = 0;
    uint8_t mode_ = kCompatibility;
    bool canRead_ = false, canWrite_ = false;  // the access the open was granted
    std::string path_;

    Result finishOpen(int fd, const std::string& path, int recordSize, uint8_t mode, bool canRead, bool canWrite);
};

// The result code errno gives, for an operation that read (true) or wrote.
Result resultFromErrno(int error, bool reading);

// Erase and rename refuse, as DOS does, a file that is open anywhere (kLocked, this process's
// own opens included: close first). A ReadOnly file is not erased (5); a rename never
// replaces an existing file (5).
Result eraseFile(const std::string& path);
Result renameFile(const std::string& from, const std::string& to);
// Puts from in the place of to in one step, replacing to if it exists, and makes the change of
// the directory durable. Unlike renameFile it neither refuses open files nor keeps to: it is
// for a program replacing its own data file with a finished copy while it holds both open, so
// that a crash leaves either the old file or the new one under the name.
Result replaceFile(const std::string& from, const std::string& to);
// DOS attributes: ReadOnly is the absence of every write permission bit; a file is Archive,
// a directory Directory, a name beginning with a dot Hidden.
Result getAttributes(const std::string& path, uint8_t& attributes);
// Setting the attributes without ReadOnly adds the owner's write bit; with it, removes all.
Result setAttributes(const std::string& path, uint8_t attributes);
bool fileExists(const std::string& path);  // an entry that is not a directory

// Why the last file operation of this process was refused with 5, where the file's own
// ReadOnly attribute is not the reason: a permission the mode bits or the directory deny, a
// symbolic link where the program writes (it never writes through one, so that nobody who can
// write in a shared directory can make another user's run overwrite that user's files), or a
// name that is a directory, a pipe or a device where a data file is expected. Every call above
// sets it; None for any other result.
enum class Denial : uint8_t { None, ReadOnlyFile, FilePermission, DirectoryPermission, SymbolicLink, Directory, NotRegularFile };
struct DenialDetail {
    Denial kind = Denial::None;
    std::string path;  // the file, or for DirectoryPermission the directory
};
const DenialDetail& lastDenial();

// The seam of the kill tests: the process kills itself with SIGKILL as it starts its file
// operation number n (any call above, counted from this call: 1 is the next), so that a test
// can stop it between any two of its steps. 0 (the default) never does.
void killAtOperation(long n);
long operationsStarted();  // calls above since the last killAtOperation

// True when the last file operation of this process (any call above) was refused by sharing:
// the DOS extended error 32, class 10. Ask right after the failed call; the next call clears it.
bool lockedTest();
// The file that the last refused open, erase or rename named (kept until the next refusal).
std::string lockedFilePath();
// The file that the last file operation of this process found the disk full on (a write, a
// truncate, a flush or a close answered DiskFull); empty after any other result.
const std::string& diskFullPath();

}  // namespace platform
