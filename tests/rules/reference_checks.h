// A literal reading of the documented verification, written apart from the program's checks to
// serve as their oracle: the bookings kept as the bytes of TERVA.TMP and read from the first
// record for every test, every employee found by scanning the keys from the first.
#pragma once
#include <cstdlib>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "reference_rules.h"

namespace reference {

// A key's recordNumber is the index into employees, so the order of that vector must not change
// independently of the keys.
struct Database {
    std::vector<records::KeyRecord> keys;
    std::vector<records::EmployeeRecord> employees;  // by record number
};

struct Location {
    std::string fileName;
    records::LocationRecord record;
    bool inRange = true;  // read, but checked only when its week is in the range
};

// Checks locations one after another while the accepted bookings gather in tmpFile, so a later
// location is tested against those before it. errFile, tmpFile, sequence and errorCount are never
// reset, so a second run on the same object would build on the first.
class Verification {
public:
    Verification(const records::BusinessRecord& business, const Database& db, std::vector<uint16_t> holidays)
        : business_(business), db_(db), holidays_(std::move(holidays)) {}

    std::vector<uint8_t> errFile;  // TERVA.ERR as written
    std::vector<uint8_t> tmpFile;  // TERVA.TMP as written
    uint8_t sequence = 0;
    int errorCount = 0;

    void run(const std::vector<Location>& others, const Location& loaded) {
        for (const Location& other : others) {
            // Counted for locations outside the range too, so a booking's location number follows
            // the position in the list, not the number of locations checked.
            ++sequence;
            if (other.inRange) checkLocation(other);
        }
        ++sequence;
        // The loaded location comes last, so a clash between it and another location is reported
        // against the loaded one.
        checkLocation(loaded);
        checkCoverage();
    }

private:
    const records::BusinessRecord& business_;
    const Database& db_;
    std::vector<uint16_t> holidays_;
    std::string name_;
    // Scheduled seconds by job and day. Row 0 takes the lines without a job, and -1 marks a job's
    // day that has already been compared.
    int32_t totals_[31][8] = {};

    static int32_t secs(const std::string& t) { return rules::secondsOf(t); }

    bool findEmployee(int16_t code, records::EmployeeRecord& out) const {
        for (const records::KeyRecord& key : db_.keys) {
            if (key.code == code && key.deleted == 0) {
                // at() throws if the key names a record that does not exist.
                out = db_.employees.at(static_cast<std::size_t>(key.recordNumber));
                return true;
            }
        }
        return false;
    }

    bool isHoliday(int d, uint16_t week) const {
        if (holidays_.empty()) return false;
        const uint16_t key = records::holidayKeyOfWeekday(week, d);
        for (uint16_t h : holidays_)
            if (h == key) return true;
        return false;
    }

    // Day 0 stands for an error of the whole line. The file name comes from name_, so the coverage
    // errors at the end carry the loaded location's name.
    void recordError(int line, int day, char code) {
        ++errorCount;
        const records::ErrorBytes bytes = records::encodeErrorRecord(
            {name_, static_cast<uint8_t>(line), static_cast<uint8_t>(day), code});
        errFile.insert(errFile.end(), bytes.begin(), bytes.end());
    }

    // Returns true on a clash and sets sameJob only then. A clashing booking is not stored, so
    // later tests and the coverage check do not see it.
    bool checkBooking(int16_t code, int d, int32_t s, int32_t e, int job, bool& sameJob) {
        for (std::size_t at = 0; at + 13 <= tmpFile.size(); at += 13) {
            const records::BookingRecord r =
                records::decodeBookingRecord(std::span<const uint8_t>(tmpFile).subspan(at, 13));
            // A stored booking counts if it is the same employee's anywhere, or the same job's at
            // this location, whoever works it.
            const bool takesPart = (r.employee == code || (r.job == job && r.location == sequence)) && r.day == d;
            if (!takesPart) continue;
            // Equal starts always clash, but touching ends do not: after 09:00a to 01:00p, a start
            // at 01:00p gives s == r.end, and no part of the test holds.
            if ((s < r.start && e > r.start) || (s > r.start && s < r.end) || s == r.start) {
                sameJob = r.job == job && r.location == sequence;
                return true;
            }
        }
        const records::BookingBytes bytes = records::encodeBookingRecord(
            {static_cast<uint8_t>(job), sequence, code, static_cast<uint8_t>(d), s, e});
        tmpFile.insert(tmpFile.end(), bytes.begin(), bytes.end());
        return false;
    }

