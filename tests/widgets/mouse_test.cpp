// The mouse in the kit's widgets: a click does what the keys for it would do, and those keys
// are what the macro recorder records.
#include <gtest/gtest.h>

#include <memory>

#include "terminal/input_events.h"
#include "widgets/help_window.h"
#include "widgets/menu.h"
#include "widgets/pick_list.h"
#include "window_fixture.h"

using namespace kit;

namespace {

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

// A bar with two submenus (the second item's at column 14), as the program's main menu has.
std::unique_ptr<Menu> buildMenu() {
    auto bar = std::make_unique<Menu>(MenuOrientation::Horizontal, 1, 1);
    const int employees = bar->addItem("Employees", 2, 1, 1, "");
    const int view = bar->addItem("Change view ", 14, 1, 2, "");
    bar->addItem("Load new location", 28, 1, 3, "");
    bar->addItem("Quit", 74, 1, 6, "");
    Menu& emp = bar->addSubmenu(employees, 2, 4);
    emp.addItem("Add a new employee", 1, 1, 7, "");
    emp.addItem("Add a few employees", 2, 7, 8, "");
    emp.addItem("Edit a employee", 3, 1, 9, "");
    Menu& viewMenu = bar->addSubmenu(view, 14, 4);
    viewMenu.addItem("Schedule view   <Alt-S>", 1, 1, 11, "");
    viewMenu.addItem("Employee view   <Alt-E>", 2, 1, 12, "");
    return bar;
}

// 50 items in one column, 10 rows inside the frame (rows 6 to 15, text from column 12).
PickListSpec tallList() {
    PickListSpec setup;
    setup.left = 10;
    setup.top = 5;
    setup.right = 40;
    setup.bottom = 16;
    return setup;
}

std::string itemName(int index) { return "Item " + std::to_string(index); }

}  // namespace

class MouseTest : public WindowFixture {};

TEST_F(MouseTest, ClicksOnMenuItemsSelectThem) {
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> clicks;  // row, column
        int code;
    };
    // The bar is row 2 (inside its frame); submenus open with their items from row 5 on.
    const Case cases[] = {
        {"a bar item without submenu", {{2, 30}}, 3},
        {"a bar item, then an item of its submenu", {{2, 3}, {7, 5}}, 9},
        {"another bar item while a submenu is open", {{2, 3}, {2, 16}, {6, 16}}, 12},
        {"the last bar item", {{2, 75}}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto menu = buildMenu();
        for (auto [row, col] : c.clicks) headless.click(row, col);
        EXPECT_EQ(menu->run().code, c.code);
        EXPECT_EQ(headless.pendingKeys(), 0u);
        EXPECT_EQ(windows().count(), 0);
    }
    // Clicks beside the items, the wheel and a paste do nothing: the next key decides.
    auto menu = buildMenu();
    headless.click(2, 12);
    headless.click(20, 40);
    headless.wheel(2, 3, true);
    headless.paste("q");
    type({ch('l')});
    EXPECT_EQ(menu->run().code, 3);
}

TEST_F(MouseTest, ClickInAPickListPicksTheItemAndTheWheelScrolls) {
    // The fourth row shows item 3.
    headless.click(9, 20);
    PickResult result = pickList(itemName, 50, tallList());
    EXPECT_EQ(result.outcome, PickOutcome::Chosen);
    EXPECT_EQ(result.index, 3);
    EXPECT_EQ(result.key, key::Enter);

    // Four turns down (12 rows): the list scrolled, the top row now shows item 3.
    for (int i = 0; i < 4; ++i) headless.wheel(10, 20, true);
    headless.click(6, 20);
    EXPECT_EQ(pickList(itemName, 50, tallList()).index, 3);

    // Clicks on the frame and outside the window do nothing; back in two columns.
    PickListSpec two = tallList();
    two.columns = 2;
    headless.click(5, 20);
    headless.click(3, 3);
    headless.click(8, 30);  // the second column of the third row: item 5
    result = pickList(itemName, 50, two);
    EXPECT_EQ(result.index, 5);
}

TEST_F(MouseTest, AClickIsRecordedAsTheKeysItStandsFor) {
    macros().startRecording();
    headless.click(8, 20);  // item 2
    EXPECT_EQ(pickList(itemName, 50, tallList()).index, 2);
    macros().stopRecording();
    EXPECT_EQ(macros().recorded(), (std::vector<KeyWord>{key::Down, key::Down, key::Enter}));
    // Played back, the same keys pick the same item.
    ASSERT_EQ(macros().define(key::AltF(3), macros().recorded(), ""), 0);
    type({key::AltF(3)});
    EXPECT_EQ(pickList(itemName, 50, tallList()).index, 2);
}

// Only the innermost target is asked: a dialog's target hides what lies under it.
TEST_F(MouseTest, OnlyTheInnermostTargetTakesEvents) {
    int outerCalls = 0;
    InputTarget outer([&](const InputEvent&) -> std::vector<KeyWord> {
        ++outerCalls;
        return {ch('o')};
    });
    {
        InputTarget dialog([](const InputEvent&) -> std::vector<KeyWord> { return {}; });
        headless.click(1, 1);
        type({ch('k')});
        EXPECT_EQ(readKey(), ch('k'));
        EXPECT_EQ(outerCalls, 0);
    }
    headless.click(1, 1);
    EXPECT_EQ(readKey(), ch('o'));
    EXPECT_EQ(outerCalls, 1);
}

namespace {

// Where text is on the screen (row and column), or {0, 0}.
std::pair<int, int> find(std::string_view text) {
    for (int r = 1; r <= screen().rows(); ++r) {
        size_t at = screen().rowText(r).find(text);
        if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
    }
    return {0, 0};
}

}  // namespace

TEST_F(MouseTest, AClickOnACrossReferenceInHelpGoesThere) {
    HelpData data;
    data.topics.push_back(HelpTopic{"First", "Plain words, then {the second|2} and {the third|3}.", {}});
    data.topics.push_back(HelpTopic{"Second", "Second topic text.", {}});
    data.topics.push_back(HelpTopic{"Third", "Third topic text.", {}});
    data.indexOrder = {1, 2, 3};
    HelpSystem help;
    ASSERT_EQ(help.open(data, HelpPlace{}, HelpColours{}), kHelpOpened);
    onCheck([&] {
        auto [row, col] = find("the third");
        ASSERT_GT(row, 0);
        auto [plainRow, plainCol] = find("Plain");
        headless.click(plainRow, plainCol + 1);  // on plain text: nothing
        headless.click(row, col + 4);  // on "third": goes there
        type({kCheck, key::Backspace, kCheck, key::Esc});
    });
    onCheck([&] { EXPECT_NE(find("Third topic text.").first, 0); });
    onCheck([&] { EXPECT_NE(find("Plain words").first, 0); });
    type({kCheck});
    EXPECT_EQ(help.showTopic(1), HelpOutcome::Closed);
}
