/*
 * Runs pickList against a headless screen and checks both what it returns and what it draws. Keys
 * are queued before the call, because pickList reads them while it runs and comes back only on a
 * closing key. Looks at the open window go through onCheck: a kCheck in the queue runs the oldest
 * waiting check, so checks must be added in the order the screen will reach them. The expected
 * rows and columns follow from the frame that tallList sets up.
 */
#include <gtest/gtest.h>

#include "widgets/pick_list.h"
#include "window_fixture.h"

using namespace kit;

namespace {

// The six values all differ, so an attribute read back from the screen tells which role drew the
// cell.
constexpr PickColours kColours{0x17, 0x1B, 0x1E, 0x70, 0x1A, 0x1D};

std::string itemName(int index) { return "Item " + std::to_string(index); }

// 50 items in one column, 10 rows inside the frame (rows 6 to 15).
PickListSpec tallList() {
    // The frame takes columns 10 and 40, which leaves columns 11 to 39 inside: 29 columns, the
    // first of them a blank before the item's text.
    PickListSpec setup;
    setup.left = 10;
    setup.top = 5;
    setup.right = 40;
    setup.bottom = 16;
    setup.colours = kColours;
    setup.header = " Pick ";
    return setup;
}

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

}  // namespace

class PickListTest : public WindowFixture {
protected:
    // The item text on an inside row of the tall list (without its leading blank).
    static std::string rowItem(int insideRow) {
        // Inside row 1 is screen row 6. The 28 characters from column 12 end at column 39, just
        // before the frame. For a row of blanks find_last_not_of gives npos, npos + 1 wraps to 0
        // and the result is empty.
        std::string text = screen().rowText(5 + insideRow, 12, 28);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }
};

TEST_F(PickListTest, KeysMoveThroughMoreItemsThanFit) {
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;
        int index;
    };
    // The highlight starts on item 0 and a page is the 10 visible rows: two PgDn reach 20 and PgUp
    // goes back to 10. Moves past an end stop there, so End, Up, PgDn goes 49, 48, 49. The letter
    // search ignores case and begins after the highlighted item, so it finds item 1 and not item
    // 0.
    const std::vector<Case> cases = {
        {"Enter at once", {}, 0},
        {"Down three times", {key::Down, key::Down, key::Down}, 3},
        {"Up stops at the first item", {key::Up, key::Down, key::Up, key::Up}, 0},
        {"PgDn moves a page", {key::PgDn}, 10},
        {"PgDn twice, PgUp once", {key::PgDn, key::PgDn, key::PgUp}, 10},
        {"PgUp stops at the top", {key::Down, key::PgUp}, 0},
        {"End and Down", {key::End, key::Down}, 49},
        {"PgDn near the end stops on the last", {key::End, key::Up, key::PgDn}, 49},
        {"End then Home", {key::End, key::Home}, 0},
        {"Ctrl-PgDn", {key::CtrlPgDn}, 49},
        {"a letter jumps to the next item starting with it", {ch('i')}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        type(c.keys);
        type({key::Enter});
        const PickResult result = pickList(itemName, 50, tallList());
        EXPECT_EQ(result.outcome, PickOutcome::Chosen);
        EXPECT_EQ(result.index, c.index);
        EXPECT_EQ(result.key, key::Enter);
    }
}

TEST_F(PickListTest, TheListScrollsToKeepTheHighlightInView) {
    onCheck([&] {
        EXPECT_EQ(rowItem(1), "Item 0");
        EXPECT_EQ(rowItem(10), "Item 9");
        EXPECT_EQ(screen().get(6, 11).attr, kColours.highlight);
        // Column 40 is the right frame: the arrows 24 and 25 replace its line character 186 only
        // while there are items beyond that edge.
        EXPECT_EQ(screen().get(15, 40).ch, 25) << "more below";
        EXPECT_EQ(screen().get(15, 40).attr, kColours.info);
        EXPECT_EQ(screen().get(6, 40).ch, 186) << "nothing above";
    });
    onCheck([&] {
        // Item 15 highlighted on the last row: the list starts at item 6.
        EXPECT_EQ(rowItem(1), "Item 6");
        EXPECT_EQ(rowItem(10), "Item 15");
        EXPECT_EQ(screen().get(15, 11).attr, kColours.highlight);
        EXPECT_EQ(screen().get(15, 39).attr, kColours.highlight) << "the bar spans the column";
        EXPECT_EQ(screen().get(14, 11).attr, kColours.body);
        EXPECT_EQ(screen().get(6, 40).ch, 24) << "more above";
    });
    onCheck([&] {
        EXPECT_EQ(rowItem(1), "Item 40");
        EXPECT_EQ(rowItem(10), "Item 49");
        EXPECT_EQ(screen().get(15, 40).ch, 186) << "nothing below";
    });
    // The three kChecks pair with the three checks above: before any move, after 15 Downs, and
    // after End.
    std::vector<KeyWord> keys{kCheck};
    for (int i = 0; i < 15; ++i) keys.push_back(key::Down);
    keys.insert(keys.end(), {kCheck, key::End, kCheck, key::Esc});
    type(keys);
    const auto original = snapshot();
    const PickResult result = pickList(itemName, 50, tallList());
    EXPECT_EQ(result.outcome, PickOutcome::Escaped);
    // Esc still reports where the highlight stood.
    EXPECT_EQ(result.index, 49);
    EXPECT_EQ(snapshot(), original) << "the window is gone";
}

