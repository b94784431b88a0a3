// The lock protocol behind the DOS sharing modes.
//
// DOS refuses an open when the new open's access is denied by the sharing of an open already
// held, or when its own sharing denies an access an open already holds. Each open states
// those four facts as shared (read) locks on four marker bytes far beyond any data:
//
//   kBase + 0  "I hold read access"      kBase + 2  "I deny read"
//   kBase + 1  "I hold write access"     kBase + 3  "I deny write"
//
// Shared locks never conflict with one another, so taking them always succeeds; they are
// only there to be seen. After taking its own, an open probes with F_OFD_GETLK for an
// exclusive lock on the markers that would refuse it: "deny read" when it wants to read,
// "deny write" when it wants to write, "hold read" when it denies read, "hold write" when it
// denies write. Any lock another open description holds there conflicts with the probe, and
// our own locks never do (they belong to the same open file description).
//
// Taking before probing closes the race between two opens of the same moment: whichever of
// them probes last sees the other's marks, so two conflicting opens can never both succeed.
// At worst both see each other and both are refused, and the user's retry sorts it out.
//
// The locks are open-file-description (OFD) locks, so they belong to this descriptor only,
// not to the whole process: closing the descriptor drops them, a second open in the same
// process is judged like any other, and they reach other machines through NFS and SMB.
// The descriptors are close-on-exec, so a child program never keeps a file locked.
#include "platform/share_lock.h"

#include <fcntl.h>

#include <cerrno>

#include "platform/run_state.h"

namespace platform {

namespace {

// 2^62: beyond any size a data file reaches, and still representable on every share.
constexpr off_t kBase = off_t(1) << 62;
constexpr off_t kHoldsRead = kBase + 0, kHoldsWrite = kBase + 1;
constexpr off_t kDeniesRead = kBase + 2, kDeniesWrite = kBase + 3;

SharingErrorState& sharingError() { return runState().sharing; }

enum class LockStep { Done, Conflict, Unsupported };

struct flock markers(short type, off_t offset, off_t count) {
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = count;
    lock.l_pid = 0;  // required for OFD locks
    return lock;
}

LockStep takeMarks(int fd, off_t offset, off_t count) {
    struct flock lock = markers(F_RDLCK, offset, count);
    if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return LockStep::Done;
    // An exclusive lock on a marker is no part of this protocol, but whoever holds one
    // clearly wants the file to himself.
    if (errno == EAGAIN || errno == EACCES) return LockStep::Conflict;
    return LockStep::Unsupported;
}

LockStep probeMarks(int fd, off_t offset, off_t count) {
    struct flock lock = markers(F_WRLCK, offset, count);
    if (fcntl(fd, F_OFD_GETLK, &lock) != 0) return LockStep::Unsupported;
    return lock.l_type == F_UNLCK ? LockStep::Done : LockStep::Conflict;
}

// The wanted markers (bit i: kBase + i) taken or probed a run of neighbours at a time: a lock
// on two bytes is seen by a probe of either, and a probe of two sees a lock on either, so one
// call does what one per marker did.
template <typename Step>
LockStep eachRun(unsigned wanted, Step step) {
    off_t first = 0;
    while (first < 4) {
        off_t count = 0;
        while (first + count < 4 && (wanted & (1u << (first + count)))) ++count;
        if (count > 0)
            if (LockStep result = step(kBase + first, count); result != LockStep::Done) return result;
        first += count + 1;  // past the run and the marker not wanted after it
    }
    return LockStep::Done;
}

}  // namespace

std::optional<ShareRequest> ShareRequest::fromMode(uint8_t mode) {
    ShareRequest request;
    switch (mode & 0x0F) {
        case 0: request.read = true; break;
        case 1: request.write = true; break;
        case 2: request.read = request.write = true; break;
        default: return std::nullopt;
    }
    switch ((mode >> 4) & 0x07) {
        case 0: break;  // compatibility
        case 1: request.denyRead = request.denyWrite = true; break;
        case 2: request.denyWrite = true; break;
        case 3: request.denyRead = true; break;
        case 4: break;  // deny none
        default: return std::nullopt;
    }
    return request;
}

std::optional<ShareRequest> ShareRequest::forCreate(uint8_t mode) {
    // The access nibble does not matter to a create, but its sharing must still be valid.
    return fromMode(uint8_t((mode & 0xF0) | 2));
}

ShareOutcome claimShare(int fd, const ShareRequest& request) {
    auto bit = [](bool wanted, off_t marker) { return wanted ? 1u << (marker - kBase) : 0u; };
    const unsigned own = bit(request.read, kHoldsRead) | bit(request.write, kHoldsWrite) |
                         bit(request.denyRead, kDeniesRead) | bit(request.denyWrite, kDeniesWrite);
    const unsigned refusing = bit(request.read, kDeniesRead) | bit(request.write, kDeniesWrite) |
                              bit(request.denyRead, kHoldsRead) | bit(request.denyWrite, kHoldsWrite);
    // Own marks first, then the probes for the marks that refuse this open.
    LockStep result = eachRun(own, [fd](off_t offset, off_t count) { return takeMarks(fd, offset, count); });
    if (result == LockStep::Done)
        result = eachRun(refusing, [fd](off_t offset, off_t count) { return probeMarks(fd, offset, count); });
    return result == LockStep::Conflict ? ShareOutcome::Refused : ShareOutcome::Granted;
}

void noteShareOutcome(bool refused, const std::string& path) {
    sharingError().lastCallRefused = refused;
    if (refused) sharingError().refusedPath = path;
}
bool lastShareRefused() { return sharingError().lastCallRefused; }
const std::string& lastRefusedPath() { return sharingError().refusedPath; }

}  // namespace platform
