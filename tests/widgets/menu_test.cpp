#include <gtest/gtest.h>

#include <memory>

#include "widgets/menu.h"
#include "window_fixture.h"

using namespace kit;

namespace {

constexpr MenuColours kColours{0x1B, 0x1C, 0x1F, 0x70, 0x1E, 0x4F};

// A part of the program's main menu: a bar with two submenus, one of them with a nested one.
std::unique_ptr<Menu> buildMenu() {
    auto bar = std::make_unique<Menu>(MenuOrientation::Horizontal, 1, 1);
    const int employees = bar->addItem("Employees", 2, 1, 1, "Employees help");
    const int view = bar->addItem("Change view ", 14, 1, 2, "View help");
    bar->addItem("Load new location", 28, 1, 3, "Load help");
    bar->addItem("Quit", 74, 1, 6, "Quit help");
    Menu& emp = bar->addSubmenu(employees, 2, 4);
    emp.addItem("Add a new employee", 1, 1, 7, "Add ONE new employee.");
    emp.addItem("Add a few employees", 2, 7, 8, "Add a number of new employees");
    emp.addItem("Edit a employee", 3, 1, 9, "Edit help");
    const int sort = emp.addItem("Sort employee file", 4, 1, 0, "Sort help");
    Menu& sortMenu = emp.addSubmenu(sort, 6, 8);
    sortMenu.addItem("sort by First name", 1, 9, 22, "First help");
    sortMenu.addItem("sort by Last name", 2, 9, 23, "Last help");
    Menu& viewMenu = bar->addSubmenu(view, 14, 4);
    viewMenu.addItem("Schedule view   <Alt-S>", 1, 1, 11, "Schedule help");
    viewMenu.addItem("Employee view   <Alt-E>", 2, 1, 12, "Employee help");
    bar->setColours(kColours);
    bar->setSelectKeys({key::Tab, key::Alt('x'), key::F(9)});
    return bar;
}

KeyWord ch(char c) { return charKey(static_cast<uint8_t>(c)); }

}  // namespace

class MenuTest : public WindowFixture {
protected:
    std::unique_ptr<Menu> menu = buildMenu();
    std::string bottomRow() { return screen().rowText(25); }
};

