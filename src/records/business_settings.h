// The settings a business record gives the screen and the output, derived once from the record
// and kept for the parts that need them.
#pragma once
#include <cstdint>

#include "records/business_record.h"

namespace records {

struct BusinessSettings {
    int screenRows = 25;          // 25, 28, 43 or 50, or the terminal's clamped to 25..50
    bool monochrome = false;      // screen mode 0, or NO_COLOR set
    uint8_t outputDevice = kPrn;  // 0..6; a stored number outside that range is PRN
    uint8_t defaultSort = 2;      // 1..5; a stored number outside that range is 2 (last name)
    // The screen mode asked for more rows than the terminal has, so the terminal's rows are
    // used instead (as for mode 255); start-up says so once.
    bool screenRowsCut = false;
};

// The rows a screen mode asks for on a terminal of terminalRows rows.
int screenRowsForMode(uint8_t screenMode, int terminalRows);

// The settings of record on a terminal of terminalRows rows, NO_COLOR set or not. With
// keepScreenRows the rows (and their cut) stay as settings has them.
void deriveBusinessSettings(const BusinessRecord& record, int terminalRows, bool noColour, bool keepScreenRows,
                            BusinessSettings& settings);

}  // namespace records
