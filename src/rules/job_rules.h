// The rules of the job view, apart from the screen: its pages over the 30 jobs, the moves of
// its keys, the text of a job's row, and resetting a job.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/location_record.h"

namespace schedule {

// H - 10 job rows per page, at most 30 (15 on a 25-row screen).
int jobLinesPerPage(int screenRows);
// The top job of the last page (16 with 15 rows per page).
int lastJobPageTop(int perPage);

struct JobCursor {
    int current = 1;  // the highlighted job
    int top = 1;      // the job on the page's first row
};

enum class JobMove : uint8_t { Up, Down, PageUp, PageDown, First, Last };
// Moves the highlight; answers whether the page changed (the caller redraws it).
bool moveJob(JobCursor& cursor, JobMove move, int perPage);

// "Job  7: " + description padded to 22 + start and end through displayTime padded to 8 each +
// the level + " ==> " + the level's description padded to 25.
std::string jobRowText(int job, const records::JobEntry& entry, uint8_t displayMode, std::string_view levelDescription);

// Del: "Description....N", "  Off " to "  Off ", level 0. Lines on the job keep their times.
void resetJob(records::LocationRecord& location, int job);

}  // namespace schedule
