// The employee entry screen: one form of 17 fields in the list window for adding and editing,
// the availability editor of one day in the preference window, and the two commands that use
// them. The texts of the form and their checks are plain functions over the record; the
// screens below only run them.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "files/employee_file.h"
#include "records/employee_record.h"

namespace employees {

constexpr int kFormFields = 17;
constexpr int kDaysField = 15;   // "Days to edit times for: ", not stored
constexpr int kRemindRow = 16;   // the "(Remember ...)" line, never edited
constexpr int kDaysOffField = 17;

// The texts the form starts with, field by field (1 to 17): the record's values as typed, the
// two numbers in decimal, field 15 and 16 empty.
std::vector<std::string> employeeFormTexts(const records::EmployeeRecord& record);
// How a field is shown when it is not being edited: phone, birth date and social security
// number formatted, the others as they are.
std::string shownFieldText(int field, const std::string& text);

// Reads one field's text into the record (letters made upper case where the field wants them);
// the message of what is wrong with it, or nullptr. Fields 15 and 16 store nothing.
const char* readEmployeeField(int field, const std::string& text, records::EmployeeRecord& record);

// The days the letters of field 15 edit, in order: a day letter its day, "A" the seven days
// Monday to Sunday; every other character, the blank included, is passed over.
std::vector<int> daysToEdit(const std::string& letters);

// A typed start or end time as the availability stores it: any text holding "ANY" in any case
// is "  Any ", "NONE" stays, off is "NONE", a clock time its canonical text; empty when it is
// not a time ("Invalid time entered!....Press <Esc>").
std::string readBlockTime(const std::string& typed);

// What the availability editor stores when it is accepted: first every block of the edited day
// with "  Any " in one half becomes "  Any " in both; then for each block row j with All = Y,
// block j of the edited day goes into the first unused block of every day (the edited day
// included), which becomes used; a day whose five blocks are in use is left as it is. With
// All = N block j's used flag follows its texts (used unless one of them is "NONE").
void applyDayEdit(records::EmployeeRecord& record, int day, const std::array<bool, records::kBlocksPerDay>& all);

// The day totals: the blocks of each day from block 1 up to the first unused one, each adding
// |end - start| in seconds modulo one day. A day with an "  Any " block counts as a whole day
// (86,400 seconds): the employee may be given any length of work that day.
void computeDayTotals(records::EmployeeRecord& record);
constexpr int32_t kWholeDay = 86400;

// The code suggested for a new employee: the record count + 1, brought back into 1 to 999 by
// steps of 998 (the 1000th employee is offered 2).
int16_t suggestedEmployeeCode(int32_t employeeRecordCount);
// The same suggestion stepped on (999 wraps to 1) to the first code no key holds; after a
// delete and a pack the record count alone names a code still in use. When every code is
// held, the plain suggestion (the form then refuses it).
int16_t suggestedEmployeeCode(int32_t employeeRecordCount, const files::EmployeeCodesInUse& inUse);

// The message for a code another key already holds ("Code is already in use.....Press <Esc>"),
// or nullptr. ownCode is the code the employee had when the form opened (0 for a new one): it
// is always accepted.
const char* employeeCodeProblem(int16_t code, int16_t ownCode, const files::EmployeeCodesInUse& inUse);

// The screens. runEntryForm edits the record in the window the caller opened (true when F10
// accepted it); the code is checked against the key file when the Code field is left and
// again on F10, with ownCode as for employeeCodeProblem. editDayTimes edits one day's blocks
// (Esc leaves the record as it was).
bool runEntryForm(records::EmployeeRecord& record, int16_t ownCode);
bool editDayTimes(records::EmployeeRecord& record, int day);

// Adds one employee, or one after another until an entry is cancelled; answers how many were
// appended.
int addEmployees(bool several);
// Edits the employee at the key position; true when the employee was changed and written. A
// deleted employee is refused with "Cannot edit deleted employee..Press <Esc>". When the key
// there is not the one shown (without shown: the one found there), or is no longer the same
// when the form is accepted, another station reordered the file: nothing is written and the
// view's page is read again.
bool editEmployee(int32_t keyPosition, const std::optional<files::ShownKey>& shown = std::nullopt);

}  // namespace employees
