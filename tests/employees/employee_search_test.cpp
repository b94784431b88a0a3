/*
 * Checks how employees are found by name, code or preference, from the match on a single key up to
 * the dialogue and the list the user picks from. The first two tests call the matching functions
 * on keys built in memory. The others run on a small database that the fixture writes before each
 * test, and they queue the keystrokes first, because the search reads them while it runs. A
 * snapshot entry in that queue records the screen at that point, so later checks can look at lists
 * and messages that are already gone.
 */
#include "employees/employee_search.h"

#include <gtest/gtest.h>

#include "files/files_fixture.h"
#include "support/employee_database.h"

namespace {

using namespace filestest;
using employee_test::employee;
namespace key = kit::key;

// The code is set before markDeleted runs, because marking turns the stored code negative: a
// caller passing 7 gets a key holding -9.
records::KeyRecord keyNamed(const std::string& name, int16_t code, uint8_t preference, bool deleted = false) {
    records::KeyRecord k;
    k.name = name;
    k.code = code;
    k.preference = preference;
    if (deleted) records::markDeleted(k);
    return k;
}

TEST(KeyMatches, TheLastCriterionGivenDecidesAndDeletedKeysNeedTheSwitch) {
    const records::KeyRecord smith = keyNamed("John     Smith", 12, 3);
    const records::KeyRecord gone = keyNamed("Ann      Smithers", 7, 3, true);  // stored code -9
    // The criteria are the pattern, the code, the preference and the switch that admits deleted
    // keys; 0 means no code and -1 no preference. The key is held by reference, so smith and gone
    // must outlive the rows.
    struct Row {
        const char* what;
        const records::KeyRecord& key;
        employees::SearchCriteria criteria;
        bool match;
    };
    // In the last row the wanted 7 is compared with the stored -9, so even the switch for deleted
    // keys does not help.
    const Row rows[] = {
        {"pattern anywhere, any case of the key", smith, {"MITH", 0, -1, false}, true},
        {"pattern missing", smith, {"JONES", 0, -1, false}, false},
        {"code replaces a matching name", smith, {"SMI", 13, -1, false}, false},
        {"code replaces a failing name", smith, {"JONES", 12, -1, false}, true},
        {"preference replaces both", smith, {"SMI", 12, 4, false}, false},
        {"preference alone", smith, {"", 0, 3, false}, true},
        {"nothing given matches nothing", smith, {"", 0, -1, false}, false},
        {"deleted excluded", gone, {"SMI", 0, -1, false}, false},
        {"deleted included", gone, {"SMI", 0, -1, true}, true},
        {"a code never finds a deleted key", gone, {"", 7, -1, true}, false},
    };
    for (const Row& row : rows) EXPECT_EQ(employees::keyMatches(row.key, row.criteria), row.match) << row.what;
}

TEST(FindMatches, StopsAtTheLimitAndSaysSo) {
    std::vector<records::KeyRecord> keys;
    for (int i = 0; i < 16; ++i) keys.push_back(keyNamed("SMITH " + std::to_string(i), static_cast<int16_t>(i + 1), 1));
    // JONES goes in at index 3 and pushes the fourth SMITH to position 4. Sixteen keys still
    // match, one more than the limit of 15.
    keys.insert(keys.begin() + 3, keyNamed("JONES", 99, 1));
    const employees::Matches m = employees::findMatches(keys, {"SMITH", 0, -1, false}, 15);
    ASSERT_EQ(m.positions.size(), 15u);
    EXPECT_TRUE(m.tooMany);
    EXPECT_EQ(m.positions[3], 4);  // JONES at 3 skipped
    EXPECT_FALSE(employees::findMatches(keys, {"JONES", 0, -1, false}, 15).tooMany);
    // Both limits are the number of screen rows less ten.
    EXPECT_EQ(employees::matchLimit(25), 15);
    EXPECT_EQ(employees::matchLimit(50), 40);
}

class EmployeeSearchTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        std::vector<records::EmployeeRecord> staff = {employee("Ann", "Smith", 5, 0), employee("Bob", "Baker", 8, 1),
                                                      employee("Cy", "Smithers", 9, 2), employee("Dee", "Osmin", 11, 3)};
        std::vector<records::KeyRecord> keys = employee_test::keysOf(staff);
        records::markDeleted(keys[3]);
        // The database is written before the create call, so that call finds the files present and
        // the tests read these four employees.
        employee_test::writeDatabase(dir, staff, keys);
        files::createEmployeeFilesWhenMissing(fileErrors);
    }
};

