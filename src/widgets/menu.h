// Pull-down menus: a bar (or any menu) of items, each with a hot letter, a command code and a
// help line shown on the bottom screen row while it is highlighted; an item may open a
// submenu, and submenus nest. Submenus are windows on the window stack.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "terminal/keys.h"
#include "widgets/window.h"

namespace kit {

enum class MenuOrientation : uint8_t { Horizontal, Vertical };

// The kit's menu colour slots 1 to 6.
struct MenuColours {
    uint8_t frame = 0x07;         // slot 1
    uint8_t header = 0x07;        // slot 2
    uint8_t item = 0x07;          // slot 3
    uint8_t selected = 0x70;      // slot 4
    uint8_t hotLetter = 0x0F;     // slot 5
    uint8_t helpLine = 0x07;      // slot 6
};

class Menu;

struct MenuItem {
    std::string text;       // CP437
    int position = 1;       // column offset from the menu's left frame (horizontal), or row (vertical)
    int hotLetter = 1;      // 1-based position of the selection letter within text; 0 for none
    int code = 0;           // the command code the item returns
    std::string helpLine;   // written on the bottom screen row while highlighted
    std::unique_ptr<Menu> submenu;
};

// What a run of the menu gave: the chosen (or highlighted) item's code and the key that ended
// the choice (Enter, the hot letter's key, Esc, or one of the extra select keys).
struct MenuChoice {
    int code = 0;
    KeyWord key = 0;
    bool outOfMemory = false;  // a submenu window could not be shown
};

// Where an item is drawn on the screen.
struct MenuItemPlace {
    int row = 0, col = 0, width = 0;
};

class Menu {
public:
    // The menu's frame has its top-left corner at (left, top). right = 0 makes a vertical menu
    // as wide as its longest item and a horizontal one reach to the screen's last column.
    Menu(MenuOrientation orientation, int left, int top, int right = 0,
         FrameKind frame = FrameKind::Double, std::string header = {});

    // Adds an item; answers its index (0-based).
    int addItem(std::string text, int position, int hotLetter, int code, std::string helpLine);
    // Gives the item at index a submenu with its frame's top-left corner at (left, top).
    Menu& addSubmenu(int itemIndex, int left, int top,
                     MenuOrientation orientation = MenuOrientation::Vertical, int right = 0);

    // Colours for this menu and all its submenus.
    void setColours(const MenuColours& colours);
    // Keys with which run() returns at once with whatever item is highlighted.
    void setSelectKeys(std::vector<KeyWord> keys) { selectKeys_ = std::move(keys); }

    // Lets the user choose. The menu is drawn (this menu directly on the screen, where it stays
    // after the return with its highlighted item shown; submenus as windows). Every submenu
    // window opened during the run is erased again before run() returns, and the bottom row
    // is put back as it was. Each menu level remembers its highlighted item: the next run
    // starts on the bar with the same item highlighted, and a submenu opened again shows the
    // item it showed last. (Submenus are not reopened by themselves, so that typed and
    // recorded hot letters always mean the same.)
    MenuChoice run();
    // Draws this menu (not its submenus) with its highlighted item, without reading keys.
    void draw();
    // Kept for callers written against kits that leave submenus open: run() closes them itself.
    void closeSubmenus();

    int highlighted() const { return current_; }
    void setHighlighted(int index);
    MenuItemPlace itemPlace(int index) const;
    int itemCount() const { return static_cast<int>(items_.size()); }
    const MenuItem& item(int index) const { return items_.at(static_cast<size_t>(index)); }
    Menu* submenuOf(int index) const { return items_.at(static_cast<size_t>(index)).submenu.get(); }

    int left() const { return left_; }
    int top() const { return top_; }
    int right() const;
    int bottom() const;

private:
    void drawItem(int index, bool highlight);
    void showHelpLine() const;
    void moveHighlight(int delta);
    int findHotLetter(KeyWord key) const;
    bool openWindow();
    void closeWindow();
    bool isSelectKey(KeyWord key) const;

    MenuOrientation orientation_;
    int left_, top_, right_;
    FrameKind frame_;
    std::string header_;
    std::vector<MenuItem> items_;
    MenuColours colours_;
    std::vector<KeyWord> selectKeys_;
    Menu* parent_ = nullptr;
    int current_ = 0;
    Window window_;           // a submenu's window
};

}  // namespace kit
