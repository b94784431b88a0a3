// Pick lists: a framed window of items in one or more columns, scrolled with the cursor keys,
// from which the user picks one with Enter or leaves with Esc.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "terminal/keys.h"
#include "widgets/window.h"

namespace kit {

struct PickColours {
    uint8_t body = 0x07;       // items
    uint8_t frame = 0x07;
    uint8_t header = 0x07;
    uint8_t highlight = 0x70;  // the bar on the current item
    uint8_t info = 0x07;       // notes on the frame: more above/below, the directory of a file picker
    uint8_t marked = 0x07;     // marked items: the directories of a file picker
};

// The text shown for item index (0-based), CP437.
using PickItemText = std::function<std::string(int index)>;

struct PickListSpec {
    // Window corners, frame included. right = 0: as wide as the items need (itemWidth, or the
    // longest item) times the columns, moved left or given fewer columns when the screen is
    // too narrow.
    int left = 1, top = 1, right = 0, bottom = 25;
    int columns = 1;
    int itemWidth = 0;          // characters of an item; 0: the column's width
    FrameKind frame = FrameKind::Double;
    PickColours colours;
    std::string header;
    std::string footer;         // centred in the bottom frame row, in the info colour
    int startIndex = 0;         // the item highlighted first
    std::vector<KeyWord> exitKeys;  // keys that end the pick like Enter, reported in key
    // Items for which this answers true are drawn in the marked colour.
    std::function<bool(int index)> isMarked;
};

enum class PickOutcome : uint8_t {
    Chosen,    // Enter (or an exit key) on an item
    Escaped,   // Esc
    Empty,     // no items: nothing shown
    NoMemory,  // the window could not be made or shown
};

struct PickResult {
    PickOutcome outcome = PickOutcome::Escaped;
    int index = 0;    // the highlighted item when the pick ended
    KeyWord key = 0;  // the key that ended it
};

// Shows the list, lets the user pick, and erases the window again.
PickResult pickList(const PickItemText& itemText, int count, const PickListSpec& setup);

}  // namespace kit
