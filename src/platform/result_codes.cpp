// DOS result codes from errno values.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file.h"
#include "platform/run_state.h"
#include "platform/share_lock.h"

namespace platform {

// The reading flag matters only for EIO, where DOS has separate codes for a failed read and a
// failed write. An errno not listed here ends as GeneralFailure.
Result resultFromErrno(int error, bool reading) {
    switch (error) {
        case 0: return result::Ok;
        case ENOENT: return result::FileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP: return result::PathNotFound;
        case EMFILE:
        case ENFILE: return result::TooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
        case EEXIST:
        case ENOTEMPTY:
        case EBUSY:
        case ETXTBSY: return result::AccessDenied;
        case EBADF: return result::InvalidHandle;
        case ENOMEM: return result::OutOfMemory;
        case EXDEV: return result::NotSameDevice;
        case ENOSPC:
        case EDQUOT:
        case EFBIG: return result::DiskFull;
        case EROFS: return result::WriteProtected;
        case EIO: return reading ? result::ReadFault : result::WriteFault;
        case EMEDIUMTYPE: return result::UnknownMedia;
        // A device or share that is not there, or not answering: the drive is not ready.
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
        case ESTALE:
        case EHOSTDOWN:
        case EHOSTUNREACH:
        case ENETDOWN:
        case ENETUNREACH:
        case ECONNRESET:
        case ENOLINK:
        case ETIMEDOUT: return result::DriveNotReady;
        default: return result::GeneralFailure;
    }
}

// ENOENT does not say whether the file or a directory on the way to it is missing, but DOS has a
// code for each. So the parent is looked up afterwards: for "/data/x/a.dat" the answer is
// FileNotFound when "/data/x" is a directory, else PathNotFound. A bare name counts as
// FileNotFound without a lookup.
Result pathErrorResult(const std::string& path, int error, bool reading) {
    if (error != ENOENT) return resultFromErrno(error, reading);
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return result::FileNotFound;
    // For "/a.dat" the slash is at 0 and the substring would be empty, so the root is named
    // outright.
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    struct stat status {};
    if (stat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return result::PathNotFound;
    return result::FileNotFound;
}

namespace {
DenialDetail& denial() { return runState().denial; }
std::string& fullPath() { return runState().diskFullPath; }

// The kill tests' count belongs to the process: set before a run, it counts across it.
long killPoint = 0;
long operationCount = 0;
}  // namespace

const DenialDetail& lastDenial() { return denial(); }
const std::string& diskFullPath() { return fullPath(); }

// Restarts the count, so n is relative to this call: with 3, the third startOperation from here
// kills the process. Counting starts at 1, so 0 turns the kill off.
void killAtOperation(long n) {
    killPoint = n;
    operationCount = 0;
}

long operationsStarted() { return operationCount; }

// The kill comes first, before any of the last call's answers are cleared. Clearing the share
// outcome resets only its flag; the refused path stays until the next refusal replaces it.
void startOperation() {
    if (++operationCount == killPoint) ::raise(SIGKILL);
    noteShareOutcome(false);
    denial().kind = Denial::None;
    denial().path.clear();
    fullPath().clear();
}

// Hands r back unchanged, so it can wrap a return value; results other than DiskFull leave the
// noted path alone.
Result noteDiskFull(Result r, const std::string& path) {
    if (r == result::DiskFull) fullPath() = path;
    return r;
}

Result deny(Denial kind, const std::string& path) {
    denial().kind = kind;
    denial().path = path;
    return result::AccessDenied;
}

// Blames the file if it can be seen, else its directory: "/d/a" gives "/d", "/a" gives "/", "a"
// gives ".". With lstat, a dangling link still counts as present.
Result denyPermission(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) == 0) return deny(Denial::FilePermission, path);
    std::string::size_type slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/") : path.substr(0, slash);
    return deny(Denial::DirectoryPermission, dir);
}

// Directories are tested first because they would also fail the regular-file test and lose their
// own denial kind. A refusal leaves fd open.
Result requireRegularFile(int fd, const struct stat& status, const std::string& path) {
    if (S_ISDIR(status.st_mode)) return deny(Denial::Directory, path);
    if (!S_ISREG(status.st_mode)) return deny(Denial::NotRegularFile, path);
    // The opens set no other flag that F_SETFL changes, so clearing them all takes back
    // O_NONBLOCK without asking for the flags first (a week's reading opens hundreds).
    fcntl(fd, F_SETFL, 0);
    return result::Ok;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
