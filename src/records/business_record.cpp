/*
 * Maps the business record to and from its 1024 file bytes and answers small questions about a
 * decoded record. One layout function lists the fields with their offsets, and both encoding and
 * decoding run it, so the two directions cannot drift apart. The field helpers it is given decide
 * whether bytes are read or written. The lookups for colours, closed days and window positions
 * work on the struct and never touch file bytes.
 */
#include "records/business_record.h"

#include <algorithm>

#include "records/record_fields.h"
#include "timeutil/days.h"

namespace records {

namespace {

// A moved window's place is one word: the low byte the top row, the high byte the left column.
constexpr auto windowPositionLayout = [](auto fields, auto& position) {
    fields.number(0, position.topRow);
    fields.number(1, position.leftColumn);
};

// Offsets are fixed by the file format. A text field takes its capacity plus one byte: the name at
// 0 with capacity 45 ends where the start time begins, at 46. A change to a capacity would
// therefore overlap or open a gap before the next field.
constexpr auto businessLayout = [](auto fields, auto& record) {
    fields.text(0, record.businessName, kBusinessNameCapacity);
    fields.time(46, record.businessStart);
    fields.time(53, record.businessEnd);
    fields.text(60, record.closedDays, kClosedDaysCapacity);
    fields.number(63, record.explodingWindows);
    fields.number(64, record.windowShadows);
    fields.number(65, record.sound);
    fields.raw(66, record.colourTable);
    fields.number(82, record.widePrint);
    fields.text(83, record.printerSetup, kPrinterSetupCapacity);
    fields.number(339, record.screenMode);
    // The windows lie in the file in a different order from their MovedWindow numbers, so a number
    // cannot be used to compute an offset.
    windowPositionLayout(fields.within(340, 2), record.preferenceWindowPosition);
    windowPositionLayout(fields.within(342, 2), record.formWindowPosition);
    windowPositionLayout(fields.within(344, 2), record.listWindowPosition);
    windowPositionLayout(fields.within(346, 2), record.messageWindowPosition);
    fields.raw(348, record.reserved348);
    fields.number(357, record.defaultSort);
    fields.text(358, record.datePicture, kDatePictureCapacity);
    fields.number(367, record.swapDrive);
    for (std::size_t level = 0; level < kPreferenceLevelCount; ++level) {
        // Each level takes 26 bytes: level 9 starts at 602 and ends just before the output device
        // at 628.
        fields.text(368 + (kPreferenceDescriptionCapacity + 1) * level, record.preferenceDescriptions[level],
                    kPreferenceDescriptionCapacity);
    }
    fields.number(628, record.outputDevice);
    fields.number(629, record.exactPreferenceMatch);
    fields.number(630, record.timeDisplayMode);
    fields.raw(631, record.reserved631);
    fields.raw(1021, record.versionTag);
};

// Shared by the const and the mutable accessor.
template <class Record>
auto positionOf(Record& record, int movedWindow) -> decltype(&record.listWindowPosition) {
    // The return type follows the constness of record, so a const record yields a pointer to
    // const. kNoMovedWindow and unknown numbers fall to nullptr, which callers must check for.
    switch (movedWindow) {
        case kListWindow: return &record.listWindowPosition;
        case kFormWindow: return &record.formWindowPosition;
        case kMessageWindow: return &record.messageWindowPosition;
        case kPreferenceWindow: return &record.preferenceWindowPosition;
        default: return nullptr;
    }
}

}  // namespace

// Roles count from 1 and the table from 0, so role 16 reads index 15. The range test comes before
// the cast, which would turn a negative index into a huge one.
uint8_t BusinessRecord::colour(int role) const {
    if (role < 1 || role > static_cast<int>(kColourRoleCount)) return 0;
    return colourTable[static_cast<std::size_t>(role - 1)];
}

BusinessBytes encodeBusinessRecord(const BusinessRecord& record) {
    return encodeFields<kBusinessRecordSize>(record, businessLayout);
}

BusinessRecord decodeBusinessRecord(std::span<const uint8_t> bytes) {
    return decodeFields<BusinessRecord, kBusinessRecordSize>(bytes, businessLayout);
}

bool hasCurrentVersion(const BusinessRecord& record) {
    return std::equal(record.versionTag.begin(), record.versionTag.end(), kBusinessVersionTag.begin(),
                      kBusinessVersionTag.end());
}

bool isClosedDay(const BusinessRecord& record, int dayNumber) {
    return timeutil::dayInSet(dayNumber, record.closedDays);
}

// The pointer leads into record itself: writing through it changes the record, and it must not
// outlive it.
WindowPosition* windowPosition(BusinessRecord& record, int movedWindow) {
    return positionOf(record, movedWindow);
}

const WindowPosition* windowPosition(const BusinessRecord& record, int movedWindow) {
    return positionOf(record, movedWindow);
}

}  // namespace records
