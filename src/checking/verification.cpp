/*
 * Runs the week check silently, with work files but no dialogue, or as the interactive command.
 * All three ways go through verify, which gathers the loaded location, the employees and the
 * holidays for verifyWeek; the sinks passed along decide whether records also reach the work
 * files. Those files sit in the run state, where the abort hook can find them, and are closed
 * before they are created anew. After a finished check the bookings file is erased, while the
 * error file stays if it holds records, closed so that the review can open it.
 */
#include "checking/verification.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "checking/program_employees.h"
#include "checking/error_review.h"
#include "checking/run_state.h"
#include "files/data_directories.h"
#include "rules/verify_rules.h"
#include "rules/week_verification.h"
#include "store/week_locations.h"
#include "checking/work_files.h"
#include "files/business_file.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "files/record_open.h"
#include "schedule/holiday_list.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/entry_fields.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/program_end.h"
#include "ui/state.h"
#include "widgets/window.h"

namespace checking {

namespace {

constexpr int kStartDateLength = 8;

// Only its differences matter.
uint8_t& locationSequenceNumber() { return runState().locationSequenceNumber; }



// The index and the holidays are locals declared before the inputs, because the callbacks read
// them for as long as verifyWeek runs; the employee callback holds a reference to the index.
VerifyOutcome verify(const VerifyRequest& request, const VerifySinks& sinks) {
    const files::LoadedLocation& loaded = files::location();
    ProgramEmployeeIndex employees;
    employees.load();
    schedule::HolidaysLoaded holidays;  // for the verification
    WeekVerificationInputs inputs{files::business(),
                                  loaded.record,
                                  loaded.path,
                                  loadedFileName(),
                                  files::directories().dataDirectory,
                                  [&](int16_t code) { return employees.byCode(code); },
                                  [](int day, uint16_t week) { return files::isHoliday(day, week); },
                                  readOtherLocation};
    return verifyWeek(inputs, request, sinks, locationSequenceNumber());
}

// "Cannot read NAME.LOC" with the dots that give the message its width.
std::string unreadableMessage(const std::string& name) {
    std::string text = "Cannot read " + name;
    // Pads to 30 characters before the prompt: "Cannot read CAFE.LOC" has 20, so ten dots follow.
    // A text already 30 or longer gets none, and the prompt joins it directly.
    if (text.size() < 30) text.append(30 - text.size(), '.');
    return text + "Press <Esc>";
}

}  // namespace

namespace {

bool readOtherLocationBytes(const std::string& path, records::LocationBytes& bytes) {
    platform::RecordFile file;
    ui::FileErrorWindow window;
    if (files::openWaitingWhileLocked(file, path, static_cast<int>(records::kLocationRecordSize),
                                      platform::kReadDenyWrite, window) != platform::result::Ok)
        return false;
    platform::Result r = platform::result::Ok;
    // A file shorter than one record is reported to the retry loop as Ok, since trying again would
    // not lengthen it. r keeps the real result, so the function still answers false.
    ui::retry([&] {
        r = file.read(bytes);
        return r == platform::result::ReadPastEnd ? platform::result::Ok : r;
    });
    file.close();
    return r == platform::result::Ok;
}

}  // namespace

bool readOtherLocation(const std::string& path, records::LocationRecord& record) {
    records::LocationBytes bytes{};
    if (!readOtherLocationBytes(path, bytes)) return false;
    // Decoded only after a whole record was read; on failure the caller's record keeps its old
    // content.
    record = records::decodeLocationRecord(bytes);
    return true;
}

bool readOtherLocationBookings(const std::string& path, records::LocationBookings& bookings) {
    records::LocationBytes bytes{};
    if (!readOtherLocationBytes(path, bytes)) return false;
    records::decodeLocationBookings(bytes, bookings);
    return true;
}

std::string loadedFileName() {
    std::string name = fileNameOf(files::location().path);
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char above 127 can become.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char ch) { return std::toupper(ch); });
    return name;
}

VerifyOutcome verifyWithoutDialogue(const VerifyRequest& request) { return verify(request, {}); }

namespace {
// The sinks that write the work files: bookings after each location, errors in batches.
VerifySinks workFileSinks(VerificationFiles& work, std::vector<records::ErrorRecord>& pendingErrors) {
    // The callbacks hold references to work and pendingErrors, so both must outlive the sinks.
    // Errors collect in memory until flush appends them; clearing the list afterwards keeps the
    // next flush from writing them twice.
    VerifySinks sinks;
    sinks.error = [&](const records::ErrorRecord& record) { pendingErrors.push_back(record); };
    sinks.bookings = [&](std::span<const records::BookingRecord> fresh) { appendBookings(work.bookings, fresh); };
    sinks.flush = [&] {
        appendErrors(work.errors, pendingErrors);
        pendingErrors.clear();
    };
    return sinks;
}
}  // namespace

