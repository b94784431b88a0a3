#include "widgets/menu.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "terminal/input_events.h"
#include "terminal/keyboard.h"

namespace kit {

namespace {
int frameWidthOf(FrameKind frame) { return frame == FrameKind::None ? 0 : 1; }
}  // namespace

Menu::Menu(MenuOrientation orientation, int left, int top, int right, FrameKind frame, std::string header)
    : orientation_(orientation), left_(left), top_(top), right_(right), frame_(frame), header_(std::move(header)) {}

int Menu::addItem(std::string text, int position, int hotLetter, int code, std::string helpLine) {
    MenuItem item;
    item.text = std::move(text);
    item.position = position;
    item.hotLetter = hotLetter;
    item.code = code;
    item.helpLine = std::move(helpLine);
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size()) - 1;
}

Menu& Menu::addSubmenu(int itemIndex, int left, int top, MenuOrientation orientation, int right) {
    MenuItem& item = items_.at(static_cast<size_t>(itemIndex));
    item.submenu = std::make_unique<Menu>(orientation, left, top, right, frame_);
    item.submenu->parent_ = this;
    item.submenu->colours_ = colours_;
    return *item.submenu;
}

void Menu::setColours(const MenuColours& colours) {
    colours_ = colours;
    for (MenuItem& item : items_)
        if (item.submenu) item.submenu->setColours(colours);
}

void Menu::setHighlighted(int index) {
    if (index >= 0 && index < itemCount()) current_ = index;
}

int Menu::right() const {
    if (right_ > 0) return right_;
    if (orientation_ == MenuOrientation::Horizontal) return screen().cols();
    size_t longest = 0;
    for (const MenuItem& item : items_) longest = std::max(longest, item.text.size());
    return left_ + 2 * frameWidthOf(frame_) + static_cast<int>(longest) - 1;
}

int Menu::bottom() const {
    const int fw = frameWidthOf(frame_);
    if (orientation_ == MenuOrientation::Horizontal) return top_ + 2 * fw;
    int last = 1;
    for (const MenuItem& item : items_) last = std::max(last, item.position);
    return top_ + last - 1 + 2 * fw;
}

MenuItemPlace Menu::itemPlace(int index) const {
    const MenuItem& item = items_.at(static_cast<size_t>(index));
    const int fw = frameWidthOf(frame_);
    if (orientation_ == MenuOrientation::Horizontal)
        return {top_ + fw, left_ + item.position - 1 + fw, static_cast<int>(item.text.size())};
    return {top_ + item.position - 1 + fw, left_ + fw, right() - left_ + 1 - 2 * fw};
}

void Menu::drawItem(int index, bool highlight) {
    const MenuItem& item = items_.at(static_cast<size_t>(index));
    const MenuItemPlace place = itemPlace(index);
    std::string text = item.text.substr(0, static_cast<size_t>(std::max(0, place.width)));
    text.resize(static_cast<size_t>(std::max(0, place.width)), ' ');
    screen().fastWrite(text, place.row, place.col, highlight ? colours_.selected : colours_.item);
    if (!highlight && item.hotLetter >= 1 && item.hotLetter <= static_cast<int>(text.size()))
        screen().changeAttribute(1, place.row, place.col + item.hotLetter - 1, colours_.hotLetter);
}

void Menu::draw() {
    if (!parent_) {
        // The root is drawn straight on the screen, where it stays between runs.
        const int fw = frameWidthOf(frame_);
        screen().fill(top_ + fw, left_ + fw, bottom() - fw, right() - fw, Cell{' ', colours_.item});
        kit::drawFrame(left_, top_, right(), bottom(), frame_, colours_.frame, header_, colours_.header);
    }
    for (int i = 0; i < itemCount(); ++i) drawItem(i, i == current_);
}

void Menu::showHelpLine() const {
    if (items_.empty()) return;
    std::string line = items_[static_cast<size_t>(current_)].helpLine;
    line.resize(static_cast<size_t>(screen().cols()), ' ');
    screen().fastWrite(line, screen().rows(), 1, colours_.helpLine);
}

void Menu::moveHighlight(int delta) {
    if (items_.empty()) return;
    drawItem(current_, false);
    current_ = (current_ + delta + itemCount()) % itemCount();
    drawItem(current_, true);
}

int Menu::findHotLetter(KeyWord key) const {
    const uint8_t ch = charCode(key);
    if (isExtended(key) || ch < 32) return -1;
    const int wanted = std::toupper(ch);
    for (int i = 0; i < itemCount(); ++i) {
        const MenuItem& item = items_[static_cast<size_t>(i)];
        if (item.hotLetter < 1 || item.hotLetter > static_cast<int>(item.text.size())) continue;
        if (std::toupper(static_cast<uint8_t>(item.text[static_cast<size_t>(item.hotLetter - 1)])) == wanted) return i;
    }
    return -1;
}

bool Menu::openWindow() {
    // Keep the submenu on the screen when its place would reach past an edge.
    const int width = right() - left_;
    const int height = bottom() - top_;
    if (right() > screen().cols()) {
        left_ = std::max(1, screen().cols() - width);
        if (right_ > 0) right_ = left_ + width;
    }
    if (bottom() > screen().rows()) top_ = std::max(1, screen().rows() - height);
    WindowSpec setup;
    setup.left = left_;
    setup.top = top_;
    setup.right = right();
    setup.bottom = bottom();
    setup.frame = frame_;
    setup.clear = true;
    setup.saveContents = false;
    setup.bodyAttr = colours_.item;
    setup.frameAttr = colours_.frame;
    setup.headerAttr = colours_.header;
    setup.header = header_;
    if (!window_.make(setup) || !windows().display(window_)) return false;
    screen().hideCursor();
    draw();
    return true;
}

