/*
 * Fills a location's weekly schedule with employees and keeps what each of them is booked for in a
 * SummaryStore. Scheduler::addOtherLocation enters the bookings of other locations; fillPass
 * blanks the lines and takes the jobs by preference level, fillJob finds a main employee for a
 * job, and findFillIn covers the days or hours left open. Both searches rest on hasOverlap and
 * fitsAvailability, and hasOverlap leaves its findings in overlap_ for the steps right after it.
 * Points taken in the store undo a failed attempt, but only for the summaries: lines and counters
 * have to be restored separately.
 */
#include "rules/automation_rules.h"

#include <algorithm>

#include "timeutil/days.h"
#include "timeutil/durations.h"

namespace checking {

namespace {

bool isOff(std::string_view text) { return text == timeutil::kOff; }
bool isAny(std::string_view text) { return text == timeutil::kAny; }
// Day 1 is 0x01 and day 7 is 0x40, so a week with no day left is 0x7F, the value fillJob looks
// for. d must be 1..7.
uint8_t bit(int d) { return static_cast<uint8_t>(1u << (d - 1)); }

// Times are set to kOff rather than left empty, because findFillIn takes kOff as the sign that a
// line is still free on a day.
records::ScheduleLine blankLine() {
    records::ScheduleLine line;
    for (int d = 1; d <= records::kDaysPerWeek; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
    line.employeeCode = records::kNoEmployee;
    line.jobNumber = records::kNoJob;
    return line;
}

}  // namespace

// ---- summaries ----

std::optional<std::size_t> SummaryStore::find(int16_t code) const {
    // first_ holds the lowest index of a code: it is filled in index order with try_emplace, which
    // leaves an earlier entry alone.
    auto found = first_.find(code);
    if (found == first_.end()) return std::nullopt;
    return found->second;
}

// Replaces the summary at index, or appends when index is absent or past the end. The returned
// position is what a caller must use for its next put, or the same summary would be added twice.
std::size_t SummaryStore::put(std::optional<std::size_t> index, records::BookingSummary summary) {
    std::size_t at = index.value_or(list_.size());
    if (at >= list_.size()) {
        at = list_.size();
        first_.try_emplace(summary.employee, at);
        list_.push_back(std::move(summary));
        changed_.push_back(true);
        return at;
    }
    // Has to come before the assignment, which destroys the state a rollback needs.
    keepForLatestPoint(at);
    const bool sameEmployee = list_[at].employee == summary.employee;
    list_[at] = std::move(summary);
    // A new code at one index can change which index is the first for another code. With codes 5,
    // 7, 5, putting 9 at index 0 makes index 2 the first for 5, so the map is built anew.
    if (!sameEmployee) {
        first_.clear();
        for (std::size_t i = 0; i < list_.size(); ++i) first_.try_emplace(list_[i].employee, i);
    }
    changed_[at] = true;
    return at;
}

// For changes in place. The old state is saved and the summary marked as changed before the caller
// has touched it, so it counts as changed even if the caller then alters nothing.
records::BookingSummary& SummaryStore::edit(std::size_t index) {
    keepForLatestPoint(index);
    changed_[index] = true;
    return list_[index];
}

records::BookingSummary& SummaryStore::add(int16_t employee) {
    // Done before the list grows, while its size is still the index of the new summary.
    first_.try_emplace(employee, list_.size());
    records::BookingSummary& summary = list_.emplace_back();
    summary.employee = employee;
    changed_.push_back(true);
    return summary;
}

// Called before a summary is overwritten, so a point costs copies of the summaries touched since
// it was taken, not of the whole list.
void SummaryStore::keepForLatestPoint(std::size_t index) {
    // A summary added after the point is dropped by its rollback; one already kept stays as
    // it was then. The points below need nothing: what was there when the latest point was
    // taken is what they would restore, or they kept it themselves before.
    if (points_.empty()) return;
    Point& latest = points_.back();
    if (index < latest.size && !latest.saved.count(index)) latest.saved.emplace(index, list_[index]);
}

// Points nest: rollback and release work on the latest one.
void SummaryStore::checkpoint() { points_.push_back({list_.size(), {}}); }

// The point stays in place after a rollback, so the same state can be restored repeatedly until
// release drops it.
void SummaryStore::rollback() {
    if (points_.empty()) return;
    Point& point = points_.back();
    // Removed summaries have no entry left in changed_, so the shortening is reported separately
    // through takeCut.
    if (list_.size() > point.size) cut_ = true;
    list_.resize(point.size);
    changed_.resize(point.size);
    for (auto& [index, summary] : point.saved) {
        list_[index] = std::move(summary);
        // Marked even though the content is old: takeChanged may have handed out the newer content
        // in the meantime.
        changed_[index] = true;
    }
    // The saved summaries were moved out, and the list is again as it was at the point; the next
    // change must save afresh.
    point.saved.clear();
    first_.clear();
    for (std::size_t i = 0; i < list_.size(); ++i) first_.try_emplace(list_[i].employee, i);
}

// Drops the latest point and keeps the list as it is now. Where the point below has its own copy
// of a summary, that copy is older and wins.
void SummaryStore::release() {
    if (points_.empty()) return;
    Point point = std::move(points_.back());
    // Popped first, so that back() below means the point underneath.
    points_.pop_back();
    // What the dropped point kept is still the state to come back to for the one below.
    if (!points_.empty())
        for (auto& [index, summary] : point.saved)
            if (index < points_.back().size && !points_.back().saved.count(index))
                points_.back().saved.emplace(index, std::move(summary));
}

// Gives the changed positions in ascending order and clears their marks, so each change is
// reported once.
std::vector<std::size_t> SummaryStore::takeChanged() {
    std::vector<std::size_t> indexes;
    for (std::size_t i = 0; i < changed_.size(); ++i)
        if (changed_[i]) {
            indexes.push_back(i);
            changed_[i] = false;
        }
    return indexes;
}

bool SummaryStore::takeCut() {
    const bool cut = cut_;
    cut_ = false;
    return cut;
}

// ---- the tests ----

bool hasOverlap(const records::SummaryDay& day, const std::string& start, const std::string& end, int mode,
                OverlapState& state) {
    return hasOverlap(day, timeutil::readTime(start), timeutil::readTime(end), mode, state);
}

bool hasOverlap(const records::SummaryDay& day, timeutil::ReadTime from, timeutil::ReadTime to, int mode,
                OverlapState& state) {
    // Assumed busy until the loop has run through: the early returns with true leave it set, and
    // fillJob reads it to tell a clash from another reason for refusal.
    state.lastBusy = true;
    if (day.full != 0 && day.entries == 0) {
        state.lastBusy = false;
        return false;
    }
    // Reset for each day tested, so a cut point belongs only to the latest call that got this far.
    state.cutPoint.assign(timeutil::kOff);
    // Each time read once: a day of another location's bookings is compared entry by entry.
    for (int k = 0; k < day.entries; ++k) {
        const std::string_view bookedStart = day.starts[static_cast<std::size_t>(k)];
        const timeutil::ReadTime bookedFrom = timeutil::readTime(bookedStart);
        // Intervals that merely touch do not clash. Against a booking 09:00 to 12:00, 07:00 to
        // 09:00 and 12:00 to 14:00 pass, while 08:00 to 10:00 clashes.
        if (timeutil::compareTimes(from, bookedFrom, timeutil::kBefore)) {
            if (!timeutil::compareTimes(to, bookedFrom, timeutil::kAtOrBefore)) {
                // In mode 2 the part before the booking can still be worked, so the clash is noted
                // as a cut point instead of refused. The earliest such start is kept, since
                // entries need not be in time order.
                if (mode != 2) return true;
                if (isOff(state.cutPoint) || timeutil::compareTimes(bookedStart, state.cutPoint, timeutil::kBefore))
                    state.cutPoint = bookedStart;
            }
        } else if (!timeutil::compareTimes(from, timeutil::readTime(day.ends[static_cast<std::size_t>(k)]),
                                           timeutil::kAtOrAfter)) {
            // Starting inside a booking is refused in mode 2 as well: no first part remains to be
            // worked.
            return true;
        }
    }
    state.lastBusy = false;
    return false;
}

bool fitsAvailability(char letter, std::string_view daysOff, const records::EmployeeRecord& employee,
                      const std::string& start, const std::string& end, uint8_t level, bool exactMatch, int mode,
                      std::string* blockEnd) {
    if (daysOff.find(letter) != std::string_view::npos) return false;
    if (!timeutil::preferenceQualifies(employee.preferenceCode, level, exactMatch)) return false;
    int first = 1, last = records::kDaysPerWeek;
    // The letter Y accepts a block on any day of the week; fillJob uses it to sort out employees
    // before it tests single days.
    if (letter != 'Y') {
        first = last = timeutil::dayOfLetter(letter);
        if (first == 0) return false;
    }
    for (int d = first; d <= last; ++d) {
        for (int b = 1; b <= records::kBlocksPerDay; ++b) {
            const records::TimeBlock& block = employee.block(d, b);
            // The first unused block ends the day's list; blocks after it are not looked at.
            if (block.used == 0) break;
            bool fits = false;
            // Mode 0 needs a block covering the whole interval, mode 1 one that begins exactly at
            // its start, and other modes one that contains its start. A block 08:00 to 12:00 fits
            // a job 08:00 to 16:00 in modes 1 and 2, and a job 09:00 to 16:00 in mode 2 only.
            switch (mode) {
            case 0:
                fits = timeutil::compareTimes(block.start, start, timeutil::kAtOrBefore) &&
                       timeutil::compareTimes(block.end, end, timeutil::kAtOrAfter);
                break;
            case 1:
                fits = timeutil::compareTimes(block.start, start, timeutil::kSameText) &&
                       timeutil::compareTimes(block.end, start, timeutil::kAfter);
                break;
            default:
                fits = timeutil::compareTimes(block.start, start, timeutil::kAtOrBefore) &&
                       timeutil::compareTimes(block.end, start, timeutil::kAfter);
                break;
            }
            if (fits) {
                // Set only on success, from the first block that fits; cutAtLimit shortens the job
                // to it.
                if (blockEnd) *blockEnd = block.end;
                return true;
            }
        }
    }
    return false;
}

// Uses up the copy it is given: the chosen job's level is overwritten, so successive calls walk
// through the jobs from the highest level down. Returns 0 when none is left.
int pickNextJob(records::LocationRecord& workCopy) {
    int best = -1;
    int chosen = 0;
    for (int j = 1; j <= records::kJobCount; ++j) {
        // Read as signed, 255 is -1 and does not beat the initial best, which keeps chosen jobs
        // out. On equal levels the lower job number wins: levels 1, 3, 3 give jobs 2, 3, 1.
        const int level = static_cast<int8_t>(workCopy.jobs[static_cast<std::size_t>(j)].preferenceLevel);
        if (level > best) {
            best = level;
            chosen = j;
        }
    }
    if (chosen != 0) workCopy.jobs[static_cast<std::size_t>(chosen)].preferenceLevel = 255;
    return chosen;
}

// ---- the scheduler ----

Scheduler::Scheduler(const records::BusinessRecord& business, EmployeeIndex& employees, HolidayTest holiday,
                     records::LocationRecord& location, SummaryStore& summaries)
    : employees_(employees),
      holidayTest_(std::move(holiday)),
      location_(location),
      summaries_(summaries),
      exactMatch_(business.exactPreferenceMatch != 0) {
    for (int d = 1; d <= records::kDaysPerWeek; ++d) {
        closed_[d] = records::isClosedDay(business, d);
        // New summaries start from this mask, so a closed day is unavailable to an employee from
        // the beginning.
        if (closed_[d]) closedMask_ |= bit(d);
    }
}

// A summary outside the store, for fillJob, which puts it in only once it is worth keeping;
// addSummary creates the same one inside the store.
records::BookingSummary Scheduler::newSummary(int16_t code, int32_t keyPosition) const {
    records::BookingSummary summary;
    summary.employee = code;
    summary.unavailableDays = closedMask_;
    summary.keyPosition = keyPosition;
    // No line at this location yet; 0 fails the range test in findFillIn, which then takes a new
    // line.
    summary.lastLine = 0;
    return summary;
}

records::BookingSummary& Scheduler::addSummary(int16_t code, int32_t keyPosition) {
    records::BookingSummary& summary = summaries_.add(code);
    summary.unavailableDays = closedMask_;
    summary.keyPosition = keyPosition;
    summary.lastLine = 0;
    return summary;
}

bool Scheduler::dayFull(const records::SummaryDay& day) const {
    // A day holding as many bookings as a summary has room for takes no more.
    return day.full != 0 || day.entries >= records::kEntriesPerDay;
}

void Scheduler::book(records::BookingSummary& summary, int d, const std::string& start, const std::string& end,
                     const records::EmployeeRecord& employee) {
    records::SummaryDay& day = summary.day(d);
    if (day.entries < records::kEntriesPerDay) {
        day.starts[day.entries] = start;
        day.ends[day.entries] = end;
        ++day.entries;
        day.booked = timeutil::addToDayTotal(day.booked, timeutil::durationSeconds(start, end));
    }
    // Reaching the employee's total for the day closes it, as does the last free entry. With a
    // total of 28800 seconds, a second booking of 14400 closes the day.
    if (employee.dayTotal(d) <= day.booked || day.entries >= records::kEntriesPerDay) {
        summary.unavailableDays |= bit(d);
        day.full = 1;
    }
}

// Shortens the job to what the employee can work and returns the old end, or nothing if the job
// fits whole. With a block end of 14:00 and a cut point of 12:00, a job 08:00 to 16:00 becomes
// 08:00 to 12:00 and 16:00 is returned. It reads overlap_.cutPoint, so no other overlap test may
// come between.
std::optional<std::string> Scheduler::cutAtLimit(Job& job, const std::string& blockEnd) const {
    std::string limit = blockEnd;
    if (!isOff(overlap_.cutPoint)) {
        limit = overlap_.cutPoint;
        // A booking that starts after the available block ends cuts nothing beyond the block.
        if (!isAny(blockEnd) && timeutil::compareTimes(blockEnd, limit, timeutil::kBefore)) limit = blockEnd;
    }
    if (isAny(limit) || !timeutil::compareTimes(limit, job.end, timeutil::kBefore)) return std::nullopt;
    std::string rest = job.end;
    job.end = limit;
    return rest;
}

std::optional<std::size_t> Scheduler::summaryIndexOf(int16_t code) const {
    // While fillJob works on its main employee, the position is the one it tracks, which is empty
    // as long as that summary has not been put in the store.
    if (mainSummary_ && mainSummary_->employee == code) return *mainIndex_;
    return summaries_.find(code);
}

void Scheduler::addOtherLocation(const records::LocationBookings& other) {
    for (int i = 1; i <= records::kScheduleLineCount; ++i) {
        const records::BookedLine& line = other.line(i);
        if (line.jobNumber == records::kNoJob || line.employeeCode == records::kNoEmployee) continue;
        const records::EmployeeRecord* employee = employees_.byCode(line.employeeCode);
        if (!employee) continue;
        // Booked where it is: a copy out and back per line would be most of the work with many
        // other locations.
        std::optional<std::size_t> index = summaries_.find(line.employeeCode);
        records::BookingSummary& summary =
            index ? summaries_.edit(*index)
                  : addSummary(line.employeeCode, std::max<int32_t>(0, employees_.firstKeyPosition(line.employeeCode)));
        // The line just read belongs to another location, so it must not be taken for one that can
        // be reused here.
        if (!index) summary.lastLine = records::kNoLastLine;
        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            records::SummaryDay& day = summary.day(d);
            if (!isOff(line.start(d)) && !isOff(line.end(d))) {
                // No room for the interval: it is not recorded, and the day is only closed.
                if (day.entries >= records::kEntriesPerDay) {
                    summary.unavailableDays |= bit(d);
                    day.full = 1;
                    continue;
                }
                day.starts[day.entries] = line.start(d);
                day.ends[day.entries] = line.end(d);
                ++day.entries;
                const int32_t length =
                    timeutil::durationBetween(otherStarts_.secondsOf(line.start(d)), otherEnds_.secondsOf(line.end(d)));
                day.booked = timeutil::addToDayTotal(day.booked, length);
                if (employee->dayTotal(d) <= day.booked) day.full = 1;
            } else if (timeutil::dayInSet(d, employee->daysOff) || closed_[d]) {
                // Reached only for a day without a complete interval; a booking made elsewhere on
                // a closed day is still entered above.
                summary.unavailableDays |= bit(d);
                day.full = 1;
            }
        }
    }
}

void Scheduler::takeMark() {
    summaries_.checkpoint();
    marked_ = true;
}

// Can be repeated, as a rollback keeps its point. fillPass releases the points it takes before it
// returns, so the mark is the latest one again.
void Scheduler::cutBackToMark() {
    if (marked_) summaries_.rollback();
}

bool Scheduler::fillPass(bool partTime) {
    partTime_ = partTime;
    // Without a holiday test, no day counts as a holiday.
    for (int d = 1; d <= records::kDaysPerWeek; ++d) holiday_[d] = holidayTest_ && holidayTest_(d, location_.weekStartDate);
    // Picking jobs spoils preference levels, so it works on a copy; fillJob still needs the real
    // ones from location_.
    records::LocationRecord workCopy = location_;
    for (records::ScheduleLine& line : location_.lines) line = blankLine();

    nextFreeLine_ = 31;
    // Moves the first free line down over an unbroken run of jobs lacking a start or end time: if
    // 30 and 29 lack them and 28 does not, it stops at 29.
    for (int j = records::kJobCount; j >= 1; --j) {
        const records::JobEntry& job = location_.jobs[static_cast<std::size_t>(j)];
        if ((isOff(job.startTime) || isOff(job.endTime)) && nextFreeLine_ - 1 == j) nextFreeLine_ = j;
    }
    // Fill-in lines start after the last main line as well, so that no fill-in takes the line
    // a job picked later is to get.
    {
        records::LocationRecord order = workCopy;
        for (int k = 1; k <= records::kJobCount; ++k) {
            const int j = pickNextJob(order);
            const records::JobEntry& job = location_.jobs[static_cast<std::size_t>(j)];
            if (j != 0 && !(isOff(job.startTime) && isOff(job.endTime))) nextFreeLine_ = std::max(nextFreeLine_, k + 1);
        }
    }

    for (int k = 1; k <= records::kJobCount; ++k) {
        const int j = pickNextJob(workCopy);
        const records::JobEntry& job = location_.jobs[static_cast<std::size_t>(j)];
        // A job without times still uses up its k, so its line stays blank and the numbering
        // agrees with the loop above.
        if (j == 0 || (isOff(job.startTime) && isOff(job.endTime))) continue;
        bool filled = false;
        if (partTime_) {
            // A failed whole-day attempt is undone whole before the job is split.
            summaries_.checkpoint();
            // The store's point covers the summaries only; the lines, the line counter and the
            // overlap state are put back from these copies.
            const auto lines = location_.lines;
            const int nextFree = nextFreeLine_;
            const OverlapState overlap = overlap_;
            filled = fillJob(job, j, k, 0);
            if (!filled) {
                summaries_.rollback();
                location_.lines = lines;
                nextFreeLine_ = nextFree;
                overlap_ = overlap;
                // Mode 2 accepts an employee who can work the start of the job and leaves the rest
                // to fill-ins.
                filled = fillJob(job, j, k, 2);
            }
            // Needed after success and failure alike. The saved states pass to the mark below, so
            // cutBackToMark can still undo this job.
            summaries_.release();
        } else {
            filled = fillJob(job, j, k, 0);
        }
        // One job that cannot be filled ends the pass, with the lines and summaries made so far
        // left as they are.
        if (!filled) return false;
    }
    return true;
}

// Takes the first employee in key order who passes the tests as the job's main one, on line k.
// From there on no other main employee is tried: a day that cannot be covered makes the whole call
// fail.
bool Scheduler::fillJob(const records::JobEntry& jobEntry, int j, int k, int mode) {
    const Job defaults{jobEntry.startTime, jobEntry.endTime};
    Job job = defaults;
    // The search below tests the job's own times (the day loop after it returns, whatever it finds).
    const timeutil::ReadTime defaultStart = timeutil::readTime(defaults.start), defaultEnd = timeutil::readTime(defaults.end);
    const std::vector<records::KeyRecord>& keys = employees_.keys();
    for (std::size_t position = 0; position < keys.size(); ++position) {
        const records::KeyRecord& key = keys[position];
        if (key.deleted != 0) continue;
        overlap_.lastBusy = false;
        std::optional<std::size_t> index = summaries_.find(key.code);
        const records::EmployeeRecord* employee = nullptr;
        if (index) {
            const records::BookingSummary& existing = summaries_.at(*index);
            // All seven days are gone, so the employee record need not be fetched.
            if (existing.unavailableDays == 0x7F) continue;
            employee = employees_.atRecord(key.recordNumber);
            if (!employee) continue;
            // One day without a clash is enough; the remaining days can go to fill-ins.
            bool someDay = false;
            for (int d = 1; d <= records::kDaysPerWeek && !someDay; ++d)
                someDay = dayIsFree(d) && !timeutil::dayInSet(d, employee->daysOff) &&
                          !hasOverlap(existing.day(d), defaultStart, defaultEnd, mode, overlap_);
            if (!someDay) continue;
        }
        if (!employee) employee = employees_.atRecord(key.recordNumber);
        if (!employee) continue;
        if (!fitsAvailability('Y', "", *employee, job.start, job.end, jobEntry.preferenceLevel, exactMatch_, mode, nullptr))
            continue;

        // A working copy: it reaches the store through put, at the end or when findFillIn books
        // the main employee. Until then findFillIn sees it through mainSummary_ and mainIndex_.
        records::BookingSummary summary = index ? summaries_.at(*index) : newSummary(key.code, static_cast<int32_t>(position));
        mainSummary_ = &summary;
        mainIndex_ = &index;
        // Both pointers refer to locals of this loop, so they must be cleared on every way out,
        // the failing returns included.
        struct Clear {
            Scheduler& s;
            ~Clear() { s.mainSummary_ = nullptr, s.mainIndex_ = nullptr; }
        } clear{*this};

        records::ScheduleLine& main = location_.line(k);
        main.employeeCode = key.code;
        main.jobNumber = static_cast<uint8_t>(j);
        summary.employee = key.code;
        summary.lastLine = static_cast<uint8_t>(k);

        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            // Every day starts from the job's own times, whatever a split the day before left.
            job = defaults;
            const char letter = timeutil::dayLetter(d);
            std::string blockEnd;
            // The overlap test comes after the cheaper checks and is the last one run for a
            // workable day, so its cut point is the one cutAtLimit uses below.
            const bool workable = !timeutil::dayInSet(d, employee->daysOff) && !closed_[d] && !holiday_[d] &&
                                  (summary.unavailableDays & bit(d)) == 0 &&
                                  summary.day(d).entries < records::kEntriesPerDay &&
                                  !hasOverlap(summary.day(d), job.start, job.end, mode, overlap_) &&
                                  fitsAvailability(letter, employee->daysOff, *employee, job.start, job.end,
                                                   jobEntry.preferenceLevel, exactMatch_, mode, &blockEnd);
            if (workable) {
                std::optional<std::string> rest;
                if (partTime_) rest = cutAtLimit(job, blockEnd);
                main.start(d) = job.start;
                main.end(d) = job.end;
                book(summary, d, job.start, job.end, *employee);
                if (partTime_ && rest) {
                    // What is left begins where the main employee stops: 08:00 to 16:00 cut at
                    // 12:00 leaves 12:00 to 16:00.
                    job.start = job.end;
                    job.end = *rest;
                    if (nextFreeLine_ > records::kScheduleLineCount) return false;
                    // One person for the whole rest is sought first; failing that, someone whose
                    // block begins exactly at the cut.
                    if (!findFillIn(job, d, j, 0, jobEntry.preferenceLevel) &&
                        !findFillIn(job, d, j, 1, jobEntry.preferenceLevel))
                        return false;
                }
            } else {
                main.start(d) = main.end(d) = std::string(timeutil::kOff);
                // Nobody is needed on such a day, so no fill-in is sought.
                if (closed_[d] || holiday_[d]) {
                    summary.unavailableDays |= bit(d);
                    summary.day(d).full = 1;
                    continue;
                }
                // After a clash the day stays open, since the employee may still be free for
                // another interval; otherwise it is closed to them.
                if (!overlap_.lastBusy) {
                    summary.unavailableDays |= bit(d);
                    summary.day(d).full = 1;
                    if (nextFreeLine_ > records::kScheduleLineCount) return false;
                }
                if (!findFillIn(job, d, j, partTime_ ? mode : 0, jobEntry.preferenceLevel)) return false;
            }
        }
        // index may have been filled in by findFillIn through mainIndex_, in which case this
        // replaces that summary instead of adding a second.
        summaries_.put(index, std::move(summary));
        return true;
    }
    return false;
}

