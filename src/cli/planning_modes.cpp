/*
 * Runs four planning modes of the command line: candidates for a schedule line, the hours of a
 * week, copies of a week, and an optimised schedule. They share one path: readPlanningData loads
 * the business, employees and holidays, the mode then reads its locations, the planning functions
 * do the reckoning, and the result goes out as JSON or text. Problems go to the error stream, and
 * finish settles the status once the output is flushed. Two modes also write location files:
 * copying does so before it reports, optimising after.
 */
#include "cli/planning_modes.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <vector>

#include "store/week_locations.h"
#include "rules/week_verification.h"
#include "store/batch_write.h"
#include "base/cp437.h"
#include "base/text.h"
#include "timeutil/dates.h"
#include "planning/candidate_rules.h"
#include "planning/json_documents.h"
#include "planning/json_writer.h"
#include "planning/week_copy.h"
#include "planning/optimiser.h"
#include "planning/week_hours_rules.h"
#include "platform/file_failure.h"
#include "platform/directory.h"
#include "records/location_name.h"
#include "cli/command_line_modes.h"
#include "store/default_business.h"

namespace shell {

namespace {

// What both modes read first: the business record, the employees and the holidays.
struct PlanningData {
    std::string dataDirectory;
    records::BusinessRecord business;
    // Declared before employees on purpose: members are destroyed in reverse order, and the policy
    // must outlive the index that was loaded with it.
    platform::GiveUpPolicy policy;
    checking::EmployeeIndex employees;
    std::vector<records::HolidayKey> holidays;
    std::vector<records::EmployeeRecord> byCode;  // every employee, by code

