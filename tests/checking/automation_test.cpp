// The "Automate schedule" command on the headless screen.
#include <gtest/gtest.h>

#include "checking/automation.h"
#include "rules/week_fixtures.h"
#include "files/files_fixture.h"
#include "support/employee_database.h"

namespace {

using filestest::asVector;
using filestest::writeBytes;

// Sets up a week with two jobs and three employees, the second of them off on Monday. The loaded
// location is the same in memory and on disk, and store keeps a copy of it to compare with after a
// run that must change nothing.
class AutomationTest : public filestest::FilesFixture {
protected:
    records::LocationRecord store = weektest::emptyLocation();

    void SetUp() override {
        // This must come first, because the writes below need the fixture's directory.
        FilesFixture::SetUp();
        files::business() = weektest::business();
        records::EmployeeRecord first = weektest::worker(1, 0);
        records::EmployeeRecord second = weektest::worker(2, 1);
        second.daysOff = "M";
        employee_test::writeDatabase(dir, {first, second, weektest::worker(3, 2)});
        writeBytes(file("TERVA.HOL"), {});
        weektest::setJob(store, 1, "08:00a", "06:00p");
        weektest::setJob(store, 2, "08:00a", "06:00p");
        files::location().record = store;
        files::location().path = file("STORE.LOC").string();
        files::location().loaded = true;
        writeBytes(file("STORE.LOC"), asVector(records::encodeLocationRecord(store)));
    }
    // Reads the live record, so it shows what the command has done and not the copy in store.
    const records::ScheduleLine& line(int i) { return files::location().record.line(i); }
};

TEST_F(AutomationTest, BuildsTheWeekAndLeavesNoWorkFile) {
    // Y starts the run and N answers the question about other locations.
    typeText("YN");  // no other locations
    type({filestest::kSnapshot, kit::key::Esc});
    EXPECT_TRUE(checking::runAutomation());
    EXPECT_TRUE(anySnapshotContains("Scheduling completed........Press <Esc>"));
    EXPECT_EQ(line(1).employeeCode, 1);
    EXPECT_EQ(line(2).employeeCode, 2);
    EXPECT_EQ(line(2).start(1), "  Off ");  // employee 2 is off on Monday: employee 3 fills in
    EXPECT_EQ(line(3).employeeCode, 3);
    EXPECT_EQ(line(3).start(1), "08:00a");
    EXPECT_EQ(line(3).start(2), "  Off ");
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.TMP")));
}

TEST_F(AutomationTest, DecliningThePartTimePassKeepsTheFirstPass) {
    // On Monday only employees 1 and 3 can work, so three jobs cannot all be filled.
    weektest::setJob(files::location().record, 3, "08:00a", "06:00p");  // one job too many
    typeText("YN");
    type({filestest::kSnapshot, kit::key::Esc});  // could not automate
    typeText("N");                                // no part-time attempt
    // The result is true even though the schedule is incomplete, as the first pass has already
    // filled lines of the loaded record.
    EXPECT_TRUE(checking::runAutomation());
    EXPECT_TRUE(anySnapshotContains("Could not automate scheduling...Press <Esc>"));
    EXPECT_EQ(line(1).employeeCode, 1);
    EXPECT_EQ(line(2).employeeCode, 2);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.TMP")));
}

// Both ways out return false and must leave the loaded record equal to store.
TEST_F(AutomationTest, NoChangesNothingAndATmpThatCannotBeMadeIsReported) {
    typeText("N");
    EXPECT_FALSE(checking::runAutomation());
    EXPECT_EQ(files::location().record, store);

    // A directory of that name keeps the work file from being created. One Y is enough here: the
    // error box comes before the question about other locations.
    std::filesystem::create_directory(file("TERVA.TMP"));
    typeText("Y");
    type({filestest::kSnapshot, kit::key::Esc});
    EXPECT_FALSE(checking::runAutomation());
    EXPECT_TRUE(anySnapshotContains("Error creating temp file...Press <Esc>"));
    EXPECT_EQ(files::location().record, store);
}

TEST_F(AutomationTest, OtherLocationsOfTheWeekKeepTheirEmployeesBusy) {
    records::LocationRecord cafe = weektest::emptyLocation();
    weektest::setJob(cafe, 1, "08:00a", "06:00p");
    // Employee 1 is booked from Monday to Friday for the same hours as the store's job, so no day
    // is left for him there.
    weektest::setLine(cafe, 1, 1, 1, "08:00a", "06:00p", {1, 2, 3, 4, 5});
    writeBytes(file("CAFE.LOC"), asVector(records::encodeLocationRecord(cafe)));
    // Two jobs could not both be filled: with employee 1 at the cafe and employee 2 off, only
    // employee 3 is left on Monday.
    files::location().record.jobs[2].startTime = files::location().record.jobs[2].endTime = "  Off ";
    typeText("YY");
    // The second Y takes in the other locations, and Enter accepts the week offered for them.
    type({kit::key::Enter, kit::key::Esc});
    EXPECT_TRUE(checking::runAutomation());
    EXPECT_EQ(line(1).employeeCode, 2);  // employee 1 works at the cafe all week
    EXPECT_EQ(line(2).employeeCode, 3);  // Monday, when employee 2 is off
}

}  // namespace
