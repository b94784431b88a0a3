// A literal reading of automatic scheduling, apart from the program's, as its oracle: the
// summaries kept as the bytes of TERVA.TMP and searched from the first record, every employee
// read by its key's record number, the mark and the undone attempts as copies of the file. It
// makes the same choices where the documented steps leave a point open (see the program's
// automation rules): each day from the job's own times, the part-time pass from the summaries
// as read, a failed whole-day attempt undone, a line reused only where the day is free, fill-in
// lines after the last main line and never beyond 60, a full summary day closing the day, the
// main employee's summary shared with his fill-ins, a cut no later than the block's end.
#pragma once
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "reference_rules.h"

namespace reference {

// Bookings pass between the calls through tmp: addOtherLocation merges in the lines of other
// locations, and fillPass reads them and adds its own. A fillPass that returns false leaves both
// tmp and the location's lines partly filled; the next fillPass blanks the lines itself, but tmp
// goes back only through takeMark and cutBackToMark. The constructor keeps references to the
// business, keys, employees and location, so these must outlive the object.
class Automation {
public:
    Automation(const records::BusinessRecord& business, const std::vector<records::KeyRecord>& keys,
               const std::vector<records::EmployeeRecord>& employees, std::vector<uint16_t> holidays,
               records::LocationRecord& location)
        : business_(business), keys_(keys), employees_(employees), holidays_(std::move(holidays)), location_(location) {
        for (int d = 1; d <= 7; ++d)
            if (rules::inDaySet(d, business.closedDays)) closedMask_ |= uint8_t(1 << (d - 1));
    }

    std::vector<uint8_t> tmp;  // TERVA.TMP

    // Merges the lines of another location into the summaries, one summary for each employee.
    // Lines without a job or an employee, and codes with no live key and record, are passed over.
    void addOtherLocation(const records::LocationRecord& other) {
        for (int i = 1; i <= 60; ++i) {
            const records::ScheduleLine& line = other.line(i);
            if (line.jobNumber == 0 || line.employeeCode == -1) continue;
            const records::EmployeeRecord* e = findEmployee(line.employeeCode);
            if (!e) continue;
            std::optional<std::size_t> at = findSummary(line.employeeCode);
            records::BookingSummary s;
            if (at) {
                s = read(*at);
            } else {
                s = fresh(line.employeeCode, 0);
                // The summary stores a position in keys_, not a record number, because fillIn goes
                // from the summary back to the key by it.
                for (std::size_t k = 0; k < keys_.size(); ++k)
                    if (keys_[k].code == line.employeeCode) {
                        s.keyPosition = int32_t(k);
                        break;
                    }
                // 255 lies outside 1 to 60, so fillIn never takes it for a line of the location
                // being scheduled that it could reuse.
                s.lastLine = 255;
            }
            for (int d = 1; d <= 7; ++d) {
                records::SummaryDay& day = s.day(d);
                if (line.start(d) != "  Off " && line.end(d) != "  Off ") {
                    // A day holds 30 entries, indexed 0 to 29. A further booking is not stored;
                    // the day is only closed.
                    if (day.entries >= 30) {
                        s.unavailableDays |= uint8_t(1 << (d - 1));
                        day.full = 1;
                        continue;
                    }
                    day.starts[day.entries] = line.start(d);
                    day.ends[day.entries] = line.end(d);
                    ++day.entries;
                    day.booked = rules::addToDay(day.booked, rules::lengthOf(line.start(d), line.end(d)));
                    // An Off day is closed only if it is also the employee's day off or a closed
                    // day; any other Off day stays open for booking.
                    if (e->dayTotal(d) <= day.booked) day.full = 1;
                } else if (rules::inDaySet(d, e->daysOff) || rules::inDaySet(d, business_.closedDays)) {
                    s.unavailableDays |= uint8_t(1 << (d - 1));
                    day.full = 1;
                }
            }
            write(at, s);
        }
    }

    // The mark covers tmp alone; the lines and next_ are not part of it.
    void takeMark() { mark_ = tmp; }
    void cutBackToMark() { tmp = mark_; }

