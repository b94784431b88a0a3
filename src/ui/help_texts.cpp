// The help texts of the program. Markup (see kit/help_window.h): '\n' ends a line, a line
// starting with two blanks is kept as written, "- " starts a list item, {words|N} is a
// cross-reference to topic N. The text area is 46 columns wide.
#include <algorithm>
#include <string>

#include "kit/text.h"
#include "ui/help_topics.h"

namespace ui {

namespace {

// One row of the table below, made of plain pointers to string literals. The table can therefore
// be constexpr and needs no allocation; the literals live as long as the program. programHelpData
// turns each row into a kit::HelpTopic. To add a topic, add a row here and its constant in the
// topic scope, and raise topic::Count to match: the rows are placed by number into a vector of
// exactly that size.
struct TopicText {
    // The topic's number, counted from 1, and not its position in the table; programHelpData uses
    // it to choose the slot. It must lie between 1 and topic::Count: with 0 the index would become
    // -1, which converts to a huge unsigned value, and a number above the count would write past
    // the last slot. The cross-references in the texts repeat these numbers as digits, such as
    // {Quit|11} or {Tagging|24}, and the compiler does not compare them with the constants.
    // Renumbering a topic therefore means changing every reference to it by hand.
    uint16_t number;
    // Serves as the name of the topic and as its sort key in the index, so changing a title can
    // move its entry. An empty title keeps a topic out of the alphabetical part of the index. The
    // critical-error topic depends on this: it is appended separately afterwards, and with a title
    // of its own it would appear in the order twice, once sorted and once at the end. It must not
    // be null, since the code that builds the index treats it as a string.
    const char* title;
    // One string, written as adjacent literals that the compiler joins with nothing between them.
    // Each piece that ends inside a sentence needs its own trailing blank: "Left and Right "
    // followed by "move along the bar" would otherwise run together. A source line break is not a
    // break in the text; only '\n' is, and two in a row leave an empty line. A reference may be
    // split over two pieces, as {schedule view|2} is in the job view text, because it is whole
    // again after joining. In lines that start with two blanks, the columns are aligned by hand
    // and must fit the text area.
    const char* text;
};

// In topic order; every number from 1 to topic::Count appears once.
constexpr TopicText kTopics[] = {
    {topic::MainMenu, "The main menu",
     "The menu bar at the top of the screen leads to every part of Tervalonplan. Left and Right "
     "move along the bar; Enter or the highlighted letter of an item opens it. Most items open a "
     "submenu: Up and Down move in it, Enter or the highlighted letter chooses an item. The bottom "
     "line of the screen says what the highlighted item does.\n"
     "\n"
     "The submenus are {Employees|6}, {Change view|7}, {Options|9} and {Macros|10}. "
     "{Load new location|8} loads another location, Help shows the {help index|28} and "
     "{Quit|11} ends the program. Esc on the bar also leads to Quit.\n"
     "\n"
     "Keys that work on the menu bar:\n"
     "  Tab         back to the current view\n"
     "  Alt-S       {schedule view|2}\n"
     "  Alt-E       {employee view|3}\n"
     "  Alt-J       {job view|4}\n"
     "  Alt-X       program exit\n"
     "  Alt-F1      help index\n"
     "  Alt-F10     title window\n"
     "  F9          {DOS shell|34}\n"
     "  Ctrl-Enter  start or stop {recording|33}\n"
     "  Ctrl-J      the same, in any terminal\n"
     "\n"
     "F1 shows help for the screen you are on, wherever the program waits for a key."},

    {topic::ScheduleView, "Schedule view screen",
     "The schedule view shows the week of the loaded location: 60 schedule lines, a page at a "
     "time (8 on a 25-row screen, 21 on 50 rows). Each line takes two rows: the job and the "
     "seven start times on the first, the employee and the end times on the second. The "
     "location's description and the week's first and last date are on the top line.\n"
     "\n"
     "Tab on the menu bar, Alt-S, or Schedule view in the {Change view|7} menu brings you here. "
     "The cursor is always in one cell, which you edit in place:\n"
     "- Job: a number from 0 (no job) to 30; the job's description is shown.\n"
     "- Employee: an employee code, -1 for nobody, or part of a name. A name lists the "
     "employees whose names contain it in the {found employees window|20}; pick one with "
     "Enter. Alt-F10 opens the {search|14} instead.\n"
     "- Times: such as 9:00a, 17:30 or Off.\n"
     "\n"
     "Enter and Tab go to the next cell, Shift-Tab to the previous one; Up and Down go to the "
     "same cell of the line above or below, PgUp and PgDn a page up or down, Ctrl-PgUp and "
     "Ctrl-PgDn to line 1 and line 60. Alt-C clears the line: no job, no employee, every time "
     "Off (the text you were typing stays in the cell). Alt-J opens the {job view|4} over the "
     "schedule. F9 runs the {DOS shell|34}.\n"
     "\n"
     "Messages and what to do:\n"
     "- Invalid job number: type 0 to 30.\n"
     "- Invalid employee code: no employee has that code (or the employee is deleted); type "
     "another code, -1, or part of the name.\n"
     "- Employee not found: no name contains what you typed; the cell holds -1 again.\n"
     "- Invalid time entered!: the cell shows its time as before; type the time again.\n"
     "\n"
     "An employee code that no longer belongs to anybody shows as No employee designated; the "
     "line keeps the code until you change it.\n"
     "\n"
     "Esc or F10 goes back to the menu, Alt-X to {program exit|11}; the text in the cell is "
     "checked and kept first (Esc also keeps the cell for your next visit). Edits change the "
     "week in memory; it is saved when you switch weeks or leave the program with Y.\n"
     "\n"
     "Alt-N goes to the next week and Alt-P to the previous one. Each week of a location is a "
     "file of its own: STORE.LOC is the first week, STORE0.LOC the second, up to STORE9.LOC. You "
     "are asked whether to save the week you leave. A week that has no file yet is created with "
     "the default jobs; you are asked for its {description|19}, and its start date is seven "
     "days after (or before) the current week's. A location whose name has eight or more "
     "characters cannot have further weeks.\n"
     "\n"
     "The bottom line of the screen lists the keys of the view. Where the terminal reports the "
     "Alt and Ctrl keys, holding one shows the keys that go with it."},

    {topic::EmployeeView, "Employee view screen",
     "The employee view lists the employee file, which all locations share (TERVA.EMP with "
     "its key file TERVA.KEY, in the data directory), one employee a row in the order of the "
     "last sort, a page at a time. The highlighted row is the current employee.\n"
     "\n"
     "  Up Down PgUp PgDn Home End  move\n"
     "  Left Right  the three layouts: phone and\n"
     "              birth date, addresses, city\n"
     "              to social security number\n"
     "  Enter       {edit the employee|12}\n"
     "  Ins         add an employee\n"
     "  Spacebar    tag or untag ({Tagging|24})\n"
     "  Alt-U       untag all\n"
     "  Del         {delete|13} (the tagged ones)\n"
     "  Alt-R       {restore|16} (the tagged ones)\n"
     "  Alt-D       the employee's available times\n"
     "  Alt-S       sort in the default sort order\n"
     "  Alt-P       print the employee list\n"
     "  Alt-T       lock the employee files\n"
     "  Alt-Y       unlock them\n"
     "\n"
     "A deleted employee shows \"Deleted...\" in the first layout until the file is "
     "{packed|15}. Alt-T keeps every other copy of the program on the network out of the "
     "employee files until Alt-Y, or until this copy's next employee operation, which ends the "
     "lock. Esc, Tab or F10 goes back to the menu, Alt-X to {program exit|11}. With an empty "
     "employee file the program says \"No employees to manipulate\" instead of showing the "
     "view."},

    {topic::JobView, "Job view screen",
     "The job view lists the 30 jobs of the loaded location: number, description, default "
     "start and end times, and the preference level an employee needs for the job with that "
     "level's description. A new location has the jobs Description....1 to Description....30 "
     "with no times (Off).\n"
     "\n"
     "Alt-J or Job view in the {Change view|7} menu brings you here; Alt-J in the {schedule "
     "view|2} opens it over the schedule. Up and Down move the bar, PgUp and PgDn go a page up "
     "or down, Home and End to job 1 and job 30.\n"
     "- Enter edits the highlighted job ({Editing a job record|17}).\n"
     "- Del resets it at once, without asking: description Description.... and its number, "
     "times Off, level 0. Schedule lines on the job keep their times until Clear schedule.\n"
     "- Alt-P opens the {preference window|5}.\n"
     "- F9 runs the {DOS shell|34}; Alt-F10 shows the title window.\n"
     "\n"
     "Default times are what Clear schedule puts into the lines of a job. Job changes are kept "
     "with the week and saved with it. Tab, Esc or F10 go back to the menu, Alt-X to {program "
     "exit|11}."},

    {topic::PreferenceWindow, "Preference window",
     "The preference window lists the ten preference levels, 0 to 9, with their descriptions. "
     "A job names the level an employee needs to work it; an employee's preference code says "
     "which level the employee has.\n"
     "\n"
     "Up, Down, Home and End choose a level. Enter edits its description (up to 25 "
     "characters; Esc keeps the old one); the description is written to the business file, "
     "TERVA.BUS, at once. Del empties the description; that is written only with the next "
     "change that saves the business file. Alt-M moves the window, F9 runs the {DOS shell|34}, "
     "Esc or F10 close the window and Alt-X goes to {program exit|11}.\n"
     "\n"
     "The window is opened with Alt-P in the {job view|4}."},

    {topic::EmployeeMenu, "Employee menu",
     "The Employees menu on the menu bar works on the employee file, which all locations "
     "share:\n"
     "- Add a new employee: enter one new employee ({the entry screen|12}).\n"
     "- Add a few employees: enter several, one after the other, until Esc.\n"
     "- Edit a employee: {find|14} an employee and change the recorded data.\n"
     "- Delete a employee: find an employee and delete it ({Deleting an employee|13}).\n"
     "- Print Employee File: print the employee list.\n"
     "- Pack employee file: erase the deleted employees for good ({File packing|15}).\n"
     "- Sort employee file: sort by first name, last name, employee code, preference code or "
     "social security number. Only the order of the list changes; schedules keep naming their "
     "employees by code.\n"
     "\n"
     "Back to {the main menu|1}."},

    {topic::ChangeViewMenu, "Change view menu",
     "The Change view menu chooses which of the three views is shown below the menu bar:\n"
     "- Schedule view (Alt-S): the {week's schedule|2}.\n"
     "- Employee view (Alt-E): the {employee file|3}.\n"
     "- Job view (Alt-J): the {jobs of the location|4}.\n"
     "\n"
     "The view you chose stays the current view: Tab on the menu bar goes back to it. Loading "
     "a location makes the schedule view current again.\n"
     "\n"
     "Back to {the main menu|1}."},

    {topic::LoadingLocation, "Loading a new location",
     "Load new location on the menu bar replaces the loaded location by another one. Type its "
     "name after \"New file name:\" and press Enter. The extension .LOC is added, and a name "
     "without a directory is looked for in the directory the program was started in. Letter "
     "case does not matter for a file that exists.\n"
     "\n"
     "F10, an empty name, a name with * or ?, or a directory name lets you pick the location "
     "from a list instead. Esc leaves without loading.\n"
     "\n"
     "A name that has no file yet makes a new location with 30 default jobs and an empty "
     "schedule; you are asked for its {description and start date|19}.\n"
     "\n"
     "Careful: the location that was loaded before is not saved. Save it first with a week "
     "switch or at {Quit|11}.\n"
     "\n"
     "Every load writes a backup, NAME.BAK beside NAME.LOC, holding the location as it was "
     "loaded. Alt-M moves the window ({Moving windows|29})."},

    {topic::OptionsMenu, "Options menu",
     "The Options menu on the menu bar:\n"
     "- Verify schedule: check the schedule for errors ({Verification errors|22}).\n"
     "- Print schedule: verify, then print ({Schedule printing|26}).\n"
     "- No verify print: print the schedule as it is.\n"
     "- Automate schedule: let the program fill the schedule ({Automatic scheduling|25}).\n"
     "- Clear schedule: set every line back: lines 1 to 30 to jobs 1 to 30, lines 31 to 60 to "
     "no job, no employees, and every day to the job's default times, or Off on the "
     "business's closed days and on holidays.\n"
     "- Change business data: {the business settings|18}.\n"
     "- Change location name: {the location's description and start date|19}.\n"
     "- Import a location: {copy another location|30}.\n"
     "- Delete a location: {remove a location file|31}.\n"
     "- Managers report: {sum the printed schedules|27}.\n"
     "- Program information: facts about the program and its files.\n"
     "- Holiday maintenance: keep the list of holidays.\n"
     "- DOS shell: {a command shell|34}.\n"
     "\n"
     "Back to {the main menu|1}."},

    {topic::MacroFunctions, "Macro functions",
     "A macro is a recorded sequence of keys assigned to one key. Pressing that key plays the "
     "keys back as if you typed them. Up to 30 macros of up to 1000 keys each can be defined; a "
     "macro can have a name of up to 25 characters.\n"
     "\n"
     "The Macros menu on the menu bar:\n"
     "- Macro recording: start {recording|33} (also Ctrl-Enter).\n"
     "- Stop macro record: stop recording (also Ctrl-Enter) and assign the macro to a key.\n"
     "- List macros: show every macro key with its name.\n"
     "- Edit macro: change the keys of a macro ({Editing a macro|35}).\n"
     "- Edit macro name: change the name of a macro.\n"
     "- Remove one macro: press the macro's key to delete it.\n"
     "- Remove all macros: delete every macro.\n"
     "- Read macro file: replace the macros by those of a macro file.\n"
     "- Write macro file: save the macros to a macro file.\n"
     "\n"
     "Macro files have the extension .MAC. At the \"Macro file name:\" prompt, F10, an empty "
     "name or a name with * or ? lets you pick the file from a list. The file TERVA.MAC in the "
     "data directory is read when the program starts. When macros were changed, the program "
     "asks \"Save new macros? (Y/N)\" before it ends; Y opens Write macro file with the macro "
     "file last read or written as the name, so Enter saves them there.\n"
     "\n"
     "Esc leaves each of these dialogs without a change."},

    {topic::Quit, "Quit",
     "Quit on the menu bar, Esc on the menu bar and Alt-X in a view end Tervalonplan. The "
     "question \"Save (Y/N)....<Esc> to return to program\" decides what happens to the loaded "
     "location:\n"
     "- Y saves it to its file and ends the program.\n"
     "- N ends the program without saving: changes made since the location was loaded or last "
     "saved are lost.\n"
     "- Esc returns to the program with nothing changed.\n"
     "\n"
     "When macros were recorded or changed, the program then asks \"Save new macros? (Y/N)\"; "
     "Enter takes the answer in square brackets. Y asks for the macro file name, offering the "
     "last one used: Enter saves the macros there, Esc leaves them unsaved. See {Macro "
     "functions|10}."},

    {topic::EditingEmployee, "Editing an employee",
     "The entry screen holds an employee's personal data, employee code (1 to 999), preference "
     "code (0 to 9) and days off. Tab, Enter or Down go to the next field, Shift-Tab or Up "
     "back; F10 saves the employee, Esc leaves without saving anything, the times included. "
     "Phone, birth date and social security number are typed as digits only; the screen shows "
     "them with their dashes and slashes. A new employee is offered the next free code.\n"
     "\n"
     "Days to edit times for: type day letters (M T W R F S U) and Enter, or A for all seven "
     "days; a window opens for each day in turn with five blocks of available time, each a "
     "start, an end and All. A time is typed as 900a, 9:00a or 1730; any holds Any (available "
     "all day), off or NONE an unused block. All = Y copies the block into the first free block "
     "of every day when F10 closes the window; Esc there forgets that day's changes.\n"
     "\n"
     "Days off: day letters, such as SU. A deleted employee cannot be edited until it is "
     "{restored|16}."},

    {topic::DeletingEmployee, "Deleting an employee",
     "Delete a employee in the {Employees menu|6} {finds|14} an employee and, after \"Confirm "
     "delete Y/N\", marks it as deleted; in the {employee view|3} Del does the same for the "
     "employee on the bar, or for all {tagged|24} employees. A deleted employee stays in the "
     "file, shows \"Deleted...\" in the view and is no longer found by its code, so schedule "
     "lines that name it find no employee. It can be {restored|16} until the file is "
     "{packed|15}."},

    {topic::EmployeeSearching, "Employee searching",
     "The search window finds employees by name, employee code or preference code, so that one "
     "can be edited or deleted. When several match, they are shown in the {found employees "
     "window|20}."},

    {topic::FilePacking, "File packing",
     "Pack employee file in the {Employees menu|6} erases the employees marked as deleted from "
     "the employee file for good, after \"Confirm file packing (Y/N)\". The others keep their "
     "codes and their order. Deleted employees cannot be restored after packing.\n"
     "\n"
     "The new files are written beside the old ones and put in their place only when they are "
     "complete, so a power cut or a crash during the pack leaves the old file or the packed "
     "one, never part of either; the next start finishes a pack that was stopped at its very "
     "end. When the program starts and finds the employee file and the key file of different "
     "sizes, it says \"File error, packing needed\" and rebuilds the key file from the employee "
     "file: every employee comes back, deleted ones included."},

    {topic::RestoringEmployee, "Restoring an employee",
     "An employee marked as deleted can be restored, so that it counts as an employee again "
     "with its own code, until the employee file is {packed|15}. When you choose to edit a "
     "deleted employee, the program asks \"Employee deleted...Restore? (Y/N)\" first; Y "
     "restores it and goes on to the {entry screen|12}. In the {employee view|3}, Alt-R "
     "restores the employee on the bar or the {tagged ones|24}. See {Deleting an "
     "employee|13}."},

    {topic::EditingJob, "Editing a job record",
     "The Edit job form holds the job's description (up to 20 characters), its default start "
     "and end times and the preference code (0 to 9) an employee needs for it.\n"
     "\n"
     "Tab, Enter or Down go to the next field, Shift-Tab or Up to the previous one. F10 keeps "
     "the changes; Esc leaves the form and changes nothing. Alt-M moves the window.\n"
     "\n"
     "Times are typed as 9:00a, 17:30 or Off. Invalid time entered! means the time cannot be "
     "read: type it again in the same field. The levels are described in the {preference "
     "window|5}; a changed job is shown in the {schedule view|2} when you go back there."},

    {topic::ChangingBusinessData, "Changing business data",
     "Change business data in the {Options menu|9} edits the settings of the business, kept "
     "in TERVA.BUS in the data directory (the directory named by the environment variable "
     "TERVA, or the directory the program was started in):\n"
     "- Business name.\n"
     "- Opening and closing time of the business day.\n"
     "- Closed days, up to two day letters: M T W R F S U for Monday to Sunday.\n"
     "- Sound, window shadows, exploding windows, wide print and exact preference match: Y or "
     "N.\n"
     "- Screen mode, a code for the screen's size: 0 to 4, 9 and 10 give 25 rows, 5 and 6 give "
     "28, 7 and 8 give 43, 12 gives 50, any other takes the terminal's rows (25 to 50). The "
     "rows change at the next start. 0 also shows the screen without colours, as setting the "
     "environment variable NO_COLOR does.\n"
     "- Printer set-up: the text sent to the printer before each print.\n"
     "- Date picture, such as MM/DD/YY.\n"
     "- Swap drive: kept in the file; this version of the program does not need it.\n"
     "- Default sort, 1 to 5: first name, last name, employee code, preference code or social "
     "security number. It orders the employee view and the lines of printed schedules.\n"
     "- Output device, 0 to 6: PRN, LPT1 to LPT3, COM1 to COM3.\n"
     "- Time display mode: 0 shows times as stored, 1 as 24-hour times without a colon, 2 as "
     "24-hour times with a colon.\n"
     "- The 16 screen colours, each as two hexadecimal digits: background and foreground, "
     "with a sample beside it.\n"
     "\n"
     "Tab, Enter and Down go to the next field, Shift-Tab and Up to the one before. F10 "
     "accepts the form: a value that is not valid is reported and its field is edited again. "
     "Esc leaves without a change. The accepted settings are written to TERVA.BUS and take "
     "effect at once.\n"
     "\n"
     "Where each output device prints is set with the environment variables TERVA_PRN, "
     "TERVA_LPT1 ... TERVA_COM3: a file name that prints are added to, or a command after a "
     "\"|\" that each print is piped to. Unset, PRN is the system's print spooler, LPT1 to "
     "LPT3 are /dev/lp0 to /dev/lp2 and COM1 to COM3 are /dev/ttyS0 to /dev/ttyS2."},

    {topic::LocationName, "Location name",
     "Every location has a description of up to 30 characters, shown at the top of the "
     "{schedule view|2}, and the date of the first day of its week.\n"
     "\n"
     "Type the description after \"Description:\" and press Enter; left empty it becomes "
     "\"No name defined for location\". Then type the week's first day after \"Starting "
     "date:\" in the date picture of the business (such as MM/DD/YY). Esc at the date keeps "
     "the date the location had.\n"
     "\n"
     "This dialog comes up for a new location and from Change location name in the "
     "{Options menu|9}. Alt-M moves the window ({Moving windows|29})."},

    {topic::FoundEmployees, "Found employees window",
     "When a {search|14} or a name typed into the employee cell of the {schedule view|2} finds "
     "employees, they are listed in this window with address, phone, code, preference code and "
     "days off (deleted employees, where a search lists them, as Deleted.....). Up and Down "
     "move the bar, Home and End go to the first and the last, Enter chooses the highlighted "
     "employee and Esc leaves without a choice.\n"
     "\n"
     "The window has room for a fixed number of rows (15 on a 25-row screen); Too many matches "
     "means more employees matched: the ones listed can still be chosen, or search with a "
     "longer part of the name."},

    {topic::Contacting, "Contacting Quillabytes",
     "To report a problem or ask for help, contact Quillabytes or whoever set Tervalonplan up "
     "for you. Have these ready:\n"
     "- the version, which tervalonplan --version prints and the title window (Alt-F10 on "
     "the menu bar) shows;\n"
     "- the lines \"Error code is ... at address ...\" the program writes when it stops;\n"
     "- the Error and Location lines of a {Critical file error|32} window;\n"
     "- the file TERVA.CRS, if the program made one: it holds the location as it was in "
     "memory when the program stopped, in the form of a location file.\n"
     "\n"
     "To use what TERVA.CRS holds, copy it to a new name ending in .LOC, such as "
     "SAVED.LOC, and load that location."},

    {topic::VerificationErrors, "Verification errors",
     "Verify schedule in the {Options menu|9} checks the schedule of the loaded location "
     "against the business hours and closed days, the holidays, the jobs' times and "
     "preference levels, the employees' preference codes, days off and time blocks, and what "
     "the employees are booked for elsewhere.\n"
     "\n"
     "\"Check all schedules? (Y/N/Esc)\": N checks the loaded location alone. Y asks for a "
     "start date (the location's own week is offered) and first checks every other location "
     "whose week starts within seven days of it: the .LOC files beside the loaded one and in "
     "the data directory. Only then can an employee booked in two places at once be found. Esc "
     "checks nothing.\n"
     "\n"
     "When nothing is wrong, \"No errors found\" says so. Otherwise the errors are shown one "
     "at a time: an error of another location only by its file name (\"Error found in:\"); an "
     "error of the loaded location on its cell of the {schedule view|2}, coloured, with its "
     "message. After Esc the cell editor opens on that cell so you can correct it; leave it "
     "with Esc or F10 to go on to the next error. Errors of the whole day (no time starting at "
     "the business start or ending at the business end, not enough time scheduled) come last. "
     "Alt-X in a message ends the review; corrections made so far stay.\n"
     "\n"
     "The messages: job already filled (the same job overlaps on two lines), employee already "
     "scheduled (the employee works elsewhere at that time, in this or another location), "
     "start before the business start or end after its end, start the same as or after the "
     "end, business closed or holiday on the day, employee off that day, employee not "
     "defined, preference too low for the job, no time block of the employee's covers the "
     "time, a job without an employee, an employee on a job without times, more or less time "
     "than the job's length on a day, and a job that is on no line. Times that only touch "
     "(one ends at 01:00p, the other starts at 01:00p) are no conflict.\n"
     "\n"
     "Verification writes TERVA.TMP and TERVA.ERR in the current directory while it runs and "
     "deletes them when it is done; a second copy of the program verifying from the same "
     "directory at that moment has to wait."},

    {topic::ErrorConditions, "Error conditions",
     "When something you asked for cannot be done, the program beeps (when sound is on) and "
     "shows a message in a window titled \"Error detected\". Read it and press Esc; the data "
     "is left as it was. Keys typed before the message came up are discarded, so they cannot "
     "answer it by accident.\n"
     "\n"
     "A file that cannot be read or written brings up the {Critical file error|32} window "
     "instead, which offers to retry.\n"
     "\n"
     "\"Printer error... Press <Esc> or <R>\" means the output device could not be written: R "
     "tries again, Esc stops printing.\n"
     "\n"
     "\"Out of memory error\" ends the program: after Esc it stops, writes the error code, and "
     "saves the location in memory to TERVA.CRS in the current directory. See {Contacting "
     "Quillabytes|21}."},

    {topic::TaggingEmployees, "Tagging employees",
     "In the {employee view|3} the Spacebar tags the employee on the bar (a check mark at the "
     "left edge) or, when it is tagged, untags it; Alt-U untags all. Tags stay while you page "
     "through the list. With tags set, Del {deletes|13} and Alt-R {restores|16} all tagged "
     "employees at once, after a confirmation, and the tags are gone afterwards. Employees "
     "already deleted are left as they are."},

    {topic::AutomaticScheduling, "Automatic scheduling",
     "Automate schedule in the {Options menu|9} builds the week of the loaded location anew: "
     "its 60 schedule lines are replaced. Jobs are filled in order of their preference level, "
     "highest first (equal levels by job number); a job with neither time set is left out. "
     "Each job gets one main employee on its own line, the first in the order of the employee "
     "file who is qualified, available and free; sorting the employee file changes who comes "
     "first. A day the main employee cannot work goes to a fill-in employee on a line of its "
     "own, reused for that employee's other days of the same job. Closed days and holidays "
     "stay \"  Off \". An employee whose time booked on a day reaches the day total of his "
     "availability gets nothing more that day.\n"
     "\n"
     "\"Use other location info.? (Y/N)\": Y asks for a start date and takes into account "
     "what the employees are booked for in the other locations whose week starts within seven "
     "days of it, so that no one is booked twice.\n"
     "\n"
     "When the whole schedule cannot be built, \"Attempt to part time schedule?\" offers a "
     "second try in which a job's day may be split between employees: one works until his "
     "time block ends or his other booking begins, and the rest goes to another. N or Esc keeps "
     "what the first try built. Either way the schedule in memory is the result; check it with "
     "{Verify schedule|22} and change it in the {schedule view|2}. It is saved like any edit. "
     "The program uses a work file TERVA.TMP in the current directory meanwhile."},

    {topic::SchedulePrinting, "Schedule printing",
     "Print schedule in the {Options menu|9} first {verifies|22} the schedule: when errors are "
     "found nothing is printed and the errors are shown on the schedule one by one. No verify "
     "print prints the schedule as it is.\n"
     "\n"
     "\"Print schedule(s)? (Y/N/A/Esc)\": Y prints the loaded location; A asks for a date and "
     "prints every location whose week starts within seven days of it, the loaded one first, "
     "then the other location files in the order the directory lists them (a file that does "
     "not hold exactly one location is passed over); N or Esc prints nothing.\n"
     "\n"
     "Each schedule is one page: the business name and the week's dates, the location, and two "
     "lines per scheduled job with the employees in the business's default sort order. The "
     "wide-print switch of the business data gives 143 columns with start and end times side by "
     "side; otherwise 87. Every printed job line is added to the journal TERVA.JNL, from which "
     "the {managers report|27} is made. The location in memory is the same afterwards.\n"
     "\n"
     "Where it prints: the output device of the business data, 0 to 6 for PRN, LPT1 to LPT3 "
     "and COM1 to COM3. On this system PRN is the print spooler (lp, the default printer, or "
     "the one LPDEST or PRINTER names); wide pages are sent in landscape at 15 characters to "
     "the inch, normal ones at 12, so that lines do not wrap. LPT1 to LPT3 are /dev/lp0 to "
     "/dev/lp2 and COM1 to COM3 /dev/ttyS0 to /dev/ttyS2, which get the PC's characters.\n"
     "\n"
     "To print somewhere else, set an environment variable before starting the program: "
     "TERVA_PRN, TERVA_LPT1 ... TERVA_COM3. A file name, such as\n"
     "  TERVA_PRN=/home/me/schedules.txt\n"
     "adds every print to that file (as UTF-8 text); a command after a \"|\", such as\n"
     "  TERVA_PRN=\"|lp -d office\"\n"
     "gets each print as one job on its input. The command is run directly, its words split "
     "at blanks, without a shell. The printer set-up text of the business data goes to files "
     "and devices before each print, never to the spooler or a command.\n"
     "\n"
     "\"Printer error... Press <Esc> or <R>\" means the destination could not be opened or "
     "written: R tries the line again, Esc stops printing (the lines of the page already "
     "begun are still noted in the journal).\n"
     "\n"
     "Print Employee File in the {Employee menu|6} prints every employee, deleted ones too, "
     "with the address, codes, days off and the times available, on the same output device."},

    {topic::ManagersReport, "Managers report",
     "Managers report in the {Options menu|9} sums the hours of every job line printed since "
     "the last report, from the journal TERVA.JNL in the data directory: the number of "
     "different jobs, the hours in all, and for each employee the hours and the employee code, "
     "in the order the employees were first printed. A shift across midnight, such as "
     "10:00p to 06:00a, counts its 16 hours; a day off counts nothing. An employee no longer "
     "in the employee file is shown as \"Unknown employee\"; hours too many for the "
     "column are shown as ****.\n"
     "\n"
     "\"Output to printer or file?  (P/F/Esc)\": P prints the report on the output device "
     "(see {Schedule printing|26} for where that is); F writes it to the text file REPORT in "
     "the data directory, replacing the last one, so that it can be read or printed later; "
     "Esc leaves the journal as it is.\n"
     "\n"
     "Once the report has gone out without an error the journal is deleted, so the next "
     "report starts from the schedules printed after it. \"Output error occurred\" means the "
     "report could not be written; the journal is then kept. \"No manager info available\" "
     "means no schedule has been printed since the last report.\n"
     "\n"
     "Program information in the {Options menu|9} shows whether there is a journal."},

    {topic::HelpOnHelp, "Help on help",
     "F1 shows help for the screen or dialog you are in, wherever the program waits for a key. "
     "Alt-F1 on the menu bar, or Help on the bar, shows the index of all topics: move the bar "
     "with the arrow keys and press Enter on a title, or Esc to leave.\n"
     "\n"
     "In the help window:\n"
     "  Up, Down     scroll one line\n"
     "  PgUp, PgDn   scroll one page\n"
     "  Home, End    first or last line\n"
     "  Tab, Right   select the next reference\n"
     "  Shift-Tab    select the previous reference\n"
     "  Enter        show the selected topic\n"
     "  Backspace    back to the topic before\n"
     "  Esc          close the help window\n"
     "\n"
     "References are the marked words, such as {the main menu|1}; the selected one is "
     "highlighted. Arrows on the right frame show that the text goes on above or below."},

    {topic::MovingWindows, "Moving windows",
     "Alt-M moves the dialog window you are in, for instance when it covers something you "
     "want to see. The arrow keys move the window one step; it cannot cover the last two "
     "lines of the screen.\n"
     "\n"
     "Enter ends the move; for the program's dialog windows it saves the new place in the "
     "business file, TERVA.BUS, so that the window comes up there also after the next start. "
     "Any other key ends the move without saving: the window keeps its new place until the "
     "program ends. An entry that was interrupted by the move is asked again at the new "
     "place, with the text typed so far."},

    {topic::ImportingLocation, "Importing a location",
     "Import a location in the {Options menu|9} makes the loaded location an exact copy of "
     "another location file: its jobs, description, schedule lines and week start date.\n"
     "\n"
     "Pick the file from the list, which shows each file with the description stored in it; "
     "Enter on a directory shows the files there, Esc leaves. Answer Y to the confirmation. "
     "The other file is not changed, and the copy is saved under the loaded location's own "
     "file name when you next save (week switch, or program exit with Y).\n"
     "\n"
     "- Cannot import current: the file has the loaded location's name (in any directory).\n"
     "- Import error: the file is not a whole location file; nothing was changed.\n"
     "- NETWORK HAS FILE LOCKED in the list: another station holds the file; try again later.\n"
     "- Can not access file: the file cannot be opened."},

    {topic::DeletingLocation, "Deleting a location",
     "Delete a location in the {Options menu|9} removes a location file and its backup (the "
     "same name with .BAK) from the disk.\n"
     "\n"
     "Pick the file from the list, which shows each file with the description stored in it, "
     "and answer Y to the confirmation; N or Esc keeps the file. Cannot delete current means "
     "the file has the loaded location's name (in any directory): load another location "
     "first. A file another station holds shows NETWORK HAS FILE LOCKED and cannot be deleted "
     "until it is free."},

    {topic::CriticalFileError, "",
     "A Critical file error window comes up when a file could not be opened, read or written. "
     "Nothing is lost yet: the operation is repeated when you ask for it.\n"
     "\n"
     "Error: what went wrong. For example:\n"
     "- Data file is ReadOnly: the file has no write permission.\n"
     "- Network has locked file: another copy of the program is using the file.\n"
     "- Disk write error, disk is full: no room left on the disk.\n"
     "- Drive not ready error: the disk or network share cannot be reached.\n"
     "\n"
     "Location: where in the program the operation was started, in the form HHHH:LLLL. "
     "Include it when you report the problem ({Contacting Quillabytes|21}).\n"
     "\n"
     "Solution: what to do about it.\n"
     "\n"
     "Press: the keys that are accepted here:\n"
     "- <Enter> when ready: retry, after you fixed the cause.\n"
     "- <R> to retry: repeat the operation. For a locked file the program waits a second "
     "first.\n"
     "- <R> to reset attributes: give the file its write permission back and retry.\n"
     "- <A> to abort to the main menu: stop the command that was running and go back to the "
     "menu. The loaded location stays in memory as it was.\n"
     "- <Esc> to exit program: end the program. It writes the error code and saves the "
     "location in memory to TERVA.CRS in the current directory.\n"
     "\n"
     "While the program is starting, the <A> line is empty: there is no menu to go back to "
     "yet. See also {Error conditions|23}."},

    {topic::MacroRecording, "Macro recording",
     "Ctrl-Enter, or Macro recording in the Macros menu, starts recording: \"Recording...\" is "
     "shown at the top left of the screen, and every key you press from then on is recorded, "
     "up to 1000 keys. Ctrl-Enter again, or Stop macro record, stops it.\n"
     "\n"
     "Many terminals send Ctrl-Enter as a plain Enter; Ctrl-J is the same key and works in "
     "every terminal.\n"
     "\n"
     "The program then asks for a name of up to 25 characters (Enter with no name is fine), "
     "and then for the key to assign the macro to. When that key already has a macro, "
     "\"Replace? (Y/N/Esc)\" asks whether to replace it: N lets you choose another key. Esc at "
     "the name, at the key or at the question drops the recording.\n"
     "\n"
     "Pressing the key plays the macro back. A macro that contains its own key does not start "
     "itself again while it plays. Up to 30 macros can be defined; see {Macro functions|10}."},

    {topic::DosShell, "DOS Shell",
     "DOS shell in the {Options menu|9}, or F9 on the menu bar, leaves the program for a "
     "command shell: the one COMSPEC names, else your login shell (SHELL), else /bin/sh. Type "
     "exit or press Ctrl-D to come back. Do not start Tervalonplan again from that shell: "
     "it refuses, since the running copy is waiting for you.\n"
     "\n"
     "The loaded location stays in memory, unsaved. Changed macros can be saved before the "
     "shell starts ({Macro functions|10})."},

    {topic::EditingMacro, "Editing a macro",
     "Edit macro in the Macros menu asks for the key whose macro you want to change and shows "
     "the macro's keys by name in a box, such as <Enter>, <Esc>, <F1> or a plain character.\n"
     "\n"
     "Keys in the box:\n"
     "  Arrows, Home, End   move through the keys\n"
     "  Ins        switch insert and overtype\n"
     "  Del        delete the key at the cursor\n"
     "  Backspace  delete the key before it\n"
     "  Enter      keep the changed macro\n"
     "  Esc        leave the macro as it was\n"
     "Any other key is put into the macro.\n"
     "\n"
     "To put one of the keys above into the macro, switch the literal mode on with Ctrl-P: "
     "then every key goes into the macro until Ctrl-P switches it off again. Where the terminal "
     "reports Scroll Lock, the literal mode is also on while Scroll Lock is. The box's frame "
     "shows when the literal mode is on.\n"
     "\n"
     "Edit macro name changes only the name. See {Macro functions|10}."},
};

}  // namespace

// Builds the complete help data anew on each call and keeps no copy; setUpHelp passes the result
// straight to the kit. The steps depend on their order. The topics are filled first, because the
// index is made from their titles. The heading is set after the filling, since filling replaces
// whole entries. The index numbers are collected in ascending order, then sorted by title, and the
// critical-error topic is added last. In both parts a topic is known by its number n, and its
// entry is topics[n - 1].
kit::HelpData programHelpData() {
    kit::HelpData data;
    // Creates all slots before the loop, which assigns by index and does not append. The size
    // comes from topic::Count and not from the length of the table, so the two have to agree. With
    // a count of 35, the valid slots are 0 to 34 and hold topics 1 to 35; a row numbered 36 would
    // fall outside. A number without a row would leave a default entry with an empty title, which
    // the index loop below passes over without any message.
    data.topics.resize(topic::Count);
    // Subtracting 1 turns the topic number into a slot: the schedule view, topic 2, goes to
    // topics[1]. Because the slot comes from the number, the order of the rows does not affect the
    // result, but of two rows with the same number the later one would replace the earlier. The
    // whole entry is assigned, with its third member left empty, so anything stored in a slot
    // before this loop would be lost. That is why the heading of the critical-error topic is set
    // only afterwards.
    for (const TopicText& t : kTopics) data.topics[t.number - 1] = kit::HelpTopic{t.title, t.text, {}};
    // Not in the index, but its window says what it is about.
    data.topics[topic::CriticalFileError - 1].heading = "Critical file error";
    // The index: the titled topics alphabetically, then the untitled critical-error topic.
    for (uint16_t n = 1; n <= topic::Count; ++n)
        if (!data.topics[n - 1].title.empty()) data.indexOrder.push_back(n);
    // Sorts the numbers and leaves the topics where they are, so the slots that cross-references
    // rely on do not change. The loop above added the numbers in ascending order and the sort is
    // stable, so topics with equal titles stay in number order. The order begins with 25
    // (Automatic scheduling), 7 (Change view menu) and 18 (Changing business data). Deleting a
    // location, 31, comes before Deleting an employee, 13: after the common "DELETING A" the blank
    // sorts before the N.
    std::stable_sort(data.indexOrder.begin(), data.indexOrder.end(), [&](uint16_t a, uint16_t b) {
        // Both titles are converted to upper case for the comparison only; the stored titles keep
        // their letters. Without this, capitals would sort before small letters, and "DOS Shell"
        // would come ahead of "Deleting a location", because O has a lower character code than e.
        // With it, E is compared with O and Deleting comes first. The numbers a and b count from
        // 1, hence the subtraction. The comparison reads data.topics by reference while the sort
        // rearranges data.indexOrder, so the titles it sees do not change during the sort.
        return kit::upperCase(data.topics[a - 1].title) < kit::upperCase(data.topics[b - 1].title);
    });
    // Has to come after the sort. An empty title compares less than every other title, so if this
    // number were added earlier, the sort would move it to the front of the index. Added here, it
    // stays last whatever titles are changed or added. Its heading plays no part in this, because
    // both the loop and the comparison look only at the title.
    data.indexOrder.push_back(topic::CriticalFileError);
    // Returned by value: the vectors are moved or built in place in the caller, not copied, and
    // nothing here refers to them afterwards.
    return data;
}

}  // namespace ui
