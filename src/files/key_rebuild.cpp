#include "files/key_rebuild.h"

#include "files/employee_file.h"
#include "kit/screen.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"

namespace files {

namespace {

constexpr int kEmployeeBytes = static_cast<int>(records::kEmployeeRecordSize);

// Messages of the pack's window go on its one line, from the third column.
void toWindowLine() {
    if (kit::Window* top = kit::topWindow()) kit::screen().setCursor(top->insideTop(), top->insideLeft());
}

void closeAndErase(platform::RecordFile& work, const std::string& path) {
    if (work.isOpen()) ui::retry([&] { return work.close(); });
    if (platform::eraseFile(path) != platform::result::Ok) {
        toWindowLine();
        ui::waitForEsc("Error erasing temp file.....Press <Esc>");
    }
}

// Copies the employee record of every live key to the work file; false at the first record
// that cannot be read or written.
bool copyLiveEmployees(EmployeeFiles& files, platform::RecordFile& work) {
    files.seekKey(0);
    records::KeyRecord key;
    records::EmployeeRecord employee;
    while (!files.endOfKeyFile()) {
        files.readKey(key);
        if (key.deleted != 0) continue;
        if (!files.tryReadEmployee(employee, key.recordNumber)) return false;
        const records::EmployeeBytes bytes = records::encodeEmployeeRecord(employee);
        if (work.write(bytes) != platform::result::Ok) return false;
    }
    return true;
}

// One key per employee record, in record order. Each key points at its record's position, not
// at the record number stored in it: in a damaged file that number may name another record.
void writeKeysFromEmployees(EmployeeFiles& files) {
    files.seekKey(0);
    files.truncateKeys();
    const int32_t records = files.employeeRecords();
    records::EmployeeRecord employee;
    for (int32_t n = 0; n < records; ++n) {
        files.readEmployee(employee, true, n);
        files.writeKey(records::keyForEmployee(employee, n), true, n);
    }
}

}  // namespace

std::string packWorkFilePath() { return platform::findFileAnyCase(platform::currentDirectory(), "TERVA.TMP"); }

RebuildOutcome rebuildKeyFile() {
    ui::HelpTopicScope topic(ui::topic::FilePacking);
    EmployeeFiles files;
    files.open(true, true, platform::kReadWriteDenyAll);

    const std::string workPath = packWorkFilePath();
    platform::RecordFile work;
    ui::AbortHookScope abortHook([&work] { work.close(); });
    if (work.create(workPath, kEmployeeBytes, platform::kReadWriteDenyAll) != platform::result::Ok) {
        ui::errorBox("Error creating temp file...Press <Esc>");
        files.close();
        return RebuildOutcome::NoWorkFile;
    }

    ui::openDialog(ui::Dialog::Message, "Pack employee file");
    ui::beep();
    ui::flushKeyboard();
    toWindowLine();
    if (!ui::askYesNo("Confirm file packing (Y/N)", 'N')) {
        ui::closeDialog();
        closeAndErase(work, workPath);
        files.close();
        return RebuildOutcome::Declined;
    }
    ui::writeInWindow("File packing in progress...Please wait", 1, 4, ui::colour(ui::role::Prompt));

    if (files.employeeRecords() < files.keyRecords()) {
        toWindowLine();
        ui::waitForEsc("Serious employee file error...Press <Esc>", 2, 9);
        ui::endProgram(kSeriousEmployeeFileErrorExitCode);
    }

    if (!copyLiveEmployees(files, work)) {
        toWindowLine();
        ui::waitForEsc("Packing could not complete...Press <Esc>", 2, 9);
        ui::flushKeyboard();
        closeAndErase(work, workPath);
        ui::closeDialog();
        files.close();
        return RebuildOutcome::NotCompleted;
    }

    // The source of the keys is TERVA.EMP itself, reopened on its own.
    files.close(true, false);
    closeAndErase(work, workPath);
    files.open(true, false, platform::kReadWriteDenyAll);
    writeKeysFromEmployees(files);
    files.close();

    toWindowLine();
    ui::waitForEsc("Packing completed.......... Press <Esc>", 2, 2);
    ui::closeDialog();
    return RebuildOutcome::Rebuilt;
}

}  // namespace files
