/*
 * Marks employees as deleted or takes the mark back by rewriting key records, for the current row
 * or for all tagged rows. The question is asked while no employee file is open. The tagged calls
 * and restoreOne then hold the key file exclusively from the comparison with what the view showed
 * until the last write; deleteOne leaves its second comparison to the call that writes. A mismatch
 * ends in employeeFileChangedElsewhere with nothing written. The tags come from the shared
 * viewState() and are dropped after a completed tagged change.
 */
#include "employees/employee_delete.h"

#include <optional>

#include "base/text.h"
#include "employees/employee_view.h"
#include "files/employee_file.h"
#include "terminal/screen.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace employees {

namespace {

// Asks the question in the message window under title; the window is closed again.
bool confirm(std::string_view title, std::string_view question, char defaultLetter, uint16_t topic) {
    ui::HelpTopicScope help(topic);
    ui::openDialog(ui::Dialog::Message, title);
    ui::beep();
    // Drops keys typed ahead, so that an earlier keystroke does not answer the question.
    ui::flushKeyboard();
    if (kit::Window* top = kit::topWindow()) kit::screen().setCursor(top->insideTop(), top->insideLeft());
    const bool yes = ui::askYesNo(question, defaultLetter);
    ui::closeDialog();
    return yes;
}

void endTagging() {
    untagAll();
}

// Whether every tag still names the employee tagged, in files (keys open).
bool tagsStillShown(files::EmployeeFiles& files) {
    // Filled by each readShownKey and not used further; the answer alone counts. With no tags the
    // result is true.
    records::KeyRecord key;
    for (const Tag& tag : viewState().tags)
        if (!files::readShownKey(files, tag.position, tag.key, key)) return false;
    return true;
}

}  // namespace

bool deleteOne(int32_t keyPosition, const files::ShownKey& shown) {
    // A negative position means there is no employee to act on. The answer is still true, because
    // false is kept for a file that changed elsewhere.
    if (keyPosition < 0) return true;
    {
        // This block ends before the question is asked, so the key file is not kept open while the
        // user thinks.
        ui::FileErrorWindow fileErrors;
        files::EmployeeFiles files(fileErrors);
        files.open(false, true, platform::kReadDenyWrite);
        records::KeyRecord key;
        const bool still = files::readShownKey(files, keyPosition, shown, key);
        files.close();
        if (!still) {
            employeeFileChangedElsewhere();
            return false;
        }
        // The header gives the code of a deleted employee as -code - 2, so 25 is stored as -27.
        // The same rule applied to -27 gives 25 again, so a deleted key must not be marked a
        // second time.
        if (key.deleted != 0) {
            ui::errorBox("Employee already deleted...Press <Esc>");
            return true;
        }
    }
    if (!confirm("Delete employee", "Confirm delete Y/N", 'N', ui::topic::DeletingEmployee)) return true;
    // Checked again with the write: the question may have waited while another station sorted.
    ui::FileErrorWindow fileErrors;
    if (!files::markEmployeeDeleted(keyPosition, shown, fileErrors)) {
        employeeFileChangedElsewhere();
        return false;
    }
    employeesWritten();
    // The row's end for a deleted employee needs no employee data, so an empty record is passed.
    writeLayoutOneTail(layoutOneTail({}, true));
    return true;
}

bool deleteTagged() {
    if (!confirm("Delete employees", "Confirm delete all tagged (Y/N) ", 'N', ui::topic::TaggingEmployees)) return false;
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    // Opened after the question and held until the last write, so no other station can reorder the
    // keys between the check and the changes.
    files.open(false, true, platform::kReadWriteDenyAll);
    // All tags are checked before the first write: one stale tag stops the whole change instead of
    // leaving half of it done.
    if (!tagsStillShown(files)) {
        files.close();
        employeeFileChangedElsewhere();
        return false;
    }
    for (const Tag& tag : viewState().tags) {
        records::KeyRecord key;
        files.readKey(key, true, tag.position);
        if (key.deleted != 0) continue;  // its stored code stays as it is
        records::markDeleted(key);
        files.writeKey(key, true, tag.position);
        employeesWritten();
    }
    files.close();
    endTagging();
    return true;
}

namespace {

// Restores the key at keyPosition of files (keys open read/write, employees for reading);
// answers the employee when it was deleted.
std::optional<records::EmployeeRecord> restoreIn(files::EmployeeFiles& files, int32_t keyPosition) {
    // An employee that is not deleted gives an empty result and no write. Otherwise the key is
    // written first, and its recordNumber then finds the employee record for the caller to show.
    records::KeyRecord key;
    files.readKey(key, true, keyPosition);
    if (key.deleted == 0) return std::nullopt;
    records::markRestored(key);
    files.writeKey(key, true, keyPosition);
    employeesWritten();
    records::EmployeeRecord employee;
    files.readEmployee(employee, true, key.recordNumber);
    return employee;
}

}  // namespace

bool restoreOne(int32_t keyPosition, const files::ShownKey& shown, bool withMessages) {
    if (keyPosition < 0) return true;
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(false, true, platform::kReadWriteDenyAll);
    // The employee record is just read here, so that file is opened shared while the key file
    // above is held exclusively.
    files.open(true, false, platform::kReadDenyNone);
    records::KeyRecord key;
    if (!files::readShownKey(files, keyPosition, shown, key)) {
        files.close();
        employeeFileChangedElsewhere();
        return false;
    }
    const std::optional<records::EmployeeRecord> employee = restoreIn(files, keyPosition);
    files.close();
    if (!employee) {
        if (withMessages) ui::errorBox(" Employee not deleted......Press <Esc>");
        return true;
    }
    if (withMessages) writeLayoutOneTail(layoutOneTail(*employee, false));
    return true;
}

bool restoreTagged() {
    if (!confirm("Restore employees", "Confirm restore all tagged (Y/N) ", 'Y', ui::topic::TaggingEmployees)) return false;
    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(false, true, platform::kReadWriteDenyAll);
    files.open(true, false, platform::kReadDenyNone);
    if (!tagsStillShown(files)) {
        files.close();
        employeeFileChangedElsewhere();
        return false;
    }
    // The result is ignored: tagged employees that are not deleted are passed over without a
    // message.
    for (const Tag& tag : viewState().tags) restoreIn(files, tag.position);
    files.close();
    endTagging();
    return true;
}

}  // namespace employees
