// The pull-down main menu: the bar at the top left and its submenus, each item with its text,
// place, selection letter, command code and help line.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "widgets/menu.h"

namespace shell {

// Command codes of the menu items and hot keys.
namespace command {
constexpr int None = 0, EmployeesBar = 1, ChangeViewBar = 2, LoadNewLocation = 3, OptionsBar = 4;
constexpr int HelpIndex = 5, Quit = 6, AddEmployee = 7, AddEmployees = 8, EditEmployee = 9, DeleteEmployee = 10;
constexpr int ScheduleView = 11, EmployeeView = 12, JobView = 13, VerifySchedule = 14, PrintSchedule = 15;
constexpr int NoVerifyPrint = 16, ClearSchedule = 17, ChangeBusinessData = 18, ChangeLocationName = 19;
constexpr int PrintEmployeeFile = 20, PackEmployeeFile = 21, SortFirstName = 22, SortLastName = 23;
constexpr int SortCode = 24, SortPreference = 25, SortSocialSecurity = 26, AutomateSchedule = 27;
constexpr int ManagersReport = 28, ImportLocation = 29, DeleteLocation = 30, ProgramInformation = 31;
constexpr int DosShell = 32, HolidayMaintenance = 33;
constexpr int WeekHours = 40;  // the Change view menu's hours of the week
constexpr int OptimiseSchedule = 41;
constexpr int CopyWeekForward = 42;
// The Macros menu's codes are ui::macro_command's.
constexpr int EndMainLoop = -1;
}  // namespace command

// The width to which every help line is filled before "Alt-F1 for help index".
constexpr size_t kHelpLineWidth = 58;
std::string menuHelpLine(std::string_view text);

// The menu's colours from roles 4 to 8, as the business record gives them now.
kit::MenuColours mainMenuColours();

// Builds the whole menu tree with the colours of roles 4 to 8 and the extra select keys.
std::unique_ptr<kit::Menu> buildMainMenu();

}  // namespace shell
