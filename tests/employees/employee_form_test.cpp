/*
 * Checks the employee form at two levels. The rule tests call the form's functions directly on
 * records in memory; the fixture tests queue keystrokes, run addEmployees or editEmployee, and
 * then read the employee and key files back. Keys have to be queued before the call, since the
 * form consumes them while it runs, and a kSnapshot among them keeps the screen of that moment for
 * later checks. Entry starts on field 1, so a count of Tabs decides which field the next text
 * lands in, and a change in the field order shifts the scripts.
 */
#include <gtest/gtest.h>

#include "employees/employee_form.h"
#include "employees/employees_fixture.h"
#include "support/record_test_bytes.h"
#include "timeutil/times.h"

namespace {

using namespace employeestest;
using kit::key::Backspace;
using kit::key::Enter;
using kit::key::Esc;
using kit::key::ShiftTab;
using kit::key::Tab;
using record_test::littleEndianAt;
using record_test::textAt;
// Accepts at both levels: in a day's editor it returns to the form, and on the form it saves the
// employee.
constexpr kit::KeyWord F10 = kit::key::F(10);

// An empty result means the text is refused. "Any" is recognised by its first three letters in
// either case, while "NONE" must be in capitals. A lone "9" is read as minutes, giving 12:09a; it
// takes "900a" to get nine o'clock.
TEST(EmployeeFormRules, TypedBlockTimesAsTheyAreStored) {
    const std::pair<const char*, const char*> cases[] = {
        {"any", "  Any "}, {"ANY", "  Any "}, {"Anyway", "  Any "}, {"off", "NONE"}, {"OFF", "NONE"},
        {"NONE", "NONE"},  {"none", ""},      {"9", "12:09a"},      {"9a", "12:09a"}, {"900a", "09:00a"}, {"530p", "05:30p"},
        {"", ""},          {"25:00", ""},
    };
    for (const auto& [typed, stored] : cases) EXPECT_EQ(employees::readBlockTime(typed), stored) << typed;
}

TEST(EmployeeFormRules, DaysToEditAndDaysOff) {
    // Letters are worked through in the order typed and duplicates stay: M gives 1, then A gives 1
    // to 7, so Monday is edited twice.
    EXPECT_EQ(employees::daysToEdit("MA"), (std::vector<int>{1, 1, 2, 3, 4, 5, 6, 7}));
    // Case is ignored, and the blanks and the unknown x are skipped: U is Sunday, 7, and R is
    // Thursday, 4.
    EXPECT_EQ(employees::daysToEdit("u x r"), (std::vector<int>{7, 4}));
    records::EmployeeRecord r = records::newEmployeeRecord();
    // readEmployeeField returns nullptr when it has stored the value, otherwise the message to
    // show.
    for (const char* ok : {"SU", "S U", "su", ""}) EXPECT_EQ(employees::readEmployeeField(17, ok, r), nullptr) << ok;
    EXPECT_EQ(employees::readEmployeeField(17, "su", r), nullptr);
    EXPECT_EQ(r.daysOff, "SU");
    for (const char* bad : {"SX", "XS"})
        EXPECT_STREQ(employees::readEmployeeField(17, bad, r), "Invalid days entered!.....Press <Esc>") << bad;
    // A refused value leaves the record as it was, here with the last accepted "SU".
    EXPECT_EQ(r.daysOff, "SU");
    EXPECT_EQ(employees::readEmployeeField(2, "q", r), nullptr);
    EXPECT_EQ(r.middleInitial, "Q");
    EXPECT_NE(employees::readEmployeeField(13, "1000", r), nullptr);
    EXPECT_NE(employees::readEmployeeField(14, "10", r), nullptr);
    EXPECT_EQ(employees::readEmployeeField(13, "999", r), nullptr);
    EXPECT_EQ(r.employeeCode, 999);
}

TEST(EmployeeFormRules, AllCopiesIntoTheFirstFreeBlockOfEveryDayTheEditedDayIncluded) {
    records::EmployeeRecord r = records::newEmployeeRecord();
    r.block(1, 1) = {"09:00a", "05:00p", 1};  // Monday's block 1 in use, being edited
    r.block(3, 1) = {"08:00a", "10:00a", 1};  // Wednesday has one block already
    for (int b = 1; b <= 5; ++b) r.block(5, b) = {"07:00a", "08:00a", 1};  // Friday is full
    // The five flags are the All answers of blocks 1 to 5. Only block 1 is copied here, and Monday
    // gets its copy in block 2 because block 1 is already in use.
    employees::applyDayEdit(r, 1, {true, false, false, false, false});
    EXPECT_EQ(r.block(1, 2), (records::TimeBlock{"09:00a", "05:00p", 1}));  // a second copy
    EXPECT_EQ(r.block(2, 1), (records::TimeBlock{"09:00a", "05:00p", 1}));
    EXPECT_EQ(r.block(3, 2), (records::TimeBlock{"09:00a", "05:00p", 1}));
    EXPECT_EQ(r.block(5, 5), (records::TimeBlock{"07:00a", "08:00a", 1}));
    EXPECT_EQ(r.block(7, 1).start, "09:00a");

    records::EmployeeRecord n = records::newEmployeeRecord();
    // The used mark is worked out afresh from the times: an end of NONE clears it although it was
    // 1, and two real times set it although it was 0.
    n.block(2, 1) = {"09:00a", "NONE", 1};
    n.block(2, 2) = {"09:00a", "11:00a", 0};
    employees::applyDayEdit(n, 2, {});
    EXPECT_EQ(n.block(2, 1).used, 0);
    EXPECT_EQ(n.block(2, 2).used, 1);
}

// Any is the whole day: a block left with it in one half is accepted with it in both.
TEST(EmployeeFormRules, AcceptingTheDayMakesHalfAnyBlocksWhole) {
    // Each pair is a block as edited and the same block once the day is accepted. The last two
    // show that other blocks keep their times and only a missing half costs the used mark.
    const std::pair<records::TimeBlock, records::TimeBlock> cases[] = {
        {{"  Any ", "NONE", 0}, {"  Any ", "  Any ", 1}},
        {{"NONE", "  Any ", 0}, {"  Any ", "  Any ", 1}},
        {{"09:00a", "  Any ", 1}, {"  Any ", "  Any ", 1}},
        {{"09:00a", "05:00p", 1}, {"09:00a", "05:00p", 1}},
        {{"09:00a", "NONE", 1}, {"09:00a", "NONE", 0}},
    };
    for (const auto& [edited, accepted] : cases) {
        records::EmployeeRecord r = records::newEmployeeRecord();
        r.block(4, 2) = edited;
        employees::applyDayEdit(r, 4, {});
        EXPECT_EQ(r.block(4, 2), accepted) << edited.start << "-" << edited.end;
    }
    // All = Y copies the whole block.
    records::EmployeeRecord r = records::newEmployeeRecord();
    // The missing half is filled in before the copies are made; otherwise Saturday would receive
    // "NONE" as its end.
    r.block(1, 1) = {"  Any ", "NONE", 0};
    employees::applyDayEdit(r, 1, {true, false, false, false, false});
    EXPECT_EQ(r.block(6, 1), (records::TimeBlock{"  Any ", "  Any ", 1}));
}

TEST(EmployeeFormRules, DayTotalsCodesSuggested) {
    records::EmployeeRecord r = records::newEmployeeRecord();
    r.block(1, 1) = {"09:00a", "05:00p", 1};
    r.block(1, 2) = {"06:00p", "07:30p", 1};
    r.block(1, 3) = {"01:00a", "02:00a", 0};  // after the first unused block: not counted
    r.block(1, 4) = {"01:00a", "02:00a", 1};
    r.block(2, 1) = {"10:00p", "06:00a", 1};  // across midnight: |end - start|
    r.block(3, 1) = {"09:00a", "05:00p", 1};
    r.block(3, 2) = {"  Any ", "  Any ", 1};
    employees::computeDayTotals(r);
    // 09:00a to 05:00p is 28800 seconds and 06:00p to 07:30p is 5400, together 34200. Block 4 is
    // marked in use but lies behind the unused block 3, where the count stops.
    EXPECT_EQ(r.dayTotal(1), 8 * 3600 + 90 * 60);
    EXPECT_EQ(r.dayTotal(2), 16 * 3600);
    // One Any block makes the total the whole day, whatever the other blocks add up to.
    EXPECT_EQ(r.dayTotal(3), employees::kWholeDay);
    EXPECT_EQ(r.dayTotal(4), 0);
    EXPECT_EQ(employees::suggestedEmployeeCode(0), 1);
    EXPECT_EQ(employees::suggestedEmployeeCode(998), 999);
    // Codes end at 999, so the count plus one no longer fits. The counts 999 and 1997 lie 998
    // apart and both give 2, which fits a round through 2 to 999 that leaves out 1.
    EXPECT_EQ(employees::suggestedEmployeeCode(999), 2);  // the 1000th employee
    EXPECT_EQ(employees::suggestedEmployeeCode(1997), 2);
}

TEST(EmployeeFormRules, SuggestedCodeStepsPastCodesInUseAndTakenCodesAreRefused) {
    // Indexed by the code itself; the braces start every entry as false.
    files::EmployeeCodesInUse inUse{};
    for (int code : {1, 2, 13, 14, 999}) inUse[static_cast<std::size_t>(code)] = true;
    // Twelve employees suggest 13; 13 and 14 are held, so the search stops at 15.
    EXPECT_EQ(employees::suggestedEmployeeCode(12, inUse), 15);
    EXPECT_EQ(employees::suggestedEmployeeCode(2, inUse), 3);    // free as it is
    EXPECT_EQ(employees::suggestedEmployeeCode(998, inUse), 3);  // past 999 and on from 1
    files::EmployeeCodesInUse all;
    all.fill(true);
    // With no code free the search must still end, and it falls back to the plain suggestion, 12 +
    // 1.
    EXPECT_EQ(employees::suggestedEmployeeCode(12, all), 13);

    const char* const taken = "Code is already in use.....Press <Esc>";
    // The second argument is the code the employee holds now, 0 for none, so that keeping one's
    // own code is not refused.
    EXPECT_STREQ(employees::employeeCodeProblem(13, 0, inUse), taken);
    EXPECT_STREQ(employees::employeeCodeProblem(13, 14, inUse), taken);
    EXPECT_EQ(employees::employeeCodeProblem(13, 13, inUse), nullptr);  // its own code
    EXPECT_EQ(employees::employeeCodeProblem(3, 13, inUse), nullptr);
    // Both messages are 38 characters long; rewording one means keeping the other in step.
    EXPECT_EQ(std::string(taken).size(), std::string("Invalid number entered!....Press <Esc>").size());
}

class EmployeeFormTest : public EmployeesFixture {
protected:
    // Tabs from the current field through n fields.
    void tabs(int n) {
        for (int i = 0; i < n; ++i) type({Tab});
    }
};

// Follows one new employee from the keystrokes to the bytes on disk. The offsets are written out
// as numbers rather than taken from the decoder, so a change of layout fails here even if encoding
// and decoding still agree with each other.
TEST_F(EmployeeFormTest, AddingOneWithMondaysTimesWritesTheRecordAtItsOffsets) {
    writeStaff(2);
    typeText("Ann");
    type({Tab});
    typeText("q");
    type({Tab});
    typeText("Archer");
    tabs(6);
    typeText("5551234567");  // phone, field 9
    tabs(3);
    typeText("123456789");   // social security, field 12
    // The code field is already filled with the suggestion, 3 after two employees, so one
    // Backspace clears it.
    type({Tab, Backspace});
    typeText("42");          // code
    type({Tab, Backspace});
    typeText("4");
    type({Tab});
    typeText("m");           // days to edit
    type({Enter});
    // The editor of Monday: start, end, All of block 1.
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("900a");
    type({Tab});
    // Six Backspaces are enough for the longest time, such as "09:00a", and also clear the shorter
    // "NONE".
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("500p");
    type({Tab, Backspace});
    typeText("y");
    type({F10});
    // Field 15 again, empty; on to days off.
    type({Tab});
    typeText("su");
    type({F10});
    EXPECT_EQ(employees::addEmployees(false), 1);
    EXPECT_EQ(files::employeeRecordCount(), 3);

    const std::vector<uint8_t> emp = employeeBytes();
    ASSERT_EQ(emp.size(), 3u * 786);
    // Records 0 and 1 were there before, so the new one is record 2 and starts at byte 1572.
    const std::span<const uint8_t> r = std::span<const uint8_t>(emp).subspan(2 * 786, 786);
    EXPECT_EQ(textAt(r, 0), "Archer");
    EXPECT_EQ(textAt(r, 11), "Ann");
    EXPECT_EQ(textAt(r, 22), "Q");
    EXPECT_EQ(textAt(r, 24), "Ann        Q Archer    ");
    EXPECT_EQ(textAt(r, 56), "123456789");
    EXPECT_EQ(textAt(r, 135), "5551234567");
    EXPECT_EQ(littleEndianAt(r, 146, 2), 42u);
    EXPECT_EQ(r[148], 4);
    EXPECT_EQ(textAt(r, 149), "SU");
    EXPECT_EQ(littleEndianAt(r, 157, 4), 2u);
    // Monday (d = 1) block 1 at 71 + 75 + 15 = 161; All = Y put a copy into every day's block 1.
    for (int d = 1; d <= 7; ++d) {
        // A block takes 15 bytes: two times of 7 bytes each and the used mark at +14. Five blocks
        // make the 75 bytes of a day, so Sunday's block 1 is at 71 + 525 + 15 = 611.
        const std::size_t block = 71 + 75 * static_cast<std::size_t>(d) + 15;
        EXPECT_EQ(textAt(r, block), "09:00a") << d;
        EXPECT_EQ(textAt(r, block + 7), "05:00p") << d;
        EXPECT_EQ(r[block + 14], 1) << d;
        // Day totals are 4-byte numbers from 682 + 4 * d, Monday's at 686, and hold seconds: 8
        // hours is 28800.
        EXPECT_EQ(littleEndianAt(r, 682 + 4 * static_cast<std::size_t>(d), 4), 8u * 3600) << d;
    }
    // Block 1 of Monday was not in use before, so it was its own first free block.
    EXPECT_EQ(textAt(r, 71 + 75 + 30), "NONE");
    EXPECT_EQ(textAt(r, 721), "  Any ");
    EXPECT_EQ(std::string(r.begin() + 782, r.begin() + 786), "2.0E");

    // The key file repeats the name, code and record number, and has to agree with the employee
    // record.
    const records::KeyRecord key = storedKey(2);
    EXPECT_EQ(key.name, "Ann        Q Archer    ");
    EXPECT_EQ(key.code, 42);
    EXPECT_EQ(key.recordNumber, 2);
}

TEST_F(EmployeeFormTest, InvalidTimesAndDaysOffAreAskedAgain) {
    files::createEmployeeFilesWhenMissing(fileErrors);
    tabs(14);
    typeText("t");
    type({Enter});
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("none");
    // The Tab is refused and the message box waits: the snapshot is taken while it is open and Esc
    // closes it. The entry then stays in the same field with its text, which is why Backspaces
    // follow.
    type({Tab, filestest::kSnapshot, Esc});  // "Invalid time entered!"
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("off");
    type({F10, Tab});
    typeText("SX");
    type({F10, filestest::kSnapshot, Esc});  // "Invalid days entered!"
    // The refused "SX" is still in the field and takes two Backspaces.
    type({Backspace, Backspace});
    typeText("S U");
    type({F10});
    EXPECT_EQ(employees::addEmployees(false), 1);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "Invalid time entered!....Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[1], "Invalid days entered!.....Press <Esc>"));
    const records::EmployeeRecord e = storedEmployee(0);
    // The blank is kept as typed; only the letters are checked.
    EXPECT_EQ(e.daysOff, "S U");
    EXPECT_EQ(e.block(2, 1).start, "NONE");
    EXPECT_EQ(e.block(2, 1).used, 0);
}

// "any" typed at Start only is Any in both halves on the screen and in the file, so that job
// times fit it; off in one half of such a block clears the block.
TEST_F(EmployeeFormTest, AnyTypedInOneHalfFillsTheBlockAndOffClearsIt) {
    files::createEmployeeFilesWhenMissing(fileErrors);
    tabs(14);
    typeText("m");
    type({Enter});
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("any");
    // The first Tab goes from Start to End, the next two pass through All to the Start of block 2.
    type({Tab, filestest::kSnapshot, Tab, Tab});  // the end is already Any when the entry moves on
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("any");                              // block 2: Any at Start,
    type({Tab});
    for (int i = 0; i < 6; ++i) type({Backspace});
    // The End field already shows Any, filled in from Start, so it is emptied before "off" is
    // typed.
    typeText("off");                              // then off at End clears it
    type({F10, Tab, F10});
    EXPECT_EQ(employees::addEmployees(false), 1);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(snapshots[0], "Start:   Any  End:   Any "));
    const records::EmployeeRecord e = storedEmployee(0);
    EXPECT_EQ(e.block(1, 1), (records::TimeBlock{"  Any ", "  Any ", 1}));
    EXPECT_EQ(e.block(1, 2), (records::TimeBlock{"NONE", "NONE", 0}));
    EXPECT_EQ(e.dayTotal(1), employees::kWholeDay);
}

