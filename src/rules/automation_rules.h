// Automatic scheduling as plain functions over the records: the jobs taken in order of their
// preference level, one main employee per job on its own line, fill-in employees for the days
// the main one cannot work, every choice checked against preference, days off, time blocks,
// closed days, holidays, day totals and the bookings already made (kept per employee in booking
// summaries). The command feeds it the files and the dialogue.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/employee_index.h"
#include "records/business_record.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "timeutil/durations.h"
#include "timeutil/times.h"

namespace checking {

// The booking summaries of one run in the order of TERVA.TMP, found by employee code (the
// first summary with the code, as a scan from the start would find it).
class SummaryStore {
public:
    std::size_t size() const { return list_.size(); }
    const records::BookingSummary& at(std::size_t index) const { return list_[index]; }
    const std::deque<records::BookingSummary>& all() const { return list_; }
    // The index of the first summary of the code.
    std::optional<std::size_t> find(int16_t code) const;
    // Writes a summary back in place, or appends it when index is empty; answers its index.
    std::size_t put(std::optional<std::size_t> index, records::BookingSummary summary);
    // The summary at index, to be changed where it is (its employee stays): the state the
    // latest point needs is kept first, and it counts as changed.
    records::BookingSummary& edit(std::size_t index);
    // A new summary of the employee made at the end, in place; answers it.
    records::BookingSummary& add(int16_t employee);

    // A point to come back to: what put and edit change afterwards can be undone by rollback
    // (the summaries then as they were, those added since removed). Points nest; a summary's
    // state is kept by the latest point only, and handed down when that point is released.
    void checkpoint();
    void rollback();  // back to the latest point, which stays
    void release();   // the latest point dropped, the changes kept

    // The indexes changed or added since the last call, and whether the store was cut below
    // what was there at that call (for writing TERVA.TMP in place).
    std::vector<std::size_t> takeChanged();
    bool takeCut();

private:
    struct Point {
        std::size_t size;
        std::unordered_map<std::size_t, records::BookingSummary> saved;
    };
    void keepForLatestPoint(std::size_t index);
    // A deque: a store of many summaries grows without moving them all.
    std::deque<records::BookingSummary> list_;
    std::unordered_map<int16_t, std::size_t> first_;
    std::vector<bool> changed_;
    std::vector<Point> points_;
    bool cut_ = false;
};

// Whether day d of the week starting weekStart is a holiday.
using HolidayTest = std::function<bool(int day, uint16_t weekStart)>;

// The overlap test of an employee's day against a job's interval. In mode 2 a booking that
// starts strictly inside the interval does not block: it sets the cut point (the earliest such
// start), where the employee's part would end.
struct OverlapState {
    bool lastBusy = false;
    timeutil::TimeText cutPoint = std::string(timeutil::kOff);
};
bool hasOverlap(const records::SummaryDay& day, const std::string& start, const std::string& end, int mode,
                OverlapState& state);
// The same with the interval's times read beforehand: a search tests one interval against the
// days of many employees.
bool hasOverlap(const records::SummaryDay& day, timeutil::ReadTime start, timeutil::ReadTime end, int mode,
                OverlapState& state);

// Whether one of the employee's time blocks fits the interval: on any day for the letter 'Y',
// else on the day of the letter, which must not be among the days off; the employee's
// preference must qualify for the level. Mode 0: the block covers the interval; 1: it starts
// exactly at the start; 2: it covers the start. The end of the fitting block goes to blockEnd.
bool fitsAvailability(char letter, std::string_view daysOff, const records::EmployeeRecord& employee,
                      const std::string& start, const std::string& end, uint8_t level, bool exactMatch, int mode,
                      std::string* blockEnd);

// The next job in order of descending preference level (equal levels by ascending number) of
// the work copy, whose level is used up; 0 when no job is left.
int pickNextJob(records::LocationRecord& workCopy);

class Scheduler {
public:
    Scheduler(const records::BusinessRecord& business, EmployeeIndex& employees, HolidayTest holiday,
              records::LocationRecord& location, SummaryStore& summaries);

    // The bookings of another location's record (of the week) added to the summaries.
    void addOtherLocation(const records::LocationBookings& other);
    // The summaries as they are now: the part-time pass starts again from here.
    void takeMark();
    void cutBackToMark();
    // One attempt at the whole schedule; the location's lines are rebuilt.
    bool fillPass(bool partTime);

private:
    struct Job {
        std::string start, end;
    };

    bool fillJob(const records::JobEntry& job, int j, int k, int mode);
    bool findFillIn(Job& job, int d, int j, int mode, uint8_t level);
    // The summary of a code as the search sees it: the main employee's while it is being
    // filled, else the store's.
    std::optional<std::size_t> summaryIndexOf(int16_t code) const;
    bool dayIsFree(int d) const { return !closed_[d] && !holiday_[d]; }
    bool dayFull(const records::SummaryDay& day) const;
    records::BookingSummary newSummary(int16_t code, int32_t keyPosition) const;
    // The same made at the end of the store.
    records::BookingSummary& addSummary(int16_t code, int32_t keyPosition);
    void book(records::BookingSummary& summary, int d, const std::string& start, const std::string& end,
              const records::EmployeeRecord& employee);
    // The part of the interval an employee takes in part-time mode: the job's end becomes the
    // limit when it lies before it, and the rest is answered.
    std::optional<std::string> cutAtLimit(Job& job, const std::string& blockEnd) const;

    EmployeeIndex& employees_;
    HolidayTest holidayTest_;
    records::LocationRecord& location_;
    SummaryStore& summaries_;
    bool exactMatch_;
    uint8_t closedMask_ = 0;
    std::array<bool, 8> closed_{};
    std::array<bool, 8> holiday_{};
    bool partTime_ = false;
    int nextFreeLine_ = 31;
    OverlapState overlap_;
    timeutil::ClockReader otherStarts_, otherEnds_;  // the other locations' times, as they repeat
    bool marked_ = false;
    // The main employee's summary while fillJob works on it, so that a fill-in of the same
    // employee books into it rather than into a second copy.
    records::BookingSummary* mainSummary_ = nullptr;
    std::optional<std::size_t>* mainIndex_ = nullptr;
};

}  // namespace checking
