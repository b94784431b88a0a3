/*
 * Turns the data files into decoded records in memory and passes any failure up as a problem line.
 * The business, location and holiday readers go through readRecords, which opens a file, gathers
 * its whole records into one byte vector and closes it; readEmployees opens its two files itself
 * because both must be held at once. Decoding starts only after the files are closed. When a
 * problem comes back, the output may be empty, old or partly filled, so callers must test the
 * result first.
 */
#include "files/batch_read.h"

#include <chrono>
#include <thread>

#include "platform/directory.h"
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

// The file's whole records; a tail shorter than a record is not read.
Problem readOpen(platform::RecordFile& file, const std::string& path, std::vector<uint8_t>& bytes) {
    // Records are appended below, so what an earlier read left must go first.
    bytes.clear();
    int32_t count = 0;
    if (platform::Result r = file.size(count)) return problem(path, r);
    std::vector<uint8_t> record(static_cast<std::size_t>(file.recordSize()));
    for (int32_t i = 0; i < count; ++i) {
        // A failure at record 3 leaves records 0 to 2 in bytes.
        if (platform::Result r = file.read(record)) return problem(path, r);
        bytes.insert(bytes.end(), record.begin(), record.end());
    }
    return std::nullopt;
}
}  // namespace

std::string resultText(uint16_t result) {
    using namespace platform::result;
    switch (result) {
    case platform::kLocked: return "locked by another station (try again when it is saved)";
    case FileNotFound: return "file not found";
    case PathNotFound: return "directory not found";
    case AccessDenied: return "access denied";
    case TooManyOpenFiles: return "too many open files";
    case ReadPastEnd: return "shorter than expected";
    case DriveNotReady: return "drive not ready";
    case ReadFault: return "read fault";
    default: return "file error " + std::to_string(result);
    }
}

Problem readRecords(const std::string& path, int recordSize, std::vector<uint8_t>& bytes) {
    platform::RecordFile file;
    if (platform::Result r = openForReading(file, path, recordSize)) return problem(path, r);
    // The problem is kept rather than returned here, so that the file is closed on both paths.
    Problem trouble = readOpen(file, path, bytes);
    file.close();
    return trouble;
}

Problem readBusiness(const std::string& dataDirectory, records::BusinessRecord& business) {
    const std::string path = dataPath(dataDirectory, "TERVA.BUS");
    std::vector<uint8_t> bytes;
    if (Problem trouble = readRecords(path, static_cast<int>(records::kBusinessRecordSize), bytes)) return trouble;
    // readOpen drops a short tail, so a file that is too short arrives here as no bytes at all.
    if (bytes.size() < records::kBusinessRecordSize) return path + ": shorter than one business record";
    business = records::decodeBusinessRecord(bytes);
    // The version can be tested only after decoding, so business is already overwritten when this
    // problem is returned.
    if (!records::hasCurrentVersion(business)) return path + ": wrong business file version";
    return std::nullopt;
}

Problem readLocation(const std::string& path, records::LocationRecord& location) {
    // As the verification reads another location: its first record, whatever follows it.
    std::vector<uint8_t> bytes;
    if (Problem trouble = readRecords(path, static_cast<int>(records::kLocationRecordSize), bytes)) return trouble;
    if (bytes.size() < records::kLocationRecordSize) return path + ": shorter than one location record";
    bytes.resize(records::kLocationRecordSize);
    location = records::decodeLocationRecord(bytes);
    return std::nullopt;
}

// The pointer leads into the map: it holds until the entry is removed, as the next readEmployees
// does by clearing the map.
const records::EmployeeRecord* Employees::find(int16_t code) const {
    auto found = byCode.find(code);
    return found == byCode.end() ? nullptr : &found->second;
}

Problem readEmployees(const std::string& dataDirectory, Employees& employees) {
    // Entries are added only after both files were read, so any problem leaves the map empty.
    employees.byCode.clear();
    const std::string keyPath = dataPath(dataDirectory, "TERVA.KEY");
    const std::string employeePath = dataPath(dataDirectory, "TERVA.EMP");
    platform::RecordFile keyFile, employeeFile;
    if (platform::Result r = openForReading(keyFile, keyPath, static_cast<int>(records::kKeyRecordSize)))
        return problem(keyPath, r);
    // The key file stays open during this wait, so that neither file can be rewritten between the
    // two reads and the record numbers fit the employee records.
    if (platform::Result r = openForReading(employeeFile, employeePath, static_cast<int>(records::kEmployeeRecordSize)))
        return problem(employeePath, r);
    std::vector<uint8_t> keyBytes, employeeBytes;
    if (Problem trouble = readOpen(keyFile, keyPath, keyBytes)) return trouble;
    if (Problem trouble = readOpen(employeeFile, employeePath, employeeBytes)) return trouble;
    keyFile.close();
    employeeFile.close();

    const std::size_t employeeCount = employeeBytes.size() / records::kEmployeeRecordSize;
    for (std::size_t at = 0; at + records::kKeyRecordSize <= keyBytes.size(); at += records::kKeyRecordSize) {
        records::KeyRecord key =
            records::decodeKeyRecord(std::span<const uint8_t>(keyBytes).subspan(at, records::kKeyRecordSize));
        // A code already in the map is skipped, so with two usable keys for code 12 the earlier
        // one counts.
        if (key.deleted || key.code < records::kLowestEmployeeCode || employees.byCode.count(key.code)) continue;
        // Record numbers count from 0: with 3 employee records, 0 to 2 pass. The negative test
        // must come first, since the cast would turn -1 into a huge number.
        if (key.recordNumber < 0 || static_cast<std::size_t>(key.recordNumber) >= employeeCount) continue;
        std::size_t offset = static_cast<std::size_t>(key.recordNumber) * records::kEmployeeRecordSize;
        employees.byCode.emplace(key.code, records::decodeEmployeeRecord(
                                               std::span<const uint8_t>(employeeBytes).subspan(offset, records::kEmployeeRecordSize)));
    }
    return std::nullopt;
}

Problem readHolidays(const std::string& dataDirectory, std::vector<records::HolidayKey>& holidays) {
    holidays.clear();
    const std::string path = dataPath(dataDirectory, "TERVA.HOL");
    // Tested before opening, because a missing file would otherwise come back from the open as a
    // problem.
    if (!platform::fileExists(path)) return std::nullopt;
    std::vector<uint8_t> bytes;
    if (Problem trouble = readRecords(path, static_cast<int>(records::kHolidayRecordSize), bytes)) return trouble;
    holidays = records::decodeHolidayFile(bytes);
    return std::nullopt;
}

}  // namespace files::batch
