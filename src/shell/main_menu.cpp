/*
 * Builds the menu tree from tables of rows and hands it to the caller as one owned bar. Items are
 * added to a menu first, and the index of an item then says where its submenu hangs. The code in a
 * row is what the main loop dispatches when the item is chosen, while colours and select keys are
 * applied at the end, once every submenu exists. Help lines all pass through menuHelpLine, so they
 * share one layout.
 */
#include "shell/main_menu.h"

#include <vector>

#include "base/text.h"
#include "ui/colour_roles.h"
#include "ui/macro_commands.h"
#include "ui/state.h"

namespace shell {

namespace {
// One menu item as the tables below write it. The hot field counts characters of the text from 1:
// in "Add a few employees" 7 picks the f, since the A already belongs to "Add a new employee".
// Letters within one menu are kept distinct this way. The help field holds the bare text, before
// it is padded.
struct ItemRow {
    const char* text;
    int position;
    int hot;
    int code;
    const char* help;
};

// The select keys work wherever the menu stands, in an open submenu as on the bar.
void setSelectKeysEverywhere(kit::Menu& menu, const std::vector<kit::KeyWord>& keys) {
    menu.setSelectKeys(keys);
    // Items without a submenu give null and are passed over; the recursion reaches nested menus
    // such as the sort menu under Employees.
    for (int i = 0; i < menu.itemCount(); ++i)
        if (kit::Menu* sub = menu.submenuOf(i)) setSelectKeysEverywhere(*sub, keys);
}

void addItems(kit::Menu& menu, std::initializer_list<ItemRow> rows) {
    // Items are added in row order, and that order fixes the index by which a submenu is attached
    // later.
    for (const ItemRow& row : rows) menu.addItem(row.text, row.position, row.hot, row.code, menuHelpLine(row.help));
}
}  // namespace

// The hint has 21 characters, so a filled line is 58 + 21 = 79 wide. "Add ONE new employee." has
// 21 characters and gets 37 spaces, which puts the hint in the same column for every item.
std::string menuHelpLine(std::string_view text) { return kit::padRight(text, kHelpLineWidth) + "Alt-F1 for help index"; }

// The colours are looked up at the moment of the call, so a menu built earlier needs setColours
// with a new result after the business record's colours change.
kit::MenuColours mainMenuColours() {
    kit::MenuColours colours;
    colours.frame = ui::colour(ui::role::MenuFrame);
    colours.item = ui::colour(ui::role::MenuItem);
    colours.selected = ui::colour(ui::role::MenuSelected);
    colours.hotLetter = ui::colour(ui::role::MenuLetter);
    colours.helpLine = ui::colour(ui::role::MenuHelp);
    return colours;
}

std::unique_ptr<kit::Menu> buildMainMenu() {
    using kit::MenuOrientation;
    auto bar = std::make_unique<kit::Menu>(MenuOrientation::Horizontal, 1, 1);

    // The index is kept only for bar items that get a submenu below. Their codes from the command
    // namespace (1, 2 and 4) make the dispatcher return without running anything.
    int employees = bar->addItem("Employees", 2, 1, command::EmployeesBar,
                                 menuHelpLine("Enter new employees or edit/delete employees."));
    int changeView = bar->addItem("Change view ", 14, 1, command::ChangeViewBar,
                                  menuHelpLine("Change to one of three informational view screens."));
    bar->addItem("Load new location", 28, 1, command::LoadNewLocation, menuHelpLine("Load in a new location file."));
    int options = bar->addItem("Options", 48, 1, command::OptionsBar,
                               menuHelpLine("Verify/print/automate/import/delete and more."));
    // This item and its submenu take their codes from ui::macro_command, so those values must stay
    // clear of the ones in the command namespace: both go through the same dispatcher.
    int macros = bar->addItem("Macros", 58, 1, ui::macro_command::First,
                              menuHelpLine("Perform several macro support functions."));
    bar->addItem("Help", 67, 1, command::HelpIndex,
                 menuHelpLine("Bring up the help index to choose help topic you need."));
    bar->addItem("Quit", 74, 1, command::Quit, menuHelpLine("Exits Tervalonplan and returns to DOS."));

    kit::Menu& employeesMenu = bar->addSubmenu(employees, 2, 4);
    // The row that opens the sort menu carries command::None, which the dispatcher ignores; the
    // sorting codes sit on the rows of the submenu.
    addItems(employeesMenu, {
        {"Add a new employee", 1, 1, command::AddEmployee, "Add ONE new employee."},
        {"Add a few employees", 2, 7, command::AddEmployees, "Add a number of new employees"},
        {"Edit a employee", 3, 1, command::EditEmployee, "Change recorded information for an employee."},
        {"Delete a employee", 4, 1, command::DeleteEmployee, "Permanently delete an employee from the database."},
        {"Print Employee File", 5, 2, command::PrintEmployeeFile, "Print the employee database to the default printer."},
        {"Pack employee file", 6, 1, command::PackEmployeeFile, "Erase all deleted employees from the employee file."},
        {"Sort employee file", 7, 1, command::None, "Choose from various sorting options."},
    });
    // The first argument is the zero-based index of "Sort employee file", the seventh row,
    // although its position field says 7. A row inserted above it shifts this index, and the sort
    // menu would then hang from the wrong item.
    kit::Menu& sortMenu = employeesMenu.addSubmenu(6, 6, 11);
    addItems(sortMenu, {
        {"sort by First name", 1, 9, command::SortFirstName, "Sort the database on the employees  first name."},
        {"sort by Last name", 2, 9, command::SortLastName, "Sort the database on the employees Last name."},
        {"sort by employee Code", 3, 18, command::SortCode, "Sort the database on the employee code number."},
        {"sort by employee Preference", 4, 18, command::SortPreference, "Sort the database on the employees preference code."},
        {"sort by employee Social Sec", 5, 18, command::SortSocialSecurity, "Sort the database on the employees social security #."},
    });

    kit::Menu& viewMenu = bar->addSubmenu(changeView, 14, 4);
    // The Alt keys shown in the first three texts are only text here; commandForKey maps the keys
    // themselves to the same codes, so a change to one needs the other changed too.
    addItems(viewMenu, {
        {"Schedule view   <Alt-S>", 1, 1, command::ScheduleView, "Switch to the schedule view screen."},
        {"Employee view   <Alt-E>", 2, 1, command::EmployeeView, "Switch to the employee view screen."},
        {"Job view        <Alt-J>", 3, 1, command::JobView, "Switch to the job view screen."},
        {"Week hours", 4, 1, command::WeekHours, "Show each employee's hours this week at every location."},
    });

    kit::Menu& optionsMenu = bar->addSubmenu(options, 46, 4);
    // Codes need not follow the order of the rows: "Clear schedule" is 17 and stands below
    // "Automate schedule" with 27. A row can move without touching its command, provided the
    // position fields are renumbered to match.
    addItems(optionsMenu, {
        {"Verify schedule", 1, 1, command::VerifySchedule, "Verify the schedule for correctness."},
        {"Print schedule", 2, 1, command::PrintSchedule, "Print the schedule, performing verification."},
        {"No verify print", 3, 1, command::NoVerifyPrint, "Print the schedule as is with no verification."},
        {"Automate schedule", 4, 1, command::AutomateSchedule, "Let the program try to create a schedule for you."},
        {"Clear schedule", 5, 1, command::ClearSchedule, "Reset all scheduled times to default job times."},
        {"Change business data", 6, 8, command::ChangeBusinessData, "Change the recorded business information."},
        {"Change location name", 7, 8, command::ChangeLocationName, "Change the name recorded for this location."},
        {"Import a location", 8, 1, command::ImportLocation, "Make this location look exactly like another one."},
        {"Delete a location", 9, 1, command::DeleteLocation, "Delete a location that exists on disk."},
        {"Managers report", 10, 1, command::ManagersReport, "Produce a managers report of printed schedules."},
        {"Program information", 11, 11, command::ProgramInformation, "Display current program information."},
        {"Holiday maintenance", 12, 1, command::HolidayMaintenance, "Execute FESTLIS.EXE to update holiday information."},
        {"DOS shell          <F9>", 13, 2, command::DosShell, "Run a DOS command shell."},
        {"Optimise schedule", 14, 3, command::OptimiseSchedule, "Find the best week and tell how good it is."},
        {"Copy week forward", 15, 6, command::CopyWeekForward, "Make the next weeks from this one, conflicts shown first."},
    });

    kit::Menu& macrosMenu = bar->addSubmenu(macros, 57, 4);
    namespace macro_command = ui::macro_command;
    addItems(macrosMenu, {
        {"Macro recording", 1, 1, macro_command::StartRecording, "Start recording a macro."},
        {"Stop macro record", 2, 1, macro_command::StopRecording, "Stop  recording a macro."},
        {"List macros", 3, 1, macro_command::List, "List all defined macro keys and their associated names."},
        {"Edit macro", 4, 1, macro_command::Edit, "Edit a macro sequence that has been assigned to a key."},
        {"Edit macro name", 5, 12, macro_command::EditName, "Edit the name assigned to a given macro key."},
        {"Remove one macro", 6, 8, macro_command::RemoveOne, "Delete a macro assigned to a given key."},
        {"Remove all macros", 7, 8, macro_command::RemoveAll, "Delete all curently defined macros."},
        {"Read macro file", 8, 1, macro_command::ReadFile, "Replace current macros with those in a macro file."},
        {"Write macro file", 9, 1, macro_command::WriteFile, "Write current macros to a macro file."},
    });

    bar->setColours(mainMenuColours());
    namespace key = kit::key;
    // This has to come after the last addSubmenu, because only menus already in the tree receive
    // the keys. The main loop handles Tab, Ctrl-Enter and Alt-F10 itself and commandForKey
    // translates the others, so a new hot key needs an entry here as well as its handling there.
    setSelectKeysEverywhere(*bar, {key::Tab, key::CtrlEnter, key::Alt('E'), key::Alt('S'), key::Alt('J'), key::Alt('X'),
                                   key::F(9), key::AltF(1), key::AltF(10)});
    // Ownership of the bar passes to the caller; the submenu references used above stay local to
    // this function.
    return bar;
}

}  // namespace shell
