// The business record a new data directory starts with (--init and the demo data).
#pragma once
#include <string>

#include "records/business_record.h"

namespace shell {

records::BusinessRecord defaultBusinessRecord();

// --init: writes a default TERVA.BUS into dataDirectory (ending in '/') unless one is there,
// whatever its letter case, and an empty TERVA.HOL (no holidays) unless one is there, so that
// the first load finds a holiday file. The message is what to tell the user.
struct InitResult {
    bool ok;
    std::string message;
};
InitResult initBusinessFile(const std::string& dataDirectory);

// The data directory as the program takes it: TERVA with '/' appended, else the current one.
std::string dataDirectoryFromEnvironment();

// Makes path as a new file holding bytes; false on any failure, also when the name exists
// (a symbolic link planted there included).
bool writeWholeFile(const std::string& path, const void* data, size_t size);

}  // namespace shell
