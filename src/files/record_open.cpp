#include "files/record_open.h"

#include "ui/file_error_handler.h"

namespace files {

namespace {

bool isMissing(platform::Result r) {
    return !platform::lockedTest() && (r == platform::result::FileNotFound || r == platform::result::PathNotFound);
}

}  // namespace

bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode) {
    // A failure is reported at the place that asked for the file, not here.
    const uint32_t caller = ui::programOffset(static_cast<const char*>(__builtin_return_address(0)) - 1);
    for (;;) {
        platform::Result r = file.open(path, recordSize, sharingMode);
        if (r == platform::result::Ok) return false;
        if (isMissing(r)) {
            r = file.create(path, recordSize, sharingMode);
            if (r == platform::result::Ok) return true;
        }
        ui::recordFileOperationAddress(caller);
        ui::fileErrorHandler(r);
    }
}

}  // namespace files
