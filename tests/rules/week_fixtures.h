// Small hand-built weeks and generated ones for the checking tests: a business open Monday to
// Friday 08:00a to 06:00p, employees available all week, locations built job by job.
#pragma once
#include <random>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "timeutil/times.h"

namespace weektest {

inline records::BusinessRecord business() {
    records::BusinessRecord b;
    b.businessStart = "08:00a";
    b.businessEnd = "06:00p";
    b.closedDays = "SU";
    b.datePicture = "mm/dd/yy";
    b.versionTag = {'2', '0', '0'};
    return b;
}

// An employee available every day from 06:00a to 11:00p, preference 5, no days off.
inline records::EmployeeRecord worker(int16_t code, int32_t recordNumber, uint8_t preference = 5) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.employeeCode = code;
    e.recordNumber = recordNumber;
    e.preferenceCode = preference;
    e.firstName = "Emp" + std::to_string(code);
    e.lastName = "Test";
    e.fullName = e.firstName;
    e.fullName.resize(24, ' ');
    e.daysOff = "";
    for (int d = 1; d <= 7; ++d) {
        e.block(d, 1) = {"06:00a", "11:00p", 1};
        e.dayTotal(d) = 16 * 3600;
    }
    return e;
}

// A location with no jobs defined and every line blank; the week of Monday 21 December 2026.
inline records::LocationRecord emptyLocation() {
    records::LocationRecord l = records::newLocationRecord();
    l.weekStartDate = 46375;
    for (int i = 1; i <= records::kScheduleLineCount; ++i) {
        records::ScheduleLine& line = l.line(i);
        line.jobNumber = 0;
        line.employeeCode = records::kNoEmployee;
        for (int d = 1; d <= 7; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
    }
    return l;
}

inline void setJob(records::LocationRecord& l, int j, const std::string& start, const std::string& end, uint8_t level = 0) {
    l.jobs[static_cast<std::size_t>(j)].startTime = start;
    l.jobs[static_cast<std::size_t>(j)].endTime = end;
    l.jobs[static_cast<std::size_t>(j)].preferenceLevel = level;
}

// Line i on job j for the employee, the same times on each of the days given (day numbers).
inline void setLine(records::LocationRecord& l, int i, int j, int16_t employee, const std::string& start,
                    const std::string& end, std::initializer_list<int> days) {
    records::ScheduleLine& line = l.line(i);
    line.jobNumber = static_cast<uint8_t>(j);
    line.employeeCode = employee;
    for (int d : days) {
        line.start(d) = start;
        line.end(d) = end;
    }
}

// Random weeks for the comparisons with the reference: clock times on the half hour, now and
// then "  Off " or a text that is no time, employees with gaps in their blocks, days off,
// deleted keys and codes no key holds.
struct Generator {
    std::mt19937 random;
    explicit Generator(unsigned seed) : random(seed) {}

    int below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    std::string time() {
        const int r = below(40);
        if (r == 0) return std::string(timeutil::kOff);
        if (r == 1) return "xx:99q";
        const int half = 12 + below(26);  // 06:00a .. 06:30p
        return timeutil::formatTime((half / 2) * 100 + (half % 2) * 30);
    }

    std::vector<records::EmployeeRecord> employees(int count) {
        std::vector<records::EmployeeRecord> list;
        for (int n = 0; n < count; ++n) {
            records::EmployeeRecord e = worker(static_cast<int16_t>(n + 1), n, static_cast<uint8_t>(below(10)));
            if (below(4) == 0) e.daysOff = std::string(1, "MTWRFSU"[below(7)]);
            for (int d = 1; d <= 7; ++d) {
                if (below(5) == 0) e.block(d, 1) = {time(), time(), 1};
                if (below(8) == 0) e.block(d, 2) = {"  Any ", time(), 1};
                if (below(10) == 0) e.block(d, 1) = {"NONE", "NONE", 0};
            }
            list.push_back(e);
        }
        return list;
    }

    records::LocationRecord location(int employeeCount, uint16_t week) {
        records::LocationRecord l = emptyLocation();
        l.weekStartDate = week;
        for (int j = 1; j <= 30; ++j) {
            if (below(6) == 0) continue;  // a job with no times
            const int startHalf = 16 + below(10);
            const int endHalf = startHalf + 2 + below(10);
            setJob(l, j, timeutil::formatTime((startHalf / 2) * 100 + (startHalf % 2) * 30),
                   below(20) == 0 ? std::string(timeutil::kOff) : timeutil::formatTime((endHalf / 2) * 100 + (endHalf % 2) * 30),
                   static_cast<uint8_t>(below(10)));
        }
        for (int i = 1; i <= 60; ++i) {
            if (below(8) == 0) continue;
            records::ScheduleLine& line = l.line(i);
            line.jobNumber = static_cast<uint8_t>(below(31));
            const int who = below(employeeCount + employeeCount / 10 + 2);
            line.employeeCode = who >= employeeCount + 1 ? records::kNoEmployee : static_cast<int16_t>(who + 1);
            const auto& job = l.jobs[line.jobNumber];
            for (int d = 1; d <= 7; ++d) {
                if (below(5) == 0) continue;
                if (below(3) == 0) {
                    line.start(d) = job.startTime;
                    line.end(d) = job.endTime;
                } else {
                    line.start(d) = time();
                    line.end(d) = time();
                }
            }
        }
        return l;
    }
};

}  // namespace weektest
