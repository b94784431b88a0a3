#include "planning/week_copy.h"

#include <algorithm>
#include <cctype>

#include "store/week_locations.h"
#include "records/location_name.h"
#include "timeutil/dates.h"
#include "timeutil/times.h"

namespace planning {

records::LocationRecord copiedWeek(const records::LocationRecord& from, int weeksAhead,
                                   const records::BusinessRecord& business, const checking::HolidayTest& holiday) {
    records::LocationRecord week = from;
    // A week without a start date stays without one: the week switch asks it there.
    if (from.weekStartDate != 0 && from.weekStartDate != timeutil::kNoDate)
        week.weekStartDate = static_cast<uint16_t>(timeutil::addDays(from.weekStartDate, 7 * weeksAhead));
    for (int day = 1; day <= records::kDaysPerWeek; ++day) {
        const bool off = records::isClosedDay(business, day) || (week.weekStartDate != 0 && holiday && holiday(day, week.weekStartDate));
        if (!off) continue;
        for (records::ScheduleLine& line : week.lines) line.start(day) = line.end(day) = std::string(timeutil::kOff);
    }
    return week;
}

WeekCopyPlan planWeekCopies(const checking::WeekVerificationInputs& source, int weeks,
                            const std::function<bool(const std::string& path)>& fileExists) {
    WeekCopyPlan plan;
    const std::string directory = checking::directoryOf(source.loadedPath);
    std::string previous = source.loadedPath;
    uint8_t sequenceNumber = 0;
    for (int ahead = 1; ahead <= weeks; ++ahead) {
        const records::WeekSwitchTarget target = records::weekSwitchTarget(previous, true);
        if (target.refusal != records::WeekSwitchRefusal::None) {
            plan.refusal = std::string(records::refusalMessage(target.refusal));
            break;
        }
        PlannedWeek week;
        week.path = records::completeLocationName(target.name, directory);
        week.fileName = checking::fileNameOf(week.path);
        std::transform(week.fileName.begin(), week.fileName.end(), week.fileName.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        week.record = copiedWeek(source.loaded, ahead, source.business, source.holiday);
        week.exists = fileExists && fileExists(week.path);
        // The verification of the new week as if it were loaded from its own file: the other
        // locations of its week beside it, an old file of the same name left out.
        const checking::WeekVerificationInputs inputs{source.business,      week.record,   week.path,
                                                      week.fileName,        source.dataDirectory,
                                                      source.lookup,        source.holiday, source.readOther};
        checking::VerifyRequest request;
        request.checkAll = week.record.weekStartDate != 0;
        request.from = week.record.weekStartDate;
        checking::VerifyOutcome outcome = checking::verifyWeek(inputs, request, {}, sequenceNumber);
        // The new week's own findings: the other locations' are theirs whether it is copied or not.
        for (std::size_t i = 0; i < outcome.errors.size(); ++i) {
            if (outcome.errors[i].locationFile != week.fileName) continue;
            week.conflicts.push_back(std::move(outcome.errors[i]));
            week.causes.push_back(i < outcome.causes.size() ? std::move(outcome.causes[i]) : std::string());
        }
        week.unreadable = std::move(outcome.unreadable);
        previous = week.path;
        plan.weeks.push_back(std::move(week));
    }
    return plan;
}

}  // namespace planning
