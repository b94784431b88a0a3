// The employee database's two record layouts: the 786-byte EmployeeRecord of TERVA.EMP and the
// 60-byte KeyRecord of TERVA.KEY, with the rules for keys (deleted codes) and
// for the reserved text and filler the file operations blank.
//
// Days are numbered 1 (Monday) to 7 and time blocks 1 to 5; the arrays are indexed by
// number - 1, and the accessors take the numbers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "timeutil/times.h"

namespace records {

constexpr std::size_t kEmployeeRecordSize = 786;
constexpr std::size_t kKeyRecordSize = 60;
constexpr std::size_t kTimeBlockSize = 15;
constexpr std::string_view kEmployeeVersionTag = "2.0E";
constexpr std::size_t kEmployeeVersionTagOffset = 782;

constexpr int kBlocksPerDay = 5;
constexpr int kEmployeeDays = 7;

constexpr std::size_t kLastNameCapacity = 10;
constexpr std::size_t kFirstNameCapacity = 10;
constexpr std::size_t kMiddleInitialCapacity = 1;
constexpr std::size_t kFullNameCapacity = 24;
constexpr std::size_t kTaxIdCapacity = 6;
constexpr std::size_t kSocialSecurityCapacity = 9;
constexpr std::size_t kAddressCapacity = 20;
constexpr std::size_t kCityCapacity = 12;
constexpr std::size_t kStateCapacity = 2;
constexpr std::size_t kZipCodeCapacity = 10;
constexpr std::size_t kPhoneCapacity = 10;
constexpr std::size_t kDaysOffCapacity = 7;
constexpr std::size_t kDateOfBirthCapacity = 6;
// The reserved text has room for 50 characters, but characters 47 to 50 are the version tag;
// the text itself is always written as 46 blanks.
constexpr std::size_t kReservedTextLength = 46;
constexpr std::size_t kKeySocialSecurityCapacity = 11;
constexpr std::size_t kKeyFillerCapacity = 14;

constexpr int16_t kLowestEmployeeCode = 1;
constexpr int16_t kHighestEmployeeCode = 999;

struct TimeBlock {
    timeutil::TimeText start;  // clock time, "  Any " or "NONE"
    timeutil::TimeText end;
    uint8_t used = 0;          // 1 when neither start nor end is "NONE"
    bool operator==(const TimeBlock&) const = default;
};

struct EmployeeRecord {
    std::string lastName;              // 0
    std::string firstName;             // 11
    std::string middleInitial;         // 22
    std::string fullName;              // 24
    std::string taxId;                 // 49
    std::string socialSecurity;        // 56, digits without dashes
    std::string address1;              // 66
    std::string address2;              // 87
    std::string city;                  // 108
    std::string state;                 // 121
    std::string zipCode;               // 124
    std::string phone;                 // 135, digits as typed
    int16_t employeeCode = 0;          // 146
    uint8_t preferenceCode = 0;        // 148
    std::string daysOff;               // 149, day letters
    int32_t recordNumber = 0;          // 157, the record's own position in TERVA.EMP
    std::array<std::array<TimeBlock, kBlocksPerDay>, kEmployeeDays> availability;  // 161
    std::array<int32_t, kEmployeeDays> dayTotals{};  // 686, seconds per weekday
    std::string dateOfBirth;           // 714, six characters as typed
    timeutil::TimeText reservedTime1;  // 721
    timeutil::TimeText reservedTime2;  // 728
    std::string reservedText;          // 735, at most 46 characters (see kReservedTextLength)
    std::array<uint8_t, 4> versionTag{};  // 782, "2.0E", no length byte

    TimeBlock& block(int day, int number) {
        return availability.at(static_cast<std::size_t>(day - 1)).at(static_cast<std::size_t>(number - 1));
    }
    const TimeBlock& block(int day, int number) const {
        return availability.at(static_cast<std::size_t>(day - 1)).at(static_cast<std::size_t>(number - 1));
    }
    int32_t& dayTotal(int day) { return dayTotals.at(static_cast<std::size_t>(day - 1)); }
    int32_t dayTotal(int day) const { return dayTotals.at(static_cast<std::size_t>(day - 1)); }
    bool operator==(const EmployeeRecord&) const = default;
};

struct KeyRecord {
    std::string name;            // 0, copy of the full name
    std::string socialSecurity;  // 25
    int16_t code = 0;            // 37, -code - 2 while deleted
    uint8_t preference = 0;      // 39
    int32_t recordNumber = 0;    // 40, position of the employee's record in TERVA.EMP
    uint8_t deleted = 0;         // 44, 1 while deleted
    std::string filler;          // 45, 14 blanks
    bool operator==(const KeyRecord&) const = default;
};

using EmployeeBytes = std::array<uint8_t, kEmployeeRecordSize>;
using KeyBytes = std::array<uint8_t, kKeyRecordSize>;
using TimeBlockBytes = std::array<uint8_t, kTimeBlockSize>;

// A shorter buffer decodes as if zero-filled; longer ones are read up to the record size.
TimeBlockBytes encodeTimeBlock(const TimeBlock& block);
// A block that holds "  Any " in one half is read as "  Any " in both, in use.
TimeBlock decodeTimeBlock(std::span<const uint8_t> bytes);

// "  Any " means available all day, so a block that holds it in one half holds it in both and
// is in use, whatever the other half said; otherwise the block is left as it is.
void makeAnyWholeDay(TimeBlock& block);
// The reserved text is written with at most 46 characters, so that it never reaches the
// version tag behind it; a stored length above 46 is read as 46.
EmployeeBytes encodeEmployeeRecord(const EmployeeRecord& record);
EmployeeRecord decodeEmployeeRecord(std::span<const uint8_t> bytes);
// The same into a record where it is, for a reader that keeps many: every field is set.
void decodeEmployeeRecord(std::span<const uint8_t> bytes, EmployeeRecord& into);
KeyBytes encodeKeyRecord(const KeyRecord& record);
KeyRecord decodeKeyRecord(std::span<const uint8_t> bytes);

// True when the version tag reads "2.0E".
bool hasCurrentVersion(const EmployeeRecord& record);
// The version test on raw file bytes, as the start-up check makes it: bytes 782 to 785.
bool hasCurrentEmployeeVersion(std::span<const uint8_t> employeeBytes);

// What the employee file operations do on every read and write: the reserved text becomes 46
// blanks (the version tag stays), the key filler 14 blanks.
void blankReservedText(EmployeeRecord& record);
void blankFiller(KeyRecord& record);

// A record to enter a new employee into: every text empty, every block "NONE" to "NONE" and
// unused, totals 0, record number 0, both reserved times "  Any ", the reserved text blanked
// and the version tag "2.0E". The code is the caller's to choose.
EmployeeRecord newEmployeeRecord();

// The key of an employee: name = full name, social security number, code, preference, the
// given record number, not deleted, filler blanked.
KeyRecord keyForEmployee(const EmployeeRecord& employee, int32_t recordNumber);

// Deleting changes only the key: code becomes -code - 2 and deleted 1; restoring sets
// code = |code| - 2 and deleted 0. A key already in the wanted state is left as it is.
void markDeleted(KeyRecord& key);
void markRestored(KeyRecord& key);
int16_t deletedCode(int16_t code);
int16_t restoredCode(int16_t code);

}  // namespace records
