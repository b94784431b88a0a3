// The planning modes of the command line, without a terminal: --candidates (who can work a
// schedule line) and --hours (the week's hours per employee), as lines or, with --json, as one
// JSON document; and the JSON form of --verify. Statuses as for the other modes.
#pragma once
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "planning/week_copy.h"
#include "records/work_records.h"
#include "cli/command_line_modes.h"
#include "cli/program_args.h"

namespace shell {

int runCandidatesMode(const ProgramArgs& args, std::ostream& out, std::ostream& err);
int runHoursMode(const ProgramArgs& args, std::ostream& out, std::ostream& err);
// --copy-week LOCATION [--weeks N]: the next N weeks (1 to 10) made and checked as "Copy week
// forward" makes them, their conflicts listed; none is written when a week file is there
// already. --json: {"location", "weeks": [{"location_file", "week_start", "existed",
// "written", "conflicts": [{"line", "day", "code", "message"}]}]}.
int runCopyWeekMode(const ProgramArgs& args, std::ostream& out, std::ostream& err);
// --optimise: the report on out (text or JSON), the location file(s) saved unless --dry-run;
// Ok when every needed job-day is covered, ErrorsFound when not.
int runOptimiseMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack);

// The plan's lines as --copy-week prints them and the window lists them: per week its file, its
// start and how many conflicts, then one line per conflict (and per file that could not be read).
std::vector<std::string> weekCopyLines(const planning::WeekCopyPlan& plan, const std::string& datePicture);

// {"location", "errors": [{"location_file", "line" (null for the whole location or code V),
// "job" (code V only), "day" (null for none), "code", "message", "detail" (the error's second
// line, null for none)}]}; details holds one per error, or is empty.
std::string verificationJson(const std::string& locationFile, std::span<const records::ErrorRecord> errors,
                             std::span<const std::string> details);

}  // namespace shell