    // Gives every job in use a main line and any fill-in lines it needs, in the order of nextJob.
    // It stops with false at the first job that cannot be filled.
    bool fillPass(bool partTime) {
        partTime_ = partTime;
        // nextJob overwrites the level of the job it takes with 255, so it works on a copy;
        // location_ keeps the real levels that fillJob compares with.
        records::LocationRecord work = location_;
        records::ScheduleLine blank;
        for (int d = 1; d <= 7; ++d) blank.start(d) = blank.end(d) = "  Off ";
        blank.employeeCode = -1;
        blank.jobNumber = 0;
        for (auto& line : location_.lines) line = blank;
        next_ = 31;
        // Lowers next_ over the unbroken run of unused jobs at the end: with jobs 28 to 30 off it
        // becomes 28, and a used job 27 stops it there.
        for (int j = 30; j >= 1; --j) {
            const auto& job = location_.jobs[j];
            if ((job.startTime == "  Off " || job.endTime == "  Off ") && next_ - 1 == j) next_ = j;
        }
        // Main lines are numbered by turn k, not by job number, so a dry run over a second copy
        // moves next_ past the last turn in use. If the unused jobs 28 to 30 have the highest
        // levels, they take turns 1 to 3, the other 27 jobs take turns 4 to 30, and next_ returns
        // to 31.
        records::LocationRecord order = work;
        for (int k = 1; k <= 30; ++k) {
            const int j = rules::nextJob(order);
            if (j != 0 && !(location_.jobs[j].startTime == "  Off " && location_.jobs[j].endTime == "  Off "))
                next_ = std::max(next_, k + 1);
        }
        for (int k = 1; k <= 30; ++k) {
            const int j = rules::nextJob(work);
            const records::JobEntry& job = location_.jobs[j];
            if (j == 0 || (job.startTime == "  Off " && job.endTime == "  Off ")) continue;
            // The part-time pass tries each job twice, first in mode 0 and then in mode 2. The
            // second try must start from the same state, which includes overlap_, since its cut
            // point outlives a call.
            const std::vector<uint8_t> tmpBefore = tmp;
            const auto linesBefore = location_.lines;
            const int nextBefore = next_;
            const rules::Overlap overlapBefore = overlap_;
            bool ok = fillJob(job, j, k, 0);
            if (!ok && partTime_) {
                tmp = tmpBefore;
                location_.lines = linesBefore;
                next_ = nextBefore;
                overlap_ = overlapBefore;
                ok = fillJob(job, j, k, 2);
            }
            if (!ok) return false;
        }
        return true;
    }

private:
    const records::BusinessRecord& business_;
    const std::vector<records::KeyRecord>& keys_;
    const std::vector<records::EmployeeRecord>& employees_;
    std::vector<uint16_t> holidays_;
    // Not const: fillPass writes the schedule straight into the caller's record.
    records::LocationRecord& location_;
    uint8_t closedMask_ = 0;
    bool partTime_ = false;
    // The next unused fill-in line; 61 means that none is left.
    int next_ = 31;
    // Written by rules::overlaps and read later by cut and fillJob, so it holds the outcome of the
    // latest test, whichever employee and day that was for.
    rules::Overlap overlap_;
    std::vector<uint8_t> mark_;
    // While fillJob goes through the days, its local summary is newer than the copy in tmp. These
    // two pointers let fillIn see and update that summary and its index; they are null outside
    // that loop.
    records::BookingSummary* main_ = nullptr;
    std::optional<std::size_t>* mainAt_ = nullptr;

    bool closed(int d) const { return rules::inDaySet(d, business_.closedDays); }
    bool holiday(int d) const {
        const uint16_t key = records::holidayKeyOfWeekday(location_.weekStartDate, d);
        return std::find(holidays_.begin(), holidays_.end(), key) != holidays_.end();
    }
    // Day 1 is 0x01 and day 7 is 0x40, so 0x7F means that no day of the week is left.
    static uint8_t bit(int d) { return uint8_t(1 << (d - 1)); }
    bool exact() const { return business_.exactPreferenceMatch != 0; }

