// The loaded location's file steps without a screen: a load and a save answer what they found,
// and a failure reaches the caller's policy, which decides; nothing is drawn or asked.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/data_directories.h"
#include "files/store_fixture.h"
#include "files/location_file.h"
#include "timeutil/dates.h"

namespace {

using namespace storetest;
namespace fs = std::filesystem;

class LocationStoreTest : public StoreFixture {
protected:
    std::string path() const { return file("STORE.LOC").string(); }
    void writeLocation(const records::LocationRecord& record, std::size_t extraBytes = 0) {
        std::vector<uint8_t> bytes = asVector(records::encodeLocationRecord(record));
        bytes.insert(bytes.end(), extraBytes, 0);
        writeBytes(path(), bytes);
    }
};

TEST_F(LocationStoreTest, ALoadSaysWhatItFoundAndShowsNothing) {
    // 21 December 2026 is a Monday. The second record differs from the first only in its start
    // date, so the notMonday note can come from nothing else.
    records::LocationRecord monday = records::newLocationRecord();
    monday.locationName = "Store";
    monday.weekStartDate = timeutil::dateFromParts(2026, 12, 21);
    records::LocationRecord tuesday = monday;
    tuesday.weekStartDate = timeutil::dateFromParts(2026, 12, 22);
    struct Case {
        const char* name;
        std::function<void()> write;
        files::LocationLoad::Found found;
        files::LocationLoad::Notes notes;
    };
    // The three notes stand for damaged, notMonday and backupDue. Bytes after the record still
    // give a usable record but mark it damaged, and no backup is due then; an incomplete file is
    // told by found() alone.
    const Case cases[] = {
        {"sound", [&] { writeLocation(monday); }, files::LocationLoad::Found::Record, {false, false, true}},
        {"bytes after the record", [&] { writeLocation(monday, 3); }, files::LocationLoad::Found::Record, {true, false, false}},
        {"not a Monday", [&] { writeLocation(tuesday); }, files::LocationLoad::Found::Record, {false, true, true}},
        {"missing", [&] { fs::remove(path()); }, files::LocationLoad::Found::Nothing, {false, false, true}},
        {"incomplete", [&] { writeBytes(path(), std::vector<uint8_t>(100, 'x')); }, files::LocationLoad::Found::Incomplete,
         {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.write();
        // Taken after the case has set up its file and before the load, so a change made by the
        // load shows up. A missing file counts as no bytes.
        const std::vector<uint8_t> before = fs::exists(path()) ? readBytes(path()) : std::vector<uint8_t>{};
        policy.heard.clear();
        files::LocationLoad load(path(), policy);
        EXPECT_EQ(load.found(), c.found);
        const files::LocationLoad::Notes notes = load.finish();
        EXPECT_EQ(notes.damaged, c.notes.damaged);
        EXPECT_EQ(notes.notMonday, c.notes.notMonday);
        EXPECT_EQ(notes.backupDue, c.notes.backupDue);
        EXPECT_TRUE(policy.heard.empty());
        // Holds even for the missing and the incomplete file: once finish() has run, there is a
        // loaded location with this path.
        EXPECT_TRUE(files::location().loaded);
        EXPECT_EQ(files::location().path, path());
        // A load writes only a new location's record: what was there stays, bytes that are no
        // location included.
        if (c.found == files::LocationLoad::Found::Nothing)
            EXPECT_EQ(readBytes(path()), asVector(records::encodeLocationRecord(files::location().record)));
        else
            EXPECT_EQ(readBytes(path()), before);
    }
}

TEST_F(LocationStoreTest, AFileThatCannotBeOpenedForWritingReachesThePolicyAsResettable) {
    writeLocation(records::newLocationRecord());
    const std::vector<uint8_t> before = readBytes(path());
    makeReadOnly(path());
    // The load comes first and throws, so it leaves no location ready to save; the save branch
    // therefore sets the path and the loaded flag itself.
    for (bool save : {false, true}) {
        SCOPED_TRACE(save ? "save" : "load");
        policy.heard.clear();
        try {
            if (save) {
                files::location().path = path();
                files::location().loaded = true;
                // The callback agrees to overwriting, so the save cannot stop because of a refusal
                // and must run into the ReadOnly file.
                files::saveLocation(policy, [] { return true; });
            } else {
                files::LocationLoad load(path(), policy);
            }
            ADD_FAILURE() << "the failure was dropped";
        } catch (const platform::GivenUp& givenUp) {
            EXPECT_EQ(givenUp.failure().path, path());
        }
        ASSERT_EQ(policy.heard.size(), 1u);
        EXPECT_TRUE(policy.heard[0].attributesResettable);
        EXPECT_EQ(readBytes(path()), before);
    }
}

TEST_F(LocationStoreTest, ASaveOverAnotherStationsSaveAsksTheCallerAndKeepsTheFileOnNo) {
    records::LocationRecord record = records::newLocationRecord();
    record.locationName = "Mine";
    writeLocation(record);
    // Loading before the other station's write gives the save an older state of the file to
    // compare with; in the other order there would be no conflict.
    files::LocationLoad(path(), policy).finish();
    records::LocationRecord theirs = record;
    theirs.locationName = "Theirs";
    writeLocation(theirs);  // saved at another station meanwhile
    const std::vector<uint8_t> onDisk = readBytes(path());
    files::location().record.locationName = "Mine, edited";
    int asked = 0;
    // The comma expression counts the question and then answers no. A refused save returns false
    // and leaves the file with the other station's bytes.
    EXPECT_FALSE(files::saveLocation(policy, [&] { return ++asked, false; }));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(readBytes(path()), onDisk);
    // The question comes again, so a refusal does not make the other station's record the new
    // point of comparison. This time the answer is yes and the edited record replaces theirs.
    EXPECT_TRUE(files::saveLocation(policy, [&] { return ++asked, true; }));
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(records::decodeLocationRecord(readBytes(path())).locationName, "Mine, edited");
    // The conflict is settled through the callback alone; the policy hears only of failed file
    // operations.
    EXPECT_TRUE(policy.heard.empty());
}

}  // namespace
