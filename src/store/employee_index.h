// The employee database as verification, automatic scheduling, printing and the command line
// read it: TERVA.KEY and TERVA.EMP read whole once per command and answered from memory, where
// a literal reading would scan the key file for every lookup. They are read in chunks, so that
// memory holds what is kept and one chunk. Both files stay open (read only, others may only
// read) while the index lives, so no other copy changes employees meanwhile.
// Every file operation goes through the failure policy the load is given.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "store/record_read.h"
#include "platform/file_failure.h"
#include "platform/record_file.h"
#include "records/employee_record.h"

namespace checking {

class EmployeeIndex {
public:
    // What a load checks besides reading. AsStored takes the files as the program's start-up
    // left them (it rebuilds keys that do not match); a key naming a record the employee file
    // lacks goes to the policy when it is looked up, as a read there would. Whole (the command
    // line, which repairs nothing) names as damaged what would make a lookup wrong: a file that
    // is not whole records, as many keys as employee records, a key the program never writes,
    // an employee record of another version or holding another code than its key.
    enum class Checks : uint8_t { AsStored, Whole };
    // Opens and reads both files; the policy must outlive the index. Empty when they were read.
    files::ReadOutcome load(const std::string& keyPath, const std::string& employeePath, platform::FailurePolicy& policy,
                            Checks checks);
    // The same from records in memory (the benchmark and the tests): key i and employee n.
    void assign(std::vector<records::KeyRecord> keys, std::span<const records::EmployeeRecord> employees);

    // findEmployeeByCode: the employee of the first key with the code that is not deleted.
    const records::EmployeeRecord* byCode(int16_t code);
    // The employee at a record number of TERVA.EMP; one beyond its end is read from the file
    // through the policy, as a read there would be (none when the policy gives up).
    const records::EmployeeRecord* atRecord(int32_t recordNumber);
    // Every employee a lookup by code finds, in code order.
    std::vector<std::pair<int16_t, const records::EmployeeRecord*>> employeesByCode();
    // The keys in file order.
    const std::vector<records::KeyRecord>& keys() const { return keys_; }
    // The position of the first key with the code (deleted or not, as automation's summaries
    // take it); -1 when none.
    int32_t firstKeyPosition(int16_t code) const;

private:
    platform::FailurePolicy* policy_ = nullptr;
    platform::RecordFile keyFile_;
    platform::RecordFile employeeFile_;
    std::vector<records::KeyRecord> keys_;
    std::vector<uint8_t> employeeBytes_;
    int32_t employeeCount_ = 0;
    std::unordered_map<int16_t, int32_t> firstLiveKey_;
    std::unordered_map<int16_t, int32_t> firstKey_;
    std::vector<std::unique_ptr<records::EmployeeRecord>> decoded_;
    std::unordered_map<int32_t, std::unique_ptr<records::EmployeeRecord>> beyondEnd_;

    // Points bytes at the employee record of a number, or answers why it could not be read.
    using EmployeeRecordAt = std::function<files::ReadOutcome(int32_t number, std::span<const uint8_t>& bytes)>;

    void indexKeys();
    files::ReadOutcome wholeDamage(const std::string& keyPath, const std::string& employeePath,
                                   const EmployeeRecordAt& recordAt) const;
};

}  // namespace checking
