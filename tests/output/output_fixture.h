// The files fixture with what printing needs: a business record with a name and a date
// picture, a loaded location with a few scheduled jobs, employees, and TERVA_PRN pointing at
// a file of the temporary directory.
#pragma once
#include <stdlib.h>

#include <functional>
#include <string>

#include "base/cp437.h"
#include "files/files_fixture.h"
#include "output/printer.h"
#include "output/run_state.h"
#include "output/schedule_print.h"
#include "records/location_record.h"
#include "support/idle_program_actions.h"
#include "ui/view_screen.h"

namespace outputtest {

using filestest::kSnapshot;
using filestest::readBytes;
using kit::key::Enter;
using kit::key::Esc;
using filestest::writeBytes;

inline std::string readText(const std::filesystem::path& path) {
    std::vector<uint8_t> bytes = readBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

// The lines of a text, split at LF (the last line without one is kept when not empty).
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

// A week of 14 December 2026 with three jobs on lines 1, 2 and 4.
inline records::LocationRecord fixtureLocation() {
    records::LocationRecord location = records::newLocationRecord();
    location.locationName = "Harbour Street";
    location.weekStartDate = timeutil::dateFromParts(2026, 12, 14);
    location.jobs[1].description = "Cook";
    location.jobs[1].startTime = "08:00a";
    location.jobs[2].description = "Head cook";
    location.jobs[2].startTime = "09:00a";
    for (int line = 1; line <= 60; ++line) location.line(line).jobNumber = records::kNoJob;
    auto schedule = [&](int number, int job, int16_t code, const char* start, const char* end) {
        records::ScheduleLine& line = location.line(number);
        line.jobNumber = static_cast<uint8_t>(job);
        line.employeeCode = code;
        for (int day = 1; day <= 5; ++day) {
            line.start(day) = start;
            line.end(day) = end;
        }
    };
    schedule(1, 1, 7, "08:00a", "04:00p");
    schedule(2, 2, 12, "10:00p", "06:00a");
    schedule(4, 1, 99, "11:30a", "02:15p");  // no employee has code 99
    return location;
}

// A schedule view that draws nothing; the review's pages and cell editor stay the grid's.
class BlankScheduleView : public ui::ViewScreen {
public:
    void draw() override {}
    void run() override {}
    int page() const override { return 0; }
};

// The program's print steps, each of which a test may replace (left empty: the real one).
struct TestPrintSteps : output::VerifiedPrintSteps {
    using VerifiedPrintSteps::VerifiedPrintSteps;
    std::function<bool()> verifyWith;
    std::function<void()> reviewWith;
    std::function<bool(records::LocationRecord&)> sortWith;

    bool verify() override { return verifyWith ? verifyWith() : VerifiedPrintSteps::verify(); }
    void review() override { reviewWith ? reviewWith() : VerifiedPrintSteps::review(); }
    bool sortLines(records::LocationRecord& location, checking::EmployeeIndex& employees) override {
        return sortWith ? sortWith(location) : VerifiedPrintSteps::sortLines(location, employees);
    }
    void useRealSteps() { verifyWith = nullptr, reviewWith = nullptr, sortWith = nullptr; }
};

class OutputFixture : public filestest::FilesFixture {
protected:
    output::RunStateScope outputState;
    BlankScheduleView scheduleView;
    test_support::IdleProgramActions actions;
    checking::GridReview review{scheduleView, actions};
    TestPrintSteps steps{review};

    std::filesystem::path printFile;

    void SetUp() override {
        FilesFixture::SetUp();
        printFile = dir / "printed.txt";
        setenv("TERVA_PRN", printFile.c_str(), 1);
        files::business().businessName = "Quayside Catering";
        files::business().datePicture = "mm/dd/yy";
        files::createEmployeeFilesWhenMissing(fileErrors);
        addEmployee(7, "Anna", "Berg");
        addEmployee(12, "Carl", "Dunn");
        files::location().record = fixtureLocation();
        files::location().path = (dir / "HARBOUR.LOC").string();
        files::location().loaded = true;
        writeBytes(files::location().path, filestest::asVector(records::encodeLocationRecord(files::location().record)));
        // The page tests compare lines in the order the location holds them.
        steps.sortWith = [](records::LocationRecord&) { return true; };
    }

    void TearDown() override {
        unsetenv("TERVA_PRN");
        FilesFixture::TearDown();
    }

    void addEmployee(int16_t code, const std::string& first, const std::string& last) {
        records::EmployeeRecord employee = records::newEmployeeRecord();
        employee.firstName = first;
        employee.lastName = last;
        employee.fullName = files::buildFullName(employee);
        employee.employeeCode = code;
        files::appendEmployee(employee, fileErrors);
    }
};

}  // namespace outputtest
