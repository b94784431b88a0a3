// Record files over POSIX descriptors.
#include "platform/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/posix_file.h"
#include "platform/share_lock.h"

namespace platform {

namespace {

constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY;

off_t byteOffset(int32_t recordNumber, int recordSize) { return off_t(recordNumber) * off_t(recordSize); }

// A DOS file ends before 4 GiB. A record number read from a damaged file can point far beyond
// that; writing there would make a file of terabytes (filled out with real zeros where the
// file system has no holes), so such a record is past the end for reading and disk full for
// writing. It also keeps the record position from running over.
constexpr off_t kLargestFileBytes = 0xFFFFFFFF;

bool recordWithinReach(int32_t recordNumber, int recordSize) {
    return recordNumber < INT32_MAX && byteOffset(recordNumber + 1, recordSize) <= kLargestFileBytes;
}

// Pipes and devices are opened without blocking, so that one named like a data file cannot
// hold the program up before the check refuses it.
constexpr int kNoWaitFlags = kOpenFlags | O_NONBLOCK;

// Opens path for a DOS reset. Write-only access still asks for read/write where it may:
// a shared lock needs a descriptor that can read. An open that may write does not follow a
// symbolic link.
int openExisting(const std::string& path, const ShareRequest& access) {
    const int flags = kNoWaitFlags | (access.write ? O_NOFOLLOW : 0);
    int fd = ::open(path.c_str(), (access.write ? O_RDWR : O_RDONLY) | flags);
    if (fd < 0 && errno == EACCES && access.write && !access.read) fd = ::open(path.c_str(), O_WRONLY | flags);
    return fd;
}

// Opens path for a DOS rewrite without emptying it yet: the sharing check comes first, so
// that a file another copy holds is never cut short. created tells whether it is new. A
// symbolic link is neither followed nor replaced; a new file gets 0666 less the umask.
int openForCreate(const std::string& path, bool& created) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | kNoWaitFlags, 0666);
        if (fd >= 0) {
            created = true;
            return fd;
        }
        if (errno != EEXIST) return -1;
        fd = ::open(path.c_str(), O_RDWR | O_NOFOLLOW | kNoWaitFlags);
        if (fd >= 0 || errno != ENOENT) {
            created = false;
            return fd;
        }
        // Erased between the two calls: try again.
    }
    errno = EBUSY;
    return -1;
}

// The result of a failed open of path: the denials get their reason recorded.
Result openFailure(const std::string& path, int error, bool reading) {
    struct stat status {};
    if (error == ELOOP && lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode))
        return deny(Denial::SymbolicLink, path);
    if (error == EISDIR) return deny(Denial::Directory, path);
    // A write refused on a file of this user without write bits is the ReadOnly attribute,
    // which the user may reset (root's open succeeds and meets the same check in open).
    if ((error == EACCES || error == EPERM) && !reading && lstat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
        isReadOnly(status) && status.st_uid == geteuid())
        return deny(Denial::ReadOnlyFile, path);
    if (error == EACCES || error == EPERM) return denyPermission(path);
    return pathErrorResult(path, error, reading);
}

}  // namespace

RecordFile::~RecordFile() { close(); }

RecordFile::RecordFile(RecordFile&& other) noexcept
    : fd_(other.fd_),
      recordSize_(other.recordSize_),
      position_(other.position_),
      mode_(other.mode_),
      canRead_(other.canRead_),
      canWrite_(other.canWrite_),
      path_(std::move(other.path_)) {
    other.fd_ = -1;
}

RecordFile& RecordFile::operator=(RecordFile&& other) noexcept {
    if (this != &other) {
        close();
        fd_ = other.fd_;
        recordSize_ = other.recordSize_;
        position_ = other.position_;
        mode_ = other.mode_;
        canRead_ = other.canRead_;
        canWrite_ = other.canWrite_;
        path_ = std::move(other.path_);
        other.fd_ = -1;
    }
    return *this;
}

