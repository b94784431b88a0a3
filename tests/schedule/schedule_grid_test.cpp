#include <gtest/gtest.h>

#include "employees/employee_form.h"
#include "schedule/schedule_fixture.h"
#include "rules/schedule_rules.h"

namespace {

using namespace scheduletest;
using filestest::kSnapshot;
namespace key = kit::key;
kit::KeyWord ch(char c) { return kit::charKey(static_cast<uint8_t>(c)); }

TEST_F(ScheduleFixture, TheFrameAndThePageOnTwentyFiveRows) {
    record().weekStartDate = timeutil::dateFromParts(2026, 12, 21);
    record().line(2).employeeCode = 8;
    record().line(3).employeeCode = 11;  // deleted: no employee shown
    record().line(1).start(1) = "09:00a";
    schedule::scheduleRedraw();
    EXPECT_NE(row(5).find("Main store"), std::string::npos);
    EXPECT_EQ(row(5).substr(1, 8), "12/21/26");
    EXPECT_EQ(row(5).substr(71, 8), "12/27/26");
    EXPECT_EQ(row(6).substr(33, 3), "Mon");
    EXPECT_EQ(row(6).substr(54, 3), "Thr");
    EXPECT_EQ(row(7).substr(3, 10), " Cashier  ");
    EXPECT_EQ(row(7).substr(31, 6), "09:00a");
    EXPECT_EQ(kit::screen().get(7, 32).attr, ui::colour(ui::role::TimeCell));
    EXPECT_EQ(row(8).substr(1, 22), "No employee designated");
    EXPECT_EQ(row(10).substr(1, 9), "Bob      ");
    EXPECT_NE(row(10).find("Baker"), std::string::npos);
    EXPECT_EQ(row(12).substr(1, 22), "No employee designated");
    EXPECT_EQ(kit::screen().get(7, 31).ch, 186);
    EXPECT_EQ(kit::screen().get(8, 31).ch, 205);  // the horizontal lines cross the vertical ones
    EXPECT_NE(row(21).find("Description....8"), std::string::npos);
}

TEST_F(ScheduleFixture, FiftyRowsShowTwentyOneLinesAPage) {
    // The screen has to grow before it is set up and drawn, since the lines per page follow from
    // its height.
    kit::screen().resize(50, 80);
    ui::setUpScreen(ui::WindowPositions{});
    record().line(21).employeeCode = 5;
    record().line(43).employeeCode = 8;
    schedule::scheduleRedraw();
    EXPECT_EQ(schedule::gridState().perPage, 21);
    EXPECT_NE(row(48).find("Smith"), std::string::npos);  // line 21 on the page's last rows
    edit({key::CtrlPgDn, key::Esc});
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 43);
    EXPECT_NE(row(8).find("Baker"), std::string::npos);
}

TEST_F(ScheduleFixture, PagingKeysOnTheScreen) {
    record().line(57).employeeCode = 5;
    edit({key::PgDn, key::Esc}, schedule::kBeforeFirstField, 50);
    EXPECT_EQ(schedule::gridState().cursor.line, 58);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 57);
    EXPECT_NE(row(8).find("Smith"), std::string::npos);  // line 57 at the top

    edit({key::CtrlPgUp, key::CtrlPgDn, key::Esc});
    EXPECT_EQ(schedule::gridState().cursor.line, 60);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 57);
    EXPECT_NE(row(8).find("Smith"), std::string::npos);

    // Tab on the last field of line 60 stays there; Esc keeps it current for the next visit.
    edit({key::Tab, key::Tab, key::Esc}, 14, 60);
    EXPECT_EQ(schedule::gridState().cursor.line, 60);
    EXPECT_EQ(schedule::gridState().cursor.field, 14);
    // Shift-Tab on field 0 of line 1 stays there.
    edit({key::ShiftTab, key::Esc});
    EXPECT_EQ(schedule::gridState().cursor.line, 1);
    EXPECT_EQ(schedule::gridState().cursor.field, schedule::kBeforeFirstField);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 1);
}

