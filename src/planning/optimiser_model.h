// The optimiser's model of a week: the job-days that need an employee, who may take each and at
// what times, and the hours each employee has elsewhere and is due. Used by the optimiser's own
// files only; the public face is optimiser.h.
#pragma once
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "planning/optimiser.h"

namespace planning::optimisation {

// One job on one day of an optimised location that needs an employee.
struct JobDay {
    int location = 0;  // index into the optimised locations
    int job = 0;
    int day = 0;
    int32_t start = 0, end = 0;  // seconds of day
    int current = -1;            // the staff index the schedule has on it now, or -1
    int currentLine = 0;         // and the line that has them on it
};

// An employee who may take a job-day: at the job's times, or at the times the schedule has them
// on it now (customLine, the line to copy them from) when the user set others.
struct Assignment {
    int jobDay = 0;
    int staff = 0;
    int32_t start = 0, end = 0;  // seconds of day
    int customLine = 0;
};

struct Interval {
    int32_t start, end;
};

struct Model {
    std::vector<StaffMember> staff;       // by code, so that nothing depends on the order of the files
    std::map<int16_t, int> staffOf;       // code -> staff index
    std::vector<JobDay> jobDays;
    std::vector<Assignment> candidates;
    std::vector<int> participants;        // staff indexes of those with a candidate
    std::vector<int> fixedMinutes;        // per staff index
    std::vector<double> due;              // per staff index: minutes due of the week's work
    std::vector<int> lineRoom;            // per optimised location: the lines its new schedule may use
    int step = 1;                         // minutes every job length is a multiple of
    static int lengthOf(const Assignment& c) { return (c.end - c.start) / 60; }
    // How far one employee's hours are from their due, in hours.
    static double differenceHours(int minutes, double due) { return std::abs(minutes - due) / 60.0; }
};

// The job-days, candidates and shares of the week.
Model buildModel(const OptimiseInput& input);

// The minutes each employee has in the schedule as it is now, and the job-days it covers with an
// employee who passes the rules the new schedule must pass.
std::vector<int> minutesNow(const OptimiseInput& input, const Model& model);
int coveredNow(const OptimiseInput& input, const Model& model);

// The clock interval of a line's day, or none when it holds no readable interval.
std::optional<Interval> lineInterval(const records::ScheduleLine& line, int day);
bool booksNobody(const records::ScheduleLine& line);
// A line the optimiser leaves as the user made it: one that holds something, without a job or of
// a job it needs nobody on.
bool keptAsItIs(const records::LocationRecord& location, const records::ScheduleLine& line);
bool overlaps(const Interval& a, const Interval& b);

HoursRange spreadOf(const std::vector<int>& participants, const std::vector<int>& minutes);
// The measure of goal 2: the sum of the employees' differences from their due, in hours.
double shareDifferences(const Model& model, const std::vector<int>& minutes);
// The most steps an employee can work in the week (work: their candidates and lengths).
int mostSteps(const Model& model, const std::vector<std::pair<int, int>>& work);

}  // namespace planning::optimisation
