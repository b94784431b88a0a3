// The loaded location: the one records::LocationRecord of the run with the path of its file, and the
// operations on it - loading (and creating) a location file with its backup, saving it, Undo.
// Each file operation goes to the caller's policy; the questions, messages and drawing of a load
// or a save are the screen's (schedule/location_load.h, schedule/location_dialogs.h).
//
// Sharing modes: 34 (read/write, deny write) while loading, 18 (read/write, deny all) while
// saving: the save reads record 0 to see whether another station changed it, under the same
// open that writes it; the file is open only for the moment of a load or a save.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/location_undo.h"
#include "platform/file_failure.h"
#include "platform/record_file.h"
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
// The main data files whose ReadOnly attribute the file error window may clear when a failing
// operation names none of its own: the business, employee and key files and the loaded location.
std::vector<std::string> mainDataFilePaths();

// The date picture of the business record, or "MM/DD/YY" when it has none.
std::string datePicture();

// Why a name cannot be a location file, in the program's words ("Location name is a
// directory...Press <Esc>"): a directory (also "/", "." and ".." and a name ending in '/'), or
// a directory in it that is not there. Empty when it can.
std::string_view locationNameProblem(std::string_view name, const std::string& startupDirectory);

// A location file opened for a load: held open (read/write, others may only read) from the
// open until finish or abandon, so that no other station writes it meanwhile. Every file
// operation goes to the policy, which may offer to reset a ReadOnly attribute; one the policy
// gives up on throws platform::GivenUp.
class LocationLoad {
public:
    enum class Found : uint8_t {
        Record,      // record 0 was read (damaged or not)
        Nothing,     // no byte: a new location, to be defined
        Incomplete,  // fewer bytes than a record: a new location, the file left as it is
    };
    // Opens path, creating it when it is not there, and reads record 0 through the shared
    // reader.
    LocationLoad(std::string path, platform::FailurePolicy& policy);
    ~LocationLoad();
    LocationLoad(const LocationLoad&) = delete;
    LocationLoad& operator=(const LocationLoad&) = delete;

    Found found() const { return found_; }
    const std::string& path() const { return path_; }
    // As read, or a new location's record (records::newLocationRecord) for the caller to define.
    records::LocationRecord& record() { return record_; }

    // Gives up a new location: closes the file, and erases it when this load made it and
    // nothing was written there, so that no nameless file is left behind.
    void abandon();

    // What the caller says about the location made current, and whether its backup is due.
    struct Notes {
        bool damaged = false;    // bytes the program never writes: loaded as far as they go
        bool notMonday = false;  // loaded as it is (day 1 labelled Monday)
        bool backupDue = false;  // a sound record: writeLocationBackup, once the messages are read
    };
    // Writes a new location's record as record 0 (unless the file holds an incomplete one,
    // which is left), closes the file and makes the record the loaded location, its Undo steps
    // gone.
    Notes finish();

private:
    std::string path_;
    platform::FailurePolicy& policy_;
    platform::RecordFile file_;
    bool created_ = false;
    Found found_ = Found::Nothing;
    bool damaged_ = false;
    records::LocationRecord record_;
    records::LocationBytes onDisk_{};
};

// Writes NAME.BAK of a location file whole beside it and puts it in place; false when it could
// not be written (a ReadOnly backup stays as it is).
bool writeLocationBackup(const std::string& locationPath, const records::LocationRecord& record);

// True when the loaded location was changed since it was loaded or saved.
bool hasUnsavedChanges();

// Writes the loaded location as record 0 of its file (read/write, deny all), through the policy.
// When record 0 is no longer what this station last read or wrote there, overwrite decides
// whether it is written all the same; false leaves the file as it is. False when it did not
// write: the caller must keep the location in memory.
bool saveLocation(platform::FailurePolicy& policy, const std::function<bool()>& overwrite);

// After a command or a cell change: when the loaded location is no longer before, before
// becomes the step Undo goes back to (a step that changed nothing is none).
void rememberForUndo(std::string_view what, const records::LocationRecord& before);
// After week files were written (the copy of a week): Undo puts back what they held.
void rememberWrittenWeeks(std::string_view what, std::vector<WrittenWeekFile> written);
// Undo: takes back the newest step - the loaded location as it was, each week file it wrote
// as it was before (made ones erased), unless the file holds other bytes by now, which are
// left: changedSince names them (file names), for the caller to say. The step's name; nothing
// when there was none.
std::optional<std::string> undoLastStep(platform::FailurePolicy& policy, std::vector<std::string>& changedSince);

// Writes record as a location file on its own (a new week), made when missing and cut to the
// one record, through the policy; the loaded location is not touched.
void writeLocationFile(const std::string& path, const records::LocationRecord& record, platform::FailurePolicy& policy);
// The location file's record bytes, or nothing when it is missing or holds no whole record.
// Its close goes to the policy.
std::optional<records::LocationBytes> readLocationBytes(const std::string& path, platform::FailurePolicy& policy);

// Alt-N and Alt-P of the schedule view; schedule::weekSwitch performs the switch.
void requestWeekSwitch(bool nextWeek);

}  // namespace files
