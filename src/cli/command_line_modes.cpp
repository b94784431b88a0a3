#include "cli/command_line_modes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>

#include "rules/verify_rules.h"
#include "store/week_locations.h"
#include "rules/week_verification.h"
#include "timeutil/dates.h"
#include "rules/csv_export.h"
#include "rules/ical_export.h"
#include "planning/json_export.h"
#include "rules/week_bookings.h"
#include "platform/file_failure.h"
#include "platform/directory.h"
#include "records/location_name.h"
#include "store/default_business.h"
#include "cli/planning_modes.h"
#include "timeutil/days.h"

namespace shell {

namespace {

struct WeekRange {
    timeutil::DateNumber from = timeutil::kNoDate, to = timeutil::kNoDate;
    bool given() const { return from != timeutil::kNoDate; }
    bool holds(uint16_t date) const { return date >= from && date <= to; }
};

// The week that holds a date: a location whose start lies within the six days before it or on it.
WeekRange weekHolding(timeutil::DateNumber date) {
    WeekRange range;
    range.to = date;
    range.from = date >= 6 ? timeutil::addDays(date, -6) : 0;
    return range;
}

}  // namespace

std::string programName(const ProgramArgs& args) { return args.programPath.empty() ? "tervalonplan" : args.programPath; }

bool packIsWhole(const ProgramArgs& args, const std::string& dataDirectory, const PackCompletion& completePack, std::ostream& err) {
    // A pack stopped between its renames leaves the new keys beside the old employees.
    if (std::optional<std::string> trouble = completePack(dataDirectory)) {
        err << programName(args) << ": " << *trouble << "\n";
        return false;
    }
    return true;
}

bool readNamedLocation(const ProgramArgs& args, platform::FailurePolicy& policy, std::ostream& err, NamedLocation& named) {
    named.path = records::completeLocationName(args.locations.front(), platform::currentDirectory());
    if (files::ReadOutcome trouble = files::readLocationFile(named.path, policy, named.record, &named.bytes)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return false;
    }
    warnIfWeekNotMonday(programName(args), named.path, named.record, err);
    return true;
}

WeekLocationFiles weekLocationFiles(const ProgramArgs& args, const std::string& dataDirectory, std::ostream& err) {
    WeekLocationFiles week;
    week.named = !args.locations.empty();
    if (week.named) {
        for (const std::string& name : args.locations) {
            std::string path = records::completeLocationName(name, platform::currentDirectory());
            week.files.push_back({checking::fileNameOf(path), path});
        }
        return week;
    }
    // Every location file where a verification of the week looks: the current directory
    // (nothing is loaded, so none is left out), then the data directory. A name that is no file
    // to read is named too: a location must not leave a week unseen.
    week.files = checking::otherLocationFiles(platform::currentDirectory(), dataDirectory);
    for (const checking::LocationNonFile& other : checking::locationNonFiles(platform::currentDirectory(), dataDirectory)) {
        err << programName(args) << ": " << other.path << ": " << other.kind << ", not a location file\n";
        week.problems = true;
    }
    return week;
}

std::string dataFilePathIn(const std::string& dataDirectory, const std::string& name) {
    return platform::findFileAnyCase(dataDirectory.empty() ? platform::currentDirectory() : dataDirectory, name);
}

files::ReadOutcome loadEmployees(const std::string& dataDirectory, checking::EmployeeIndex& employees,
                                 platform::FailurePolicy& policy) {
    return employees.load(dataFilePathIn(dataDirectory, "TERVA.KEY"), dataFilePathIn(dataDirectory, "TERVA.EMP"), policy,
                          checking::EmployeeIndex::Checks::Whole);
}

namespace {


struct LoadedWeek {
    platform::GiveUpPolicy policy;
    checking::EmployeeIndex employees;
    std::vector<checking::LocationFileFound> files;  // the location files of the week
    bool named = false;                               // the user named them
    WeekRange range;
    bool problems = false;
    bool readOnce = false;  // a later pass over the files warns of nothing again
};

// Reads the employees and finds the location files an export reads; problems go to err.
// Answers a process status.
int readWeek(const ProgramArgs& args, const std::string& dataDirectory, const records::BusinessRecord& business,
              LoadedWeek& week, std::ostream& err) {
    if (!args.week.empty()) {
        timeutil::DateNumber date = dateOfArgument(args.week, business.datePicture);
        if (date == timeutil::kNoDate) {
            err << programName(args) << ": --week " << args.week << ": not a date (YYYY-MM-DD or " << business.datePicture
                << ")\n";
            return mode_status::Usage;
        }
        week.range = weekHolding(date);
    } else if (args.locations.empty()) {
        week.range = weekHolding(timeutil::today());
    }

    if (files::ReadOutcome trouble = loadEmployees(dataDirectory, week.employees, week.policy)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return mode_status::FileProblem;
    }

    WeekLocationFiles found = weekLocationFiles(args, dataDirectory, err);
    week.files = std::move(found.files);
    week.named = found.named;
    week.problems = found.problems;
    return mode_status::Ok;
}

// Reads the location files of the week one at a time and hands each to visit, so that the week
// is never held whole; visit answers false to stop. A file that cannot be read (named on err)
// or holds another week (named where the user named it) is taken off the list: a second pass
// reads only what the first one used.
void forEachLocation(const ProgramArgs& args, LoadedWeek& week, std::ostream& err,
                     const std::function<bool(const records::LocationRecord&, const checking::LocationFileFound&)>& visit) {
    std::vector<checking::LocationFileFound> used;
    records::LocationRecord location;
    for (const checking::LocationFileFound& file : week.files) {
        if (files::ReadOutcome trouble = files::readLocationFile(file.path, week.policy, location)) {
            // Named and left out; the locations that could be read are still written.
            err << programName(args) << ": " << trouble->text << "\n";
            week.problems = true;
            continue;
        }
        if (week.range.given() && !week.range.holds(location.weekStartDate)) {
            if (week.named) err << programName(args) << ": " << file.path << ": its week is not the one asked for; left out\n";
            continue;
        }
        if (!week.readOnce) warnIfWeekNotMonday(programName(args), file.path, location, err);
        used.push_back(file);
        if (!visit(location, file)) break;
    }
    week.files = std::move(used);
    week.readOnce = true;
}

bool wanted(const ProgramArgs& args, int16_t employeeCode) { return args.employeeCode == 0 || employeeCode == args.employeeCode; }

// The bookings of the week (of the employee asked for), each handed to visit as it is made;
// visit answers false to stop.
void forEachBooking(const ProgramArgs& args, LoadedWeek& week, std::ostream& err,
                    const std::function<bool(const output::WeekBooking&)>& visit) {
    auto find = [&](int16_t code) { return week.employees.byCode(code); };
    forEachLocation(args, week, err, [&](const records::LocationRecord& location, const checking::LocationFileFound& file) {
        bool going = true;
        output::forEachWeekBooking(location, file.name, find, [&](const output::WeekBooking& booking) {
            if (going && wanted(args, booking.employeeCode)) going = visit(booking);
        });
        return going;
    });
}

// The bookings of a week kept small for the calendars per employee, which are written only once
// the whole week is read: the texts once per location and per employee, a booking as its
// numbers.
class HeldBookings {
public:
    void addEmployee(int code) { byEmployee_[code]; }
    // The bookings held from here on are of the next location file.
    void beginLocation() { startNewLocation_ = true; }
    void hold(const output::WeekBooking& b) {
        if (startNewLocation_ || locations_.empty()) {
            locations_.push_back({b.locationFile, b.locationName, b.weekStartDate, {}});
            startNewLocation_ = false;
        }
        locations_.back().jobDescriptions.try_emplace(b.jobNumber, b.jobDescription);
        names_.try_emplace(b.employeeCode, b.employeeName);
        byEmployee_[b.employeeCode].push_back({static_cast<uint32_t>(locations_.size() - 1), b.date,
                                                static_cast<uint8_t>(b.dayNumber), static_cast<uint8_t>(b.line),
                                                static_cast<uint8_t>(b.jobNumber), b.startSeconds, b.endSeconds});
    }
    std::vector<int> codes() const {
        std::vector<int> codes;
        for (const auto& [code, bookings] : byEmployee_) codes.push_back(code);
        return codes;
    }
    // The bookings of a code whole again, in the order they came.
    std::vector<output::WeekBooking> bookingsOf(int code) const {
        std::vector<output::WeekBooking> bookings;
        auto found = byEmployee_.find(code);
        if (found == byEmployee_.end()) return bookings;
        for (const Booking& h : found->second) {
            const Location& location = locations_[h.location];
            output::WeekBooking& b = bookings.emplace_back();
            b.locationFile = location.file;
            b.locationName = location.name;
            b.weekStartDate = location.weekStartDate;
            b.date = h.date;
            b.dayNumber = h.day;
            b.line = h.line;
            b.jobNumber = h.job;
            b.jobDescription = location.jobDescriptions.at(h.job);
            b.employeeCode = static_cast<int16_t>(code);
            b.employeeName = names_.at(code);
            b.startSeconds = h.start;
            b.endSeconds = h.end;
        }
        return bookings;
    }

private:
    struct Location {
        std::string file, name;
        uint16_t weekStartDate = 0;
        std::map<int, std::string> jobDescriptions;
    };
    struct Booking {
        uint32_t location;
        uint16_t date;
        uint8_t day, line, job;
        int32_t start, end;
    };
    std::vector<Location> locations_;
    std::map<int, std::string> names_;
    std::map<int, std::vector<Booking>> byEmployee_;
    bool startNewLocation_ = true;
};

// Text made in pieces and written to a stream a large piece at a time, so that an export of any
// size needs only the piece in memory.
class StreamedText {
public:
    explicit StreamedText(std::ostream& out) : out_(out) { text_.reserve(kPiece + kPiece / 4); }
    std::string& text() { return text_; }
    // Writes the text made so far once it is a piece; false when the stream failed.
    bool written() { return text_.size() < kPiece ? static_cast<bool>(out_) : flush(); }
    bool flush() {
        out_.write(text_.data(), static_cast<std::streamsize>(text_.size()));
        text_.clear();
        return static_cast<bool>(out_);
    }

private:
    static constexpr std::size_t kPiece = 1 << 16;
    std::ostream& out_;
    std::string text_;
};

// Writes text as the whole content of path: a new file beside it, renamed into place, so that a
// calendar read meanwhile is the old one or the new one; a link at path is replaced, never
// followed.
bool writeFileWhole(const std::string& path, const std::string& text, std::string& problem) {
    std::string temporary = path + ".XXXXXX";
    int fd = mkstemp(temporary.data());
    if (fd < 0) {
        problem = path + ": " + std::strerror(errno);
        return false;
    }
    mode_t mask = umask(0);
    umask(mask);
    bool ok = fchmod(fd, 0666 & ~mask) == 0;
    std::size_t done = 0;
    while (ok && done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    ok = ok && fsync(fd) == 0;
    int error = ok ? 0 : errno;
    ok = close(fd) == 0 && ok;
    if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
        ok = false;
    }
    if (!ok) {
        unlink(temporary.c_str());
        problem = path + ": " + std::strerror(error ? error : EIO);
    }
    return ok;
}

std::string paddedCode(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "%03d", code);
    return text;
}

}  // namespace

