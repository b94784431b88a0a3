// Opening data files: one the program makes itself when it is not there (the employee files at
// start-up, a new location, a business or location file removed while the program ran), and
// one whose absence the caller reports in its own words (TERVA.BUS, TERVA.HOL).
#pragma once
#include <cstdint>
#include <string>

#include "platform/record_file.h"

namespace files {

// Opens path with the sharing mode; when the file (or its directory) does not exist, creates it
// empty with the same sharing instead. Every failure goes to the file error handler and starts
// again with the open, so a file another copy of the program made in the meantime is opened,
// never emptied. Answers whether the file was created.
[[gnu::noinline]] bool openOrCreateRecordFile(platform::RecordFile& file, const std::string& path, int recordSize,
                                              uint8_t sharingMode);

// Opens path with the sharing mode. While another open holds the file locked, the file error
// handler's "Network has locked file" window lets the user wait and retry (or abort, or end);
// any other failure is answered to the caller, which has its own message for it.
[[gnu::noinline]] platform::Result openWaitingWhileLocked(platform::RecordFile& file, const std::string& path,
                                                         int recordSize, uint8_t sharingMode);

}  // namespace files
