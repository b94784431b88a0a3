#include "checking/error_review.h"

#include "checking/verification.h"
#include "rules/verify_rules.h"
#include "checking/work_files.h"
#include "platform/record_file.h"
#include "schedule/schedule_grid.h"
#include "terminal/keys.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"

namespace checking {

namespace {

constexpr int kLineColourRole = 1;   // the employee and job of a line
constexpr int kTimeColourRole = 16;  // the time cells
constexpr int kErrorColourRole = 9;

// The buffer is sized from the record count, but decoding follows the number of records really
// read, so a short read yields fewer errors and no blank ones.
std::vector<records::ErrorRecord> readErrorFile(platform::RecordFile& file) {
    ui::retry([&] {
        return file.open(kErrorFileName, static_cast<int>(records::kErrorRecordSize), platform::kReadWriteDenyAll);
    });
    int32_t count = 0;
    ui::retry([&] { return file.size(count); });
    std::vector<uint8_t> bytes(static_cast<std::size_t>(count) * records::kErrorRecordSize);
    int32_t read = 0;
    // Seek and read form one step, so a repeated attempt starts again at record 0.
    ui::retry([&] {
        platform::Result r = file.seek(0);
        return r != platform::result::Ok ? r : file.readRecords(bytes, read);
    });
    std::vector<records::ErrorRecord> errors;
    for (int32_t i = 0; i < read; ++i)
        errors.push_back(records::decodeErrorRecord(
            std::span<const uint8_t>(bytes).subspan(static_cast<std::size_t>(i) * records::kErrorRecordSize,
                                                    records::kErrorRecordSize)));
    return errors;
}

bool validCell(const records::ErrorRecord& error) {
    return error.line >= 1 && error.line <= records::kScheduleLineCount && error.day <= records::kDaysPerWeek;
}

}  // namespace

void GridReview::showScheduleView() { scheduleView_.draw(); }

void GridReview::drawPage(int firstLine) { schedule::scheduleDrawPage(firstLine); }

// The grid's editing loop begins one field after the one given.
void GridReview::editCell(int field, int line, uint8_t attribute) { schedule::editCellAt(line, field + 1, attribute, actions_, chooser_.get()); }

// A schedule line takes two screen rows. With 25 rows the result is 19 / 2 = 9, less 1, so 8
// lines.
int scheduleLinesPerPage(int screenRows) { return (screenRows - 6) / 2 - 1; }

int pageStartOf(int line, int linesPerPage) {
    // Keeps the remainder below from dividing by zero on a very low screen.
    if (linesPerPage < 1) return line;
    return line - (line - 1) % linesPerPage;
}

CellMark cellMarkOf(const records::ErrorRecord& error, int linesPerPage) {
    const int position = error.line - pageStartOf(error.line, linesPerPage) + 1;
    if (error.day == 0) return {2 * position + 6, 2, 23};
    return {2 * position + 5, 32 + 7 * (error.day - 1), 6};
}

void reviewErrors(ReviewScreen& screen) {
    ui::setCurrentHelpTopic(ui::topic::VerificationErrors);
    platform::RecordFile& file = verificationFiles().errors;
    // An abort on the way closes the file; the next verification makes it anew.
    ui::setAbortHook([] { verificationFiles().closeAll(); });
    // Its destructor runs on each return below, so the file is erased first and the abort hook
    // removed after that.
    struct Done {
        platform::RecordFile& file;
        ~Done() {
            checking::closeAndErase(file, kErrorFileName);
            ui::setAbortHook({});
        }
    };
    file.close();
    const std::vector<records::ErrorRecord> errors = readErrorFile(file);
    // Made after the read, when the errors are in memory and the file is no longer needed.
    Done done{file};
    // The second lines belong to the errors of the verification that wrote the file.
    std::vector<std::string> causes = std::move(verificationFiles().causes);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly for the next
    // verification.
    verificationFiles().causes.clear();
    // Causes are matched to errors by index. If the counts differ, no pairing can be relied on and
    // each error gets an empty second line.
    if (causes.size() != errors.size()) causes.assign(errors.size(), std::string());

    const std::string loaded = loadedFileName();
    const kit::KeySet accepted{27, kit::keyValue(kit::key::Alt('X'))};
    const int altX = kit::keyValue(kit::key::Alt('X'));
    bool stop = false;
    std::size_t next = 0;
    while (!stop && next < errors.size() && errors[next].locationFile != loaded && errors[next].line != 0) {
        if (ui::errorBox("Error found in: " + errors[next].locationFile + "..Press <Esc>", accepted) == altX) stop = true;
        ++next;
    }
    if (stop || next == errors.size()) return;

    screen.showScheduleView();
    ui::session().currentView = ui::View::Schedule;
    const int perPage = scheduleLinesPerPage(ui::session().screenRows());
    int shown = 1;
    screen.drawPage(1);
    for (; next < errors.size(); ++next) {
        const records::ErrorRecord& error = errors[next];
        // Leaves the index on this record, so the last loop starts with it.
        if (error.line == 0) break;
        if (error.locationFile != loaded || !validCell(error)) continue;
        const int pageStart = pageStartOf(error.line, perPage);
        // Redraws only on a change of page, so consecutive errors on one page keep the picture.
        if (pageStart != shown) {
            screen.drawPage(pageStart);
            shown = pageStart;
        }
        // Code V is announced and edited like the others, but its cell keeps its normal colour.
        const bool marked = error.code != 'V';
        const CellMark mark = cellMarkOf(error, perPage);
        if (marked) kit::screen().changeAttribute(mark.count, mark.row, mark.col, ui::colour(kErrorColourRole));
        stop = ui::errorBox(errorMessage(error.code, error.line), causes[next], accepted) == altX;
        // editCell begins one field further on, so day 3 passes 5 and starts at field 6, its start
        // time, while a whole-line error passes 0 and starts at the employee.
        if (!stop)
            screen.editCell(error.day == 0 ? 0 : 2 * error.day - 1, error.line,
                     ui::colour(marked ? kErrorColourRole : kLineColourRole));
        // Leaving early puts the cell's normal colour back and clears the exit request, so it ends
        // this review and does not reach the caller. The location-wide errors are then skipped.
        if (stop || ui::session().exitRequest) {
            if (marked)
                kit::screen().changeAttribute(mark.count, mark.row, mark.col,
                                              ui::colour(error.day == 0 ? kLineColourRole : kTimeColourRole));
            ui::session().exitRequest = false;
            return;
        }
    }
    for (; next < errors.size(); ++next) {
        const records::ErrorRecord& error = errors[next];
        if (error.line != 0 || error.locationFile != loaded) continue;
        if (error.code != 'C' && error.code != 'N' && error.code != 'G') continue;
        if (ui::errorBox(errorMessage(error.code), accepted) == altX) break;
    }
}

}  // namespace checking
