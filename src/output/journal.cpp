/*
 * Keeps a file of fixed-size records that JournalWriter extends at its end and JournalReader reads
 * from front to back. Both use the same path and record size, so a position in the file is a count
 * of records. Either class must be opened before its other calls, and file errors go to the shared
 * error handling instead of being returned to the caller.
 */
#include "output/journal.h"

#include <array>

#include "files/business_file.h"
#include "files/record_open.h"
#include "ui/file_error_handler.h"

namespace output {

namespace {
constexpr int kRecordSize = static_cast<int>(records::kJournalRecordSize);
}  // namespace

std::string journalPath() { return files::dataFilePath("TERVA.JNL"); }

void resetJournalAttribute() {
    const std::array<std::string, 1> paths = {journalPath()};
    ui::resetAttributes(paths);
}

// Closes without a retry and ignores the result. After closeDeletingWhenEmpty the file is no
// longer open and nothing happens here.
JournalWriter::~JournalWriter() {
    if (file_.isOpen()) file_.close();
}

void JournalWriter::open() {
    ui::ResetAttributeHookScope hook(resetJournalAttribute);
    const std::string path = journalPath();
    // Only a missing journal is created: one that exists but cannot be opened (read only,
    // held by another copy) goes to the handler and is never emptied.
    ui::FileErrorWindow window;
    files::openOrCreateRecordFile(file_, path, kRecordSize, platform::kWriteDenyAll, window);
    int32_t count = 0;
    ui::retry([&] { return file_.size(count); });
    // Records are numbered from 0, so the count is also the place after the last one: with 3
    // records the next write goes to position 3.
    ui::retry([&] { return file_.seek(count); });
}

void JournalWriter::append(const records::JournalRecord& record) {
    const records::JournalBytes bytes = records::encodeJournalRecord(record);
    ui::retry([&] { return file_.write(bytes); });
}

void JournalWriter::closeDeletingWhenEmpty() {
    if (!file_.isOpen()) return;
    int32_t count = 0;
    // The size has to be read while the file is open, and the erase has to wait until this writer
    // has let go of the file.
    ui::retry([&] { return file_.size(count); });
    ui::retry([&] { return file_.close(); });
    if (count == 0) {
        const std::string path = journalPath();
        ui::retry([&] { return platform::eraseFile(path); });
    }
}

JournalReader::~JournalReader() {
    if (file_.isOpen()) file_.close();
}

bool JournalReader::open() {
    ui::ResetAttributeHookScope hook(resetJournalAttribute);
    const std::string path = journalPath();
    for (;;) {
        platform::Result r = file_.open(path, kRecordSize, platform::kReadDenyWrite);
        if (r == platform::result::Ok) return true;
        // Only a missing file ends the loop without success, and not while lockedTest() holds.
        // After any other failure the open is tried again once the handler returns.
        if (!platform::lockedTest() && r == platform::result::FileNotFound) return false;
        ui::fileErrorHandler(r);
    }
}

// Reads on from the current position, so it yields the whole journal only right after open().
// Reading past the end is the normal way out.
std::vector<records::JournalRecord> JournalReader::readAll() {
    std::vector<records::JournalRecord> all;
    std::array<uint8_t, records::kJournalRecordSize> bytes{};
    for (;;) {
        platform::Result r = file_.read(bytes);
        if (r == platform::result::Ok) {
            all.push_back(records::decodeJournalRecord(bytes));
        } else if (r == platform::result::ReadPastEnd) {
            return all;
        } else {
            ui::fileErrorHandler(r);  // a retry reads the same record again
        }
    }
}

void JournalReader::close() {
    if (file_.isOpen()) ui::retry([&] { return file_.close(); });
}

void deleteJournal() {
    const std::string path = journalPath();
    // A journal that is already gone counts as deleted and raises no file error.
    if (!platform::fileExists(path)) return;
    ui::retry([&] { return platform::eraseFile(path); });
}

}  // namespace output
