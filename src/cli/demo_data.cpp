/*
 * Writes a small but complete data set: a business, twelve employees with their key file, four
 * holidays and two locations scheduled for one week. makeDemoData prepares the directory, refuses
 * it when data files are there, and then writes file after file, stopping with a text at the first
 * failure. The employee table feeds both the employee records and the days off on the schedule
 * lines, while the closed days and holidays decide which days the locations are closed. The tables
 * therefore depend on one another, and a change in one can make the demo week verify with errors.
 */
#include "cli/demo_data.h"

#include <sys/stat.h>

#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/holiday_record.h"
#include "records/location_record.h"
#include "timeutil/dates.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "store/default_business.h"
#include "timeutil/durations.h"
#include "timeutil/times.h"

namespace shell {

namespace {
// One row of the employee table. In the demo an employee's preference is at least the level of the
// job the week gives them, such as 105 with preference 1 on the level 1 job of opening cashier.
// daysOff holds letters of MTWRFSU, where R is Thursday and U is Sunday.
struct DemoEmployee {
    const char* first;
    const char* last;
    char initial;
    // The staff lists of the locations name employees by this code, so it must be unique in the
    // table.
    int16_t code;
    uint8_t preference;
    const char* daysOff;
    int from, to;  // available every working day between these clock numbers
    const char* phone;
    const char* socialSecurity;
};

// A week that verifies without errors, so that what a manager changes is what the verification
// finds: the business is closed on Sunday, everyone is off then and free from opening to
// closing on the other days, and everyone qualifies for the job the week gives them.
const DemoEmployee kEmployees[] = {
    {"Anna", "Berg", 'L', 101, 8, "U", 700, 2200, "5550101", "123450101"},
    {"Carl", "Dahl", 'M', 102, 5, "U", 700, 2200, "5550102", "123450102"},
    {"Eva", "Falk", 'R', 103, 3, "U", 700, 2200, "5550103", "123450103"},
    {"Gus", "Hall", 'T', 104, 2, "U", 700, 2200, "5550104", "123450104"},
    {"Ida", "Jung", 'K', 105, 1, "U", 700, 2200, "5550105", "123450105"},
    {"Jon", "Kern", 'A', 106, 0, "U", 700, 2200, "5550106", "123450106"},
    {"Lena", "Moss", 'B', 107, 4, "U", 700, 2200, "5550107", "123450107"},
    {"Max", "Nord", 'C', 108, 6, "U", 700, 2200, "5550108", "123450108"},
    {"Nina", "Olin", 'D', 109, 2, "U", 700, 2200, "5550109", "123450109"},
    {"Otto", "Pike", 'E', 110, 1, "U", 700, 2200, "5550110", "123450110"},
    {"Pia", "Quist", 'F', 111, 3, "U", 700, 2200, "5550111", "123450111"},
    {"Rolf", "Sand", 'G', 112, 1, "U", 700, 2200, "5550112", "123450112"},
};

// Makes the text exactly width characters long: a shorter one is filled with blanks, a longer one
// is cut.
std::string pad(std::string text, size_t width) {
    text.resize(width, ' ');
    return text;
}

// recordNumber is the employee's position in TERVA.EMP, counted from 0; the key record is made
// with the same number.
records::EmployeeRecord employeeRecord(const DemoEmployee& demo, int32_t recordNumber) {
    records::EmployeeRecord record = records::newEmployeeRecord();
    record.firstName = demo.first;
    record.lastName = demo.last;
    record.middleInitial = std::string(1, demo.initial);
    // Fixed columns: 10 for the first name, a blank, the initial, a blank, 10 for the last name,
    // 23 characters in all. For Anna L Berg the L stands in column 12 and Berg starts in column
    // 14.
    record.fullName = pad(demo.first, 10) + " " + std::string(1, demo.initial) + " " + pad(demo.last, 10);
    record.taxId = "1";
    record.socialSecurity = demo.socialSecurity;
    record.address1 = "1 Harbour Road";
    record.city = "Springfield";
    record.state = "IL";
    record.zipCode = "62701";
    record.phone = demo.phone;
    record.employeeCode = demo.code;
    record.preferenceCode = demo.preference;
    record.daysOff = demo.daysOff;
    record.recordNumber = recordNumber;
    record.dateOfBirth = "010190";
    // The position of a letter is its day number less one: M is day 1, U is day 7.
    std::string letters = "MTWRFSU";
    for (int day = 1; day <= records::kEmployeeDays; ++day) {
        record.dayTotal(day) = 0;
        // A day off keeps the total of 0 and gets no time block. With "U", days 1 to 6 are filled
        // and day 7 is passed over.
        if (record.daysOff.find(letters[static_cast<size_t>(day - 1)]) != std::string::npos) continue;
        records::TimeBlock& block = record.block(day, 1);
        block.start = timeutil::formatTime(demo.from);
        block.end = timeutil::formatTime(demo.to);
        block.used = 1;
        // The total is worked out from the block just written, so the two agree: 7:00 to 22:00
        // makes 15 hours.
        record.dayTotal(day) = timeutil::durationSeconds(block.start, block.end);
    }
    return record;
}

struct DemoJob {
    const char* description;
    uint8_t level;
    int start, end;
};

// A location file to write. The employee at staff[i] goes on schedule line i + 1, so a job
// inserted in the middle of jobs needs its employee inserted at the same place in staff.
struct DemoLocation {
    const char* file;
    const char* name;
    std::vector<DemoJob> jobs;
    std::vector<int16_t> staff;  // employee codes, one per job line in order
};

// Builds the location in three steps: the jobs, then the schedule lines reset with the closed
// days, then the employees and their days off. The employees come last because they are written
// onto the lines that the reset prepares.
records::LocationRecord locationRecord(const DemoLocation& demo, uint16_t weekStart, const std::string& closedDays,
                                     const std::vector<records::HolidayKey>& holidays) {
    records::LocationRecord record = records::newLocationRecord();
    record.locationName = demo.name;
    record.weekStartDate = weekStart;
    for (size_t i = 0; i < demo.jobs.size() && i < static_cast<size_t>(records::kJobCount); ++i) {
        // The record counts its jobs from 1, so entry 0 of the table becomes jobs[1]. Entries
        // beyond kJobCount are dropped.
        records::JobEntry& job = record.jobs[i + 1];
        job.description = demo.jobs[i].description;
        job.preferenceLevel = demo.jobs[i].level;
        job.startTime = timeutil::formatTime(demo.jobs[i].start);
        job.endTime = timeutil::formatTime(demo.jobs[i].end);
    }
    std::string letters = "MTWRFSU";
    // The callback answers whether the location is closed on a day, by the day's letter or by the
    // holiday key of its date. In a week starting on 21 December 2026, days 5 and 6 are the 25th
    // and 26th and closed as holidays, and day 7 is closed as a Sunday.
    records::resetScheduleLines(record, [&](int day) {
        if (closedDays.find(letters[static_cast<size_t>(day - 1)]) != std::string::npos) return true;
        records::HolidayKey key = records::holidayKeyOfWeekday(weekStart, day);
        for (records::HolidayKey holiday : holidays)
            if (holiday == key && key != records::kNoDateHolidayKey) return true;
        return false;
    });
    for (size_t i = 0; i < demo.staff.size() && i < demo.jobs.size(); ++i) {
        records::ScheduleLine& line = record.line(static_cast<int>(i) + 1);
        line.employeeCode = demo.staff[i];
        // An employee's days off are off in the week too.
        for (int day = 1; day <= records::kDaysPerWeek; ++day) {
            // Stays null for a code that is not in the table; the line then keeps the times the
            // reset gave it.
            const DemoEmployee* employee = nullptr;
            for (const DemoEmployee& e : kEmployees)
                if (e.code == demo.staff[i]) employee = &e;
            if (employee && std::string(employee->daysOff).find(letters[static_cast<size_t>(day - 1)]) != std::string::npos) {
                line.start(day) = std::string(timeutil::kOff);
                line.end(day) = std::string(timeutil::kOff);
            }
        }
    }
    return record;
}

bool writeRecords(const std::string& path, const std::vector<uint8_t>& bytes) {
    return writeWholeFile(path, bytes.data(), bytes.size());
}

// The start of the demo week. When today's date cannot be had it falls back to 21 December 2026, a
// Monday whose week holds two of the demo holidays.
uint16_t mondayOfThisWeek() {
    timeutil::DateNumber today = timeutil::today();
    if (today == timeutil::kNoDate) return timeutil::dateFromParts(2026, 12, 21);
    return timeutil::mondayOnOrBefore(today);
}

// The data and location files in directory, named and separated by blanks; empty when none.
std::string dataFilesIn(const std::string& directory) {
    std::string held;
    for (const char* mask : {"TERVA.*", "*.LOC", "*.BAK"})
        for (const platform::DirEntry& entry : platform::searchDirectory(directory, mask, platform::attr::Hidden)) {
            if (!held.empty()) held += ' ';
            held += entry.name;
        }
    return held;
}
}  // namespace

std::string makeDemoData(const std::string& directoryIn) {
    // File names are appended to directory as it stands, so it must end in a slash: "demo" becomes
    // "demo/", and an empty argument means the current directory.
    std::string directory = directoryIn.empty() ? "./" : directoryIn;
    if (directory.back() != '/') directory += '/';
    ::mkdir(directory.c_str(), 0777);
    // mkdir also fails when the directory exists already, so its result is not used and stat
    // decides. mkdir makes just the last part of a path, so a missing parent directory ends in
    // this message too.
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return "cannot make directory " + directory;
    // A real data set is never overwritten by the demo, as --init leaves a business file be.
    if (std::string held = dataFilesIn(directory); !held.empty())
        return directory + " already holds data files (" + held + "); nothing was changed";

    records::BusinessRecord business = defaultBusinessRecord();
    business.businessName = "Harbour Street Shop & Cafe";
    // Opening hours and closed Sunday match the availability in the employee table; change them
    // together.
    business.businessStart = timeutil::formatTime(700);
    business.businessEnd = timeutil::formatTime(2200);
    business.closedDays = "U";
    records::BusinessBytes businessBytes = records::encodeBusinessRecord(business);
    // From here on a failed write ends the run, and files written before it stay in the directory.
    if (!writeWholeFile(directory + "TERVA.BUS", businessBytes.data(), businessBytes.size()))
        return "cannot write " + directory + "TERVA.BUS";

    // Record and key are appended in the same pass with the same number, 0 to 11, so the key at a
    // position names the employee at that position.
    std::vector<uint8_t> employees, keys;
    int32_t recordNumber = 0;
    for (const DemoEmployee& demo : kEmployees) {
        records::EmployeeRecord employee = employeeRecord(demo, recordNumber);
        records::EmployeeBytes e = records::encodeEmployeeRecord(employee);
        records::KeyBytes k = records::encodeKeyRecord(records::keyForEmployee(employee, recordNumber));
        employees.insert(employees.end(), e.begin(), e.end());
        keys.insert(keys.end(), k.begin(), k.end());
        ++recordNumber;
    }
    if (!writeRecords(directory + "TERVA.EMP", employees) || !writeRecords(directory + "TERVA.KEY", keys))
        return "cannot write the employee files";

    // Month and day without a year, so the same list serves whatever year the demo is made in.
    std::vector<records::HolidayKey> holidays = {records::holidayKey(1, 1), records::holidayKey(7, 4), records::holidayKey(12, 25),
                                               records::holidayKey(12, 26)};
    if (!writeRecords(directory + "TERVA.HOL", records::encodeHolidayFile(holidays))) return "cannot write TERVA.HOL";

    // One start date for both locations puts them in the same week.
    uint16_t weekStart = mondayOfThisWeek();
    // The twelve employees fill the twelve jobs, one each, so nobody is booked in two places. The
    // job times stay within 700 to 2200, the hours everyone is available.
    const DemoLocation locations[] = {
        {"STORE.LOC", "Harbour Street Shop",
         {{"Opening cashier", 1, 700, 1500}, {"Closing cashier", 1, 1400, 2200}, {"Stock room", 0, 800, 1600},
          {"Floor manager", 6, 800, 1700}, {"Evening manager", 5, 1400, 2200}, {"Deli counter", 2, 1000, 1800}},
         {105, 112, 110, 101, 102, 109}},
        {"CAFE.LOC", "Harbour Cafe",
         {{"Barista morning", 2, 700, 1500}, {"Barista evening", 2, 1400, 2200}, {"Kitchen", 3, 900, 1700},
          {"Shift leader", 4, 900, 2100}, {"Dish washer", 0, 1100, 1900}, {"Counter", 1, 1200, 2000}},
         {107, 104, 103, 108, 106, 111}},
    };
    for (const DemoLocation& demo : locations) {
        records::LocationBytes bytes = records::encodeLocationRecord(locationRecord(demo, weekStart, business.closedDays, holidays));
        if (!writeWholeFile(directory + demo.file, bytes.data(), bytes.size())) return "cannot write " + std::string(demo.file);
    }
    return {};
}

}  // namespace shell