TEST_F(ScheduleFixture, TheJobFieldRefusesAboveThirtyAndTextAndTakesZero) {
    // The keys are only queued here and are consumed when edit runs. A refused entry needs an Esc
    // of its own to close the error box, and the Esc after the 0 is the one that ends the loop.
    type({kSnapshot});
    typeCell("31");
    type({key::Enter, kSnapshot, key::Esc});
    typeCell("x");
    type({key::Enter, key::Esc});
    EXPECT_EQ(record().line(1).jobNumber, 1);
    typeCell("0");
    edit({key::Enter, key::Esc});
    EXPECT_TRUE(anySnapshotContains("Invalid job number....Press <Esc>"));
    EXPECT_EQ(record().line(1).jobNumber, 0);
    EXPECT_EQ(row(7).substr(3, 17), " No job specified");
}

TEST_F(ScheduleFixture, TheEmployeeFieldTakesCodesAndNamePatterns) {
    record().line(1).employeeCode = 8;
    // -1 clears the employee.
    type({key::Tab});
    typeCell("-1");
    edit({key::Enter, key::Esc});
    EXPECT_EQ(record().line(1).employeeCode, -1);
    EXPECT_EQ(row(8).substr(1, 22), "No employee designated");

    // An unknown code and a deleted employee's code are refused; "smi" lists the SMI names.
    type({key::Tab});
    typeCell("77");
    type({key::Enter, kSnapshot, key::Esc});
    typeCell("11");
    type({key::Enter, key::Esc});
    typeCell("smi");
    type({key::Enter, kSnapshot, key::Down, key::Enter, key::Esc});
    schedule::scheduleEdit(schedule::kBeforeFirstField, 1, actions);
    EXPECT_TRUE(contains(snapshots.at(0), "Invalid employee code....Press <Esc>"));
    EXPECT_TRUE(contains(snapshots.at(1), "Employees found by search"));
    EXPECT_TRUE(contains(snapshots.at(1), "Smithers"));
    EXPECT_FALSE(contains(snapshots.at(1), "Osmin"));
    EXPECT_EQ(record().line(1).employeeCode, 9);
    EXPECT_NE(row(8).find("Smithers"), std::string::npos);
    EXPECT_EQ(schedule::gridState().currentEmployee.lastName, "Smithers");
}

TEST_F(ScheduleFixture, ANameNobodyHasOrEscInThePickLeavesMinusOne) {
    record().line(1).employeeCode = 8;
    type({key::Tab});
    typeCell("zzz");
    type({key::Enter, key::Esc});  // "Employee not found", then the field holds -1
    type({kSnapshot, key::Esc});
    schedule::scheduleEdit(schedule::kBeforeFirstField, 1, actions);
    EXPECT_EQ(snapshots.at(0).rowText(8).substr(3, 2), "-1");
    EXPECT_EQ(record().line(1).employeeCode, -1);
}

// A cell opens with its text; the first character typed replaces it, a cursor or editing key
// first keeps it to be edited; after a message the text offered again is replaced too.
TEST_F(ScheduleFixture, TypingReplacesACellAndACursorKeyFirstEditsIt) {
    record().line(1).employeeCode = -1;
    record().line(2).start(1) = "09:00a";
    // Job "1" typed over with 2; on line 2, End then 0 makes job 10 of "1".
    record().line(2).jobNumber = 1;
    edit({ch('2'), key::Down, key::End, ch('0'), key::Esc});
    EXPECT_EQ(record().line(1).jobNumber, 2);
    EXPECT_EQ(record().line(2).jobNumber, 10);

    // "-1" in the employee cell: a typed name searches for the name, not for "-1Smithers".
    type({key::Tab});
    typeText("smithers");
    edit({key::Enter, key::Enter, key::Esc});
    EXPECT_EQ(record().line(1).employeeCode, 9);

    // A time typed over its cell; Backspace first edits the text ("09:00a" to "09:00p").
    record().line(1).start(1) = "09:00a";
    type({key::Tab, key::Tab});
    typeText("7:30a");
    type({key::Down, key::Backspace});
    edit({ch('p'), key::Enter, key::Esc});
    EXPECT_EQ(record().line(1).start(1), "07:30a");
    EXPECT_EQ(record().line(2).start(1), "09:00p");

    // After "Invalid time entered!" the cell holds its time again, and typing replaces it.
    type({key::Tab, key::Tab});
    typeText("x");
    type({key::Enter, key::Esc});
    typeText("8:00a");
    edit({key::Enter, key::Esc});
    EXPECT_EQ(record().line(1).start(1), "08:00a");
}

