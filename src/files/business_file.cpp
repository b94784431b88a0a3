/*
 * Keeps the run's business record in step with TERVA.BUS and checks one employee record's version
 * at start-up. The accessors hand out references into the shared run state, so a change made
 * through one is seen by its other users at once. Paths are built from directories(), which must
 * therefore be set before a file is read or saved. The version check takes its range from
 * employeeRecordCount(), so that count has to be filled first.
 */
#include "files/business_file.h"

#include <chrono>
#include <random>

#include "files/data_directories.h"
#include "files/employee_file.h"
#include "files/record_open.h"
#include "files/run_state.h"
#include "platform/directory.h"
#include "platform/record_file.h"
#include "store/record_read.h"

namespace files {

namespace {

using platform::Operation;

constexpr int kBusinessRecordBytes = static_cast<int>(records::kBusinessRecordSize);

}  // namespace

DataDirectories& directories() { return runState().directories; }

records::BusinessRecord& business() { return runState().business; }

records::BusinessSettings& businessSettings() { return runState().businessSettings; }

std::string dataFilePath(std::string_view name) {
    const DataDirectories& place = directories();
    const std::string& directory = place.dataDirectory.empty() ? place.startupDirectory : place.dataDirectory;
    return platform::findFileAnyCase(directory, std::string(name));
}

BusinessReadStatus readBusinessRecord(platform::FailurePolicy& policy) {
    // The file is read into a local record, so a failed read leaves business() with what it held
    // before.
    records::BusinessRecord record;
    if (readBusinessFile(dataFilePath("TERVA.BUS"), policy, record, BusinessCheck::AsStored))
        return BusinessReadStatus::CannotOpen;
    business() = record;
    return BusinessReadStatus::Ok;
}

void saveBusinessRecord(const records::BusinessRecord& record, platform::FailurePolicy& policy) {
    const std::string path = dataFilePath("TERVA.BUS");
    constexpr platform::AttributeReset reset = platform::AttributeReset::Offered;
    const records::BusinessBytes bytes = records::encodeBusinessRecord(record);
    platform::RecordFile file;
    // A file removed while the program ran is made again from the record in memory.
    mustOpenOrCreate(file, path, kBusinessRecordBytes, platform::kWriteDenyAll, policy, reset);
    platform::mustSucceed(policy, Operation::Seek, path, [&] { return file.seek(0); }, reset);
    platform::mustSucceed(policy, Operation::Write, path, [&] { return file.write(bytes); }, reset);
    // The close goes through the policy like the write, so a failure that shows only at closing
    // still keeps the record from becoming business().
    platform::mustSucceed(policy, Operation::Close, path, [&] { return file.close(); }, reset);
    business() = record;
}

bool employeeFileVersionMatches(platform::FailurePolicy& policy) {
    const int32_t count = employeeRecordCount();
    // The count is the one held in memory, not the file's size now; zero leaves no record to draw.
    if (count <= 0) return true;
    // The range is the count taken modulo 65536, as a 16-bit random range.
    const uint32_t range = static_cast<uint32_t>(count) % 65536u;
    std::mt19937 generator(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                           static_cast<unsigned>(std::random_device{}()));
    // Record numbers start at 0. A count of 70000 gives the range 4464 and a number from 0 to
    // 4463; a count of 65536 gives the range 0, which must not reach the modulo, so record 0 is
    // taken.
    const int32_t number = range == 0 ? 0 : static_cast<int32_t>(generator() % range);
    records::EmployeeBytes bytes{};
    platform::RecordFile file;
    const std::string path = dataFilePath("TERVA.EMP");
    platform::mustSucceed(policy, Operation::Open, path, [&] {
        return file.open(path, static_cast<int>(records::kEmployeeRecordSize), platform::kReadDenyNone);
    });
    platform::mustSucceed(policy, Operation::Seek, path, [&] { return file.seek(number); });
    platform::mustSucceed(policy, Operation::Read, path, [&] { return file.read(bytes); });
    platform::mustSucceed(policy, Operation::Close, path, [&] { return file.close(); });
    return records::hasCurrentEmployeeVersion(bytes);
}

}  // namespace files
