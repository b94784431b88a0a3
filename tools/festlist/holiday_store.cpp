#include "holiday_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "platform/record_file.h"
#include "records/holiday_record.h"
#include "ui/file_error_handler.h"
#include "ui/program_end.h"

namespace festlist {

namespace {

constexpr int32_t kLargestFile = static_cast<int32_t>(records::kLargestHolidayFileBytes);
// Another copy holds the file only for the moment of one change: wait that long by itself
// before asking the user.
constexpr int kQuietLockWaitMs = 1500;

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "./" : path.substr(0, slash + 1);
}

bool directoryReadOnly(const std::string& directory) {
    struct stat status {};
    return stat(directory.c_str(), &status) == 0 && (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// Opens path as bytes; a sharing refusal is waited out quietly for a while, then given to the
// handler, which lets the user retry, abort or end. Any other failure is answered.
platform::Result openBytes(platform::RecordFile& file, const std::string& path, uint8_t mode) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::milliseconds(kQuietLockWaitMs);
    for (;;) {
        platform::Result r = file.open(path, 1, mode);
        if (r == platform::result::Ok || !platform::lockedTest()) return r;
        if (std::chrono::steady_clock::now() < giveUp) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        else ui::fileErrorHandler(platform::kLocked);
    }
}

std::vector<uint8_t> readAll(platform::RecordFile& file, bool& tooLarge) {
    int32_t size = 0;
    ui::retry([&] { return file.size(size); });
    tooLarge = size > kLargestFile;
    std::vector<uint8_t> bytes;
    if (tooLarge) return bytes;
    bytes.reserve(static_cast<size_t>(size));
    ui::retry([&] { return file.seek(0); });
    uint8_t byte[1];
    for (int32_t i = 0; i < size; ++i) {
        platform::Result r = platform::result::Ok;
        ui::retry([&] {
            r = file.read(byte);
            return r == platform::result::ReadPastEnd ? platform::result::Ok : r;
        });
        if (r != platform::result::Ok) break;  // cut short meanwhile
        bytes.push_back(byte[0]);
    }
    return bytes;
}

HolidayFileState stateOf(platform::RecordFile& file) {
    HolidayFileState state;
    bool tooLarge = false;
    std::vector<uint8_t> bytes = readAll(file, tooLarge);
    if (tooLarge) {
        state.problem = pressEsc("TERVA.HOL is far too large");
        return state;
    }
    HolidayFileCheck check = checkHolidayFile(bytes);
    state.keys = std::move(check.keys);
    state.problem = std::move(check.problem);
    return state;
}

bool isMissing(platform::Result r) { return r == platform::result::FileNotFound; }

// Makes an empty TERVA.HOL where there is none, without ever emptying one that another copy
// made meanwhile: an empty file of this process's own is renamed to the name only if the name
// is still free.
void createEmptyHolidayFile(const std::string& path) {
    const std::string spare = path + "." + std::to_string(getpid());
    platform::RecordFile empty;
    ui::retry([&] { return empty.create(spare, 2, platform::kReadWriteDenyAll); });
    ui::retry([&] { return empty.close(); });
    platform::Result r = platform::renameFile(spare, path);
    if (r != platform::result::Ok) platform::eraseFile(spare);
    if (r != platform::result::Ok && platform::fileExists(path)) return;  // another copy was first
    if (r != platform::result::Ok) ui::fileErrorHandler(r);
}

}  // namespace

HolidayFileState readHolidayFile(const std::string& path) {
    platform::RecordFile file;
    platform::Result r = openBytes(file, path, platform::kReadDenyNone);
    while (r != platform::result::Ok) {
        if (isMissing(r)) {
            HolidayFileState state;
            state.missing = true;
            return state;
        }
        ui::fileErrorHandler(r);
        r = openBytes(file, path, platform::kReadDenyNone);
    }
    HolidayFileState state = stateOf(file);
    ui::retry([&] { return file.close(); });
    return state;
}

ChangeResult changeHolidayFile(const std::string& path, const KeyChange& change) {
    ChangeResult result;
    const std::string directory = directoryOf(path);
    if (directoryReadOnly(directory)) {
        result.outcome = ChangeOutcome::ReadOnlyDirectory;
        result.state = readHolidayFile(path);
        return result;
    }
    uint8_t attributes = 0;
    if (platform::getAttributes(path, attributes) == platform::result::Ok && (attributes & platform::attr::ReadOnly)) {
        result.outcome = ChangeOutcome::ReadOnlyFile;
        result.state = readHolidayFile(path);
        return result;
    }
    // Held, others denied, until the finished copy is in its place.
    platform::RecordFile held;
    for (;;) {
        platform::Result r = openBytes(held, path, platform::kReadWriteDenyAll);
        if (isMissing(r)) {
            createEmptyHolidayFile(path);
            continue;
        }
        if (r != platform::result::Ok) {
            ui::fileErrorHandler(r);
            continue;
        }
        // Another copy may have put its new file in place while this one waited on the old.
        if (held.isFileAt(path)) break;
        held.close();
    }
    result.state = stateOf(held);
    if (!result.state.problem.empty()) {
        result.outcome = ChangeOutcome::Damaged;
        return result;
    }
    std::vector<HolidayKey> keys = change(result.state.keys);
    if (keys == result.state.keys) return result;

    const std::string copyPath = path + ".NEW";
    platform::RecordFile copy;
    // An abort on the way leaves the old file as it was and no copy behind.
    ui::AbortHookScope cleanUp([&] {
        copy.close();
        platform::eraseFile(copyPath);
    });
    ui::retry([&] { return copy.create(copyPath, static_cast<int>(records::kHolidayRecordSize), platform::kReadWriteDenyAll); });
    for (HolidayKey key : keys) {
        records::HolidayBytes bytes = records::encodeHolidayKey(key);
        ui::retry([&] { return copy.write(bytes); });
    }
    ui::retry([&] { return copy.flush(); });
    ui::retry([&] { return copy.close(); });
    ui::retry([&] { return platform::replaceFile(copyPath, path); });
    held.close();
    result.outcome = ChangeOutcome::Written;
    result.state.keys = std::move(keys);
    return result;
}

}  // namespace festlist
