/*
 * Turns the words of the command line into one ProgramArgs and supplies the help and version
 * texts. parseArgs reads from left to right: a mode word sets the action, and a later one replaces
 * it, except that --help and --version end the reading at once. Each word is offered to
 * readPlanningWord first, then to parseArgs' own chain, and what is left over counts as a
 * location. Whether the options fit together is judged after the last word, by
 * checkPlanningOptions and then checkModeOptions, so an option may stand before or after its mode.
 * Nothing is thrown or printed for a wrong line: the result carries the action Usage and the
 * reason in problem.
 */
#include "cli/program_args.h"

#include <cstdlib>

#include "cli/version.h"

namespace shell {

namespace {
// Works on a copy and hands it back, so a caller can either return it or assign it over its own
// args. What was read before the error, such as programPath, stays in the result.
ProgramArgs usage(ProgramArgs args, std::string problem) {
    args.action = ProgramAction::Usage;
    args.problem = std::move(problem);
    return args;
}

// The words of --candidates, --day and --json, and the checks of --candidates and --hours;
// answers false when the word at i is none of them.
struct PlanningWords {
    // The values alone cannot show whether a word was typed, since --weeks 1 may equal what stands
    // there without it. These flags let checkPlanningOptions refuse a word that was given with the
    // wrong mode.
    bool dayGiven = false, jsonGiven = false, weeksGiven = false;
};

// True means the word was handled, not that it was right: on an error args.action is Usage, and
// the caller must test that. On a good word i is left on the last word used, so that the caller's
// ++i goes on to the next one. On false neither i nor args has changed.
bool readPlanningWord(const std::vector<std::string>& argv, size_t& i, ProgramArgs& args, PlanningWords& given) {
    const std::string& word = argv[i];
    // Gives 0 for anything unusable, which works as the failure mark only while low is at least 1,
    // as in the calls below.
    auto number = [](const std::string& text, int low, int high) {
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        // The whole text must be digits that strtol uses up: "12a" leaves end on the 'a' and gives
        // 0. A number too large for long comes back as the largest long, fails the range test and
        // gives 0 too, so the cast to int never cuts a value short.
        return !text.empty() && *end == '\0' && value >= low && value <= high ? static_cast<int>(value) : 0;
    };
    if (word == "--candidates") {
        // Both words must be there before either is read: with "--candidates STORE" as the last
        // words, i + 2 equals argv.size() and the line is refused.
        if (i + 2 >= argv.size() || argv[i + 1].empty()) {
            args = usage(args, "--candidates needs a LOCATION and a LINE");
            return true;
        }
        args.action = ProgramAction::Candidates;
        args.location = argv[i + 1];
        // Also added to the list, so that checkPlanningOptions can count: "STORE --candidates CAFE
        // 5" gives two locations and is refused there, although location itself now says CAFE.
        args.locations.push_back(argv[i + 1]);
        args.candidateLine = number(argv[i + 2], 1, 60);
        if (args.candidateLine == 0) args = usage(args, "--candidates needs a LINE from 1 to 60");
        i += 2;
        return true;
    }
    if (word == "--day") {
        // The increment happens only when a next word exists. A missing word and a wrong one both
        // end as 0 and share the message below; word still refers to "--day", as it was bound
        // before i moved.
        args.candidateDay = i + 1 < argv.size() ? number(argv[++i], 1, 7) : 0;
        if (args.candidateDay == 0) args = usage(args, "--day needs a day from 1 (Monday) to 7 (Sunday)");
        given.dayGiven = true;
        return true;
    }
    if (word == "--json") {
        args.json = true;
        given.jsonGiven = true;
        return true;
    }
    if (word == "--hours") {
        args.action = ProgramAction::Hours;
        return true;
    }
    if (word == "--copy-week") {
        // A leading dash is refused here so that "--copy-week --weeks 3" reports the missing
        // location instead of taking "--weeks" as its name.
        if (i + 1 >= argv.size() || argv[i + 1].empty() || argv[i + 1][0] == '-') {
            args = usage(args, "--copy-week needs a LOCATION");
            return true;
        }
        args.action = ProgramAction::CopyWeek;
        args.location = argv[++i];
        args.locations.push_back(args.location);
        return true;
    }
    if (word == "--weeks") {
        args.copyWeeks = i + 1 < argv.size() ? number(argv[++i], 1, 10) : 0;
        if (args.copyWeeks == 0) args = usage(args, "--weeks needs a number of weeks from 1 to 10");
        given.weeksGiven = true;
        return true;
    }
    return false;
}

// Runs for the planning modes and also whenever --day, --json or --weeks was typed, whatever the
// mode. For another mode it judges just these three words and returns args unchanged if they fit;
// the rest is then left to checkModeOptions.
ProgramArgs checkPlanningOptions(ProgramArgs args, const PlanningWords& given, bool weekGiven, bool employeeGiven,
                                 bool splitGiven, bool allGiven) {
    const bool candidates = args.action == ProgramAction::Candidates;
    const bool hours = args.action == ProgramAction::Hours;
    const bool copying = args.action == ProgramAction::CopyWeek;
    if (given.dayGiven && !candidates) return usage(args, "--day goes with --candidates");
    if (given.weeksGiven && !copying) return usage(args, "--weeks goes with --copy-week");
    // --verify and --optimise take --json as well, though their other options are checked in
    // checkModeOptions. With --export the JSON form is chosen by the format word, so --json is
    // refused there.
    if (given.jsonGiven && !candidates && !hours && !copying && args.action != ProgramAction::Verify &&
        args.action != ProgramAction::Optimise)
        return usage(args, "--json goes with --verify, --candidates, --hours, --copy-week or --optimise (or --export json)");
    if (copying && (weekGiven || employeeGiven || splitGiven || allGiven))
        return usage(args, "--copy-week takes the location's own week and its other locations");
    if (copying && args.locations.size() != 1) return usage(args, "--copy-week needs one LOCATION");
    if (candidates && (weekGiven || employeeGiven || splitGiven || allGiven))
        return usage(args, "--candidates takes the location's own week and its other locations");
    if (candidates && args.locations.size() != 1) return usage(args, "--candidates needs one LOCATION");
    // --week is left out of this test and the locations are not counted: --hours accepts a week
    // and any number of locations, none included.
    if (hours && (employeeGiven || splitGiven || allGiven)) return usage(args, "--employee, --split and --all go with --export or --verify");
    return args;
}

// The options of the modes without a terminal, checked once the whole line is read.
ProgramArgs checkModeOptions(ProgramArgs args, bool weekGiven, bool employeeGiven, bool splitGiven, bool allGiven,
                             bool optimiseGiven) {
    bool exporting = args.action == ProgramAction::Export;
    bool verifying = args.action == ProgramAction::Verify;
    // Handled first and returned from, because the general tests below would refuse its --all and
    // its --dry-run and --budget. --all is accepted with this mode, but still only one location
    // may be named.
    if (args.action == ProgramAction::Optimise) {
        if (weekGiven || employeeGiven || splitGiven) return usage(args, "--week, --employee and --split do not go with --optimise");
        if (args.locations.size() != 1) return usage(args, "--optimise needs one LOCATION");
        return args;
    }
    if (optimiseGiven) return usage(args, "--dry-run and --budget go with --optimise");
    // Reached by the remaining actions, --init and --make-demo among them, so "--init --all" ends
    // here as a wrong line.
    if (!exporting && !verifying && (weekGiven || employeeGiven || splitGiven || allGiven))
        return usage(args, "--week, --employee, --split and --all go with --export or --verify");
    if (exporting && args.exportFormat != "ical" && args.exportFormat != "csv" && args.exportFormat != "json")
        return usage(args, "--export needs the format ical, csv or json");
    if (verifying && (employeeGiven || splitGiven)) return usage(args, "--employee and --split go with --export");
    // --verify alone reads the location in its own week, so a date has a meaning only for choosing
    // the other locations that --all brings in.
    if (verifying && weekGiven && !allGiven)
        return usage(args, "--week goes with --verify --all: the location itself is checked in its own week");
    if (exporting && allGiven) return usage(args, "--all goes with --verify");
    if (exporting && splitGiven && args.exportFormat != "ical") return usage(args, "--split goes with --export ical");
    if (verifying && args.locations.size() != 1) return usage(args, "--verify needs one LOCATION");
    return args;
}
}  // namespace

ProgramArgs parseArgs(const std::vector<std::string>& argv) {
    ProgramArgs args;
    if (!argv.empty()) args.programPath = argv[0];
    bool optionsEnded = false;
    bool weekGiven = false, employeeGiven = false, splitGiven = false, allGiven = false, optimiseGiven = false;
    PlanningWords planning;
    // Takes the next word as the option's value and moves i onto it. When it is missing or empty,
    // i and value stay as they were and the caller reports the error.
    auto valueOf = [&](size_t& i, std::string& value) {
        if (i + 1 >= argv.size() || argv[i + 1].empty()) return false;
        value = argv[++i];
        return true;
    };
    for (size_t i = 1; i < argv.size(); ++i) {
        const std::string& word = argv[i];
        if (!optionsEnded && readPlanningWord(argv, i, args, planning)) {
            // Returns at once; if reading went on, a later mode word would overwrite Usage and the
            // error would be lost.
            if (args.action == ProgramAction::Usage) return args;
        } else if (!optionsEnded && word == "--export") {
            if (!valueOf(i, args.exportFormat)) return usage(args, "--export needs the format ical or csv");
            args.action = ProgramAction::Export;
        } else if (!optionsEnded && word == "--verify") {
            args.action = ProgramAction::Verify;
        } else if (!optionsEnded && word == "--optimise") {
            args.action = ProgramAction::Optimise;
        } else if (!optionsEnded && word == "--dry-run") {
            args.dryRun = optimiseGiven = true;
        } else if (!optionsEnded && word == "--budget") {
            std::string text;
            if (!valueOf(i, text)) return usage(args, "--budget needs milliseconds");
            char* end = nullptr;
            const long value = std::strtol(text.c_str(), &end, 10);
            // valueOf has already refused an empty text, so *end at the terminator means that a
            // number was really read. The limit is tested on the long, before the cast to int.
            if (*end != '\0' || value < 1 || value > 3600000) return usage(args, "--budget needs milliseconds from 1 to 3600000");
            args.budgetMs = static_cast<int>(value);
            optimiseGiven = true;
        } else if (!optionsEnded && word == "--week") {
            if (!valueOf(i, args.week)) return usage(args, "--week needs a date");
            weekGiven = true;
        } else if (!optionsEnded && word == "--employee") {
            std::string code;
            if (!valueOf(i, code)) return usage(args, "--employee needs an employee code");
            char* end = nullptr;
            long value = std::strtol(code.c_str(), &end, 10);
            if (*end != '\0' || value < 1 || value > 999) return usage(args, "--employee needs a code from 1 to 999");
            args.employeeCode = static_cast<int>(value);
            employeeGiven = true;
        } else if (!optionsEnded && word == "--split") {
            if (!valueOf(i, args.splitDirectory)) return usage(args, "--split needs a directory");
            splitGiven = true;
        } else if (!optionsEnded && word == "--all") {
            args.verifyAll = true;
            allGiven = true;
        } else if (!optionsEnded && word == "--") {
            // From here on words starting with a dash are locations too: "-- -A" names the
            // location "-A". A second "--" is taken as a location as well.
            optionsEnded = true;
        } else if (!optionsEnded && (word == "--help" || word == "-h")) {
            // The checks after the loop are skipped, so "--week 2026-12-28 --help" shows the help
            // although --week has no mode. An error in an earlier word has already ended the
            // reading.
            args.action = ProgramAction::Help;
            return args;
        } else if (!optionsEnded && word == "--version") {
            args.action = ProgramAction::Version;
            return args;
        } else if (!optionsEnded && word == "--init") {
            args.action = ProgramAction::Init;
        } else if (!optionsEnded && word == "--make-demo") {
            if (i + 1 >= argv.size()) {
                args.action = ProgramAction::Usage;
                args.problem = "--make-demo needs a directory";
                return args;
            }
            args.action = ProgramAction::MakeDemo;
            args.demoDirectory = argv[++i];
        } else if (!optionsEnded && word.size() > 1 && word[0] == '-') {
            args.action = ProgramAction::Usage;
            args.problem = "unknown option " + word;
            return args;
        } else {
            // Only the first argument names the location to load; the modes take them all.
            if (args.location.empty()) args.location = word;
            args.locations.push_back(word);
        }
    }
    // The three flags are tested beside the actions so that a stray word is caught in other modes:
    // "--verify --day 3 STORE" has to reach checkPlanningOptions to be refused.
    if (args.action == ProgramAction::Candidates || args.action == ProgramAction::Hours ||
        args.action == ProgramAction::CopyWeek || planning.dayGiven || planning.jsonGiven || planning.weeksGiven) {
        args = checkPlanningOptions(args, planning, weekGiven, employeeGiven, splitGiven, allGiven);
        // The planning modes must end here: checkModeOptions would refuse "--hours --week
        // 2026-12-28", since it allows --week only with --export and --verify. For --verify or
        // --optimise with --json the reading falls through to the second check.
        if (args.action == ProgramAction::Usage || args.action == ProgramAction::Candidates ||
            args.action == ProgramAction::Hours || args.action == ProgramAction::CopyWeek)
            return args;
    }
    return checkModeOptions(args, weekGiven, employeeGiven, splitGiven, allGiven, optimiseGiven);
}

ProgramArgs parseArgs(int argc, char** argv) {
    std::vector<std::string> words;
    // A null entry becomes an empty word instead of being dropped, so the words keep their
    // positions and the first stays the program's path.
    for (int i = 0; i < argc; ++i) words.emplace_back(argv[i] ? argv[i] : "");
    return parseArgs(words);
}

// programName goes into the usage line and the --make-demo advice; the examples at the end spell
// the command out. The ranges are plain text, not tied to the parser: when the limits for --day (1
// to 7) or --weeks (1 to 10) change in readPlanningWord, they must be changed here and in the
// error messages too.
std::string helpText(const std::string& programName) {
    return "Usage: " + programName +
           " [LOCATION]\n"
           "Plans the weekly work schedule of a business's employees, location by location.\n"
           "\n"
           "  LOCATION     the location file to load (default TEST; .LOC is added, a bare\n"
           "               name is looked for in the current directory)\n"
           "  --init       write a default TERVA.BUS and an empty holiday file TERVA.HOL\n"
           "               into the data directory, each only when none is there\n"
           "  --export ical|csv|json [--week DATE] [--employee CODE] [--split DIR]\n"
           "           [LOCATION...]\n"
           "               write the bookings of a week to standard output as an iCalendar\n"
           "               file, as CSV (date, weekday, location, job, employee code,\n"
           "               employee name, start, end, hours) or as JSON; --split DIR writes\n"
           "               one calendar per employee there instead (employee-CODE.ics).\n"
           "               Without LOCATION, every location of the week found in the\n"
           "               current and the data directory\n"
           "  --verify [--all [--week DATE]] LOCATION\n"
           "               check a schedule as \"Verify schedule\" does and print one line per\n"
           "               error, with the error's second line, if any, indented under it;\n"
           "               --all checks first the other locations of the week holding DATE\n"
           "               (default: the location's own week)\n"
           "  --week DATE  the week that holds DATE: the locations whose week starts within\n"
           "               DATE - 6 days to DATE (for --export default: the week holding\n"
           "               today); DATE is YYYY-MM-DD or in the business's date picture\n"
           "  --make-demo DIR\n"
           "               make a demo data set to try the program on in DIR (made when\n"
           "               missing, refused when it holds data files): a business, a dozen\n"
           "               employees, the locations STORE and CAFE with this week filled in;\n"
           "               then: cd DIR && TERVA=. " + programName + " STORE\n"
           "  --candidates LOCATION LINE [--day 1-7] [--json]\n"
           "               list every employee for a schedule line: first those who can work\n"
           "               it (by fewest hours booked this week), then the others with the\n"
           "               first reason why not; --day takes one day (1 Monday .. 7 Sunday)\n"
           "  --hours [--week DATE] [--json] [LOCATION...]\n"
           "               the week's hours per employee across the locations of the week\n"
           "               (as for --export), with the hours available and marks for hours\n"
           "               beyond them or on a day off\n"
           "  --copy-week LOCATION [--weeks N] [--json]\n"
           "               the next N weeks (1-10, default 1) made from the location's week\n"
           "               and checked; none is written when a week file is there already\n"
           "  --optimise [--all] [--dry-run] [--budget MS] [--json] LOCATION\n"
           "               the best schedule of the location's week, as \"Optimise schedule\"\n"
           "               finds it: the most job-days covered, then the fairest hours (the\n"
           "               least sum of the differences, either way, between each employee's\n"
           "               week hours and their share of the week's work in proportion to\n"
           "               the hours they are available), then the fewest lines, then the\n"
           "               fewest changes; prints the report and saves the location unless\n"
           "               --dry-run. --all optimises every location of the week at once\n"
           "               (else the others stay as they are); --budget MS is the time\n"
           "               allowed (default 2000). Ends with 1 when job-days stay uncovered\n"
           "  --json       one JSON document instead of lines (--verify, --candidates,\n"
           "               --hours, --copy-week, --optimise); --export json writes the\n"
           "               bookings as JSON\n"
           "  --help       show this text\n"
           "  --version    show the program's version\n"
           "\n"
           "Environment:\n"
           "  TERVA        the data directory holding TERVA.BUS, TERVA.EMP, TERVA.KEY and\n"
           "               the other TERVA files (default: the current directory)\n"
           "  TERVA_PRN, TERVA_LPT1..TERVA_LPT3, TERVA_COM1..TERVA_COM3\n"
           "               where each output device prints: a file path, or |command\n"
           "\n"
           "The program always ends with status 0; after a fatal error it writes a report\n"
           "and saves the location in memory to TERVA.CRS in the current directory.\n"
           "--export, --verify, --candidates, --hours, --copy-week and --optimise need no\n"
           "terminal and end with 0 (no errors found), 1 (errors found, --verify; job-days\n"
           "left uncovered, --optimise), 2 (a wrong command line) or 3 (a file could not be\n"
           "read or written, or is damaged: each such file is named on standard error; an\n"
           "export still writes what it could read).\n"
           "\n"
           "Examples:\n"
           "  TERVA=/srv/plan tervalonplan --export csv --week 2026-12-28 > week.csv\n"
           "  # crontab: publish each employee's calendar every night at 02:00\n"
           "  0 2 * * * cd /srv/plan && TERVA=/srv/plan tervalonplan --export ical --split /var/www/cal\n"
           "  tervalonplan --verify --all STORE || echo \"STORE has errors\"\n";
}

std::string versionText() {
    // The first operand is made a std::string so that each + joins text; the result ends its own
    // line.
    return std::string(kProgramName) + " " + kVersion + " (released " + kReleaseDate + ")\n";
}

}  // namespace shell
