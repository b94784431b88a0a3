/*
 * Keeps the holiday keys in the list held by the run state and answers day queries from it without
 * touching the file again. A caller loads first, asks about days, then frees; until a load has
 * filled the list, every day counts as no holiday.
 */
#include "files/holidays.h"

#include <algorithm>

#include "files/business_file.h"
#include "store/record_read.h"
#include "files/run_state.h"
#include "platform/record_file.h"

namespace files {

namespace {

std::vector<records::HolidayKey>& list() { return runState().holidays; }

}  // namespace

const std::vector<records::HolidayKey>& holidayList() { return list(); }

HolidayLoad loadHolidays(platform::FailurePolicy& policy) {
    // An empty list is the only sign of not loaded, so a file without holidays is read again on
    // each call.
    if (!list().empty()) return HolidayLoad::Loaded;
    const ReadOutcome trouble = readHolidayFile(dataFilePath("TERVA.HOL"), policy, list(), HolidayCheck::AsStored);
    if (!trouble) return HolidayLoad::Loaded;
    // The keys read stay when only the close failed.
    if (!trouble->failure) return HolidayLoad::Damaged;
    if (trouble->failure->operation == platform::Operation::Close) return HolidayLoad::CannotClose;
    return HolidayLoad::CannotOpen;
}

std::string_view holidayLoadMessage(HolidayLoad load) {
    switch (load) {
        case HolidayLoad::Loaded: break;
        case HolidayLoad::CannotOpen: return "Cannot open holiday file....Press <Esc>";
        case HolidayLoad::Damaged: return "Holiday file is damaged.....Press <Esc>";
        case HolidayLoad::CannotClose: return "Cannot close holiday file....Press <Esc>";
    }
    // Reached for Loaded, whose case breaks out of the switch.
    return {};
}

bool isHoliday(int dayNumber, uint16_t weekStartDate) {
    if (list().empty()) return false;
    const records::HolidayKey key = records::holidayKeyOfWeekday(weekStartDate, dayNumber);
    // Linear search, so the keys need no particular order and duplicates do no harm.
    return std::find(list().begin(), list().end(), key) != list().end();
}

void freeHolidays() {
    list().clear();
    // clear() alone keeps the capacity; this asks for the memory back too.
    list().shrink_to_fit();
}

}  // namespace files
