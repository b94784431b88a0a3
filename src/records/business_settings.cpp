#include "records/business_settings.h"

#include <algorithm>

namespace records {

namespace {
constexpr int kMinimumRows = 25, kMaximumRows = 50;
}  // namespace

int screenRowsForMode(uint8_t screenMode, int terminalRows) {
    switch (screenMode) {
        case 0: case 1: case 2: case 3: case 4: case 9: case 10: return 25;
        case 5: case 6: return 28;
        case 7: case 8: return 43;
        case 12: return 50;
        default: return std::clamp(terminalRows, kMinimumRows, kMaximumRows);
    }
}

void deriveBusinessSettings(const BusinessRecord& record, int terminalRows, bool noColour, bool keepScreenRows,
                            BusinessSettings& settings) {
    if (!keepScreenRows) {
        // A mode taller than the terminal would leave the program waiting for a larger window
        // that may never come, with the mode only undone by editing the file by hand.
        settings.screenRows = screenRowsForMode(record.screenMode, terminalRows);
        settings.screenRowsCut = settings.screenRows > terminalRows && terminalRows >= kMinimumRows;
        if (settings.screenRowsCut) settings.screenRows = std::clamp(terminalRows, kMinimumRows, kMaximumRows);
    }
    // Screen mode 0 is the monochrome text mode; a terminal user asks for it with NO_COLOR.
    settings.monochrome = record.screenMode == 0 || noColour;
    settings.outputDevice = record.outputDevice <= kCom3 ? record.outputDevice : uint8_t{kPrn};
    settings.defaultSort = record.defaultSort >= 1 && record.defaultSort <= 5 ? record.defaultSort : uint8_t{2};
}

}  // namespace records
