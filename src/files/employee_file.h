// TERVA.EMP and TERVA.KEY at run time: every employee operation opens the files it needs with
// the sharing mode chosen for it, transfers whole records and closes them again. Every open,
// seek, read, write and close goes to the failure policy the caller gives; one the policy gives
// up on throws platform::GivenUp, since none of these operations can go on without its file.
// What a write changed (the names the schedule grid shows) is the caller's to act on.
//
// Sharing modes of the operations: 64 start-up checks and plain reads; 32 drawing, searching,
// findEmployeeByCode and employeeCodesInUse; 18 appending, deleting, restoring, sorting, packing, the lock; 17
// writing back an edited employee (its key file 18: the key there is read first, to check it).
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/file_failure.h"
#include "platform/record_file.h"
#include "records/employee_record.h"

namespace files {

// The number of records in TERVA.EMP, as taken at start-up and after every append and pack.
int32_t& employeeRecordCount();

std::string employeeFilePath();  // TERVA.EMP in the data directory
std::string keyFilePath();       // TERVA.KEY in the data directory

// The two files of the employee database, open for the moment of one operation, their
// failures for the policy given (which must outlive them). The destructor closes whatever is
// still open (also while an abort unwinds).
class EmployeeFiles {
public:
    explicit EmployeeFiles(platform::FailurePolicy& policy) : policy_(&policy) {}
    EmployeeFiles(const EmployeeFiles&) = delete;
    EmployeeFiles& operator=(const EmployeeFiles&) = delete;

    void open(bool employees, bool keys, uint8_t sharingMode);
    void close(bool employees, bool keys);
    void close() { close(true, true); }

    void seekEmployee(int32_t position);
    // Reads one record (at position when seekFirst); the reserved text comes back as 46 blanks.
    void readEmployee(records::EmployeeRecord& record, bool seekFirst = false, int32_t position = 0);
    // The same read without the policy, for a copy that stops at the first failure.
    bool tryReadEmployee(records::EmployeeRecord& record, int32_t position);
    // Writes a copy whose reserved text is 46 blanks.
    void writeEmployee(const records::EmployeeRecord& record, bool seekFirst = false, int32_t position = 0);

    void seekKey(int32_t position);
    // Reads one key (at position when seekFirst); the filler comes back as 14 blanks.
    void readKey(records::KeyRecord& record, bool seekFirst = false, int32_t position = 0);
    void writeKey(const records::KeyRecord& record, bool seekFirst = false, int32_t position = 0);

    bool endOfKeyFile();
    int32_t keyPosition() const { return keys_.position(); }
    int32_t employeeRecords();  // whole records; an odd tail is not a record
    int32_t keyRecords();

    // Cuts a file at its current position (packing and the key rebuild).
    void truncateEmployees();
    void truncateKeys();

    // Takes an open file in the place of TERVA.EMP (employees) or TERVA.KEY, closing the one
    // held: the pack's new files once they were renamed into place.
    void adopt(bool employees, platform::RecordFile&& file);

    bool employeesOpen() const { return employees_.isOpen(); }
    bool keysOpen() const { return keys_.isOpen(); }

    platform::FailurePolicy& policy() const { return *policy_; }

private:
    platform::FailurePolicy* policy_;
    platform::RecordFile employees_;
    platform::RecordFile keys_;
};

// Both files held open by the user's lock.
struct EmployeeLock {
    platform::RecordFile employees;
    platform::RecordFile keys;
};

// The lock the user takes from the employee view (Alt-T): both files open read/write, deny all,
// held until Alt-Y, or until the next employee operation of this program, whose open ends it
// first so that the program never finds its own files locked against itself.
void lockEmployeeFiles(platform::FailurePolicy& policy);
void unlockEmployeeFiles(platform::FailurePolicy& policy);
bool employeeFilesLocked();

// Start-up: opens TERVA.EMP and TERVA.KEY and creates each one empty when it does not exist;
// takes the employee record count. A file that exists but cannot be opened goes to the
// policy; it is never emptied.
void createEmployeeFilesWhenMissing(platform::FailurePolicy& policy);

// Scans the key file in order for the first key with that code (deleted keys never match) and
// reads its employee record into employee. False for an empty key file (TERVA.EMP is then not
// read) and for a code no key holds.
bool findEmployeeByCode(int16_t code, records::EmployeeRecord& employee, platform::FailurePolicy& policy);

// The employee codes the keys hold, indexed by code (1 to 999): schedules name employees by
// code alone, so no two keys may share one. A deleted key counts with the code it had, since
// restoring it brings that code back. One pass over TERVA.KEY.
using EmployeeCodesInUse = std::array<bool, records::kHighestEmployeeCode + 1>;
EmployeeCodesInUse employeeCodesInUse(platform::FailurePolicy& policy);

// Appends the employee at the ends of both files with its record number set to the size of
// TERVA.EMP (written into employee too) and a new key; the employee record count follows.
// Answers the new key's position.
int32_t appendEmployee(records::EmployeeRecord& employee, platform::FailurePolicy& policy);

// The full name of an employee: first name padded to 10, a blank, the middle initial padded
// to 1, a blank, the last name padded to 10.
std::string buildFullName(const records::EmployeeRecord& employee);

// What a station showed of a key: its name and code (a deleted key's code as it was before the
// delete). Another station's sort or pack moves employees to other key positions; a key at a
// position that no longer matches what was shown there must not be changed.
struct ShownKey {
    std::string name;
    int16_t code = 0;
    static ShownKey of(const records::KeyRecord& key);
    bool matches(const records::KeyRecord& key) const { return of(key) == *this; }
    bool operator==(const ShownKey&) const = default;
};

// Reads the key at keyPosition of files (keys open) into key when it is inside the file and
// still the one shown.
bool readShownKey(EmployeeFiles& files, int32_t keyPosition, const ShownKey& shown, records::KeyRecord& key);

// Writes back an edited employee: the full name rebuilt, its name, social security number,
// code and preference copied into key, the employee written at the record number the key
// there names (which becomes its own) and key at keyPosition (the keys read/write, the
// employees write only, both deny all). key is as it was read before the edit: when the key at
// keyPosition is no longer that employee, or was deleted or restored meanwhile, nothing is
// written and the answer is false.
bool rewriteEmployee(records::EmployeeRecord& employee, records::KeyRecord& key, int32_t keyPosition,
                     platform::FailurePolicy& policy);

// Marks the key at keyPosition deleted, or restores it; answers the key as written. The forms
// with shown write nothing and answer nothing when the key there is no longer that employee;
// the others are for a caller that has shown no key.
records::KeyRecord markEmployeeDeleted(int32_t keyPosition, platform::FailurePolicy& policy);
records::KeyRecord restoreEmployee(int32_t keyPosition, platform::FailurePolicy& policy);
std::optional<records::KeyRecord> markEmployeeDeleted(int32_t keyPosition, const ShownKey& shown,
                                                      platform::FailurePolicy& policy);
std::optional<records::KeyRecord> restoreEmployee(int32_t keyPosition, const ShownKey& shown,
                                                  platform::FailurePolicy& policy);

// The employee record count taken again: another station's pack or additions change it
// while this one shows the file.
void rereadEmployeeRecordCount(platform::FailurePolicy& policy);

// The start-up comparison of the two files' sizes in records, after an interrupted pack was
// completed: whether they differ, so that the caller says so and rebuilds the key file.
bool employeeFileSizesDiffer(platform::FailurePolicy& policy);

}  // namespace files
