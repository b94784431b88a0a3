// The employee view while another station changes the file under it: another process (a forked
// child) sorts or packs the real files at a chosen moment, set off by a hot key typed among the
// view's keys. No change may go through a position that now holds someone else, and the view
// never reads past the end of a file that became shorter.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include "base/text.h"
#include "employees/employee_view.h"
#include "employees/employees_fixture.h"
#include "files/employee_pack.h"

namespace {

using namespace employeestest;
using filestest::kSnapshot;
namespace key = kit::key;

constexpr const char* kChanged = "Employee file was changed at another station";
constexpr kit::KeyWord kOtherStation = key::F(12);

// Runs what another station does in a process of its own and waits for it.
void atAnotherStation(const std::function<void()>& work) {
    const pid_t child = fork();
    if (child == 0) {
        try {
            work();
        } catch (...) {
            _exit(3);
        }
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

// The other station's sort: the keys in reverse order, put in place as a sort does it.
void reverseKeyFile() {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(false, true, platform::kReadWriteDenyAll);
    std::vector<records::KeyRecord> keys;
    records::KeyRecord key;
    files.seekKey(0);
    while (!files.endOfKeyFile()) {
        files.readKey(key);
        keys.push_back(key);
    }
    std::reverse(keys.begin(), keys.end());
    if (files::replaceKeyFile(files, keys) != files::RewriteResult::Done) throw 1;
    files.close();
}

void packAtAnotherStation() {
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadWriteDenyAll);
    if (files::rewriteEmployeeFiles(files, true) != files::RewriteResult::Done) throw 1;
    files.close();
}

class OtherStationTest : public EmployeesFixture {
protected:
    void SetUp() override {
        EmployeesFixture::SetUp();
        ui::session().currentView = ui::View::Employee;
    }
    void TearDown() override {
        kit::keyboard().setHotKey(kOtherStation, nullptr);
        EmployeesFixture::TearDown();
    }
    void whenTyped(const std::function<void()>& otherStation) {
        kit::keyboard().setHotKey(kOtherStation, [otherStation] { atAnotherStation(otherStation); });
    }
    // The view over the keys typed, Esc at the end; answers whether it ran through and took
    // every key (a read past the end stops in the critical error window, which the keys do not
    // answer).
    bool runView(std::initializer_list<kit::KeyWord> keys) {
        type(keys);
        type({key::Esc});
        employees::drawFirstPage();
        try {
            employees::makeEmployeeView(actions)->run();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the view stopped: " << e.what();
            return false;
        } catch (const filestest::ProgramEnded& ended) {
            ADD_FAILURE() << "the program ended with " << ended.code;
            return false;
        }
        EXPECT_EQ(backend.pendingKeys(), 0u) << "keys left over";
        return backend.pendingKeys() == 0;
    }
    std::vector<std::string> storedNames() {
        std::vector<std::string> names;
        const std::vector<uint8_t> bytes = keyBytes();
        for (std::size_t k = 0; k * 60 < bytes.size(); ++k) {
            records::KeyRecord key = storedKey(k);
            names.push_back(kit::trim(key.name) + (key.deleted != 0 ? " (deleted)" : ""));
        }
        return names;
    }
};

// Each change, with the other station's sort before the key that starts it or while the change
// waits for its answer: nothing is written, the message is shown, and the page shows the file
// as it is now.
TEST_F(OtherStationTest, NoChangeGoesThroughAPositionAnotherStationReordered) {
    struct Case {
        const char* label;
        std::vector<int> deleted;  // key positions marked deleted before the view
        std::initializer_list<kit::KeyWord> keys;
    };
    const kit::KeyWord space = kit::charKey(' ');
    // Each ends with a look at the message, its Esc and a look at the page read again.
    const Case cases[] = {
        {"Del, sorted before", {}, {kOtherStation, key::Del, kSnapshot, key::Esc, kSnapshot}},
        {"Del, sorted while asked", {}, {key::Del, kOtherStation, kit::charKey('Y'), kSnapshot, key::Esc, kSnapshot}},
        {"Enter, sorted before", {}, {kOtherStation, key::Enter, kSnapshot, key::Esc, kSnapshot}},
        {"Enter, sorted while the form is open", {}, {key::Enter, kOtherStation, key::F(10), kSnapshot, key::Esc, kSnapshot}},
        {"Alt-R, sorted before", {0}, {kOtherStation, key::Alt('R'), kSnapshot, key::Esc, kSnapshot}},
        {"tagged Del", {}, {space, key::Down, space, kOtherStation, key::Del, kit::charKey('Y'), kSnapshot, key::Esc, kSnapshot}},
        {"tagged Alt-R", {0, 1}, {space, key::Down, space, kOtherStation, key::Alt('R'), kit::charKey('Y'), kSnapshot,
                                  key::Esc, kSnapshot}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        snapshots.clear();
        writeStaff(6);
        for (int position : c.deleted) files::markEmployeeDeleted(position, fileErrors);
        whenTyped(reverseKeyFile);
        const std::vector<std::uint8_t> otherStationsKeys = [&] {
            std::vector<records::KeyRecord> keys;
            for (int k = 5; k >= 0; --k) keys.push_back(storedKey(static_cast<std::size_t>(k)));
            std::vector<uint8_t> bytes;
            for (const records::KeyRecord& k : keys) {
                const records::KeyBytes b = records::encodeKeyRecord(k);
                bytes.insert(bytes.end(), b.begin(), b.end());
            }
            return bytes;
        }();
        const std::vector<uint8_t> employeesBefore = employeeBytes();
        ASSERT_TRUE(runView(c.keys));
        EXPECT_TRUE(anySnapshotContains(kChanged));
        EXPECT_EQ(keyBytes(), otherStationsKeys) << ::testing::PrintToString(storedNames());
        EXPECT_EQ(employeeBytes(), employeesBefore);
        // The page read again: the other station's first employee on the first row, no tags.
        ASSERT_FALSE(snapshots.empty());
        EXPECT_NE(snapshots.back().rowText(7).find("First5"), std::string::npos) << snapshots.back().rowText(7);
        EXPECT_TRUE(employees::viewState().tags.empty());
    }
}

// Another station deletes the employee while the edit form is open: saving the form would bring
// the employee back, so nothing is written and the message says why.
TEST_F(OtherStationTest, AnEditDoesNotUndoAnotherStationsDelete) {
    writeStaff(6);
    whenTyped([] {
        ui::FileErrorWindow fileErrors;
        files::markEmployeeDeleted(0, fileErrors);
    });
    const std::vector<uint8_t> employeesBefore = employeeBytes();
    EXPECT_TRUE(runView({key::Enter, kOtherStation, kit::charKey('X'), key::F(10), kSnapshot, key::Esc}));
    EXPECT_TRUE(anySnapshotContains(kChanged));
    EXPECT_EQ(storedNames()[0], "First0       Last0 (deleted)");
    EXPECT_EQ(employeeBytes(), employeesBefore);
}

// Without another station the same keys change what was shown: the check lets them through.
TEST_F(OtherStationTest, TheShownEmployeeIsChangedWhenNothingMovedIt) {
    writeStaff(6);
    ASSERT_TRUE(runView({key::Down, key::Del, kit::charKey('Y')}));
    EXPECT_EQ(storedNames()[1], "First1       Last1 (deleted)");
    ASSERT_TRUE(runView({key::Down, key::Alt('R')}));
    EXPECT_EQ(storedNames()[1], "First1       Last1");
    EXPECT_FALSE(anySnapshotContains(kChanged));
}

// Another station packs: End and Enter past the end of the shorter file. The view takes the
// record count again (on entry, and where a page starts past the end) and goes to the last
// employee there is.
TEST_F(OtherStationTest, AfterAnotherStationsPackEndAndEnterStayInsideTheFile) {
    struct Case {
        const char* label;
        bool packedBeforeEntering;
    };
    for (const Case c : {Case{"packed before the view is entered", true}, Case{"packed while the view waits", false}}) {
        SCOPED_TRACE(c.label);
        snapshots.clear();
        writeStaff(40);  // three pages of 17
        for (int k = 0; k < 40; k += 3) files::markEmployeeDeleted(k, fileErrors);  // 26 stay: First38 last
        std::initializer_list<kit::KeyWord> keys = {kOtherStation, key::End, kSnapshot, key::Enter, kSnapshot, key::Esc};
        if (c.packedBeforeEntering) {
            atAnotherStation(packAtAnotherStation);
            kit::keyboard().setHotKey(kOtherStation, [] {});
        } else {
            whenTyped(packAtAnotherStation);
        }
        ASSERT_TRUE(runView(keys));
        ASSERT_GE(snapshots.size(), 2u);
        EXPECT_EQ(employees::viewState().currentPosition, 25);
        EXPECT_TRUE(contains(snapshots[0], "First38")) << "End shows the last page";
        EXPECT_TRUE(contains(snapshots[1], "Edit employee"));
        EXPECT_TRUE(contains(snapshots[1], "First38"));
        EXPECT_FALSE(anySnapshotContains("Disk read error"));
    }
}

}  // namespace
