// "Program information": the program's title lines, the start-up directory, the memory the
// system has free, the loaded location's file and counts, and whether there is a journal.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/location_record.h"

namespace output {

// From job 1 on, the jobs before the first whose start time is "  Off " (30 when none is).
int definedJobCount(const records::LocationRecord& location);
// The lines that have a job and at least one day whose start time is not "  Off ".
int scheduledJobCount(const records::LocationRecord& location);
// The memory the system reports available, in kilobytes (MemAvailable, else free RAM).
int64_t freeMemoryKilobytes();

// The command; the two title lines are the program's name and version and its release date.
void showProgramInformation(std::string_view titleLine1, std::string_view titleLine2);

}  // namespace output
