// The files layer's program-wide state in one object, so that a new run (and every test)
// starts from the start-up values with one assignment: files::resetState().
//
// A file of this layer that needs state lasting across calls adds a member here (its type
// declared in its own header) and reaches it through runState(); it keeps no static of its
// own. location(), business(), businessSettings(), employeeRecordCount() and
// the holiday list are views into this object.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "files/business_file.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "records/business_record.h"
#include "records/holiday_record.h"

namespace files {

struct RunState {
    LoadedLocation location;
    records::BusinessRecord business;
    BusinessSettings businessSettings;
    int32_t employeeRecordCount = 0;
    std::vector<records::HolidayKey> holidays;  // loaded for a while, then freed again
    std::unique_ptr<EmployeeFiles> employeeLock;  // the employee files the user holds locked
};

RunState& runState();

// runState() = RunState{}.
void resetState();

}  // namespace files
