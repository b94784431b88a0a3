// The loaded location's week as the verification with its other locations reads it, for the
// commands that rank or sum over it: the employee file, the holidays (held while this lives)
// and the other location files whose week starts within the loaded week's first six days.
#pragma once
#include <string>
#include <vector>

#include "checking/program_employees.h"
#include "rules/verify_rules.h"
#include "rules/week_verification.h"
#include "records/employee_record.h"

namespace checking {

class LoadedWeek {
public:
    LoadedWeek();
    ~LoadedWeek();
    LoadedWeek(const LoadedWeek&) = delete;
    LoadedWeek& operator=(const LoadedWeek&) = delete;

    const OtherLocations& others() const { return others_; }
    // Every employee once (the first live key of a code), in the key file's order.
    const std::vector<records::EmployeeRecord>& employees() const { return employees_; }
    EmployeeLookup lookup();
    HolidayTest holiday() const;
    const std::string& loadedFileName() const { return loadedFileName_; }

private:
    ProgramEmployeeIndex index_;
    OtherLocations others_;
    std::vector<records::EmployeeRecord> employees_;
    std::string loadedFileName_;
};

}  // namespace checking
