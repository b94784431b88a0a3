// Deleting and restoring employees, one (the current row of the employee view) or all tagged
// ones. Only the key record changes (code -code - 2 and the deleted mark, or back); the view's
// layout 1 shows "Deleted..." or the restored end of the row.
#pragma once
#include <cstdint>

namespace employees {

// "Delete employee", "Confirm delete Y/N" (default N). An employee already deleted is refused
// with "Employee already deleted...Press <Esc>".
void deleteOne(int32_t keyPosition);
// "Delete employees", "Confirm delete all tagged (Y/N) " (default N); employees already deleted
// are left as they are. Afterwards the tags are gone. True when confirmed.
bool deleteTagged();
// Clears the mark. With messages, the restored row is shown and an employee that is not
// deleted is refused with " Employee not deleted......Press <Esc>".
void restoreOne(int32_t keyPosition, bool withMessages);
// "Restore employees", "Confirm restore all tagged (Y/N) " (default Y). True when confirmed.
bool restoreTagged();

}  // namespace employees
