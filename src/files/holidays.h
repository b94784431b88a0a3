// The holiday list: the keys of TERVA.HOL in memory, loaded at the start of one location check
// or scheduling pass and freed at its end, so that the holiday program's changes count from
// the next check on.
#pragma once
#include <cstdint>
#include <vector>

#include "records/holiday_record.h"

namespace files {

// Reads TERVA.HOL (read only, deny none) into the list unless it already holds holidays. A
// file locked by another program goes to the handler and is tried again; one that cannot be
// opened gives "Cannot open holiday file....Press <Esc>" and an empty list, and so does one
// larger than a holiday file can be, with "Holiday file is damaged.....Press <Esc>". An odd
// last byte is not a holiday.
void loadHolidays();
// Whether weekday dayNumber (1 Monday .. 7 Sunday) of the week starting weekStartDate is a
// holiday. A week start that is no date gives key 65535 for every day.
bool isHoliday(int dayNumber, uint16_t weekStartDate);
void freeHolidays();

// The keys loaded, in file order.
const std::vector<records::HolidayKey>& holidayList();

}  // namespace files
