// "Copy week forward" on the Options menu: the next weeks of the loaded location made from
// this one, their conflicts listed before anything is written; the program stays on this week.
#pragma once
#include <string>
#include <vector>

#include "planning/week_copy.h"
#include "schedule/location_dialogs.h"

namespace shell {

// The plan for the loaded location, read as the verification reads the week's other files.
planning::WeekCopyPlan planLoadedWeekCopies(int weeks);

// Writes the planned weeks (those chosen), each through the location's crash-safe write, and
// makes them a step Undo takes back. Answers how many were written.
int writePlannedWeeks(const std::vector<const planning::PlannedWeek*>& weeks);

// Lists the plan over the view; W writes its weeks (an existing week file only after
// "Replace NAME? (Y/N/Esc)"), Esc anywhere writes nothing. How many were written; -1 for none
// after Esc.
int listAndWriteWeeks(const planning::WeekCopyPlan& plan);

// The menu command: asks how many weeks (1 to 10), then listAndWriteWeeks; the program stays
// on the loaded week.
void copyWeekForwardCommand();

// The week switch's new week made as the copy makes it, with its check and the list.
class NextWeekFromThis : public schedule::NewWeekFromThis {
public:
    std::optional<std::string> make() override;
};

}  // namespace shell
