// The data-files fixture with an employee database to start from: employees made from a few
// words, both files written as hand-made bytes, and the records read back.
#pragma once
#include <string>
#include <vector>

#include "employees/run_state.h"
#include "files/employee_file.h"
#include "files/files_fixture.h"
#include "support/idle_program_actions.h"

namespace employeestest {

using filestest::readBytes;
using filestest::writeBytes;

// Builds employee records from a name, a code and a record number, writes records and keys as raw
// bytes into the fixture's data files, and decodes single records back from them. Tests normally
// start with writeStaff, which makes matching employees and keys and passes them to writeDatabase;
// a test that needs the two files to disagree calls writeDatabase with its own lists. The
// read-back methods load the file again on each call, so they show what is on disk at that moment,
// not what was written earlier.
inline records::EmployeeRecord makeEmployee(const std::string& first, const std::string& last, int16_t code,
                                            int32_t recordNumber) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = first;
    e.lastName = last;
    e.employeeCode = code;
    e.preferenceCode = static_cast<uint8_t>(code % 10);
    // The sum keeps the suffix at two digits for codes from 0 up: code 5 gives 15 and so does code
    // 95, so numbers repeat after 90 codes.
    e.socialSecurity = "1234567" + std::to_string(10 + code % 90);
    e.phone = "555123" + std::to_string(1000 + code % 9000);
    e.address1 = "Street " + std::to_string(code);
    e.city = "Town";
    e.state = "NY";
    e.daysOff = "SU";
    e.recordNumber = recordNumber;
    // Comes last because the full name is built from the fields set above.
    e.fullName = files::buildFullName(e);
    return e;
}

class EmployeesFixture : public filestest::FilesFixture {
protected:
    employees::RunStateScope employeesState;
    test_support::IdleProgramActions actions;  // what the view is given
    void writeDatabase(const std::vector<records::EmployeeRecord>& employees, const std::vector<records::KeyRecord>& keys) {
        std::vector<uint8_t> emp, key;
        for (const records::EmployeeRecord& e : employees) {
            records::EmployeeBytes b = records::encodeEmployeeRecord(e);
            emp.insert(emp.end(), b.begin(), b.end());
        }
        for (const records::KeyRecord& k : keys) {
            records::KeyBytes b = records::encodeKeyRecord(k);
            key.insert(key.end(), b.begin(), b.end());
        }
        writeBytes(file("TERVA.EMP"), emp);
        writeBytes(file("TERVA.KEY"), key);
        // The count follows the employee list even when the key list has another length, so the
        // running program's count agrees with the employee file just written.
        files::employeeRecordCount() = static_cast<int32_t>(employees.size());
    }
    // n employees in record order, codes 1 to n, each with its key.
    std::vector<records::EmployeeRecord> writeStaff(int n) {
        std::vector<records::EmployeeRecord> staff;
        std::vector<records::KeyRecord> keys;
        for (int i = 0; i < n; ++i) {
            staff.push_back(makeEmployee("First" + std::to_string(i), "Last" + std::to_string(i),
                                         static_cast<int16_t>(i + 1), i));
            keys.push_back(records::keyForEmployee(staff.back(), i));
        }
        writeDatabase(staff, keys);
        return staff;
    }
    std::vector<uint8_t> employeeBytes() { return readBytes(file("TERVA.EMP")); }
    std::vector<uint8_t> keyBytes() { return readBytes(file("TERVA.KEY")); }
    records::EmployeeRecord storedEmployee(std::size_t n) {
        const std::vector<uint8_t> bytes = employeeBytes();
        // Record n starts at byte n * 786, so record 2 starts at 1572. The file must hold at least
        // n + 1 whole records, since subspan does not check its range.
        return records::decodeEmployeeRecord(std::span<const uint8_t>(bytes).subspan(n * 786, 786));
    }
    records::KeyRecord storedKey(std::size_t n) {
        const std::vector<uint8_t> bytes = keyBytes();
        return records::decodeKeyRecord(std::span<const uint8_t>(bytes).subspan(n * 60, 60));
    }
};

}  // namespace employeestest
