// A sort of the key file killed half-way (a real child process sent SIGKILL) leaves the old key
// file whole: the new order only replaces it once it is complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "employees/employee_sort.h"
#include "employees/employees_fixture.h"
#include "rules/sort_orders.h"

namespace {

using namespace employeestest;

// Kills a real sorting process at two chosen points and checks which key order survives once the
// parent has run the recovery. The child sorts through sortKeyFile, whose callback reports
// progress and raises the signal; the parent waits, recovers and reads the keys back.
class SortKillTest : public EmployeesFixture {};

TEST_F(SortKillTest, KilledWhileWritingTheOldOrderStaysAndOnceRenamedTheNewOne) {
    std::vector<records::EmployeeRecord> staff = writeStaff(200);
    std::vector<records::KeyRecord> keys;
    // The keys go in from code 200 down to 1, so the old order and the sorted one cannot be
    // confused. Each key still points at its own employee's record.
    for (auto it = staff.rbegin(); it != staff.rend(); ++it) keys.push_back(records::keyForEmployee(*it, it->recordNumber));
    writeDatabase(staff, keys);
    const std::vector<uint8_t> before = keyBytes();
    for (const files::PackPoint killAt : {files::PackPoint::RecordWritten, files::PackPoint::KeysReplaced}) {
        writeDatabase(staff, keys);
        const pid_t child = fork();
        if (child == 0) {
            employees::sortKeyFile(employees::kByCode, [&](files::PackPoint point, int32_t count) {
                // Written records are reported with a count, and the kill waits for 100 of the
                // 200. The replacement point kills at its first report.
                if (point == killAt && (point != files::PackPoint::RecordWritten || count == 100)) raise(SIGKILL);
            });
            // Reached only if no kill happened; the parent's WIFSIGNALED check then fails.
            _exit(0);
        }
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        files::recoverInterruptedPack(fileErrors);
        EXPECT_FALSE(std::filesystem::exists(file("TERVA.KEY.NEW")));
        const std::vector<uint8_t> after = keyBytes();
        ASSERT_EQ(after.size(), before.size());
        if (killAt == files::PackPoint::RecordWritten) {
            EXPECT_EQ(after, before);
        } else {
            for (std::size_t k = 0; k < 200; ++k) EXPECT_EQ(storedKey(k).code, static_cast<int16_t>(k + 1));
        }
    }
}

}  // namespace
