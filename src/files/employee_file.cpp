/*
 * Reads and writes the employee file TERVA.EMP and its key file TERVA.KEY, going through the
 * failure policy except in tryReadEmployee. A key holds the code, name and deleted flag along with
 * the number of its employee record, so searches, deletes and restores work on keys and reach the
 * record through that number. The free functions make an EmployeeFiles object, open what they need
 * in a fitting sharing mode, do their work and close. The employee count and the lock on both
 * files live in the run state and outlast these objects.
 */
#include "files/employee_file.h"

#include "base/text.h"
#include "files/business_file.h"
#include "files/employee_pack.h"
#include "files/record_open.h"
#include "files/run_state.h"
#include "platform/directory.h"

namespace files {

namespace {

using platform::Operation;

constexpr int kEmployeeBytes = static_cast<int>(records::kEmployeeRecordSize);
constexpr int kKeyBytes = static_cast<int>(records::kKeyRecordSize);

// The low four bits of the mode hold the access and zero there means reading; the sharing bits
// above them are masked off, so a read that denies others does not count as a write.
bool writes(uint8_t sharingMode) { return (sharingMode & 0x0F) != 0; }

// Opens one file; a write open of a ReadOnly file may have its attribute reset.
void openRecordFile(platform::RecordFile& file, const std::string& path, int recordSize, uint8_t sharingMode,
                    platform::FailurePolicy& policy) {
    // The object may still hold another file or mode, so that one is closed first, and a failure
    // is reported under the old path rather than the new one.
    if (file.isOpen()) platform::mustSucceed(policy, Operation::Close, file.path(), [&] { return file.close(); });
    platform::mustSucceed(policy, Operation::Open, path, [&] { return file.open(path, recordSize, sharingMode); },
                          writes(sharingMode) ? platform::AttributeReset::Offered : platform::AttributeReset::NotOffered);
}

void closeRecordFile(platform::RecordFile& file, platform::FailurePolicy& policy) {
    if (file.isOpen()) platform::mustSucceed(policy, Operation::Close, file.path(), [&] { return file.close(); });
}

int32_t recordsOf(platform::RecordFile& file, platform::FailurePolicy& policy) {
    int32_t records = 0;
    platform::mustSucceed(policy, Operation::Size, file.path(), [&] { return file.size(records); });
    return records;
}

// Opens the file, or creates it empty when it is not there at all.
int32_t openOrCreate(const std::string& path, int recordSize, platform::FailurePolicy& policy) {
    // The file is opened just to make sure it exists and to count its records; it is closed again
    // before the count is returned.
    platform::RecordFile file;
    mustOpenOrCreate(file, path, recordSize, platform::kReadDenyNone, policy);
    const int32_t records = recordsOf(file, policy);
    closeRecordFile(file, policy);
    return records;
}

}  // namespace

// This is a remembered number, not a live one: creating, appending and rereading set it, so
// records added by another station show only after rereadEmployeeRecordCount.
int32_t& employeeRecordCount() { return runState().employeeRecordCount; }

std::string employeeFilePath() { return dataFilePath("TERVA.EMP"); }
std::string keyFilePath() { return dataFilePath("TERVA.KEY"); }

void EmployeeFiles::open(bool employees, bool keys, uint8_t sharingMode) {
    // The lock holds both files deny all, which would stand in the way of this open as well. It is
    // given up for both files even when one is asked for, and it is not taken again afterwards.
    if (employeeFilesLocked()) unlockEmployeeFiles(*policy_);
    if (employees) openRecordFile(employees_, employeeFilePath(), kEmployeeBytes, sharingMode, *policy_);
    // A file whose flag is false stays as it is. rewriteEmployee depends on this when it opens the
    // employees while its keys remain open.
    if (keys) openRecordFile(keys_, keyFilePath(), kKeyBytes, sharingMode, *policy_);
}

void EmployeeFiles::close(bool employees, bool keys) {
    if (employees) closeRecordFile(employees_, *policy_);
    if (keys) closeRecordFile(keys_, *policy_);
}

void EmployeeFiles::seekEmployee(int32_t position) {
    platform::mustSucceed(*policy_, Operation::Seek, employees_.path(), [&] { return employees_.seek(position); });
}

// Without seekFirst the read continues at the file's current position, and position is ignored.
void EmployeeFiles::readEmployee(records::EmployeeRecord& record, bool seekFirst, int32_t position) {
    if (seekFirst) seekEmployee(position);
    records::EmployeeBytes bytes{};
    platform::mustSucceed(*policy_, Operation::Read, employees_.path(), [&] { return employees_.read(bytes); });
    record = records::decodeEmployeeRecord(bytes);
    records::blankReservedText(record);
}

// Failures bypass the policy here, so nothing is retried or asked: the caller gets false and its
// record is left unchanged.
bool EmployeeFiles::tryReadEmployee(records::EmployeeRecord& record, int32_t position) {
    records::EmployeeBytes bytes{};
    if (employees_.seek(position) != platform::result::Ok || employees_.read(bytes) != platform::result::Ok) return false;
    record = records::decodeEmployeeRecord(bytes);
    records::blankReservedText(record);
    return true;
}

void EmployeeFiles::writeEmployee(const records::EmployeeRecord& record, bool seekFirst, int32_t position) {
    if (seekFirst) seekEmployee(position);
    // Blanking is done on a copy, so the caller's record keeps its reserved text while the disk
    // gets it blanked.
    records::EmployeeRecord copy = record;
    records::blankReservedText(copy);
    const records::EmployeeBytes bytes = records::encodeEmployeeRecord(copy);
    platform::mustSucceed(*policy_, Operation::Write, employees_.path(), [&] { return employees_.write(bytes); });
}

void EmployeeFiles::seekKey(int32_t position) {
    platform::mustSucceed(*policy_, Operation::Seek, keys_.path(), [&] { return keys_.seek(position); });
}

void EmployeeFiles::readKey(records::KeyRecord& record, bool seekFirst, int32_t position) {
    if (seekFirst) seekKey(position);
    records::KeyBytes bytes{};
    platform::mustSucceed(*policy_, Operation::Read, keys_.path(), [&] { return keys_.read(bytes); });
    record = records::decodeKeyRecord(bytes);
    records::blankFiller(record);
}

void EmployeeFiles::writeKey(const records::KeyRecord& record, bool seekFirst, int32_t position) {
    if (seekFirst) seekKey(position);
    records::KeyRecord copy = record;
    records::blankFiller(copy);
    const records::KeyBytes bytes = records::encodeKeyRecord(copy);
    platform::mustSucceed(*policy_, Operation::Write, keys_.path(), [&] { return keys_.write(bytes); });
}

// Position and size are both counted in records: with 3 keys this turns true after the third read,
// at position 3, and an empty file is at its end from the start. The size is asked for on each
// call.
bool EmployeeFiles::endOfKeyFile() { return keys_.position() >= keyRecords(); }

int32_t EmployeeFiles::employeeRecords() { return recordsOf(employees_, *policy_); }
int32_t EmployeeFiles::keyRecords() { return recordsOf(keys_, *policy_); }

void EmployeeFiles::truncateEmployees() {
    platform::mustSucceed(*policy_, Operation::Truncate, employees_.path(), [&] { return employees_.truncate(); });
}

// Takes over an already open file in place of the employee file (true) or the key file (false).
// The held file is closed through the policy before the move; if the policy gives up there, file
// has not been moved from and still belongs to the caller.
void EmployeeFiles::adopt(bool employees, platform::RecordFile&& file) {
    platform::RecordFile& held = employees ? employees_ : keys_;
    closeRecordFile(held, *policy_);
    held = std::move(file);
}

void EmployeeFiles::truncateKeys() {
    platform::mustSucceed(*policy_, Operation::Truncate, keys_.path(), [&] { return keys_.truncate(); });
}

void lockEmployeeFiles(platform::FailurePolicy& policy) {
    std::unique_ptr<EmployeeLock>& lock = runState().employeeLock;
    // The lock object is made once and then reused, since unlocking closes its files but keeps the
    // object. Locking again while locked closes and reopens each file in turn.
    if (!lock) lock = std::make_unique<EmployeeLock>();
    openRecordFile(lock->employees, employeeFilePath(), kEmployeeBytes, platform::kReadWriteDenyAll, policy);
    openRecordFile(lock->keys, keyFilePath(), kKeyBytes, platform::kReadWriteDenyAll, policy);
}

void unlockEmployeeFiles(platform::FailurePolicy& policy) {
    if (EmployeeLock* lock = runState().employeeLock.get()) {
        closeRecordFile(lock->employees, policy);
        closeRecordFile(lock->keys, policy);
    }
}

bool employeeFilesLocked() {
    const EmployeeLock* lock = runState().employeeLock.get();
    // One open file is enough to count as locked, so a lock that stopped after its first file is
    // also released by the next EmployeeFiles::open.
    return lock && (lock->employees.isOpen() || lock->keys.isOpen());
}

void createEmployeeFilesWhenMissing(platform::FailurePolicy& policy) {
    // Recovery has to come before the creation below: a pack stopped between its renames may have
    // left a name without its file, and an empty file made there would take the place of real
    // records.
    recoverInterruptedPack(policy);
    employeeRecordCount() = openOrCreate(employeeFilePath(), kEmployeeBytes, policy);
    openOrCreate(keyFilePath(), kKeyBytes, policy);
}

// Scans the keys from the start and takes the first match, then reads the employee by the key's
// record number, which need not equal the key's position. Other stations are kept from writing
// both files meanwhile, so the number still fits when it is used. When no key matches, employee is
// left unchanged.
bool findEmployeeByCode(int16_t code, records::EmployeeRecord& employee, platform::FailurePolicy& policy) {
    EmployeeFiles files(policy);
    files.open(true, true, platform::kReadDenyWrite);
    bool found = false;
    records::KeyRecord key;
    files.seekKey(0);
    while (!files.endOfKeyFile()) {
        files.readKey(key);
        // A deleted key's code is -3 or lower, so no valid code finds it; the flag is checked
        // as well, for keys whose codes were damaged.
        if (key.code == code && key.deleted == 0) {
            found = true;
            break;
        }
    }
    if (found) files.readEmployee(employee, true, key.recordNumber);
    files.close();
    return found;
}

EmployeeCodesInUse employeeCodesInUse(platform::FailurePolicy& policy) {
    EmployeeCodesInUse inUse{};
    EmployeeFiles files(policy);
    files.open(false, true, platform::kReadDenyWrite);
    files.seekKey(0);
    records::KeyRecord key;
    while (!files.endOfKeyFile()) {
        files.readKey(key);
        // A deleted employee's code still counts as used, because restoring that employee would
        // bring the code back into use.
        const int16_t code = key.deleted != 0 ? records::restoredCode(key.code) : key.code;
        // The code itself is the index, so a damaged one outside the valid range must be dropped
        // before it reaches the array.
        if (code >= records::kLowestEmployeeCode && code <= records::kHighestEmployeeCode)
            inUse[static_cast<std::size_t>(code)] = true;
    }
    files.close();
    return inUse;
}

// Adds the record and its key at the ends of their files and returns the key's position, also
// storing the new record number in the caller's employee. Both files are denied to others
// throughout, so the sizes read here remain the right places to write.
int32_t appendEmployee(records::EmployeeRecord& employee, platform::FailurePolicy& policy) {
    EmployeeFiles files(policy);
    files.open(true, true, platform::kReadWriteDenyAll);
    // Numbering starts at 0, so the size is the next free number: with 10 records, 0 to 9 are
    // taken and the new one becomes 10.
    const int32_t recordNumber = files.employeeRecords();
    const int32_t keyPosition = files.keyRecords();
    employee.recordNumber = recordNumber;
    // The record goes before its key, so a stop between the two leaves a record without a key
    // rather than a key pointing past the end of the employee file.
    files.writeEmployee(employee, true, recordNumber);
    files.writeKey(records::keyForEmployee(employee, recordNumber), true, keyPosition);
    employeeRecordCount() = files.employeeRecords();
    files.close();
    return keyPosition;
}

// rewriteEmployee stores this text in both the record and its key, so a change in its layout would
// make newly saved names differ in form from those already on disk.
std::string buildFullName(const records::EmployeeRecord& employee) {
    return kit::fitRight(employee.firstName, records::kFirstNameCapacity) + " " +
           kit::fitRight(employee.middleInitial, records::kMiddleInitialCapacity) + " " +
           kit::fitRight(employee.lastName, records::kLastNameCapacity);
}

ShownKey ShownKey::of(const records::KeyRecord& key) {
    // A deleted key carries an altered code, so the restored one is kept; a key can then be
    // recognised by name and code whether or not it is marked deleted.
    return {key.name, key.deleted != 0 ? records::restoredCode(key.code) : key.code};
}

bool readShownKey(EmployeeFiles& files, int32_t keyPosition, const ShownKey& shown, records::KeyRecord& key) {
    // The position comes from an earlier look at the file, which may have become shorter since, so
    // it is checked against the present size before the seek.
    if (keyPosition < 0 || keyPosition >= files.keyRecords()) return false;
    // The caller's key is overwritten even when the answer turns out to be false.
    files.readKey(key, true, keyPosition);
    return shown.matches(key);
}

// Saves an edited employee and its key, or answers false with nothing written when the key on disk
// is no longer the one the caller started from. Pass key as it was read: it is compared with the
// disk first and takes the employee's new values only afterwards.
bool rewriteEmployee(records::EmployeeRecord& employee, records::KeyRecord& key, int32_t keyPosition,
                     platform::FailurePolicy& policy) {
    EmployeeFiles files(policy);
    files.open(false, true, platform::kReadWriteDenyAll);
    records::KeyRecord there;
    if (!readShownKey(files, keyPosition, ShownKey::of(key), there)) return false;
    // Deleted at another station while the form was open: writing the key would bring the
    // employee back.
    if (there.deleted != key.deleted) return false;
    // The key file stays open and denied to others, so the key just checked cannot change before
    // it is rewritten below.
    files.open(true, false, platform::kWriteDenyAll);
    // The record goes back where the key found it: a damaged record number of its own must not
    // make it overwrite another employee, and a pack elsewhere may have renumbered it.
    key.recordNumber = there.recordNumber;
    employee.recordNumber = key.recordNumber;
    // The name is built from the edited parts before it is copied, so that the record and the key
    // agree on it.
    employee.fullName = buildFullName(employee);
    key.name = employee.fullName;
    key.socialSecurity = employee.socialSecurity;
    key.code = employee.employeeCode;
    key.preference = employee.preferenceCode;
    files.writeEmployee(employee, true, employee.recordNumber);
    files.writeKey(key, true, keyPosition);
    files.close();
    return true;
}

namespace {

// Reads one key, applies change and writes it back to the same position under one deny-all open,
// so no other station can alter it in between. With shown, a key that no longer matches gives an
// empty answer and no write; without it, whatever key stands at keyPosition is changed. The
// employee file is not touched.
std::optional<records::KeyRecord> changeKey(int32_t keyPosition, const std::optional<ShownKey>& shown,
                                            void (*change)(records::KeyRecord&), platform::FailurePolicy& policy) {
    EmployeeFiles files(policy);
    files.open(false, true, platform::kReadWriteDenyAll);
    records::KeyRecord key;
    if (shown) {
        if (!readShownKey(files, keyPosition, *shown, key)) return std::nullopt;
    } else {
        files.readKey(key, true, keyPosition);
    }
    change(key);
    files.writeKey(key, true, keyPosition);
    files.close();
    // writeKey blanks only its own copy, so the filler is blanked here too and the caller gets the
    // key as it was written.
    records::blankFiller(key);
    return key;
}

}  // namespace

records::KeyRecord markEmployeeDeleted(int32_t keyPosition, platform::FailurePolicy& policy) {
    // An empty answer comes only from the comparison with a shown key, which is left out here, so
    // there is a value to dereference.
    return *changeKey(keyPosition, std::nullopt, records::markDeleted, policy);
}
records::KeyRecord restoreEmployee(int32_t keyPosition, platform::FailurePolicy& policy) {
    return *changeKey(keyPosition, std::nullopt, records::markRestored, policy);
}
std::optional<records::KeyRecord> markEmployeeDeleted(int32_t keyPosition, const ShownKey& shown,
                                                      platform::FailurePolicy& policy) {
    return changeKey(keyPosition, shown, records::markDeleted, policy);
}
std::optional<records::KeyRecord> restoreEmployee(int32_t keyPosition, const ShownKey& shown,
                                                  platform::FailurePolicy& policy) {
    return changeKey(keyPosition, shown, records::markRestored, policy);
}

void rereadEmployeeRecordCount(platform::FailurePolicy& policy) {
    EmployeeFiles files(policy);
    files.open(true, false, platform::kReadDenyNone);
    employeeRecordCount() = files.employeeRecords();
    files.close();
}

// Compares the two record counts, which appending keeps in step by adding one to each, while
// deleting merely marks a key. A difference is reported only when no pack is waiting to be
// completed; otherwise the loop goes round, finishes the pack and counts again.
bool employeeFileSizesDiffer(platform::FailurePolicy& policy) {
    for (;;) {
        recoverInterruptedPack(policy);
        EmployeeFiles files(policy);
        files.open(true, true, platform::kReadDenyNone);
        const bool differ = files.employeeRecords() != files.keyRecords();
        // Both files are closed before another pass, so this copy's own opens are not in the way
        // when recovery works on them.
        files.close();
        if (!differ) return false;
        // A pack stopped between its renames while this copy waited for the files: its new
        // employees complete the pair; a rebuild from the old ones would bring back every
        // employee it erased.
        if (!packCommitPending()) return true;
    }
}

}  // namespace files