Result RecordFile::finishOpen(int fd, const std::string& path, int recordSize, uint8_t mode, bool canRead, bool canWrite) {
    fd_ = fd;
    recordSize_ = recordSize;
    position_ = 0;
    mode_ = mode;
    canRead_ = canRead;
    canWrite_ = canWrite;
    path_ = path;
    startOperation();
    return result::Ok;
}

Result RecordFile::open(const std::string& path, int recordSize, uint8_t mode) {
    close();
    startOperation();
    if (recordSize < 1) return result::InvalidFunction;
    std::optional<ShareRequest> request = ShareRequest::fromMode(mode);
    if (!request) return result::InvalidAccessCode;

    Descriptor fd(openExisting(path, *request));
    if (!fd.valid()) return openFailure(path, errno, !request->write);
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) return resultFromErrno(errno, true);
    if (Result r = requireRegularFile(fd.get(), status, path); r != result::Ok) return r;
    // Honoured here because root could write anyway.
    if (request->write && isReadOnly(status)) return deny(Denial::ReadOnlyFile, path);
    if (claimShare(fd.get(), *request) == ShareOutcome::Refused) {
        noteShareOutcome(true, path);
        return kLocked;
    }
    return finishOpen(fd.release(), path, recordSize, mode, request->read, request->write);
}

Result RecordFile::create(const std::string& path, int recordSize, uint8_t mode) {
    close();
    startOperation();
    if (recordSize < 1) return result::InvalidFunction;
    std::optional<ShareRequest> request = ShareRequest::forCreate(mode);
    if (!request) return result::InvalidAccessCode;

    bool created = false;
    Descriptor fd(openForCreate(path, created));
    if (!fd.valid()) return errno == ENOENT ? result::PathNotFound : openFailure(path, errno, false);
    struct stat status {};
    if (fstat(fd.get(), &status) != 0) return resultFromErrno(errno, false);
    if (Result r = requireRegularFile(fd.get(), status, path); r != result::Ok) return r;
    if (!created && isReadOnly(status)) return deny(Denial::ReadOnlyFile, path);
    if (claimShare(fd.get(), *request) == ShareOutcome::Refused) {
        noteShareOutcome(true, path);
        return kLocked;
    }
    if (!created && status.st_size != 0 && ftruncate(fd.get(), 0) != 0) return resultFromErrno(errno, false);
    return finishOpen(fd.release(), path, recordSize, mode, true, true);
}

