// The shell's calls into the data files, help and macros: the one place where the start-up,
// the main loop and the exit meet the subsystems that own those pieces.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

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
// The menu's commands; Change business data draws the menu again in the new colours.
void registerCommands(kit::Menu& menu);
void installViews();

// The screen mode asked for more rows than the terminal has (the terminal's rows are used).
bool screenRowsCut();

// The location in memory, encoded, for the crash file; nothing while none is loaded.
std::optional<records::LocationBytes> encodedLocation();

}  // namespace shell::bind
