/*
 * Lays out help texts with cross-references and shows them in a scrolling window. HelpSystem::open
 * checks the data before taking it over; showIndex lets the user pick a title and hands the topic
 * to showTopic, which makes the window and leaves the key loop to a TopicView. The view's load
 * turns the text into lines in which each character carries the number of its reference or -1, and
 * selection, clicks and colours work from those numbers. Topic numbers start at 1, reference
 * numbers at 0; page.targets leads from a reference to its topic.
 */
#include "widgets/help_window.h"

#include <algorithm>
#include <utility>

#include "terminal/input_events.h"
#include "terminal/keyboard.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "widgets/pick_list.h"
#include "widgets/run_state.h"
#include "widgets/window.h"

namespace kit {

namespace {

// One character of a text with the cross-reference it belongs to.
struct Mark {
    char ch;
    // Index into HelpPage::targets, or -1 for plain text.
    int reference;
};
using Word = std::vector<Mark>;

// Reads "{words|N}" at text[pos]; on success appends the words' characters and the target.
bool parseReference(std::string_view text, size_t& pos, std::vector<Mark>& out, HelpPage& page) {
    const size_t bar = text.find('|', pos + 1);
    const size_t close = text.find('}', pos + 1);
    // Refuses a missing bar or brace, a bar behind the brace, and empty words. Nothing is changed
    // until the last check has passed, so on false the caller can take the '{' as an ordinary
    // character.
    if (bar == std::string_view::npos || close == std::string_view::npos || bar > close || bar == pos + 1) return false;
    const std::string_view digits = text.substr(bar + 1, close - bar - 1);
    // Five digits keep value at 99999 or less, so it cannot overflow before the 16-bit check
    // below.
    if (digits.empty() || digits.size() > 5) return false;
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFF) return false;
    // As the first reference of a page, "{Saving|12}" puts 12 into targets and marks six
    // characters with 0; pos ends up behind the brace.
    const int number = static_cast<int>(page.targets.size());
    page.targets.push_back(static_cast<uint16_t>(value));
    for (size_t i = pos + 1; i < bar; ++i) out.push_back(Mark{text[i], number});
    pos = close + 1;
    return true;
}

// A source line's characters with the markup taken out.
std::vector<Mark> parseLine(std::string_view line, HelpPage& page) {
    std::vector<Mark> out;
    size_t pos = 0;
    while (pos < line.size()) {
        if (line[pos] == '{' && parseReference(line, pos, out, page)) continue;
        out.push_back(Mark{line[pos], -1});
        ++pos;
    }
    return out;
}

void addLine(HelpPage& page, const std::vector<Mark>& marks) {
    // text and reference grow together, so one index serves both; draw and keysFor depend on this.
    HelpLine line;
    for (const Mark& m : marks) {
        line.text.push_back(m.ch);
        line.reference.push_back(m.reference);
    }
    page.lines.push_back(std::move(line));
}

// Cuts a line kept as written into pieces of the width.
void addKeptLine(HelpPage& page, const std::vector<Mark>& marks, size_t width) {
    for (size_t start = 0; start < marks.size(); start += width)
        addLine(page, std::vector<Mark>(marks.begin() + static_cast<long>(start),
                                        marks.begin() + static_cast<long>(std::min(marks.size(), start + width))));
}

// Splits at blanks, so a run of them shrinks to one, then fills each line as far as it goes. With
// width 10, "- alpha beta" gives "- alpha" and "  beta": adding beta would need 7 + 1 + 4 = 12
// columns, and the new line starts with the indent of a list item.
void addWrappedLine(HelpPage& page, const std::vector<Mark>& marks, size_t width) {
    const bool listItem = marks.size() >= 2 && marks[0].ch == '-' && marks[1].ch == ' ';
    const size_t indent = listItem && width > 4 ? 2 : 0;
    std::vector<Word> words;
    Word word;
    for (const Mark& m : marks) {
        if (m.ch == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word.push_back(m);
        }
    }
    if (!word.empty()) words.push_back(std::move(word));

    std::vector<Mark> current;
    size_t lineStart = 0;  // the first line has no indent
    auto finishLine = [&] {
        addLine(page, current);
        current.assign(indent, Mark{' ', -1});
        // From here on a line holding only its indent counts as empty: it gets no blank before its
        // first word and is not added at the end.
        lineStart = indent;
    };
    for (const Word& w : words) {
        if (current.size() > lineStart) {
            if (current.size() + 1 + w.size() > width) {
                finishLine();
            } else {
                // The blank between two words of one cross-reference is part of it.
                const int ref = current.back().reference == w.front().reference ? w.front().reference : -1;
                current.push_back(Mark{' ', ref});
            }
        }
        // A word longer than a line is broken where the line ends.
        size_t taken = 0;
        // current is never longer than width, so the unsigned difference cannot wrap. At width 10
        // a word of 25 characters fills two lines and leaves 5; where the indent applies only 8
        // fit. The indent is used only above width 4, so there is room left on the new line.
        while (w.size() - taken > width - current.size()) {
            const size_t room = width - current.size();
            current.insert(current.end(), w.begin() + static_cast<long>(taken), w.begin() + static_cast<long>(taken + room));
            taken += room;
            finishLine();
        }
        current.insert(current.end(), w.begin() + static_cast<long>(taken), w.end());
    }
    // A source line without words still gives one empty line, which keeps the gaps between
    // paragraphs.
    if (words.empty() || current.size() > lineStart) addLine(page, current);
}

}  // namespace

