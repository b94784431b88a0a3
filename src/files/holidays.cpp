#include "files/holidays.h"

#include <algorithm>

#include "files/business_file.h"
#include "platform/record_file.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"

namespace files {

namespace {

std::vector<HolidayKey>& list() {
    static std::vector<HolidayKey> instance;
    return instance;
}

}  // namespace

const std::vector<HolidayKey>& holidayList() { return list(); }

void loadHolidays() {
    if (!list().empty()) return;
    platform::RecordFile file;
    const std::string path = dataFilePath("TERVA.HOL");
    platform::Result opened = file.open(path, static_cast<int>(kHolidayRecordSize), platform::kReadDenyNone);
    while (opened != platform::result::Ok && platform::lockedTest()) {
        ui::fileErrorHandler(platform::kLocked);
        opened = file.open(path, static_cast<int>(kHolidayRecordSize), platform::kReadDenyNone);
    }
    if (opened != platform::result::Ok) {
        ui::errorBox("Cannot open holiday file....Press <Esc>");
        return;
    }
    int32_t records = 0;
    if (file.size(records) == platform::result::Ok) {
        HolidayBytes bytes{};
        for (int32_t n = 0; n < records; ++n) {
            if (file.read(bytes) != platform::result::Ok) break;
            list().push_back(decodeHolidayKey(bytes));
        }
    }
    if (file.close() != platform::result::Ok) ui::errorBox("Cannot close holiday file....Press <Esc>");
}

bool isHoliday(int dayNumber, uint16_t weekStartDate) {
    if (list().empty()) return false;
    const HolidayKey key = holidayKeyOfWeekday(weekStartDate, dayNumber);
    return std::find(list().begin(), list().end(), key) != list().end();
}

void freeHolidays() {
    list().clear();
    list().shrink_to_fit();
}

}  // namespace files
