// The best week found by trying every assignment, for the optimiser's tests: its own reading of
// times, availability, preference, days off and overlap, written apart from the program's rules.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"

namespace optimiserref {

// Minutes of day of "hh:mmt" (t is a or p), -1 for anything else.
inline int minutesOf(const std::string& text) {
    // The -1 also comes back for "  Any ", so callers that accept it test isAnyText first.
    if (text.size() != 6 || text[2] != ':' || (text[5] != 'a' && text[5] != 'p')) return -1;
    if (!isdigit(text[0]) || !isdigit(text[1]) || !isdigit(text[3]) || !isdigit(text[4])) return -1;
    int hour = (text[0] - '0') * 10 + (text[1] - '0');
    const int minute = (text[3] - '0') * 10 + (text[4] - '0');
    if (hour < 1 || hour > 12 || minute > 59) return -1;
    // Twelve becomes 0 before the afternoon's 12 is added: "12:30a" gives 30, "12:30p" gives 750
    // and "01:00p" gives 780.
    if (hour == 12) hour = 0;
    if (text[5] == 'p') hour += 12;
    return hour * 60 + minute;
}

inline bool isAnyText(const std::string& text) { return text == "  Any "; }

// Days run from 1 for Monday to 7 for Sunday; another number would index outside the letters. R is
// Thursday and U is Sunday.
inline bool offOn(const std::string& daysOff, int day) { return daysOff.find("MTWRFSU"[day - 1]) != std::string::npos; }

struct Booking {
    int day, start, end;
};

struct Week {
    records::BusinessRecord business;
    std::vector<std::pair<int16_t, records::EmployeeRecord>> staff;
    records::LocationRecord location;
    std::vector<records::LocationRecord> fixed;
    std::vector<int> holidays;  // day numbers
};

struct Best {
    // Below any real count, so the first complete schedule replaces it even when it covers
    // nothing.
    int covered = -1;
    double shareDifferences = 0;  // hours
    int lines = 0;                // the fewest (job, employee) pairs of a schedule with both of those
};

// Lists each job on each working day as a need with the employees who can take it, then walks
// every choice of one of them or nobody. Schedules rank by needs covered, then by smaller
// differences, then by fewer lines. The time grows exponentially with the needs, so the week must
// be small.
inline Best bruteForce(const Week& week) {
    const std::string& closed = week.business.closedDays;
    int open = minutesOf(week.business.businessStart), close = minutesOf(week.business.businessEnd);
    // Unreadable or reversed business hours become the whole day. They matter only for counting
    // available minutes; a job outside them is still a need.
    if (open < 0 || close <= open) open = 0, close = 24 * 60;
    struct Need {
        int job, day, start, end;
        std::vector<int> who;
    };
    const std::size_t n = week.staff.size();
    std::vector<std::vector<Booking>> fixed(n);
    std::vector<int> fixedMinutes(n, 0);
    for (const records::LocationRecord& other : week.fixed)
        for (const records::ScheduleLine& line : other.lines)
            for (std::size_t s = 0; s < n; ++s)
                if (line.jobNumber != 0 && line.employeeCode == week.staff[s].first)
                    for (int d = 1; d <= 7; ++d) {
                        const int a = minutesOf(line.startTimes[d - 1]), b = minutesOf(line.endTimes[d - 1]);
                        // An unreadable time is -1, so a day without times adds neither a booking
                        // nor minutes.
                        if (a >= 0 && b > a) {
                            fixed[s].push_back({d, a, b});
                            fixedMinutes[s] += b - a;
                        }
                    }
    auto workDay = [&](int d) {
        return closed.find("MTWRFSU"[d - 1]) == std::string::npos &&
               std::find(week.holidays.begin(), week.holidays.end(), d) == week.holidays.end();
    };
    std::vector<Need> needs;
    for (int j = 1; j <= 30; ++j) {
        const records::JobEntry& job = week.location.jobs[j];
        const int a = minutesOf(job.startTime), b = minutesOf(job.endTime);
        if (a < 0 || b <= a) continue;
        for (int d = 1; d <= 7; ++d) {
            if (!workDay(d)) continue;
            Need need{j, d, a, b, {}};
            for (std::size_t s = 0; s < n; ++s) {
                const records::EmployeeRecord& e = week.staff[s].second;
                // An employee of level 3 can take a job of level 2 unless the business wants exact
                // matches.
                const bool level = week.business.exactPreferenceMatch ? e.preferenceCode == job.preferenceLevel
                                                                      : e.preferenceCode >= job.preferenceLevel;
                if (!level || offOn(e.daysOff, d)) continue;
                // One block must hold the whole job: 08:00a-12:00p and 12:00p-04:00p together do
                // not fit a job from 08:00a to 04:00p.
                bool fits = false;
                for (const records::TimeBlock& block : e.availability[d - 1]) {
                    // An open side lies beyond every minute of the day, so it passes the
                    // comparison with the job's times.
                    const int bs = isAnyText(block.start) ? -100000 : minutesOf(block.start);
                    const int be = isAnyText(block.end) ? 100000 : minutesOf(block.end);
                    if (block.start == "NONE" || block.end == "NONE") continue;
                    // The tests for -1 matter because an unreadable start would otherwise count as
                    // earlier than any job.
                    if (bs <= a && be >= b && bs != -1 && be != -1) fits = true;
                }
                for (const Booking& f : fixed[s])
                    if (f.day == d && f.start < b && a < f.end) fits = false;
                if (fits) need.who.push_back(static_cast<int>(s));
            }
            // Kept even when nobody can take it: it stays uncovered, but its minutes still count
            // in the week's work.
            needs.push_back(need);
        }
    }
    // Availability: each minute of the business day in one of the blocks, on the days one works.
    std::vector<int> available(n, 0);
    // Those who can take no need are left out of the shares, the work and the score.
    std::vector<bool> participates(n, false);
    for (const Need& need : needs)
        for (int s : need.who) participates[std::size_t(s)] = true;
    for (std::size_t s = 0; s < n; ++s) {
        const records::EmployeeRecord& e = week.staff[s].second;
        for (int d = 1; d <= 7; ++d) {
            if (!workDay(d) || offOn(e.daysOff, d)) continue;
            for (int m = open; m < close; ++m) {
                bool in = false;
                for (const records::TimeBlock& block : e.availability[d - 1]) {
                    const int bs = isAnyText(block.start) ? open : minutesOf(block.start);
                    const int be = isAnyText(block.end) ? close : minutesOf(block.end);
                    if (bs >= 0 && be >= 0 && bs <= m && m < be) in = true;
                }
                // Adds a minute once, however many blocks contain it.
                available[s] += in;
            }
        }
    }
    long long totalAvailable = 0;
    int participants = 0;
    for (std::size_t s = 0; s < n; ++s)
        if (participates[s]) totalAvailable += available[s], ++participants;

    std::vector<int> minutes = fixedMinutes;
    std::vector<std::vector<Booking>> booked(n);
    Best best;
    int covered = 0;
    // Hours off each one's due, either way: the week's work (every needed job-day and the
    // bookings elsewhere of those who can work) in proportion to availability.
    double work = 0;
    for (const Need& need : needs) work += need.end - need.start;
    for (std::size_t s = 0; s < n; ++s)
        if (participates[s]) work += fixedMinutes[s];
    auto score = [&] {
        double sum = 0;
        for (std::size_t s = 0; s < n; ++s)
            if (participates[s]) {
                // Equal shares avoid a division by zero when no participant has an available
                // minute. Otherwise 2400 of 4800 available minutes is a share of one half: of 1920
                // minutes of work 960 are due, and someone with 1200 is 4 hours off.
                const double share = totalAvailable > 0 ? double(available[s]) / double(totalAvailable) : 1.0 / participants;
                sum += std::fabs(minutes[s] - share * work) / 60.0;
            }
        return sum;
    };
    std::vector<std::vector<int>> daysOnLine(31, std::vector<int>(n, 0));  // [job][staff]
    int lines = 0;
    auto search = [&](auto&& self, std::size_t k) -> void {
        // Gives up a branch that cannot reach the best coverage even if every remaining need were
        // covered. A branch that can still equal it goes on, since it may be fairer or use fewer
        // lines.
        if (covered + int(needs.size() - k) < best.covered) return;
        if (k == needs.size()) {
            const double differences = score();
            // The tolerance keeps rounding in the sums from deciding between equally fair
            // schedules, so the count of lines does.
            const bool fairer = differences < best.shareDifferences - 1e-6;
            const bool asFair = !fairer && differences < best.shareDifferences + 1e-6;
            if (covered > best.covered || (covered == best.covered && (fairer || (asFair && lines < best.lines))))
                best = {covered, differences, lines};
            return;
        }
        const Need& need = needs[k];
        for (int s : need.who) {
            // Only bookings made by this search are compared; clashes with the fixed ones already
            // kept the employee out of the need's list.
            bool clash = false;
            for (const Booking& b : booked[std::size_t(s)])
                if (b.day == need.day && b.start < need.end && need.start < b.end) clash = true;
            if (clash) continue;
            booked[std::size_t(s)].push_back({need.day, need.start, need.end});
            minutes[std::size_t(s)] += need.end - need.start;
            ++covered;
            // A pair of job and employee counts as a line on its first day only; further days of
            // the same job add none. The steps after the recursive call undo this one, so the next
            // employee starts from the same state.
            lines += daysOnLine[std::size_t(need.job)][std::size_t(s)]++ == 0;
            self(self, k + 1);
            lines -= --daysOnLine[std::size_t(need.job)][std::size_t(s)] == 0;
            --covered;
            minutes[std::size_t(s)] -= need.end - need.start;
            booked[std::size_t(s)].pop_back();
        }
        // Leaving the need open is tried even when someone could take it, as that may free them
        // for others. It comes last, so fuller schedules are met early and more branches are cut.
        self(self, k + 1);
    };
    search(search, 0);
    return best;
}

}  // namespace optimiserref