HelpPage layOutHelpText(std::string_view text, int width) {
    HelpPage page;
    // At least one column, or the loop that cuts kept lines would never move on.
    const size_t w = static_cast<size_t>(std::max(1, width));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view source = text.substr(start, end - start);
        // "a\nb\n" gives two lines, not three. An empty text still gives a single blank line,
        // because start is 0.
        if (end == text.size() && source.empty() && start > 0) break;  // the text's final line end
        // References are read within one source line, so one that runs over a line end stays plain
        // text.
        const std::vector<Mark> marks = parseLine(source, page);
        if (source.size() >= 2 && source[0] == ' ' && source[1] == ' ')
            addKeptLine(page, marks, w);
        else
            addWrappedLine(page, marks, w);
        start = end + 1;
    }
    return page;
}

namespace {

// A std::string and not a literal, so that the header reference in load can bind to it without
// making a copy.
const std::string kUntitled = "Help";

// The window of one topic while it is shown: the laid-out page, the first line shown and the
// selected cross-reference.
class TopicView {
public:
    TopicView(const HelpSystem& help, Window& window, const HelpColours& colours)
        : help_(help), window_(window), colours_(colours) {}

    void run(uint16_t topic) {
        struct Place {
            uint16_t topic;
            int top;
            int selected;
        };
        std::vector<Place> history;
        load(topic);
        // A click on a cross-reference goes there as Enter on it would; the wheel scrolls.
        InputTarget clicks([this](const InputEvent& event) { return keysFor(event); });
        for (;;) {
            draw();
            const KeyWord key = readKey();
            switch (key) {
                case key::Esc: return;
                case key::Up: scrollTo(top_ - 1); break;
                case key::Down: scrollTo(top_ + 1); break;
                case key::PgUp: scrollTo(top_ - rows()); break;
                case key::PgDn: scrollTo(top_ + rows()); break;
                case key::Home:
                case key::CtrlHome:
                case key::CtrlPgUp: scrollTo(0); break;
                case key::End:
                case key::CtrlEnd:
                case key::CtrlPgDn: scrollTo(maxTop()); break;
                case key::Tab:
                case key::Right: select(+1); break;
                case key::ShiftTab:
                case key::Left: select(-1); break;
                case key::Enter:
                    if (selected_ >= 0 && help_.hasTopic(page_.targets[static_cast<size_t>(selected_)])) {
                        // Saved before load overwrites the topic, the first line and the
                        // selection. The hasTopic test comes first because load uses the number as
                        // an index without checking it.
                        history.push_back(Place{topic_, top_, selected_});
                        load(page_.targets[static_cast<size_t>(selected_)]);
                    }
                    break;
                case key::Backspace:
                    if (!history.empty()) {
                        const Place back = history.back();
                        history.pop_back();
                        load(back.topic);
                        // load has reset the first line and the selection, so the saved values go
                        // in afterwards.
                        top_ = std::clamp(back.top, 0, maxTop());
                        selected_ = back.selected;
                    }
                    break;
                default: break;
            }
        }
    }

private:
    std::vector<KeyWord> keysFor(const InputEvent& event) {
        if (event.isWheel()) {
            const KeyWord step = event.mouse.action == MouseEvent::Action::WheelDown ? key::Down : key::Up;
            return std::vector<KeyWord>(static_cast<size_t>(kWheelRows), step);
        }
        if (!event.isClick()) return {};
        const int r = event.mouse.row - window_.insideTop();
        // Takes off the one-column margin that draw leaves: with the inside starting at column 5,
        // a click in column 6 is character 0.
        const int i = event.mouse.col - window_.insideLeft() - 1;
        if (r < 0 || r >= rows() || i < 0 || top_ + r >= lineCount()) return {};
        const HelpLine& line = page_.lines[static_cast<size_t>(top_ + r)];
        if (i >= static_cast<int>(line.reference.size())) return {};
        const int ref = line.reference[static_cast<size_t>(i)];
        if (ref < 0) return {};
        // As many Tabs as select it (tried out on the view, then put back), then Enter.
        const int topBefore = top_, selectedBefore = selected_;
        std::vector<KeyWord> keys;
        // Tab goes round through the references, so the bound is enough for a full round and ends
        // the loop if ref is not met. A click on the reference already selected sends Enter alone.
        for (int n = 0; selected_ != ref && n <= referenceCount(); ++n) {
            select(+1);
            keys.push_back(key::Tab);
        }
        const bool reached = selected_ == ref;
        // select may also have scrolled. Both values are put back because run takes the same steps
        // itself when the keys arrive.
        top_ = topBefore;
        selected_ = selectedBefore;
        if (!reached) return {};
        keys.push_back(key::Enter);
        return keys;
    }