TEST_F(MenuTest, KeysChooseTheRightItem) {
    struct Case {
        const char* what;
        std::vector<KeyWord> keys;
        int code;
        KeyWord exitKey;
    };
    const std::vector<Case> cases = {
        {"hot letter of a bar item without submenu", {ch('l')}, 3, ch('l')},
        {"upper-case hot letter", {ch('Q')}, 6, ch('Q')},
        {"hot letters through two submenus", {ch('e'), ch('s'), ch('L')}, 23, ch('L')},
        {"hot letter in the middle of the text", {ch('E'), ch('f')}, 8, ch('f')},
        {"Enter opens, Down moves, Enter chooses", {key::Enter, key::Down, key::Down, key::Enter}, 9, key::Enter},
        {"Down opens a submenu", {key::Down, key::Enter}, 7, key::Enter},
        {"Up wraps to the last item", {key::Enter, key::Up, key::Enter, key::Enter}, 22, key::Enter},
        {"Right across open submenus", {ch('E'), key::Right, key::Down, key::Enter}, 12, key::Enter},
        {"Left from a nested submenu goes along the bar", {ch('E'), ch('S'), key::Left, key::Enter}, 6, key::Enter},
        {"Right on the bar, then Enter", {key::Right, key::Right, key::Enter}, 3, key::Enter},
        {"Left wraps on the bar", {key::Left, key::Enter}, 6, key::Enter},
        {"Esc closes one submenu at a time", {ch('E'), ch('S'), key::Esc, key::Esc, key::Right, key::Enter, key::Enter}, 11,
         key::Enter},
        {"Esc on the bar leaves with Esc", {key::Right, key::Right, key::Esc}, 3, key::Esc},
        {"End and Home in a submenu", {ch('E'), key::End, key::Home, key::Down, key::Enter}, 8, key::Enter},
        {"a key that means nothing is ignored", {ch('z'), key::F(5), ch('q')}, 6, ch('q')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        menu = buildMenu();
        type(c.keys);
        const MenuChoice choice = menu->run();
        EXPECT_EQ(choice.code, c.code);
        EXPECT_EQ(choice.key, c.exitKey);
        EXPECT_FALSE(choice.outOfMemory);
        EXPECT_EQ(headless.pendingKeys(), 0u) << "the menu returned before its last key";
        EXPECT_EQ(windows().count(), 0) << "submenu windows are closed on return";
    }
}

TEST_F(MenuTest, ExtraSelectKeysReturnAtOnceWithTheHighlightedItem) {
    type({ch('E'), key::Down, key::Down, key::Tab, ch('q')});
    MenuChoice choice = menu->run();
    EXPECT_EQ(choice.code, 9);
    EXPECT_EQ(choice.key, key::Tab);
    EXPECT_EQ(headless.pendingKeys(), 1u);
    EXPECT_EQ(windows().count(), 0);
    EXPECT_EQ(menu->run().code, 6);
    // On the bar: the bar item's own code.
    type({key::Home, key::Right, key::Alt('x')});
    choice = menu->run();
    EXPECT_EQ(choice.code, 2);
    EXPECT_EQ(choice.key, key::Alt('x'));
}

TEST_F(MenuTest, HelpLineOfTheHighlightedItemIsOnTheBottomRow) {
    const std::string before = bottomRow();
    onCheck([&] {
        EXPECT_EQ(bottomRow(), "Employees help" + std::string(66, ' '));
        EXPECT_EQ(screen().get(25, 1).attr, kColours.helpLine);
        EXPECT_EQ(screen().get(25, 80).attr, kColours.helpLine);
    });
    onCheck([&] { EXPECT_EQ(bottomRow().substr(0, 10), "View help "); });
    onCheck([&] { EXPECT_EQ(bottomRow().substr(0, 14), "Schedule help "); });
    onCheck([&] { EXPECT_EQ(bottomRow().substr(0, 14), "Employee help "); });
    type({kCheck, key::Right, kCheck, key::Enter, kCheck, key::Down, kCheck, key::Esc, key::Esc});
    menu->run();
    EXPECT_EQ(bottomRow(), before) << "the bottom row is put back on return";
}

TEST_F(MenuTest, ItemsShowTheirHotLettersAndTheHighlight) {
    onCheck([&] {
        // The bar: a double frame from column 1, row 1, items at their offsets on row 2.
        EXPECT_EQ(screen().get(1, 1).ch, 201);
        EXPECT_EQ(screen().get(1, 80).ch, 187);
        EXPECT_EQ(screen().get(3, 1).ch, 200);
        EXPECT_EQ(screen().get(1, 1).attr, kColours.frame);
        EXPECT_EQ(screen().rowText(2, 3, 9), "Employees");
        EXPECT_EQ(screen().rowText(2, 15, 11), "Change view");
        EXPECT_EQ(screen().rowText(2, 75, 4), "Quit");
        EXPECT_EQ(screen().get(2, 15).attr, kColours.selected);   // highlighted: all one colour
        EXPECT_EQ(screen().get(2, 16).attr, kColours.selected);
        EXPECT_EQ(screen().get(2, 3).attr, kColours.hotLetter);   // "E" of Employees
        EXPECT_EQ(screen().get(2, 4).attr, kColours.item);
        // The open submenu: its frame at column 14, row 4, its items inside.
        EXPECT_EQ(screen().get(4, 14).ch, 201);
        EXPECT_EQ(screen().rowText(5, 15, 23), "Schedule view   <Alt-S>");
        EXPECT_EQ(screen().get(5, 15).attr, kColours.selected);
        EXPECT_EQ(screen().get(6, 15).attr, kColours.hotLetter);
        EXPECT_EQ(screen().get(6, 16).attr, kColours.item);
        EXPECT_EQ(screen().get(7, 14).ch, 200);
        EXPECT_EQ(windows().count(), 1);
    });
    onCheck([&] {
        // "Add a few employees": the seventh letter is the hot one.
        EXPECT_EQ(screen().rowText(6, 3, 19), "Add a few employees");
        EXPECT_EQ(screen().get(6, 9).attr, kColours.hotLetter);
        EXPECT_EQ(screen().get(6, 3).attr, kColours.item);
    });
    type({key::Right, key::Enter, kCheck, key::Esc, key::Left, key::Enter, kCheck, key::Esc, key::Esc});
    menu->run();
}

TEST_F(MenuTest, SubmenusCloseAndTheScreenUnderThemComesBack) {
    const auto original = snapshot();
    type({ch('E'), ch('S'), key::Tab});
    menu->run();
    // Everything but the bar's rows is as before.
    const auto after = snapshot();
    for (size_t i = 3 * 80; i < after.size(); ++i) ASSERT_EQ(after[i], original[i]) << "cell " << i;
    menu->closeSubmenus();  // harmless: nothing is left open
    EXPECT_EQ(windows().count(), 0);
}

TEST_F(MenuTest, TheHighlightedPositionIsRememberedBetweenRuns) {
    type({key::Right, key::Right, key::Tab});
    menu->run();
    EXPECT_EQ(menu->highlighted(), 2);
    EXPECT_EQ(screen().get(2, 29).attr, kColours.selected) << "the bar keeps showing its highlight";
    type({key::Enter});
    EXPECT_EQ(menu->run().code, 3);
    // In a submenu too: the next time it opens on the item it showed last.
    type({ch('E'), key::Down, key::Down, key::Esc, key::Enter, key::Enter});
    EXPECT_EQ(menu->run().code, 9);
    type({key::Enter, key::Enter});
    EXPECT_EQ(menu->run().code, 9);
}

TEST_F(MenuTest, ItemPlacesForCallersThatRecolourTheBar) {
    const MenuItemPlace place = menu->itemPlace(1);
    EXPECT_EQ(place.row, 2);
    EXPECT_EQ(place.col, 15);
    EXPECT_EQ(place.width, 12);
    const MenuItemPlace sub = menu->submenuOf(0)->itemPlace(2);
    EXPECT_EQ(sub.row, 7);
    EXPECT_EQ(sub.col, 3);
    EXPECT_EQ(sub.width, 19);
    EXPECT_EQ(menu->submenuOf(0)->right(), 22);
    EXPECT_EQ(menu->submenuOf(0)->bottom(), 9);
}

TEST_F(MenuTest, ASubmenuThatCannotBeShownReportsOutOfMemory) {
    Menu bar(MenuOrientation::Horizontal, 1, 1);
    const int tall = bar.addItem("Tall", 2, 1, 1, "");
    Menu& sub = bar.addSubmenu(tall, 2, 4);
    for (int i = 1; i <= 30; ++i) sub.addItem("item", i, 0, 100 + i, "");
    type({key::Enter});
    const MenuChoice choice = bar.run();
    EXPECT_TRUE(choice.outOfMemory);
    EXPECT_EQ(windows().count(), 0);
}

TEST_F(MenuTest, SubmenusReachingPastTheScreenEdgeAreMovedOntoIt) {
    Menu bar(MenuOrientation::Horizontal, 1, 1);
    const int right = bar.addItem("Right", 74, 1, 1, "");
    Menu& sub = bar.addSubmenu(right, 74, 4);
    sub.addItem("a long item text here", 1, 1, 5, "");
    onCheck([&] {
        ASSERT_NE(topWindow(), nullptr);
        EXPECT_EQ(topWindow()->right(), 80);
        EXPECT_EQ(screen().rowText(5, 59, 21), "a long item text here");
    });
    type({key::Enter, kCheck, key::Enter});
    EXPECT_EQ(bar.run().code, 5);
}
