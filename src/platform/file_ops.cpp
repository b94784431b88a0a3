// Erase, rename and attributes of files by name.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file.h"
#include "platform/record_file.h"
#include "platform/share_lock.h"

namespace platform {

namespace {

std::string lastComponent(const std::string& path) {
    std::string::size_type slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Keeps every other open of path away while the caller erases or renames it, as DOS refuses
// both on a file that is open anywhere. A file this process cannot read is not guarded.
class NameChangeGuard {
public:
    explicit NameChangeGuard(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK)) {}

    bool refused() {
        if (!fd_.valid()) return false;
        struct stat status {};
        if (fstat(fd_.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
        ShareRequest everything{.read = true, .write = true, .denyRead = true, .denyWrite = true};
        return claimShare(fd_.get(), everything) == ShareOutcome::Refused;
    }

private:
    Descriptor fd_;
};

}  // namespace

uint8_t attributesOf(const std::string& name, const struct stat& status) {
    uint8_t attributes = S_ISDIR(status.st_mode) ? attr::Directory : attr::Archive;
    if (isReadOnly(status)) attributes |= attr::ReadOnly;
    if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= attr::Hidden;
    return attributes;
}

Result eraseFile(const std::string& path) {
    startOperation();
    struct stat status {};
    if (stat(path.c_str(), &status) == 0) {
        if (S_ISDIR(status.st_mode)) return deny(Denial::Directory, path);
        if (isReadOnly(status)) return deny(Denial::ReadOnlyFile, path);  // as DOS: a ReadOnly file stays
    } else if (lstat(path.c_str(), &status) != 0) {
        return pathErrorResult(path, errno, false);
    }
    NameChangeGuard guard(path);
    if (guard.refused()) {
        noteShareOutcome(true, path);
        return kLocked;
    }
    if (unlink(path.c_str()) != 0) {
        if (errno == EACCES || errno == EPERM) return denyPermission(path);
        return pathErrorResult(path, errno, false);
    }
    return result::Ok;
}

Result renameFile(const std::string& from, const std::string& to) {
    startOperation();
    struct stat status {};
    if (lstat(from.c_str(), &status) != 0) return pathErrorResult(from, errno, false);
    NameChangeGuard guard(from);
    if (guard.refused()) {
        noteShareOutcome(true, from);
        return kLocked;
    }
    // DOS never renames over an existing file.
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return result::Ok;
    if (errno != EINVAL && errno != ENOSYS) return pathErrorResult(to, errno, false);
    // A file system without the no-replace rename.
    if (lstat(to.c_str(), &status) == 0) return result::AccessDenied;
    if (rename(from.c_str(), to.c_str()) != 0) return pathErrorResult(to, errno, false);
    return result::Ok;
}

Result replaceFile(const std::string& from, const std::string& to) {
    startOperation();
    if (rename(from.c_str(), to.c_str()) != 0) return pathErrorResult(to, errno, false);
    // The rename is durable only once the directory is; a directory that cannot be synced (some
    // network file systems) is taken as done.
    const std::string::size_type slash = to.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : to.substr(0, slash));
    Descriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid() && fsync(dir.get()) != 0 && errno != EINVAL && errno != EROFS) return resultFromErrno(errno, false);
    return result::Ok;
}

Result getAttributes(const std::string& path, uint8_t& attributes) {
    startOperation();
    attributes = 0;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return pathErrorResult(path, errno, true);
    attributes = attributesOf(lastComponent(path), status);
    return result::Ok;
}

Result setAttributes(const std::string& path, uint8_t attributes) {
    startOperation();
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return pathErrorResult(path, errno, false);
    mode_t mode = status.st_mode & 07777;
    mode_t wanted = (attributes & attr::ReadOnly) ? (mode & ~mode_t(0222)) : (mode | S_IWUSR);
    if (wanted == mode) return result::Ok;
    if (chmod(path.c_str(), wanted) != 0) return resultFromErrno(errno, false);
    return result::Ok;
}

bool fileExists(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode);
}

}  // namespace platform
