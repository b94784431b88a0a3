// The schedule tests' fixture: the files fixture's temporary directory and headless screen,
// a small employee database (Ann Smith 5, Bob Baker 8, Cy Smithers 9, and Dee Osmin 11, who
// is deleted) and a new location loaded from STORE.LOC.
#pragma once
#include "files/files_fixture.h"
#include "files/location_file.h"
#include "schedule/schedule_grid.h"
#include "schedule/run_state.h"
#include "support/employee_database.h"
#include "support/idle_program_actions.h"

namespace scheduletest {

class ScheduleFixture : public filestest::FilesFixture {
protected:
    schedule::RunStateScope scheduleState;
    test_support::IdleProgramActions actions;

    void SetUp() override {
        FilesFixture::SetUp();
        std::vector<records::EmployeeRecord> staff = {
            employee_test::employee("Ann", "Smith", 5, 0), employee_test::employee("Bob", "Baker", 8, 1),
            employee_test::employee("Cy", "Smithers", 9, 2), employee_test::employee("Dee", "Osmin", 11, 3)};
        std::vector<records::KeyRecord> keys = employee_test::keysOf(staff);
        records::markDeleted(keys[3]);
        employee_test::writeDatabase(dir, staff, keys);
        files::createEmployeeFilesWhenMissing(fileErrors);
        files::LoadedLocation& loaded = files::location();
        loaded.record = records::newLocationRecord();
        loaded.record.locationName = "Main store";
        loaded.record.jobs[1].description = "Cashier";
        loaded.record.jobs[1].startTime = "09:00a";
        loaded.record.jobs[1].endTime = "05:00p";
        loaded.path = file("STORE.LOC").string();
        loaded.loaded = true;
    }

    records::LocationRecord& record() { return files::location().record; }
    // The grid's editing loop from line 1 before field 0, the keys typed first (they must end
    // the loop, with Esc or F10).
    void edit(std::initializer_list<kit::KeyWord> keys, int field = schedule::kBeforeFirstField, int line = 1) {
        type(keys);
        schedule::scheduleEdit(field, line, actions);
    }
    void typeCell(std::string_view text) {
        type({kit::key::Ctrl('Y')});  // the cell's text deleted first
        typeText(text);
    }
    std::string row(int r) const { return kit::screen().rowText(r); }
};

}  // namespace scheduletest
