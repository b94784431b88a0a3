#include "widgets/pick_list.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

#include "terminal/input_events.h"
#include "terminal/keyboard.h"

namespace kit {

namespace {

// The items of one pick, each asked for once: an item routine may have to read a file.
class ItemCache {
public:
    ItemCache(const PickItemText& itemText) : itemText_(itemText) {}
    const std::string& operator()(int index) {
        auto found = texts_.find(index);
        if (found == texts_.end()) found = texts_.emplace(index, itemText_ ? itemText_(index) : std::string()).first;
        return found->second;
    }

private:
    const PickItemText& itemText_;
    std::unordered_map<int, std::string> texts_;
};

struct Layout {
    WindowSpec window;
    int columns = 1;
    int columnWidth = 1;
    int visibleRows = 1;
};

Layout layOut(const PickListSpec& setup, int count, ItemCache& items) {
    Layout layout;
    const int fw = setup.frame == FrameKind::None ? 0 : 1;
    const int screenCols = screen().cols();
    int columns = std::max(1, setup.columns);
    int left = std::max(1, setup.left);
    int top = std::max(1, setup.top);
    int bottom = std::min(setup.bottom, screen().rows());
    int insideWidth = 0;
    int columnWidth = 0;
    if (setup.right > 0) {
        insideWidth = std::min(setup.right, screenCols) - left + 1 - 2 * fw;
        columnWidth = std::max(1, insideWidth / columns);
    } else {
        int itemWidth = setup.itemWidth;
        if (itemWidth <= 0)
            for (int i = 0; i < count; ++i) itemWidth = std::max(itemWidth, static_cast<int>(items(i).size()));
        columnWidth = std::max(1, itemWidth) + 2;  // a blank either side of the highlight's text
        const int room = screenCols - 2 * fw;
        while (columns > 1 && columns * columnWidth > room) --columns;
        columnWidth = std::min(columnWidth, room);
        insideWidth = std::max(columns * columnWidth, static_cast<int>(setup.header.size()) + 2);
        insideWidth = std::min(insideWidth, room);
        if (left + insideWidth + 2 * fw - 1 > screenCols) left = screenCols - insideWidth - 2 * fw + 1;
    }
    // No taller than the items need.
    const int rowsNeeded = (count + columns - 1) / columns;
    if (bottom - top + 1 - 2 * fw > rowsNeeded) bottom = top + rowsNeeded - 1 + 2 * fw;

    layout.window.left = left;
    layout.window.top = top;
    layout.window.right = left + insideWidth + 2 * fw - 1;
    layout.window.bottom = bottom;
    layout.window.frame = setup.frame;
    layout.window.clear = true;
    layout.window.saveContents = false;
    layout.window.bodyAttr = setup.colours.body;
    layout.window.frameAttr = setup.colours.frame;
    layout.window.headerAttr = setup.colours.header;
    layout.window.header = setup.header;
    layout.columns = columns;
    layout.columnWidth = columnWidth;
    layout.visibleRows = std::max(1, bottom - top + 1 - 2 * fw);
    return layout;
}

class Picker {
public:
    Picker(const PickListSpec& setup, int count, ItemCache& items, const Layout& layout, Window& window)
        : spec_(setup), count_(count), items_(items), layout_(layout), window_(window) {
        current_ = std::clamp(setup.startIndex, 0, count - 1);
        scrollToCurrent();
    }

    PickResult run() {
        // A click on an item picks it as Enter there would; the wheel moves the bar.
        InputTarget clicks([this](const InputEvent& event) { return keysFor(event); });
        for (;;) {
            draw();
            const KeyWord key = readKey();
            if (key == key::Enter || std::find(spec_.exitKeys.begin(), spec_.exitKeys.end(), key) != spec_.exitKeys.end())
                return {PickOutcome::Chosen, current_, key};
            if (key == key::Esc) return {PickOutcome::Escaped, current_, key};
            move(key);
        }
    }

    std::vector<KeyWord> keysFor(const InputEvent& event) const {
        if (event.isWheel()) {
            const KeyWord step = event.mouse.action == MouseEvent::Action::WheelDown ? key::Down : key::Up;
            return std::vector<KeyWord>(static_cast<size_t>(kWheelRows), step);
        }
        if (!event.isClick()) return {};
        const int row = event.mouse.row - window_.insideTop();
        const int col = event.mouse.col - window_.insideLeft();
        if (row < 0 || row >= layout_.visibleRows || col < 0 || event.mouse.col > window_.insideRight()) return {};
        const int column = col / layout_.columnWidth;
        if (column >= layout_.columns) return {};
        const int index = (topRow_ + row) * layout_.columns + column;
        if (index >= count_) return {};
        // The keys that bring the bar there, row by row and then along the row, then Enter.
        std::vector<KeyWord> keys;
        int at = current_;
        while (rowOf(at) < rowOf(index)) {
            keys.push_back(key::Down);
            at = at + layout_.columns < count_ ? at + layout_.columns : count_ - 1;
        }
        while (rowOf(at) > rowOf(index)) {
            keys.push_back(key::Up);
            at -= layout_.columns;
        }
        for (; at < index; ++at) keys.push_back(key::Right);
        for (; at > index; --at) keys.push_back(key::Left);
        keys.push_back(key::Enter);
        return keys;
    }

private:
    int rows() const { return (count_ + layout_.columns - 1) / layout_.columns; }
    int rowOf(int index) const { return index / layout_.columns; }

