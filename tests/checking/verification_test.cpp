// The verification command on the headless screen: the dialogue, the work files, the other
// locations of the week and the review that follows.
#include <gtest/gtest.h>

#include "checking/error_review.h"
#include "checking/verification.h"
#include "rules/week_fixtures.h"
#include "store/week_locations.h"
#include "files/files_fixture.h"
#include "records/holiday_record.h"
#include "support/employee_database.h"

namespace {

using filestest::asVector;
using filestest::readBytes;
using filestest::writeBytes;
using records::ErrorRecord;

// The fixture leaves a week with exactly two errors when both locations are checked, and none when
// the store is checked alone. The tests tell from this which locations took part.
class VerificationTest : public filestest::FilesFixture {
protected:
    records::LocationRecord store = weektest::emptyLocation();
    records::LocationRecord cafe = weektest::emptyLocation();

    // The base class goes first because it prepares the directory and the screen used below. The
    // tests queue their keys before the command starts, so type-ahead must survive until the
    // dialogue reads it.
    void SetUp() override {
        FilesFixture::SetUp();
        backend.setKeepTypeAhead(true);
        files::business() = weektest::business();
        employee_test::writeDatabase(dir, {weektest::worker(1, 0), weektest::worker(2, 1)});
        writeBytes(file("TERVA.HOL"), {});
        // Employee 1 works all day Monday at the store while the cafe has him from noon: a
        // double booking. The cafe also has a line on its closed Saturday.
        for (records::LocationRecord* l : {&store, &cafe}) weektest::setJob(*l, 1, "08:00a", "06:00p");
        weektest::setLine(store, 1, 1, 1, "08:00a", "06:00p", {1, 2, 3, 4, 5});
        weektest::setLine(cafe, 1, 1, 2, "08:00a", "06:00p", {2, 3, 4, 5});
        weektest::setLine(cafe, 1, 1, 2, "08:00a", "12:00p", {1});
        weektest::setLine(cafe, 2, 1, 1, "12:00p", "06:00p", {1});
        // One hour against a job of ten raises no H, since hours are not judged on a closed day.
        // What remains is the O.
        weektest::setLine(cafe, 3, 1, 2, "09:00a", "10:00a", {6});
        writeLocation("CAFE.LOC", cafe);
        load("STORE.LOC", store);
    }

    void writeLocation(const std::string& name, const records::LocationRecord& record) {
        writeBytes(file(name), asVector(records::encodeLocationRecord(record)));
    }
    // The record goes both to disk and into the global state, as after opening the file. The path
    // must match the file written, because it is what keeps the loaded location out of the others.
    void load(const std::string& name, const records::LocationRecord& record) {
        writeLocation(name, record);
        files::location().record = record;
        files::location().path = file(name).string();
        files::location().loaded = true;
    }