TEST_F(ScheduleFixture, AnInvalidTimeRestoresTheCellAndAValidOneIsMadeCanonical) {
    record().line(1).start(1) = "09:00a";
    // From the job, two Tabs lead to field 2, Monday's start.
    type({key::Tab, key::Tab});
    typeCell("abc");
    // Esc closes the error box, and the snapshot shows the cell with its old text back. Tab then
    // goes on to Monday's end. A refused time keeps the stored value, whereas a name without a
    // match turns the employee to -1.
    type({key::Enter, key::Esc, kSnapshot, key::Tab});
    typeCell("1:00p");
    edit({key::Enter, key::Esc});
    EXPECT_EQ(snapshots.at(0).rowText(7).substr(31, 6), "09:00a");
    EXPECT_EQ(record().line(1).start(1), "09:00a");
    EXPECT_EQ(record().line(1).end(1), "01:00p");
    EXPECT_EQ(row(8).substr(31, 6), "01:00p");
}

TEST_F(ScheduleFixture, AltCThenEnterOnATimeFieldStoresThatFieldsTextAgain) {
    records::ScheduleLine& line = record().line(1);
    for (int day = 1; day <= 7; ++day) line.start(day) = "09:00a", line.end(day) = "05:00p";
    line.employeeCode = 5;
    // Four Tabs lead to field 4, Tuesday's start. Alt-C clears the line, but the text open in that
    // cell is still 09:00a and Enter stores it again, so start(2) survives and 13 of the 14 times
    // are Off.
    edit({key::Tab, key::Tab, key::Tab, key::Tab, key::Alt('C'), key::Enter, key::Esc});
    EXPECT_EQ(line.jobNumber, 0);
    EXPECT_EQ(line.employeeCode, -1);
    EXPECT_EQ(line.start(2), "09:00a");
    int off = 0;
    for (int day = 1; day <= 7; ++day) off += (line.start(day) == "  Off ") + (line.end(day) == "  Off ");
    EXPECT_EQ(off, 13);
    EXPECT_EQ(row(7).substr(3, 17), " No job specified");
    EXPECT_EQ(row(8).substr(1, 22), "No employee designated");
}

TEST_F(ScheduleFixture, EscAndTheWeekKeysEndTheLoopAndKeepTheField) {
    struct Row {
        kit::KeyWord key;
        bool exit, next, previous;
    };
    for (const Row& r : {Row{key::Esc, false, false, false}, Row{key::Alt('X'), true, false, false},
                         Row{key::Alt('N'), false, true, false}, Row{key::Alt('P'), false, false, true}}) {
        // Reset before each key, so that a request left by one row, such as the exit of Alt-X, is
        // not taken for the result of the next.
        ui::session().exitRequest = false;
        files::location().nextWeekRequest = files::location().previousWeekRequest = false;
        edit({key::Tab, r.key}, schedule::kBeforeFirstField, 5);
        // Tab had moved to field 1; the stored field is one less, whichever key ended the loop.
        EXPECT_EQ(schedule::gridState().cursor.field, 0);
        EXPECT_EQ(ui::session().exitRequest, r.exit);
        EXPECT_EQ(files::location().nextWeekRequest, r.next);
        EXPECT_EQ(files::location().previousWeekRequest, r.previous);
    }
}