Result RecordFile::read(std::span<uint8_t> record) {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (record.size() != size_t(recordSize_)) return result::InvalidFunction;
    if (!canRead_) return result::AccessDenied;
    if (!recordWithinReach(position_, recordSize_)) {
        std::fill(record.begin(), record.end(), uint8_t(0));
        return result::ReadPastEnd;
    }
    size_t got = 0;
    const off_t start = byteOffset(position_, recordSize_);
    while (got < record.size()) {
        ssize_t n = pread(fd_, record.data() + got, record.size() - got, start + off_t(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return resultFromErrno(errno, true);
        }
        if (n == 0) break;
        got += size_t(n);
    }
    if (got < record.size()) {
        // Only a part of a record was left: the rest of the buffer is not file content.
        std::fill(record.begin() + std::ptrdiff_t(got), record.end(), uint8_t(0));
        return result::ReadPastEnd;
    }
    ++position_;
    return result::Ok;
}

Result RecordFile::write(std::span<const uint8_t> record) {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (record.size() != size_t(recordSize_)) return result::InvalidFunction;
    if (!canWrite_) return result::AccessDenied;
    if (!recordWithinReach(position_, recordSize_)) return noteDiskFull(result::DiskFull, path_);
    size_t put = 0;
    const off_t start = byteOffset(position_, recordSize_);
    while (put < record.size()) {
        ssize_t n = pwrite(fd_, record.data() + put, record.size() - put, start + off_t(put));
        if (n < 0) {
            if (errno == EINTR) continue;
            return noteDiskFull(resultFromErrno(errno, false), path_);
        }
        if (n == 0) return noteDiskFull(result::DiskFull, path_);
        put += size_t(n);
    }
    ++position_;
    return result::Ok;
}

Result RecordFile::readRecords(std::span<uint8_t> buffer, int32_t& count) {
    startOperation();
    count = 0;
    if (fd_ < 0) return result::FileNotOpen;
    if (!canRead_) return result::AccessDenied;
    const size_t wanted = buffer.size() / size_t(recordSize_) * size_t(recordSize_);
    const off_t start = byteOffset(position_, recordSize_);
    if (start + off_t(wanted) > kLargestFileBytes) return result::ReadPastEnd;
    size_t got = 0;
    while (got < wanted) {
        ssize_t n = pread(fd_, buffer.data() + got, wanted - got, start + off_t(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return resultFromErrno(errno, true);
        }
        if (n == 0) break;
        got += size_t(n);
    }
    count = int32_t(got / size_t(recordSize_));
    position_ += count;
    return result::Ok;
}

Result RecordFile::writeRecords(std::span<const uint8_t> records) {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (records.size() % size_t(recordSize_) != 0) return result::InvalidFunction;
    if (!canWrite_) return result::AccessDenied;
    const int32_t count = int32_t(records.size() / size_t(recordSize_));
    const off_t start = byteOffset(position_, recordSize_);
    if (start + off_t(records.size()) > kLargestFileBytes) return noteDiskFull(result::DiskFull, path_);
    size_t put = 0;
    while (put < records.size()) {
        ssize_t n = pwrite(fd_, records.data() + put, records.size() - put, start + off_t(put));
        if (n < 0) {
            if (errno == EINTR) continue;
            return noteDiskFull(resultFromErrno(errno, false), path_);
        }
        if (n == 0) return noteDiskFull(result::DiskFull, path_);
        put += size_t(n);
    }
    position_ += count;
    return result::Ok;
}

Result RecordFile::seek(int32_t recordNumber) {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (recordNumber < 0) return result::InvalidFunction;
    position_ = recordNumber;
    return result::Ok;
}

Result RecordFile::truncate() {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (!canWrite_) return result::AccessDenied;
    if (ftruncate(fd_, byteOffset(position_, recordSize_)) != 0) return noteDiskFull(resultFromErrno(errno, false), path_);
    return result::Ok;
}

Result RecordFile::size(int32_t& records) {
    startOperation();
    records = 0;
    if (fd_ < 0) return result::FileNotOpen;
    struct stat status {};
    if (fstat(fd_, &status) != 0) return resultFromErrno(errno, true);
    records = int32_t(std::min<off_t>(status.st_size / recordSize_, INT32_MAX));
    return result::Ok;
}

Result RecordFile::byteSize(int64_t& bytes) {
    startOperation();
    bytes = 0;
    if (fd_ < 0) return result::FileNotOpen;
    struct stat status {};
    if (fstat(fd_, &status) != 0) return resultFromErrno(errno, true);
    bytes = int64_t(status.st_size);
    return result::Ok;
}

Result RecordFile::flush() {
    startOperation();
    if (fd_ < 0) return result::FileNotOpen;
    if (fsync(fd_) != 0 && errno != EINVAL) return noteDiskFull(resultFromErrno(errno, false), path_);
    return result::Ok;
}

Result RecordFile::close() {
    startOperation();
    if (fd_ < 0) return result::Ok;
    int fd = fd_;
    fd_ = -1;
    canRead_ = canWrite_ = false;
    // The descriptor is gone whatever close says, so it is never closed twice; a failure
    // here is a write that did not reach the disk (NFS reports them late).
    if (::close(fd) != 0 && errno != EINTR) return noteDiskFull(resultFromErrno(errno, false), path_);
    return result::Ok;
}

bool RecordFile::isFileAt(const std::string& path) const {
    struct stat open {}, named {};
    if (fd_ < 0 || fstat(fd_, &open) != 0 || stat(path.c_str(), &named) != 0) return false;
    return open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

bool lockedTest() { return lastShareRefused(); }
std::string lockedFilePath() { return lastRefusedPath(); }

}  // namespace platform
