// Deleting and restoring employees, one (the current row of the employee view) or all tagged
// ones. Only the key record changes (code -code - 2 and the deleted mark, or back); the view's
// layout 1 shows "Deleted..." or the restored end of the row.
#pragma once
#include <cstdint>

#include "files/employee_file.h"

namespace employees {

// Each change first checks that the key at the position still is the employee shown there
// (shown, or each tag's): when another station has reordered the file, nothing is written,
// "Employee file was changed at another station" is said and the page read again (the tags
// are gone then). deleteOne and restoreOne answer false then, deleteTagged and restoreTagged
// answer true only when the change was confirmed and made.

// "Delete employee", "Confirm delete Y/N" (default N). An employee already deleted is refused
// with "Employee already deleted...Press <Esc>".
bool deleteOne(int32_t keyPosition, const files::ShownKey& shown);
// "Delete employees", "Confirm delete all tagged (Y/N) " (default N); employees already deleted
// are left as they are. Afterwards the tags are gone.
bool deleteTagged();
// Clears the mark. With messages, the restored row is shown and an employee that is not
// deleted is refused with " Employee not deleted......Press <Esc>".
bool restoreOne(int32_t keyPosition, const files::ShownKey& shown, bool withMessages);
// "Restore employees", "Confirm restore all tagged (Y/N) " (default Y).
bool restoreTagged();

}  // namespace employees
