/*
 * Loads the holiday keys into a list in the run state and tells whether a weekday of a given week
 * is among them. The file is open just while loading; lookups work from memory. An empty list
 * means not loaded, so until loadHolidays succeeds no day counts as a holiday, and after
 * freeHolidays it reads the file again.
 */
#include "files/holidays.h"

#include <algorithm>

#include "files/business_file.h"
#include "files/record_open.h"
#include "files/run_state.h"
#include "platform/record_file.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"

namespace files {

namespace {

std::vector<records::HolidayKey>& list() { return runState().holidays; }

}  // namespace

const std::vector<records::HolidayKey>& holidayList() { return list(); }

void loadHolidays() {
    if (!list().empty()) return;
    platform::RecordFile file;
    const std::string path = dataFilePath("TERVA.HOL");
    const platform::Result opened =
        openWaitingWhileLocked(file, path, static_cast<int>(records::kHolidayRecordSize), platform::kReadDenyNone);
    if (opened != platform::result::Ok) {
        ui::errorBox("Cannot open holiday file....Press <Esc>");
        return;
    }
    int32_t records = 0;
    ui::retry([&] { return file.size(records); });
    // Kept aside until the end, so that an abort on the way leaves the list empty.
    std::vector<records::HolidayKey> keys;
    records::HolidayBytes bytes{};
    for (int32_t n = 0; n < records; ++n) {
        // A file cut short meanwhile ends the list; a read fault goes to the handler.
        platform::Result r = platform::result::Ok;
        ui::retry([&] {
            r = file.read(bytes);
            // Reading past the end is passed off as Ok to keep the handler out, while r keeps the
            // real result for the loop. If 10 records were counted but 6 remain, the seventh read
            // ends the list at 6 keys.
            return r == platform::result::ReadPastEnd ? platform::result::Ok : r;
        });
        if (r != platform::result::Ok) break;
        keys.push_back(records::decodeHolidayKey(bytes));
    }
    list() = std::move(keys);
    if (file.close() != platform::result::Ok) ui::errorBox("Cannot close holiday file....Press <Esc>");
}

bool isHoliday(int dayNumber, uint16_t weekStartDate) {
    if (list().empty()) return false;
    const records::HolidayKey key = records::holidayKeyOfWeekday(weekStartDate, dayNumber);
    return std::find(list().begin(), list().end(), key) != list().end();
}

void freeHolidays() {
    list().clear();
    // Clearing alone would keep the capacity allocated.
    list().shrink_to_fit();
}

}  // namespace files
