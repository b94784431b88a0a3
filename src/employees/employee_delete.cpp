/*
 * Marks employees as deleted or takes the mark away by rewriting key records found by their
 * position. The single operations serve one row and redraw its tail; the tagged ones ask once, go
 * through the view's tags and then drop them, while a "no" leaves the tags in place. Questions are
 * asked with the key file closed, so that it is not held while the user decides.
 */
#include "employees/employee_delete.h"

#include "employees/employee_view.h"
#include "files/employee_file.h"
#include "kit/screen.h"
#include "kit/text.h"
#include "kit/window.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/help_topics.h"
#include "ui/state.h"

namespace employees {

namespace {

// Asks the question in the message window under title; the window is closed again.
bool confirm(std::string_view title, std::string_view question, char defaultLetter, uint16_t topic) {
    ui::HelpTopicScope help(topic);
    ui::openDialog(ui::Dialog::Message, title);
    ui::beep();
    // Drops keys typed ahead, so that an earlier keystroke cannot answer the question.
    ui::flushKeyboard();
    if (kit::Window* top = kit::topWindow()) kit::screen().setCursor(top->insideTop(), top->insideLeft());
    const bool yes = ui::askYesNo(question, defaultLetter);
    ui::closeDialog();
    return yes;
}

records::KeyRecord keyAt(int32_t keyPosition) {
    files::EmployeeFiles files;
    files.open(false, true, platform::kReadDenyWrite);
    records::KeyRecord key;
    files.readKey(key, true, keyPosition);
    files.close();
    return key;
}

void endTagging() {
    untagAll();
}

}  // namespace

void deleteOne(int32_t keyPosition) {
    if (keyPosition < 0) return;
    if (keyAt(keyPosition).deleted != 0) {
        ui::errorBox("Employee already deleted...Press <Esc>");
        return;
    }
    if (!confirm("Delete employee", "Confirm delete Y/N", 'N', ui::topic::DeletingEmployee)) return;
    files::markEmployeeDeleted(keyPosition);
    writeLayoutOneTail(layoutOneTail({}, true));
}

bool deleteTagged() {
    if (!confirm("Delete employees", "Confirm delete all tagged (Y/N) ", 'N', ui::topic::TaggingEmployees)) return false;
    files::EmployeeFiles files;
    files.open(false, true, platform::kReadWriteDenyAll);
    for (const Tag& tag : viewState().tags) {
        records::KeyRecord key;
        files.readKey(key, true, tag.position);
        // By the rule -code - 2, code 5 becomes -7; marking -7 again would give 5, the code of an
        // employee who is not deleted.
        if (key.deleted != 0) continue;  // its stored code stays as it is
        records::markDeleted(key);
        files.writeKey(key, true, tag.position);
    }
    files.close();
    // Done after the loop, which walks the same list of tags.
    endTagging();
    return true;
}

void restoreOne(int32_t keyPosition, bool withMessages) {
    if (keyPosition < 0) return;
    files::EmployeeFiles files;
    files.open(false, true, platform::kReadWriteDenyAll);
    // The employee file is needed only to redraw the row, so it is opened for reading with nothing
    // denied to others.
    files.open(true, false, platform::kReadDenyNone);
    records::KeyRecord key;
    files.readKey(key, true, keyPosition);
    if (key.deleted == 0) {
        // Closed before the message, so the key file is not kept from others while the box waits
        // for a key.
        files.close();
        if (withMessages) ui::errorBox(" Employee not deleted......Press <Esc>");
        return;
    }
    records::markRestored(key);
    files.writeKey(key, true, keyPosition);
    records::EmployeeRecord employee;
    files.readEmployee(employee, true, key.recordNumber);
    files.close();
    if (withMessages) writeLayoutOneTail(layoutOneTail(employee, false));
}

bool restoreTagged() {
    if (!confirm("Restore employees", "Confirm restore all tagged (Y/N) ", 'Y', ui::topic::TaggingEmployees)) return false;
    // Each call opens and closes the files itself; employees that are not deleted are passed over
    // without a message.
    for (const Tag& tag : viewState().tags) restoreOne(tag.position, false);
    endTagging();
    return true;
}

}  // namespace employees
