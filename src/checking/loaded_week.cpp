/*
 * Gathers at construction what ranking or summing over the loaded week needs: the holidays, the
 * other locations and the employee list. The key index is loaded first, because the lookup handed
 * to the inputs and the employee list both read it.
 */
#include "checking/loaded_week.h"

#include <unordered_set>

#include "checking/verification.h"
#include "files/business_file.h"
#include "files/data_directories.h"
#include "files/holidays.h"
#include "schedule/holiday_list.h"
#include "files/location_file.h"
#include "ui/state.h"

namespace checking {

LoadedWeek::LoadedWeek() : loadedFileName_(checking::loadedFileName()) {
    index_.load();
    schedule::loadHolidays();
    const files::LoadedLocation& loaded = files::location();
    const WeekVerificationInputs inputs{files::business(), loaded.record,   loaded.path, loadedFileName_,
                                        files::directories().dataDirectory, lookup(), holiday(), readOtherLocation};
    if (loaded.record.weekStartDate != 0) others_ = otherLocationsOfWeek(inputs, loaded.record.weekStartDate);
    std::unordered_set<int16_t> listed;
    for (const records::KeyRecord& key : index_.keys()) {
        // insert answers false for a code already listed: live keys 5, 7, 5 give 5 and 7. A
        // deleted key is passed over before insert, so it does not use up its code.
        if (key.deleted || !listed.insert(key.code).second) continue;
        if (const records::EmployeeRecord* employee = index_.byCode(key.code)) employees_.push_back(*employee);
    }
}

LoadedWeek::~LoadedWeek() { files::freeHolidays(); }

EmployeeLookup LoadedWeek::lookup() {
    // Captures this, so the function must not outlive the object.
    return [this](int16_t code) { return index_.byCode(code); };
}

HolidayTest LoadedWeek::holiday() const {
    return [](int day, uint16_t week) { return files::isHoliday(day, week); };
}

}  // namespace checking
