// The schedule and job views as they stand until the schedule grid and the job view are
// built: each shows what it can of the loaded data, keeps its key-help line and leaves on Esc,
// F10 or Alt-X. The schedule view also takes Alt-N and Alt-P, the week switch.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/location_record.h"
#include "shell/views.h"

namespace shell {

struct PlaceholderData {
    std::function<const records::LocationRecord*()> location;  // nullptr before the first load
    std::function<uint8_t()> timeDisplayMode;
    std::function<void(bool nextWeek)> requestWeekSwitch;
    std::function<long()> employeeCount;
};

std::unique_ptr<ui::ViewScreen> makeScheduleViewPlaceholder(PlaceholderData data);
std::unique_ptr<ui::ViewScreen> makeJobViewPlaceholder(PlaceholderData data);

}  // namespace shell