    // The function returned keeps a pointer to this object, so the PlanningData must stay where it
    // is for as long as the test is used. It looks in holidays at the time of the call.
    checking::HolidayTest holidayTest() const {
        return [this](int day, uint16_t week) {
            return std::find(holidays.begin(), holidays.end(), records::holidayKeyOfWeekday(week, day)) != holidays.end();
        };
    }
};

// Fills data in a fixed order and stops at the first file that cannot be read, with one line on
// err. A ReadOutcome that tests true carries trouble. After false, data is only partly filled and
// the modes return FileProblem without using it.
bool readPlanningData(const ProgramArgs& args, PlanningData& data, std::ostream& err) {
    data.dataDirectory = dataDirectoryFromEnvironment();
    if (files::ReadOutcome trouble = files::readBusinessFile(dataFilePathIn(data.dataDirectory, "TERVA.BUS"), data.policy, data.business)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return false;
    }
    if (files::ReadOutcome trouble = loadEmployees(data.dataDirectory, data.employees, data.policy)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return false;
    }
    if (files::ReadOutcome trouble = files::readHolidayFile(dataFilePathIn(data.dataDirectory, "TERVA.HOL"), data.policy, data.holidays)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return false;
    }
    // Copies the records out of the index, because the candidate and hours functions take a plain
    // list of employees.
    for (const auto& [code, employee] : data.employees.employeesByCode()) data.byCode.push_back(*employee);
    return true;
}


// The file name in capitals, the form in which reports name a location: "data/store.loc" gives
// "STORE.LOC".
std::string upperFileName(const std::string& path) {
    std::string name = checking::fileNameOf(path);
    // The parameter is unsigned char because toupper is undefined for negative values, which a
    // plain char above 127 may have.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return name;
}

// Reads another location file of the week as --verify --all reads it; one that cannot be read
// is named on standard error and left out.
std::function<bool(const std::string&, records::LocationRecord&)> otherLocationReader(const ProgramArgs& args,
                                                                                        PlanningData& data,
                                                                                        std::ostream& err) {
    // args, data and err are captured by reference and must outlive the reader. False tells the
    // caller to go on without this location; the status of the mode is not touched here.
    return [&args, &data, &err](const std::string& other, records::LocationRecord& record) {
        if (files::ReadOutcome trouble = files::readLocationFile(other, data.policy, record)) {
            err << programName(args) << ": " << trouble->text << "; left out\n";
            return false;
        }
        return true;
    };
}

// An error's "line" (null for the whole location and for code V), "job" (code V only), "day"
// (null for none), "code" and "message".
void errorFields(planning::JsonWriter& json, const records::ErrorRecord& error) {
    // Adds its keys to an object the caller has opened and will close. For code V the line field
    // of the error holds a job number: V with 3 gives "line" null and "job" 3, while another code
    // with 3 gives "line" 3 and no "job".
    json.key("line");
    if (error.code == 'V' || error.line == 0)
        json.null();
    else
        json.value(int{error.line});
    if (error.code == 'V') json.key("job").value(int{error.line});
    json.key("day");
    // Days run from 1 to 7; a value outside that range means the error belongs to no single day.
    if (error.day >= 1 && error.day <= 7)
        json.value(int{error.day});
    else
        json.null();
    json.key("code").value(std::string(1, error.code)).key("message").value(kit::cp437ToUtf8(plainErrorMessage(error)));
}

// Last step of a mode's output. The flush comes before the test because a full disk or closed pipe
// may show only when buffered text is really written. A failed output replaces whatever status the
// mode had reached.
int finish(const ProgramArgs& args, std::ostream& out, std::ostream& err, int status) {
    out.flush();
    if (!out) {
        err << programName(args) << ": the output could not be written\n";
        return mode_status::FileProblem;
    }
    return status;
}

}  // namespace

// Lists who could take one line on one day. The other locations of the week are read as well, so
// that the planning can take account of work booked there.
int runCandidatesMode(const ProgramArgs& args, std::ostream& out, std::ostream& err) {
    PlanningData data;
    if (!readPlanningData(args, data, err)) return mode_status::FileProblem;
    NamedLocation named;
    if (!readNamedLocation(args, data.policy, err, named)) return mode_status::FileProblem;
    const std::string& path = named.path;
    const records::LocationRecord& loaded = named.record;
    auto lookup = [&](int16_t code) { return data.employees.byCode(code); };
    // The other locations of the week, read as --verify --all reads them.
    checking::WeekVerificationInputs inputs{
        data.business, loaded, path, upperFileName(path), data.dataDirectory, lookup, data.holidayTest(),
        otherLocationReader(args, data, err)};
    checking::OtherLocations others;
    // A start date of 0 means the location has no week, so there are no other locations to match
    // and others stays empty.
    if (loaded.weekStartDate != 0) others = checking::otherLocationsOfWeek(inputs, loaded.weekStartDate);

    const planning::PlanningWeek week{data.business, loaded, inputs.loadedFileName, others.ofTheWeek, lookup, inputs.holiday};
    const std::vector<planning::Candidate> list =
        planning::lineCandidates(week, args.candidateLine, args.candidateDay, data.byCode);
    // The job comes from the schedule line itself, since the command line names a line and a day
    // but no job.
    const int job = loaded.line(args.candidateLine).jobNumber;
    if (args.json) {
        out << planning::candidatesJson(inputs.loadedFileName, loaded.weekStartDate, args.candidateLine, job,
                                        args.candidateDay, list);
    } else {
        // Record texts are in code page 437, while output is UTF-8, so each row is converted as it
        // is printed.
        for (const planning::Candidate& c : list) out << kit::cp437ToUtf8(planning::candidateRow(c)) << "\n";
    }
    return finish(args, out, err, mode_status::Ok);
}

// Adds up the hours of one week over several locations. It reads the files first and picks those
// of the week afterwards, because the week may have to be taken from a file that was read.
int runHoursMode(const ProgramArgs& args, std::ostream& out, std::ostream& err) {
    PlanningData data;
    if (!readPlanningData(args, data, err)) return mode_status::FileProblem;
    timeutil::DateNumber from = timeutil::kNoDate;
    if (!args.week.empty()) {
        // A date that cannot be read is a wrong command line, so the mode ends with Usage before
        // it opens a location file.
        from = dateOfArgument(args.week, data.business.datePicture);
        if (from == timeutil::kNoDate) {
            err << programName(args) << ": --week " << args.week << ": not a date (YYYY-MM-DD or "
                << data.business.datePicture << ")\n";
            return mode_status::Usage;
        }
    }
    WeekLocationFiles found = weekLocationFiles(args, data.dataDirectory, err);
    const bool named = found.named;
    bool problems = found.problems;
    std::vector<checking::WeekLocation> locations;
    for (const checking::LocationFileFound& file : found.files) {
        records::LocationRecord location;
        if (files::ReadOutcome trouble = files::readLocationFile(file.path, data.policy, location)) {
            // Named and left out, as the export does: hours without a location are no week's hours.
            err << programName(args) << ": " << trouble->text << "\n";
            // The remaining locations are still reported, but the mode ends with FileProblem, so a
            // caller can tell that the hours are incomplete.
            problems = true;
            continue;
        }
        locations.push_back({file.name, location});
    }
    // The week that holds the date (--week, else the first named location's start, else today):
    // the locations whose start lies within the six days before it or on it.
    timeutil::DateNumber holding = from;
    // An explicit date wins over the named files. The front entry is the first named file that
    // could be read, not necessarily the first one named.
    if (holding == timeutil::kNoDate && named && !locations.empty()) holding = locations.front().record.weekStartDate;
    if (holding == timeutil::kNoDate) holding = timeutil::today();
    // A seven-day week holds a date when it starts on that date or up to six days earlier. For
    // Thursday 24 December 2026 the range is 18 to 24 December: a start on the 21st is in, one on
    // the 14th is out. Below 6 the subtraction would go under zero, so the range then starts at 0.
    const timeutil::DateNumber earliest = holding >= 6 ? timeutil::addDays(holding, -6) : 0;
    std::vector<checking::WeekLocation> ofTheWeek;
    std::vector<std::string> fileNames;
    for (checking::WeekLocation& l : locations) {
        if (l.record.weekStartDate < earliest || l.record.weekStartDate > holding) {
            // Reported just for files the user named; in a search of the directory, files of other
            // weeks are to be expected. Leaving one out does not change the status.
            if (named) err << programName(args) << ": " << l.fileName << ": its week is not the one asked for; left out\n";
            continue;
        }
        warnIfWeekNotMonday(programName(args), l.fileName, l.record, err);
        // The name must be copied before the next line moves the location away.
        fileNames.push_back(l.fileName);
        ofTheWeek.push_back(std::move(l));
    }
    const planning::WeekHours hours = planning::weekHours(data.business, ofTheWeek, data.byCode, data.holidayTest());
    if (args.json) {
        // With no location in the week the start is given as 0. Otherwise the first location's
        // start stands for the whole list.
        out << planning::weekHoursJson(ofTheWeek.empty() ? 0 : ofTheWeek.front().record.weekStartDate, fileNames, hours);
    } else {
        for (const std::string& line : planning::weekHoursLines(hours)) out << kit::cp437ToUtf8(line) << "\n";
    }
    return finish(args, out, err, problems ? mode_status::FileProblem : mode_status::Ok);
}

// Plans the copies, checks that no target exists, writes them, and reports. The checks come before
// the first write, so a refusal or an existing file means that no week is written; the report
// still shows the plan.
int runCopyWeekMode(const ProgramArgs& args, std::ostream& out, std::ostream& err) {
    PlanningData data;
    if (!readPlanningData(args, data, err)) return mode_status::FileProblem;
    NamedLocation named;
    if (!readNamedLocation(args, data.policy, err, named)) return mode_status::FileProblem;
    const std::string& path = named.path;
    const records::LocationRecord& loaded = named.record;
    auto lookup = [&](int16_t code) { return data.employees.byCode(code); };
    const checking::WeekVerificationInputs source{
        data.business, loaded, path, upperFileName(path), data.dataDirectory, lookup, data.holidayTest(),
        otherLocationReader(args, data, err)};
    // The planner is handed the file test as a function and records its answer in the exists field
    // of a week, which decides below whether anything is written.
    const planning::WeekCopyPlan plan =
        planning::planWeekCopies(source, args.copyWeeks, [](const std::string& file) { return platform::fileExists(file); });
    // Without a terminal nobody can be asked whether a week file may go: then none is written.
    bool refused = !plan.refusal.empty();
    // Goes through the whole plan instead of stopping at the first hit, so that the user sees
    // every file in the way at once.
    for (const planning::PlannedWeek& week : plan.weeks)
        if (week.exists) {
            err << programName(args) << ": " << week.fileName << ": there already; no week written\n";
            refused = true;
        }
    if (!plan.refusal.empty()) err << programName(args) << ": " << plan.refusal << "\n";
    // Runs parallel to plan.weeks and records what really reached the disk, for both kinds of
    // report.
    std::vector<bool> written(plan.weeks.size(), false);
    bool problems = refused;
    if (!refused)
        for (std::size_t i = 0; i < plan.weeks.size(); ++i) {
            // The first failure ends the writing, and weeks already created stay. If the third of
            // four fails, written is true, true, false, false and the status is FileProblem.
            if (files::batch::Problem trouble = files::batch::createLocation(plan.weeks[i].path, plan.weeks[i].record)) {
                err << programName(args) << ": " << *trouble << "\n";
                problems = true;
                break;
            }
            written[i] = true;
        }
    if (args.json) {
        planning::JsonWriter json;
        json.beginObject().key("location").value(kit::cp437ToUtf8(source.loadedFileName)).key("weeks").beginArray();
        for (std::size_t i = 0; i < plan.weeks.size(); ++i) {
            const planning::PlannedWeek& week = plan.weeks[i];
            json.beginObject().key("location_file").value(kit::cp437ToUtf8(week.fileName)).key("week_start");
            // isoDate answers an empty text when there is no date to give; the JSON then has null
            // instead of an empty string.
            const std::string start = planning::isoDate(week.record.weekStartDate);
            if (start.empty())
                json.null();
            else
                json.value(start);
            // An element of vector<bool> is a proxy object, not a bool; the cast makes sure value
            // gets a real bool.
            json.key("existed").value(week.exists).key("written").value(static_cast<bool>(written[i])).key("conflicts").beginArray();
            for (std::size_t c = 0; c < week.conflicts.size(); ++c) {
                json.beginObject();
                errorFields(json, week.conflicts[c]);
                json.key("detail");
                // causes runs parallel to conflicts, with an empty text where a conflict has no
                // cause to show.
                if (!week.causes[c].empty())
                    json.value(kit::cp437ToUtf8(week.causes[c]));
                else
                    json.null();
                json.endObject();
            }
            json.endArray().endObject();
        }
        json.endArray().endObject();
        out << json.text();
    } else {
        // An empty date picture in the business record is replaced by MM/DD/YY so that the week
        // starts can still be printed.
        for (const std::string& line : weekCopyLines(plan, data.business.datePicture.empty() ? "MM/DD/YY" : data.business.datePicture))
            out << kit::cp437ToUtf8(line) << "\n";
        // weekCopyLines knows the plan but not the outcome, so the files created are listed here.
        for (std::size_t i = 0; i < plan.weeks.size(); ++i)
            if (written[i]) out << "written " << plan.weeks[i].fileName << "\n";
    }
    return finish(args, out, err, problems ? mode_status::FileProblem : mode_status::Ok);
}

// The text form of a plan: for each week a head line, its conflicts indented by two blanks with
// causes by six, then the locations that could not be read. A refusal comes last. It writes
// nothing and works from the plan alone.
std::vector<std::string> weekCopyLines(const planning::WeekCopyPlan& plan, const std::string& datePicture) {
    std::vector<std::string> lines;
    for (const planning::PlannedWeek& week : plan.weeks) {
        std::string head = week.fileName + "  week of " +
                           (week.record.weekStartDate == 0 ? std::string("no date")
                                                        : kit::trim(timeutil::dateToString(week.record.weekStartDate, datePicture)));
        const std::size_t count = week.conflicts.size();
        // Gives ": no conflicts" for 0, ": 1 conflict" for 1 and ": 2 conflicts" for 2.
        head += count == 0 ? ": no conflicts" : ": " + std::to_string(count) + (count == 1 ? " conflict" : " conflicts");
        // Not "replaced": the program asks before it replaces a file, the command line never does.
        if (week.exists) head += " (a file of that name is there)";
        lines.push_back(head);
        for (std::size_t c = 0; c < week.conflicts.size(); ++c) {
            lines.push_back("  " + verificationErrorLine(week.conflicts[c]));
            // Its second line under it, as --verify prints it.
            if (!week.causes[c].empty()) lines.push_back("      " + week.causes[c]);
        }
        for (const std::string& name : week.unreadable) lines.push_back("  " + name + ": cannot be read, left out");
    }
    if (!plan.refusal.empty()) lines.push_back(plan.refusal);
    return lines;
}

// Builds one object with the verified location and an array of its errors. Each error also names
// its own location_file, which can differ from the location at the top.
std::string verificationJson(const std::string& locationFile, std::span<const records::ErrorRecord> errors,
                             std::span<const std::string> details) {
    planning::JsonWriter json;
    json.beginObject().key("location").value(kit::cp437ToUtf8(locationFile)).key("errors").beginArray();
    for (std::size_t i = 0; i < errors.size(); ++i) {
        json.beginObject().key("location_file").value(kit::cp437ToUtf8(errors[i].locationFile));
        errorFields(json, errors[i]);
        json.key("detail");
        // details may be shorter than errors: with three errors and two details the third error
        // gets "detail" null, as does one whose text is empty.
        if (i < details.size() && !details[i].empty())
            json.value(kit::cp437ToUtf8(details[i]));
        else
            json.null();
        json.endObject();
    }
    json.endArray().endObject();
    return json.text();
}

// Reads the named location and the others of its week, optimises, reports, and saves what changed.
// Nothing is saved if a location was unreadable, the report could not be written, or a dry run was
// asked for.
int runOptimiseMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack) {
    // A schedule written from the keys of a stopped pack would book the wrong people.
    if (!packIsWhole(args, dataDirectoryFromEnvironment(), completePack, err)) return mode_status::FileProblem;
    PlanningData data;
    if (!readPlanningData(args, data, err)) return mode_status::FileProblem;
    // Each location with the bytes it was read from, so that its save finds out whether another
    // station saved it meanwhile.
    struct Read {
        std::string path, name;
        records::LocationBytes bytes{};
        records::LocationRecord record;
    };
    // The named location takes the first place. Later entries are added behind it, and records,
    // names and result.locations follow the same order.
    std::vector<Read> optimised(1);
    Read& loaded = optimised.front();
    NamedLocation named;
    if (!readNamedLocation(args, data.policy, err, named)) return mode_status::FileProblem;
    loaded.path = named.path;
    loaded.name = upperFileName(loaded.path);
    loaded.record = named.record;
    loaded.bytes = named.bytes;
    auto lookup = [&](int16_t code) { return data.employees.byCode(code); };
    // The other locations of the week, read as --verify --all reads them; one that cannot be
    // read cannot be kept clear of either.
    std::map<std::string, records::LocationBytes> bytesOf;
    // Set by the reader below and tested after the whole search, so that each unreadable file is
    // named before the mode gives up.
    bool unreadable = false;
    const checking::WeekVerificationInputs inputs{
        data.business, loaded.record, loaded.path, loaded.name, data.dataDirectory, lookup, data.holidayTest(),
        [&](const std::string& other, records::LocationRecord& record) {
            // The callback passes on just the record, so the bytes are kept by path, to be picked
            // up when the location joins optimised.
            if (files::ReadOutcome trouble = files::readLocationFile(other, data.policy, record, &bytesOf[other])) {
                err << programName(args) << ": " << trouble->text << "\n";
                unreadable = true;
                return false;
            }
            return true;
        }};
    std::vector<records::LocationRecord> fixed;
    const int32_t weekStart = loaded.record.weekStartDate;
    if (weekStart != 0)
        checking::readOtherLocations(inputs, weekStart, [&](const checking::OtherLocationRead& read) {
            // Skips files that gave no record and those belonging to another week.
            if (!read.record || !read.ofTheWeek) return;
            // With verifyAll the other locations are optimised together with the named one and may
            // be saved. Without it they go in as fixed: the optimiser sees their bookings, but
            // they are not written back.
            if (args.verifyAll)
                optimised.push_back({read.file.path, read.file.name, bytesOf[read.file.path], *read.record});
            else
                fixed.push_back(*read.record);
        });
    // Going on without a location could book people who already work there, so the mode stops
    // before it optimises.
    if (unreadable) return mode_status::FileProblem;

    std::vector<planning::StaffMember> staff;
    for (const auto& [code, employee] : data.employees.employeesByCode()) staff.push_back({code, *employee});
    std::vector<records::LocationRecord> records;
    std::vector<std::string> names;
    // Splits the entries into the separate lists that the optimiser and the reports take, keeping
    // their order, since results are matched to files by index.
    for (const Read& read : optimised) {
        records.push_back(read.record);
        names.push_back(read.name);
    }
    const planning::OptimiseInput input{data.business, staff, data.holidayTest(), records, fixed, args.budgetMs, {}};
    const planning::OptimiseResult result = planning::optimiseWeek(input);
    if (args.json) {
        out << planning::reportJson(result.report, names);
    } else {
        std::string list;
        for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
        out << "Optimised: " << list << "\n" << planning::reportText(result.report);
    }
    // Success means that the covered job-days equal the needed ones. With 40 of 42 covered the
    // status is ErrorsFound.
    const int status = finish(args, out, err, result.report.coveredAfter == result.report.neededJobDays
                                                   ? mode_status::Ok
                                                   : mode_status::ErrorsFound);
    // ErrorsFound does not stop the save: a schedule with gaps is still written. A report that
    // failed to go out does stop it, so files do not change without the user having been told how.
    if (status == mode_status::FileProblem || args.dryRun) return status;
    for (std::size_t i = 0; i < optimised.size(); ++i) {
        // An unchanged location is left alone, which avoids a needless write and a needless clash
        // with another station.
        if (result.locations[i] == optimised[i].record) continue;
        if (files::batch::Problem trouble = files::batch::writeLocation(optimised[i].path, result.locations[i], optimised[i].bytes)) {
            err << programName(args) << ": " << *trouble << "\n";
            // Stops at the first location that cannot be saved; those saved before it keep their
            // new schedule.
            return mode_status::FileProblem;
        }
    }
    return status;
}

}  // namespace shell
