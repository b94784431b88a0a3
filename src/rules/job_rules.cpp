/*
 * Pages a list of jobs numbered from 1. The screen height gives the rows per page, and each move
 * changes a cursor that the caller holds, with top kept on a page start (1, 1 + perPage and so
 * on). That holds only while the same perPage goes into every call. The row text and the reset
 * work on the job entries and leave the cursor alone.
 */
#include "rules/job_rules.h"

#include <algorithm>

#include "base/text.h"
#include "timeutil/times.h"

namespace schedule {

int jobLinesPerPage(int screenRows) { return std::clamp(screenRows - 10, 1, records::kJobCount); }

// When the jobs fill their pages exactly, one page is taken off, or the top would fall past the
// last job: 15 per page gives 15 * (2 - 1) + 1 = 16, 20 per page gives 20 * 1 + 1 = 21. perPage
// must not be 0; jobLinesPerPage answers at least 1.
int lastJobPageTop(int perPage) {
    return perPage * (records::kJobCount / perPage - (records::kJobCount % perPage == 0 ? 1 : 0)) + 1;
}

bool moveJob(JobCursor& cursor, JobMove move, int perPage) {
    const JobCursor before = cursor;
    switch (move) {
        case JobMove::Up:
            if (cursor.current == 1) break;
            // Tested before the decrement, while current is still the page's first job.
            if (cursor.current == cursor.top) cursor.top = std::max(1, cursor.top - perPage);
            --cursor.current;
            break;
        case JobMove::Down:
            if (cursor.current == records::kJobCount) break;
            if (cursor.current == cursor.top + perPage - 1) cursor.top += perPage;
            ++cursor.current;
            break;
        case JobMove::PageUp:
            if (cursor.top == 1) break;
            cursor.top = std::max(1, cursor.top - perPage);
            cursor.current = std::max(1, cursor.current - perPage);
            break;
        case JobMove::PageDown:
            if (cursor.top >= lastJobPageTop(perPage)) break;
            cursor.top += perPage;
            // A short last page may lack the same row: with 20 per page, job 15 goes to 30, not
            // 35.
            cursor.current = std::min(cursor.current + perPage, records::kJobCount);
            break;
        case JobMove::First:
            cursor = JobCursor{};
            break;
        case JobMove::Last:
            cursor.current = records::kJobCount;
            cursor.top = lastJobPageTop(perPage);
            break;
    }
    // A move within the page answers false although current has changed.
    return cursor.top != before.top;
}

std::string jobRowText(int job, const records::JobEntry& entry, uint8_t displayMode, std::string_view levelDescription) {
    return "Job " + kit::padLeft(std::to_string(job), 2) + ": " + kit::padRight(entry.description, 22) +
           kit::padRight(timeutil::displayTime(entry.startTime, displayMode), 8) +
           kit::padRight(timeutil::displayTime(entry.endTime, displayMode), 8) + std::to_string(entry.preferenceLevel) + " ==> " +
           kit::padRight(levelDescription, 25);
}

void resetJob(records::LocationRecord& location, int job) {
    // jobs is indexed by the job number itself; a number out of range changes nothing.
    if (job < 1 || job > records::kJobCount) return;
    records::JobEntry& entry = location.jobs[static_cast<std::size_t>(job)];
    entry.description = records::defaultJobDescription(job);
    entry.startTime = std::string(timeutil::kOff);
    entry.endTime = std::string(timeutil::kOff);
    entry.preferenceLevel = 0;
}

}  // namespace schedule
