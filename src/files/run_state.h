// The files layer's state for one run in one object. Its owner makes it with a RunStateScope
// (base/state_scope.h), so that every run (and every test) starts from the start-up values.
//
// A file of this layer that needs state lasting across calls adds a member here (its type
// declared in its own header) and reaches it through runState(); it keeps no static of its
// own. location(), business(), businessSettings(), employeeRecordCount() and
// the holiday list are views into this object.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "base/state_scope.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/location_file.h"
#include "records/business_record.h"
#include "records/holiday_record.h"

namespace files {

struct RunState {
    DataDirectories directories;
    LoadedLocation location;
    records::BusinessRecord business;
    records::BusinessSettings businessSettings;
    int32_t employeeRecordCount = 0;
    std::vector<records::HolidayKey> holidays;  // loaded for a while, then freed again
    std::unique_ptr<EmployeeLock> employeeLock;  // the employee files the user holds locked
};

using RunStateScope = kit::StateScope<RunState>;

inline RunState& runState() { return RunStateScope::current(); }

}  // namespace files
