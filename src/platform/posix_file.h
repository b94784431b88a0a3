// Small POSIX helpers shared by the record files and the file operations.
#pragma once
#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/record_file.h"

namespace platform {

// The result of a failed call on path: like resultFromErrno, but a missing file whose
// directory is missing as well is "path not found", as DOS tells the two apart.
Result pathErrorResult(const std::string& path, int error, bool reading);

// Every file operation starts from a clean slate: not refused by sharing, nothing denied.
void startOperation();
// Answers r, noting path as the file found full when r is DiskFull.
Result noteDiskFull(Result r, const std::string& path);
// Records why a call is answered 5 and answers 5.
Result deny(Denial kind, const std::string& path);
// The denial an EACCES or EPERM on path means: the file's own permission when it exists, else
// that of the directory it would be made in.
Result denyPermission(const std::string& path);
// Refuses a descriptor that is not a regular file (5, with the reason recorded), and takes
// back the O_NONBLOCK it was opened with, which only kept a pipe or a device from blocking.
// The descriptor is one of the record-file opens, which set no other file status flag.
Result requireRegularFile(int fd, const struct stat& status, const std::string& path);

// ReadOnly is the absence of every write permission bit.
inline bool isReadOnly(const struct stat& status) { return (status.st_mode & 0222) == 0; }

// The DOS attributes of an entry named name (its last component) with status: Directory or
// Archive, ReadOnly without write bits, Hidden for a dot name other than "." and "..".
uint8_t attributesOf(const std::string& name, const struct stat& status);

// Owns one descriptor and closes it when it goes.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { int fd = fd_; fd_ = -1; return fd; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

}  // namespace platform