    std::size_t count() const { return tmp.size() / records::kBookingSummarySize; }
    records::BookingSummary read(std::size_t at) const {
        return records::decodeBookingSummary(std::span<const uint8_t>(tmp).subspan(at * records::kBookingSummarySize,
                                                                                    records::kBookingSummarySize));
    }
    // Overwrites the record at the given index, or appends when there is none. The returned index
    // lets the caller overwrite the same record next time instead of adding a second one.
    std::size_t write(std::optional<std::size_t> at, const records::BookingSummary& s) {
        const records::SummaryBytes bytes = records::encodeBookingSummary(s);
        const std::size_t index = at.value_or(count());
        if (index >= count()) tmp.resize((index + 1) * records::kBookingSummarySize);
        std::copy(bytes.begin(), bytes.end(), tmp.begin() + std::ptrdiff_t(index * records::kBookingSummarySize));
        return index;
    }
    std::optional<std::size_t> findSummary(int16_t code) const {
        for (std::size_t i = 0; i < count(); ++i)
            if (read(i).employee == code) return i;
        return std::nullopt;
    }
    const records::EmployeeRecord* findEmployee(int16_t code) const {
        for (const auto& key : keys_)
            if (key.code == code && key.deleted == 0) return atRecord(key.recordNumber);
        return nullptr;
    }
    const records::EmployeeRecord* atRecord(int32_t n) const {
        return n >= 0 && std::size_t(n) < employees_.size() ? &employees_[std::size_t(n)] : nullptr;
    }
    // A new summary starts with the closed days already unavailable; lastLine 0 means that no line
    // has been given yet.
    records::BookingSummary fresh(int16_t code, int32_t keyPosition) const {
        records::BookingSummary s;
        s.employee = code;
        s.unavailableDays = closedMask_;
        s.keyPosition = keyPosition;
        s.lastLine = 0;
        return s;
    }
    // Adds the booking, then closes the day once the booked time reaches the employee's dayTotal
    // or the entries reach 30. From 09:00a to 05:00p adds 61200 - 32400 = 28800 seconds, which
    // closes a day with a dayTotal of 28800 or less.
    void book(records::BookingSummary& s, int d, const std::string& a, const std::string& b,
              const records::EmployeeRecord& e) {
        records::SummaryDay& day = s.day(d);
        if (day.entries < 30) {
            day.starts[day.entries] = a;
            day.ends[day.entries] = b;
            ++day.entries;
            day.booked = rules::addToDay(day.booked, rules::lengthOf(a, b));
        }
        if (e.dayTotal(d) <= day.booked || day.entries >= 30) {
            s.unavailableDays |= bit(d);
            day.full = 1;
        }
    }
    // Shortens jobEnd to the earlier of the cut point and the block's end, and returns the old end
    // as the rest still to be filled; nothing is returned when no cut is needed. A job to 05:00p
    // with a block to 01:00p and no cut point gives jobEnd 01:00p and rest 05:00p. "  Any " is
    // tested by itself because rules::before is true whenever it stands on the left.
    std::optional<std::string> cut(std::string& jobEnd, const std::string& blockEnd) const {
        std::string limit = blockEnd;
        if (overlap_.cutPoint != "  Off ") {
            limit = overlap_.cutPoint;
            if (blockEnd != "  Any " && rules::before(blockEnd, limit)) limit = blockEnd;
        }
        if (limit == "  Any " || !rules::before(limit, jobEnd)) return std::nullopt;
        std::string rest = jobEnd;
        jobEnd = limit;
        return rest;
    }