    int rows() const { return window_.insideHeight(); }
    // Leaves one blank column on each side of the text.
    int textWidth() const { return std::max(1, window_.insideWidth() - 2); }
    int lineCount() const { return static_cast<int>(page_.lines.size()); }
    int maxTop() const { return std::max(0, lineCount() - rows()); }
    int referenceCount() const { return static_cast<int>(page_.targets.size()); }

    void load(uint16_t topic) {
        topic_ = topic;
        const HelpTopic& t = help_.data().topics[topic - 1];
        page_ = layOutHelpText(t.text, textWidth());
        firstLine_.assign(page_.targets.size(), -1);
        lastLine_.assign(page_.targets.size(), -1);
        for (int l = 0; l < lineCount(); ++l)
            for (int ref : page_.lines[static_cast<size_t>(l)].reference)
                if (ref >= 0) {
                    if (firstLine_[static_cast<size_t>(ref)] < 0) firstLine_[static_cast<size_t>(ref)] = l;
                    lastLine_[static_cast<size_t>(ref)] = l;
                }
        top_ = 0;
        selected_ = -1;
        selectFirstVisible();
        const std::string& header = !t.title.empty() ? t.title : !t.heading.empty() ? t.heading : kUntitled;
        window_.setHeader(" " + header + " ");
    }

    bool visible(int ref) const {
        return ref >= 0 && lastLine_[static_cast<size_t>(ref)] >= top_ &&
               firstLine_[static_cast<size_t>(ref)] < top_ + rows();
    }

    void selectFirstVisible() {
        selected_ = -1;
        for (int ref = 0; ref < referenceCount(); ++ref)
            if (visible(ref)) {
                selected_ = ref;
                return;
            }
    }