// The keys every view shares, in the grid: F9 runs the command shell and the same cell is
// edited again, F10 leaves with the cursor on the cell it was on, and what was typed is stored.
TEST_F(ScheduleFixture, F9GoesBackToTheSameCellAndF10LeavesTheCursorOnIt) {
    type({key::Tab, key::F(9)});
    typeText("8");
    edit({key::F(10)}, schedule::kBeforeFirstField, 5);
    EXPECT_EQ(actions.commandShells, 1);
    EXPECT_EQ(record().line(5).employeeCode, 8);
    EXPECT_EQ(schedule::gridState().cursor.field, schedule::kEmployeeField);
    EXPECT_FALSE(ui::session().exitRequest);
}

TEST_F(ScheduleFixture, AltF10FindsAnEmployeeForTheLineAndAltJEditsAJobOverTheGrid) {
    record().line(5).jobNumber = 1;
    // Alt-F10 on the job field: the search dialogue, Baker picked; the name is shown at once.
    type({key::AltF(10)});
    typeText("bak");
    type({key::F(10), key::Enter, kSnapshot});
    // Alt-J: job 1 renamed in the job view; back in the grid its line shows the new name.
    type({key::Alt('J'), key::Enter, key::Ctrl('Y')});
    typeText("Greeter");
    type({key::F(10), key::Esc, kSnapshot, key::Esc});
    schedule::scheduleEdit(schedule::kBeforeFirstField, 1, actions);
    EXPECT_EQ(record().line(1).employeeCode, 8);
    EXPECT_EQ(record().line(1).jobNumber, 1);  // the job field's entry kept its own text
    EXPECT_EQ(actions.titleWindows, 0) << "Alt-F10 in the grid finds an employee";
    EXPECT_NE(snapshots.at(0).rowText(8).find("Baker"), std::string::npos);
    EXPECT_EQ(record().jobs[1].description, "Greeter");
    EXPECT_NE(snapshots.at(1).rowText(15).find("Greeter"), std::string::npos);  // line 5, on job 1 too
    EXPECT_FALSE(ui::session().redrawPending);
    EXPECT_EQ(ui::session().currentView, ui::View::Schedule);
}

TEST_F(ScheduleFixture, AfterAltJRedrawsThePageTheCellBeingEditedIsClearedAsBefore) {
    record().line(2).jobNumber = 1;
    type({kSnapshot, key::Alt('J'), key::Enter, key::Ctrl('Y')});
    typeText("Closing cashier");
    type({key::F(10), key::Esc, kSnapshot, key::Esc});
    schedule::scheduleEdit(schedule::kBeforeFirstField, 2, actions);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_EQ(snapshots[1].rowText(9).substr(3, 25), snapshots[0].rowText(9).substr(3, 25));
    EXPECT_EQ(snapshots[0].rowText(9).find("ashier"), std::string::npos);
    EXPECT_NE(row(9).find(" Closing cashier"), std::string::npos);  // after Esc, the job shown whole
}

// Changed employees make the grid due for a redraw, which the view switch does before showing
// it again.
TEST_F(ScheduleFixture, AfterEmployeesChangeTheGridIsRedrawnWithTheNamesTheFilesHold) {
    record().line(1).employeeCode = 8;
    record().line(2).employeeCode = 11;  // deleted
    schedule::scheduleRedraw();
    ASSERT_NE(row(8).find("Baker"), std::string::npos);
    for (int i = 0; i < 10; ++i) type({key::Backspace});
    typeText("Zed");
    type({key::F(10)});
    ASSERT_TRUE(employees::editEmployee(1));
    files::restoreEmployee(3, fileErrors);
    EXPECT_TRUE(ui::session().redrawPending);
    if (ui::session().redrawPending) schedule::scheduleRedraw();
    EXPECT_EQ(row(8).substr(1, 3), "Zed");
    EXPECT_NE(row(10).find("Osmin"), std::string::npos);
}

TEST_F(ScheduleFixture, TheReviewOpensTheEditorOnAColouredCell) {
    const uint8_t error = ui::colour(ui::role::Message);
    type({kSnapshot, key::Esc});
    schedule::editCellAt(12, 2 * 3, error, actions);  // Wednesday's start on line 12
    const kit::Screen& shown = snapshots.at(0);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 9);
    EXPECT_EQ(shown.get(13, 46).attr, error);
    EXPECT_EQ(shown.get(13, 51).attr, error);
    EXPECT_EQ(schedule::gridState().cursor.line, 12);
    EXPECT_EQ(schedule::gridState().cursor.field, 5);
}

}  // namespace

