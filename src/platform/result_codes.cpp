// DOS result codes from errno values.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix_file.h"

namespace platform {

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

Result pathErrorResult(const std::string& path, int error, bool reading) {
    if (error != ENOENT) return resultFromErrno(error, reading);
    std::string::size_type slash = path.find_last_of('/');
    if (slash == std::string::npos) return result::FileNotFound;
    std::string dir = slash == 0 ? "/" : path.substr(0, slash);
    struct stat status {};
    if (stat(dir.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return result::PathNotFound;
    return result::FileNotFound;
}

Descriptor::~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace platform