timeutil::DateNumber dateOfArgument(const std::string& text, const std::string& picture) {
    int year = 0, month = 0, day = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &year, &month, &day, &tail) == 3)
        return timeutil::dateFromParts(year, month, day);
    return timeutil::dateFromStringNearToday(text, picture);
}

void warnIfWeekNotMonday(const std::string& program, const std::string& path, const records::LocationRecord& location,
                         std::ostream& err) {
    if (!records::weekStartIsNotMonday(location)) return;
    const std::optional<timeutil::CivilDate> start = timeutil::partsOfDate(location.weekStartDate);
    char date[16] = "";
    if (start) std::snprintf(date, sizeof date, "%04d-%02d-%02d", start->year, start->month, start->day);
    err << program << ": warning: " << path << ": its week starts on a "
        << timeutil::dayName(timeutil::weekdayOf(location.weekStartDate)) << " (" << date
        << "), not on a Monday; its days are taken as Monday to Sunday\n";
}

std::string plainErrorMessage(const records::ErrorRecord& error) {
    std::string message = checking::errorMessage(error.code, error.line);
    const std::string key = "Press <Esc>";
    if (message.size() >= key.size() && message.compare(message.size() - key.size(), key.size(), key) == 0)
        message.erase(message.size() - key.size());
    while (!message.empty() && (message.back() == '.' || message.back() == ' ')) message.pop_back();
    return message;
}