    void checkLocation(const Location& location) {
        name_ = location.fileName;
        const records::LocationRecord& rec = location.record;
        for (int j = 1; j <= 30; ++j)
            for (int d = 1; d <= 7; ++d) totals_[j][d] = 0;
        const bool exact = business_.exactPreferenceMatch != 0;
        for (int i = 1; i <= 60; ++i) {
            const records::ScheduleLine& line = rec.line(i);
            const int j = line.jobNumber;
            const records::JobEntry& job = rec.jobs[static_cast<std::size_t>(j)];
            records::EmployeeRecord emp;
            bool found = false;
            if (line.employeeCode != -1) {
                found = findEmployee(line.employeeCode, emp);
                if (!found)
                    recordError(i, 0, 'F');
                else if (!rules::qualifies(emp.preferenceCode, job.preferenceLevel, exact))
                    recordError(i, 0, 'P');
            }
            if (job.startTime != "  Off " && job.endTime != "  Off " && line.employeeCode == -1) recordError(i, 0, 'J');
            if (line.employeeCode != -1 && (job.startTime == "  Off " || job.endTime == "  Off ")) recordError(i, 0, 'I');
            for (int d = 1; d <= 7; ++d) {
                if (line.start(d) == "  Off " || line.end(d) == "  Off ") continue;
                const int32_t t1 = secs(line.start(d)), t2 = secs(line.end(d));
                // Added for unknown employees too, since the job's hours are compared with the sum
                // of its lines. The sum wraps at 86400 seconds.
                totals_[j][d] = static_cast<int32_t>(((int64_t)totals_[j][d] + std::abs(t2 - t1)) % 86400);
                if (found) {
                    bool fits = false;
                    for (int b = 1; b <= 5; ++b) {
                        const records::TimeBlock& block = emp.block(d, b);
                        // One block must contain the whole interval; two adjoining blocks do not
                        // add up. "  Any " leaves its side open.
                        if ((block.start == "  Any " || secs(block.start) <= t1) &&
                            (block.end == "  Any " || secs(block.end) >= t2))
                            fits = true;
                    }
                    if (!fits) recordError(i, d, 'Y');
                }
                if (t1 == t2) recordError(i, d, 'U');
                if (secs(business_.businessStart) > t1) recordError(i, d, 'B');
                if (secs(business_.businessEnd) < t2) recordError(i, d, 'E');
                if (t2 < t1) recordError(i, d, 'W');
                if (rules::inDaySet(d, business_.closedDays)) recordError(i, d, 'O');
                if (isHoliday(d, rec.weekStartDate)) recordError(i, d, 'L');
                if (found) {
                    if (rules::inDaySet(d, emp.daysOff)) recordError(i, d, 'D');
                    bool same = false;
                    if (checkBooking(emp.employeeCode, d, t1, t2, j, same)) recordError(i, d, same ? 'A' : 'T');
                }
            }
        }
        // Runs after all lines are summed, since several lines may share a job. Setting -1 after
        // the comparison makes each job and day report once, on the first line that has the job.
        for (int i = 1; i <= 60; ++i) {
            const int j = rec.line(i).jobNumber;
            if (j == 0) continue;
            const records::JobEntry& job = rec.jobs[static_cast<std::size_t>(j)];
            for (int d = 1; d <= 7; ++d) {
                if (rules::inDaySet(d, business_.closedDays) || isHoliday(d, rec.weekStartDate) || totals_[j][d] == -1) {
                    totals_[j][d] = -1;
                    continue;
                }
                const int32_t length = std::abs(secs(job.endTime) - secs(job.startTime));
                // For a job from 09:00a to 05:00p the length is 28800: a single line to 01:00p
                // sums to 14400 and gives 'H', while two full lines sum to 57600 and give 'X'.
                if (totals_[j][d] < length) recordError(i, d, 'H');
                if (totals_[j][d] > length) recordError(i, d, 'X');
                totals_[j][d] = -1;
            }
        }
        // The loop above set every day of a job with a line to -1, so only a job without any line
        // is still all zero. The error's line field holds the job number here.
        for (int j = 1; j <= 30; ++j) {
            bool allZero = true;
            for (int d = 1; d <= 7; ++d) allZero = allZero && totals_[j][d] == 0;
            const records::JobEntry& job = rec.jobs[static_cast<std::size_t>(j)];
            if (allZero && (job.startTime != "  Off " || job.endTime != "  Off ")) recordError(j, 0, 'V');
        }
    }

    // Works on the bookings of all checked locations together. Their lengths are added to the
    // business start, whatever their day, until the sum reaches the business end: from 32400, two
    // bookings of 14400 reach 61200, so there is no 'G'. The start and end tests need one booking
    // that begins, and one that ends, exactly at the business times; without bookings both 'C' and
    // 'N' are reported.
    void checkCoverage() {
        const int32_t b = secs(business_.businessStart), f = secs(business_.businessEnd);
        int64_t cursor = b;
        bool startHit = false, endHit = false;
        for (std::size_t at = 0; at + 13 <= tmpFile.size(); at += 13) {
            const records::BookingRecord r =
                records::decodeBookingRecord(std::span<const uint8_t>(tmpFile).subspan(at, 13));
            if (cursor < f) cursor += r.end - r.start;
            if (r.start == b) startHit = true;
            if (r.end == f) endHit = true;
        }
        if (!startHit) recordError(0, 0, 'C');
        if (!endHit) recordError(0, 0, 'N');
        if (cursor < f) recordError(0, 0, 'G');
    }
};

}  // namespace reference