    // Gives job j to the first employee in key order who passes the screening, on line k. If a day
    // of his then cannot be covered, the method returns false without trying the next employee,
    // and what it has written stays for the caller to undo.
    bool fillJob(const records::JobEntry& entry, int j, int k, int mode) {
        std::string start = entry.startTime, end = entry.endTime;
        for (std::size_t p = 0; p < keys_.size(); ++p) {
            const records::KeyRecord& key = keys_[p];
            if (key.deleted) continue;
            overlap_.busy = false;
            std::optional<std::size_t> at = findSummary(key.code);
            const records::EmployeeRecord* e = atRecord(key.recordNumber);
            if (!e) continue;
            if (at) {
                const records::BookingSummary s = read(*at);
                if (s.unavailableDays == 0x7F) continue;
                bool some = false;
                // Someone with a summary needs at least one day that is open, not his day off and
                // free of overlap. Someone without one has no bookings to test and goes straight
                // to the block test.
                for (int d = 1; d <= 7 && !some; ++d)
                    some = !closed(d) && !holiday(d) && !rules::inDaySet(d, e->daysOff) &&
                           !rules::overlaps(s.day(d), start, end, mode, overlap_);
                if (!some) continue;
            }
            // With 'Y' and an empty day set, a fitting block on any day of the week is enough
            // here; the loop below tests each day by itself.
            if (!rules::fits('Y', "", *e, start, end, entry.preferenceLevel, exact(), mode, nullptr))
                continue;
            records::BookingSummary s = at ? read(*at) : fresh(key.code, int32_t(p));
            main_ = &s;
            mainAt_ = &at;
            records::ScheduleLine& line = location_.line(k);
            line.employeeCode = key.code;
            line.jobNumber = uint8_t(j);
            s.employee = key.code;
            s.lastLine = uint8_t(k);
            bool ok = true;
            for (int d = 1; d <= 7 && ok; ++d) {
                // Both are reset for each day, because cut and fillIn move them while the day
                // before is being covered.
                start = entry.startTime;
                end = entry.endTime;
                std::string blockEnd;
                // The order matters: overlaps runs only if the tests before it pass, and it sets
                // busy and the cut point. On a day rejected earlier, busy keeps the value of the
                // last overlap test made.
                const bool workable = !rules::inDaySet(d, e->daysOff) && !closed(d) && !holiday(d) &&
                                      !(s.unavailableDays & bit(d)) && s.day(d).entries < 30 &&
                                      !rules::overlaps(s.day(d), start, end, mode, overlap_) &&
                                      rules::fits(rules::letterOf(d), e->daysOff, *e, start, end,
                                                                 entry.preferenceLevel, exact(), mode, &blockEnd);
                if (workable) {
                    std::optional<std::string> rest;
                    if (partTime_) rest = cut(end, blockEnd);
                    line.start(d) = start;
                    line.end(d) = end;
                    book(s, d, start, end, *e);
                    // The main employee covers only the first part, so the interval moves on to
                    // the rest: a job from 09:00a to 05:00p cut at 01:00p leaves 01:00p to 05:00p.
                    // One person for the whole rest is tried first (mode 0), then a chain that
                    // begins with a block starting exactly there (mode 1).
                    if (partTime_ && rest) {
                        start = end;
                        end = *rest;
                        if (next_ > 60) ok = false;
                        else ok = fillIn(start, end, d, j, 0, entry.preferenceLevel) ||
                                  fillIn(start, end, d, j, 1, entry.preferenceLevel);
                    }
                } else {
                    line.start(d) = line.end(d) = "  Off ";
                    // Nobody works on a closed day or a holiday, so no fill-in is sought.
                    if (closed(d) || holiday(d)) {
                        s.unavailableDays |= bit(d);
                        s.day(d).full = 1;
                        continue;
                    }
                    // Without an overlap the day is closed to him for later jobs as well, and
                    // having no fill-in line left fails the job at once. After an overlap the day
                    // stays open, and fillIn may still succeed by reusing a line.
                    if (!overlap_.busy) {
                        s.unavailableDays |= bit(d);
                        s.day(d).full = 1;
                        if (next_ > 60) ok = false;
                    }
                    if (ok) ok = fillIn(start, end, d, j, partTime_ ? mode : 0, entry.preferenceLevel);
                }
            }
            // Both point at locals of this loop round, so they are cleared before either return.
            main_ = nullptr;
            mainAt_ = nullptr;
            if (!ok) return false;
            // at may have been set by fillIn through mainAt_, in which case this overwrites that
            // record. Otherwise a new main employee is appended here, after any new fill-ins of
            // his.
            write(at, s);
            return true;
        }
        return false;
    }

