// The help window: a table of topics (a title and a text each) shown one at a time in a
// scrolling framed window, with cross-references from one topic to another, and an index of
// the titled topics in a pick window.
//
// Topic texts are plain CP437 text. A '\n' ends a line; a longer line is wrapped at blanks to
// the window's width. A line starting with "- " is a list item: its continuation lines are
// indented by two. A line starting with two blanks is kept as written (cut at the width).
// A cross-reference is written {shown words|N}: the words are shown marked, and Enter on them
// opens topic N.
//
// Keys in a topic: Up, Down, PgUp, PgDn, Home, End scroll; Tab and Right select the next
// cross-reference, Shift-Tab and Left the previous one; Enter follows the selected one;
// Backspace goes back to the topic that was left by a cross-reference; Esc closes the window.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct HelpTopic {
    std::string title;    // empty: a topic the index does not list
    std::string text;
    std::string heading;  // the window's header when the title is empty ("Help" when both are)
};

struct HelpData {
    std::vector<HelpTopic> topics;     // topic n at index n - 1
    std::vector<uint16_t> indexOrder;  // the index lists these topics (those with a title), in order
};

// The eight help colours, in the order the program derives them.
struct HelpColours {
    uint8_t text = 0x71;
    uint8_t frame = 0x70;
    uint8_t title = 0x71;
    uint8_t reference = 0x70;          // a cross-reference
    uint8_t selectedReference = 0x1E;  // the selected cross-reference
    uint8_t indexItems = 0x1F;
    uint8_t indexFrame = 0x1E;
    uint8_t indexBar = 0x3F;
};

// Where the windows go: the topic window from column left, row top to row H - rowsBelow (H the
// screen's rows), width columns wide; the index in the same place with indexColumns columns.
struct HelpPlace {
    int left = 15;
    int top = 6;
    int rowsBelow = 4;
    int width = 50;
    int indexColumns = 2;
};

// Answers of HelpSystem::open.
constexpr int kHelpOpened = 0;
constexpr int kHelpNoTopics = 1;       // the table is empty
constexpr int kHelpBadReference = 2;   // a cross-reference names no topic of the table
constexpr int kHelpBadIndex = 3;       // the index order names no topic of the table
constexpr int kHelpBadPlace = 4;       // the window does not fit on the screen

enum class HelpOutcome : uint8_t {
    Closed,    // the user closed the window (or left the index with Esc)
    NoTopic,   // help is not open, or the number names no topic: nothing shown
    NoMemory,  // the window could not be made or shown
};

// One line of a laid-out text: its characters and, per character, the number of the
// cross-reference it belongs to (counted from 0 in the order they appear) or -1.
struct HelpLine {
    std::string text;
    std::vector<int> reference;
};

struct HelpPage {
    std::vector<HelpLine> lines;
    std::vector<uint16_t> targets;  // the topic of cross-reference n
};

// Lays a topic text out in lines of at most width characters, as described above.
HelpPage layOutHelpText(std::string_view text, int width);

class HelpSystem {
public:
    // Takes the help data, place and colours; an answer other than kHelpOpened leaves help
    // closed.
    int open(HelpData data, const HelpPlace& place, const HelpColours& colours);
    void close();
    bool isOpen() const { return open_; }
    void setColours(const HelpColours& colours) { colours_ = colours; }

    const HelpData& data() const { return data_; }
    bool hasTopic(int topic) const { return topic >= 1 && topic <= static_cast<int>(data_.topics.size()); }
    // The titled topics of the index order, as the index lists them.
    std::vector<uint16_t> indexTopics() const;

    // Shows the topic until the user closes the window.
    HelpOutcome showTopic(uint16_t topic);
    // Shows the index; Enter on a title shows that topic.
    HelpOutcome showIndex();

private:
    int bottom() const;
    HelpData data_;
    HelpPlace place_;
    HelpColours colours_;
    bool open_ = false;
};

HelpSystem& help();

}  // namespace kit