    void scrollTo(int top) {
        top_ = std::clamp(top, 0, maxTop());
        // The selection stays while part of it shows; otherwise the first visible reference takes
        // over, or none.
        if (!visible(selected_)) selectFirstVisible();
    }

    void select(int step) {
        const int n = referenceCount();
        if (n == 0) return;
        if (selected_ < 0) {
            // The first one below the top of the window, going forward; the last above its
            // bottom, going back.
            selected_ = step > 0 ? 0 : n - 1;
            // If no reference fits, the wrapped-round value set above stays. Going back, the loop
            // runs to the end so that the last match wins.
            for (int ref = 0; ref < n; ++ref) {
                if (step > 0 && lastLine_[static_cast<size_t>(ref)] >= top_) {
                    selected_ = ref;
                    break;
                }
                if (step < 0 && firstLine_[static_cast<size_t>(ref)] < top_ + rows()) selected_ = ref;
            }
        } else {
            // Adding n keeps the sum from going negative: one step back from 0 among 3 gives (0 -
            // 1 + 3) % 3 = 2.
            selected_ = (selected_ + step + n) % n;
        }
        const int first = firstLine_[static_cast<size_t>(selected_)];
        const int last = lastLine_[static_cast<size_t>(selected_)];
        if (first < top_) top_ = first;
        if (last >= top_ + rows()) top_ = std::min(maxTop(), last - rows() + 1);
    }

    void draw() {
        Screen& s = screen();
        const int left = window_.insideLeft();
        for (int r = 0; r < rows(); ++r) {
            const int row = window_.insideTop() + r;
            // Blanked first, or the tail of a longer line shown before would remain.
            s.fill(row, left, row, window_.insideRight(), Cell{' ', colours_.text});
            const int l = top_ + r;
            if (l >= lineCount()) continue;
            const HelpLine& line = page_.lines[static_cast<size_t>(l)];
            for (size_t i = 0; i < line.text.size(); ++i) {
                const int ref = line.reference[i];
                const uint8_t attr = ref < 0 ? colours_.text
                                     : ref == selected_ ? colours_.selectedReference
                                                        : colours_.reference;
                s.put(row, left + 1 + static_cast<int>(i), Cell{static_cast<uint8_t>(line.text[i]), attr});
            }
        }
        // Drawn before the footer and the scroll marks, which lie on the frame and would be
        // overwritten.
        window_.drawFrame();
        const std::string_view footer = referenceCount() > 0 ? " Esc-Close  Tab-Select  Enter-Go  BkSp-Back "
                                                             : " Esc-Close  BkSp-Back ";
        // A footer too wide to leave the corners free is left out. The shorter one has 22
        // characters, so in a window 40 wide it starts (40 - 22) / 2 = 9 columns from the left
        // edge.
        const int width = window_.right() - window_.left() + 1;
        if (static_cast<int>(footer.size()) + 2 <= width)
            s.fastWrite(footer, window_.bottom(), window_.left() + (width - static_cast<int>(footer.size())) / 2,
                        colours_.frame);
        if (top_ > 0) s.put(window_.insideTop(), window_.right(), Cell{24, colours_.frame});
        if (top_ < maxTop()) s.put(window_.insideBottom(), window_.right(), Cell{25, colours_.frame});
    }

    const HelpSystem& help_;
    Window& window_;
    const HelpColours& colours_;
    HelpPage page_;
    std::vector<int> firstLine_, lastLine_;
    uint16_t topic_ = 0;
    int top_ = 0;
    int selected_ = -1;
};

// Puts the cursor's shape back when help closes.
struct CursorShapeKeeper {
    // Read when the object is made, so it has to be made before the cursor is hidden.
    CursorShape shape = screen().cursorShape();
    ~CursorShapeKeeper() { screen().setCursorShape(shape); }
};

}  // namespace

