#include "store/employee_index.h"

#include <algorithm>

namespace checking {

namespace {

using platform::Operation;

// Records read per file operation, so that a read holds one chunk beside what is kept, never a
// second copy of the file.
constexpr int32_t kChunkRecords = 512;

// Reads the file from its start in chunks through the policy, giving each chunk's whole records
// to take with the number of records the file's size holds; take stops the read by answering
// false.
template <typename Take>
files::ReadOutcome readChunks(platform::RecordFile& file, platform::FailurePolicy& policy, Take take) {
    const std::size_t recordSize = static_cast<std::size_t>(file.recordSize());
    int32_t records = 0;
    if (platform::Result r = platform::attempt(policy, Operation::Size, file.path(), [&] { return file.size(records); }))
        return files::failed(r, Operation::Size, file.path());
    std::vector<uint8_t> chunk(static_cast<std::size_t>(std::min(records, kChunkRecords)) * recordSize);
    for (int32_t first = 0; first < records;) {
        const std::span<uint8_t> wanted =
            std::span<uint8_t>(chunk).first(static_cast<std::size_t>(std::min(records - first, kChunkRecords)) * recordSize);
        int32_t count = 0;
        if (platform::Result r = platform::attempt(policy, Operation::Read, file.path(), [&] {
                const platform::Result sought = file.seek(first);
                return sought != platform::result::Ok ? sought : file.readRecords(wanted, count);
            }))
            return files::failed(r, Operation::Read, file.path());
        if (count > 0 && !take(std::span<const uint8_t>(chunk).first(static_cast<std::size_t>(count) * recordSize), records))
            break;
        // A file that ended before its size said: what was read stands, as a whole read had it.
        if (static_cast<std::size_t>(count) * recordSize < wanted.size()) break;
        first += count;
    }
    return std::nullopt;
}

// What the program never writes into a key: a deleted flag other than 0 and 1, a code outside
// 1 to 999 (while deleted, outside the codes that deleting gives them), a record number
// outside TERVA.EMP. Empty for a sound key.
std::string keyDamage(const records::KeyRecord& key, int32_t employeeRecords) {
    if (key.deleted > 1) return "deleted flag " + std::to_string(key.deleted);
    const int16_t code = key.deleted ? records::restoredCode(key.code) : key.code;
    if ((key.deleted && key.code >= 0) || code < records::kLowestEmployeeCode || code > records::kHighestEmployeeCode)
        return "code " + std::to_string(key.code);
    if (key.recordNumber < 0 || key.recordNumber >= employeeRecords)
        return "employee record " + std::to_string(key.recordNumber) + " of " + std::to_string(employeeRecords);
    return {};
}

}  // namespace

files::ReadOutcome EmployeeIndex::load(const std::string& keyPath, const std::string& employeePath,
                                       platform::FailurePolicy& policy, Checks checks) {
    policy_ = &policy;
    keys_.clear();
    employeeBytes_.clear();
    employeeCount_ = 0;
    decoded_.clear();
    beyondEnd_.clear();
    indexKeys();
    constexpr int kKeyBytes = static_cast<int>(records::kKeyRecordSize);
    constexpr int kEmployeeBytes = static_cast<int>(records::kEmployeeRecordSize);
    int32_t wholeEmployeeRecords = 0;
    if (checks == Checks::Whole) {
        // The sizes first, so that nothing of a file that is not whole records is read.
        int64_t keyBytes = 0, employeeBytes = 0;
        if (files::ReadOutcome trouble = files::openSized(keyFile_, keyPath, kKeyBytes, "key file",
                                                          files::Shape::WholeRecords, keyBytes, policy))
            return trouble;
        if (files::ReadOutcome trouble = files::openSized(employeeFile_, employeePath, kEmployeeBytes, "employee file",
                                                          files::Shape::WholeRecords, employeeBytes, policy))
            return trouble;
        // The program rebuilds the keys at start-up when the counts differ; read as they are,
        // keys would name the wrong employees.
        const int64_t keys = keyBytes / kKeyBytes, employeeRecords = employeeBytes / kEmployeeBytes;
        if (keys != employeeRecords)
            return files::damaged(keyPath + ": damaged: " + std::to_string(keys) + " keys for " +
                                  std::to_string(employeeRecords) +
                                  " employee records (the program rebuilds the keys when it starts)");
        wholeEmployeeRecords = static_cast<int32_t>(employeeRecords);
    } else {
        auto open = [&](platform::RecordFile& file, const std::string& path, int recordSize) -> files::ReadOutcome {
            if (platform::Result r = platform::attempt(policy, Operation::Open, path,
                                                       [&] { return file.open(path, recordSize, platform::kReadDenyWrite); }))
                return files::failed(r, Operation::Open, path);
            return std::nullopt;
        };
        if (files::ReadOutcome trouble = open(keyFile_, keyPath, kKeyBytes)) return trouble;
        if (files::ReadOutcome trouble = open(employeeFile_, employeePath, kEmployeeBytes)) return trouble;
    }
    // The whole-database check of a key's own fields ends the read at the first key that fails
    // it, so that a large file of garbage is never kept; that key stays last, for the report.
    const int32_t employeeRecords = checks == Checks::Whole ? wholeEmployeeRecords : 0;
    bool keyDamaged = false;
    if (files::ReadOutcome trouble = readChunks(keyFile_, policy, [&](std::span<const uint8_t> bytes, int32_t) {
            for (std::size_t at = 0; at < bytes.size(); at += records::kKeyRecordSize) {
                records::KeyRecord key = records::decodeKeyRecord(bytes.subspan(at, records::kKeyRecordSize));
                records::blankFiller(key);
                keyDamaged = checks == Checks::Whole && !keyDamage(key, employeeRecords).empty();
                keys_.push_back(std::move(key));
                if (keyDamaged) return false;
            }
            return true;
        }))
        return trouble;
    indexKeys();
    if (keyDamaged) {
        // The keys before it are checked against their employees first, each record read on its
        // own: the report names the first key with anything wrong, and the employee file of a
        // damaged database is not kept either.
        employeeCount_ = employeeRecords;
        records::EmployeeBytes record{};
        return wholeDamage(keyPath, employeePath, [&](int32_t number, std::span<const uint8_t>& bytes) -> files::ReadOutcome {
            if (platform::Result r = platform::attempt(policy, Operation::Read, employeeFile_.path(), [&] {
                    const platform::Result sought = employeeFile_.seek(number);
                    return sought != platform::result::Ok ? sought : employeeFile_.read(record);
                }))
                return files::failed(r, Operation::Read, employeeFile_.path());
            bytes = record;
            return std::nullopt;
        });
    }
    if (files::ReadOutcome trouble = readChunks(employeeFile_, policy, [&](std::span<const uint8_t> bytes, int32_t total) {
            // Room for them all at once: growing by doubling would copy what is kept.
            if (employeeBytes_.empty()) employeeBytes_.reserve(static_cast<std::size_t>(total) * records::kEmployeeRecordSize);
            employeeBytes_.insert(employeeBytes_.end(), bytes.begin(), bytes.end());
            return true;
        }))
        return trouble;
    employeeCount_ = static_cast<int32_t>(employeeBytes_.size() / records::kEmployeeRecordSize);
    decoded_.resize(static_cast<std::size_t>(employeeCount_));
    if (checks == Checks::Whole)
        return wholeDamage(keyPath, employeePath, [&](int32_t number, std::span<const uint8_t>& bytes) -> files::ReadOutcome {
            bytes = std::span<const uint8_t>(employeeBytes_).subspan(
                static_cast<std::size_t>(number) * records::kEmployeeRecordSize, records::kEmployeeRecordSize);
            return std::nullopt;
        });
    return std::nullopt;
}

files::ReadOutcome EmployeeIndex::wholeDamage(const std::string& keyPath, const std::string& employeePath,
                                              const EmployeeRecordAt& recordAt) const {
    for (std::size_t number = 0; number < keys_.size(); ++number) {
        const records::KeyRecord& key = keys_[number];
        const std::string which = keyPath + ": damaged: key " + std::to_string(number) + " holds ";
        if (std::string damage = keyDamage(key, employeeCount_); !damage.empty()) return files::damaged(which + damage);
        // Only the employee a lookup finds by this code matters: the first live key's.
        if (key.deleted || firstLiveKey_.at(key.code) != static_cast<int32_t>(number)) continue;
        std::span<const uint8_t> record;
        if (files::ReadOutcome trouble = recordAt(key.recordNumber, record)) return trouble;
        if (!records::hasCurrentEmployeeVersion(record))
            return files::damaged(employeePath + ": incompatible file version (record " + std::to_string(key.recordNumber) +
                                  " is not " + std::string(records::kEmployeeVersionTag) + ")");
        const records::EmployeeRecord employee = records::decodeEmployeeRecord(record);
        if (employee.employeeCode != key.code)
            return files::damaged(which + "code " + std::to_string(key.code) + ", its employee record " +
                                  std::to_string(key.recordNumber) + " code " + std::to_string(employee.employeeCode));
    }
    return std::nullopt;
}

void EmployeeIndex::assign(std::vector<records::KeyRecord> keys, std::span<const records::EmployeeRecord> employees) {
    keys_ = std::move(keys);
    employeeCount_ = static_cast<int32_t>(employees.size());
    employeeBytes_.clear();
    decoded_.clear();
    for (const records::EmployeeRecord& employee : employees)
        decoded_.push_back(std::make_unique<records::EmployeeRecord>(employee));
    beyondEnd_.clear();
    indexKeys();
}

void EmployeeIndex::indexKeys() {
    firstLiveKey_.clear();
    firstKey_.clear();
    for (std::size_t i = 0; i < keys_.size(); ++i) {
        const records::KeyRecord& key = keys_[i];
        firstKey_.try_emplace(key.code, static_cast<int32_t>(i));
        if (key.deleted == 0) firstLiveKey_.try_emplace(key.code, static_cast<int32_t>(i));
    }
}

std::vector<std::pair<int16_t, const records::EmployeeRecord*>> EmployeeIndex::employeesByCode() {
    std::vector<std::pair<int16_t, const records::EmployeeRecord*>> employees;
    for (const auto& [code, position] : firstLiveKey_) employees.emplace_back(code, nullptr);
    std::sort(employees.begin(), employees.end());
    for (auto& [code, employee] : employees) employee = byCode(code);
    return employees;
}

int32_t EmployeeIndex::firstKeyPosition(int16_t code) const {
    auto found = firstKey_.find(code);
    return found == firstKey_.end() ? -1 : found->second;
}

const records::EmployeeRecord* EmployeeIndex::byCode(int16_t code) {
    auto found = firstLiveKey_.find(code);
    if (found == firstLiveKey_.end()) return nullptr;
    return atRecord(keys_[static_cast<std::size_t>(found->second)].recordNumber);
}

const records::EmployeeRecord* EmployeeIndex::atRecord(int32_t recordNumber) {
    if (recordNumber >= 0 && recordNumber < employeeCount_) {
        std::unique_ptr<records::EmployeeRecord>& slot = decoded_[static_cast<std::size_t>(recordNumber)];
        if (!slot) {
            // Decoded where it is kept: moving a record of some ninety texts costs as much again.
            slot = std::make_unique<records::EmployeeRecord>();
            records::decodeEmployeeRecord(std::span<const uint8_t>(employeeBytes_)
                                              .subspan(static_cast<std::size_t>(recordNumber) * records::kEmployeeRecordSize,
                                                       records::kEmployeeRecordSize),
                                          *slot);
            records::blankReservedText(*slot);
        }
        return slot.get();
    }
    // A key pointing outside the file: the read there fails as it would have on disk, and the
    // user retries, aborts or ends. Without a file (records in memory) it finds no employee.
    if (!employeeFile_.isOpen() || !policy_) return nullptr;
    std::unique_ptr<records::EmployeeRecord>& slot = beyondEnd_[recordNumber];
    if (!slot) {
        records::EmployeeBytes bytes{};
        if (platform::attempt(*policy_, Operation::Read, employeeFile_.path(), [&] {
                platform::Result r = employeeFile_.seek(recordNumber);
                return r != platform::result::Ok ? r : employeeFile_.read(bytes);
            }))
            return nullptr;
        slot = std::make_unique<records::EmployeeRecord>(records::decodeEmployeeRecord(bytes));
        records::blankReservedText(*slot);
    }
    return slot.get();
}

}  // namespace checking
