// TERVA.HOL: a headerless sequence of 2-byte records, each the holiday key of one day of the
// year. The key is the date number of the holiday's day and month in the year 1900 (1 January
// is 0, 31 December 364); 29 February, which 1900 lacks, is 65535, the date number of no date.
// Keys may come in any order and may repeat.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace records {

constexpr std::size_t kHolidayRecordSize = 2;
constexpr uint16_t kNoDateHolidayKey = 65535;
// A file larger than every day of the year many times over is no holiday file.
constexpr std::size_t kLargestHolidayFileBytes = 65536;

using HolidayKey = uint16_t;
using HolidayBytes = std::array<uint8_t, kHolidayRecordSize>;

HolidayBytes encodeHolidayKey(HolidayKey key);
// The key of one record; a buffer shorter than a record reads its missing bytes as zero.
HolidayKey decodeHolidayKey(std::span<const uint8_t> bytes);
// Every whole record of a file's content, in file order; an odd last byte is not a record.
std::vector<HolidayKey> decodeHolidayFile(std::span<const uint8_t> bytes);
std::vector<uint8_t> encodeHolidayFile(std::span<const HolidayKey> keys);

// The key of a day and month (1..12, 1..31): 65535 for 29 February and for any day that is
// not a day of that month.
HolidayKey holidayKey(int month, int day);
// The key of a date's day and month; 65535 for a date number that is no date.
HolidayKey holidayKeyOfDate(uint16_t dateNumber);
// The key of weekday dayNumber (1 Monday .. 7 Sunday) of the week starting weekStartDate.
// A week start that is no date, or a day beyond the last date, gives 65535.
HolidayKey holidayKeyOfWeekday(uint16_t weekStartDate, int dayNumber);

}  // namespace records
