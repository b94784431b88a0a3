#include "employees/employee_sort.h"

#include <vector>

#include "rules/sort_orders.h"
#include "files/employee_file.h"
#include "ui/file_error_handler.h"
#include "ui/state.h"

namespace employees {

SortStatus sortKeyFile(int order, const files::PackProbe& probe) {
    // The sorted keys must be those of the employee file that stays.
    ui::FileErrorWindow fileErrors;
    files::recoverInterruptedPack(fileErrors);
    files::EmployeeFiles files(fileErrors);
    files.open(false, true, platform::kReadWriteDenyAll);
    const int32_t count = files.keyRecords();
    // The engine's maximum is 16 bits; a larger file is too many records for it.
    const uint16_t max = count > 65535 ? uint16_t{65535} : static_cast<uint16_t>(count);
    SortEngine<records::KeyRecord> engine;
    std::vector<records::KeyRecord> sorted;
    sorted.reserve(static_cast<std::size_t>(count));
    const SortStatus status = engine.sort(
        count == 0 ? uint16_t{1} : max,
        [&](SortEngine<records::KeyRecord>& e) {
            files.seekKey(0);
            records::KeyRecord key;
            while (!files.endOfKeyFile()) {
                files.readKey(key);
                if (!e.release(key)) return;
            }
        },
        [order](const records::KeyRecord& a, const records::KeyRecord& b) { return keyLess(order, a, b); },
        [&](SortEngine<records::KeyRecord>& e) {
            records::KeyRecord key;
            while (e.take(key)) sorted.push_back(key);
        });
    if (status == SortStatus::Success) {
        if (files::replaceKeyFile(files, sorted, probe) != files::RewriteResult::Done) {
            files.close();
            return SortStatus::OutOfMemory;
        }
        ui::session().redrawPending = true;  // the grid shows names in the key file's order
    }
    files.close();
    return status;
}

}  // namespace employees
