// Opening data files: one the program makes itself when it is not there (the employee files at
// start-up, a new location, a business or location file removed while the program ran), and
// one whose absence the caller reports in its own words (TERVA.BUS, TERVA.HOL). Failures go to
// the caller's policy; the caller of each function is the failure's site.
#pragma once
#include <cstdint>
#include <string>

#include "platform/file_failure.h"
#include "platform/record_file.h"

namespace files {

// Opens path with the sharing mode; when the file (or its directory) does not exist, creates it
// empty with the same sharing instead. Every failure goes to the policy and, when it retries,
// starts again with the open, so that a file another copy of the program made in the meantime
// is opened, never emptied. reset says whether the policy may offer to clear a ReadOnly
// attribute. Answers whether the file was created; after a failure the policy gave up on the
// file is not open.
[[gnu::noinline]] bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize,
                                              uint8_t sharingMode, platform::FailurePolicy& policy,
                                              platform::AttributeReset reset = platform::AttributeReset::NotOffered);
// The same for an operation that cannot go on without the file: a failure the policy gave up
// on throws platform::GivenUp.
[[gnu::noinline]] bool mustOpenOrCreate(platform::RecordFile& file, const std::string& path, int recordSize,
                                        uint8_t sharingMode, platform::FailurePolicy& policy,
                                        platform::AttributeReset reset = platform::AttributeReset::NotOffered);

// Opens path with the sharing mode. While another open holds the file locked, the policy may
// have it tried again (the screen's "Network has locked file" window lets the user wait and
// retry, abort or end); any other failure is answered to the caller, which has its own message
// for it.
[[gnu::noinline]] platform::Result openWaitingWhileLocked(platform::RecordFile& file, const std::string& path,
                                                         int recordSize, uint8_t sharingMode,
                                                         platform::FailurePolicy& policy);

}  // namespace files
