// DOS sharing modes between processes, kept with advisory byte-range locks on the open file.
#pragma once
#include <string>
#include <cstdint>
#include <optional>

namespace platform {

// What one open of a file holds and what it denies to every other open.
struct ShareRequest {
    bool read = false, write = false;              // the access this open holds
    bool denyRead = false, denyWrite = false;      // the accesses it refuses to others

    // The access and sharing of a DOS open mode: access in the low nibble (0 read, 1 write,
    // 2 read/write), sharing in bits 4 to 6 (0 compatibility, 1 deny all, 2 deny write,
    // 3 deny read, 4 deny none). Compatibility counts as deny none. Nothing for codes DOS
    // itself refuses.
    static std::optional<ShareRequest> fromMode(uint8_t mode);
    // A DOS create: always read/write, with the sharing of mode.
    static std::optional<ShareRequest> forCreate(uint8_t mode);
};

enum class ShareOutcome { Granted, Refused };

// Claims request on the open descriptor fd against every other open of the same file, in
// this or any other process. Refused leaves locks behind: the caller closes fd, which drops
// them. Where the file system has no such locks the open is granted unguarded.
ShareOutcome claimShare(int fd, const ShareRequest& request);

// What the last file operation of this process met: true when another open's sharing refused
// it, with the file it named. This is the locked test's answer; every operation sets it.
void noteShareOutcome(bool refused, const std::string& path = {});
bool lastShareRefused();
const std::string& lastRefusedPath();

}  // namespace platform
