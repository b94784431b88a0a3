// The export of the command line writes each row or event as it is made. What it writes is the
// same, byte for byte, as the whole document made at once from the same records; a stream that
// fails ends it with status 3 and a message; and the first rows are out before the last
// location is read.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#include "rules/csv_export.h"
#include "rules/ical_export.h"
#include "rules/week_bookings.h"
#include "records/business_record.h"
#include "records/location_record.h"
#include "cli/command_line_modes.h"
#include "store/default_business.h"
#include "support/employee_database.h"
#include "support/file_bytes.h"
#include "timeutil/dates.h"

namespace {

const uint16_t kWeek = timeutil::dateFromParts(2026, 12, 28);

// These data directories hold no pack to complete.
std::optional<std::string> noPackToComplete(const std::string&) { return std::nullopt; }

// Location n: every line booked (a few employees the file does not have), texts that need
// quoting, escaping and folding, a night shift on every fourth line, a day off here and there.
records::LocationRecord busyLocation(int n) {
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = n == 0 ? "Stra\xe1" "e; Caf\x82, Ecke Hauptbahnhof Nord \\ S\x81" "d" : "Shop " + std::to_string(n);
    location.weekStartDate = kWeek;
    location.jobs[1].description = "Kasse; Fr\x81h, \"Teil\" 1";
    location.jobs[2].description = "Cook, night";
    for (int l = 1; l <= records::kScheduleLineCount; ++l) {
        records::ScheduleLine& line = location.line(l);
        line.jobNumber = static_cast<uint8_t>((l - 1) % 5 + 1);
        line.employeeCode = static_cast<int16_t>((n * 7 + l) % 45 + 1);
        for (int d = 1; d <= 7; ++d) {
            bool off = (l + d) % 9 == 0;
            line.start(d) = off ? "Off" : "08:15a";
            line.end(d) = off ? "Off" : l % 4 == 0 ? "01:30a" : "04:45p";
        }
    }
    return location;
}

class ExportMode : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/terva-export-mode-XXXXXX";
        dir = mkdtemp(pattern);
        records::BusinessBytes business = records::encodeBusinessRecord(shell::defaultBusinessRecord());
        test_support::writeBytes(dir / "TERVA.BUS", std::vector<uint8_t>(business.begin(), business.end()));
        std::vector<records::EmployeeRecord> employees;
        for (int i = 0; i < 40; ++i)
            employees.push_back(employee_test::employee("Ann" + std::to_string(i), "Smith, Jr", static_cast<int16_t>(i + 1), i));
        employee_test::writeDatabase(dir, employees);
        for (int n = 0; n < kLocations; ++n) {
            records::LocationBytes bytes = records::encodeLocationRecord(busyLocation(n));
            test_support::writeBytes(dir / locationFile(n), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        }
        std::error_code ignored;
        before = std::filesystem::current_path(ignored);
        std::filesystem::current_path(dir);
        setenv("TERVA", dir.c_str(), 1);
        const char* tz = std::getenv("TZ");
        savedZone = tz ? std::optional<std::string>(tz) : std::nullopt;
    }
    void TearDown() override {
        unsetenv("TERVA");
        if (savedZone) setenv("TZ", savedZone->c_str(), 1);
        else unsetenv("TZ");
        std::error_code ignored;
        std::filesystem::current_path(before, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    static std::string locationFile(int n) { return "LOC" + std::to_string(n) + ".LOC"; }

    shell::ProgramArgs exportArgs(const std::string& format, int employeeCode = 0) const {
        shell::ProgramArgs args;
        args.action = shell::ProgramAction::Export;
        args.exportFormat = format;
        args.employeeCode = employeeCode;
        for (int n = 0; n < kLocations; ++n) args.locations.push_back(locationFile(n));
        return args;
    }

    // The week's bookings as the whole-document functions take them, read here on their own.
    std::vector<output::WeekBooking> allBookings(int16_t employeeCode) const {
        platform::GiveUpPolicy policy;
        checking::EmployeeIndex employees;
        EXPECT_FALSE(shell::loadEmployees(dir.string(), employees, policy));
        std::vector<output::WeekBooking> all;
        for (int n = 0; n < kLocations; ++n) {
            auto lookup = [&](int16_t code) -> std::optional<records::EmployeeRecord> {
                const records::EmployeeRecord* e = employees.byCode(code);
                return e ? std::optional<records::EmployeeRecord>(*e) : std::nullopt;
            };
            // The record as its file holds it (texts cut to their fields).
            records::LocationRecord stored = records::decodeLocationRecord(records::encodeLocationRecord(busyLocation(n)));
            for (output::WeekBooking& b : output::weekBookings(stored, locationFile(n), lookup))
                if (employeeCode == 0 || b.employeeCode == employeeCode) all.push_back(std::move(b));
        }
        return all;
    }

    static constexpr int kLocations = 6;  // well over the pieces the export writes at a time
    std::filesystem::path dir, before;
    std::optional<std::string> savedZone;
};

std::string withoutStamps(const std::string& text) {
    return std::regex_replace(text, std::regex("DTSTAMP:[0-9TZ]+\r\n"), "DTSTAMP:-\r\n");
}

TEST_F(ExportMode, StreamedOutputIsTheWholeDocumentByteForByte) {
    struct Case {
        const char* format;
        const char* zone;  // TZ; the calendar's time zone needs the booked days first
        int16_t employee;
    };
    const Case cases[] = {{"csv", "UTC", 0}, {"csv", "UTC", 9}, {"ical", "Europe/Berlin", 0},
                          {"ical", "Europe/Berlin", 9}, {"ical", "UTC", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.zone + " employee " + std::to_string(c.employee));
        setenv("TZ", c.zone, 1);
        std::ostringstream out, err;
        ASSERT_EQ(shell::runExportMode(exportArgs(c.format, c.employee), out, err, noPackToComplete), shell::mode_status::Ok) << err.str();
        std::vector<output::WeekBooking> bookings = allBookings(c.employee);
        ASSERT_GT(bookings.size(), 40u);
        std::string whole;
        if (std::string(c.format) == "csv") {
            whole = output::csvOfBookings(bookings);
        } else {
            whole = output::icalOfBookings(bookings, {output::systemTimeZone(), 0, "Work schedule"});
            EXPECT_EQ(out.str().find("BEGIN:VTIMEZONE") != std::string::npos, std::string(c.zone) != "UTC");
        }
        if (c.employee == 0) {
            EXPECT_GT(out.str().size(), std::size_t{1} << 17);
        }
        EXPECT_TRUE(withoutStamps(out.str()) == withoutStamps(whole)) << "sizes " << out.str().size() << " and " << whole.size();
    }
}

// The calendars per employee, made from the week as it was read once and held small until the
// last location is in: each is its employee's part of the whole document, and an employee of
// the file without bookings gets an empty calendar.
TEST_F(ExportMode, SplitCalendarsAreEachEmployeesPartOfTheWeek) {
    setenv("TZ", "Europe/Berlin", 1);
    shell::ProgramArgs args = exportArgs("ical");
    args.splitDirectory = (dir / "calendars").string();
    std::ostringstream out, err;
    ASSERT_EQ(shell::runExportMode(args, out, err, noPackToComplete), shell::mode_status::Ok) << err.str();
    platform::GiveUpPolicy policy;
    checking::EmployeeIndex employees;
    ASSERT_FALSE(shell::loadEmployees(dir.string(), employees, policy));
    const std::vector<output::WeekBooking> all = allBookings(0);
    int files = 0;
    for (const auto& [code, employee] : employees.employeesByCode()) {
        SCOPED_TRACE("employee " + std::to_string(code));
        std::vector<output::WeekBooking> own;
        for (const output::WeekBooking& b : all)
            if (b.employeeCode == code) own.push_back(b);
        char name[32];
        std::snprintf(name, sizeof name, "employee-%03d.ics", code);
        std::vector<uint8_t> bytes = test_support::readBytes(dir / "calendars" / name);
        const std::string written(bytes.begin(), bytes.end());
        const std::string expected =
            output::icalOfBookings(own, {output::systemTimeZone(), 0, "Work schedule of " + output::readableName(*employee)});
        EXPECT_TRUE(withoutStamps(written) == withoutStamps(expected)) << own.size() << " bookings";
        ++files;
    }
    EXPECT_EQ(files, 40);
}

// A stream buffer that takes limit bytes and then refuses, and calls a hook on its first write.
class LimitedBuffer : public std::streambuf {
public:
    explicit LimitedBuffer(std::size_t limit, std::function<void()> firstWrite = {})
        : limit_(limit), firstWrite_(std::move(firstWrite)) {}
    std::size_t taken = 0;
    int writes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        if (writes++ == 0 && firstWrite_) firstWrite_();
        std::size_t room = limit_ - std::min(limit_, taken);
        std::size_t now = std::min(room, static_cast<std::size_t>(n));
        taken += now;
        return static_cast<std::streamsize>(now);
    }
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        char c = traits_type::to_char_type(ch);
        return xsputn(&c, 1) == 1 ? ch : traits_type::eof();
    }

private:
    std::size_t limit_;
    std::function<void()> firstWrite_;
};

