// The order of one verification, whoever feeds it: the other locations of the week first (when
// asked for), in the order they are found, then the loaded location, then the location-wide
// tests. The command feeds it the loaded location, the files through the retry loop and its
// dialogue's sinks; the command line feeds it what it read in batch. Both get the same records.
#pragma once
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "rules/verify_rules.h"
#include "store/week_locations.h"
#include "records/business_record.h"
#include "records/location_record.h"
#include "records/work_records.h"
#include "timeutil/dates.h"

namespace checking {

// Which locations a verification takes: always the loaded one; with checkAll also every other
// location file of the week whose week starts from `from` to six days later.
struct VerifyRequest {
    bool checkAll = false;
    timeutil::DateNumber from = timeutil::kNoDate;
};

struct VerifyOutcome {
    std::vector<records::ErrorRecord> errors;  // in the order found
    std::vector<std::string> unreadable;       // other location files that hold no whole record
    std::vector<std::string> causes;           // per error, its second line or "" (Verifier::causes)
};

// Where a verification's findings go besides the answer.
struct VerifySinks {
    std::function<void(const records::ErrorRecord&)> error;
    // After each location checked, the bookings it added.
    std::function<void(std::span<const records::BookingRecord>)> bookings;
    // After each location checked and after the location-wide tests.
    std::function<void()> flush;
    // Before the loaded location is checked.
    std::function<void()> checkingLoaded;
};

struct WeekVerificationInputs {
    const records::BusinessRecord& business;
    const records::LocationRecord& loaded;
    std::string loadedPath;      // as opened; the other locations are looked for beside it
    std::string loadedFileName;  // "NAME.LOC", as its error records carry it
    std::string dataDirectory;   // "" for the start-up directory
    EmployeeLookup lookup;
    HolidayTest holiday;
    // Reads another location file's one record; false when it holds no whole record.
    std::function<bool(const std::string& path, records::LocationRecord& record)> readOther;
};

// One other location file as the verification meets it: record is nullptr for a file that
// holds no whole record; ofTheWeek tells whether its week starts from `from` to six days later.
struct OtherLocationRead {
    const LocationFileFound& file;
    const records::LocationRecord* record;
    bool ofTheWeek;
};
// Reads every other location file beside the loaded one, in the order the verification takes them.
void readOtherLocations(const WeekVerificationInputs& inputs, timeutil::DateNumber from,
                        const std::function<void(const OtherLocationRead&)>& visit);

// The other locations of the week, as the verification with them checks them.
struct WeekLocation {
    std::string fileName;  // "CAFE.LOC", as found
    records::LocationRecord record;
};
struct OtherLocations {
    std::vector<WeekLocation> ofTheWeek;
    std::vector<std::string> unreadable;
};
OtherLocations otherLocationsOfWeek(const WeekVerificationInputs& inputs, timeutil::DateNumber from);

// sequenceNumber runs on across verifications; it is read at the start and written back.
VerifyOutcome verifyWeek(const WeekVerificationInputs& inputs, const VerifyRequest& request, const VerifySinks& sinks,
                         uint8_t& sequenceNumber);

}  // namespace checking
