// The loaded location: the one records::LocationRecord of the run with the path of its file, and the
// operations on it - loading (and creating) a location file with its backup, saving it,
// clearing the schedule. The dialogues that ask for a name, a date or another location are in
// files/location_dialogs.h.
//
// Sharing modes: 34 (read/write, deny write) while loading, 18 (read/write, deny all) while
// saving: the save reads record 0 to see whether another station changed it, under the same
// open that writes it; the file is open only for the moment of a load or a save.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/location_undo.h"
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
    // What Undo in the schedule view can take back; emptied by every load and save.
    UndoHistory undo;
};
LoadedLocation& location();

// What loading, renaming and picking a location need of the views above this layer, given by
// the caller.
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

// The date picture of the business record, or "MM/DD/YY" when it has none.
std::string datePicture();

// Completes the name, opens the file (creating it when it does not exist), reads record 0 or
// makes a new location (asking its name and, unless startDateText gives it, its start date),
// writes NAME.BAK and makes the location current with the schedule view current. False when
// nothing was loaded: the name cannot be a location, or a new location's name was left with
// Esc while another one is loaded (which stays, and the file made for it is removed).
bool loadLocation(std::string_view name, bool setCurrentEmployee, std::string_view startDateText, LocationViews& views);

// True when the loaded location was changed since it was loaded or saved.
bool hasUnsavedChanges();

// Writes the loaded location as record 0 of its file (read/write, deny all). When record 0 is no
// longer what this station last read or wrote there, it asks first; N leaves the file as it is.
// False when it did not write (that N): the caller must keep the location in memory.
bool saveLocation();

// After a command or a cell change: when the loaded location is no longer before, before
// becomes the step Undo goes back to (a step that changed nothing is none).
void rememberForUndo(std::string_view what, const records::LocationRecord& before);
// After week files were written (the copy of a week): Undo puts back what they held.
void rememberWrittenWeeks(std::string_view what, std::vector<WrittenWeekFile> written);
// Undo: takes back the newest step - the loaded location as it was, each week file it wrote
// as it was before (made ones erased), unless the file holds other bytes by now, which are
// left and named in a message. The step's name; nothing when there was none.
std::optional<std::string> undoLastStep();

// Writes record as a location file on its own (a new week), made when missing and cut to the
// one record, through the retry loop of the file errors; the loaded location is not touched.
void writeLocationFile(const std::string& path, const records::LocationRecord& record);
// The location file's record bytes, or nothing when it is missing or holds no whole record.
std::optional<records::LocationBytes> readLocationBytes(const std::string& path);

// Every line reset from the jobs' default times; closed days and holidays "  Off ".
void clearAllLines();

// Alt-N and Alt-P of the schedule view; files::weekSwitch performs the switch.
void requestWeekSwitch(bool nextWeek);

}  // namespace files
