// TERVA.BUS at run time: the one business record of the run, read once at start-up, applied
// to the screen and the kit, written back by saveBusinessRecord; and the two file-version
// checks of start-up.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "records/business_record.h"

namespace files {

// The business record of the run.
records::BusinessRecord& business();

// Where a TERVA file of the data directory is: an existing file whatever its letter case,
// else the documented upper-case name (the start-up directory when no data directory is set).
std::string dataFilePath(std::string_view name);

enum class BusinessReadStatus : uint8_t {
    Ok,
    CannotOpen,  // the caller ends the program with exit code 255
};

// Opens TERVA.BUS read only, deny none, and reads record 0 into business(). A file another
// open holds locked goes to the handler and is tried again. A file shorter than a record is
// read as far as it goes, the rest zeros; its version tag is then wrong and checkFileVersions
// reports it. The file is never written here.
BusinessReadStatus readBusinessRecord();

// The settings the record gives the screen, derived once and kept for the parts that need them.
struct BusinessSettings {
    int screenRows = 25;          // 25, 28, 43 or 50, or the terminal's clamped to 25..50
    bool monochrome = false;      // screen mode 0, or NO_COLOR set
    uint8_t outputDevice = records::kPrn;  // 0..6; a stored number outside that range is PRN
    uint8_t defaultSort = 2;      // 1..5; a stored number outside that range is 2 (last name)
    // The screen mode asked for more rows than the terminal has, so the terminal's rows are
    // used instead (as for mode 255); start-up says so once.
    bool screenRowsCut = false;
};
BusinessSettings& businessSettings();

// The rows a screen mode asks for on a terminal of terminalRows rows.
int screenRowsForMode(uint8_t screenMode, int terminalRows);

// Takes the colours, window effects, sound, screen mode and output device from the record into
// the kit, the ui colours and businessSettings(). At start-up the screen is resized when its
// rows change; while the program runs (keepScreenRows) the windows are made for the rows there
// are, so a new screen mode counts from the next start.
void applyBusinessSettings(const records::BusinessRecord& record, bool keepScreenRows = false);
inline void applyBusinessSettings() { applyBusinessSettings(business()); }

// Writes business() back: a copy gets the current position of the moved window (1 list,
// 2 form, 3 message, 4 preference; 0 none) and is written as record 0 of TERVA.BUS, write
// only, deny all, through the retry handling. Only when that succeeded does the copy become
// business(): an abort on the way leaves the record as it was.
void saveBusinessRecord(int movedWindow = records::kNoMovedWindow);
// The same for a changed record: it becomes business() once it is written.
void saveBusinessRecord(const records::BusinessRecord& record, int movedWindow = records::kNoMovedWindow);

// The start-up checks of the employee file's and the business file's version tags, with their
// messages. Answers 0, or the exit code to end the program with (166 employee file, 467
// business file).
constexpr int kEmployeeVersionExitCode = 166;
constexpr int kBusinessVersionExitCode = 467;
int checkFileVersions();

}  // namespace files
