#include "store/record_read.h"

#include <array>

namespace files {

ReadProblem failed(platform::Result r, platform::Operation operation, const std::string& path) {
    platform::FileFailure failure{r, operation, path};
    std::string text = platform::failureText(failure);
    return {std::move(failure), std::move(text)};
}

ReadProblem damaged(std::string text) { return {std::nullopt, std::move(text)}; }

ReadOutcome openSized(platform::RecordFile& file, const std::string& path, int recordSize, std::string_view what,
                      Shape shape, int64_t& bytes, platform::FailurePolicy& policy, int64_t largest) {
    using platform::Operation;
    if (platform::Result r = platform::attempt(policy, Operation::Open, path,
                                               [&] { return file.open(path, recordSize, platform::kReadDenyWrite); }))
        return failed(r, Operation::Open, path);
    if (platform::Result r = platform::attempt(policy, Operation::Size, path, [&] { return file.byteSize(bytes); }))
        return failed(r, Operation::Size, path);
    const std::string size = std::to_string(bytes) + " bytes";
    const std::string record = std::to_string(recordSize);
    if (shape == Shape::OneRecord && bytes != recordSize)
        return damaged(path + ": damaged: " + size + ", where a " + std::string(what) + " is one record of " + record);
    if (shape == Shape::WholeRecords && bytes % recordSize != 0)
        return damaged(path + ": damaged: " + size + ", not whole records of " + record);
    if (largest > 0 && bytes > largest)
        return damaged(path + ": damaged: " + size + ", far more than a " + std::string(what) + " holds");
    return std::nullopt;
}

ReadOutcome readRecord(platform::RecordFile& file, std::span<uint8_t> record, platform::FailurePolicy& policy) {
    if (platform::Result r = platform::attempt(policy, platform::Operation::Read, file.path(), [&] { return file.read(record); }))
        return failed(r, platform::Operation::Read, file.path());
    return std::nullopt;
}

namespace {

// A file of exactly one record: its bytes, or what is wrong with it.
template <std::size_t Size>
ReadOutcome readOnlyRecord(const std::string& path, std::string_view what, platform::FailurePolicy& policy,
                           std::array<uint8_t, Size>& record) {
    platform::RecordFile file;
    int64_t bytes = 0;
    if (ReadOutcome trouble = openSized(file, path, static_cast<int>(Size), what, Shape::OneRecord, bytes, policy))
        return trouble;
    return readRecord(file, record, policy);
}

// How many records are read at once from a file of many: memory stays this small however long
// the file is.
constexpr int32_t kRecordsPerRead = 512;

// Hands each record of an open file to take, in file order, kRecordsPerRead at a time.
template <typename Take>
ReadOutcome eachRecord(platform::RecordFile& file, platform::FailurePolicy& policy, Take take) {
    const std::size_t recordSize = static_cast<std::size_t>(file.recordSize());
    std::vector<uint8_t> buffer(recordSize * kRecordsPerRead);
    for (;;) {
        int32_t count = 0;
        if (platform::Result r = platform::attempt(policy, platform::Operation::Read, file.path(),
                                                   [&] { return file.readRecords(buffer, count); }))
            return failed(r, platform::Operation::Read, file.path());
        if (count == 0) return std::nullopt;
        for (int32_t i = 0; i < count; ++i) take(std::span<const uint8_t>(buffer).subspan(i * recordSize, recordSize));
    }
}

std::string counted(int count, const std::string& one, const std::string& many) {
    return count == 1 ? one : std::to_string(count) + " " + many;
}

// What a location's bytes hold that the program never writes, as the words of a message
// ("2 texts longer than their fields, a start date outside the calendar").
std::string locationDamageText(const records::LocationDamage& damage) {
    std::vector<std::string> parts;
    if (damage.overlongTexts > 0)
        parts.push_back(counted(damage.overlongTexts, "a text longer than its field", "texts longer than their fields"));
    if (damage.badJobNumbers > 0) parts.push_back(counted(damage.badJobNumbers, "a job number above 30", "job numbers above 30"));
    if (damage.unreadableTimes > 0)
        parts.push_back(counted(damage.unreadableTimes, "a time that does not read", "times that do not read"));
    if (damage.badStartDate) parts.push_back("a start date outside the calendar");
    std::string text;
    for (const std::string& part : parts) text += (text.empty() ? "" : ", ") + part;
    return text;
}

}  // namespace

ReadOutcome readBusinessFile(const std::string& path, platform::FailurePolicy& policy, records::BusinessRecord& business,
                             BusinessCheck check) {
    using platform::Operation;
    records::BusinessBytes record{};
    if (check == BusinessCheck::Whole) {
        if (ReadOutcome trouble = readOnlyRecord(path, "business file", policy, record)) return trouble;
        business = records::decodeBusinessRecord(record);
        if (!records::hasCurrentVersion(business)) return damaged(path + ": wrong business file version");
        return std::nullopt;
    }
    platform::RecordFile file;
    for (;;) {
        platform::Result r = file.open(path, static_cast<int>(record.size()), platform::kReadDenyNone);
        if (r == platform::result::Ok) break;
        if (platform::lockedTest()) r = platform::kLocked;
        // Another copy writing its record back holds the file for a moment, and a pipe or a
        // denied permission is there, not missing: the policy hears of both.
        const bool there = r == platform::kLocked || platform::lastDenial().kind != platform::Denial::None;
        if (!there || !policy.retry(platform::FileFailure{r, Operation::Open, path, __builtin_return_address(0)}))
            return failed(r, Operation::Open, path);
    }
    if (platform::Result r = platform::attempt(policy, Operation::Read, path, [&] {
            const platform::Result read = file.read(record);
            return read == platform::result::ReadPastEnd ? platform::result::Ok : read;
        }))
        return failed(r, Operation::Read, path);
    if (platform::Result r = platform::attempt(policy, Operation::Close, path, [&] { return file.close(); }))
        return failed(r, Operation::Close, path);
    business = records::decodeBusinessRecord(record);
    return std::nullopt;
}

ReadOutcome readLocationFile(const std::string& path, platform::FailurePolicy& policy, records::LocationRecord& location,
                             records::LocationBytes* bytesRead, LocationCheck check) {
    records::LocationBytes record{};
    if (ReadOutcome trouble = readOnlyRecord(path, "location file", policy, record)) return trouble;
    // The program's load calls such a file damaged; read as it goes, it would put bookings
    // that nobody made into an export or a verification.
    if (check == LocationCheck::Fields)
        if (const records::LocationDamage damage = records::inspectLocationBytes(record); damage.any())
            return damaged(path + ": damaged: " + locationDamageText(damage));
    location = records::decodeLocationRecord(record);
    if (bytesRead) *bytesRead = record;
    return std::nullopt;
}

ReadOutcome readHolidayFile(const std::string& path, platform::FailurePolicy& policy,
                            std::vector<records::HolidayKey>& holidays, HolidayCheck check) {
    using platform::Operation;
    holidays.clear();
    const bool whole = check == HolidayCheck::Whole;
    if (whole && !platform::fileExists(path)) return std::nullopt;
    constexpr int kRecordBytes = static_cast<int>(records::kHolidayRecordSize);
    constexpr int64_t kLargest = static_cast<int64_t>(records::kLargestHolidayFileBytes);
    platform::RecordFile file;
    int64_t bytes = 0;
    for (;;) {
        const platform::Result r = file.open(path, kRecordBytes, whole ? platform::kReadDenyWrite : platform::kReadDenyNone);
        if (r == platform::result::Ok) break;
        const bool held = platform::lockedTest();
        if (!held || !policy.retry(platform::FileFailure{platform::kLocked, Operation::Open, path, __builtin_return_address(0)}))
            return failed(held ? platform::kLocked : r, Operation::Open, path);
    }
    if (platform::Result r = platform::attempt(policy, Operation::Size, path, [&] { return file.byteSize(bytes); }))
        return failed(r, Operation::Size, path);
    // A file far larger than any holiday file is not read: it would hold the program for
    // minutes and fill its memory with copies of the same few hundred days.
    const std::string size = std::to_string(bytes) + " bytes";
    if (bytes > kLargest) return damaged(path + ": damaged: " + size + ", far more than a holiday file holds");
    if (whole && bytes % kRecordBytes != 0)
        return damaged(path + ": damaged: " + size + ", not whole records of " + std::to_string(kRecordBytes));
    // Kept aside until the end, so that a failure on the way leaves the list empty. A file cut
    // short meanwhile ends the list.
    std::vector<records::HolidayKey> keys;
    if (ReadOutcome trouble =
            eachRecord(file, policy, [&](std::span<const uint8_t> record) { keys.push_back(records::decodeHolidayKey(record)); }))
        return trouble;
    holidays = std::move(keys);
    if (platform::Result r = file.close()) return failed(r, Operation::Close, path);
    return std::nullopt;
}

}  // namespace files
