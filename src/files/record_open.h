// Opening a data file that the program makes itself when it is not there (the employee files
// at start-up, a new location, a business or location file removed while the program ran).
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

}  // namespace files
