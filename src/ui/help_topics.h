// The program's help topics: their numbers, by which every screen names its current topic,
// and the help data (titles, texts with cross-references, the order of the index).
#pragma once
#include <cstdint>

#include "widgets/help_window.h"

namespace ui {

namespace topic {
constexpr uint16_t None = 0;
constexpr uint16_t MainMenu = 1;
constexpr uint16_t ScheduleView = 2;
constexpr uint16_t EmployeeView = 3;
constexpr uint16_t JobView = 4;
constexpr uint16_t PreferenceWindow = 5;
constexpr uint16_t EmployeeMenu = 6;
constexpr uint16_t ChangeViewMenu = 7;
constexpr uint16_t LoadingLocation = 8;
constexpr uint16_t OptionsMenu = 9;
constexpr uint16_t MacroFunctions = 10;
constexpr uint16_t Quit = 11;
constexpr uint16_t EditingEmployee = 12;
constexpr uint16_t DeletingEmployee = 13;
constexpr uint16_t EmployeeSearching = 14;
constexpr uint16_t FilePacking = 15;
constexpr uint16_t RestoringEmployee = 16;
constexpr uint16_t EditingJob = 17;
constexpr uint16_t ChangingBusinessData = 18;
constexpr uint16_t LocationName = 19;
constexpr uint16_t FoundEmployees = 20;
constexpr uint16_t Contacting = 21;
constexpr uint16_t VerificationErrors = 22;
constexpr uint16_t ErrorConditions = 23;
constexpr uint16_t TaggingEmployees = 24;
constexpr uint16_t AutomaticScheduling = 25;
constexpr uint16_t SchedulePrinting = 26;
constexpr uint16_t ManagersReport = 27;
constexpr uint16_t HelpOnHelp = 28;
constexpr uint16_t MovingWindows = 29;
constexpr uint16_t ImportingLocation = 30;
constexpr uint16_t DeletingLocation = 31;
constexpr uint16_t CriticalFileError = 32;
constexpr uint16_t MacroRecording = 33;
constexpr uint16_t DosShell = 34;
constexpr uint16_t EditingMacro = 35;
constexpr uint16_t OptimisingSchedule = 36;
constexpr uint16_t Count = 36;
}  // namespace topic

// The 36 topics; the index order lists the 35 titled topics alphabetically, then topic 32.
kit::HelpData programHelpData();

}  // namespace ui
