// The JSON documents of the command line's planning modes (the shapes the manual page names):
// the candidates for a line and the week's hours. Texts are turned from CP437 into UTF-8,
// dates are YYYY-MM-DD, hours are numbers with two decimals.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "planning/candidate_rules.h"
#include "planning/week_hours_rules.h"

namespace planning {

// "2026-12-28"; empty for a date number that names no date.
std::string isoDate(uint16_t date);

// {"location", "week_start", "line", "job", "day" (null: every day), "candidates": [{"code",
// "name", "able", "reason" (null when able), "hours_booked", "preference"}]}
std::string candidatesJson(const std::string& locationFile, uint16_t weekStart, int line, int job, int day,
                           std::span<const Candidate> candidates);

// {"week_start", "locations": [file names], "employees": [{"code", "name", "days": [7 hours],
// "week_hours", "available_hours", "over_available", "booked_on_days_off": ["Tue"]}],
// "spread": {"employees", "fewest", "most", "mean"}}
std::string weekHoursJson(uint16_t weekStart, std::span<const std::string> locationFiles, const WeekHours& hours);

}  // namespace planning
