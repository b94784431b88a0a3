/*
 * Opens record files in loops that report a failure through the shared error handler and then try
 * again. One function creates a file that is missing; the other retries only while a lock is in
 * the way and returns any other result. Both take their own return address on entry and record it
 * before each report.
 */
#include "files/record_open.h"

#include "ui/file_error_handler.h"

namespace files {

namespace {

// A failure is reported at the place that asked for the file, not here.
void recordCaller(const void* returnAddress) {
    // A return address points just past the call, so stepping back one byte puts the recorded
    // offset inside the calling instruction.
    ui::recordFileOperationAddress(ui::programOffset(static_cast<const char*>(returnAddress) - 1));
}

bool isMissing(platform::Result r) {
    // The lock test comes first, so a not-found code never leads to a create while a lock is
    // reported.
    return !platform::lockedTest() && (r == platform::result::FileNotFound || r == platform::result::PathNotFound);
}

}  // namespace

bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode) {
    const void* caller = __builtin_return_address(0);
    for (;;) {
        platform::Result r = file.open(path, recordSize, sharingMode);
        if (r == platform::result::Ok) return false;
        if (isMissing(r)) {
            // Overwriting r makes the handler report why the create failed instead of the earlier
            // not-found result.
            r = file.create(path, recordSize, sharingMode);
            if (r == platform::result::Ok) return true;
        }
        recordCaller(caller);
        ui::fileErrorHandler(r);
    }
}

platform::Result openWaitingWhileLocked(platform::RecordFile& file, const std::string& path, int recordSize,
                                        uint8_t sharingMode) {
    const void* caller = __builtin_return_address(0);
    platform::Result r = file.open(path, recordSize, sharingMode);
    while (r != platform::result::Ok && platform::lockedTest()) {
        recordCaller(caller);
        ui::fileErrorHandler(platform::kLocked);
        r = file.open(path, recordSize, sharingMode);
    }
    return r;
}

}  // namespace files
