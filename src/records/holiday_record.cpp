/*
 * Converts holiday keys to and from their stored bytes and works out the key of a calendar day.
 * The date functions feed one another: a weekday becomes a date number, the date number is split
 * into month and day, and those are numbered again in 1900. That drops the real year, so the same
 * day and month give the same key whatever the year.
 */
#include "records/holiday_record.h"

#include "records/record_bytes.h"
#include "kit/bytes.h"
#include "kit/dates.h"

namespace records {

HolidayBytes encodeHolidayKey(HolidayKey key) {
    HolidayBytes bytes{};
    kit::putU16(bytes, 0, key);
    return bytes;
}

HolidayKey decodeHolidayKey(std::span<const uint8_t> bytes) {
    return kit::getU16(zeroPadded<kHolidayRecordSize>(bytes), 0);
}

std::vector<HolidayKey> decodeHolidayFile(std::span<const uint8_t> bytes) {
    std::vector<HolidayKey> keys;
    keys.reserve(bytes.size() / kHolidayRecordSize);
    // The bound admits only whole records: with 5 bytes the loop reads offsets 0 and 2 and stops
    // at 4, because 4 + 2 exceeds 5.
    for (std::size_t offset = 0; offset + kHolidayRecordSize <= bytes.size(); offset += kHolidayRecordSize) {
        keys.push_back(kit::getU16(bytes, offset));
    }
    return keys;
}

std::vector<uint8_t> encodeHolidayFile(std::span<const HolidayKey> keys) {
    std::vector<uint8_t> bytes(keys.size() * kHolidayRecordSize);
    for (std::size_t i = 0; i < keys.size(); ++i) kit::putU16(bytes, i * kHolidayRecordSize, keys[i]);
    return bytes;
}

HolidayKey holidayKey(int month, int day) {
    // 1900 is not a leap year, so 29 February comes out as no date by itself.
    return kit::dateFromParts(1900, month, day);
}

HolidayKey holidayKeyOfDate(uint16_t dateNumber) {
    std::optional<kit::CivilDate> date = kit::partsOfDate(dateNumber);
    if (!date) return kNoDateHolidayKey;
    return holidayKey(date->month, date->day);
}

HolidayKey holidayKeyOfWeekday(uint16_t weekStartDate, int dayNumber) {
    if (weekStartDate == kit::kNoDate || dayNumber < 1 || dayNumber > 7) return kNoDateHolidayKey;
    return holidayKeyOfDate(kit::addDays(weekStartDate, dayNumber - 1));
}

}  // namespace records