void Menu::closeWindow() {
    if (window_.onStack()) windows().eraseDownTo(window_);
}

void Menu::closeSubmenus() {
    for (MenuItem& item : items_)
        if (item.submenu) {
            item.submenu->closeSubmenus();
            item.submenu->closeWindow();
        }
}

bool Menu::isSelectKey(KeyWord key) const {
    return std::find(selectKeys_.begin(), selectKeys_.end(), key) != selectKeys_.end();
}

MenuChoice Menu::run() {
    MenuChoice choice;
    if (items_.empty()) return choice;
    const int lastRow = screen().rows();
    const SavedRect bottomRow = screen().saveRect(lastRow, 1, lastRow, screen().cols());
    const CursorShape shape = screen().cursorShape();
    screen().hideCursor();
    draw();

    // The open menus, root first.
    std::vector<Menu*> open{this};
    auto openSubmenu = [&](Menu* owner) {
        Menu* child = owner->submenuOf(owner->current_);
        if (!child) return true;
        if (!child->openWindow()) return false;
        open.push_back(child);
        return true;
    };
    // The nearest horizontal menu in the open path, below the active one: the one that Left
    // and Right move on from inside its submenus.
    auto barLevel = [&]() -> int {
        for (int i = static_cast<int>(open.size()) - 2; i >= 0; --i)
            if (open[static_cast<size_t>(i)]->orientation_ == MenuOrientation::Horizontal) return i;
        return -1;
    };
    auto closeTo = [&](size_t level) {
        while (open.size() > level + 1) {
            open.back()->closeWindow();
            open.pop_back();
        }
    };
    // Also when a key handler leaves with the abort to the main menu.
    struct Cleanup {
        std::function<void()> run;
        ~Cleanup() { run(); }
    } cleanup{[&] {
        closeTo(0);
        screen().restoreRect(bottomRow);
        screen().setCursorShape(shape);
    }};

    // A click on an item of an open menu selects it: the keys that close the menus opened
    // from it, bring its highlight there and press Enter.
    InputTarget clicks([&](const InputEvent& event) -> std::vector<KeyWord> {
        if (!event.isClick()) return {};
        for (size_t level = open.size(); level-- > 0;) {
            const Menu* menu = open[level];
            for (int i = 0; i < menu->itemCount(); ++i) {
                const MenuItemPlace place = menu->itemPlace(i);
                if (event.mouse.row != place.row || event.mouse.col < place.col || event.mouse.col >= place.col + place.width)
                    continue;
                std::vector<KeyWord> keys(open.size() - 1 - level, key::Esc);
                const bool horizontal = menu->orientation_ == MenuOrientation::Horizontal;
                for (int at = menu->current_; at < i; ++at) keys.push_back(horizontal ? key::Right : key::Down);
                for (int at = menu->current_; at > i; --at) keys.push_back(horizontal ? key::Left : key::Up);
                keys.push_back(key::Enter);
                return keys;
            }
        }
        return {};
    });

    bool pulledDown = false;
    bool done = false;
    while (!done) {
        Menu* active = open.back();
        active->showHelpLine();
        const KeyWord key = readKey();
        const bool horizontal = active->orientation_ == MenuOrientation::Horizontal;
        const KeyWord prevKey = horizontal ? key::Left : key::Up;
        const KeyWord nextKey = horizontal ? key::Right : key::Down;
        const int bar = barLevel();

        if (isSelectKey(key)) {
            choice.code = active->items_[static_cast<size_t>(active->current_)].code;
            choice.key = key;
            break;
        }
        if (key == prevKey || key == nextKey) {
            active->moveHighlight(key == prevKey ? -1 : 1);
            if (horizontal && pulledDown && !openSubmenu(active)) choice.outOfMemory = done = true;
            continue;
        }
        if (!horizontal && bar >= 0 && (key == key::Left || key == key::Right)) {
            closeTo(static_cast<size_t>(bar));
            open.back()->moveHighlight(key == key::Left ? -1 : 1);
            if (!openSubmenu(open.back())) choice.outOfMemory = done = true;
            continue;
        }
        if (key == key::Home || key == key::End) {
            active->drawItem(active->current_, false);
            active->current_ = key == key::Home ? 0 : active->itemCount() - 1;
            active->drawItem(active->current_, true);
            continue;
        }
        if (key == key::Esc) {
            if (open.size() > 1) {
                closeTo(open.size() - 2);
                if (open.size() == 1) pulledDown = false;
                continue;
            }
            choice.code = active->items_[static_cast<size_t>(active->current_)].code;
            choice.key = key;
            break;
        }
        int pick = -1;
        if (key == key::Enter || (horizontal && key == key::Down)) {
            pick = active->current_;
        } else {
            pick = active->findHotLetter(key);
            if (pick >= 0 && pick != active->current_) {
                active->drawItem(active->current_, false);
                active->current_ = pick;
                active->drawItem(pick, true);
            }
        }
        if (pick < 0) continue;
        if (active->submenuOf(pick)) {
            if (!openSubmenu(active)) choice.outOfMemory = done = true;
            if (horizontal) pulledDown = true;
            continue;
        }
        if (key == key::Down) continue;  // Down opens submenus only
        choice.code = active->items_[static_cast<size_t>(pick)].code;
        choice.key = key;
        done = true;
    }
    return choice;
}

}  // namespace kit