TEST_F(EmployeeFormTest, EscAfterEditingMondayLeavesTheStoredEmployeeUntouched) {
    writeStaff(3);
    const std::vector<uint8_t> before = employeeBytes();
    const std::vector<uint8_t> keysBefore = keyBytes();
    tabs(14);
    typeText("M");
    type({Enter});
    for (int i = 0; i < 6; ++i) type({Backspace});
    typeText("any");
    // F10 accepts Monday's times and Esc then gives up the whole form. An accepted day must
    // therefore change only a working copy until the form itself is saved.
    type({F10, Esc});
    EXPECT_FALSE(employees::editEmployee(1));
    EXPECT_EQ(employeeBytes(), before);
    EXPECT_EQ(keyBytes(), keysBefore);
}

TEST_F(EmployeeFormTest, EditingWritesBothRecordsAndADeletedEmployeeIsRefused) {
    writeStaff(3);
    // Ten Backspaces clear the first name, which has room for ten characters in the record.
    for (int i = 0; i < 10; ++i) type({Backspace});
    typeText("Zed");
    type({F10});
    EXPECT_TRUE(employees::editEmployee(2));
    EXPECT_EQ(storedEmployee(2).firstName, "Zed");
    EXPECT_EQ(storedKey(2).name, files::buildFullName(storedEmployee(2)));

    files::markEmployeeDeleted(1, fileErrors);
    // Taken after the deletion, so that the comparison covers only what editEmployee does.
    const std::vector<uint8_t> before = employeeBytes();
    // Only the message is answered, with no keys for a form, because the refusal comes before any
    // entry.
    type({filestest::kSnapshot, Esc});
    EXPECT_FALSE(employees::editEmployee(1));
    EXPECT_TRUE(anySnapshotContains("Cannot edit deleted employee..Press <Esc>"));
    EXPECT_EQ(employeeBytes(), before);
}