    // Covers start to end on day d, looking first at employees with a summary, in tmp order, and
    // then at all keys in key order. In the part-time pass one person may take only a first piece;
    // start and end then move to the rest and the search begins again. On false, pieces already
    // placed stay for the caller to undo.
    bool fillIn(std::string& start, std::string& end, int d, int j, int mode, uint8_t level) {
        for (;;) {
            bool again = false;
            const std::size_t summaries = count();
            for (std::size_t n = 0; n < summaries + keys_.size() && !again; ++n) {
                std::optional<std::size_t> at;
                const records::KeyRecord* key;
                int32_t position;
                std::optional<records::BookingSummary> s;
                if (n < summaries) {
                    at = n;
                    // The copy in tmp lacks the main employee's bookings for this job, so his live
                    // summary is used. An empty index equals no n, so a main employee not yet
                    // written is met only in the key half.
                    s = (main_ && *mainAt_ == n) ? *main_ : read(n);
                    if (s->keyPosition < 0 || std::size_t(s->keyPosition) >= keys_.size()) continue;
                    position = s->keyPosition;
                    key = &keys_[std::size_t(position)];
                } else {
                    position = int32_t(n - summaries);
                    key = &keys_[std::size_t(position)];
                    if (key->deleted) continue;
                    if (main_ && main_->employee == key->code) {
                        at = *mainAt_;
                        s = *main_;
                    } else {
                        at = findSummary(key->code);
                        if (at) s = read(*at);
                    }
                }
                if (s) {
                    const records::SummaryDay& day = s->day(d);
                    if ((s->unavailableDays & bit(d)) || day.full || day.entries >= 30 ||
                        rules::overlaps(day, start, end, mode, overlap_))
                        continue;
                }
                const records::EmployeeRecord* e = atRecord(key->recordNumber);
                if (!e) continue;
                std::string blockEnd;
                if (!rules::fits(rules::letterOf(d), e->daysOff, *e, start, end, level, exact(), mode,
                                                &blockEnd))
                    continue;
                const bool had = s.has_value();
                if (!s) s = fresh(key->code, position);
                int chosen = 0;
                const int last = had ? s->lastLine : 0;
                // His last line is reused if it belongs to the same job and is still Off on this
                // day, which keeps one person's days for a job together on one line. The range
                // test shuts out 0 and 255.
                if (last >= 1 && last <= 60 && location_.line(last).jobNumber == j && location_.line(last).start(d) == "  Off ")
                    chosen = last;
                if (!chosen) {
                    // Running out of lines ends the search, even if a later candidate could have
                    // reused a line of his own.
                    if (next_ > 60) return false;
                    chosen = next_++;
                }
                records::ScheduleLine& line = location_.line(chosen);
                line.jobNumber = uint8_t(j);
                line.employeeCode = key->code;
                s->employee = key->code;
                s->lastLine = uint8_t(chosen);
                std::optional<std::string> rest;
                if (partTime_) {
                    // With no summary, overlaps was not called for this person, so the cut point
                    // would be one left by somebody else.
                    if (!had) overlap_.cutPoint = "  Off ";
                    rest = cut(end, blockEnd);
                }
                line.start(d) = start;
                line.end(d) = end;
                book(*s, d, start, end, *e);
                if (partTime_ && rest) {
                    start = end;
                    end = *rest;
                }
                // If the main employee fills in for himself, his live summary, the record in tmp
                // and its index must all change together; otherwise the final write in fillJob
                // would lose this booking or add a second record for him.
                if (main_ && s->employee == main_->employee) {
                    *main_ = *s;
                    *mainAt_ = write(*mainAt_, *s);
                } else {
                    write(at, *s);
                }
                if (!partTime_ || !rest) return true;
                // The rest may go to anyone whose block has begun by then and ends after it, with
                // further cuts allowed. The block's end and the cut point both lie after start, so
                // each round moves forward.
                mode = 2;
                again = true;
            }
            if (!again) return false;
        }
    }
};

}  // namespace reference
