/*
 * Wraps files::rewriteEmployeeFiles in a dialogue that confirms, reports progress and shows the
 * result. Both employee files are opened with all sharing denied before the question is asked and
 * stay held until the rewrite has ended, so the user's answer and the work concern the same files.
 * The outcome tells the caller whether pages drawn from the files still match them. The start-up
 * size check reaches the same dialogue through rebuildKeyFile, so that rebuild can be declined
 * too.
 */
#include "employees/employee_pack_window.h"

#include "files/employee_pack.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace employees {

namespace {

// Messages of the pack's window go on its one line, from the third column.
void toWindowLine() {
    if (kit::Window* top = kit::topWindow()) kit::screen().setCursor(top->insideTop(), top->insideLeft());
}

void stopWith(std::string_view message, int colourRole) {
    toWindowLine();
    ui::waitForEsc(message, 2, colourRole);
}

}  // namespace

PackOutcome packEmployeeFile(bool packMode) {
    ui::HelpTopicScope topic(ui::topic::FilePacking);
    // Its new files would take the place of an interrupted pack's committed one.
    ui::FileErrorWindow window;
    files::recoverInterruptedPack(window);
    files::EmployeeFiles files(window);
    files.open(true, true, platform::kReadWriteDenyAll);

    ui::openDialog(ui::Dialog::Message, "Pack employee file");
    ui::beep();
    ui::flushKeyboard();
    toWindowLine();
    if (!ui::askYesNo("Confirm file packing (Y/N)", 'N')) {
        ui::closeDialog();
        files.close();
        return PackOutcome::Declined;
    }
    ui::writeInWindow("File packing in progress...Please wait", 1, 4, ui::colour(ui::role::Prompt));

    // Checked before anything is rewritten. With 40 employee records and 42 keys, at least two
    // keys have no record of their own; equal numbers or more records pass.
    if (files.employeeRecords() < files.keyRecords()) {
        stopWith("Serious employee file error...Press <Esc>", ui::role::Message);
        ui::endProgram(files::kSeriousEmployeeFileErrorExitCode);
    }

    switch (files::rewriteEmployeeFiles(files, packMode)) {
        case files::RewriteResult::Done: break;
        case files::RewriteResult::NoWorkFile:
            // This message has a box of its own, so the dialog and files are closed first; the
            // other results write on the dialog's line and close it afterwards.
            ui::closeDialog();
            files.close();
            ui::errorBox("Error creating temp file...Press <Esc>");
            return PackOutcome::NoWorkFile;
        case files::RewriteResult::NotCompleted:
            stopWith("Packing could not complete...Press <Esc>", ui::role::Message);
            ui::flushKeyboard();
            ui::closeDialog();
            files.close();
            return PackOutcome::NotCompleted;
    }
    // Closed before the message waits for Esc, so other stations are not kept out meanwhile.
    files.close();
    ui::session().redrawPending = true;  // the grid shows names from the replaced files

    stopWith("Packing completed.......... Press <Esc>", ui::role::Prompt);
    ui::closeDialog();
    return PackOutcome::Packed;
}

bool rebuildKeysWhenSizesDiffer() {
    ui::FileErrorWindow window;
    if (!files::employeeFileSizesDiffer(window)) return false;
    ui::errorBox("File error, packing needed....Press <Esc>");
    // The outcome is not looked at: the answer is true even when the user declined.
    rebuildKeyFile();
    return true;
}

}  // namespace employees
