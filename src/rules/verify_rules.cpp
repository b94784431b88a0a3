/*
 * Checks schedules one location at a time and reports each problem as a one-letter code through
 * the caller's sink, keeping a cause text beside it. Line times become seconds, go into job-day
 * totals, are held against business hours and the employee's time blocks, and are then offered to
 * the booking store, which refuses overlaps. The store outlasts a single location, so clashes
 * between files are found too; the caller must advance the sequence number between locations to
 * keep their bookings apart. The coverage test reads the gathered bookings and therefore belongs
 * after the locations.
 */
#include "rules/verify_rules.h"

#include <algorithm>
#include <cstdlib>

#include "timeutil/days.h"
#include "timeutil/durations.h"
#include "timeutil/times.h"

namespace checking {

namespace {

struct CodeMessage {
    char code;
    const char* message;
};
// V has no entry because its text contains the job number and is put together in errorMessage.
constexpr CodeMessage kMessages[] = {
    {'A', "Job already filled............Press <Esc>"},
    {'B', "Start time < business start...Press <Esc>"},
    {'C', "No time = business start......Press <Esc>"},
    {'D', "Employee is off this day!!....Press <Esc>"},
    {'E', "End time > business end.......Press <Esc>"},
    {'F', "Employee not defined..........Press <Esc>"},
    {'G', "Not enough time scheduled!!...Press <Esc>"},
    {'H', "More time needed for job+day..Press <Esc>"},
    {'I', "This job is undefined!........Press <Esc>"},
    {'J', "Job must have an employee!....Press <Esc>"},
    {'L', "Holiday defined for this day..Press <Esc>"},
    {'N', "No time = business end........Press <Esc>"},
    {'O', "Business is closed this day!..Press <Esc>"},
    {'P', "Employee preference is less...Press <Esc>"},
    {'T', "Employee already scheduled....Press <Esc>"},
    {'U', "Start time same as end time...Press <Esc>"},
    {'W', "End time < start time.........Press <Esc>"},
    {'X', "Too much time for job+day.....Press <Esc>"},
    {'Y', "No time blocks = job times....Press <Esc>"},
};

bool isOff(std::string_view text) { return text == timeutil::kOff; }
bool isAny(std::string_view text) { return text == timeutil::kAny; }

constexpr int kTabledCodes = 1024;
// Job 2, location 3, day 5 gives (2 * 256 + 3) * 8 + 5 = 4125. The location takes 8 bits and the
// day 3, so each job owns 2048 slots, the factor the constructor sizes jobHead_ with.
std::size_t jobSlot(uint8_t job, uint8_t location, uint8_t day) {
    return ((std::size_t(job) << 8 | location) << 3) | (day & 7);
}

// The earliest record of a chain (which runs from the latest back) that overlaps; -1 when none.
int64_t firstOverlap(const std::vector<records::BookingRecord>& all, const std::vector<int32_t>& next, int32_t head,
                     const records::BookingRecord& booking) {
    int64_t first = -1;
    // Indexes fall along the chain, so the last hit written is the earliest booking: for a chain
    // 9, 5, 2 with overlaps at 9 and 2 the answer is 2. Stopping at the first hit would report the
    // latest instead.
    for (int32_t index = head; index >= 0; index = next[static_cast<std::size_t>(index)]) {
        const records::BookingRecord& booked = all[static_cast<std::size_t>(index)];
        if (bookingsOverlap(booking.start, booking.end, booked.start, booked.end)) first = index;
    }
    return first;
}

}  // namespace

std::string errorMessage(char code, int jobNumber) {
    if (code == 'V') return "Job #" + std::to_string(jobNumber) + " not scheduled.........Press <Esc>";
    for (const CodeMessage& entry : kMessages)
        if (entry.code == code) return entry.message;
    return "Unknown error code............Press <Esc>";
}

int32_t checkSeconds(std::string_view timeText) {
    // A week holds few distinct times, each read thousands of times: the reading of the
    // picture is remembered per text (up to 6 characters, packed with the length into a key)
    // in a small direct-mapped table.
    if (timeText.size() > timeutil::kTimeTextCapacity) return timeutil::secondsOfDay(timeText);
    // Starting from length + 1 keeps the key from ever being 0, the mark of an unused slot; even
    // an empty text gets key 1. Six characters after it fill 7 of the 8 bytes, so nothing is
    // shifted out.
    uint64_t key = timeText.size() + 1;
    for (char ch : timeText) key = (key << 8) | static_cast<uint8_t>(ch);
    struct Slot {
        uint64_t key = 0;
        int32_t seconds = 0;
    };
    // Each thread fills a table of its own, so no lock is needed.
    thread_local std::array<Slot, 1024> known{};
    // The shift by 54 leaves the top 10 bits, an index from 0 to 1023; it has to change together
    // with the table size.
    Slot& slot = known[(key * 0x9E3779B97F4A7C15ull) >> 54];
    // Two texts that share a slot replace each other. The whole key is compared, so a collision
    // costs a fresh reading but never gives the wrong time.
    if (slot.key != key) slot = {key, timeutil::secondsOfDay(timeText)};
    return slot.seconds;
}

std::string alsoBookedCause(std::string_view otherFile, std::string_view thisFile, int otherLine) {
    if (otherFile == thisFile) return "Also booked on line " + std::to_string(otherLine);
    return "Also booked on " + std::string(otherFile) + ", line " + std::to_string(otherLine);
}

std::string uncoveredTimesCause(int day, std::string_view start, std::string_view end) {
    return std::string(timeutil::dayName(day)) + ": job times " + std::string(start) + "-" + std::string(end);
}

bool bookingsOverlap(int32_t start, int32_t end, int32_t bookedStart, int32_t bookedEnd) {
    // Against a booking of 32400-43200, a new 43200-50000 fails every clause, as does 28800-32400,
    // so shifts can follow each other directly. The last clause is needed because both strict
    // comparisons miss equal starts.
    return (start < bookedStart && end > bookedStart) || (start > bookedStart && start < bookedEnd) ||
           start == bookedStart;
}

BookingStore::BookingStore()
    : employeeHead_(std::size_t(kTabledCodes) << 3, -1), jobHead_(std::size_t(records::kJobSlotCount) << 11, -1) {}

int32_t& BookingStore::employeeHead(int16_t code, uint8_t day) {
    if (code >= 0 && code < kTabledCodes) return employeeHead_[(std::size_t(code) << 3) | (day & 7)];
    // Going through uint16_t keeps a negative code within 16 bits: -1 becomes 65535 and cannot run
    // into the day bits or another code's key. A code not seen before is entered with an empty
    // chain, which the const lookup below must not do.
    return otherEmployeeHead_.try_emplace((uint32_t(uint16_t(code)) << 3) | (day & 7), -1).first->second;
}

int32_t BookingStore::employeeHeadOf(int16_t code, uint8_t day) const {
    if (code >= 0 && code < kTabledCodes) return employeeHead_[(std::size_t(code) << 3) | (day & 7)];
    auto found = otherEmployeeHead_.find((uint32_t(uint16_t(code)) << 3) | (day & 7));
    return found == otherEmployeeHead_.end() ? -1 : found->second;
}

const records::BookingRecord* BookingStore::firstConflict(const records::BookingRecord& booking) const {
    // A job number beyond the slots cannot come from a decoded line; it would share no chain.
    const std::size_t byJob = jobSlot(std::min<uint8_t>(booking.job, records::kJobCount), booking.location, booking.day);
    const int64_t a = firstOverlap(bookings_, employeeNext_, employeeHeadOf(booking.employee, booking.day), booking);
    const int64_t b = firstOverlap(bookings_, jobNext_, jobHead_[byJob], booking);
    // Each chain gives its own earliest overlap and the smaller index was booked first: 4 by
    // employee and 2 by job answer 2. A negative value means that chain had none.
    const int64_t first = a < 0 ? b : (b < 0 ? a : std::min(a, b));
    return first < 0 ? nullptr : &bookings_[static_cast<std::size_t>(first)];
}

BookingAnswer BookingStore::checkBooking(const records::BookingRecord& booking, uint8_t line) {
    if (const records::BookingRecord* booked = firstConflict(booking))
        return {true, booked->job == booking.job && booked->location == booking.location,
                static_cast<int32_t>(booked - bookings_.data())};
    // The reference stays good through the pushes below, since none of them touches the employee
    // heads.
    int32_t& employeeHead = this->employeeHead(booking.employee, booking.day);
    const std::size_t byJob = jobSlot(std::min<uint8_t>(booking.job, records::kJobCount), booking.location, booking.day);
    const int32_t index = static_cast<int32_t>(bookings_.size());
    bookings_.push_back(booking);
    lines_.push_back(line);
    // The new record must take over the old head as its successor before it becomes the head, or
    // the rest of the chain would be lost. The four vectors grow together, so one index serves
    // them all.
    employeeNext_.push_back(employeeHead);
    employeeHead = index;
    jobNext_.push_back(jobHead_[byJob]);
    jobHead_[byJob] = index;
    return {};
}

std::span<const records::BookingRecord> BookingStore::takeNew() {
    // The span points into the vector itself, so it must be used up before the next booking is
    // added, which may move the storage, and before clear.
    std::span<const records::BookingRecord> fresh(bookings_.data() + written_, bookings_.size() - written_);
    written_ = bookings_.size();
    return fresh;
}

void BookingStore::clear() {
    bookings_.clear();
    lines_.clear();
    // Heads left over would index into the emptied vectors, so both tables go back to -1 along
    // with the records.
    std::fill(employeeHead_.begin(), employeeHead_.end(), -1);
    otherEmployeeHead_.clear();
    std::fill(jobHead_.begin(), jobHead_.end(), -1);
    employeeNext_.clear();
    jobNext_.clear();
    written_ = 0;
}

bool blocksCover(const records::EmployeeRecord& employee, int day, int32_t t1, int32_t t2) {
    for (int b = 1; b <= records::kBlocksPerDay; ++b) {
        const records::TimeBlock& block = employee.block(day, b);
        // A single block has to hold the whole interval: 08:00-12:00 and 12:00-16:00 together do
        // not cover 10:00-14:00. The test for Any has to come first at the end time, because that
        // text reads as -1 and would lie below every real t2.
        if ((isAny(block.start) || checkSeconds(block.start) <= t1) && (isAny(block.end) || checkSeconds(block.end) >= t2))
            return true;
    }
    return false;
}

// The business record and the booking store are held by reference and must outlive the verifier.
Verifier::Verifier(const records::BusinessRecord& business, EmployeeLookup lookup, HolidayTest holiday,
                   BookingStore& bookings, ErrorSink sink)
    : business_(business),
      lookup_(std::move(lookup)),
      holiday_(std::move(holiday)),
      bookings_(bookings),
      sink_(std::move(sink)) {}

void Verifier::recordError(int line, int day, char code, std::string cause) {
    ++errorCount_;
    // A cause is stored for every error, even an empty one, so that position n belongs to the nth
    // error. It is in place before the sink runs.
    causes_.push_back(std::move(cause));
    sink_(records::ErrorRecord{fileName_, static_cast<uint8_t>(line), static_cast<uint8_t>(day), code});
}

bool Verifier::checkLocation(const records::LocationRecord& location, std::string_view fileName) {
    fileName_ = std::string(fileName);
    // The name is filed before any booking is made, because a later clash finds its file through
    // the sequence number stored in the booking.
    fileOfSequence_[sequence_] = fileName_;
    const bool exactMatch = business_.exactPreferenceMatch != 0;
    const int32_t businessStart = checkSeconds(business_.businessStart);
    const int32_t businessEnd = checkSeconds(business_.businessEnd);
    std::array<bool, 8> closed{};
    std::array<bool, 8> holiday{};
    for (int d = 1; d <= records::kDaysPerWeek; ++d) {
        closed[d] = records::isClosedDay(business_, d);
        holiday[d] = holiday_ && holiday_(d, location.weekStartDate);
    }
    // Totals belong to one location and start at zero. They are summed over all lines first and
    // judged in a second pass, since several lines may share a job.
    for (auto& row : totals_) row.fill(0);

    for (int i = 1; i <= records::kScheduleLineCount; ++i) {
        const records::ScheduleLine& line = location.line(i);
        const int j = line.jobNumber;
        const records::JobEntry& job = location.jobOf(line);
        const bool hasEmployee = line.employeeCode != records::kNoEmployee;
        const records::EmployeeRecord* employee = nullptr;
        if (hasEmployee) {
            employee = lookup_(line.employeeCode);
            // An unknown employee costs only the checks that need the record; the line's times
            // still count towards the job totals and are held against the business hours.
            if (!employee)
                recordError(i, 0, 'F');
            else if (!timeutil::preferenceQualifies(employee->preferenceCode, job.preferenceLevel, exactMatch))
                recordError(i, 0, 'P');
        }
        const bool jobTimesSet = !isOff(job.startTime) && !isOff(job.endTime);
        if (jobTimesSet && !hasEmployee) recordError(i, 0, 'J');
        if (hasEmployee && !jobTimesSet) recordError(i, 0, 'I');

        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            if (isOff(line.start(d)) || isOff(line.end(d))) continue;
            const int32_t t1 = checkSeconds(line.start(d));
            const int32_t t2 = checkSeconds(line.end(d));
            int32_t& total = totals_[static_cast<std::size_t>(j)][static_cast<std::size_t>(d)];
            // The absolute length keeps a backwards interval from lowering the total; W reports it
            // separately below.
            total = timeutil::addToDayTotal(total, std::abs(t2 - t1));
            if (employee && !blocksCover(*employee, d, t1, t2))
                recordError(i, d, 'Y', uncoveredTimesCause(d, line.start(d), line.end(d)));
            // These tests are independent, so one day can raise several errors: with business
            // hours 28800-64800, a line of 25200-68400 gets both B and E.
            if (t1 == t2) recordError(i, d, 'U');
            if (businessStart > t1) recordError(i, d, 'B');
            if (businessEnd < t2) recordError(i, d, 'E');
            if (t2 < t1) recordError(i, d, 'W');
            if (closed[d]) recordError(i, d, 'O');
            if (holiday[d]) recordError(i, d, 'L');
            if (employee) {
                if (timeutil::dayInSet(d, employee->daysOff)) recordError(i, d, 'D');
                // The booking is tried whatever errors the day has raised already, so even a
                // faulty day can block later lines.
                const BookingAnswer answer = bookings_.checkBooking(
                    {static_cast<uint8_t>(j), sequence_, employee->employeeCode, static_cast<uint8_t>(d), t1, t2},
                    static_cast<uint8_t>(i));
                if (answer.conflict && answer.sameJob) recordError(i, d, 'A');
                if (answer.conflict && !answer.sameJob) {
                    const records::BookingRecord& other = bookings_.bookings()[static_cast<std::size_t>(answer.conflicting)];
                    recordError(i, d, 'T',
                                alsoBookedCause(fileOfSequence_[other.location], fileName_, bookings_.lineOf(answer.conflicting)));
                }
            }
        }
    }

