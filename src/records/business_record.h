// The business record: the one 1024-byte record of TERVA.BUS with the business name and hours,
// closed days, screen settings, window positions, printer set-up, date picture, preference
// level descriptions and the version tag.
//
// encode/decode are the only way between the struct and the file bytes. Byte-valued switches
// keep the stored byte (any non-zero is "on") and reserved areas keep their bytes, so a record
// read and written again is byte-identical except for unused bytes of text fields, which are
// written as zeros.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "timeutil/times.h"

namespace records {

constexpr std::size_t kBusinessRecordSize = 1024;
constexpr std::string_view kBusinessVersionTag = "200";

constexpr std::size_t kBusinessNameCapacity = 45;
constexpr std::size_t kClosedDaysCapacity = 2;
constexpr std::size_t kPrinterSetupCapacity = 255;
constexpr std::size_t kDatePictureCapacity = 8;
constexpr std::size_t kPreferenceDescriptionCapacity = 25;
constexpr std::size_t kColourRoleCount = 16;
constexpr std::size_t kPreferenceLevelCount = 10;
constexpr uint8_t kKeepScreenMode = 255;

// Output device numbers of the business record.
enum OutputDevice : uint8_t { kPrn = 0, kLpt1, kLpt2, kLpt3, kCom1, kCom2, kCom3 };

// A movable pop-up window's stored place: the low byte of the word is the top row, the high
// byte the left column.
struct WindowPosition {
    uint8_t topRow = 0;
    uint8_t leftColumn = 0;
    bool operator==(const WindowPosition&) const = default;
};

// Moved-window numbers, as saveBusinessRecord takes them. The dialogs pull a stored top row up
// at start-up where the window would not fit; the record keeps the stored value.
enum MovedWindow : int { kNoMovedWindow = 0, kListWindow = 1, kFormWindow = 2, kMessageWindow = 3, kPreferenceWindow = 4 };

struct BusinessRecord {
    std::string businessName;                    // 0
    timeutil::TimeText businessStart;            // 46
    timeutil::TimeText businessEnd;              // 53
    std::string closedDays;                      // 60, day letters
    uint8_t explodingWindows = 0;                // 63
    uint8_t windowShadows = 0;                   // 64
    uint8_t sound = 0;                           // 65
    std::array<uint8_t, kColourRoleCount> colourTable{};  // 66, role r at index r - 1
    uint8_t widePrint = 0;                       // 82
    std::string printerSetup;                    // 83
    uint8_t screenMode = 0;                      // 339
    WindowPosition preferenceWindowPosition;     // 340
    WindowPosition formWindowPosition;           // 342
    WindowPosition listWindowPosition;           // 344
    WindowPosition messageWindowPosition;        // 346
    std::array<uint8_t, 9> reserved348{};        // 348, kept as found
    uint8_t defaultSort = 0;                     // 357, 1..5
    std::string datePicture;                     // 358
    uint8_t swapDrive = ' ';                     // 367, a drive letter or a blank
    std::array<std::string, kPreferenceLevelCount> preferenceDescriptions;  // 368 + 26 * level
    uint8_t outputDevice = kPrn;                 // 628
    uint8_t exactPreferenceMatch = 0;            // 629
    uint8_t timeDisplayMode = 0;                 // 630
    std::array<uint8_t, 390> reserved631{};      // 631, kept as found
    std::array<uint8_t, 3> versionTag{};         // 1021, three characters, no length byte

    // The colour attribute of role 1..16; 0 for a role outside that range.
    uint8_t colour(int role) const;
    bool operator==(const BusinessRecord&) const = default;
};

using BusinessBytes = std::array<uint8_t, kBusinessRecordSize>;

BusinessBytes encodeBusinessRecord(const BusinessRecord& record);
// Decodes the first kBusinessRecordSize bytes; a shorter buffer reads as if zero-filled.
BusinessRecord decodeBusinessRecord(std::span<const uint8_t> bytes);

// True when the version tag reads "200".
bool hasCurrentVersion(const BusinessRecord& record);

// True when the weekday (day number 1 Monday .. 7 Sunday) has its letter among the closed days.
// Letters that are not day letters close nothing.
bool isClosedDay(const BusinessRecord& record, int dayNumber);

// The stored position of a moved window (kListWindow .. kPreferenceWindow); nullptr otherwise.
WindowPosition* windowPosition(BusinessRecord& record, int movedWindow);
const WindowPosition* windowPosition(const BusinessRecord& record, int movedWindow);

}  // namespace records
