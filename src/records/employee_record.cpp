#include "records/employee_record.h"

#include <algorithm>
#include <cstdlib>

#include "records/record_bytes.h"
#include "kit/bytes.h"

namespace records {

namespace {

constexpr std::size_t kTimeFieldSize = timeutil::kTimeTextCapacity + 1;
constexpr std::size_t kReservedTextCapacity = 50;

namespace at {
// EmployeeRecord
constexpr std::size_t lastName = 0;
constexpr std::size_t firstName = 11;
constexpr std::size_t middleInitial = 22;
constexpr std::size_t fullName = 24;
constexpr std::size_t taxId = 49;
constexpr std::size_t socialSecurity = 56;
constexpr std::size_t address1 = 66;
constexpr std::size_t address2 = 87;
constexpr std::size_t city = 108;
constexpr std::size_t state = 121;
constexpr std::size_t zipCode = 124;
constexpr std::size_t phone = 135;
constexpr std::size_t employeeCode = 146;
constexpr std::size_t preferenceCode = 148;
constexpr std::size_t daysOff = 149;
constexpr std::size_t recordNumber = 157;
constexpr std::size_t availability = 161;  // day d, block b at 71 + 75 * d + 15 * b
constexpr std::size_t dayStride = kBlocksPerDay * kTimeBlockSize;
constexpr std::size_t dayTotals = 686;     // day d at 682 + 4 * d
constexpr std::size_t dateOfBirth = 714;
constexpr std::size_t reservedTime1 = 721;
constexpr std::size_t reservedTime2 = 728;
constexpr std::size_t reservedText = 735;
constexpr std::size_t versionTag = kEmployeeVersionTagOffset;
// TimeBlock
constexpr std::size_t blockStart = 0;
constexpr std::size_t blockEnd = 7;
constexpr std::size_t blockUsed = 14;
// KeyRecord
constexpr std::size_t keyName = 0;
constexpr std::size_t keySocialSecurity = 25;
constexpr std::size_t keyCode = 37;
constexpr std::size_t keyPreference = 39;
constexpr std::size_t keyRecordNumber = 40;
constexpr std::size_t keyDeleted = 44;
constexpr std::size_t keyFiller = 45;
}  // namespace at

static_assert(at::availability + kEmployeeDays * at::dayStride == at::dayTotals);
static_assert(at::reservedText + 1 + kReservedTextLength == at::versionTag);
static_assert(at::reservedText + 1 + kReservedTextCapacity == kEmployeeRecordSize);
static_assert(kTimeFieldSize * 2 + 1 == kTimeBlockSize);

std::size_t blockOffset(std::size_t dayIndex, std::size_t blockIndex) {
    return at::availability + at::dayStride * dayIndex + kTimeBlockSize * blockIndex;
}

}  // namespace

TimeBlockBytes encodeTimeBlock(const TimeBlock& block) {
    TimeBlockBytes bytes{};
    kit::putShortString(bytes, at::blockStart, block.start, timeutil::kTimeTextCapacity);
    kit::putShortString(bytes, at::blockEnd, block.end, timeutil::kTimeTextCapacity);
    kit::putU8(bytes, at::blockUsed, block.used);
    return bytes;
}

TimeBlock decodeTimeBlock(std::span<const uint8_t> source) {
    TimeBlockBytes bytes = zeroPadded<kTimeBlockSize>(source);
    TimeBlock block;
    block.start = kit::getShortString(bytes, at::blockStart, timeutil::kTimeTextCapacity);
    block.end = kit::getShortString(bytes, at::blockEnd, timeutil::kTimeTextCapacity);
    block.used = kit::getU8(bytes, at::blockUsed);
    // Earlier versions stored "any" typed in one half only, which no job time fits.
    makeAnyWholeDay(block);
    return block;
}

void makeAnyWholeDay(TimeBlock& block) {
    if (block.start != timeutil::kAny && block.end != timeutil::kAny) return;
    block.start = block.end = std::string(timeutil::kAny);
    block.used = 1;
}

EmployeeBytes encodeEmployeeRecord(const EmployeeRecord& record) {
    EmployeeBytes bytes{};
    std::span<uint8_t> out(bytes);
    kit::putShortString(out, at::lastName, record.lastName, kLastNameCapacity);
    kit::putShortString(out, at::firstName, record.firstName, kFirstNameCapacity);
    kit::putShortString(out, at::middleInitial, record.middleInitial, kMiddleInitialCapacity);
    kit::putShortString(out, at::fullName, record.fullName, kFullNameCapacity);
    kit::putShortString(out, at::taxId, record.taxId, kTaxIdCapacity);
    kit::putShortString(out, at::socialSecurity, record.socialSecurity, kSocialSecurityCapacity);
    kit::putShortString(out, at::address1, record.address1, kAddressCapacity);
    kit::putShortString(out, at::address2, record.address2, kAddressCapacity);
    kit::putShortString(out, at::city, record.city, kCityCapacity);
    kit::putShortString(out, at::state, record.state, kStateCapacity);
    kit::putShortString(out, at::zipCode, record.zipCode, kZipCodeCapacity);
    kit::putShortString(out, at::phone, record.phone, kPhoneCapacity);
    kit::putI16(out, at::employeeCode, record.employeeCode);
    kit::putU8(out, at::preferenceCode, record.preferenceCode);
    kit::putShortString(out, at::daysOff, record.daysOff, kDaysOffCapacity);
    kit::putI32(out, at::recordNumber, record.recordNumber);
    for (std::size_t d = 0; d < kEmployeeDays; ++d) {
        for (std::size_t b = 0; b < kBlocksPerDay; ++b) {
            putBytes(out, blockOffset(d, b), encodeTimeBlock(record.availability[d][b]));
        }
        kit::putI32(out, at::dayTotals + 4 * d, record.dayTotals[d]);
    }
    kit::putShortString(out, at::dateOfBirth, record.dateOfBirth, kDateOfBirthCapacity);
    kit::putShortString(out, at::reservedTime1, record.reservedTime1, timeutil::kTimeTextCapacity);
    kit::putShortString(out, at::reservedTime2, record.reservedTime2, timeutil::kTimeTextCapacity);
    // Capacity 46 rather than 50: the text must not run into the version tag after it.
    kit::putShortString(out, at::reservedText, record.reservedText, kReservedTextLength);
    putBytes(out, at::versionTag, record.versionTag);
    return bytes;
}

EmployeeRecord decodeEmployeeRecord(std::span<const uint8_t> source) {
    EmployeeBytes bytes = zeroPadded<kEmployeeRecordSize>(source);
    std::span<const uint8_t> in(bytes);
    EmployeeRecord record;
    record.lastName = kit::getShortString(in, at::lastName, kLastNameCapacity);
    record.firstName = kit::getShortString(in, at::firstName, kFirstNameCapacity);
    record.middleInitial = kit::getShortString(in, at::middleInitial, kMiddleInitialCapacity);
    record.fullName = kit::getShortString(in, at::fullName, kFullNameCapacity);
    record.taxId = kit::getShortString(in, at::taxId, kTaxIdCapacity);
    record.socialSecurity = kit::getShortString(in, at::socialSecurity, kSocialSecurityCapacity);
    record.address1 = kit::getShortString(in, at::address1, kAddressCapacity);
    record.address2 = kit::getShortString(in, at::address2, kAddressCapacity);
    record.city = kit::getShortString(in, at::city, kCityCapacity);
    record.state = kit::getShortString(in, at::state, kStateCapacity);
    record.zipCode = kit::getShortString(in, at::zipCode, kZipCodeCapacity);
    record.phone = kit::getShortString(in, at::phone, kPhoneCapacity);
    record.employeeCode = kit::getI16(in, at::employeeCode);
    record.preferenceCode = kit::getU8(in, at::preferenceCode);
    record.daysOff = kit::getShortString(in, at::daysOff, kDaysOffCapacity);
    record.recordNumber = kit::getI32(in, at::recordNumber);
    for (std::size_t d = 0; d < kEmployeeDays; ++d) {
        for (std::size_t b = 0; b < kBlocksPerDay; ++b) {
            record.availability[d][b] = decodeTimeBlock(in.subspan(blockOffset(d, b), kTimeBlockSize));
        }
        record.dayTotals[d] = kit::getI32(in, at::dayTotals + 4 * d);
    }
    record.dateOfBirth = kit::getShortString(in, at::dateOfBirth, kDateOfBirthCapacity);
    record.reservedTime1 = kit::getShortString(in, at::reservedTime1, timeutil::kTimeTextCapacity);
    record.reservedTime2 = kit::getShortString(in, at::reservedTime2, timeutil::kTimeTextCapacity);
    record.reservedText = kit::getShortString(in, at::reservedText, kReservedTextLength);
    getBytes(in, at::versionTag, record.versionTag);
    return record;
}

KeyBytes encodeKeyRecord(const KeyRecord& record) {
    KeyBytes bytes{};
    std::span<uint8_t> out(bytes);
    kit::putShortString(out, at::keyName, record.name, kFullNameCapacity);
    kit::putShortString(out, at::keySocialSecurity, record.socialSecurity, kKeySocialSecurityCapacity);
    kit::putI16(out, at::keyCode, record.code);
    kit::putU8(out, at::keyPreference, record.preference);
    kit::putI32(out, at::keyRecordNumber, record.recordNumber);
    kit::putU8(out, at::keyDeleted, record.deleted);
    kit::putShortString(out, at::keyFiller, record.filler, kKeyFillerCapacity);
    return bytes;
}

KeyRecord decodeKeyRecord(std::span<const uint8_t> source) {
    KeyBytes bytes = zeroPadded<kKeyRecordSize>(source);
    std::span<const uint8_t> in(bytes);
    KeyRecord record;
    record.name = kit::getShortString(in, at::keyName, kFullNameCapacity);
    record.socialSecurity = kit::getShortString(in, at::keySocialSecurity, kKeySocialSecurityCapacity);
    record.code = kit::getI16(in, at::keyCode);
    record.preference = kit::getU8(in, at::keyPreference);
    record.recordNumber = kit::getI32(in, at::keyRecordNumber);
    record.deleted = kit::getU8(in, at::keyDeleted);
    record.filler = kit::getShortString(in, at::keyFiller, kKeyFillerCapacity);
    return record;
}

bool hasCurrentVersion(const EmployeeRecord& record) {
    return std::equal(record.versionTag.begin(), record.versionTag.end(), kEmployeeVersionTag.begin(),
                      kEmployeeVersionTag.end());
}

bool hasCurrentEmployeeVersion(std::span<const uint8_t> employeeBytes) {
    if (employeeBytes.size() < kEmployeeRecordSize) return false;
    std::span<const uint8_t> tag = employeeBytes.subspan(at::versionTag, kEmployeeVersionTag.size());
    return std::equal(tag.begin(), tag.end(), kEmployeeVersionTag.begin(), kEmployeeVersionTag.end());
}

void blankReservedText(EmployeeRecord& record) { record.reservedText.assign(kReservedTextLength, ' '); }

void blankFiller(KeyRecord& record) { record.filler.assign(kKeyFillerCapacity, ' '); }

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

int16_t deletedCode(int16_t code) { return static_cast<int16_t>(-code - 2); }

int16_t restoredCode(int16_t code) { return static_cast<int16_t>(std::abs(code) - 2); }

// Applying either change twice would turn a code into another employee's code, so a key that
// already is in the wanted state stays as it is.
void markDeleted(KeyRecord& key) {
    if (key.deleted != 0) return;
    key.code = deletedCode(key.code);
    key.deleted = 1;
}

void markRestored(KeyRecord& key) {
    if (key.deleted == 0) return;
    key.code = restoredCode(key.code);
    key.deleted = 0;
}

}  // namespace records