int HelpSystem::open(HelpData data, const HelpPlace& place, const HelpColours& colours) {
    // A failed open leaves help closed, even if it was open before.
    open_ = false;
    if (data.topics.empty()) return kHelpNoTopics;
    const int count = static_cast<int>(data.topics.size());
    for (const HelpTopic& topic : data.topics) {
        // This page only serves to collect the targets, which do not depend on the width. Checking
        // them here finds a bad reference before the user can follow it.
        const HelpPage page = layOutHelpText(topic.text, 1000);
        for (uint16_t target : page.targets)
            if (target < 1 || target > count) return kHelpBadReference;
    }
    for (uint16_t topic : data.indexOrder)
        if (topic < 1 || topic > count) return kHelpBadIndex;
    // The last column is left + width - 1, so left 10 and width 71 just fit on 80 columns. The
    // height is tested in showTopic, against the screen's rows at that time.
    if (place.left < 1 || place.top < 1 || place.width < 8 || place.left + place.width - 1 > screen().cols() ||
        place.indexColumns < 1)
        return kHelpBadPlace;
    data_ = std::move(data);
    place_ = place;
    colours_ = colours;
    open_ = true;
    return kHelpOpened;
}

void HelpSystem::close() {
    open_ = false;
    data_ = HelpData{};
}

// Worked out at each call, so it follows the screen's present height: 25 rows with 1 below give
// 24.
int HelpSystem::bottom() const { return screen().rows() - place_.rowsBelow; }

std::vector<uint16_t> HelpSystem::indexTopics() const {
    std::vector<uint16_t> listed;
    // A topic without a title has nothing to show in the index and is left out, though a reference
    // can still lead to it.
    for (uint16_t topic : data_.indexOrder)
        if (hasTopic(topic) && !data_.topics[topic - 1].title.empty()) listed.push_back(topic);
    return listed;
}

HelpOutcome HelpSystem::showTopic(uint16_t topic) {
    if (!open_ || !hasTopic(topic)) return HelpOutcome::NoTopic;
    WindowSpec setup;
    setup.left = place_.left;
    setup.top = place_.top;
    setup.right = place_.left + place_.width - 1;
    setup.bottom = bottom();
    setup.frame = FrameKind::Single;
    setup.bodyAttr = colours_.text;
    setup.frameAttr = colours_.frame;
    setup.headerAttr = colours_.title;
    // Too few rows for a frame and a line of text: nothing can be shown.
    if (setup.bottom - setup.top < 2) return HelpOutcome::NoMemory;
    Window window;
    if (!window.make(setup) || !windows().display(window)) return HelpOutcome::NoMemory;
    CursorShapeKeeper keeper;
    screen().hideCursor();
    TopicView(*this, window, colours_).run(topic);
    windows().eraseDownTo(window);
    return HelpOutcome::Closed;
}

HelpOutcome HelpSystem::showIndex() {
    if (!open_) return HelpOutcome::NoTopic;
    // Positions in the pick list are turned back into topic numbers through this list, as they
    // need not agree.
    const std::vector<uint16_t> listed = indexTopics();
    PickListSpec setup;
    setup.left = place_.left;
    setup.top = place_.top;
    setup.right = 0;
    setup.bottom = bottom();
    setup.columns = place_.indexColumns;
    setup.frame = FrameKind::Single;
    setup.colours = PickColours{colours_.indexItems, colours_.indexFrame, colours_.indexFrame,
                               colours_.indexBar,   colours_.indexFrame, colours_.indexItems};
    setup.header = " Topics ";
    const PickResult picked = pickList(
        [&](int index) { return data_.topics[listed[static_cast<size_t>(index)] - 1].title; },
        static_cast<int>(listed.size()), setup);
    switch (picked.outcome) {
        // The topic's outcome is the answer, so closing the topic does not lead back to the index.
        case PickOutcome::Chosen: return showTopic(listed[static_cast<size_t>(picked.index)]);
        case PickOutcome::Escaped: return HelpOutcome::Closed;
        case PickOutcome::Empty: return HelpOutcome::NoTopic;
        case PickOutcome::NoMemory: break;
    }
    return HelpOutcome::NoMemory;
}

HelpSystem& help() { return widgetState().help; }

}  // namespace kit