std::string verificationErrorLine(const records::ErrorRecord& error) {
    const std::string message = plainErrorMessage(error);
    std::string line = error.code == 'V' ? "job " + std::to_string(error.line)
                       : error.line == 0 ? std::string("line -")
                                         : "line " + std::to_string(error.line);
    std::string day = error.day >= 1 && error.day <= 7 ? std::string(timeutil::dayName(error.day)) : "-";
    return error.locationFile + ", " + line + ", " + day + ": " + message;
}

int runExportMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack) {
    const std::string dataDirectory = dataDirectoryFromEnvironment();
    if (!packIsWhole(args, dataDirectory, completePack, err)) return mode_status::FileProblem;
    platform::GiveUpPolicy policy;
    records::BusinessRecord business;
    if (files::ReadOutcome trouble = files::readBusinessFile(dataFilePathIn(dataDirectory, "TERVA.BUS"), policy, business)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return mode_status::FileProblem;
    }
    LoadedWeek week;
    if (int status = readWeek(args, dataDirectory, business, week, err); status != mode_status::Ok) return status;

    bool written = true;
    if (args.exportFormat == "csv") {
        StreamedText streamed(out);
        streamed.text() = output::csvHeader();
        output::CsvWriter rows;
        forEachBooking(args, week, err, [&](const output::WeekBooking& booking) {
            rows.appendRow(streamed.text(), booking);
            return streamed.written();
        });
        written = streamed.flush();
    } else if (args.exportFormat == "json") {
        // One document whose writer wants the bookings whole.
        std::vector<output::WeekBooking> bookings;
        forEachBooking(args, week, err, [&](const output::WeekBooking& booking) {
            bookings.push_back(booking);
            return true;
        });
        out << output::jsonOfBookings(bookings);
    } else {
        output::CalendarOptions options;
        options.timeZone = output::systemTimeZone();
        options.stampSeconds = static_cast<int64_t>(std::time(nullptr));
        if (args.splitDirectory.empty()) {
            options.calendarName = "Work schedule";
            // The head's time zone wants the first and last booked day: a first pass finds them.
            std::optional<output::CalendarWriter::BookedDays> bookedDays;
            if (output::CalendarWriter::needsBookedDays(options)) {
                forEachLocation(args, week, err, [&](const records::LocationRecord& location, const checking::LocationFileFound&) {
                    output::forEachBookedDay(location, [&](const output::BookedDay& day) {
                        if (!wanted(args, day.employeeCode)) return;
                        if (!bookedDays) bookedDays = output::CalendarWriter::BookedDays{day.date, day.date};
                        bookedDays->first = std::min(bookedDays->first, day.date);
                        bookedDays->last = std::max(bookedDays->last, day.date);
                    });
                    return true;
                });
            }
            // The second pass reads only the files the first one used, so nothing is said twice.
            output::CalendarWriter calendar(options, bookedDays);
            StreamedText streamed(out);
            streamed.text() = calendar.head();
            forEachBooking(args, week, err, [&](const output::WeekBooking& booking) {
                calendar.appendEvent(streamed.text(), booking);
                return streamed.written();
            });
            streamed.text() += calendar.tail();
            written = streamed.flush();
        } else {
            // One calendar for every employee of the file, so that bookings taken away from
            // someone leave their calendar too, and one for any other code booked.
            HeldBookings held;
            for (const auto& [code, employee] : week.employees.employeesByCode())
                if (args.employeeCode == 0 || code == args.employeeCode) held.addEmployee(code);
            auto find = [&](int16_t code) { return week.employees.byCode(code); };
            forEachLocation(args, week, err, [&](const records::LocationRecord& location, const checking::LocationFileFound& file) {
                held.beginLocation();
                output::forEachWeekBooking(location, file.name, find, [&](const output::WeekBooking& booking) {
                    if (wanted(args, booking.employeeCode)) held.hold(booking);
                });
                return true;
            });
            std::string directory = args.splitDirectory;
            if (directory.back() != '/') directory += '/';
            // A directory named for the calendars is made when missing (not its parents: a missing
            // parent is more likely a typing error than a wish).
            if (::mkdir(directory.c_str(), 0777) != 0 && errno != EEXIST) {
                err << programName(args) << ": " << args.splitDirectory << ": cannot make the directory: " << std::strerror(errno)
                    << "\n";
                return mode_status::FileProblem;
            }
            for (int code : held.codes()) {
                const records::EmployeeRecord* employee = week.employees.byCode(static_cast<int16_t>(code));
                options.calendarName = "Work schedule of " + (employee ? output::readableName(*employee) : "employee " + std::to_string(code));
                std::string problem;
                if (!writeFileWhole(directory + "employee-" + paddedCode(code) + ".ics",
                                    output::icalOfBookings(held.bookingsOf(code), options), problem)) {
                    err << programName(args) << ": " << problem << "\n";
                    return mode_status::FileProblem;
                }
            }
        }
    }
    out.flush();
    if (!written || !out) {
        err << programName(args) << ": the output could not be written\n";
        return mode_status::FileProblem;
    }
    return week.problems ? mode_status::FileProblem : mode_status::Ok;
}

