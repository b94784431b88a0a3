/*
 * Checks the employee file's version and then the business record's, and turns the first mismatch
 * into an exit code after its message; 0 means both matched.
 */
#include "shell/file_versions.h"

#include "files/business_file.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"

namespace shell {

int checkFileVersions() {
    ui::FileErrorWindow fileErrors;
    if (!files::employeeFileVersionMatches(fileErrors)) {
        ui::openDialog(ui::Dialog::Message, "File version error");
        ui::beep();
        // Keys typed ahead are dropped, so an earlier Esc cannot dismiss the messages unread.
        ui::flushKeyboard();
        ui::waitForEsc("Incompatible file versions.....Press <Esc>");
        ui::waitForEsc("You must run RECODER...........Press <Esc>");
        ui::closeDialog();
        return kEmployeeVersionExitCode;
    }
    if (!records::hasCurrentVersion(files::business())) {
        ui::errorBox("Wrong business file version...Press <Esc>");
        return kBusinessVersionExitCode;
    }
    return 0;
}

}  // namespace shell
