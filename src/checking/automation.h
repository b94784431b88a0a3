// The "Automate schedule" command: its dialogue, TERVA.TMP with the booking summaries, the
// other locations of the week, the first and the part-time pass, and the abort hook.
#pragma once

#include "timeutil/dates.h"

namespace checking {

// The command's work without its dialogue (the benchmark): the other locations of the week
// from `from` read when useOtherLocations, the first pass, and the part-time pass when it fails
// and partTime is set. TERVA.TMP is written as the command writes it.
struct AutomateRequest {
    bool useOtherLocations = false;
    timeutil::DateNumber from = timeutil::kNoDate;
    bool partTime = false;
};
struct AutomateOutcome {
    bool firstPass = false;
    bool partTimePass = false;
};
AutomateOutcome automateWithoutDialogue(const AutomateRequest& request);

// True when the schedule in memory may have changed (the caller redraws it); false when the
// user declined or the work file could not be created.
bool runAutomation();

}  // namespace checking
