/*
 * Finds full names in two steps: one pass over the key file picks a key for each wanted code, then
 * the employee records those keys point to are read. Results are keyed by code, so the order of
 * the input is lost.
 */
#include "schedule/employee_names.h"

#include <algorithm>
#include <vector>

#include "files/employee_file.h"
#include "platform/record_file.h"
#include "ui/file_error_handler.h"

namespace schedule {

std::map<int16_t, std::string> fullNamesOf(std::span<const int16_t> codes) {
    std::map<int16_t, std::string> names;
    std::map<int16_t, records::KeyRecord> keys;  // the first live key of each wanted code
    std::vector<int16_t> wanted;
    // Negative codes and repeats are dropped; the loop below relies on this, as it compares the
    // number of keys found with wanted.size().
    for (int16_t code : codes)
        if (code >= 0 && std::find(wanted.begin(), wanted.end(), code) == wanted.end()) wanted.push_back(code);
    if (wanted.empty()) return names;

    ui::FileErrorWindow fileErrors;
    files::EmployeeFiles files(fileErrors);
    files.open(true, true, platform::kReadDenyWrite);
    const int32_t count = files.keyRecords();
    files.seekKey(0);
    // Stops as soon as each wanted code has its key.
    for (int32_t position = 0; position < count && keys.size() < wanted.size(); ++position) {
        records::KeyRecord key;
        files.readKey(key);
        if (key.deleted != 0 || keys.count(key.code) != 0) continue;
        if (std::find(wanted.begin(), wanted.end(), key.code) != wanted.end()) keys.emplace(key.code, key);
    }
    const int32_t employees = files.employeeRecords();
    for (const auto& [code, key] : keys) {
        // A record number equal to the count is already past the end, since numbering starts at 0.
        if (key.recordNumber >= 0 && key.recordNumber < employees) {
            records::EmployeeRecord employee;
            files.readEmployee(employee, true, key.recordNumber);
            names.emplace(code, employee.fullName);
        } else {
            names.emplace(code, key.name);
        }
    }
    files.close();
    return names;
}

}  // namespace schedule
