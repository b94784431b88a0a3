// Small employee databases for the tests of the layers above the files: TERVA.EMP and
// TERVA.KEY written from records through their codecs, one employee per entry, the keys in the
// order given.
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/employee_record.h"

namespace employee_test {

// An employee with the full name built as the files layer builds it ("First      M Last      ").
inline records::EmployeeRecord employee(const std::string& first, const std::string& last, int16_t code, int32_t recordNumber,
                                        uint8_t preference = 3) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = first;
    e.lastName = last;
    e.employeeCode = code;
    e.preferenceCode = preference;
    e.recordNumber = recordNumber;
    e.address1 = first + " Street 1";
    e.phone = "5551234567";
    e.daysOff = "SU";
    std::string full = first;
    full.resize(10, ' ');
    full += "   " + last;
    full.resize(24, ' ');
    e.fullName = full;
    return e;
}

inline std::vector<records::KeyRecord> keysOf(const std::vector<records::EmployeeRecord>& employees) {
    std::vector<records::KeyRecord> keys;
    for (const records::EmployeeRecord& e : employees) keys.push_back(records::keyForEmployee(e, e.recordNumber));
    return keys;
}

inline void writeDatabase(const std::filesystem::path& dir, const std::vector<records::EmployeeRecord>& employees,
                          const std::vector<records::KeyRecord>& keys) {
    std::ofstream emp(dir / "TERVA.EMP", std::ios::binary | std::ios::trunc);
    for (const records::EmployeeRecord& e : employees) {
        const records::EmployeeBytes bytes = records::encodeEmployeeRecord(e);
        emp.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::ofstream key(dir / "TERVA.KEY", std::ios::binary | std::ios::trunc);
    for (const records::KeyRecord& k : keys) {
        const records::KeyBytes bytes = records::encodeKeyRecord(k);
        key.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
}

inline void writeDatabase(const std::filesystem::path& dir, const std::vector<records::EmployeeRecord>& employees) {
    writeDatabase(dir, employees, keysOf(employees));
}

}  // namespace employee_test
