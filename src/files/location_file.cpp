#include "files/location_file.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "base/text.h"
#include "files/business_file.h"
#include "files/employee_file.h"
#include "files/record_open.h"
#include "files/run_state.h"
#include "platform/record_file.h"
#include "records/location_name.h"
#include "store/record_read.h"

namespace files {

namespace {

using platform::Operation;
constexpr platform::AttributeReset kResettable = platform::AttributeReset::Offered;

constexpr int kLocationBytes = static_cast<int>(records::kLocationRecordSize);
constexpr std::string_view kDefaultDatePicture = "MM/DD/YY";

// A file that exists but is too short for one record: bytes that are not a location, which the
// load must not overwrite.
bool hasPartialRecord(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size > 0 && size < records::kLocationRecordSize;
}

bool isDirectory(const std::string& path) {
    uint8_t attributes = 0;
    return platform::getAttributes(path, attributes) == platform::result::Ok &&
           (attributes & platform::attr::Directory) != 0;
}

// The file holds no byte: nobody wrote into it since it was made.
bool hasNoRecord(const std::string& path) {
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    return !error && size == 0;
}

void writeRecordZero(platform::RecordFile& file, const records::LocationBytes& bytes, platform::FailurePolicy& policy) {
    platform::mustSucceed(policy, Operation::Seek, file.path(), [&] { return file.seek(0); });
    platform::mustSucceed(policy, Operation::Write, file.path(), [&] { return file.write(bytes); });
}

void closeFile(platform::RecordFile& file, platform::FailurePolicy& policy) {
    platform::mustSucceed(policy, Operation::Close, file.path(), [&] { return file.close(); });
}

// Record 0 written, the file made the location alone (bytes after the record, which made it
// damaged, go), and closed.
void writeWholeAndClose(platform::RecordFile& file, const records::LocationBytes& bytes, platform::FailurePolicy& policy) {
    writeRecordZero(file, bytes, policy);
    int64_t size = 0;
    platform::mustSucceed(policy, Operation::Size, file.path(), [&] { return file.byteSize(size); });
    if (size > kLocationBytes) {
        platform::mustSucceed(policy, Operation::Seek, file.path(), [&] { return file.seek(1); });
        platform::mustSucceed(policy, Operation::Truncate, file.path(), [&] { return file.truncate(); });
    }
    closeFile(file, policy);
}

void writeLocationBytes(const std::string& path, const records::LocationBytes& bytes, platform::FailurePolicy& policy) {
    platform::RecordFile file;
    mustOpenOrCreate(file, path, kLocationBytes, platform::kReadWriteDenyAll, policy, kResettable);
    writeWholeAndClose(file, bytes, policy);
}

}  // namespace

// The backup is written whole beside NAME.BAK and then put in its place, so that a program
// stopped on the way leaves the earlier backup, never an empty or half one.
bool writeLocationBackup(const std::string& locationPath, const records::LocationRecord& record) {
    const std::string backupPath = records::backupPathOf(locationPath);
    // A name of this process's own: two stations loading the location at once each write
    // their copy apart.
    const std::string newPath = backupPath + "~" + std::to_string(::getpid());
    // A ReadOnly backup stays as it is, as it did when it was written in place.
    uint8_t attributes = 0;
    if (platform::fileExists(backupPath) && platform::getAttributes(backupPath, attributes) == platform::result::Ok &&
        (attributes & platform::attr::ReadOnly) != 0)
        return false;
    platform::RecordFile backup;
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    bool written = backup.create(newPath, kLocationBytes) == platform::result::Ok &&
                   backup.write(bytes) == platform::result::Ok && backup.flush() == platform::result::Ok;
    written = backup.close() == platform::result::Ok && written;
    if (written && platform::replaceFile(newPath, backupPath) == platform::result::Ok) return true;
    (void)platform::eraseFile(newPath);  // a part-written copy is of no use to anyone
    return false;
}

std::string_view locationNameProblem(std::string_view name, const std::string& startupDirectory) {
    std::string typed(name);
    std::replace(typed.begin(), typed.end(), '\\', '/');
    const std::string last = kit::fileName(typed);
    const std::string asTyped = !typed.empty() && typed.front() == '/' ? typed : startupDirectory + typed;
    const std::string completed = records::completeLocationName(name, startupDirectory);
    if (typed.empty() || last.empty() || last == "." || last == ".." || isDirectory(asTyped) || isDirectory(completed))
        return "Location name is a directory...Press <Esc>";
    const std::string directory = kit::fileDirectory(completed);
    if (!directory.empty() && !isDirectory(directory)) return "Location directory not found...Press <Esc>";
    return {};
}

LoadedLocation& location() { return runState().location; }

std::vector<std::string> mainDataFilePaths() {
    std::vector<std::string> paths = {dataFilePath("TERVA.BUS"), employeeFilePath(), keyFilePath()};
    if (!location().path.empty()) paths.push_back(location().path);
    return paths;
}

std::string datePicture() {
    const std::string& picture = business().datePicture;
    return picture.empty() ? std::string(kDefaultDatePicture) : picture;
}

LocationLoad::LocationLoad(std::string path, platform::FailurePolicy& policy)
    : path_(std::move(path)), policy_(policy) {
    // Locked by another station, ReadOnly, a critical error: the policy, then again.
    created_ = mustOpenOrCreate(file_, path_, kLocationBytes, platform::kReadWriteDenyWrite, policy_, kResettable);
    int32_t records = 0;
    if (!created_) platform::mustSucceed(policy_, Operation::Size, path_, [&] { return file_.size(records); });
    if (records > 0) {
        platform::mustSucceed(policy_, Operation::Seek, path_, [&] { return file_.seek(0); });
        // A read is the only step there: what it gives up on is a failure, never damage.
        if (ReadOutcome trouble = readRecord(file_, onDisk_, policy_)) throw platform::GivenUp(*trouble->failure);
        record_ = records::decodeLocationRecord(onDisk_);
        // A location is one record: bytes after it are no part of it, whatever put them there.
        int64_t bytes = 0;
        platform::mustSucceed(policy_, Operation::Size, path_, [&] { return file_.byteSize(bytes); });
        damaged_ = bytes != kLocationBytes || records::inspectLocationBytes(onDisk_).any();
        found_ = Found::Record;
    } else {
        found_ = !created_ && hasPartialRecord(path_) ? Found::Incomplete : Found::Nothing;
        record_ = records::newLocationRecord();
    }
}

LocationLoad::~LocationLoad() = default;  // an open file is closed without a word (an abort)

void LocationLoad::abandon() {
    closeFile(file_, policy_);
    if (created_ && hasNoRecord(path_))
        platform::mustSucceed(policy_, Operation::Erase, path_, [&] { return platform::eraseFile(path_); });
}

LocationLoad::Notes LocationLoad::finish() {
    const bool keepFile = found_ == Found::Incomplete;  // bytes that are not a whole location
    if (found_ == Found::Nothing) {
        onDisk_ = records::encodeLocationRecord(record_);
        writeRecordZero(file_, onDisk_, policy_);
    }
    closeFile(file_, policy_);

    LoadedLocation& loaded = location();
    loaded.record = record_;
    loaded.path = path_;
    loaded.loaded = true;
    loaded.lastSeen = keepFile ? std::nullopt : std::optional<records::LocationBytes>(onDisk_);
    loaded.asLoadedOrSaved = records::encodeLocationRecord(record_);
    loaded.undo.clear();  // the steps were those of the location that was loaded before
    return {damaged_, records::weekStartIsNotMonday(record_), !keepFile && !damaged_};
}

bool hasUnsavedChanges() {
    const LoadedLocation& loaded = location();
    return loaded.loaded && records::encodeLocationRecord(loaded.record) != loaded.asLoadedOrSaved;
}

bool saveLocation(platform::FailurePolicy& policy, const std::function<bool()>& overwrite) {
    LoadedLocation& loaded = location();
    if (!loaded.loaded) return true;
    platform::RecordFile file;
    // A file removed since the load is made again rather than losing the changes. Read and
    // write, others denied: the comparison below and the write see the same bytes.
    const bool created = mustOpenOrCreate(file, loaded.path, kLocationBytes, platform::kReadWriteDenyAll, policy, kResettable);
    int32_t records = 0;
    if (!created) platform::mustSucceed(policy, Operation::Size, loaded.path, [&] { return file.size(records); });
    if (records > 0 && loaded.lastSeen) {
        records::LocationBytes onDisk{};
        platform::mustSucceed(policy, Operation::Seek, loaded.path, [&] { return file.seek(0); });
        platform::mustSucceed(policy, Operation::Read, loaded.path, [&] { return file.read(onDisk); });
        // Another station saved the location since this one read it: its work would be lost
        // unseen.
        if (onDisk != *loaded.lastSeen && !overwrite()) {
            closeFile(file, policy);
            return false;
        }
    }
    writeWholeAndClose(file, records::encodeLocationRecord(loaded.record), policy);
    loaded.lastSeen = records::encodeLocationRecord(loaded.record);
    loaded.asLoadedOrSaved = *loaded.lastSeen;
    loaded.undo.clear();  // what is saved is no longer taken back
    return true;
}

void writeLocationFile(const std::string& path, const records::LocationRecord& record, platform::FailurePolicy& policy) {
    writeLocationBytes(path, records::encodeLocationRecord(record), policy);
}

std::optional<records::LocationBytes> readLocationBytes(const std::string& path, platform::FailurePolicy& policy) {
    platform::RecordFile file;
    if (file.open(path, kLocationBytes, platform::kReadDenyNone) != platform::result::Ok) return std::nullopt;
    records::LocationBytes bytes{};
    const bool read = file.read(bytes) == platform::result::Ok;
    closeFile(file, policy);
    if (!read) return std::nullopt;
    return bytes;
}

void rememberForUndo(std::string_view what, const records::LocationRecord& before) {
    LoadedLocation& loaded = location();
    if (!loaded.loaded || loaded.record == before) return;
    loaded.undo.push({std::string(what), before, {}});
}

void rememberWrittenWeeks(std::string_view what, std::vector<WrittenWeekFile> written) {
    LoadedLocation& loaded = location();
    if (!loaded.loaded || written.empty()) return;
    loaded.undo.push({std::string(what), loaded.record, std::move(written)});
}

std::optional<std::string> undoLastStep(platform::FailurePolicy& policy, std::vector<std::string>& changedSince) {
    LoadedLocation& loaded = location();
    std::optional<UndoStep> step = loaded.undo.take();
    if (!step) return std::nullopt;
    loaded.record = step->before;
    for (auto file = step->files.rbegin(); file != step->files.rend(); ++file) {
        const std::optional<records::LocationBytes> now = readLocationBytes(file->path, policy);
        if (!now || *now != file->written) {
            changedSince.push_back(kit::fileName(file->path));  // another station's work stays
            continue;
        }
        if (file->before)
            writeLocationBytes(file->path, *file->before, policy);
        else
            platform::mustSucceed(policy, Operation::Erase, file->path, [&] { return platform::eraseFile(file->path); });
    }
    return step->what;
}

void requestWeekSwitch(bool nextWeek) {
    (nextWeek ? location().nextWeekRequest : location().previousWeekRequest) = true;
}

}  // namespace files