namespace {

TEST_F(ScheduleFixture, AClickMovesTheCursorToTheCellAndTheWheelPages) {
    struct Case {
        const char* what;
        int startLine;
        int row, col;
        int line, field;  // where the cursor is left (the field Esc keeps: one before)
    };
    const Case cases[] = {
        {"line 3's Wednesday start", 1, 11, 46, 3, 6},
        {"the second row of line 2: the employee", 1, 10, 10, 2, 1},
        {"line 8's Sunday end", 1, 22, 75, 8, 15},
        {"back up on the same page", 6, 7, 4, 1, 0},
        {"past the last line: nothing", 60, 17, 4, 60, 0},
        {"on a grid line: nothing", 1, 7, 31, 1, 0},
        {"on the menu bar above the view: nothing", 1, 2, 10, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Queued before the Esc that edit adds, or the loop would end before it saw the click.
        backend.click(c.row, c.col);
        edit({key::Esc}, schedule::kBeforeFirstField, c.startLine);
        EXPECT_EQ(schedule::gridState().cursor.line, c.line);
        EXPECT_EQ(schedule::gridState().cursor.field + 1, c.field);
    }

    // A turn down shows the next page, one up the first again.
    backend.wheel(12, 40, true);
    edit({kSnapshot, key::Esc});
    EXPECT_EQ(schedule::gridState().cursor.line, 9);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 9);
    backend.wheel(12, 40, false);
    edit({key::Esc}, schedule::kBeforeFirstField, 9);
    EXPECT_EQ(schedule::gridState().cursor.line, 1);
    EXPECT_EQ(schedule::gridState().cursor.pageStart, 1);
}

// The keys of a click accept the cell they leave, as typed: a refused entry keeps the cursor.
TEST_F(ScheduleFixture, AClickFirstAcceptsTheCellBeingEdited) {
    // The click below becomes Down, Tab, Tab. The Down leaves the job cell and so stores the 4
    // before the cursor moves.
    typeCell("4");
    backend.click(9, 33);  // line 2's Monday start
    edit({key::Esc});
    EXPECT_EQ(record().line(1).jobNumber, 4);
    EXPECT_EQ(schedule::gridState().cursor.line, 2);
    EXPECT_EQ(schedule::gridState().cursor.field + 1, 2);

    typeCell("31");
    backend.click(9, 33);
    type({kSnapshot, key::Esc});  // the error box; the rest of the click's keys are dropped
    typeCell("4");
    edit({key::Esc});
    EXPECT_TRUE(anySnapshotContains("Invalid job number"));
    EXPECT_EQ(record().line(1).jobNumber, 4);
    EXPECT_EQ(schedule::gridState().cursor.line, 1);
    EXPECT_EQ(schedule::gridState().cursor.field + 1, 0);
}

// A name typed into the employee cell lists the names on the way; the rest of the click is
// dropped so that its keys choose nothing in that list.
TEST_F(ScheduleFixture, AClickFromANameStopsAtTheListOfNames) {
    type({key::Tab});
    typeCell("smi");
    backend.click(11, 4);  // line 3's job: Down, Down, Shift-Tab
    // The first Down accepts smi and opens the list. Had the second Down reached the list, Enter
    // would have picked Smithers, code 9, and not code 5.
    type({kSnapshot, key::Enter});  // the first name, Ann Smith
    edit({key::Esc});
    EXPECT_TRUE(contains(snapshots.at(0), "Employees found by search"));
    EXPECT_EQ(record().line(1).employeeCode, 5);
    // The first Down still takes effect once a name is chosen, so the cursor ends one line lower
    // in the employee field, not on the clicked cell.
    EXPECT_EQ(schedule::gridState().cursor.line, 2);
    EXPECT_EQ(schedule::gridState().cursor.field + 1, schedule::kEmployeeField);
}

}  // namespace
