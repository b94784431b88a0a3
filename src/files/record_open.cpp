#include "files/record_open.h"

namespace files {

namespace {

bool isMissing(platform::Result r) {
    return !platform::lockedTest() && (r == platform::result::FileNotFound || r == platform::result::PathNotFound);
}

}  // namespace

bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode,
                            platform::FailurePolicy& policy, platform::AttributeReset reset, platform::Result* failure) {
    // A failure is reported at the place that asked for the file, not here.
    const void* site = __builtin_return_address(0);
    if (failure) *failure = platform::result::Ok;
    for (;;) {
        platform::Result r = file.open(path, recordSize, sharingMode);
        if (r == platform::result::Ok) return false;
        platform::Operation operation = platform::Operation::Open;
        if (isMissing(r)) {
            r = file.create(path, recordSize, sharingMode);
            if (r == platform::result::Ok) return true;
            operation = platform::Operation::Create;
        }
        if (!policy.retry(platform::FileFailure{r, operation, path, site, reset == platform::AttributeReset::Offered})) {
            if (failure) *failure = r;
            return false;
        }
    }
}

platform::Result openWaitingWhileLocked(platform::RecordFile& file, const std::string& path, int recordSize,
                                        uint8_t sharingMode, platform::FailurePolicy& policy) {
    const void* site = __builtin_return_address(0);
    platform::Result r = file.open(path, recordSize, sharingMode);
    while (r != platform::result::Ok && platform::lockedTest()) {
        if (!policy.retry(platform::FileFailure{platform::kLocked, platform::Operation::Open, path, site})) return platform::kLocked;
        r = file.open(path, recordSize, sharingMode);
    }
    return r;
}

}  // namespace files
