// The data files the benchmarks share: a default TERVA.BUS and an employee file of n employees
// (codes 1 to n, "FirstI LastI"), written through the record encoders.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "shell/default_business.h"

namespace bench_data {

// Encodes records in memory and writes them out as whole files, each replacing what stood at its
// path. The writers share no state and can run in either order, but the directory must exist: a
// stream that fails to open or write raises nothing here and gives no sign to the caller.
inline void writeBytes(const std::filesystem::path& path, const void* data, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
}

inline void writeBusiness(const std::filesystem::path& dir) {
    records::BusinessBytes business = records::encodeBusinessRecord(shell::defaultBusinessRecord());
    writeBytes(dir / "TERVA.BUS", business.data(), business.size());
}

inline void writeEmployees(const std::filesystem::path& dir, int count) {
    std::vector<uint8_t> employees, keys;
    for (int i = 0; i < count; ++i) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.firstName = "First" + std::to_string(i);
        employee.lastName = "Last" + std::to_string(i);
        employee.employeeCode = static_cast<int16_t>(i + 1);
        // Record numbers count from 0 and codes from 1, so i = 0 gives code 1 at record 0. The key
        // gets the same i, and both vectors grow in step, so key and employee keep the same
        // position in their files.
        employee.recordNumber = i;
        records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
        employees.insert(employees.end(), e.begin(), e.end());
        keys.insert(keys.end(), k.begin(), k.end());
    }
    writeBytes(dir / "TERVA.EMP", employees.data(), employees.size());
    writeBytes(dir / "TERVA.KEY", keys.data(), keys.size());
}

}  // namespace bench_data
