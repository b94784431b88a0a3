/*
 * Runs the reading and saving of the business record against real files. A test puts encoded bytes
 * in TERVA.BUS, calls the read or the save with the fixture's policy, and then checks the status,
 * the record held by files::business() or the bytes left on disk. The policy takes the place of a
 * person at the screen: it keeps the failures it hears in policy.heard, and policy.answer, where a
 * test sets it, decides whether the operation is tried again.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "files/business_file.h"
#include "files/store_fixture.h"
#include "platform/record_file.h"
#include "support/sample_business.h"

namespace {

using namespace storetest;

using test_support::sampleBusiness;

class BusinessFileTest : public StoreFixture {
protected:
    void writeBusiness(const records::BusinessRecord& record) {
        writeBytes(file("TERVA.BUS"), asVector(records::encodeBusinessRecord(record)));
    }
};

TEST_F(BusinessFileTest, AMissingFileCannotBeRead) {
    EXPECT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::CannotOpen);
}

TEST_F(BusinessFileTest, TheRecordIsReadWhateverTheNameCase) {
    writeBytes(file("terva.bus"), asVector(records::encodeBusinessRecord(sampleBusiness())));
    ASSERT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::Ok);
    EXPECT_EQ(files::business(), sampleBusiness());
    EXPECT_TRUE(records::hasCurrentVersion(files::business()));
}

TEST_F(BusinessFileTest, AFileAnotherCopyHoldsIsWaitedForNotTakenAsMissing) {
    writeBusiness(sampleBusiness());
    platform::RecordFile holder;
    ASSERT_EQ(holder.open(file("TERVA.BUS").string(), 1024, platform::kWriteDenyAll), 0);
    // Closing the holder inside the answer frees the file, and returning true asks for another
    // attempt. The single entry in policy.heard then shows that the second open succeeded.
    policy.answer = [&holder](const platform::FileFailure&) { return holder.close() == platform::result::Ok; };
    ASSERT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::Ok);
    ASSERT_EQ(policy.heard.size(), 1u);
    EXPECT_EQ(policy.heard[0].result, platform::kLocked);
    EXPECT_EQ(files::business(), sampleBusiness());
}

TEST_F(BusinessFileTest, AShortFileReadsAsFarAsItGoesWithAnotherVersionAndIsNotRewritten) {
    std::vector<uint8_t> bytes = asVector(records::encodeBusinessRecord(sampleBusiness()));
    // The cut at 500 bytes falls after businessName and before outputDevice, so one read shows
    // both a kept field and a missing one.
    bytes.resize(500);
    writeBytes(file("TERVA.BUS"), bytes);
    ASSERT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::Ok);
    EXPECT_EQ(files::business().businessName, "Corner Cafe");
    EXPECT_EQ(files::business().outputDevice, 0);  // beyond the end: zeros
    EXPECT_FALSE(records::hasCurrentVersion(files::business()));  // the start-up's check names it
    EXPECT_EQ(readBytes(file("TERVA.BUS")), bytes);
}

TEST_F(BusinessFileTest, ASaveThePolicyGivesUpOnLeavesTheRecordInMemoryAndOnDiskUnchanged) {
    writeBusiness(sampleBusiness());
    ASSERT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::Ok);
    const std::vector<uint8_t> onDisk = readBytes(file("TERVA.BUS"));
    platform::RecordFile holder;
    ASSERT_EQ(holder.open(file("TERVA.BUS").string(), 1024, platform::kReadWriteDenyAll), 0);
    // The change is made to a copy, so files::business() differs from the sample only if the save
    // stores the new record although its write failed.
    records::BusinessRecord renamed = files::business();
    renamed.businessName = "Renamed";
    EXPECT_THROW(files::saveBusinessRecord(renamed, policy), platform::GivenUp);
    ASSERT_EQ(policy.heard.size(), 1u);
    EXPECT_EQ(policy.heard[0].result, platform::kLocked);
    EXPECT_TRUE(policy.heard[0].attributesResettable);
    EXPECT_EQ(files::business(), sampleBusiness());
    holder.close();
    EXPECT_EQ(readBytes(file("TERVA.BUS")), onDisk);
}

}  // namespace
