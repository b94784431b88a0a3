// Loading and saving the location on the screen: the store's steps (files/location_file.h) with
// the program's windows, questions and messages, and the views drawn afresh after a load.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "records/location_record.h"

namespace schedule {

// What loading, renaming and picking a location need of the views, given by the caller.
class LocationViews {
public:
    virtual ~LocationViews() = default;
    // The schedule frame and its page with the cursor line (after every load, after a rename
    // while the schedule view is current).
    virtual void drawSchedule() = 0;
    // The schedule cursor to line 1, before its first field, line 1 at the top of the page
    // (every load, before the schedule is drawn).
    virtual void resetScheduleCursor() = 0;
    // The job view back to its first job (every load).
    virtual void resetJobView() = 0;
    // The employee view's current position to none, its first page drawn, and the first
    // employee made current when the page shows one (the load at start-up).
    virtual void drawEmployeeFirstPage() = 0;
    // The location picker for a name (empty, a directory ending in '/', or a mask); the path
    // chosen, or nothing.
    virtual std::optional<std::string> pickLocation(const std::string& name) = 0;
};

// Completes the name, opens the file (creating it when it does not exist), reads record 0 or
// makes a new location (asking its name and, unless startDateText gives it, its start date),
// writes NAME.BAK and makes the location current with the schedule view current. False when
// nothing was loaded: the name cannot be a location, or a new location's name was left with
// Esc while another one is loaded (which stays, and the file made for it is removed).
bool loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText, LocationViews& views);

// Writes the loaded location to its file. When another station saved it since this one read
// it, "Location was changed at another station. Save anyway? (Y/N)" comes first; N leaves the
// file as it is. False when it did not write (that N): the caller must keep the location in
// memory.
bool saveLocation();

// Every line of record reset from the jobs' default times, closed days and holidays "  Off ",
// with "Clearing schedule" in the message window.
void clearLinesIn(records::LocationRecord& record);
// The same for the loaded location.
void clearAllLines();

// Undo: the store takes back the newest step, and a week file another station changed
// meanwhile is named. The step's name; nothing when there was none.
std::optional<std::string> undoLastStep();

}  // namespace schedule
