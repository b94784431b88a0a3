// The rules of the holiday maintenance program, over the keys of TERVA.HOL: how a holiday is
// shown and typed in the business file's date picture, which typed days exist, what makes a
// file unfit to change, and the list of common fixed-date holidays to pick from.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "records/holiday_record.h"

namespace festlist {

using records::HolidayKey;

// The date picture without its year and the separator beside it: "mm/dd/yy" gives "mm/dd",
// "dd.mm.yyyy" "dd.mm", "yyyy-mm-dd" "mm-dd". A picture without a month or a day place
// gives "mm/dd".
std::string dayMonthPicture(std::string_view datePicture);

struct MonthDay {
    int month = 1, day = 1;
    bool operator==(const MonthDay&) const = default;
};
// The day a key stands for; nothing for a key that is no day of the year (above 364, except
// 65535, which is 29 February).
std::optional<MonthDay> monthDayOfKey(HolidayKey key);
HolidayKey keyOf(MonthDay day);

// A key written into the day-and-month picture.
std::string formatHoliday(HolidayKey key, std::string_view dayMonthPicture);

// A typed holiday: the day and month in the picture's order ("12/25" for mm/dd), or a whole
// date with its year ("12/25/2026"), whose day must exist in that year. Any characters other
// than digits separate the numbers. problem is empty when key is set.
struct TypedHoliday {
    std::optional<HolidayKey> key;
    std::string problem;  // a message ending in "Press <Esc>"
};
TypedHoliday parseHoliday(std::string_view text, std::string_view datePicture, int currentYear);

// A message padded with dots to the width of the program's messages, ending in "Press <Esc>".
std::string pressEsc(std::string_view text);

// The keys of a file's bytes, or what is wrong with them: an odd size, or a key that is no
// day. A damaged file is never written over.
struct HolidayFileCheck {
    std::vector<HolidayKey> keys;
    std::string problem;  // empty when the file is sound
};
HolidayFileCheck checkHolidayFile(std::span<const uint8_t> bytes);

// The keys with key added at the end unless it is there already.
std::vector<HolidayKey> withHoliday(std::vector<HolidayKey> keys, HolidayKey key);
// The keys without any record of key.
std::vector<HolidayKey> withoutHoliday(std::vector<HolidayKey> keys, HolidayKey key);
// Each key once, in calendar order (29 February between 28 February and 1 March).
std::vector<HolidayKey> inCalendarOrder(std::vector<HolidayKey> keys);

struct CommonHoliday {
    const char* name;
    MonthDay day;
};
std::span<const CommonHoliday> commonHolidays();
// The name of a common holiday on that day, empty when there is none; 29 February is noted as
// counting in leap years only.
std::string holidayName(HolidayKey key);

}  // namespace festlist
