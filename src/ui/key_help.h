// The key-help line at the bottom of the screen: one variant for Alt held, one for Ctrl held
// and one for neither, each a line of key names with explanations written over it.
#pragma once
#include <string>
#include <vector>

namespace ui {

enum KeyHelpVariant { kAltVariant = 0, kCtrlVariant = 1, kPlainVariant = 2, kNoVariantYet = 4 };

struct PlacedText {
    std::string text;  // CP437
    int column;        // 1-based
};

struct KeyHelpLine {
    std::vector<PlacedText> keys;
    std::vector<PlacedText> explanations;
};

struct KeyHelpTable {
    KeyHelpLine variants[3];  // indexed by KeyHelpVariant 0..2
};

const KeyHelpTable& scheduleKeyHelp();
const KeyHelpTable& employeeKeyHelp();
const KeyHelpTable& jobKeyHelp();

// Draws one variant on the screen's last row: the key names across the whole width in the key
// colour, then the explanations in colour role 8.
void paintKeyHelp(const KeyHelpTable& table, int variant);

// The variant the shift state asks for: Alt before Ctrl before none.
int keyHelpVariantFor(unsigned shiftState);

}  // namespace ui
