/*
 * Loads the holidays, showing an error box only when the result has a message, and frees them when
 * a HolidaysLoaded ends.
 */
#include "schedule/holiday_list.h"

#include "files/holidays.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"

namespace schedule {

void loadHolidays() {
    ui::FileErrorWindow window;
    if (const std::string_view message = files::holidayLoadMessage(files::loadHolidays(window)); !message.empty())
        ui::errorBox(message);
}

HolidaysLoaded::~HolidaysLoaded() { files::freeHolidays(); }

}  // namespace schedule
