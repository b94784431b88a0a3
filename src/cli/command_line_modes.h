// The modes of the command line that need no terminal: --export (iCalendar or CSV of a week)
// and --verify (the errors a verification finds, one line each). They read the data files in
// sharing modes that keep writers out while they read, write problems to standard error and
// answer the process status.
#pragma once
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "store/employee_index.h"
#include "store/week_locations.h"
#include "store/record_read.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "timeutil/dates.h"

#include "cli/program_args.h"

namespace shell {

// Process statuses of the modes.
namespace mode_status {
constexpr int Ok = 0;          // done; for --verify: no errors found
constexpr int ErrorsFound = 1; // --verify found errors; --optimise left job-days uncovered
constexpr int Usage = 2;       // a wrong command line
constexpr int FileProblem = 3; // a data file could not be read, or an output not written
}  // namespace mode_status

// One verification error as --verify prints it: "STORE.LOC, line 7, Tuesday: message", the
// message without its dots and key; "line -" for the whole location, "job N" for code V.
std::string verificationErrorLine(const records::ErrorRecord& error);
// The message of an error without its dots and key ("Employee is off this day!!").
std::string plainErrorMessage(const records::ErrorRecord& error);

// A --week DATE argument: YYYY-MM-DD, else the business's date picture; kNoDate when neither reads.
timeutil::DateNumber dateOfArgument(const std::string& text, const std::string& picture);

// The program's name as it was started, for the lines on standard error.
std::string programName(const ProgramArgs& args);

// The location named first on the command line, as a mode reads it: false after the line on err
// that says why it could not be read; a week that does not start on a Monday is warned about.
struct NamedLocation {
    std::string path;
    records::LocationRecord record;
    records::LocationBytes bytes{};
};
bool readNamedLocation(const ProgramArgs& args, platform::FailurePolicy& policy, std::ostream& err, NamedLocation& named);

// A week that does not start on a Monday is still read (its day 1 taken as Monday, as the
// program labels it), but not without a word: a warning naming the file and its start on err.
void warnIfWeekNotMonday(const std::string& program, const std::string& path, const records::LocationRecord& location,
                         std::ostream& err);

// The location files a mode of the week reads: the ones named, else every location file where a
// verification of the week looks. A name there that is no file to read is named on err, and
// makes problems true.
struct WeekLocationFiles {
    std::vector<checking::LocationFileFound> files;
    bool named = false;  // the user named them
    bool problems = false;
};
WeekLocationFiles weekLocationFiles(const ProgramArgs& args, const std::string& dataDirectory, std::ostream& err);

// A data file of the data directory ("" for the current one), found in any case.
std::string dataFilePathIn(const std::string& dataDirectory, const std::string& name);
// TERVA.KEY and TERVA.EMP of the data directory into the index with every check of a whole
// database; the policy must outlive the index.
files::ReadOutcome loadEmployees(const std::string& dataDirectory, checking::EmployeeIndex& employees,
                                 platform::FailurePolicy& policy);

// Completes, in a data directory, a pack of the employee files that was stopped between its
// renames, without a screen: a problem text for standard error, or nothing when the pair is
// whole. --export, --verify and --optimise run it before they read; the pack that knows how is
// the caller's to give (main gives files::recoverInterruptedPackWithoutScreen).
using PackCompletion = std::function<std::optional<std::string>(const std::string& dataDirectory)>;
// Runs completePack in dataDirectory: false, with the problem on err, when the pair could not
// be completed (a mode must then read nothing: every key would name the wrong record).
bool packIsWhole(const ProgramArgs& args, const std::string& dataDirectory, const PackCompletion& completePack, std::ostream& err);

int runExportMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack);
int runVerifyMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack);


}  // namespace shell
