// The review of TERVA.ERR on the headless screen, with the schedule grid's page drawing and
// editor replaced by recorders.
#include <gtest/gtest.h>

#include "checking/error_review.h"
#include "checking/verification.h"
#include "rules/verify_rules.h"
#include "rules/week_fixtures.h"
#include "files/files_fixture.h"
#include "ui/colour_roles.h"
#include "ui/help_topics.h"

namespace {

using filestest::readBytes;
using filestest::writeBytes;
using records::ErrorRecord;

// Writes down the pages and cells the review asks for; each edit may end the program.
class RecordingReview : public checking::ReviewScreen {
public:
    // Pages and edits share one list, so a test can also check their order.
    std::vector<std::string> calls;
    bool editEndsProgram = false;

    void showScheduleView() override {}
    void drawPage(int first) override { calls.push_back("page " + std::to_string(first)); }
    // Raises the same request that leaving the program from the real editor would, which lets a
    // test see how the review deals with it.
    void editCell(int field, int line, uint8_t) override {
        calls.push_back("edit " + std::to_string(field) + " " + std::to_string(line));
        if (editEndsProgram) ui::session().exitRequest = true;
    }
};

// Gives the review a loaded location named STORE.LOC and an error file written by each test. The
// records name their location by file name, and that decides whether the review opens a cell or
// only announces the other location.
class ErrorReviewTest : public filestest::FilesFixture {
protected:
    RecordingReview review;
    std::vector<std::string>& calls = review.calls;

    void SetUp() override {
        FilesFixture::SetUp();
        files::location().record = weektest::emptyLocation();
        files::location().path = file("STORE.LOC").string();
    }

    // Writes the records one after another in the given order, which is also the order in which
    // the review shows them.
    void writeErrors(const std::vector<ErrorRecord>& errors) {
        std::vector<uint8_t> bytes;
        for (const ErrorRecord& e : errors) {
            const records::ErrorBytes b = records::encodeErrorRecord(e);
            bytes.insert(bytes.end(), b.begin(), b.end());
        }
        writeBytes(file("TERVA.ERR"), bytes);
    }
};

const kit::KeyWord kAltX = kit::key::Alt('X');

TEST_F(ErrorReviewTest, PagesToEachLineMarksTheCellAndOpensTheEditorThere) {
    // The four records take the four ways through the review: another location, a cell on a later
    // page, a job without a line, and an error that belongs to no line.
    writeErrors({{"CAFE.LOC", 3, 1, 'T'},
                 {"STORE.LOC", 12, 3, 'T'},
                 {"STORE.LOC", 7, 0, 'V'},
                 {"STORE.LOC", 0, 0, 'C'}});
    type({filestest::kSnapshot, kit::key::Esc,    // Error found in: CAFE.LOC
          filestest::kSnapshot, kit::key::Esc,    // line 12, Wednesday
          filestest::kSnapshot, kit::key::Esc,    // job 7 not scheduled
          filestest::kSnapshot, kit::key::Esc});  // no time = business start
    checking::reviewErrors(review);
    EXPECT_EQ(calls, (std::vector<std::string>{"page 1", "page 9", "edit 5 12", "page 1", "edit 0 7"}));
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_TRUE(contains(snapshots[0], "Error found in: CAFE.LOC..Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[1], "Employee already scheduled....Press <Esc>"));
    // Line 12 is fourth on the page of line 9: rows 13 and 14; Wednesday's start at column 46.
    for (int col = 46; col < 52; ++col) EXPECT_EQ(snapshots[1].get(13, col).attr, ui::colour(ui::role::Message)) << col;
    // The time is six characters wide, columns 46 to 51, so the mark must stop before 52.
    EXPECT_NE(snapshots[1].get(13, 52).attr, ui::colour(ui::role::Message));
    EXPECT_TRUE(contains(snapshots[2], "Job #7 not scheduled.........Press <Esc>"));
    EXPECT_TRUE(contains(snapshots[3], "No time = business start......Press <Esc>"));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

TEST_F(ErrorReviewTest, ErrorsOfOtherLocationsOnlyAreAnnouncedWithoutPaging) {
    writeErrors({{"CAFE.LOC", 3, 1, 'T'}, {"BAR.LOC", 1, 0, 'F'}});
    type({filestest::kSnapshot, kit::key::Esc, filestest::kSnapshot, kit::key::Esc});
    checking::reviewErrors(review);
    // No page is drawn when none of the errors belongs to the loaded location, yet the error file
    // is still removed.
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(contains(snapshots.at(1), "Error found in: BAR.LOC..Press <Esc>"));
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

TEST_F(ErrorReviewTest, AltXEndsTheReviewAndGivesTheCellItsColourBack) {
    // The second record must never come up: Alt-X at the first box ends the review without opening
    // the editor.
    writeErrors({{"STORE.LOC", 2, 0, 'F'}, {"STORE.LOC", 3, 0, 'F'}});
    type({kAltX});
    checking::reviewErrors(review);
    EXPECT_EQ(calls, (std::vector<std::string>{"page 1"}));
    for (int col = 2; col < 25; ++col) EXPECT_EQ(kit::screen().get(10, col).attr, ui::colour(ui::role::Text)) << col;
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));

    // Alt-X in an "Error found in" box: nothing of the loaded location is shown.
    writeErrors({{"CAFE.LOC", 1, 1, 'T'}, {"STORE.LOC", 2, 0, 'F'}});
    // The list still holds the page drawn by the first review.
    calls.clear();
    type({kAltX});
    checking::reviewErrors(review);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

TEST_F(ErrorReviewTest, LeavingTheProgramFromTheEditorOnlyEndsTheReview) {
    writeErrors({{"STORE.LOC", 2, 4, 'Y'}, {"STORE.LOC", 5, 0, 'F'}});
    review.editEndsProgram = true;
    type({kit::key::Esc});
    checking::reviewErrors(review);
    EXPECT_EQ(calls, (std::vector<std::string>{"page 1", "edit 7 2"}));
    // The review takes back the request, so the program itself goes on.
    EXPECT_FALSE(ui::session().exitRequest);
    EXPECT_FALSE(std::filesystem::exists(file("TERVA.ERR")));
}

// The help of the review names every message it can show, as the message box shows it.
TEST(ErrorReviewHelp, TheTopicNamesEveryMessage) {
    const kit::HelpData data = ui::programHelpData();
    // Topic numbers start at 1 and the list at 0. at() throws if the topic is missing, which fails
    // the test instead of reading past the end.
    const std::string& text = data.topics.at(ui::topic::VerificationErrors - 1u).text;
    for (char code : std::string("ABCDEFGHIJLNOPTUVWXY")) {
        std::string shown = checking::errorMessage(code, 7);
        // Cuts off the row of dots and the key prompt, leaving only the words of the message.
        shown = shown.substr(0, shown.find(".."));
        // The help writes dots in place of the job number: Job #7 becomes Job #... there. This has
        // to follow the cut above, which would otherwise stop at these dots.
        if (code == 'V') shown.replace(shown.find('7'), 1, "...");
        EXPECT_NE(text.find(shown), std::string::npos) << code << ": " << shown;
    }
}

}  // namespace
