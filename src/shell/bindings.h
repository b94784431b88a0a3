// The shell's calls into the data files, help and macros: the one place where the start-up,
// the main loop and the exit meet the subsystems that own those pieces.
#pragma once
#include <cstdint>
#include <string>

#include "records/location_record.h"
#include "kit/menu.h"
#include "ui/dialogs.h"

namespace shell::bind {

// Start-up.
bool readBusinessRecord();                 // false: TERVA.BUS cannot be opened
void createEmployeeFilesWhenMissing();     // TERVA.EMP and TERVA.KEY, and the record count
void installMacroSupport();
void loadStartupMacros();
void applyBusinessSettings();
bool setUpHelp();                          // false: help could not be installed
ui::WindowPositions windowPositions();
int checkFileVersions();                   // 0, or the exit code to end with
void compareEmployeeFileSizes();           // the key-file rebuild when they differ
void loadLocation(const std::string& name, bool setCurrentEmployee);
void installPositionSaver();
void installResetAttributeHook();
// The program's path as started: the holiday program is looked for beside it.
void rememberProgramPath(const std::string& path);

// What the rest of the shell needs while running.
void registerCommands();
// After the business data was changed: the screen is set up again in the new colours and size,
// the menu and the current view drawn again.
void installSettingsRedraw(kit::Menu& menu);
void installViews();
void installExitHooks();

// The location in memory, encoded, for the crash file.
records::LocationBytes encodedLocation();

// Back to start-up values, for a second run in one process (tests).
void resetSubsystems();

}  // namespace shell::bind