TEST_F(EmployeeFormTest, ACodeAnotherEmployeeHoldsIsEditedAgainDeletedHoldersIncluded) {
    writeStaff(3);
    // Record n of the staff has code n + 1, so the three hold 1, 2 and 3. Deleting record 0 does
    // not release its code.
    files::markEmployeeDeleted(0, fileErrors);  // code 1
    tabs(12);
    type({Backspace});
    typeText("1");
    type({F10, filestest::kSnapshot, Esc});  // held by the deleted employee
    type({Backspace});
    typeText("2");
    type({Tab, filestest::kSnapshot, Esc});  // held by a live one, refused on leaving the field
    type({Backspace});
    typeText("7");
    // Code 7 is free, so the Tab leaves the field and F10 saves.
    type({Tab, F10});
    EXPECT_TRUE(employees::editEmployee(2));
    ASSERT_EQ(snapshots.size(), 2u);
    for (const kit::Screen& snapshot : snapshots)
        EXPECT_TRUE(contains(snapshot, "Code is already in use.....Press <Esc>"));
    EXPECT_EQ(storedEmployee(2).employeeCode, 7);
    EXPECT_EQ(storedKey(2).code, 7);
    EXPECT_EQ(storedKey(1).code, 2);
}

TEST_F(EmployeeFormTest, ANewEmployeeIsOfferedTheNextCodeNobodyHolds) {
    // After a delete and a pack: three records, so 4 would be offered, which is held; 5 is a
    // deleted employee's.
    std::vector<records::EmployeeRecord> staff;
    // Staff and keys are parallel, and each record number equals its index: codes 1, 4 and 5
    // become records 0, 1 and 2.
    std::vector<records::KeyRecord> keys;
    for (int16_t code : {1, 4, 5}) {
        staff.push_back(makeEmployee("E" + std::to_string(code), "L", code, static_cast<int32_t>(staff.size())));
        keys.push_back(records::keyForEmployee(staff.back(), staff.back().recordNumber));
    }
    // Marks the holder of code 5 as deleted in its key.
    records::markDeleted(keys.back());
    writeDatabase(staff, keys);
    typeText("New");
    type({F10});
    EXPECT_EQ(employees::addEmployees(false), 1);
    EXPECT_EQ(storedEmployee(3).employeeCode, 6);
    EXPECT_EQ(storedKey(3).code, 6);
}

TEST_F(EmployeeFormTest, AddingSeveralStopsAtTheFirstCancelledEntry) {
    files::createEmployeeFilesWhenMissing(fileErrors);
    typeText("A");
    type({F10});
    typeText("B");
    type({F10, Esc});
    // The third form gets Esc, which ends the series; the two employees already saved stay and are
    // the count returned.
    EXPECT_EQ(employees::addEmployees(true), 2);
    EXPECT_EQ(storedEmployee(1).firstName, "B");
    EXPECT_EQ(storedEmployee(1).employeeCode, 2);  // the suggestion follows the count
}

}  // namespace
