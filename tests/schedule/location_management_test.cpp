/*
 * Runs the location list, import and delete through queued keys and checks the screen, the loaded
 * record and the files on disk. Each test first writes location files into the fixture's temporary
 * directory, then queues keys with type, and only then makes the call that reads them. A kSnapshot
 * among the keys keeps the screen at that point, and the snapshots add up in order across calls.
 * The loaded location is shared state that an import replaces, so tests for refusals copy it
 * beforehand and compare it afterwards.
 */
#include "schedule/location_management.h"

#include <gtest/gtest.h>

#include "platform/record_file.h"
#include "schedule/job_view.h"
#include "schedule/location_load.h"
#include "schedule/schedule_fixture.h"

namespace {

using namespace scheduletest;
using filestest::asVector;
using filestest::kSnapshot;
using test_support::readBytes;
using test_support::writeBytes;
namespace key = kit::key;
namespace fs = std::filesystem;

class LocationManagementTest : public ScheduleFixture {
protected:
    records::LocationRecord other() {
        records::LocationRecord r = records::newLocationRecord();
        r.locationName = "Other place";
        r.jobs[3].description = "Baker";
        r.line(4).employeeCode = 8;
        r.line(4).start(2) = "06:00a";
        r.weekStartDate = timeutil::dateFromParts(2027, 1, 4);
        return r;
    }
    void writeLocation(const std::string& name, const records::LocationRecord& r) {
        writeBytes(file(name), asVector(records::encodeLocationRecord(r)));
    }
};

TEST_F(LocationManagementTest, EntryTextsShowTheStoredNames) {
    writeLocation("OTHER.LOC", other());
    std::vector<uint8_t> shortFile(1130, 0);
    // Byte 1117 is the name's length and its text starts at 1118. The file ends at 1130, so only
    // 12 of the 20 characters exist and the entry shows just those.
    shortFile[1117] = 20;  // a name that the file holds only the start of
    for (int i = 0; i < 12; ++i) shortFile[1118 + i] = static_cast<uint8_t>('A' + i);
    writeBytes(file("short.loc"), shortFile);
    std::vector<uint8_t> garbage(records::kLocationRecordSize, 'x');
    // A length of 200 is more than a name can hold; the expected text stops at 30 characters.
    garbage[1117] = 200;
    writeBytes(file("WILD.LOC"), garbage);
    writeLocation("HELD.LOC", other());
    // Has to stay open until the rows are checked, because its deny-all mode is what makes
    // HELD.LOC show as locked.
    platform::RecordFile holder;
    ASSERT_EQ(holder.open(file("HELD.LOC").string(), 1, platform::kReadWriteDenyAll), platform::result::Ok);

    const std::string here = dir.string() + "/";
    struct Row {
        kit::FileEntry entry;
        std::string text;
    };
    const Row rows[] = {
        {{"sub", true}, "sub/"},
        {{"OTHER.LOC", false}, "OTHER   : Other place"},
        {{"short.loc", false}, "SHORT   : ABCDEFGHIJKL"},
        {{"WILD.LOC", false}, "WILD    : " + std::string(30, 'x')},
        {{"HELD.LOC", false}, "HELD    : NETWORK HAS FILE LOCKED"},
        {{"gone.loc", false}, "GONE    : Can not access file"},
        {{"notes.txt", false}, "notes.txt"},
    };
    for (const Row& row : rows) EXPECT_EQ(schedule::locationEntryText(here, row.entry), row.text) << row.entry.name;
}

TEST_F(LocationManagementTest, ImportCopiesTheOtherFileButKeepsTheLoadedPath) {
    writeLocation("OTHER.LOC", other());
    const std::vector<uint8_t> otherBytes = readBytes(file("OTHER.LOC"));
    // Moved away from the first job so that the reset to 1 after the import can be seen.
    schedule::jobViewState().cursor = {20, 16};
    // End goes to the last entry, OTHER.LOC. The first snapshot shows the list, the second the
    // question that 'y' answers.
    type({key::End, kSnapshot, key::Enter, kSnapshot, 'y', key::Esc});
    ASSERT_TRUE(schedule::importLocation());
    EXPECT_TRUE(contains(snapshots.at(0), "OTHER   : Other place"));
    EXPECT_NE(snapshots.at(0).rowText(25).find("Use cursor keys to highlight location"), std::string::npos);
    EXPECT_TRUE(contains(snapshots.at(1), "Confirm import of: OTHER.LOC (Y/N/Esc)"));
    EXPECT_EQ(record(), other());
    EXPECT_EQ(files::location().path, file("STORE.LOC").string());
    EXPECT_EQ(schedule::jobViewState().cursor.current, 1);
    EXPECT_EQ(schedule::jobViewState().cursor.top, 1);
    // The path still names STORE.LOC, so the save puts the imported record there and leaves
    // OTHER.LOC as it was.
    schedule::saveLocation();
    EXPECT_EQ(readBytes(file("STORE.LOC")), otherBytes);
    EXPECT_EQ(readBytes(file("OTHER.LOC")), otherBytes);
}

TEST_F(LocationManagementTest, ImportAnsweredNOrOfAShortOrDamagedFileChangesNothing) {
    const records::LocationRecord before = record();
    writeLocation("OTHER.LOC", other());
    type({key::End, key::Enter, 'n'});
    EXPECT_FALSE(schedule::importLocation());
    std::vector<uint8_t> cut = readBytes(file("OTHER.LOC"));
    // The name near byte 1117 survives the cut, but the record is incomplete, so the import fails
    // even after 'y'.
    cut.resize(5000);
    writeBytes(file("OTHER.LOC"), cut);
    type({key::End, key::Enter, 'y', kSnapshot, key::Esc});
    EXPECT_FALSE(schedule::importLocation());
    EXPECT_TRUE(anySnapshotContains("Import error.........Press <Esc>"));
    EXPECT_EQ(record(), before);
    // Whole but damaged, as a load would find it.
    std::vector<uint8_t> garbage(records::kLocationRecordSize, 'x');
    garbage[1117] = 200;
    writeBytes(file("OTHER.LOC"), garbage);
    // Drops the earlier screens so that the search below sees only this attempt.
    snapshots.clear();
    type({key::End, key::Enter, 'y', kSnapshot, key::Esc});
    EXPECT_FALSE(schedule::importLocation());
    EXPECT_TRUE(anySnapshotContains("Damaged file not imported..Press <Esc>"));
    EXPECT_EQ(record(), before);
}

TEST_F(LocationManagementTest, TheLoadedLocationIsRefusedAlsoFromAnotherDirectory) {
    writeLocation("OTHER.LOC", other());
    fs::create_directory(file("sub"));
    // Differs from the listed OTHER.LOC in directory and in letter case, and still counts as the
    // same location.
    files::location().path = file("sub/other.loc").string();
    const records::LocationRecord before = record();
    // No 'y' is queued: the refusal comes before any question, and Esc closes its message.
    type({key::End, key::Enter, kSnapshot, key::Esc});
    EXPECT_FALSE(schedule::importLocation());
    type({key::End, key::Enter, kSnapshot, key::Esc});
    schedule::deleteLocation();
    EXPECT_TRUE(contains(snapshots.at(0), "Cannot import current.......Press <Esc>"));
    EXPECT_TRUE(contains(snapshots.at(1), "Cannot delete current.......Press <Esc>"));
    EXPECT_TRUE(fs::exists(file("OTHER.LOC")));
    EXPECT_EQ(record(), before);
}

TEST_F(LocationManagementTest, DeleteRemovesTheFileAndItsBackupAfterY) {
    writeLocation("OTHER.LOC", other());
    writeLocation("OTHER.BAK", other());
    type({key::End, key::Enter, key::Esc});  // Esc at the question
    schedule::deleteLocation();
    EXPECT_TRUE(fs::exists(file("OTHER.LOC")));
    type({key::End, key::Enter, 'y', kSnapshot, key::Esc});
    schedule::deleteLocation();
    EXPECT_TRUE(anySnapshotContains("Location removed...........Press <Esc>"));
    EXPECT_FALSE(fs::exists(file("OTHER.LOC")));
    EXPECT_FALSE(fs::exists(file("OTHER.BAK")));
}

TEST_F(LocationManagementTest, EnteringADirectoryReadsTheNamesThere) {
    fs::create_directory(file("north"));
    writeLocation("north/FAR.LOC", other());
    // "..", then north/: into it, then its only file.
    type({key::End, key::Enter, key::End, kSnapshot, key::Enter});
    const std::optional<std::string> picked = schedule::pickLocation("");
    ASSERT_TRUE(picked);
    EXPECT_EQ(fs::path(*picked).filename(), "FAR.LOC");
    EXPECT_TRUE(contains(snapshots.at(0), "FAR     : Other place"));
    // The last six characters are "north/": the picker stays in the directory entered, and its
    // path ends with a slash.
    EXPECT_EQ(schedule::pickerDirectory().substr(schedule::pickerDirectory().size() - 6), "north/");
}

}  // namespace
