#include <gtest/gtest.h>

#include <filesystem>

#include "files/business_file.h"
#include "files/store_fixture.h"
#include "platform/record_file.h"

namespace {

using namespace storetest;

records::BusinessRecord sampleBusiness() {
    records::BusinessRecord record;
    record.businessName = "Corner Cafe";
    record.colourTable = {0x17, 0x1E, 0x70, 0x30, 0x31, 0x1F, 0x34, 0x30,
                          0x4F, 0x1B, 0x70, 0x1F, 0x1E, 0x3F, 0x13, 0x1F};
    record.screenMode = 255;
    record.messageWindowPosition = {10, 18};
    record.listWindowPosition = {4, 22};
    record.formWindowPosition = {8, 14};
    record.preferenceWindowPosition = {6, 22};
    record.datePicture = "mm/dd/yy";
    record.defaultSort = 2;
    record.versionTag = {'2', '0', '0'};
    return record;
}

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
    policy.answer = [&holder](const platform::FileFailure&) { return holder.close() == platform::result::Ok; };
    ASSERT_EQ(files::readBusinessRecord(policy), files::BusinessReadStatus::Ok);
    ASSERT_EQ(policy.heard.size(), 1u);
    EXPECT_EQ(policy.heard[0].result, platform::kLocked);
    EXPECT_EQ(files::business(), sampleBusiness());
}

TEST_F(BusinessFileTest, AShortFileReadsAsFarAsItGoesWithAnotherVersionAndIsNotRewritten) {
    std::vector<uint8_t> bytes = asVector(records::encodeBusinessRecord(sampleBusiness()));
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
