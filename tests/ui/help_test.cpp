#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "base/text.h"
#include "ui/help.h"
#include "ui_fixture.h"
#include "widgets/help_window.h"

namespace {

using namespace uitest;
using kit::key::Enter;
using kit::key::Esc;

constexpr kit::KeyWord kLetterX = 0x2D78;

class HelpTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        ASSERT_TRUE(ui::setUpHelp());
    }

    // The title in the top frame of the help window (row 6).
    static std::string helpHeader(const kit::Screen& screen) { return screen.rowText(6, 15, 50); }
    static bool helpShown(const kit::Screen& screen, const std::string& title) {
        return helpHeader(screen).find(" " + title + " ") != std::string::npos;
    }
};

// F1 is a hot key: help runs inside the key reader, where the snapshot hot key cannot run. The
// reader runs on a thread of its own instead, and the test looks at the presented screen
// whenever the reader waits.
class HotKeyHelpTest : public HelpTest {
protected:
    void SetUp() override {
        HelpTest::SetUp();
        backend.setIdleLimitMs(5000);
        reader = std::thread([this] {
            try {
                result = kit::readKey();
            } catch (const kit::NoMoreKeys&) {
                result = 0;
            }
        });
    }
    void TearDown() override {
        if (reader.joinable()) {
            backend.type({Esc, Esc, kLetterX});
            reader.join();
        }
        HelpTest::TearDown();
    }
    kit::Screen after(std::initializer_list<kit::KeyWord> keys) {
        backend.type(keys);
        EXPECT_TRUE(backend.waitUntilIdle());
        return backend.lastFrame();
    }
    kit::KeyWord finish(std::initializer_list<kit::KeyWord> keys) {
        backend.type(keys);
        reader.join();
        return result;
    }

    std::thread reader;
    kit::KeyWord result = 0;
};

TEST_F(HotKeyHelpTest, F1ShowsTheCurrentTopicOnceAndEscPutsTheScreenBack) {
    ui::setCurrentHelpTopic(ui::topic::Quit);
    const kit::Screen before = after({});
    kit::Screen shown = after({kit::key::F(1)});
    EXPECT_TRUE(helpShown(shown, "Quit")) << helpHeader(shown);
    EXPECT_TRUE(contains(shown, "Save (Y/N)....<Esc> to return"));
    // F1 again inside help opens no second window: one Esc closes help.
    shown = after({kit::key::F(1)});
    EXPECT_TRUE(helpShown(shown, "Quit"));
    const kit::Screen closed = after({Esc});
    EXPECT_EQ(closed.cells(), before.cells());
    // Neither F1 nor the keys help used reach the program.
    EXPECT_EQ(finish({kLetterX}), kLetterX);
}

TEST_F(HotKeyHelpTest, TopicZeroShowsNothingAndTheCriticalErrorTopicIsShownByNumber) {
    ui::setCurrentHelpTopic(ui::topic::None);
    const kit::Screen before = after({});
    EXPECT_EQ(after({kit::key::F(1)}).cells(), before.cells());
    ui::setCurrentHelpTopic(ui::topic::CriticalFileError);
    const kit::Screen shown = after({kit::key::F(1)});
    EXPECT_TRUE(helpShown(shown, "Critical file error")) << helpHeader(shown);
    EXPECT_TRUE(contains(shown, "Critical file error window"));
    EXPECT_EQ(finish({Esc, kLetterX}), kLetterX);
}

TEST_F(HelpTest, TheIndexListsTheTitledTopicsAlphabeticallyThenTheCriticalErrorTopic) {
    const kit::HelpData data = ui::programHelpData();
    ASSERT_EQ(data.topics.size(), 36u);
    ASSERT_EQ(data.indexOrder.size(), 36u);
    EXPECT_EQ(data.indexOrder.back(), ui::topic::CriticalFileError);
    const std::vector<uint16_t> listed = kit::help().indexTopics();
    ASSERT_EQ(listed.size(), 35u);
    EXPECT_EQ(data.topics[listed.front() - 1].title, "Automatic scheduling");
    EXPECT_EQ(data.topics[listed.back() - 1].title, "Verification errors");
    const std::vector<uint16_t> expected = {25, 7, 18, 21, 31, 13, 34, 17, 35, 12, 6, 14, 3, 23, 15, 20, 28,
                                            30, 4, 8, 19, 10, 33, 27, 29, 36, 9, 5, 11, 16, 26, 2, 24, 1, 22};
    EXPECT_EQ(listed, expected);

    // On screen: " Topics " in two columns from column 15, row 6; the bar on the first title.
    type({kSnapshot, kit::key::End, kSnapshot, Esc});
    ui::helpIndex();
    ASSERT_EQ(snapshots.size(), 2u);
    const kit::Screen& first = snapshots[0];
    EXPECT_NE(first.rowText(6, 15, 50).find(" Topics "), std::string::npos);
    EXPECT_EQ(first.rowText(7, 16, 48), kit::padRight(" Automatic scheduling", 24) + kit::padRight(" Change view menu", 24));
    EXPECT_EQ(first.get(7, 17).attr, ui::colour(14));  // the index bar
    EXPECT_EQ(first.get(7, 41).attr, ui::colour(12));  // the other items
    EXPECT_TRUE(contains(snapshots[1], "Verification errors"));
    EXPECT_FALSE(contains(snapshots[1], "Automatic scheduling"));  // scrolled to the end
    EXPECT_FALSE(ui::helpActive());
}

