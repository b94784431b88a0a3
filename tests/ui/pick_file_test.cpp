/*
 * Drives ui::pickFile from a prepared key queue and checks both its answer and what the screen
 * showed on the way. The keys are queued before the call, because pickFile goes on reading until
 * it has an answer, and a kSnapshot in the queue copies the screen at that point. The fixture
 * supplies a fresh directory holding STORE.LOC and TEST.LOC and a Message window at a known place,
 * on which the expected rows and columns rest.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ui/dialogs.h"
#include "ui/pick_file.h"
#include "ui_fixture.h"

namespace {

using namespace uitest;
using kit::key::Enter;
using kit::key::Esc;

// Column in the high byte, row in the low byte: word(5, 10) is 10 * 256 + 5 = 2565.
constexpr uint16_t word(int top, int left) { return static_cast<uint16_t>((left << 8) | top); }

class PickFileTest : public UiFixture {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(ui::makeDialogWindows({0, 0, 0, word(5, 10)}));  // message window inside: column 11, row 6
        // mkdtemp writes the name it made over the X characters, so the pattern has to be a
        // writable array and dir is set from it afterwards.
        char pattern[] = "/tmp/terva-pick-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        std::ofstream(dir / "STORE.LOC") << "x";
        std::ofstream(dir / "TEST.LOC") << "x";
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        UiFixture::TearDown();
    }
    std::string mask(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(PickFileTest, AMaskThatMatchesNothingSaysSoAndAsksAgain) {
    // Enter accepts the offered mask, the first Esc closes the message and the second leaves the
    // prompt that came back.
    type({kSnapshot, Enter, kSnapshot, Esc, kSnapshot, Esc});
    const ui::PickFileResult result = ui::pickFile(mask("*.XYZ"), 0);
    EXPECT_EQ(result.answer, ui::kPickFileEscaped);
    EXPECT_TRUE(result.path.empty());
    ASSERT_EQ(snapshots.size(), 3u);

    // The mask prompt in the "Directory" window, two columns right of the cursor.
    const kit::Screen& asking = snapshots[0];
    EXPECT_NE(asking.rowText(5).find("Directory"), std::string::npos);
    EXPECT_EQ(asking.rowText(6, 13, 17), "      File mask: ");
    EXPECT_EQ(asking.get(6, 13).attr, ui::colour(2));
    // The prompt fills 17 columns from column 13, so the entry field starts at 13 + 17 = 30.
    EXPECT_EQ(asking.get(6, 30).attr, ui::colour(1));

    const kit::Screen& message = snapshots[1];
    EXPECT_EQ(message.rowText(6, 13, 40), "No matching files found......Press <Esc>");
    EXPECT_EQ(message.get(6, 13).attr, ui::colour(9));

    EXPECT_EQ(snapshots[2].rowText(6, 13, 17), "      File mask: ");  // asked again
    EXPECT_FALSE(ui::dialogOnScreen(ui::Dialog::Message));
}

TEST_F(PickFileTest, AChosenFileIsAnsweredWithItsPath) {
    // The first Enter accepts the mask and the second takes the entry under the bar. The
    // lower-case mask still has to match the upper-case names.
    type({Enter, Enter});
    const ui::PickFileResult result = ui::pickFile(mask("*.loc"), 0);
    EXPECT_EQ(result.answer, 0);
    EXPECT_EQ(std::filesystem::path(result.path).filename(), "STORE.LOC");
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(PickFileTest, ATypedMaskReplacesTheGivenOne) {
    // Ctrl-Y clears the offered mask before the new one goes in. T*.LOC leaves out STORE.LOC, so
    // the answer TEST.LOC shows that the typed mask was used.
    type({kit::key::Ctrl('y')});
    backend.typeText(mask("T*.LOC"));
    type({Enter, Enter});
    const ui::PickFileResult result = ui::pickFile(mask("*.XYZ"), 0);
    EXPECT_EQ(result.answer, 0);
    EXPECT_EQ(std::filesystem::path(result.path).filename(), "TEST.LOC");
}

TEST_F(PickFileTest, APathThatIsNotFoundAsksAgainWithoutAMessage) {
    type({Enter, kSnapshot, Esc});
    EXPECT_EQ(ui::pickFile(mask("nowhere/*.LOC"), 0).answer, ui::kPickFileEscaped);
    EXPECT_EQ(lastSnapshot().rowText(6, 13, 17), "      File mask: ");
    EXPECT_FALSE(contains(lastSnapshot(), "No matching files found"));
}

TEST_F(PickFileTest, AnOpenMessageWindowIsUsedAsItIs) {
    ui::openDialog(ui::Dialog::Message, "Load new location");
    type({kSnapshot, Esc});
    EXPECT_EQ(ui::pickFile(mask("*.LOC"), 0).answer, ui::kPickFileEscaped);
    EXPECT_NE(lastSnapshot().rowText(5).find("Load new location"), std::string::npos);
    // A window that was open before the call stays open after it, unlike one that pickFile opened
    // itself.
    EXPECT_EQ(kit::topWindow(), &ui::dialogWindow(ui::Dialog::Message));
}

TEST_F(PickFileTest, WithAnItemRoutineNoMaskIsAskedAndNoMatchIsAnswered) {
    ui::PickFileItems items;
    items.formatEntry = [](const kit::FileEntry& entry, int) { return "<" + entry.name + ">"; };
    std::string shownDirectory;
    items.onDirectoryChange = [&](const std::string& d) { shownDirectory = d; };

    type({kSnapshot, Enter});
    ui::PickFileResult result = ui::pickFile(mask("*.LOC"), 0, items);
    EXPECT_EQ(result.answer, 0);
    EXPECT_EQ(std::filesystem::path(result.path).filename(), "STORE.LOC");
    EXPECT_TRUE(contains(lastSnapshot(), "<STORE.LOC>"));
    EXPECT_FALSE(contains(lastSnapshot(), "File mask"));
    EXPECT_FALSE(contains(lastSnapshot(), "Directory"));
    EXPECT_FALSE(shownDirectory.empty());

    // Nothing to ask again: after the message the caller gets 2.
    type({kSnapshot, Esc});
    result = ui::pickFile(mask("*.XYZ"), 0, items);
    EXPECT_EQ(result.answer, kit::pickfile::NoMatchingFiles);
    EXPECT_TRUE(contains(lastSnapshot(), "No matching files found......Press <Esc>"));
}

}  // namespace
