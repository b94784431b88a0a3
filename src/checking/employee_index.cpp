/*
 * Loads the key file and the employee file into memory once and answers employee lookups from
 * there. Either load or assign fills the key list and the employee slots, and indexKeys then
 * builds two maps from code to key position. A lookup by code goes through the key to its record
 * number and on to atRecord, which decodes a record on first use and keeps it. Loading or
 * assigning again drops the kept records, so pointers handed out earlier end there.
 */
#include "checking/employee_index.h"

#include "files/employee_file.h"
#include "ui/file_error_handler.h"

namespace checking {

namespace {

// Reads the whole file into bytes through the retry loop; answers the whole records read.
int32_t readWhole(platform::RecordFile& file, std::size_t recordSize, std::vector<uint8_t>& bytes) {
    int32_t records = 0;
    ui::retry([&] { return file.size(records); });
    bytes.assign(static_cast<std::size_t>(records) * recordSize, 0);
    int32_t count = 0;
    // The seek belongs inside the retried step: a repeated attempt has to begin at record 0 again,
    // not where a failed read stopped.
    ui::retry([&] {
        platform::Result r = file.seek(0);
        return r != platform::result::Ok ? r : file.readRecords(bytes, count);
    });
    // The file's size only sets the buffer; the count really read trims it, so a short read leaves
    // no zeroed records at the end.
    bytes.resize(static_cast<std::size_t>(count) * recordSize);
    return count;
}

}  // namespace

void EmployeeIndex::load() {
    // Like every employee operation, this ends a lock the user holds from the employee view, so
    // the program is never kept out of its own files.
    files::unlockEmployeeFiles();
    ui::retry([&] {
        return keyFile_.open(files::keyFilePath(), static_cast<int>(records::kKeyRecordSize), platform::kReadDenyWrite);
    });
    ui::retry([&] {
        return employeeFile_.open(files::employeeFilePath(), static_cast<int>(records::kEmployeeRecordSize),
                                  platform::kReadDenyWrite);
    });
    std::vector<uint8_t> keyBytes;
    const int32_t keyCount = readWhole(keyFile_, records::kKeyRecordSize, keyBytes);
    keys_.clear();
    keys_.reserve(static_cast<std::size_t>(keyCount));
    for (int32_t i = 0; i < keyCount; ++i) {
        records::KeyRecord key = records::decodeKeyRecord(
            std::span<const uint8_t>(keyBytes).subspan(static_cast<std::size_t>(i) * records::kKeyRecordSize,
                                                       records::kKeyRecordSize));
        records::blankFiller(key);
        keys_.push_back(std::move(key));
    }
    employeeCount_ = readWhole(employeeFile_, records::kEmployeeRecordSize, employeeBytes_);
    decoded_.clear();
    // One empty slot per record: atRecord fills a slot when it is first asked for, so loading
    // decodes no employees.
    decoded_.resize(static_cast<std::size_t>(employeeCount_));
    beyondEnd_.clear();
    indexKeys();
}

void EmployeeIndex::assign(std::vector<records::KeyRecord> keys, std::span<const records::EmployeeRecord> employees) {
    keys_ = std::move(keys);
    employeeCount_ = static_cast<int32_t>(employees.size());
    // The raw bytes can stay empty because every slot is filled below, so atRecord has nothing
    // left to decode.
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
        // try_emplace keeps a position already stored, so the lowest one wins for a repeated code.
        // With code 7 deleted at position 0 and live at position 3, firstKey_ holds 0 and
        // firstLiveKey_ holds 3.
        firstKey_.try_emplace(key.code, static_cast<int32_t>(i));
        if (key.deleted == 0) firstLiveKey_.try_emplace(key.code, static_cast<int32_t>(i));
    }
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
    // Record numbers count from 0: with 5 employees, 0 to 4 are answered from memory, while 5 or
    // -1 goes on to the file.
    if (recordNumber >= 0 && recordNumber < employeeCount_) {
        std::unique_ptr<records::EmployeeRecord>& slot = decoded_[static_cast<std::size_t>(recordNumber)];
        if (!slot) {
            slot = std::make_unique<records::EmployeeRecord>(records::decodeEmployeeRecord(
                std::span<const uint8_t>(employeeBytes_)
                    .subspan(static_cast<std::size_t>(recordNumber) * records::kEmployeeRecordSize,
                             records::kEmployeeRecordSize)));
            records::blankReservedText(*slot);
        }
        return slot.get();
    }
    // A key pointing outside the file: the read there fails as it would have on disk, and the
    // user retries, aborts or ends. Without a file (records in memory) it finds no employee.
    if (!employeeFile_.isOpen()) return nullptr;
    // Held by pointer, so the address handed out stays valid when the map grows.
    std::unique_ptr<records::EmployeeRecord>& slot = beyondEnd_[recordNumber];
    if (!slot) {
        records::EmployeeBytes bytes{};
        ui::retry([&] {
            platform::Result r = employeeFile_.seek(recordNumber);
            return r != platform::result::Ok ? r : employeeFile_.read(bytes);
        });
        slot = std::make_unique<records::EmployeeRecord>(records::decodeEmployeeRecord(bytes));
        records::blankReservedText(*slot);
    }
    return slot.get();
}

}  // namespace checking
