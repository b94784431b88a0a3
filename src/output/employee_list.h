// "Print Employee File": one block per employee in the order of the key file, deleted
// employees included, on the output device.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "records/employee_record.h"

namespace output {

inline constexpr std::string_view kAvailabilityHeading = "             Times employee is available to work:";

// The lines of one employee's block, ending with the line of 78 hyphens.
std::vector<std::string> employeeBlockLines(const records::EmployeeRecord& employee, const records::KeyRecord& key,
                                            uint8_t timeDisplayMode);

// The command (also Alt-P in the employee view).
void printEmployeeList();

}  // namespace output
