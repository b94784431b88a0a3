#include "files/holidays.h"

#include <algorithm>

#include "files/business_file.h"
#include "store/record_read.h"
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
    ui::FileErrorWindow window;
    const ReadOutcome trouble = readHolidayFile(dataFilePath("TERVA.HOL"), window, list(), HolidayCheck::AsStored);
    if (!trouble) return;
    // The keys read stay when only the close failed.
    if (!trouble->failure)
        ui::errorBox("Holiday file is damaged.....Press <Esc>");
    else if (trouble->failure->operation == platform::Operation::Close)
        ui::errorBox("Cannot close holiday file....Press <Esc>");
    else
        ui::errorBox("Cannot open holiday file....Press <Esc>");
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
