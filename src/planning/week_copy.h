// Copying a week forward: the next weeks of a location made from this one (the same jobs and
// lines, the start a week later each, a day that is a holiday or closed in the new week Off),
// each checked by the verification with the other locations of its week before anything is
// written. The plan is made without a screen and writes nothing; its caller asks and writes.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "rules/week_verification.h"
#include "records/business_record.h"
#include "records/location_record.h"
#include "records/work_records.h"

namespace planning {

// The week weeksAhead weeks after from: jobs, name and lines as they are, the start date
// 7 x weeksAhead days later, both times of a day that is a holiday or a closed day in the new
// week "  Off ".
records::LocationRecord copiedWeek(const records::LocationRecord& from, int weeksAhead,
                                   const records::BusinessRecord& business, const checking::HolidayTest& holiday);

struct PlannedWeek {
    std::string path;       // the week file, beside the location's
    std::string fileName;   // "STORE0.LOC"
    records::LocationRecord record;
    // The verification's findings on this week's file, in its order (those of the other
    // locations are theirs, copy or not).
    std::vector<records::ErrorRecord> conflicts;
    std::vector<std::string> causes;  // per conflict, the error review's second line or ""
    std::vector<std::string> unreadable;          // other location files that could not be read
    bool exists = false;                          // a file of that name is there already
};

struct WeekCopyPlan {
    std::vector<PlannedWeek> weeks;
    std::string refusal;  // why no week could be made ("Cannot add any more weeks"); empty when none
};

// The next `weeks` weeks of the location in source.loaded (its file source.loadedPath), named
// as the week switch names them (NAME, NAME0 ... NAME9): each checked as source's
// verification checks, with the other location files of that week beside it. A week past
// the last name stops the plan with the refusal (the weeks before it are planned).
WeekCopyPlan planWeekCopies(const checking::WeekVerificationInputs& source, int weeks,
                            const std::function<bool(const std::string& path)>& fileExists);

}  // namespace planning