uint64_t verifyWithWorkFiles(const VerifyRequest& request) {
    VerificationFiles& work = verificationFiles();
    // A run that was aborted or ended with errors may have left its files in the shared state, so
    // they are closed before the same names are created again.
    work.closeAll();
    ui::AbortHookScope hook([] { verificationFiles().closeAll(); });
    if (!createWorkFile(work.bookings, kBookingFileName, records::kBookingRecordSize)) return 0;
    if (!createWorkFile(work.errors, kErrorFileName, records::kErrorRecordSize)) {
        // The bookings file exists by now, so it is removed here; otherwise a failed start would
        // leave TERVA.TMP behind.
        work.closeAndErase(work.bookings, kBookingFileName);
        return 0;
    }
    std::vector<records::ErrorRecord> pendingErrors;
    const VerifyOutcome outcome = verify(request, workFileSinks(work, pendingErrors));
    // Moved into the shared state because the outcome ends with this function, while the review
    // needs the causes later.
    work.causes = outcome.causes;
    work.closeAndErase(work.bookings, kBookingFileName);
    if (outcome.errors.empty())
        work.closeAndErase(work.errors, kErrorFileName);
    else
        ui::retry([&] { return work.errors.close(); });
    return outcome.errors.size();
}

bool runVerification() {
    ui::setCurrentHelpTopic(ui::topic::None);
    VerificationFiles& work = verificationFiles();
    work.closeAll();
    // The hook captures nothing and fetches the files when it runs, so it stays valid after this
    // function returns. That is needed when errors were found, the one way out that leaves it set.
    ui::setAbortHook([] { verificationFiles().closeAll(); });
    // Shared by the ways out after the bookings file was made. It answers true so that
    // verifyScheduleCommand opens no review, and clears the hook because no file is left to close.
    auto giveUp = [&] {
        work.closeAndErase(work.bookings, kBookingFileName);
        work.closeAndErase(work.errors, kErrorFileName);
        ui::setAbortHook({});
        return true;
    };
    if (!createWorkFile(work.bookings, kBookingFileName, records::kBookingRecordSize)) {
        ui::errorBox("Error creating sort file....Press <Esc>");
        ui::setAbortHook({});
        return true;
    }
    if (!createWorkFile(work.errors, kErrorFileName, records::kErrorRecordSize)) {
        ui::errorBox("Error creating error file...Press <Esc>");
        return giveUp();
    }

    ui::openDialog(ui::Dialog::Message, "Verification");
    const int answer = ui::ask("Check all schedules? (Y/N/Esc)", kit::KeySet{'Y', 'N', 27}, 2, 2);
    VerifyRequest request;
    // 27 is the Esc key. With N, neither branch is taken and the request goes on as it was
    // constructed.
    if (answer == 27) {
        ui::closeDialog();
        return giveUp();
    }
    if (answer == 'Y') {
        request.checkAll = true;
        if (kit::Window* top = kit::topWindow()) top->clear();
        const std::string picture = files::datePicture();
        // The entry is prefilled with the loaded week's start. The same picture formats this
        // default and parses the answer below, so accepting it unchanged is read in the order it
        // was written.
        const ui::FieldAnswer date = ui::askEntry(
            {"Enter start date to check from: ", kStartDateLength, 0, 1, 1},
            timeutil::dateToString(files::location().record.weekStartDate, picture));
        if (date.escaped) {
            ui::closeDialog();
            return giveUp();
        }
        request.from = timeutil::dateFromStringNearToday(date.text, picture);
        if (kit::Window* top = kit::topWindow()) top->clear();
        ui::writeInWindow("  Schedules being verified...Please wait", 1, 1, ui::colour(ui::role::Prompt));
    }

    std::vector<records::ErrorRecord> pendingErrors;
    VerifySinks sinks = workFileSinks(work, pendingErrors);
    // Added to the work file sinks so that the message changes when verifyWeek reaches the loaded
    // location; verifyWithWorkFiles leaves it unset and so shows nothing.
    sinks.checkingLoaded = [] {
        if (kit::Window* top = kit::topWindow()) top->clear();
        ui::writeInWindow("  Schedule being verified...Please wait ", 1, 1, ui::colour(ui::role::Prompt));
    };
    const VerifyOutcome outcome = verify(request, sinks);
    work.causes = outcome.causes;

    // Shown after the check has finished, one box per file. These names do not affect the result,
    // which depends on the recorded errors alone.
    for (const std::string& name : outcome.unreadable) ui::errorBox(unreadableMessage(name));
    const bool clean = outcome.errors.empty();
    if (clean) {
        if (kit::Window* top = kit::topWindow()) {
            top->clear();
            top->placeCursor(1, 1);
        }
        ui::waitForEsc("      No errors found....Press <Esc>    ", 0, 2);
    }
    ui::closeDialog();
    // Erased whether or not errors were found: the review needs only the error file.
    work.closeAndErase(work.bookings, kBookingFileName);
    if (clean) {
        work.closeAndErase(work.errors, kErrorFileName);
        ui::setAbortHook({});
    } else {
        // The review reads TERVA.ERR from the start; the hook stays until it is done.
        ui::retry([&] { return work.errors.close(); });
    }
    return clean;
}

void verifyScheduleCommand(ReviewScreen& review) {
    if (!runVerification()) reviewErrors(review);
}

}  // namespace checking
