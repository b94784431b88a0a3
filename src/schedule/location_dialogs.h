// The dialogues on the loaded location: "Define location" (its name and week start date), the
// start date entry, the week switch and "Load new location".
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "schedule/location_load.h"
#include "records/location_record.h"

namespace schedule {

// The "Define location" dialogue (command 19 in its own window; the load inside its window).
void defineLocation(bool inOwnWindow, std::string_view startDateText, LocationViews& views);

// How the "Define location" dialogue ended: both entries done, Esc at the name (nothing asked
// after it), or no date given (Esc at the date, or no date typed; the date is kept).
enum class DefineOutcome { Defined, NameEscaped, NoDate };

// The dialogue on a record in the window that is up: its name, then its week start date
// (asked, or startDateText when the record has none).
DefineOutcome defineLocationOf(records::LocationRecord& record, std::string_view startDateText);

// The "Define start date" entry: "Starting date: " in 8 characters starting with initial; the
// text entered, or "00/00/00" after Esc.
std::string askStartDate(bool inOwnWindow, std::string_view initial);

// Makes the file of the week after the loaded one from the loaded week (its jobs and lines),
// as a layer above does it (with its check); the path written, or nothing.
class NewWeekFromThis {
public:
    virtual ~NewWeekFromThis() = default;
    virtual std::optional<std::string> make() = 0;
};

// Performs a pending week switch (files::requestWeekSwitch); true when schedule editing is to
// resume. Going to a next week that has no file yet, with fromThis given, it asks "New week:
// start from this week's jobs and lines? (Y/N)": Y has fromThis make it (nothing made: this
// week stays), N makes it from the jobs' default times as before.
bool weekSwitch(LocationViews& views, NewWeekFromThis* fromThis = nullptr);

// Command 3: asks "New file name: " and loads that location. When the loaded one has unsaved
// edits, "Save changes to NAME? (Y/N/Esc)" comes first; Esc there keeps everything as it was.
void loadNewLocation(LocationViews& views);

// The file mask the location picker starts from for a name.
std::string locationMask(std::string_view name);

}  // namespace schedule
