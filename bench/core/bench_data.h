// The data files the benchmarks share: a default TERVA.BUS and an employee file of n employees
// (codes 1 to n, "FirstI LastI"), written through the record encoders.
#pragma once
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "store/default_business.h"

namespace bench_data {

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
        employee.recordNumber = i;
        records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, i));
        employees.insert(employees.end(), e.begin(), e.end());
        keys.insert(keys.end(), k.begin(), k.end());
    }
    writeBytes(dir / "TERVA.EMP", employees.data(), employees.size());
    writeBytes(dir / "TERVA.KEY", keys.data(), keys.size());
}

// Location n of a busy week: every line on a job (1 to 30 twice) with an employee of 1..999,
// every day 9:00a to 5:00p, every fifth line a night shift to 2:00a.
inline records::LocationRecord fullLocation(int n, uint16_t weekStartDate) {
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = "Location " + std::to_string(n);
    location.weekStartDate = weekStartDate;
    for (int j = 1; j <= 30; ++j) location.jobs[static_cast<std::size_t>(j)].description = "Job " + std::to_string(j);
    for (int l = 1; l <= 60; ++l) {
        records::ScheduleLine& line = location.line(l);
        line.jobNumber = static_cast<uint8_t>((l - 1) % 30 + 1);
        line.employeeCode = static_cast<int16_t>((n * 60 + l) % 999 + 1);
        for (int d = 1; d <= 7; ++d) {
            line.start(d) = "09:00a";
            line.end(d) = l % 5 == 0 ? "02:00a" : "05:00p";
        }
    }
    return location;
}

// count such locations (100 unless told), LOC0.LOC to LOC99.LOC and on.
inline void writeFullWeek(const std::filesystem::path& dir, uint16_t weekStartDate, int count = 100) {
    for (int n = 0; n < count; ++n) {
        records::LocationBytes bytes = records::encodeLocationRecord(fullLocation(n, weekStartDate));
        writeBytes(dir / ("LOC" + std::to_string(n) + ".LOC"), bytes.data(), bytes.size());
    }
}

}  // namespace bench_data