TEST_F(EmployeeSearchTest, ANamePatternListsTheLiveMatchesAndThePickReadsTheEmployee) {
    // Down goes from Smith to Smithers, which is the second row of the list but key position 2, as
    // Baker at 1 does not match. The pick must therefore go through the found positions and not
    // use the row as a key position. Osmin contains "smi" too, so only its deleted mark keeps it
    // out.
    type({kSnapshot, key::Down, kSnapshot, key::Enter});
    records::EmployeeRecord picked;
    EXPECT_EQ(employees::pickEmployeeByName("smi", picked), employees::NamePick::Picked);
    EXPECT_EQ(picked.employeeCode, 9);
    EXPECT_EQ(picked.lastName, "Smithers");
    ASSERT_EQ(snapshots.size(), 2u);
    const kit::Screen& shown = snapshots[0];
    EXPECT_TRUE(contains(shown, "Employees found by search"));
    EXPECT_TRUE(contains(shown, "Employee name             Address               Phone #    Code Pref Off"));
    // Row 1 on screen row 7, row 2 on 8; Dee Osmin is deleted and not listed.
    EXPECT_NE(shown.rowText(7).find("Ann"), std::string::npos);
    EXPECT_NE(shown.rowText(7).find("(555) 123-4567"), std::string::npos);
    EXPECT_NE(shown.rowText(8).find("Smithers"), std::string::npos);
    EXPECT_FALSE(contains(shown, "Osmin"));
    EXPECT_EQ(shown.get(7, 3).attr, ui::colour(3));
    EXPECT_EQ(snapshots[1].get(8, 77).attr, ui::colour(3));
    EXPECT_EQ(snapshots[1].get(7, 3).attr, ui::colour(1));
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Information));
    EXPECT_TRUE(employees::foundList().empty());
}

TEST_F(EmployeeSearchTest, NoMatchAndEscGiveNothing) {
    // This Esc closes the message that nothing was found; the one typed further down leaves a list
    // that has matches, and the caller can tell the two apart by the result.
    type({kSnapshot, key::Esc});
    records::EmployeeRecord picked;
    EXPECT_EQ(employees::pickEmployeeByName("zz", picked), employees::NamePick::NotFound);
    EXPECT_TRUE(anySnapshotContains("Employee not found....Press <Esc>"));
    type({key::Esc});
    EXPECT_EQ(employees::pickEmployeeByName("smi", picked), employees::NamePick::Escaped);
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Information));
}

TEST_F(EmployeeSearchTest, TheDialogueListsDeletedEmployeesOnlyForEditAndDelete) {
    // Choose only: "osm" finds no live employee.
    typeText("osm");
    type({key::F(10), key::Esc});
    EXPECT_FALSE(employees::searchForEmployee(employees::SearchPurpose::ChooseOnly));
    // Delete: the deleted one is listed as such and can be chosen.
    typeText("osm");
    type({key::F(10), kSnapshot, key::Enter});
    std::optional<employees::ChosenKey> chosen = employees::searchForEmployee(employees::SearchPurpose::Delete);
    ASSERT_TRUE(chosen);
    // The position is the key's index in the file, not its row in the list, where Osmin is the
    // first entry.
    EXPECT_EQ(chosen->position, 3);
    EXPECT_EQ(chosen->key.deleted, 1);
    EXPECT_TRUE(anySnapshotContains("Deleted....."));
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Form));
}

TEST_F(EmployeeSearchTest, TheDialogueTakesACodeOverTheNameAndGivesUpWithoutCriteria) {
    typeText("smi");
    type({key::Tab});
    typeText("8");
    // The one row listed is Baker with code 8, whose name lacks "smi": had the name still counted,
    // there would be nothing for Enter to choose.
    type({key::F(10), key::Enter});
    std::optional<employees::ChosenKey> chosen = employees::searchForEmployee(employees::SearchPurpose::ChooseOnly);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->key.code, 8);
    type({key::F(10)});
    EXPECT_FALSE(employees::searchForEmployee(employees::SearchPurpose::ChooseOnly));
    type({key::Esc});
    EXPECT_FALSE(employees::searchForEmployee(employees::SearchPurpose::Edit));
}

TEST_F(EmployeeSearchTest, PastTheLimitTooManyIsShownAndTheListedOnesCanBePicked) {
    std::vector<records::EmployeeRecord> staff;
    for (int i = 0; i < 16; ++i) staff.push_back(employee("Al" + std::to_string(i), "Smith", static_cast<int16_t>(i + 1), i));
    employee_test::writeDatabase(dir, staff);
    // Esc closes the message, End goes to the last listed row and Enter takes it. That is the
    // fifteenth Smith, code 15; the sixteenth match never gets into the list.
    type({kSnapshot, key::Esc, key::End, key::Enter});
    records::EmployeeRecord picked;
    EXPECT_EQ(employees::pickEmployeeByName("SMITH", picked), employees::NamePick::Picked);
    EXPECT_EQ(picked.employeeCode, 15);
    EXPECT_TRUE(anySnapshotContains("Too many matches......Press <Esc>"));
}

}  // namespace
