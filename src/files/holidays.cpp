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
    // A file far larger than any holiday file is not read: it would hold the program for
    // minutes and fill its memory with copies of the same few hundred days.
    int64_t bytes = 0;
    ui::retry([&] { return file.byteSize(bytes); });
    const bool tooLarge = bytes > static_cast<int64_t>(records::kLargestHolidayFileBytes);
    // Kept aside until the end, so that an abort on the way leaves the list empty.
    std::vector<records::HolidayKey> keys;
    std::vector<uint8_t> chunk(tooLarge ? 0 : records::kLargestHolidayFileBytes);
    while (!tooLarge) {
        // A file cut short meanwhile ends the list; a read fault goes to the handler.
        int32_t count = 0;
        ui::retry([&] { return file.readRecords(chunk, count); });
        if (count == 0) break;
        for (int32_t n = 0; n < count; ++n)
            keys.push_back(records::decodeHolidayKey(std::span<const uint8_t>(chunk).subspan(
                static_cast<std::size_t>(n) * records::kHolidayRecordSize, records::kHolidayRecordSize)));
    }
    list() = std::move(keys);
    if (file.close() != platform::result::Ok) ui::errorBox("Cannot close holiday file....Press <Esc>");
    if (tooLarge) ui::errorBox("Holiday file is damaged.....Press <Esc>");
}

bool isHoliday(int dayNumber, uint16_t weekStartDate) {
    if (list().empty()) return false;
    const records::HolidayKey key = records::holidayKeyOfWeekday(weekStartDate, dayNumber);
    return std::find(list().begin(), list().end(), key) != list().end();
}

void freeHolidays() {
    list().clear();
    list().shrink_to_fit();
}

}  // namespace files
