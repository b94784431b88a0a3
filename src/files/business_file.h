// TERVA.BUS at run time: the one business record of the run, read once at start-up and
// written back by saveBusinessRecord, the settings derived from it, and the employee file's
// version check of start-up. What the record sets on the screen is ui/business_display.h's.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_failure.h"
#include "records/business_record.h"
#include "records/business_settings.h"

namespace files {

// The business record of the run.
records::BusinessRecord& business();

// Where a TERVA file of the data directory is: an existing file whatever its letter case,
// else the documented upper-case name (the start-up directory when no data directory is set).
std::string dataFilePath(std::string_view name);

enum class BusinessReadStatus : uint8_t {
    Ok,
    CannotOpen,  // the caller ends the program with exit code 255
};

// Opens TERVA.BUS read only, deny none, and reads record 0 into business(). A file another
// open holds locked goes to the policy and is tried again. A file shorter than a record is
// read as far as it goes, the rest zeros; its version tag is then wrong and the start-up's
// version check reports it. The file is never written here.
BusinessReadStatus readBusinessRecord(platform::FailurePolicy& policy);

// The settings business() gives the screen and the output, as the screen last applied them.
records::BusinessSettings& businessSettings();

// Writes record as record 0 of TERVA.BUS, write only, deny all, made again when it was removed
// while the program ran; each step goes to the policy, which may offer to reset a ReadOnly
// attribute. Only when that succeeded does the record become business(): an abort on the way
// leaves it as it was, and a step the policy gives up on throws platform::GivenUp.
void saveBusinessRecord(const records::BusinessRecord& record, platform::FailurePolicy& policy);

// The employee file's version check of start-up: one record chosen at random among all of them
// holds the current version tag (an empty file passes).
bool employeeFileVersionMatches(platform::FailurePolicy& policy);

}  // namespace files
