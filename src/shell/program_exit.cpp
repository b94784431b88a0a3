#include "shell/program_exit.h"

#include "files/location_file.h"
#include "schedule/location_load.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/help_topics.h"
#include "ui/macro_commands.h"
#include "ui/state.h"

namespace shell {

ExitAnswer programExit() {
    ui::setCurrentHelpTopic(ui::topic::Quit);
    ui::openDialog(ui::Dialog::Message, "Program exit");
    ui::requestExit();
    ui::beep();
    ui::flushKeyboard();
    int answer = ui::ask("Save (Y/N)....<Esc> to return to program", kit::KeySet{27, 'N', 'Y'});
    // A save the user declined (another station's save stays) must not end the program: the
    // changes in memory would be lost.
    if (answer == 27 || (answer == 'Y' && !schedule::saveLocation())) {
        ui::session().exitRequest = false;
        ui::closeDialog();
        return ExitAnswer::ReturnToProgram;
    }
    ui::closeDialog();
    if (ui::macrosChanged()) ui::askToSaveMacros();
    return answer == 'Y' ? ExitAnswer::EndAfterSaving : ExitAnswer::EndWithoutSaving;
}

}  // namespace shell
