// The loaded location: the one records::LocationRecord of the run with the path of its file, and the
// operations on it - loading (and creating) a location file with its backup, saving it,
// clearing the schedule. The dialogues that ask for a name, a date or another location are in
// files/location_dialogs.h.
//
// Sharing modes: 34 (read/write, deny write) while loading, 18 (read/write, deny all) while
// saving: the save reads record 0 to see whether another station changed it, under the same
// open that writes it; the file is open only for the moment of a load or a save.
#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "records/location_record.h"

namespace files {

struct LoadedLocation {
    records::LocationRecord record;
    std::string path;          // the file as it was opened; empty before the first load
    bool loaded = false;
    bool nextWeekRequest = false;      // set by Alt-N in the schedule view
    bool previousWeekRequest = false;  // set by Alt-P
    // Record 0 as this station last read or wrote it. A save that finds other bytes there (the
    // location was saved at another station meanwhile) asks before it overwrites them.
    std::optional<records::LocationBytes> lastSeen;
    // The record as it was loaded or last saved: the working copy has unsaved edits when it
    // encodes to other bytes.
    records::LocationBytes asLoadedOrSaved{};
};
LoadedLocation& location();

// The seam to the parts that draw the views, which the shell installs. Every hook may be left
// empty; the operation then does without that step.
struct LocationHooks {
    // The schedule frame and its page with the cursor line (after every load, after a rename
    // while the schedule view is current, after clearing the schedule).
    std::function<void()> drawSchedule;
    // The schedule cursor to line 1, before its first field, line 1 at the top of the page
    // (every load, before the schedule is drawn).
    std::function<void()> resetScheduleCursor;
    // The job view back to its first job (every load).
    std::function<void()> resetJobView;
    // The employee view's current position to none, its first page drawn, and the first
    // employee made current when the page shows one (the load at start-up).
    std::function<void()> drawEmployeeFirstPage;
    // The job view's heading line after a rename while the job view is current; empty: the
    // name is written on row 5 from column 2, padded to 78, in colour 2.
    std::function<void()> showJobViewHeading;
    // The location picker for a name (empty, a directory ending in '/', or a mask); the path
    // chosen, or nothing. Empty: the file picker with the "File mask" prompt on NAME.LOC masks.
    std::function<std::optional<std::string>(const std::string& name)> pickLocation;
};
LocationHooks& locationHooks();

// The date picture of the business record, or "MM/DD/YY" when it has none.
std::string datePicture();

// Completes the name, opens the file (creating it when it does not exist), reads record 0 or
// makes a new location (asking its name and, unless startDateText gives it, its start date),
// writes NAME.BAK and makes the location current with the schedule view current. False when
// nothing was loaded: the name cannot be a location, or a new location's name was left with
// Esc while another one is loaded (which stays, and the file made for it is removed).
bool loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText);

// True when the loaded location was changed since it was loaded or saved.
bool hasUnsavedChanges();

// Writes the loaded location as record 0 of its file (read/write, deny all). When record 0 is no
// longer what this station last read or wrote there, it asks first; N leaves the file as it is.
// False when it did not write (that N): the caller must keep the location in memory.
bool saveLocation();

// Every line reset from the jobs' default times; closed days and holidays "  Off ".
void clearAllLines();

// Alt-N and Alt-P of the schedule view; files::weekSwitch performs the switch.
void requestWeekSwitch(bool nextWeek);

}  // namespace files