TEST_F(ExportMode, AFailedWriteIsStatusThreeWithAMessageAndEndsTheExport) {
    setenv("TZ", "Europe/Berlin", 1);
    for (const char* format : {"csv", "ical"}) {
        for (std::size_t limit : {std::size_t{0}, std::size_t{100000}}) {
            SCOPED_TRACE(std::string(format) + " after " + std::to_string(limit) + " bytes");
            LimitedBuffer buffer(limit);
            std::ostream out(&buffer);
            std::ostringstream err;
            EXPECT_EQ(shell::runExportMode(exportArgs(format), out, err, noPackToComplete), shell::mode_status::FileProblem);
            EXPECT_NE(err.str().find("the output could not be written"), std::string::npos) << err.str();
            EXPECT_EQ(buffer.taken, limit);
            EXPECT_LE(buffer.writes, 2) << "nothing more is made once the output failed";
        }
    }
}

// The first rows are written while locations are still to be read: a location file taken away
// at the first write is missed (and named), where an export made whole would have read it first.
TEST_F(ExportMode, RowsAreWrittenBeforeTheLastLocationIsRead) {
    const std::filesystem::path last = dir / locationFile(kLocations - 1);
    LimitedBuffer buffer(SIZE_MAX, [&] { std::filesystem::remove(last); });
    std::ostream out(&buffer);
    std::ostringstream err;
    EXPECT_EQ(shell::runExportMode(exportArgs("csv"), out, err, noPackToComplete), shell::mode_status::FileProblem);
    EXPECT_NE(err.str().find(locationFile(kLocations - 1)), std::string::npos) << err.str();
    EXPECT_GT(buffer.writes, 1);
}

}  // namespace
