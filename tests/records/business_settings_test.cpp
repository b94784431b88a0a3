// The settings a business record gives the screen.
#include <gtest/gtest.h>

#include "records/business_settings.h"

namespace {

TEST(BusinessSettings, ScreenModesGiveTheirRows) {
    struct Case {
        int mode, terminalRows, rows;
    };
    // Modes 0 to 10 and 12 give their rows regardless of the terminal's 40. Modes 13, 200 and 255
    // follow the terminal within 25 to 50: 33 stays, 60 becomes 50 and 20 becomes 25.
    for (Case c : {Case{0, 40, 25}, Case{1, 40, 25}, Case{2, 40, 25}, Case{3, 40, 25}, Case{4, 40, 25},
                   Case{9, 40, 25}, Case{10, 40, 25}, Case{5, 40, 28}, Case{6, 40, 28}, Case{7, 40, 43},
                   Case{8, 40, 43}, Case{12, 40, 50}, Case{11, 40, 40}, Case{13, 30, 30}, Case{255, 60, 50},
                   Case{255, 20, 25}, Case{200, 33, 33}}) {
        EXPECT_EQ(records::screenRowsForMode(static_cast<uint8_t>(c.mode), c.terminalRows), c.rows)
            << c.mode << " on " << c.terminalRows;
    }
}

TEST(BusinessSettings, DevicesAndSortOrdersOutsideTheirRangesTakeTheDefaults) {
    struct Case {
        uint8_t device, sort, wantedDevice, wantedSort;
    };
    // Each setting falls back by itself: device 9 becomes kPrn, and sort orders 0 and 6 become 2.
    // The last case keeps its device, kCom3, although its sort order is replaced.
    for (Case c : {Case{4, 5, 4, 5}, Case{9, 0, records::kPrn, 2}, Case{records::kCom3, 6, records::kCom3, 2}}) {
        records::BusinessRecord record;
        record.outputDevice = c.device;
        record.defaultSort = c.sort;
        records::BusinessSettings settings;
        records::deriveBusinessSettings(record, 25, false, false, settings);
        EXPECT_EQ(settings.outputDevice, c.wantedDevice) << int(c.device);
        EXPECT_EQ(settings.defaultSort, c.wantedSort) << int(c.sort);
    }
}

}  // namespace
