// The sharing mode of each data-file operation, seen as another copy of the program sees it: a
// second open holds the file in a chosen mode, and the operation either goes through or its
// policy hears that the file is locked (and gives up here).
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "files/business_file.h"
#include "files/employee_file.h"
#include "files/store_fixture.h"
#include "files/holidays.h"
#include "files/location_file.h"
#include "platform/record_file.h"

namespace {

using namespace storetest;

// Write access with others unrestricted: refused by every mode that denies writing (32, 34).
constexpr uint8_t kWriteDenyNone = 0x41;

// One row of the table below. The test opens heldFile in holderMode before it calls run, and
// refused says whether run must then meet the lock. The operation text only goes into the test's
// name, so run alone decides what is exercised.
struct SharingCase {
    const char* operation;
    const char* heldFile;
    uint8_t holderMode;
    bool refused;
    std::function<void(platform::FailurePolicy& policy)> run;
};

records::EmployeeRecord someone(int16_t code, int32_t recordNumber) {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = "Ann";
    e.lastName = "Archer";
    e.employeeCode = code;
    e.recordNumber = recordNumber;
    e.fullName = files::buildFullName(e);
    return e;
}

// The directory holds one small valid file of each kind the table uses, so that an operation which
// is let through can also finish its work, and a failure heard by the policy comes from the
// holder.
class SharingModeTest : public StoreFixture, public ::testing::WithParamInterface<SharingCase> {
protected:
    void SetUp() override {
        StoreFixture::SetUp();
        std::vector<uint8_t> emp, key;
        for (int n = 0; n < 2; ++n) {
            // Record 0 gets code 5 and record 1 gets code 6. The search for code 6 therefore has
            // to go past the first key, and the rewrite of code 5 meets the record that is already
            // in place 0.
            const records::EmployeeRecord e = someone(static_cast<int16_t>(5 + n), n);
            const records::EmployeeBytes eb = records::encodeEmployeeRecord(e);
            const records::KeyBytes kb = records::encodeKeyRecord(records::keyForEmployee(e, n));
            emp.insert(emp.end(), eb.begin(), eb.end());
            key.insert(key.end(), kb.begin(), kb.end());
        }
        writeBytes(file("TERVA.EMP"), emp);
        writeBytes(file("TERVA.KEY"), key);
        writeBytes(file("TERVA.HOL"), {0x66, 0x01});
        writeBytes(file("TERVA.BUS"), asVector(records::encodeBusinessRecord(files::business())));
        records::LocationRecord store = records::newLocationRecord();
        store.locationName = "Store";
        writeBytes(file("STORE.LOC"), asVector(records::encodeLocationRecord(store)));
        // The count and the location are set by hand because no load has run here. They must agree
        // with the two records and the STORE.LOC just written, since the append, rewrite and save
        // rows run without opening or loading anything first.
        files::employeeRecordCount() = 2;
        files::location().record = store;
        files::location().path = file("STORE.LOC").string();
        files::location().loaded = true;
    }
};

TEST_P(SharingModeTest, AnotherOpenIsRespectedAsTheOperationsModeRequires) {
    const SharingCase& c = GetParam();
    platform::RecordFile holder;
    // The holder stays open until the test ends, so the operation runs against it from start to
    // finish. Both opens are in this one process, so the sharing rules have to apply between two
    // opens of the same process too.
    ASSERT_EQ(holder.open(file(c.heldFile).string(), 1, c.holderMode), platform::result::Ok);
    try {
        c.run(policy);
    } catch (const platform::GivenUp& givenUp) {
        // The policy gives up at the first failure, which arrives here as an exception. In a row
        // that expects no refusal, any such failure fails the test, even one that is not about a
        // lock.
        EXPECT_TRUE(c.refused) << givenUp.what();
    }
    // Looking at the first failure is enough, as the policy gives up there. A refused row that
    // hears nothing fails on the next line, so an operation that ignores the holder is caught as
    // well.
    const bool heardLocked = !policy.heard.empty() && policy.heard[0].result == platform::kLocked;
    EXPECT_EQ(heardLocked, c.refused);
    if (c.refused) {
        // Other files the operation opens are not held, so the path shows that the refusal came
        // from the right one.
        EXPECT_EQ(policy.heard[0].path, file(c.heldFile).string());
    }
}

// The same key that SetUp wrote for record 0, built again from code 5, because the rewrite takes
// the key along with the employee.
records::KeyRecord firstKey() {
    records::EmployeeRecord e = someone(5, 0);
    return records::keyForEmployee(e, 0);
}

// Rows for one operation differ in the file held or in the holder's mode, and the pairs belong
// together. Delete is stopped by a mere reader of TERVA.KEY, yet goes through while TERVA.EMP is
// held with everything denied, so a delete must not come to depend on opening the employee file.
INSTANTIATE_TEST_SUITE_P(
    Operations, SharingModeTest,
    ::testing::Values(
        // 64, read only, deny none: start-up checks and plain reads let writers be.
        SharingCase{"start-up open", "TERVA.EMP", kWriteDenyNone, false, [](platform::FailurePolicy& policy) { files::createEmployeeFilesWhenMissing(policy); }},
        SharingCase{"version check", "TERVA.EMP", kWriteDenyNone, false, [](platform::FailurePolicy& policy) { EXPECT_TRUE(files::employeeFileVersionMatches(policy)); }},
        SharingCase{"size comparison", "TERVA.KEY", kWriteDenyNone, false, [](platform::FailurePolicy& policy) { EXPECT_FALSE(files::employeeFileSizesDiffer(policy)); }},
        SharingCase{"holidays", "TERVA.HOL", kWriteDenyNone, false, [](platform::FailurePolicy& policy) { files::loadHolidays(policy); }},
        SharingCase{"business read", "TERVA.BUS", kWriteDenyNone, false, [](platform::FailurePolicy& policy) { files::readBusinessRecord(policy); }},
        // 32, read only, deny write: readers welcome, writers not.
        SharingCase{"find by code", "TERVA.KEY", platform::kReadDenyNone, false,
                    [](platform::FailurePolicy& policy) { records::EmployeeRecord e; EXPECT_TRUE(files::findEmployeeByCode(6, e, policy)); }},
        SharingCase{"find by code", "TERVA.EMP", kWriteDenyNone, true, [](platform::FailurePolicy& policy) { records::EmployeeRecord e; files::findEmployeeByCode(6, e, policy); }},
        // 18 and 17, others denied: any other open stops them.
        SharingCase{"append", "TERVA.EMP", platform::kReadDenyNone, true, [](platform::FailurePolicy& policy) { records::EmployeeRecord e = someone(9, 0); files::appendEmployee(e, policy); }},
        SharingCase{"rewrite", "TERVA.KEY", platform::kReadDenyNone, true,
                    [](platform::FailurePolicy& policy) { records::EmployeeRecord e = someone(5, 0); records::KeyRecord k = firstKey(); files::rewriteEmployee(e, k, 0, policy); }},
        SharingCase{"delete", "TERVA.KEY", platform::kReadDenyNone, true, [](platform::FailurePolicy& policy) { files::markEmployeeDeleted(0, policy); }},
        SharingCase{"delete", "TERVA.EMP", platform::kReadWriteDenyAll, false, [](platform::FailurePolicy& policy) { files::markEmployeeDeleted(0, policy); }},
        SharingCase{"business save", "TERVA.BUS", platform::kReadDenyNone, true, [](platform::FailurePolicy& policy) { files::saveBusinessRecord(files::business(), policy); }},
        SharingCase{"location save", "STORE.LOC", platform::kReadDenyNone, true, [](platform::FailurePolicy& policy) { files::saveLocation(policy, [] { return true; }); }},
        // 34, read/write, deny write: other readers may stay, nobody else may write.
        SharingCase{"location load", "STORE.LOC", platform::kReadDenyNone, false, [](platform::FailurePolicy& policy) {
            files::LocationLoad load(files::directories().startupDirectory + "STORE.LOC", policy);
            load.finish();
        }},
        SharingCase{"location load", "STORE.LOC", platform::kReadDenyWrite, true, [](platform::FailurePolicy& policy) {
            // This holder only reads, but it denies writing, and the load asks for write access:
            // here the holder's mode causes the refusal. In the next row the holder denies nothing
            // but has write access, and the load's own mode refuses it.
            files::LocationLoad load(files::directories().startupDirectory + "STORE.LOC", policy);
            load.finish();
        }},
        SharingCase{"location load", "STORE.LOC", kWriteDenyNone, true, [](platform::FailurePolicy& policy) {
            files::LocationLoad load(files::directories().startupDirectory + "STORE.LOC", policy);
            load.finish();
        }}),
    [](const ::testing::TestParamInfo<SharingCase>& info) {
        // The mode is part of the name because the location load rows share operation and file,
        // and test names must be unique. It is printed as a number: 0x41 gives "start-up
        // open_TERVA.EMP_65", which the loop turns into "start_up_open_TERVA_EMP_65".
        std::string name = std::string(info.param.operation) + "_" + info.param.heldFile + "_" +
                           std::to_string(info.param.holderMode);
        // GoogleTest accepts only letters, digits and underscores in these names. The cast is
        // needed because isalnum is undefined for a negative char.
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

}  // namespace
