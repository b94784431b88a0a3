/*
 * Drives the employee view and the commands around it (edit, delete, sort, pack, locking) by
 * keystrokes and mouse events, then checks the screen, the view's state and the bytes stored on
 * disk. A test writes its staff, queues the input and only then runs the view, which consumes the
 * queue until an Esc leaves it. The view state is shared between runs, so the helpers draw the
 * first page before each run to start from a known place. Deleting changes only the key record,
 * where the code becomes negative; packing is what removes the employee record itself.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "employees/employee_delete.h"
#include "employees/employee_view.h"
#include "employees/employees_fixture.h"
#include "files/employee_pack.h"
#include "support/record_test_bytes.h"
#include "widgets/virtual_screen.h"

namespace {

using namespace employeestest;
using filestest::kSnapshot;
using kit::key::Del;
using kit::key::Down;
using kit::key::Esc;
using kit::key::PgDn;
using kit::key::PgUp;
using kit::key::Right;
using record_test::littleEndianAt;

// The current view is set to Employee because the commands act differently when called from
// another view, as the test that deletes from the schedule shows.
class EmployeeViewTest : public EmployeesFixture {
protected:
    void SetUp() override {
        EmployeesFixture::SetUp();
        ui::session().currentView = ui::View::Employee;
    }
    void TearDown() override {
        // The lock is released before the base fixture cleans up, so a test that ends while
        // holding the files does not pass the lock on to the next one.
        files::unlockEmployeeFiles(fileErrors);
        EmployeesFixture::TearDown();
    }
    // Runs the view over the keys typed; Esc at the end leaves it.
    void runView(std::initializer_list<kit::KeyWord> keys) {
        // Input is taken in the order it was queued, so keys a test typed before calling this come
        // first and the closing Esc last. A message box opened by the keys needs its own Esc in
        // the list, or it would use up this one.
        type(keys);
        type({Esc});
        employees::drawFirstPage();
        employees::makeEmployeeView(actions)->run();
    }
    void runViewFrom(int32_t position, std::initializer_list<kit::KeyWord> keys) {
        employees::drawFirstPage();
        // The position is set after the first page is drawn, since drawing it puts the bar back on
        // 0. The view then shows the page that holds the position: 18 is on the second page, on
        // row 8.
        employees::viewState().currentPosition = position;
        type(keys);
        type({Esc});
        employees::makeEmployeeView(actions)->run();
    }
    int16_t storedCode(std::size_t position) {
        // A key record takes 60 bytes, with the code in two bytes at offset 37. The cast to a
        // signed 16-bit value is what makes a deleted employee's code come out negative.
        return static_cast<int16_t>(littleEndianAt(keyBytes(), 60 * position + 37, 2));
    }
};

TEST_F(EmployeeViewTest, DownOnTheLastRowShowsTheNextPageAndPgDnKeepsTheBarOnAnEmployee) {
    writeStaff(18);
    // Eight rows of the screen are not used for employees: 25 leaves 17 and 50 leaves 42.
    // Positions 0 to 16 thus fill rows 7 to 23, and the eighteenth employee is alone on the second
    // page.
    ASSERT_EQ(employees::rowsPerPage(25), 17);
    EXPECT_EQ(employees::rowsPerPage(50), 42);
    std::initializer_list<kit::KeyWord> sixteenDowns = {Down, Down, Down, Down, Down, Down, Down, Down,
                                                        Down, Down, Down, Down, Down, Down, Down, Down};
    type(sixteenDowns);
    type({kSnapshot, Down, kSnapshot});
    runView({});
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_NE(snapshots[0].rowText(23).find("First16"), std::string::npos);
    EXPECT_NE(snapshots[1].rowText(7).find("First17"), std::string::npos);
    EXPECT_EQ(snapshots[1].rowText(8).find("First"), std::string::npos);
    EXPECT_EQ(employees::viewState().currentPosition, 17);
    EXPECT_EQ(employees::viewState().currentRow, 7);

    snapshots.clear();
    // Keeping the bar on row 10 would mean position 20, past the last employee, so it is brought
    // back to 17 on row 7.
    runView({Down, Down, Down, PgDn, kSnapshot});  // the bar on row 10, then the second page
    EXPECT_EQ(employees::viewState().currentPosition, 17);
    EXPECT_EQ(employees::viewState().currentRow, 7);
    EXPECT_EQ(snapshots[0].get(7, 3).attr, ui::colour(ui::role::Highlight));
    runView({Down, Down, PgDn, PgUp});  // the bar was brought to 17 on row 7: back to 0
    EXPECT_EQ(employees::viewState().currentPosition, 0);
    EXPECT_EQ(employees::viewState().currentRow, 7);
    runView({kit::key::End, kSnapshot, kit::key::Up, kit::key::Home});
    EXPECT_NE(snapshots.back().rowText(7).find("First17"), std::string::npos);
    EXPECT_EQ(employees::viewState().currentPosition, 0);
}

TEST_F(EmployeeViewTest, TimesOfTheEmployeeAtKeyPosition300) {
    // Position 300 does not fit in one byte, where it would turn into 44, so the name First300 on
    // the screen shows that the whole number is carried through.
    std::vector<records::EmployeeRecord> staff = writeStaff(301);
    // The list returned by writeStaff is a copy in memory, so the changed block reaches the view
    // only through the second writeDatabase below.
    staff[300].block(3, 2) = {"07:15a", "11:45a", 1};
    std::vector<records::KeyRecord> keys;
    for (const records::EmployeeRecord& e : staff) keys.push_back(records::keyForEmployee(e, e.recordNumber));
    writeDatabase(staff, keys);
    runViewFrom(300, {kit::key::Alt('D'), kSnapshot, kit::charKey('x')});
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(snapshots[0], "Times for: First300     Last300"));
    EXPECT_TRUE(contains(snapshots[0], "Monday  Tuesday  Wednesday Thursday Friday  Saturday  Sunday"));
    // Wednesday (x = 20) block 2: the start on window row 6 at column 27, the end below it.
    const kit::Window* info = &ui::dialogWindow(ui::Dialog::Information);
    // The inside edges count as row 1 and column 1 of the window, hence the offsets of 5 and 26
    // for row 6 and column 27.
    const int top = info->insideTop(), left = info->insideLeft();
    EXPECT_EQ(snapshots[0].rowText(top + 5, left + 26, 6), "07:15a");
    EXPECT_EQ(snapshots[0].rowText(top + 6, left + 26, 6), "11:45a");
    EXPECT_TRUE(contains(snapshots[0], "Press any key when finished"));
}

TEST_F(EmployeeViewTest, DeletedShowsOnlyInLayoutOne) {
    writeStaff(3);
    files::markEmployeeDeleted(1, fileErrors);
    // Each Right goes on to the next layout, so the three snapshots show the same rows in layouts
    // one to three.
    runView({kSnapshot, Right, kSnapshot, Right, kSnapshot});
    ASSERT_EQ(snapshots.size(), 3u);
    EXPECT_EQ(snapshots[0].rowText(8, 67, 10), "Deleted...");
    EXPECT_NE(snapshots[0].rowText(5).find("Employee name           Phone #"), std::string::npos);
    EXPECT_NE(snapshots[0].rowText(7).find("(555) 123-1001"), std::string::npos);
    EXPECT_NE(snapshots[0].rowText(7).find("Press <Alt-D> SU      1   1"), std::string::npos);
    EXPECT_EQ(snapshots[1].rowText(8).find("Deleted"), std::string::npos);
    EXPECT_NE(snapshots[1].rowText(8).find("Street 2"), std::string::npos);
    EXPECT_EQ(snapshots[2].rowText(8).find("Deleted"), std::string::npos);
    EXPECT_NE(snapshots[2].rowText(8).find("123-45-6712"), std::string::npos);
}

TEST_F(EmployeeViewTest, TaggingTwiceUntagsAndTagsComeBackAfterPaging) {
    writeStaff(20);
    const kit::KeyWord space = kit::charKey(' ');
    // Two spaces tag and untag position 0, then position 1 is tagged. On the second page row 8
    // belongs to position 18, so a tag remembered by its row would wrongly show there; the view
    // keeps positions instead.
    runView({space, space, kSnapshot, Down, space, PgDn, kSnapshot, PgUp, kSnapshot});
    ASSERT_EQ(snapshots.size(), 3u);
    // An untagged row shows the view frame's own side again (a double line).
    const uint8_t side = snapshots[0].get(5, 1).ch;
    EXPECT_EQ(side, 186);
    EXPECT_EQ(snapshots[0].get(7, 1).ch, side);
    EXPECT_EQ(snapshots[1].get(8, 1).ch, side);  // not on the second page
    EXPECT_EQ(snapshots[2].get(8, 1).ch, 251);
    EXPECT_EQ(snapshots[2].get(7, 1).ch, side);
    ASSERT_EQ(employees::viewState().tags.size(), 1u);
    EXPECT_EQ(employees::viewState().tags[0].position, 1);
    runView({kit::key::Alt('U')});
    EXPECT_FALSE(employees::viewState().tagMode);
}

TEST_F(EmployeeViewTest, DeletingCode7Stores9NegativeAndRestoringBrings7Back) {
    writeStaff(8);
    // Six Downs lead to position 6, which holds code 7 and stands on row 7 + 6 = 13. Deleting
    // stores the negative of the code plus two, here -(7 + 2) = -9, and sets the byte at offset 44
    // of the key record.
    runView({Down, Down, Down, Down, Down, Down, Del, kit::charKey('Y'), kSnapshot});
    EXPECT_EQ(storedCode(6), -9);
    EXPECT_EQ(keyBytes()[60 * 6 + 44], 1);
    EXPECT_EQ(snapshots[0].rowText(13, 67, 10), "Deleted...");
    runViewFrom(6, {Del, kSnapshot, Esc});  // already deleted
    EXPECT_TRUE(anySnapshotContains("Employee already deleted...Press <Esc>"));
    // Restoring reverses the sum, 9 - 2 = 7, and clears the deleted byte. Both have to change
    // together, as the code and the mark are stored separately.
    runViewFrom(6, {kit::key::Alt('R'), kSnapshot});
    EXPECT_EQ(storedCode(6), 7);
    EXPECT_EQ(keyBytes()[60 * 6 + 44], 0);
    EXPECT_EQ(snapshots.back().rowText(13, 67, 8), "SU      ");
    runViewFrom(6, {kit::key::Alt('R'), kSnapshot, Esc});
    EXPECT_TRUE(contains(snapshots.back(), " Employee not deleted......Press <Esc>"));
}

TEST_F(EmployeeViewTest, DeletingTaggedSkipsTheDeletedAndRestoringTaggedClearsTheMarks) {
    writeStaff(4);
    files::markEmployeeDeleted(1, fileErrors);  // code 2 is stored as -4
    const kit::KeyWord space = kit::charKey(' ');
    // Space does not move the bar, so a Down is needed between the tags on positions 0, 1 and 2.
    // One Y answers for all of them, and the employee at 1, already deleted, must keep -4 and not
    // be marked a second time.
    runView({space, Down, space, Down, space, Del, kit::charKey('Y')});
    EXPECT_EQ(storedCode(0), -3);
    EXPECT_EQ(storedCode(1), -4);
    EXPECT_EQ(storedCode(2), -5);
    EXPECT_EQ(storedCode(3), 4);
    EXPECT_TRUE(employees::viewState().tags.empty());
    // The tags were cleared by the deletion, so they are set anew. Position 2 is left out this
    // time and stays at -5.
    runView({space, Down, space, kit::key::Alt('R'), kit::key::Enter});
    EXPECT_EQ(storedCode(0), 1);
    EXPECT_EQ(storedCode(1), 2);
    EXPECT_EQ(storedCode(2), -5);
}

TEST_F(EmployeeViewTest, PackAfterDeletingPositionZeroPutsTheFormerSecondOnRecordZeroAndRow7) {
    writeStaff(5);
    runView({Del, kit::charKey('Y')});
    // Y confirms the pack and Esc closes the message that follows it.
    type({kit::charKey('Y'), Esc});
    employees::packEmployeesCommand();
    // An employee record takes 786 bytes, so the file now holds four of them. As the records move
    // up, the number stored in the employee and the one in the key must both be renumbered; a key
    // left at 1 would lead to First2.
    ASSERT_EQ(employeeBytes().size(), 4u * 786);
    EXPECT_EQ(storedEmployee(0).firstName, "First1");
    EXPECT_EQ(storedEmployee(0).recordNumber, 0);
    EXPECT_EQ(storedKey(0).recordNumber, 0);
    EXPECT_EQ(files::employeeRecordCount(), 4);
    EXPECT_EQ(employees::viewState().currentPosition, 0);
    EXPECT_NE(kit::screen().rowText(7).find("First1"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.EMP.NEW")));
}

TEST_F(EmployeeViewTest, DefaultSortFromTheViewAndSortOrPackOfAnEmptyFileRefused) {
    std::vector<records::EmployeeRecord> staff = writeStaff(4);
    std::vector<records::KeyRecord> keys;
    // Only the keys are reversed; each still carries the number of its own record, so the first
    // key leads to record 3. Sorting has to bring the keys back in order without losing that link.
    for (auto it = staff.rbegin(); it != staff.rend(); ++it) keys.push_back(records::keyForEmployee(*it, it->recordNumber));
    writeDatabase(staff, keys);
    files::business().defaultSort = 3;
    runView({kit::key::Alt('S'), kit::charKey('Y'), Esc});
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(storedCode(k), static_cast<int16_t>(k + 1));
    EXPECT_NE(kit::screen().rowText(7).find("First0"), std::string::npos);

    writeDatabase({}, {});
    // No Y is queued, because both commands must refuse before they ask anything. The first
    // snapshot belongs to the sort, the second to the pack.
    type({kSnapshot, Esc, kSnapshot, Esc});
    employees::sortEmployeesCommand(1);
    employees::packEmployeesCommand();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "No employees to manipulate....Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[1], "No employees to manipulate....Press <Esc>"));
}

// Whether another process may open TERVA.EMP for reading right now.
bool otherProcessCanRead(const std::string& path) {
    // The file is opened in a child process, because a lock that belongs to a process need not
    // stop that same process from opening the file again.
    const pid_t child = fork();
    if (child == 0) {
        platform::RecordFile f;
        // The result travels in the exit status, 0 when the file could be opened. _exit ends the
        // child at once, without running the exit handlers or flushing the output buffers it got
        // from the parent.
        _exit(f.open(path, 786, platform::kReadDenyNone) == platform::result::Ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST_F(EmployeeViewTest, AltTHoldsTheFilesAgainstAnotherCopyUntilAltYOrTheNextOwnOperation) {
    writeStaff(3);
    const std::string emp = file("TERVA.EMP").string();
    // The first Esc closes the message and the one added by runView leaves the view, yet the files
    // stay locked afterwards: the lock does not end with the view.
    runView({kit::key::Alt('T'), kSnapshot, Esc});
    EXPECT_TRUE(contains(snapshots[0], "Files have been locked.....Press <Esc>"));
    EXPECT_TRUE(files::employeeFilesLocked());
    EXPECT_FALSE(otherProcessCanRead(emp));

    // The program's own next add works, and ends the lock.
    records::EmployeeRecord added = makeEmployee("New", "One", 9, 0);
    files::appendEmployee(added, fileErrors);
    EXPECT_EQ(employeeBytes().size(), 4u * 786);
    EXPECT_FALSE(files::employeeFilesLocked());
    EXPECT_TRUE(otherProcessCanRead(emp));

    runView({kit::key::Alt('T'), Esc, kit::key::Alt('Y'), kSnapshot, Esc});
    EXPECT_TRUE(contains(snapshots.back(), "Files have been unlocked...Press <Esc>"));
    EXPECT_TRUE(otherProcessCanRead(emp));
}

}  // namespace

namespace {

TEST_F(EmployeeViewTest, EditFoundAskedToRestoreADeletedEmployeeFirst) {
    writeStaff(5);
    files::markEmployeeDeleted(3, fileErrors);  // "First3"
    employees::drawFirstPage();
    // N: nothing changes.
    typeText("first3");
    // F10 starts the search, Enter takes the one employee found, and the snapshot catches the
    // question before N answers it. The code was 4, so -6 must still be stored afterwards.
    type({kit::key::F(10), kit::key::Enter, kSnapshot, kit::charKey('N')});
    employees::editEmployeeCommand();
    EXPECT_TRUE(anySnapshotContains("Employee deleted...Restore? (Y/N)"));
    EXPECT_TRUE(anySnapshotContains("Employee status"));
    EXPECT_EQ(storedCode(3), -6);
    // Y: restored, then edited.
    typeText("first3");
    type({kit::key::F(10), kit::key::Enter, kit::charKey('Y')});
    // Ten Backspaces are more than the six characters of "First3", so the field is empty before
    // the new name is typed.
    for (int i = 0; i < 10; ++i) type({kit::key::Backspace});
    typeText("Fourth");
    type({kit::key::F(10)});
    employees::editEmployeeCommand();
    EXPECT_EQ(storedCode(3), 4);
    EXPECT_EQ(storedEmployee(3).firstName, "Fourth");
    // The page drawn off-screen shows it.
    EXPECT_NE(kit::virtualScreens().get(ui::kEmployeePageFirst)->rowText(6).find("Fourth"), std::string::npos);
}

TEST_F(EmployeeViewTest, DeleteFoundFromAnotherViewLeavesThatViewsScreenAsItWas) {
    writeStaff(30);
    employees::drawFirstPage();
    ui::session().currentView = ui::View::Schedule;
    kit::screen().fastWrite("the schedule", 10, 10, 0x07);
    // This is a copy of the screen taken before the command runs, so the employee page drawn in
    // between cannot change it.
    const kit::Screen before = kit::screen();
    typeText("first25");
    // The snapshot is taken while the question is open, when the second page is shown with the bar
    // on the employee to be deleted. Afterwards the view is back on its first page, with position
    // 0 and 16 as the last one shown.
    type({kit::key::F(10), kit::key::Enter, kSnapshot, kit::charKey('Y')});
    employees::deleteEmployeeCommand();
    EXPECT_EQ(storedCode(25), -28);
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_NE(snapshots[0].rowText(15).find("First25"), std::string::npos);  // row 7 + 25 - 17
    EXPECT_EQ(snapshots[0].get(15, 3).attr, ui::colour(ui::role::Highlight));
    EXPECT_EQ(kit::screen().rowText(10), before.rowText(10));
    EXPECT_EQ(employees::viewState().currentPosition, 0);
    EXPECT_EQ(employees::viewState().lastShown, 16);

    typeText("first25");
    type({kit::key::F(10), kit::key::Enter, kSnapshot, Esc});
    employees::deleteEmployeeCommand();
    // The command's message has four dots where the view's own, for the Del key, has three, so the
    // two texts cannot be swapped in the checks.
    EXPECT_TRUE(contains(snapshots.back(), "Employee already deleted....Press <Esc>"));
}

}  // namespace

namespace {

TEST_F(EmployeeViewTest, GarbageRecordsAreDrawnAndAKeyPastTheEndGoesToTheHandlerWithNothingWritten) {
    std::vector<uint8_t> emp(786 * 3), key(60 * 3);
    record_test::fillPattern(emp, 11);
    record_test::fillPattern(key, 12);
    // The record number, four bytes at offset 40, is the one field that must be valid, because it
    // decides which employee record is read. All the rest keeps the pattern.
    for (int k = 0; k < 3; ++k) record_test::putLittleEndian(key, 60 * static_cast<std::size_t>(k) + 40, static_cast<uint32_t>(k), 4);
    writeBytes(file("TERVA.EMP"), emp);
    writeBytes(file("TERVA.KEY"), key);
    files::employeeRecordCount() = 3;
    employees::drawPage(0);  // every field garbage: drawn, no crash
    EXPECT_EQ(employees::viewState().lastShown, 2);
    type({kit::key::Right, kit::key::Right, Esc});
    employees::makeEmployeeView(actions)->run();

    // Record 40 of a file with three cannot be read in full. The A typed at the error message then
    // abandons the operation, which reaches the caller as an exception.
    record_test::putLittleEndian(key, 60 + 40, 40, 4);  // the second key points past the end
    writeBytes(file("TERVA.KEY"), key);
    type({kSnapshot, kit::charKey('A')});
    EXPECT_THROW(employees::drawPage(0), ui::AbortToMainMenu);
    EXPECT_TRUE(anySnapshotContains("Disk read error on default drive"));  // a short read, 100
    EXPECT_EQ(employeeBytes(), emp);
    EXPECT_EQ(keyBytes(), key);
}

TEST_F(EmployeeViewTest, APackWithMoreKeysThanEmployeesEndsWith29AndKeepsBothFiles) {
    std::vector<records::EmployeeRecord> staff = writeStaff(3);
    std::vector<records::KeyRecord> keys;
    for (const records::EmployeeRecord& e : staff) keys.push_back(records::keyForEmployee(e, e.recordNumber));
    // The repeated key makes four keys for three employees. The pack must notice this before it
    // replaces either file, so both are compared byte by byte at the end.
    keys.push_back(keys[0]);
    writeDatabase(staff, keys);
    const std::vector<uint8_t> emp = employeeBytes(), key = keyBytes();
    type({kit::charKey('Y'), kSnapshot, Esc});
    try {
        employees::packEmployeesCommand();
        // The fixture turns the end of the program into an exception, so reaching this line means
        // that the pack came back to its caller.
        FAIL() << "the program should have ended";
    } catch (const filestest::ProgramEnded& ended) {
        EXPECT_EQ(ended.code, files::kSeriousEmployeeFileErrorExitCode);
    }
    EXPECT_TRUE(anySnapshotContains("Serious employee file error...Press <Esc>"));
    EXPECT_EQ(employeeBytes(), emp);
    EXPECT_EQ(keyBytes(), key);
}

TEST_F(EmployeeViewTest, AClickMovesTheBarToTheRowAndTheWheelMovesItAFewRows) {
    writeStaff(20);
    // The third argument is the last position shown, which settles the page: 16 means the page
    // starts at 0, so row 11 gives 0 + 11 - 7 = 4, while 19 means it starts at 17. Row 10 on that
    // second page would be 20, past 19, and gives -1.
    EXPECT_EQ(employees::positionAt(11, 40, 16, 17, 80), 4);
    EXPECT_EQ(employees::positionAt(7, 2, 19, 17, 80), 17);
    EXPECT_EQ(employees::positionAt(10, 40, 19, 17, 80), -1);  // past the last employee
    EXPECT_EQ(employees::positionAt(11, 1, 16, 17, 80), -1);   // the frame column
    EXPECT_EQ(employees::positionAt(6, 40, 16, 17, 80), -1);   // the heading's rule
    struct Case {
        const char* what;
        int32_t from;
        std::vector<std::pair<int, int>> clicks;
        int32_t position;
        int row;
    };
    const Case cases[] = {
        {"the fifth row", 0, {{11, 30}}, 4, 11},
        {"up to the first row", 6, {{7, 3}}, 0, 7},
        {"on the second page, past its last employee: nothing", 18, {{10, 30}, {23, 30}}, 18, 8},
        {"on the frame, the heading and the key-help line: nothing", 2, {{11, 1}, {11, 80}, {5, 30}, {25, 30}}, 2, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The clicks are made before runViewFrom queues the Esc, so the view handles them before
        // it leaves.
        for (auto [row, col] : c.clicks) backend.click(row, col);
        runViewFrom(c.from, {});
        EXPECT_EQ(employees::viewState().currentPosition, c.position);
        EXPECT_EQ(employees::viewState().currentRow, c.row);
    }
    // Three rows a turn, over the page's end as Down goes.
    backend.wheel(12, 30, true);
    type({kSnapshot});
    runViewFrom(15, {});
    EXPECT_EQ(employees::viewState().currentPosition, 18);
    EXPECT_NE(snapshots.back().rowText(7).find("First17"), std::string::npos);
    backend.wheel(12, 30, false);
    runViewFrom(18, {});
    EXPECT_EQ(employees::viewState().currentPosition, 15);
}

TEST_F(EmployeeViewTest, ARecordedClickPlaysBackAsItsKeys) {
    writeStaff(8);
    kit::macros().startRecording();
    backend.click(10, 30);  // the fourth row
    runView({});
    kit::macros().stopRecording();
    // The click is recorded as the moves it stands for, three Downs from row 7 to row 10, and not
    // as a place on the screen. Playback is therefore relative: started at position 2 it ends at
    // 5.
    EXPECT_EQ(kit::macros().recorded(), (std::vector<kit::KeyWord>{Down, Down, Down, Esc}));
    EXPECT_EQ(employees::viewState().currentPosition, 3);
    // Played back (without the Esc that left the view), the keys move the bar the same way.
    ASSERT_EQ(kit::macros().define(kit::key::AltF(3), {Down, Down, Down}, ""), 0);
    runViewFrom(2, {kit::key::AltF(3)});
    EXPECT_EQ(employees::viewState().currentPosition, 5);
}

}  // namespace

// F9, Alt-F10 and Alt-P are the program's: the view hands them to the actions it was made with.
TEST_F(EmployeeViewTest, TheProgramsKeysGoToTheActionsTheViewWasGiven) {
    writeStaff(3);
    // Alt-F10 is pressed twice so that its count differs from the others, and each later key still
    // arrives, which shows that the view goes on running after an action returns.
    runView({kit::key::F(9), kit::key::AltF(10), kit::key::AltF(10), kit::key::Alt('P')});
    EXPECT_EQ(actions.commandShells, 1);
    EXPECT_EQ(actions.titleWindows, 2);
    EXPECT_EQ(actions.employeeListPrints, 1);
}
