/*
 * Maps employee records, their availability blocks and the matching key records to and from
 * fixed-size file bytes, and builds and alters them in memory. Each kind has one layout function
 * used for both directions, and the employee layout reuses the time block layout for every block.
 * A key repeats the employee's name, number and codes, so it has to be rebuilt or updated when
 * those change. Deletion is recorded in the key alone, as a flag together with a transformed code,
 * and the two must change together.
 */
#include "records/employee_record.h"

#include <algorithm>
#include <cstdlib>

#include "records/record_fields.h"

namespace records {

namespace {

constexpr std::size_t kReservedTextOffset = 735;
// The text area's full size in the file. Its last four bytes are shared with the version tag, so
// the layout uses the shorter kReservedTextLength.
constexpr std::size_t kReservedTextCapacity = 50;
constexpr std::size_t kAvailabilityOffset = 161;
constexpr std::size_t kDayTotalsOffset = 686;
constexpr std::size_t kAvailabilityDaySize = kBlocksPerDay * kTimeBlockSize;

// These checks tie the constants to the file's geometry, so a changed size fails to compile
// instead of shifting fields. The 525 bytes from 161 to 686 hold 35 blocks of 15 bytes; the
// reserved text starts at 735, its 46 characters end at the tag at 782, and 50 would end at 786,
// the record's end.
static_assert(kAvailabilityOffset + kEmployeeDays * kAvailabilityDaySize == kDayTotalsOffset);
static_assert(kReservedTextOffset + 1 + kReservedTextLength == kEmployeeVersionTagOffset);
static_assert(kReservedTextOffset + 1 + kReservedTextCapacity == kEmployeeRecordSize);
static_assert((timeutil::kTimeTextCapacity + 1) * 2 + 1 == kTimeBlockSize);

constexpr auto timeBlockLayout = [](auto fields, auto& block) {
    fields.time(0, block.start);
    fields.time(7, block.end);
    fields.number(14, block.used);
    // Earlier versions stored "any" typed in one half only, which no job time fits.
    fields.afterReading(block, makeAnyWholeDay);
};

// As in the key layout, a text field takes one byte more than its capacity, and the offsets are
// fixed by the file, so a capacity cannot grow without running into its neighbour.
constexpr auto employeeLayout = [](auto fields, auto& record) {
    fields.text(0, record.lastName, kLastNameCapacity);
    fields.text(11, record.firstName, kFirstNameCapacity);
    fields.text(22, record.middleInitial, kMiddleInitialCapacity);
    fields.text(24, record.fullName, kFullNameCapacity);
    fields.text(49, record.taxId, kTaxIdCapacity);
    fields.text(56, record.socialSecurity, kSocialSecurityCapacity);
    fields.text(66, record.address1, kAddressCapacity);
    fields.text(87, record.address2, kAddressCapacity);
    fields.text(108, record.city, kCityCapacity);
    fields.text(121, record.state, kStateCapacity);
    fields.text(124, record.zipCode, kZipCodeCapacity);
    fields.text(135, record.phone, kPhoneCapacity);
    fields.number(146, record.employeeCode);
    fields.number(148, record.preferenceCode);
    fields.text(149, record.daysOff, kDaysOffCapacity);
    fields.number(157, record.recordNumber);
    for (std::size_t d = 0; d < kEmployeeDays; ++d) {
        for (std::size_t b = 0; b < kBlocksPerDay; ++b) {
            // Days are the outer step and blocks the inner one. Inside the window the block's
            // offsets start again at 0: day 0, block 2 begins at 161 + 30 = 191.
            timeBlockLayout(fields.within(kAvailabilityOffset + kAvailabilityDaySize * d + kTimeBlockSize * b,
                                          kTimeBlockSize),
                            record.availability[d][b]);
        }
        // The totals are four bytes apart in an area of their own after all the blocks, so day 1
        // is at 690.
        fields.number(kDayTotalsOffset + 4 * d, record.dayTotals[d]);
    }
    fields.text(714, record.dateOfBirth, kDateOfBirthCapacity);
    fields.time(721, record.reservedTime1);
    fields.time(728, record.reservedTime2);
    // Capacity 46 rather than 50: the text must not run into the version tag after it.
    fields.text(kReservedTextOffset, record.reservedText, kReservedTextLength);
    fields.raw(kEmployeeVersionTagOffset, record.versionTag);
};

// The social security field is wider here than in the employee record: 11 characters fit between
// 25 and 37, against 9 there.
constexpr auto keyLayout = [](auto fields, auto& key) {
    fields.text(0, key.name, kFullNameCapacity);
    fields.text(25, key.socialSecurity, kKeySocialSecurityCapacity);
    fields.number(37, key.code);
    fields.number(39, key.preference);
    fields.number(40, key.recordNumber);
    fields.number(44, key.deleted);
    fields.text(45, key.filler, kKeyFillerCapacity);
};

}  // namespace

TimeBlockBytes encodeTimeBlock(const TimeBlock& block) { return encodeFields<kTimeBlockSize>(block, timeBlockLayout); }

TimeBlock decodeTimeBlock(std::span<const uint8_t> bytes) {
    return decodeFields<TimeBlock, kTimeBlockSize>(bytes, timeBlockLayout);
}

// One half being "any" is enough: "any" to "17:00" becomes "any" to "any" and counts as used.
// Blocks without "any" are untouched, and a second call changes nothing.
void makeAnyWholeDay(TimeBlock& block) {
    if (block.start != timeutil::kAny && block.end != timeutil::kAny) return;
    block.start = block.end = std::string(timeutil::kAny);
    block.used = 1;
}

EmployeeBytes encodeEmployeeRecord(const EmployeeRecord& record) {
    return encodeFields<kEmployeeRecordSize>(record, employeeLayout);
}

EmployeeRecord decodeEmployeeRecord(std::span<const uint8_t> bytes) {
    return decodeFields<EmployeeRecord, kEmployeeRecordSize>(bytes, employeeLayout);
}

void decodeEmployeeRecord(std::span<const uint8_t> bytes, EmployeeRecord& into) {
    decodeFieldsInto<kEmployeeRecordSize>(bytes, into, employeeLayout);
}

KeyBytes encodeKeyRecord(const KeyRecord& record) { return encodeFields<kKeyRecordSize>(record, keyLayout); }

KeyRecord decodeKeyRecord(std::span<const uint8_t> bytes) {
    return decodeFields<KeyRecord, kKeyRecordSize>(bytes, keyLayout);
}

bool hasCurrentVersion(const EmployeeRecord& record) {
    return std::equal(record.versionTag.begin(), record.versionTag.end(), kEmployeeVersionTag.begin(),
                      kEmployeeVersionTag.end());
}

// Looks at the raw bytes, so a record's version can be tested without decoding it. The size test
// must come first, since taking a subspan past the end is undefined.
bool hasCurrentEmployeeVersion(std::span<const uint8_t> employeeBytes) {
    if (employeeBytes.size() < kEmployeeRecordSize) return false;
    std::span<const uint8_t> tag = employeeBytes.subspan(kEmployeeVersionTagOffset, kEmployeeVersionTag.size());
    return std::equal(tag.begin(), tag.end(), kEmployeeVersionTag.begin(), kEmployeeVersionTag.end());
}

void blankReservedText(EmployeeRecord& record) { record.reservedText.assign(kReservedTextLength, ' '); }

void blankFiller(KeyRecord& record) { record.filler.assign(kKeyFillerCapacity, ' '); }

// Blocks start as "none" and unused, while the two reserved times start as "any". Names, codes and
// the record number keep the struct's defaults for the caller to fill in.
EmployeeRecord newEmployeeRecord() {
    EmployeeRecord record;
    for (auto& day : record.availability) {
        for (TimeBlock& block : day) block = {std::string(timeutil::kNone), std::string(timeutil::kNone), 0};
    }
    record.reservedTime1 = timeutil::kAny;
    record.reservedTime2 = timeutil::kAny;
    blankReservedText(record);
    std::copy(kEmployeeVersionTag.begin(), kEmployeeVersionTag.end(), record.versionTag.begin());
    return record;
}

// The record number comes from the argument, not from employee.recordNumber, so the caller must
// pass the one the key should point to.
KeyRecord keyForEmployee(const EmployeeRecord& employee, int32_t recordNumber) {
    KeyRecord key;
    key.name = employee.fullName;
    key.socialSecurity = employee.socialSecurity;
    key.code = employee.employeeCode;
    key.preference = employee.preferenceCode;
    key.recordNumber = recordNumber;
    key.deleted = 0;
    blankFiller(key);
    return key;
}

// Code 5 becomes -7 and 0 becomes -2, so a deleted code is negative and cannot match a live one
// that is zero or more.
int16_t deletedCode(int16_t code) { return static_cast<int16_t>(-code - 2); }

// Undoes deletedCode for codes from 0 to 32766: -7 gives 7 - 2 = 5.
int16_t restoredCode(int16_t code) { return static_cast<int16_t>(std::abs(code) - 2); }

// Applying either change twice would turn a code into another employee's code, so a key that
// already is in the wanted state stays as it is.
void markDeleted(KeyRecord& key) {
    // Without this test a second deletion would turn -7 back into 5 while the flag still said
    // deleted.
    if (key.deleted != 0) return;
    key.code = deletedCode(key.code);
    key.deleted = 1;
}

// Any non-zero flag counts as deleted. Restoring a live key with code 5 would give 3, hence the
// early return.
void markRestored(KeyRecord& key) {
    if (key.deleted == 0) return;
    key.code = restoredCode(key.code);
    key.deleted = 0;
}

}  // namespace records
