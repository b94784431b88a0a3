// The employee index as the screen program loads it: the data directory's files, failures in
// the file error window.
#pragma once

#include "store/employee_index.h"
#include "ui/file_error_handler.h"

namespace checking {

class ProgramEmployeeIndex : public EmployeeIndex {
public:
    void load();

private:
    ui::FileErrorWindow fileErrorWindow_;  // the policy the index keeps for later lookups
};

}  // namespace checking
