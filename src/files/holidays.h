// The holiday list: the keys of TERVA.HOL in memory, loaded at the start of one location check
// or scheduling pass and freed at its end, so that the holiday program's changes count from
// the next check on.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file_failure.h"
#include "records/holiday_record.h"

namespace files {

// How a load of the holiday list went. Anything but Loaded leaves the list empty, except
// CannotClose, which keeps the keys read.
enum class HolidayLoad : uint8_t { Loaded, CannotOpen, Damaged, CannotClose };

// Reads TERVA.HOL (read only, deny none) into the list unless it already holds holidays. A
// file locked by another program goes to the policy and is tried again; one that cannot be
// opened is CannotOpen, one larger than a holiday file can be Damaged. An odd last byte is not
// a holiday.
HolidayLoad loadHolidays(platform::FailurePolicy& policy);
// What the program says about a load that did not go through ("Cannot open holiday
// file....Press <Esc>"); empty for Loaded.
std::string_view holidayLoadMessage(HolidayLoad load);
// Whether weekday dayNumber (1 Monday .. 7 Sunday) of the week starting weekStartDate is a
// holiday. A week start that is no date gives key 65535 for every day.
bool isHoliday(int dayNumber, uint16_t weekStartDate);
void freeHolidays();

// The keys loaded, in file order.
const std::vector<records::HolidayKey>& holidayList();

}  // namespace files