TEST_F(HelpTest, EnterInTheIndexShowsTheTopicAndF1InsideTheIndexDoesNothing) {
    ui::setCurrentHelpTopic(ui::topic::MainMenu);
    // F1 first: help is active, so no topic window comes up over the index.
    type({kit::key::F(1), kSnapshot, kit::key::Right, Enter, kSnapshot, Esc});
    ui::helpIndex();
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_FALSE(helpShown(snapshots[0], "The main menu"));
    EXPECT_TRUE(helpShown(snapshots[0], "Topics"));
    EXPECT_TRUE(helpShown(snapshots[1], "Change view menu"));
    EXPECT_EQ(kit::windows().count(), 0);
    EXPECT_FALSE(ui::helpActive());
}

TEST_F(HelpTest, CrossReferencesAreSelectedFollowedAndLeftWithBackspace) {
    // The main menu's first reference is "Employees" (topic 6), the second "Change view" (7).
    type({kSnapshot, Enter, kSnapshot, kit::key::Backspace, kit::key::Tab, kSnapshot, Enter, kSnapshot, Esc});
    ui::showHelpTopic(ui::topic::MainMenu);
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_TRUE(helpShown(snapshots[0], "The main menu"));
    // The selected reference stands out from the other references.
    const kit::HelpColours colours = ui::helpColours();
    bool selectedSeen = false, otherSeen = false;
    for (int row = 7; row <= 20; ++row)
        for (int col = 16; col <= 63; ++col) {
            selectedSeen |= snapshots[0].get(row, col).attr == colours.selectedReference;
            otherSeen |= snapshots[0].get(row, col).attr == colours.reference;
        }
    EXPECT_TRUE(selectedSeen);
    EXPECT_TRUE(otherSeen);
    EXPECT_TRUE(helpShown(snapshots[1], "Employee menu"));
    EXPECT_TRUE(helpShown(snapshots[2], "The main menu"));
    EXPECT_TRUE(helpShown(snapshots[3], "Change view menu"));
    EXPECT_EQ(kit::windows().count(), 0);
}

TEST_F(HelpTest, LongTextsScrollAndEveryTopicHasATextThatFits) {
    const kit::HelpData data = ui::programHelpData();
    for (size_t i = 0; i < data.topics.size(); ++i) {
        const kit::HelpTopic& t = data.topics[i];
        EXPECT_FALSE(t.text.empty()) << i + 1;
        EXPECT_EQ(t.title.empty(), i + 1 == ui::topic::CriticalFileError) << i + 1;
        EXPECT_LE(t.title.size(), 22u) << t.title;  // the width of a title slot
        for (const kit::HelpLine& line : kit::layOutHelpText(t.text, 46).lines) {
            EXPECT_LE(line.text.size(), 46u) << i + 1 << ": " << line.text;
            for (char c : line.text) EXPECT_TRUE(c >= 32 && c < 127) << i + 1;
        }
    }
    // Help on help is longer than the window: PgDn shows its end, Home its start again.
    type({kit::key::PgDn, kit::key::PgDn, kSnapshot, kit::key::Home, kSnapshot, Esc});
    ui::showHelpTopic(ui::topic::HelpOnHelp);
    ASSERT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(contains(snapshots[0], "Arrows on the right frame"));
    EXPECT_EQ(snapshots[0].get(7, 64).ch, 24);  // more above
    EXPECT_TRUE(contains(snapshots[1], "F1 shows help for the screen"));
    EXPECT_EQ(snapshots[1].get(20, 64).ch, 25);  // more below
}

TEST_F(HelpTest, WithoutHelpInstalledNothingIsShown) {
    ui::uninstallHelp();
    EXPECT_FALSE(ui::helpInstalled());
    type({kSnapshot, Esc});
    ui::helpIndex();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(lastSnapshot(), "No help is available"));
    EXPECT_FALSE(contains(lastSnapshot(), "Topics"));
    EXPECT_TRUE(ui::reinstallHelp());
    EXPECT_TRUE(ui::helpInstalled());
}

}  // namespace