// Covers the job's interval on day d, if need be by several people in turn, and returns true only
// when all of it is covered. Parts booked before a failure remain, and job is left changed;
// undoing them is up to the callers.
bool Scheduler::findFillIn(Job& job, int d, int j, int mode, uint8_t level) {
    const std::vector<records::KeyRecord>& keys = employees_.keys();
    const char letter = timeutil::dayLetter(d);
    for (;;) {
        bool restarted = false;
        // Fixed for the round, because the split between summaries and keys depends on it; a
        // booking that adds a summary ends the round.
        const std::size_t summaryCount = summaries_.size();
        // The interval changes only where the search starts again.
        const timeutil::ReadTime start = timeutil::readTime(job.start), end = timeutil::readTime(job.end);
        // Candidates: the summaries in file order, then the keys in order.
        for (std::size_t n = 0; n < summaryCount + keys.size() && !restarted; ++n) {
            const bool fromSummary = n < summaryCount;
            std::optional<std::size_t> index;
            const records::KeyRecord* key = nullptr;
            int32_t keyPosition = 0;
            if (fromSummary) {
                index = n;
                // The stored summary of the main employee can lag behind the working copy, so the
                // copy is asked.
                const int32_t at = (mainSummary_ && *mainIndex_ == n) ? mainSummary_->keyPosition : summaries_.at(n).keyPosition;
                if (at < 0 || static_cast<std::size_t>(at) >= keys.size()) continue;
                keyPosition = at;
                key = &keys[static_cast<std::size_t>(at)];
            } else {
                keyPosition = static_cast<int32_t>(n - summaryCount);
                key = &keys[static_cast<std::size_t>(keyPosition)];
                if (key->deleted != 0) continue;
                // An employee with a summary comes up again here; the lookup leads to the same
                // bookings, so they are not treated as new.
                index = summaryIndexOf(key->code);
            }
            const records::BookingSummary* existing = nullptr;
            if (mainSummary_ && (fromSummary ? *mainIndex_ == index : mainSummary_->employee == key->code))
                existing = mainSummary_;  // the main employee's, also before it is in the file
            else if (index)
                existing = &summaries_.at(*index);
            if (existing) {
                // The overlap test is last, so the cut point left behind is this candidate's.
                const records::SummaryDay& day = existing->day(d);
                if ((existing->unavailableDays & bit(d)) != 0 || dayFull(day) ||
                    hasOverlap(day, start, end, mode, overlap_))
                    continue;
            }
            const records::EmployeeRecord* employee = employees_.atRecord(key->recordNumber);
            if (!employee) continue;
            std::string blockEnd;
            if (!fitsAvailability(letter, employee->daysOff, *employee, job.start, job.end, level, exactMatch_, mode, &blockEnd))
                continue;

            int lineNumber = 0;
            const int last = existing ? existing->lastLine : 0;
            // A line of the employee's is taken again only where this day is still free on it.
            if (last >= 1 && last <= records::kScheduleLineCount && location_.line(last).jobNumber == j &&
                isOff(location_.line(last).start(d)))
                lineNumber = last;
            if (lineNumber == 0) {
                if (nextFreeLine_ > records::kScheduleLineCount) return false;
                // The line is used up at once; only the undo in fillPass gives it back.
                lineNumber = nextFreeLine_++;
            }
            // The booking goes into the summary where it is: the main employee's while it is
            // filled, the store's, or a new one added at the end.
            const bool main = existing && existing == mainSummary_;
            records::BookingSummary& summary = main       ? *mainSummary_
                                               : existing ? summaries_.edit(*index)
                                                          : addSummary(key->code, keyPosition);
            records::ScheduleLine& line = location_.line(lineNumber);
            line.jobNumber = static_cast<uint8_t>(j);
            line.employeeCode = key->code;
            summary.employee = key->code;
            summary.lastLine = static_cast<uint8_t>(lineNumber);

            std::optional<std::string> rest;
            if (partTime_) {
                // No overlap test ran for someone without a summary, so the cut point would still
                // be that of an earlier candidate.
                if (!existing) overlap_.cutPoint = std::string(timeutil::kOff);
                rest = cutAtLimit(job, blockEnd);
            }
            line.start(d) = job.start;
            line.end(d) = job.end;
            book(summary, d, job.start, job.end, *employee);
            if (partTime_ && rest) {
                job.start = job.end;
                job.end = *rest;
            }
            // A copy is stored, as fillJob goes on working with its own. The position is kept so
            // that later puts replace this one.
            if (main) *mainIndex_ = summaries_.put(*mainIndex_, *mainSummary_);
            if (!partTime_ || !rest) return true;
            // The rest may need cutting again, so from now on a candidate need only cover its
            // start. 08:00 to 16:00 cut at 12:00 and then at 14:00 ends up with three bookings.
            mode = 2;
            restarted = true;
        }
        // A full round without a booking means nobody can take the interval, and another round
        // would find the same.
        if (!restarted) return false;
    }
}

}  // namespace checking
