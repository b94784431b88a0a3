// The employee database as verification and automatic scheduling read it: TERVA.KEY and
// TERVA.EMP read whole once per command and answered from memory, where a literal reading
// would scan the key file for every lookup. Both files stay open (read only, others may only
// read) while the index lives, so no other copy changes employees meanwhile.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "platform/record_file.h"
#include "records/employee_record.h"

namespace checking {

class EmployeeIndex {
public:
    // Opens and reads both files of the data directory through the retry loop.
    void load();
    // The same from records in memory (the benchmark and the tests): key i and employee n.
    void assign(std::vector<records::KeyRecord> keys, std::span<const records::EmployeeRecord> employees);

    // findEmployeeByCode: the employee of the first key with the code that is not deleted.
    const records::EmployeeRecord* byCode(int16_t code);
    // The employee at a record number of TERVA.EMP; one beyond its end goes to the file error
    // handler, as a read there would.
    const records::EmployeeRecord* atRecord(int32_t recordNumber);
    // The keys in file order.
    const std::vector<records::KeyRecord>& keys() const { return keys_; }
    // The position of the first key with the code (deleted or not, as automation's summaries
    // take it); -1 when none.
    int32_t firstKeyPosition(int16_t code) const;

private:
    platform::RecordFile keyFile_;
    platform::RecordFile employeeFile_;
    std::vector<records::KeyRecord> keys_;
    std::vector<uint8_t> employeeBytes_;
    int32_t employeeCount_ = 0;
    std::unordered_map<int16_t, int32_t> firstLiveKey_;
    std::unordered_map<int16_t, int32_t> firstKey_;
    std::vector<std::unique_ptr<records::EmployeeRecord>> decoded_;
    std::unordered_map<int32_t, std::unique_ptr<records::EmployeeRecord>> beyondEnd_;

    void indexKeys();
};

}  // namespace checking
