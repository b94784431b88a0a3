// A business record with a setting in every field a test reads back: colours, moved dialog
// positions, a date picture, a default sort.
#pragma once
#include "records/business_record.h"

namespace test_support {

inline records::BusinessRecord sampleBusiness() {
    records::BusinessRecord record;
    record.businessName = "Corner Cafe";
    record.colourTable = {0x17, 0x1E, 0x70, 0x30, 0x31, 0x1F, 0x34, 0x30,
                          0x4F, 0x1B, 0x70, 0x1F, 0x1E, 0x3F, 0x13, 0x1F};
    record.screenMode = 255;
    record.messageWindowPosition = {10, 18};
    record.listWindowPosition = {4, 22};
    record.formWindowPosition = {8, 14};
    record.preferenceWindowPosition = {6, 22};
    record.datePicture = "mm/dd/yy";
    record.defaultSort = 2;
    record.versionTag = {'2', '0', '0'};
    return record;
}

}  // namespace test_support
