// The checks of a week schedule as plain functions over the records: a location, the business
// record, an employee lookup, a holiday test and a store of the bookings made so far, answering
// error records in the order the checks find them. The verification command feeds them files
// and dialogues; the benchmark and the tests feed them memory.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "records/business_record.h"
#include "records/employee_record.h"
#include "records/location_record.h"
#include "records/work_records.h"

namespace checking {

// The message the review shows for an error code; for V the job number goes into it.
std::string errorMessage(char code, int jobNumber = 0);

// A time as the checks measure it: seconds of day through "hh:mmt"; "  Off " and every text
// that is no clock time give -1.
int32_t checkSeconds(std::string_view timeText);

// The employee of a code (the first key holding it), or nullptr when no key does.
using EmployeeLookup = std::function<const records::EmployeeRecord*(int16_t code)>;
// Whether weekday day (1 Monday .. 7 Sunday) of the week starting weekStart is a holiday.
using HolidayTest = std::function<bool(int day, uint16_t weekStart)>;
// Where the error records go, in the order they are found.
using ErrorSink = std::function<void(const records::ErrorRecord&)>;

struct BookingAnswer {
    bool conflict = false;
    bool sameJob = false;  // the conflicting booking has the same job and location
    int32_t conflicting = -1;  // the conflicting booking's place in bookings()
};

// The bookings of one verification. The test takes the records in the order they were booked:
// a record takes part when it is of the same day and (of the same employee, or of the same job
// and location); the first one that overlaps decides. Overlap: the new start lies before the
// booked start and the new end after it, or the new start lies strictly inside the booked
// interval, or both start at once; intervals that only touch do not overlap. A booking without
// conflict is added, one with a conflict is not.
//
// Records are indexed by employee and day and by job, location and day (chains from the
// latest record back), so that a test looks only at the records that can take part.
class BookingStore {
public:
    BookingStore();
    // line: the schedule line the booking comes from, kept beside it for the error texts.
    BookingAnswer checkBooking(const records::BookingRecord& booking, uint8_t line = 0);
    // The booked record checkBooking would find in conflict with the booking, or nullptr; the
    // store is left as it is.
    const records::BookingRecord* firstConflict(const records::BookingRecord& booking) const;
    // Every booking, in the order booked.
    const std::vector<records::BookingRecord>& bookings() const { return bookings_; }
    uint8_t lineOf(int32_t booking) const { return lines_[static_cast<std::size_t>(booking)]; }
    // Bookings made since the last call (for writing them out to the work file).
    std::span<const records::BookingRecord> takeNew();
    void clear();

private:
    std::vector<records::BookingRecord> bookings_;
    std::vector<uint8_t> lines_;
    std::vector<int32_t> employeeHead_;  // [code * 8 + day] -> latest record, or -1 (codes 0..1023)
    std::unordered_map<uint32_t, int32_t> otherEmployeeHead_;  // the same for other codes
    std::vector<int32_t> jobHead_;       // [(job * 256 + location) * 8 + day]
    std::vector<int32_t> employeeNext_;  // per record: the one before it in its chain
    int32_t& employeeHead(int16_t code, uint8_t day);
    int32_t employeeHeadOf(int16_t code, uint8_t day) const;
    std::vector<int32_t> jobNext_;
    std::size_t written_ = 0;
};

// The second lines of the error box: where else the employee is booked (T), and the day and
// times no time block covers (Y).
std::string alsoBookedCause(std::string_view otherFile, std::string_view thisFile, int otherLine);
std::string uncoveredTimesCause(int day, std::string_view start, std::string_view end);

// Whether a new interval (start, end) overlaps a booked one as the booking test sees it.
bool bookingsOverlap(int32_t start, int32_t end, int32_t bookedStart, int32_t bookedEnd);

// Whether one of the employee's time blocks of day (1..7) holds the interval t1..t2 (seconds
// of day); "  Any " holds every start or end. The test behind error Y.
bool blocksCover(const records::EmployeeRecord& employee, int day, int32_t t1, int32_t t2);

// One verification: the error count, the location sequence number and the job-day totals.
class Verifier {
public:
    Verifier(const records::BusinessRecord& business, EmployeeLookup lookup, HolidayTest holiday,
             BookingStore& bookings, ErrorSink sink);

    // The location sequence number; it runs on across verifications (only its differences
    // matter) and is raised by 1, modulo 256, for each location read, checked or not.
    void setSequenceNumber(uint8_t number) { sequence_ = number; }
    uint8_t sequenceNumber() const { return sequence_; }
    void nextLocation() { ++sequence_; }

    // Checks the location under the current sequence number, its error records carrying fileName.
    // Answers whether no error has been found in this verification so far.
    bool checkLocation(const records::LocationRecord& location, std::string_view fileName);
    // The location-wide tests over every booking made (records with line 0, carrying the name
    // of the location checked last). Answers whether no error has been found so far.
    bool checkCoverage();

    // Every error found; any number of them counts (no 8-bit wrap).
    uint64_t errorCount() const { return errorCount_; }
    // One text per error found, in the same order: what the error record cannot hold of its
    // cause (the other booking of T, the day and times of Y), or "" for the other errors.
    const std::vector<std::string>& causes() const { return causes_; }

private:
    void recordError(int line, int day, char code, std::string cause = {});

    const records::BusinessRecord& business_;
    EmployeeLookup lookup_;
    HolidayTest holiday_;
    BookingStore& bookings_;
    ErrorSink sink_;
    uint8_t sequence_ = 0;
    uint64_t errorCount_ = 0;
    std::string fileName_;
    std::vector<std::string> causes_;
    std::array<std::string, 256> fileOfSequence_;  // the location checked under each number
    std::array<std::array<int32_t, 8>, records::kJobSlotCount> totals_{};
};

}  // namespace checking
