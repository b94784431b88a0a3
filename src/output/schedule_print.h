// Commands 15 and 16: printing the loaded location's week, or every location whose week starts
// within seven days of a date, on the output device, each printed job line journaled.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "records/location_record.h"

namespace output {

struct LocationFileEntry {
    std::string path;
    int64_t size = 0;
};

// Replacements of what printing takes from verification and the employee sort, for tests. An
// empty hook is the real thing: the verification command's check, its review, the schedule
// sort in the business record's default order, and the other location files of the week as
// verification finds them.
struct SchedulePrintHooks {
    std::function<bool()> verify;                                   // true: printing may go on
    std::function<void()> review;                                   // after a refusing verification
    std::function<bool(records::LocationRecord&)> sortLines;        // false: the sort failed
    std::function<std::vector<LocationFileEntry>()> weekLocationFiles;  // in directory order
};
SchedulePrintHooks& schedulePrintHooks();

// The location files mode A looks at when no hook gives them: the other location files of the
// week (checking::otherLocationFiles), each with its size.
std::vector<LocationFileEntry> otherLocationFilesOfWeek();

// Runs the dialogue and the print; false when the verification refused printing.
bool printSchedule(bool verify);
// The command: printSchedule, and the review when the verification refused.
void printScheduleCommand(bool verify);

}  // namespace output
