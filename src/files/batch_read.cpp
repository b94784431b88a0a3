#include "files/batch_read.h"

#include <array>
#include <chrono>
#include <thread>

#include "platform/directory.h"
#include "platform/file_failure.h"
#include "platform/record_file.h"

namespace files::batch {

namespace {
std::string dataPath(const std::string& dataDirectory, const std::string& name) {
    return platform::findFileAnyCase(dataDirectory.empty() ? platform::currentDirectory() : dataDirectory, name);
}


// Opens for reading with others kept from writing; a held file is tried again for a while.
// How long a file another station holds is waited for before it is reported.
constexpr int kLockWaitMs = 2000;

// The open comes before the clock is looked at, so a file is tried at least once. Only kLocked
// leads to another try, about every 100 ms, or some twenty tries in 2000 ms; success and other
// failures return at once.
platform::Result openForReading(platform::RecordFile& file, const std::string& path, int recordSize) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kLockWaitMs);
    for (;;) {
        platform::Result r = file.open(path, recordSize, platform::kReadDenyWrite);
        if (r != platform::kLocked || std::chrono::steady_clock::now() >= deadline) return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

Problem problem(const std::string& path, platform::Result r) { return path + ": " + resultText(r); }

// How many records of a file's size may hold: exactly one, or any number of whole ones.
enum class Shape { OneRecord, WholeRecords };

// Opens path and checks its size against its records, so that nothing past them is read and a
// file with bytes appended or cut off is named, not read as far as it goes. what names the
// file in the message ("location file"); largest bounds a file of whole records (0: none).
Problem openSized(platform::RecordFile& file, const std::string& path, int recordSize, std::string_view what, Shape shape,
                  int64_t& bytes, int64_t largest = 0) {
    if (platform::Result r = openForReading(file, path, recordSize)) return problem(path, r);
    if (platform::Result r = file.byteSize(bytes)) return problem(path, r);
    const std::string size = std::to_string(bytes) + " bytes";
    const std::string record = std::to_string(recordSize);
    if (shape == Shape::OneRecord && bytes != recordSize)
        return path + ": damaged: " + size + ", where a " + std::string(what) + " is one record of " + record;
    if (shape == Shape::WholeRecords && bytes % recordSize != 0)
        return path + ": damaged: " + size + ", not whole records of " + record;
    if (largest > 0 && bytes > largest)
        return path + ": damaged: " + size + ", far more than a " + std::string(what) + " holds";
    return std::nullopt;
}

// How many records are read at once from a file of many: memory stays this small however long
// the file is.
constexpr int32_t kRecordsPerRead = 512;

// Hands each record of an open file to take, in file order, kRecordsPerRead at a time; take
// answers a problem to stop.
template <typename Take>
Problem eachRecord(platform::RecordFile& file, const std::string& path, Take take) {
    std::vector<uint8_t> buffer(static_cast<std::size_t>(file.recordSize()) * kRecordsPerRead);
    const std::size_t recordSize = static_cast<std::size_t>(file.recordSize());
    int32_t number = 0;
    for (;;) {
        int32_t count = 0;
        if (platform::Result r = file.readRecords(buffer, count)) return problem(path, r);
        if (count == 0) return std::nullopt;
        for (int32_t i = 0; i < count; ++i, ++number)
            if (Problem trouble = take(number, std::span<const uint8_t>(buffer).subspan(i * recordSize, recordSize)))
                return trouble;
    }
}

}  // namespace

std::string resultText(uint16_t result) { return platform::resultText(result); }

namespace {
// A file of exactly one record: its bytes, or what is wrong with it.
template <std::size_t Size>
Problem readOnlyRecord(const std::string& path, std::string_view what, std::array<uint8_t, Size>& record) {
    platform::RecordFile file;
    int64_t bytes = 0;
    if (Problem trouble = openSized(file, path, static_cast<int>(Size), what, Shape::OneRecord, bytes)) return trouble;
    if (platform::Result r = file.read(record)) return problem(path, r);
    return std::nullopt;
}
}  // namespace

Problem readBusiness(const std::string& dataDirectory, records::BusinessRecord& business) {
    const std::string path = dataPath(dataDirectory, "TERVA.BUS");
    records::BusinessBytes record{};
    if (Problem trouble = readOnlyRecord(path, "business file", record)) return trouble;
    business = records::decodeBusinessRecord(record);
    if (!records::hasCurrentVersion(business)) return path + ": wrong business file version";
    return std::nullopt;
}

Problem readLocation(const std::string& path, records::LocationRecord& location, records::LocationBytes* bytesRead) {
    records::LocationBytes record{};
    if (Problem trouble = readOnlyRecord(path, "location file", record)) return trouble;
    location = records::decodeLocationRecord(record);
    if (bytesRead) *bytesRead = record;
    return std::nullopt;
}

Problem readHolidays(const std::string& dataDirectory, std::vector<records::HolidayKey>& holidays) {
    holidays.clear();
    const std::string path = dataPath(dataDirectory, "TERVA.HOL");
    if (!platform::fileExists(path)) return std::nullopt;
    platform::RecordFile file;
    int64_t bytes = 0;
    if (Problem trouble = openSized(file, path, static_cast<int>(records::kHolidayRecordSize), "holiday file",
                                    Shape::WholeRecords, bytes, static_cast<int64_t>(records::kLargestHolidayFileBytes)))
        return trouble;
    return eachRecord(file, path, [&](int32_t, std::span<const uint8_t> record) -> Problem {
        holidays.push_back(records::decodeHolidayKey(record));
        return std::nullopt;
    });
}

}  // namespace files::batch
