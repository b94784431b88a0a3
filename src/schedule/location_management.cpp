/*
 * Lets the user pick a location file and then delete it or import its record into the loaded
 * location. Both commands take the same path: the picker under its own help line, a refusal when
 * the file name matches the loaded one, a Y/N/Esc question, then the file work. While the picker
 * lists files, each location file is opened briefly to show the name stored in it. The directory
 * being listed is shared through pickerDirectory(), since entries arrive as bare names.
 */
#include "schedule/location_management.h"

#include <algorithm>
#include <array>

#include "base/text.h"
#include "files/location_file.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "records/location_record.h"
#include "schedule/job_view.h"
#include "rules/schedule_rules.h"
#include "schedule/location_dialogs.h"
#include "terminal/screen.h"
#include "ui/colour_roles.h"
#include "ui/confirm.h"
#include "ui/dialogs.h"
#include "ui/error_box.h"
#include "ui/file_error_handler.h"
#include "ui/help_topics.h"
#include "ui/pick_file.h"
#include "ui/state.h"

namespace schedule {

namespace {
// Byte position in the file of the name's length byte, with the characters right after it. It must
// follow the location record's layout, or the picker shows other bytes as the name.
constexpr std::size_t kNameOffset = 1117;
constexpr std::string_view kPickHelp = "Use cursor keys to highlight location     Press <Enter> to use, <Esc> to quit  ";
constexpr int kEntryWidth = 39;

// The key-help line of the two commands while the picker runs, and the line it covered back.
class PickerHelpLine {
public:
    PickerHelpLine() {
        kit::Screen& screen = kit::screen();
        saved_ = screen.saveRect(screen.rows(), 1, screen.rows(), screen.cols());
        // Drawn only when the row below it was saved, as otherwise it could not be put back.
        if (!saved_.empty()) screen.fastWrite(kPickHelp, screen.rows(), 1, ui::colour(ui::role::MenuHelp));
    }
    ~PickerHelpLine() { restore(); }
    void restore() {
        if (!saved_.empty()) kit::screen().restoreRect(saved_);
        // Emptying the saved row makes a second call do nothing, so the destructor may follow an
        // explicit restore.
        saved_ = {};
    }
    PickerHelpLine(const PickerHelpLine&) = delete;
    PickerHelpLine& operator=(const PickerHelpLine&) = delete;

private:
    kit::SavedRect saved_;
};

bool confirmed(const std::string& question) {
    ui::openDialog(ui::Dialog::Message, "Confirmation");
    const int answer = ui::ask(question, kit::KeySet{'Y', 'N', 27});
    ui::closeDialog();
    // N and Esc both count as no.
    return answer == 'Y';
}

void showStatus(std::string_view message) {
    ui::openDialog(ui::Dialog::Message, "Status");
    ui::waitForEsc(message, 2, ui::role::Prompt);
    ui::closeDialog();
}

// The chosen location through the picker with the commands' help line; nothing when none.
std::optional<std::string> chooseLocation() {
    // Lives only as long as the picker, so the covered row is back before the caller shows a
    // question or an error box.
    PickerHelpLine help;
    return pickLocation("");
}
}  // namespace

// Reads just the name, not the whole record. When the open fails, opened stays false and locked
// tells a lock from other failures.
StoredName readStoredLocationName(const std::string& path) {
    StoredName stored;
    platform::RecordFile file;
    // A record length of 1 makes the seek below count in bytes.
    if (file.open(path, 1, platform::kReadDenyNone) != platform::result::Ok) {
        stored.locked = platform::lockedTest();
        return stored;
    }
    stored.opened = true;
    std::array<uint8_t, records::kLocationNameCapacity + 1> bytes{};
    if (file.seek(static_cast<int32_t>(kNameOffset)) == platform::result::Ok) {
        // One byte at a time, so a file that ends inside the name still yields the characters
        // before its end.
        for (uint8_t& byte : bytes) {
            std::array<uint8_t, 1> one{};
            if (file.read(one) != platform::result::Ok) break;
            byte = one[0];
        }
    }
    (void)file.close();  // a failed close of a file only read loses nothing; the entry shows what was read
    // A length byte can hold up to 255; the cap keeps the copied range inside the array, which has
    // one element more than the capacity.
    const std::size_t length = std::min<std::size_t>(bytes[0], records::kLocationNameCapacity);
    stored.name.assign(bytes.begin() + 1, bytes.begin() + 1 + static_cast<std::ptrdiff_t>(length));
    // Bytes past what the file holds read as zeros; the name stops at the first of them.
    stored.name = stored.name.substr(0, stored.name.find('\0'));
    return stored;
}

std::string locationEntryText(const std::string& directory, const kit::FileEntry& entry) {
    if (entry.directory) return entry.name + "/";
    if (kit::upperCase(entry.name).find(".LOC") == std::string::npos) return entry.name;
    // Padding to 8 lines up the colons: shop.loc with the stored name Main shows as "SHOP    :
    // Main".
    const std::string shown = kit::padRight(kit::upperCase(kit::fileBaseName(entry.name)), 8);
    const StoredName stored = readStoredLocationName(directory + entry.name);
    if (stored.opened) return shown + ": " + stored.name;
    return shown + (stored.locked ? ": NETWORK HAS FILE LOCKED" : ": Can not access file");
}

std::optional<std::string> pickLocation(const std::string& name) {
    ui::PickFileItems items;
    items.formatEntry = [](const kit::FileEntry& entry, int) { return locationEntryText(pickerDirectory(), entry); };
    items.entryWidth = kEntryWidth;
    // Keeps the directory current for formatEntry, which needs it to build the path it opens.
    items.onDirectoryChange = [](const std::string& directory) { pickerDirectory() = directory; };
    const ui::PickFileResult picked = ui::pickFile(locationMask(name), platform::attr::AnyFile, items);
    if (picked.answer != 0 || picked.path.empty()) return std::nullopt;
    return picked.path;
}

// Compares file names only, ignoring case and directory: /a/WEEK.LOC and /b/week.loc count as the
// same location.
bool sameLocationName(std::string_view chosen, std::string_view loaded) {
    return kit::upperCase(kit::fileName(chosen)) == kit::upperCase(kit::fileName(loaded));
}

void deleteLocation() {
    ui::HelpTopicScope topic(ui::topic::DeletingLocation);
    const std::optional<std::string> chosen = chooseLocation();
    if (!chosen) return;
    if (sameLocationName(*chosen, files::location().path)) {
        ui::errorBox("Cannot delete current.......Press <Esc>");
        return;
    }
    if (!confirmed("Confirm delete of: " + kit::fileName(*chosen) + " (Y/N/Esc)")) return;
    // The backup may be missing; whether it went is not checked.
    (void)platform::eraseFile(platform::resolvePathAnyCase(kit::forceExtension(*chosen, "BAK")));
    // Resolved once, outside the retried step, so every attempt goes for the same file.
    const std::string path = platform::resolvePathAnyCase(*chosen);
    ui::retry([&] { return platform::eraseFile(path); });
    showStatus("Location removed...........Press <Esc>");
}

// True only when the record in memory was replaced; refusals, a failed read and damaged bytes all
// leave it as it was.
bool importLocation() {
    ui::HelpTopicScope topic(ui::topic::ImportingLocation);
    const std::optional<std::string> chosen = chooseLocation();
    if (!chosen) return false;
    if (sameLocationName(*chosen, files::location().path)) {
        ui::errorBox("Cannot import current.......Press <Esc>");
        return false;
    }
    if (!confirmed("Confirm import of: " + kit::fileName(*chosen) + " (Y/N/Esc)")) return false;
    platform::RecordFile file;
    const std::string path = platform::resolvePathAnyCase(*chosen);
    // Opened with the full record size, so the single read below takes in the whole location.
    ui::retry([&] { return file.open(path, static_cast<int>(records::kLocationRecordSize), platform::kReadDenyNone); });
    records::LocationBytes bytes{};
    const bool read = file.read(bytes) == platform::result::Ok;
    bool replaced = false;
    if (!read) {
        ui::errorBox("      Import error.........Press <Esc>");
    } else if (records::inspectLocationBytes(bytes).any()) {
        // The check a load makes: bytes the program never writes must not replace the location.
        ui::errorBox("Damaged file not imported..Press <Esc>");
    } else {
        showStatus("Import successful..........Press <Esc>");
        importLocationContent(files::location().record, records::decodeLocationRecord(bytes));
        // The cursor goes back to its default before the draw, because the draw highlights the
        // current job.
        jobViewState().cursor = JobCursor{};
        jobViewDraw(1);
        replaced = true;
    }
    // Reached from all three outcomes above, so the file is closed after a failed or refused
    // import too.
    ui::retry([&] { return file.close(); });
    return replaced;
}

}  // namespace schedule
