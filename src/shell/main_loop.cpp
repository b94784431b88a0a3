#include "shell/main_loop.h"

#include <new>

#include "files/employee_file.h"
#include "terminal/keyboard.h"
#include "shell/main_menu.h"
#include "shell/program_exit.h"
#include "shell/run_state.h"
#include "shell/title_window.h"
#include "shell/views.h"
#include "ui/dialogs.h"
#include "ui/macro_commands.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"

namespace shell {

namespace {
namespace key = kit::key;

// For the commands whose subsystems are still to come; as wide as the other messages, so that
// it fits the message window.
constexpr const char* kNotAvailableMessage = "Not in this version yet.......Press <Esc>";

// Back to how the screen was when the loop took its recovery point: the real screen selected,
// no dialog left on it, and no view marked as being edited (an abort may come from inside one).
void restoreScreenState() {
    ui::viewLeave();
    kit::screen().hideCursor();
}
}  // namespace

bool CommandTable::run(int code) const {
    auto found = commands_.find(code);
    if (found == commands_.end()) return false;
    found->second();
    return true;
}

CommandTable& commands() { return runState().commands; }

int commandForKey(kit::KeyWord key, int code) {
    if (key == key::Esc || key == key::Alt('X')) return command::Quit;
    if (key == key::Alt('E')) return command::EmployeeView;
    if (key == key::Alt('S')) return command::ScheduleView;
    if (key == key::Alt('J')) return command::JobView;
    if (key == key::F(9)) return command::DosShell;
    if (key == key::AltF(1)) return command::HelpIndex;
    return code;
}

int dispatch(int code) {
    switch (code) {
    case command::Quit:
        return programExit() == ExitAnswer::ReturnToProgram ? command::None : command::EndMainLoop;
    case command::ScheduleView:
        switchToScheduleView();
        return code;
    case command::EmployeeView:
        switchToEmployeeView();
        return code;
    case command::JobView:
        switchToJobView();
        return code;
    case command::EditEmployee:
    case command::DeleteEmployee:
        if (files::employeeRecordCount() == 0) {
            ui::errorBox("No employees to edit/delete...Press <Esc>");
            return code;
        }
        break;
    case command::None:
    case command::EmployeesBar:
    case command::ChangeViewBar:
    case command::OptionsBar:
        return code;
    default:
        break;
    }
    if (!commands().run(code) && code > 0) ui::errorBox(kNotAvailableMessage);
    redrawScheduleWhenPending();
    return code;
}

void runMainLoop(kit::Menu& menu) {
    ui::Session& session = ui::session();
    showTitleWindow();
    for (;;) {
        // The recovery point: an abort to the main menu lands here.
        try {
            ui::closeAllDialogs();
            if (session.abortAvailable) restoreScreenState();
            session.abortAvailable = true;
            ui::clearFileOperationAddress();
            int code = command::None;
            while (code != command::EndMainLoop) {
                ui::setCurrentHelpTopic(ui::topic::MainMenu);
                ui::flushKeyboard();
                kit::KeyWord key = key::Esc;
                if (!session.exitRequest) {
                    kit::MenuChoice choice = menu.run();
                    if (choice.outOfMemory) ui::outOfMemoryStop();
                    code = choice.code;
                    key = choice.key;
                }
                menu.closeSubmenus();
                ui::clearFileOperationAddress();
                try {
                    if (key == key::Tab) {
                        returnToCurrentView();
                    } else if (key == key::CtrlEnter) {
                        ui::toggleMacroRecording();
                    } else if (key == key::AltF(10)) {
                        showTitleWindow();
                    } else {
                        code = dispatch(commandForKey(key, code));
                    }
                } catch (const std::bad_alloc&) {
                    ui::outOfMemoryStop();
                }
            }
            return;
        } catch (const ui::AbortToMainMenu&) {
            // Whatever the aborted command left open is closed at the top of the loop.
        }
    }
}

}  // namespace shell