    std::array<bool, records::kJobSlotCount> carried{};
    for (int i = 1; i <= records::kScheduleLineCount; ++i) {
        const records::ScheduleLine& line = location.line(i);
        const int j = line.jobNumber;
        // A job counts as carried as soon as a line names it, with or without an employee.
        carried[static_cast<std::size_t>(j)] = true;
        if (j == records::kNoJob) continue;
        const records::JobEntry& job = location.jobOf(line);
        for (int d = 1; d <= records::kDaysPerWeek; ++d) {
            int32_t& total = totals_[static_cast<std::size_t>(j)][static_cast<std::size_t>(d)];
            // The value -1 marks a job-day as settled, so a job spread over several lines is
            // judged once, at its first line. For a job of 28800 seconds, two lines of 14400 add
            // up exactly and raise nothing, while a day nobody works leaves 0 and raises H. Closed
            // days and holidays are settled without a judgement.
            if (closed[d] || holiday[d] || total == -1) {
                total = -1;
                continue;
            }
            const int32_t length = std::abs(checkSeconds(job.endTime) - checkSeconds(job.startTime));
            if (total < length) recordError(i, d, 'H');
            if (total > length) recordError(i, d, 'X');
            total = -1;
        }
    }

    for (int j = 1; j <= records::kJobCount; ++j) {
        const records::JobEntry& job = location.jobs[static_cast<std::size_t>(j)];
        if (!carried[static_cast<std::size_t>(j)] && (!isOff(job.startTime) || !isOff(job.endTime)))
            recordError(j, 0, 'V');
    }
    return errorCount_ == 0;
}

bool Verifier::checkCoverage() {
    const int32_t start = checkSeconds(business_.businessStart);
    const int32_t end = checkSeconds(business_.businessEnd);
    // Wider than the stored 32 bits only so that a run of backwards intervals cannot overflow.
    int64_t cursor = start;
    bool startHit = false, endHit = false;
    for (const records::BookingRecord& booking : bookings_.bookings()) {
        // Lengths are added up wherever they lie in the day: from 28800, bookings of 28800-43200
        // and 46800-64800 bring the cursor to 61200, short of an end at 64800, so G follows. Once
        // the end is reached nothing more is added, and a later backwards interval cannot pull the
        // cursor down again.
        if (cursor < end) cursor += int64_t{booking.end} - booking.start;
        if (booking.start == start) startHit = true;
        if (booking.end == end) endHit = true;
    }
    // C and N ask for a booking that starts or ends exactly at the business time; with no bookings
    // at all both are raised.
    if (!startHit) recordError(0, 0, 'C');
    if (!endHit) recordError(0, 0, 'N');
    if (cursor < end) recordError(0, 0, 'G');
    return errorCount_ == 0;
}

}  // namespace checking