TEST_F(PickListTest, TwoColumnsRunAcrossThenDown) {
    PickListSpec setup = tallList();
    // An item's index is its row times 2 plus its column, both from 0. Seven items make four rows,
    // of which three show, so PgDn goes from item 0 to 3 * 2 = 6 and End then Up from 6 to 4.
    setup.columns = 2;
    setup.bottom = 9;  // 3 rows inside
    struct Case {
        std::vector<KeyWord> keys;
        int index;
    };
    const std::vector<Case> cases = {
        {{key::Right}, 1},
        {{key::Down}, 2},
        {{key::Right, key::Down, key::Down}, 5},
        {{key::Right, key::Left, key::Left}, 0},
        {{key::PgDn}, 6},
        {{key::End, key::Up}, 4},
        {{key::Right, key::Down, key::Down, key::Down}, 6},  // row 3's second item is missing: the last one
    };
    for (const Case& c : cases) {
        type(c.keys);
        type({key::Enter});
        EXPECT_EQ(pickList(itemName, 7, setup).index, c.index);
    }
    // 29 columns inside make two columns of 14: item 1's blank is on column 11 + 14.
    onCheck([&] {
        EXPECT_EQ(screen().rowText(6, 25, 7), " Item 1");
        EXPECT_EQ(screen().rowText(8, 12, 6), "Item 4");
    });
    type({kCheck, key::Esc});
    pickList(itemName, 7, setup);
}

TEST_F(PickListTest, StartIndexExitKeysAndMarkedItems) {
    PickListSpec setup = tallList();
    setup.startIndex = 30;
    setup.exitKeys = {key::F(10)};
    // Odd items are marked. Item 30 is not, so its neighbours 29 and 28 show the marked and the
    // plain colour.
    setup.isMarked = [](int index) { return index % 2 == 1; };
    onCheck([&] {
        EXPECT_EQ(rowItem(10), "Item 30");
        EXPECT_EQ(screen().get(15, 11).attr, kColours.highlight);
        EXPECT_EQ(screen().get(14, 11).attr, kColours.marked);  // item 29
        EXPECT_EQ(screen().get(13, 11).attr, kColours.body);    // item 28
    });
    // An exit key chooses the highlighted item as Enter does; only the key in the result tells
    // them apart.
    type({kCheck, key::Down, key::F(10)});
    const PickResult result = pickList(itemName, 50, setup);
    EXPECT_EQ(result.outcome, PickOutcome::Chosen);
    EXPECT_EQ(result.index, 31);
    EXPECT_EQ(result.key, key::F(10));
    setup.startIndex = 99;  // beyond the end: the last item
    type({key::Enter});
    EXPECT_EQ(pickList(itemName, 50, setup).index, 49);
}

TEST_F(PickListTest, NoItemsShowsNothing) {
    const auto original = snapshot();
    // No key is queued, so the call has to return without reading one.
    const PickResult result = pickList(itemName, 0, tallList());
    EXPECT_EQ(result.outcome, PickOutcome::Empty);
    EXPECT_EQ(snapshot(), original);
}

TEST_F(PickListTest, AutomaticWidthFitsTheItemsAndTheScreen) {
    // With no right edge given, the width comes from the longest title: 20 characters and two
    // blanks make 22, and two such columns from 16 put the frame at column 60.
    PickListSpec setup;
    setup.left = 15;
    setup.top = 6;
    setup.bottom = 21;
    setup.columns = 2;
    setup.colours = kColours;
    setup.header = " Topics ";
    const std::vector<std::string> titles{"Automatic scheduling", "Change view menu", "Verification errors"};
    auto title = [&](int i) { return titles[static_cast<size_t>(i)]; };
    onCheck([&] {
        const Window* w = topWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->left(), 15);
        EXPECT_EQ(w->right(), 15 + 2 * 22 + 1);  // two columns of the longest title and a blank each side
        EXPECT_EQ(w->bottom(), 6 + 2 + 1) << "no taller than two rows of items need";
        EXPECT_EQ(screen().rowText(7, 17, 20), "Automatic scheduling");
        EXPECT_EQ(screen().rowText(7, 39, 16), "Change view menu");
        EXPECT_EQ(screen().rowText(8, 17, 19), "Verification errors");
        EXPECT_EQ(screen().rowText(6, 34, 8), " Topics ");
    });
    type({kCheck, key::Esc});
    pickList(title, 3, setup);

    // Entries 39 wide in two columns from column 20 cannot fit: one column, moved left to fit.
    setup.left = 50;
    // With its blanks an entry takes 41 columns, so two would need 82. One column and the frame
    // take 43, which ends at 80 when the window starts at 38.
    setup.itemWidth = 39;
    onCheck([&] {
        const Window* w = topWindow();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->right(), 80);
        EXPECT_EQ(w->left(), 80 - 42);
        EXPECT_EQ(w->bottom(), 6 + 3 + 1);
    });
    type({kCheck, key::Esc});
    pickList(title, 3, setup);
}
