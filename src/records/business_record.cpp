/*
 * Translates the business record between its in-memory struct and the fixed 1024-byte image. Both
 * directions use the same offset table and capacities, so a layout change must be made in the
 * table, the encoder and the decoder together. Decoding first brings its input to full size and
 * then fills each field, while encoding starts from a zeroed image and returns it by value. The
 * remaining functions work on a decoded record: they check its version, look up colours and closed
 * days, or hand out a pointer to a stored window position.
 */
#include "records/business_record.h"

#include <algorithm>

#include "records/record_bytes.h"
#include "kit/bytes.h"
#include "timeutil/days.h"

namespace records {

namespace {

// Field offsets of the 1024-byte record.
namespace at {
// A text field takes its capacity plus one length byte, which fixes the next offset: the name has
// 45 characters, so the start time begins at 0 + 45 + 1 = 46.
constexpr std::size_t businessName = 0;
constexpr std::size_t businessStart = 46;
constexpr std::size_t businessEnd = 53;
constexpr std::size_t closedDays = 60;
constexpr std::size_t explodingWindows = 63;
constexpr std::size_t windowShadows = 64;
constexpr std::size_t sound = 65;
constexpr std::size_t colourTable = 66;
constexpr std::size_t widePrint = 82;
constexpr std::size_t printerSetup = 83;
constexpr std::size_t screenMode = 339;
constexpr std::size_t preferenceWindow = 340;
constexpr std::size_t formWindow = 342;
constexpr std::size_t listWindow = 344;
constexpr std::size_t messageWindow = 346;
// Nine bytes, reaching up to defaultSort at 357.
constexpr std::size_t reserved348 = 348;
constexpr std::size_t defaultSort = 357;
constexpr std::size_t datePicture = 358;
constexpr std::size_t swapDrive = 367;
constexpr std::size_t preferenceDescriptions = 368;
// 25 characters and a length byte make 26. Level 0 starts at 368 and level 9 at 368 + 26 * 9 =
// 602, which ends exactly where outputDevice begins, at 628.
constexpr std::size_t preferenceDescriptionStride = kPreferenceDescriptionCapacity + 1;
constexpr std::size_t outputDevice = 628;
constexpr std::size_t exactPreferenceMatch = 629;
constexpr std::size_t timeDisplayMode = 630;
constexpr std::size_t reserved631 = 631;
// Three bytes, so the tag ends the record at 1021 + 3 = 1024.
constexpr std::size_t versionTag = 1021;
}  // namespace at

// A word of 0x0A05 gives row 5 and column 10.
WindowPosition getPosition(std::span<const uint8_t> bytes, std::size_t offset) {
    uint16_t word = kit::getU16(bytes, offset);
    return {static_cast<uint8_t>(word & 0xFF), static_cast<uint8_t>(word >> 8)};
}

// The inverse of getPosition: row 5 and column 10 give 5 | (10 << 8) = 0x0A05. Both operands are
// promoted to int, so the shift does not lose the column.
void putPosition(std::span<uint8_t> bytes, std::size_t offset, WindowPosition position) {
    kit::putU16(bytes, offset, static_cast<uint16_t>(position.topRow | (position.leftColumn << 8)));
}

// Shared by the const and the mutable accessor.
template <class Record>
auto positionOf(Record& record, int movedWindow) -> decltype(&record.listWindowPosition) {
    // The declared return type is a pointer to const when Record is const. It has to be spelled
    // out, because plain auto could not reconcile these pointers with the nullptr below.
    switch (movedWindow) {
        case kListWindow: return &record.listWindowPosition;
        case kFormWindow: return &record.formWindowPosition;
        case kMessageWindow: return &record.messageWindowPosition;
        case kPreferenceWindow: return &record.preferenceWindowPosition;
        // kNoMovedWindow ends here too, so callers must test the pointer before using it.
        default: return nullptr;
    }
}

}  // namespace

uint8_t BusinessRecord::colour(int role) const {
    // The check comes before the cast: role 0 would otherwise become a huge unsigned index. Role 1
    // reads index 0 and role 16 index 15.
    if (role < 1 || role > static_cast<int>(kColourRoleCount)) return 0;
    return colourTable[static_cast<std::size_t>(role - 1)];
}

BusinessBytes encodeBusinessRecord(const BusinessRecord& record) {
    BusinessBytes bytes{};
    std::span<uint8_t> out(bytes);
    kit::putShortString(out, at::businessName, record.businessName, kBusinessNameCapacity);
    kit::putShortString(out, at::businessStart, record.businessStart, timeutil::kTimeTextCapacity);
    kit::putShortString(out, at::businessEnd, record.businessEnd, timeutil::kTimeTextCapacity);
    kit::putShortString(out, at::closedDays, record.closedDays, kClosedDaysCapacity);
    kit::putU8(out, at::explodingWindows, record.explodingWindows);
    kit::putU8(out, at::windowShadows, record.windowShadows);
    kit::putU8(out, at::sound, record.sound);
    putBytes(out, at::colourTable, record.colourTable);
    kit::putU8(out, at::widePrint, record.widePrint);
    kit::putShortString(out, at::printerSetup, record.printerSetup, kPrinterSetupCapacity);
    kit::putU8(out, at::screenMode, record.screenMode);
    putPosition(out, at::preferenceWindow, record.preferenceWindowPosition);
    putPosition(out, at::formWindow, record.formWindowPosition);
    putPosition(out, at::listWindow, record.listWindowPosition);
    putPosition(out, at::messageWindow, record.messageWindowPosition);
    // Passed through untouched, so that saving a record does not wipe bytes whose meaning this
    // code does not interpret.
    putBytes(out, at::reserved348, record.reserved348);
    kit::putU8(out, at::defaultSort, record.defaultSort);
    kit::putShortString(out, at::datePicture, record.datePicture, kDatePictureCapacity);
    kit::putU8(out, at::swapDrive, record.swapDrive);
    for (std::size_t level = 0; level < kPreferenceLevelCount; ++level) {
        kit::putShortString(out, at::preferenceDescriptions + at::preferenceDescriptionStride * level,
                            record.preferenceDescriptions[level], kPreferenceDescriptionCapacity);
    }
    kit::putU8(out, at::outputDevice, record.outputDevice);
    kit::putU8(out, at::exactPreferenceMatch, record.exactPreferenceMatch);
    kit::putU8(out, at::timeDisplayMode, record.timeDisplayMode);
    putBytes(out, at::reserved631, record.reserved631);
    // Comes from the record, not from kBusinessVersionTag, so encoding a record with another tag
    // does not mark it as current.
    putBytes(out, at::versionTag, record.versionTag);
    return bytes;
}

BusinessRecord decodeBusinessRecord(std::span<const uint8_t> source) {
    // After padding, the fixed offsets below are within bounds whatever the length of source.
    BusinessBytes bytes = zeroPadded<kBusinessRecordSize>(source);
    std::span<const uint8_t> in(bytes);

    // The struct's defaults do not survive decoding. An empty source, for instance, gives
    // swapDrive 0 instead of the default blank.
    BusinessRecord record;
    record.businessName = kit::getShortString(in, at::businessName, kBusinessNameCapacity);
    record.businessStart = kit::getShortString(in, at::businessStart, timeutil::kTimeTextCapacity);
    record.businessEnd = kit::getShortString(in, at::businessEnd, timeutil::kTimeTextCapacity);
    record.closedDays = kit::getShortString(in, at::closedDays, kClosedDaysCapacity);
    record.explodingWindows = kit::getU8(in, at::explodingWindows);
    record.windowShadows = kit::getU8(in, at::windowShadows);
    record.sound = kit::getU8(in, at::sound);
    getBytes(in, at::colourTable, record.colourTable);
    record.widePrint = kit::getU8(in, at::widePrint);
    record.printerSetup = kit::getShortString(in, at::printerSetup, kPrinterSetupCapacity);
    record.screenMode = kit::getU8(in, at::screenMode);
    record.preferenceWindowPosition = getPosition(in, at::preferenceWindow);
    record.formWindowPosition = getPosition(in, at::formWindow);
    record.listWindowPosition = getPosition(in, at::listWindow);
    record.messageWindowPosition = getPosition(in, at::messageWindow);
    getBytes(in, at::reserved348, record.reserved348);
    record.defaultSort = kit::getU8(in, at::defaultSort);
    record.datePicture = kit::getShortString(in, at::datePicture, kDatePictureCapacity);
    record.swapDrive = kit::getU8(in, at::swapDrive);
    for (std::size_t level = 0; level < kPreferenceLevelCount; ++level) {
        record.preferenceDescriptions[level] = kit::getShortString(
            in, at::preferenceDescriptions + at::preferenceDescriptionStride * level, kPreferenceDescriptionCapacity);
    }
    record.outputDevice = kit::getU8(in, at::outputDevice);
    record.exactPreferenceMatch = kit::getU8(in, at::exactPreferenceMatch);
    record.timeDisplayMode = kit::getU8(in, at::timeDisplayMode);
    getBytes(in, at::reserved631, record.reserved631);
    getBytes(in, at::versionTag, record.versionTag);
    return record;
}

// Passing both end iterators makes the lengths count as well as the characters. A
// default-constructed record has three zero bytes as its tag and is therefore not current.
bool hasCurrentVersion(const BusinessRecord& record) {
    return std::equal(record.versionTag.begin(), record.versionTag.end(), kBusinessVersionTag.begin(),
                      kBusinessVersionTag.end());
}

bool isClosedDay(const BusinessRecord& record, int dayNumber) {
    return timeutil::dayInSet(dayNumber, record.closedDays);
}

// The pointer refers into record itself: a write through it changes the record directly, and it
// must not outlive the record. The stored bytes change only when the record is encoded again.
WindowPosition* windowPosition(BusinessRecord& record, int movedWindow) {
    return positionOf(record, movedWindow);
}

const WindowPosition* windowPosition(const BusinessRecord& record, int movedWindow) {
    return positionOf(record, movedWindow);
}

}  // namespace records
