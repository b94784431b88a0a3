/*
 * Opens record files under a retry policy, in two styles. The first two functions share one loop
 * that opens, creates what is missing and asks the policy after a failure; they differ only in
 * what giving up means, a plain false or a throw. The third never creates and takes only a lock to
 * the policy. Each captures its own return address, so a failure names the caller.
 */
#include "files/record_open.h"

#include <optional>

namespace files {

namespace {

// A not-found code counts only when the lock test denies a lock; otherwise a locked file would go
// on to create.
bool isMissing(platform::Result r) {
    return !platform::lockedTest() && (r == platform::result::FileNotFound || r == platform::result::PathNotFound);
}

// openOrCreateRecordFile with the site given; a failure the policy gave up on goes to givenUp.
bool openOrCreateAt(const void* site, platform::RecordFile& file, const std::string& path, int recordSize,
                    uint8_t sharingMode, platform::FailurePolicy& policy, platform::AttributeReset reset,
                    std::optional<platform::FileFailure>& givenUp) {
    for (;;) {
        platform::Result r = file.open(path, recordSize, sharingMode);
        if (r == platform::result::Ok) return false;
        platform::Operation operation = platform::Operation::Open;
        if (isMissing(r)) {
            r = file.create(path, recordSize, sharingMode);
            if (r == platform::result::Ok) return true;
            operation = platform::Operation::Create;
        }
        // After a failed create, r and operation describe the create, not the open that led to it.
        platform::FileFailure failure{r, operation, path, site, reset == platform::AttributeReset::Offered};
        if (!policy.retry(failure)) {
            givenUp = std::move(failure);
            return false;
        }
    }
}

}  // namespace

bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode,
                            platform::FailurePolicy& policy, platform::AttributeReset reset) {
    // A failure is reported at the place that asked for the file, not here.
    std::optional<platform::FileFailure> givenUp;
    // The address must be taken here: inside openOrCreateAt it would point into this file. The
    // givenUp value is dropped, so false means either opened or given up.
    return openOrCreateAt(__builtin_return_address(0), file, path, recordSize, sharingMode, policy, reset, givenUp);
}

bool mustOpenOrCreate(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode,
                      platform::FailurePolicy& policy, platform::AttributeReset reset) {
    std::optional<platform::FileFailure> givenUp;
    const bool created =
        openOrCreateAt(__builtin_return_address(0), file, path, recordSize, sharingMode, policy, reset, givenUp);
    // The false returned after giving up looks like an existing file opened, so givenUp decides.
    if (givenUp) throw platform::GivenUp(std::move(*givenUp));
    return created;
}

platform::Result openWaitingWhileLocked(platform::RecordFile& file, const std::string& path, int recordSize,
                                        uint8_t sharingMode, platform::FailurePolicy& policy) {
    const void* site = __builtin_return_address(0);
    platform::Result r = file.open(path, recordSize, sharingMode);
    while (r != platform::result::Ok && platform::lockedTest()) {
        // Giving up answers kLocked whatever code the open returned.
        if (!policy.retry(platform::FileFailure{platform::kLocked, platform::Operation::Open, path, site})) return platform::kLocked;
        r = file.open(path, recordSize, sharingMode);
    }
    return r;
}

}  // namespace files