int runVerifyMode(const ProgramArgs& args, std::ostream& out, std::ostream& err, const PackCompletion& completePack) {
    const std::string dataDirectory = dataDirectoryFromEnvironment();
    if (!packIsWhole(args, dataDirectory, completePack, err)) return mode_status::FileProblem;
    records::BusinessRecord business;
    platform::GiveUpPolicy policy;
    checking::EmployeeIndex employees;
    std::vector<records::HolidayKey> holidays;
    if (files::ReadOutcome trouble = files::readBusinessFile(dataFilePathIn(dataDirectory, "TERVA.BUS"), policy, business)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return mode_status::FileProblem;
    }
    if (files::ReadOutcome trouble = loadEmployees(dataDirectory, employees, policy)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return mode_status::FileProblem;
    }
    if (files::ReadOutcome trouble = files::readHolidayFile(dataFilePathIn(dataDirectory, "TERVA.HOL"), policy, holidays)) {
        err << programName(args) << ": " << trouble->text << "\n";
        return mode_status::FileProblem;
    }
    NamedLocation named;
    if (!readNamedLocation(args, policy, err, named)) return mode_status::FileProblem;
    const std::string& path = named.path;
    const records::LocationRecord& loaded = named.record;

    checking::VerifyRequest request;
    request.checkAll = args.verifyAll;
    request.from = loaded.weekStartDate;
    if (!args.week.empty()) {
        timeutil::DateNumber date = dateOfArgument(args.week, business.datePicture);
        if (date == timeutil::kNoDate) {
            err << programName(args) << ": --week " << args.week << ": not a date (YYYY-MM-DD or " << business.datePicture
                << ")\n";
            return mode_status::Usage;
        }
        request.from = weekHolding(date).from;
    }
    std::string loadedName = checking::fileNameOf(path);
    std::transform(loadedName.begin(), loadedName.end(), loadedName.begin(), [](unsigned char c) { return std::toupper(c); });
    // A location of the week that could not be read leaves the verification incomplete: what was
    // found is reported, but the status must not say the week was checked.
    bool othersUnread = false;
    checking::WeekVerificationInputs inputs{
        business,
        loaded,
        path,
        loadedName,
        dataDirectory,
        [&](int16_t code) { return employees.byCode(code); },
        [&](int day, uint16_t week) {
            return std::find(holidays.begin(), holidays.end(), records::holidayKeyOfWeekday(week, day)) != holidays.end();
        },
        [&](const std::string& other, records::LocationRecord& record) {
            if (files::ReadOutcome trouble = files::readLocationFile(other, policy, record)) {
                err << programName(args) << ": " << trouble->text << "; not checked\n";
                othersUnread = true;
                return false;
            }
            return true;
        }};
    uint8_t sequenceNumber = 0;
    checking::VerifyOutcome outcome = checking::verifyWeek(inputs, request, {}, sequenceNumber);
    if (args.json)
        out << verificationJson(loadedName, outcome.errors, outcome.causes);
    else
        for (std::size_t i = 0; i < outcome.errors.size(); ++i) {
            out << verificationErrorLine(outcome.errors[i]) << "\n";
            // The review's second line ("Also booked on CAFE.LOC, line 3") goes under its error,
            // indented, so that the error's own line stays as scripts read it.
            if (i < outcome.causes.size() && !outcome.causes[i].empty()) out << "    " << outcome.causes[i] << "\n";
        }
    out.flush();
    if (!out) {
        // A report that did not arrive is no result a script may act on.
        err << programName(args) << ": the output could not be written\n";
        return mode_status::FileProblem;
    }
    if (othersUnread) return mode_status::FileProblem;
    return outcome.errors.empty() ? mode_status::Ok : mode_status::ErrorsFound;
}

}  // namespace shell