    void move(KeyWord key) {
        const int columns = layout_.columns;
        const int page = layout_.visibleRows * columns;
        switch (key) {
            case key::Up:
                if (current_ >= columns) current_ -= columns;
                break;
            case key::Down:
                if (current_ + columns < count_)
                    current_ += columns;
                else if (rowOf(current_) < rows() - 1)
                    current_ = count_ - 1;  // the last row is shorter
                break;
            case key::Left:
                if (current_ > 0) --current_;
                break;
            case key::Right:
                if (current_ + 1 < count_) ++current_;
                break;
            case key::PgUp: current_ = std::max(current_ - page, current_ % columns); break;
            case key::PgDn: current_ = std::min(current_ + page, count_ - 1); break;
            case key::Home:
            case key::CtrlHome:
            case key::CtrlPgUp: current_ = 0; break;
            case key::End:
            case key::CtrlEnd:
            case key::CtrlPgDn: current_ = count_ - 1; break;
            default: jumpToLetter(key); break;
        }
        scrollToCurrent();
    }

    // A typed character moves to the next item that starts with it.
    void jumpToLetter(KeyWord key) {
        if (isExtended(key) || charCode(key) <= ' ') return;
        const int wanted = std::toupper(charCode(key));
        for (int step = 1; step <= count_; ++step) {
            const int index = (current_ + step) % count_;
            const std::string& text = items_(index);
            const size_t first = text.find_first_not_of(' ');
            if (first != std::string::npos && std::toupper(static_cast<uint8_t>(text[first])) == wanted) {
                current_ = index;
                return;
            }
        }
    }

    void scrollToCurrent() {
        const int row = rowOf(current_);
        if (row < topRow_) topRow_ = row;
        if (row >= topRow_ + layout_.visibleRows) topRow_ = row - layout_.visibleRows + 1;
    }

    void draw() {
        for (int r = 0; r < layout_.visibleRows; ++r)
            for (int c = 0; c < layout_.columns; ++c) drawCell((topRow_ + r) * layout_.columns + c, r + 1, c);
        if (window_.frame() != FrameKind::None) {
            window_.drawFrame();
            if (!spec_.footer.empty()) {
                const int width = window_.right() - window_.left() + 1;
                const std::string_view footer =
                    std::string_view(spec_.footer).substr(0, static_cast<size_t>(std::max(0, width - 2)));
                screen().fastWrite(footer, window_.bottom(),
                                   window_.left() + (width - static_cast<int>(footer.size())) / 2, spec_.colours.info);
            }
            const int col = window_.right();
            if (topRow_ > 0) screen().put(window_.insideTop(), col, Cell{24, spec_.colours.info});
            if (topRow_ + layout_.visibleRows < rows()) screen().put(window_.insideBottom(), col, Cell{25, spec_.colours.info});
        }
    }

    void drawCell(int index, int row, int column) {
        const int width = layout_.columnWidth;
        std::string text;
        uint8_t attr = spec_.colours.body;
        if (index < count_) {
            text = " " + items_(index);
            if (index == current_)
                attr = spec_.colours.highlight;
            else if (spec_.isMarked && spec_.isMarked(index))
                attr = spec_.colours.marked;
        }
        text.resize(static_cast<size_t>(width), ' ');
        window_.write(text, row, column * width + 1, attr);
    }

    const PickListSpec& spec_;
    int count_;
    ItemCache& items_;
    const Layout& layout_;
    Window& window_;
    int current_ = 0;
    int topRow_ = 0;
};

}  // namespace

PickResult pickList(const PickItemText& itemText, int count, const PickListSpec& setup) {
    if (count <= 0) return {PickOutcome::Empty, 0, 0};
    ItemCache items(itemText);
    const Layout layout = layOut(setup, count, items);
    Window window;
    if (!window.make(layout.window) || !windows().display(window)) return {PickOutcome::NoMemory, 0, 0};
    struct CursorKeeper {
        CursorShape shape = screen().cursorShape();
        ~CursorKeeper() { screen().setCursorShape(shape); }
    } keeper;
    screen().hideCursor();
    PickResult result = Picker(setup, count, items, layout, window).run();
    windows().eraseDownTo(window);
    return result;
}

}  // namespace kit
