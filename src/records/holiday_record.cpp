/*
 * Turns holiday keys into their two-byte stored form and back, singly or as a whole file's
 * content, and works out the key of a calendar day. The key functions feed each other: a weekday
 * of a week becomes a date number, that gives a month and day, and these are placed in 1900, so a
 * day has the same key whatever year it came from.
 */
#include "records/holiday_record.h"

#include "records/record_fields.h"
#include "timeutil/dates.h"

namespace records {

namespace {
constexpr auto holidayLayout = [](auto fields, auto& key) { fields.number(0, key); };
}  // namespace

HolidayBytes encodeHolidayKey(HolidayKey key) { return encodeFields<kHolidayRecordSize>(key, holidayLayout); }

HolidayKey decodeHolidayKey(std::span<const uint8_t> bytes) {
    return decodeFields<HolidayKey, kHolidayRecordSize>(bytes, holidayLayout);
}

std::vector<HolidayKey> decodeHolidayFile(std::span<const uint8_t> bytes) {
    std::vector<HolidayKey> keys;
    keys.reserve(bytes.size() / kHolidayRecordSize);
    // The bound lets in whole records only: five bytes give the records at 0 and 2, and the fifth
    // byte is passed over.
    for (std::size_t offset = 0; offset + kHolidayRecordSize <= bytes.size(); offset += kHolidayRecordSize) {
        keys.push_back(decodeHolidayKey(bytes.subspan(offset, kHolidayRecordSize)));
    }
    return keys;
}

std::vector<uint8_t> encodeHolidayFile(std::span<const HolidayKey> keys) {
    std::vector<uint8_t> bytes;
    bytes.reserve(keys.size() * kHolidayRecordSize);
    for (HolidayKey key : keys) {
        const HolidayBytes record = encodeHolidayKey(key);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return bytes;
}

HolidayKey holidayKey(int month, int day) {
    // 1900 is not a leap year, so 29 February comes out as no date by itself.
    return timeutil::dateFromParts(1900, month, day);
}

HolidayKey holidayKeyOfDate(uint16_t dateNumber) {
    std::optional<timeutil::CivilDate> date = timeutil::partsOfDate(dateNumber);
    if (!date) return kNoDateHolidayKey;
    return holidayKey(date->month, date->day);
}

HolidayKey holidayKeyOfWeekday(uint16_t weekStartDate, int dayNumber) {
    // These tests keep the step passed to addDays within 0 to 6; day 3 is the start plus 2.
    if (weekStartDate == timeutil::kNoDate || dayNumber < 1 || dayNumber > 7) return kNoDateHolidayKey;
    return holidayKeyOfDate(timeutil::addDays(weekStartDate, dayNumber - 1));
}

}  // namespace records
