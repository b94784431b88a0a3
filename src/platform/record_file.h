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

    // Opens an existing file (DOS reset) with the access and sharing of mode.
    Result open(const std::string& path, int recordSize, uint8_t mode);
    // Creates or empties the file and opens it read/write (DOS rewrite) with the sharing of mode.
    Result create(const std::string& path, int recordSize, uint8_t mode = kCompatibility);
    // Reads or writes one record at the current position and moves on by one.
    Result read(std::span<uint8_t> record);
    Result write(std::span<const uint8_t> record);
    Result seek(int32_t recordNumber);
    Result truncate();  // cuts the file at the current position
    Result size(int32_t& records);  // whole records in the file
    Result close();

    bool isOpen() const { return fd_ >= 0; }
    int32_t position() const { return position_; }
    int recordSize() const { return recordSize_; }
    const std::string& path() const { return path_; }

private:
    int fd_ = -1;
    int recordSize_ = 128;
    int32_t position_ = 0;
    uint8_t mode_ = kCompatibility;
    std::string path_;
};

// The result code errno gives, for an operation that read (true) or wrote.
Result resultFromErrno(int error, bool reading);

Result eraseFile(const std::string& path);
Result renameFile(const std::string& from, const std::string& to);
// DOS attributes: ReadOnly is the absence of every write permission bit.
Result getAttributes(const std::string& path, uint8_t& attributes);
// Setting the attributes without ReadOnly adds the owner's write bit; with it, removes all.
Result setAttributes(const std::string& path, uint8_t attributes);
bool fileExists(const std::string& path);

// True when the last refused open of this process was refused by another's sharing mode
// (the DOS extended error 32, class 10); cleared by the next successful open.
bool lockedTest();

}  // namespace platform
