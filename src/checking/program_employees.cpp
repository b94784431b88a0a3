#include "checking/program_employees.h"

#include "files/employee_file.h"

namespace checking {

void ProgramEmployeeIndex::load() {
    // Like every employee operation, this ends a lock the user holds from the employee view, so
    // the program is never kept out of its own files.
    files::unlockEmployeeFiles(fileErrorWindow_);
    EmployeeIndex::load(files::keyFilePath(), files::employeeFilePath(), fileErrorWindow_, Checks::AsStored);
}

}  // namespace checking