    // Splits the file into records of 24 bytes; a shorter rest at the end is ignored.
    std::vector<ErrorRecord> errorFile() {
        std::vector<ErrorRecord> errors;
        const std::vector<uint8_t> bytes = readBytes(file("TERVA.ERR"));
        for (std::size_t at = 0; at + 24 <= bytes.size(); at += 24)
            errors.push_back(records::decodeErrorRecord(std::span<const uint8_t>(bytes).subspan(at, 24)));
        return errors;
    }
};

std::string describe(const std::vector<ErrorRecord>& errors) {
    std::string out;
    for (const ErrorRecord& e : errors)
        out += (out.empty() ? "" : " ") + e.locationFile + ":" + std::to_string(e.line) + "/" + std::to_string(e.day) + e.code;
    return out;
}

TEST_F(VerificationTest, AllSchedulesPutTheOtherLocationsRecordsFirst) {
    typeText("Y");
    type({kit::key::Enter});  // the week of the loaded location
    EXPECT_FALSE(checking::runVerification());
    EXPECT_EQ(describe(errorFile()), "CAFE.LOC:3/6O STORE.LOC:1/1T");
    // The bookings go once the checks are done, while the error file stays for the review.
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.TMP")));

    // A second verification starts from scratch: only the loaded location now.
    typeText("N");
    // The first run left a TERVA.ERR behind, so its absence below shows that the second run
    // removed it.
    type({kit::key::Esc});
    EXPECT_TRUE(checking::runVerification());
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

// The review's box says what the error record cannot: here where else the employee works.
TEST_F(VerificationTest, TheReviewNamesTheOtherBookingUnderTheMessage) {
    // No pages or cell editor: only the boxes are looked at.
    struct BoxesOnly : checking::ReviewScreen {
        void showScheduleView() override {}
        void drawPage(int) override {}
        void editCell(int, int, uint8_t) override {}
    } review;
    typeText("Y");
    type({kit::key::Enter});
    ASSERT_FALSE(checking::runVerification());
    type({kit::key::Esc,                          // Error found in: CAFE.LOC
          filestest::kSnapshot, kit::key::Esc});  // the store's line 1 on Monday
    checking::reviewErrors(review);
    ASSERT_EQ(snapshots.size(), 1u);
    const kit::Screen& box = snapshots[0];
    int row = 0, col = 0;
    for (int r = 1; r <= box.rows() && row == 0; ++r)
        if (std::size_t at = box.rowText(r).find("Employee already scheduled....Press <Esc>"); at != std::string::npos) {
            row = r;
            col = static_cast<int>(at) + 1;
        }
    ASSERT_NE(row, 0);
    EXPECT_EQ(box.rowText(row + 1).substr(static_cast<std::size_t>(col - 1), 31), "Also booked on CAFE.LOC, line 2");
}

TEST_F(VerificationTest, AnUnreadableStartDateChecksOnlyTheLoadedLocation) {
    typeText("Y");
    // Clears the week offered in the field, so that the bad date does not mix with it.
    type({kit::key::Ctrl('Y')});
    typeText("99/99/99");
    type({kit::key::Enter});
    // The snapshot is taken when its key is read, while the box is still up; the Esc after it
    // closes the box.
    type({filestest::kSnapshot, kit::key::Esc});
    EXPECT_TRUE(checking::runVerification()) << describe(errorFile());
    EXPECT_TRUE(anySnapshotContains("No errors found....Press <Esc>"));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

// Neither 7 nor 30 bytes make whole records, which are 13 and 24 bytes long. Leaving the dialogue
// returns true, the same as a run without errors.
TEST_F(VerificationTest, EscLeavesNoWorkFilesAndALeftOverTmpIsReplaced) {
    writeBytes(file("TERVA.TMP"), std::vector<uint8_t>(7, 0xAB));  // from a crash
    writeBytes(file("TERVA.ERR"), std::vector<uint8_t>(30, 0xCD));
    type({kit::key::Esc});
    EXPECT_TRUE(checking::runVerification());
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.TMP")));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

TEST_F(VerificationTest, OtherFilesOfTheWeekAreSkippedWhenShortAndNamedInTheBox) {
    writeBytes(file("JUNK.LOC"), std::vector<uint8_t>(100, 1));
    // Other weeks, after the one checked and before it: read, not checked (bookings match by
    // weekday, so last week's cafe would double-book employee 1 again).
    for (auto [name, days] : {std::pair{"NEXT.loc", 7}, std::pair{"LAST.loc", -7}}) {
        records::LocationRecord other = cafe;
        other.weekStartDate = static_cast<uint16_t>(cafe.weekStartDate + days);
        writeLocation(name, other);
    }
    typeText("Y");
    type({kit::key::Enter, filestest::kSnapshot, kit::key::Esc});
    EXPECT_FALSE(checking::runVerification());
    EXPECT_TRUE(anySnapshotContains("Cannot read JUNK.LOC"));
    EXPECT_EQ(describe(errorFile()), "CAFE.LOC:3/6O STORE.LOC:1/1T");
}

// The same two errors come back in memory. The loaded record is compared at the end because the
// checks must not alter it.
TEST_F(VerificationTest, WithoutDialogueAnswersTheRecordsAndWritesNoFiles) {
    checking::VerifyOutcome outcome = checking::verifyWithoutDialogue({true, store.weekStartDate});
    EXPECT_EQ(describe(outcome.errors), "CAFE.LOC:3/6O STORE.LOC:1/1T");
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.TMP")));
    EXPECT_EQ(files::location().record, store);
}

TEST(WeekLocations, TakeBothDirectoriesAndLeaveOutOnlyTheLoadedFile) {
    namespace fs = std::filesystem;
    char pattern[] = "/tmp/terva-week-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "here");
    fs::create_directories(root / "data");
    for (const char* name : {"here/STORE.LOC", "here/cafe.loc", "here/NOTES.TXT", "data/STORE.LOC", "data/BAR.Loc"})
        std::ofstream(root / name) << "x";
    auto names = [](const std::vector<checking::LocationFileFound>& found) {
        std::vector<std::string> out;
        for (const auto& f : found) out.push_back(f.path.substr(f.path.rfind('/', f.path.rfind('/') - 1) + 1));
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::string loaded = (root / "here/STORE.LOC").string();
    EXPECT_EQ(names(checking::otherLocationFiles(loaded, (root / "data").string() + "/")),
              (std::vector<std::string>{"data/BAR.Loc", "data/STORE.LOC", "here/cafe.loc"}));
    // The data directory the same as the loaded file's: searched once.
    EXPECT_EQ(names(checking::otherLocationFiles(loaded, (root / "here").string() + "/")),
              (std::vector<std::string>{"here/cafe.loc"}));
    // The loaded file is left out by what it is, not by how it was named: through a link to its
    // directory, and under a second name of the same file; a file of its name elsewhere stays.
    fs::create_directory_symlink(root / "here", root / "link");
    fs::create_hard_link(root / "here/STORE.LOC", root / "here/AGAIN.LOC");
    EXPECT_EQ(names(checking::otherLocationFiles((root / "link/STORE.LOC").string(), (root / "data").string() + "/")),
              (std::vector<std::string>{"data/BAR.Loc", "data/STORE.LOC", "link/cafe.loc"}));
    fs::remove_all(root);
}

}  // namespace
