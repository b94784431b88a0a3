/*
 * Checks the holiday list that files::loadHolidays fills from TERVA.HOL, a file of two-byte keys,
 * and that files::isHoliday consults for a weekday number and the date of the week's Monday. The
 * list is program-wide and a load does nothing while it holds holidays, so a test that loads a
 * second file must call files::freeHolidays first. Other tests cover odd, empty, missing,
 * oversized and locked files.
 */
#include <gtest/gtest.h>

#include "files/store_fixture.h"
#include "records/holiday_record.h"
#include "timeutil/dates.h"
#include "files/holidays.h"
#include "platform/record_file.h"

namespace {

using namespace storetest;

class HolidaysTest : public StoreFixture {
protected:
    void writeKeys(const std::vector<records::HolidayKey>& keys, std::size_t extraBytes = 0) {
        std::vector<uint8_t> bytes = records::encodeHolidayFile(keys);
        bytes.insert(bytes.end(), extraBytes, 0x66);
        writeBytes(file("TERVA.HOL"), bytes);
    }
};

TEST_F(HolidaysTest, Key358MakesTwentyFifthDecemberAHolidayInAnyYear) {
    // A key counts the days before the date in a year of 365 days: 25 December has 358 before it.
    // The same key serves the leap year 2024, so 29 February is left out of the count.
    writeKeys({358});
    files::loadHolidays(policy);
    // Day 1 is the Monday itself, so day 3 of the week of 23 December is the 25th.
    const uint16_t monday2024 = timeutil::dateFromParts(2024, 12, 23);
    EXPECT_TRUE(files::isHoliday(3, monday2024));
    EXPECT_FALSE(files::isHoliday(7, monday2024));  // 29 December
    EXPECT_TRUE(files::isHoliday(5, timeutil::dateFromParts(2026, 12, 21)));
    EXPECT_FALSE(files::isHoliday(4, timeutil::dateFromParts(2026, 12, 21)));
    files::freeHolidays();
    EXPECT_FALSE(files::isHoliday(3, monday2024));
}

TEST_F(HolidaysTest, TwentyNinthFebruaryOnlyWithKey65535AndANoDateWeekHitsIt) {
    const uint16_t monday = timeutil::dateFromParts(2028, 2, 28);  // 29 February is day 2
    // January and February have 31 + 28 = 59 days, so 1 March is key 59 even in the leap year
    // 2028.
    writeKeys({59});  // 1 March
    files::loadHolidays(policy);
    EXPECT_FALSE(files::isHoliday(2, monday));
    EXPECT_TRUE(files::isHoliday(3, monday));
    // Without this the next load would keep key 59 and never read the new file.
    files::freeHolidays();

    writeKeys({65535});
    files::loadHolidays(policy);
    EXPECT_TRUE(files::isHoliday(2, monday));
    EXPECT_FALSE(files::isHoliday(3, monday));
    for (int day = 1; day <= 7; ++day) EXPECT_TRUE(files::isHoliday(day, timeutil::kNoDate)) << day;
}

TEST_F(HolidaysTest, AnOddLastByteIsNoHolidayAndKeysStayInFileOrder) {
    // The repeated 358 and the 0 between them show that the list is neither sorted nor freed of
    // duplicates.
    writeKeys({358, 0, 358}, 1);
    files::loadHolidays(policy);
    EXPECT_EQ(files::holidayList(), (std::vector<records::HolidayKey>{358, 0, 358}));
    // A second load while the list holds holidays reads nothing.
    writeKeys({100});
    files::loadHolidays(policy);
    EXPECT_EQ(files::holidayList().size(), 3u);
}

TEST_F(HolidaysTest, AnEmptyFileIsLoadedAndAMissingOneCannotBeOpened) {
    writeKeys({});
    EXPECT_EQ(files::loadHolidays(policy), files::HolidayLoad::Loaded);
    EXPECT_TRUE(files::holidayList().empty());

    std::filesystem::remove(file("TERVA.HOL"));
    EXPECT_EQ(files::loadHolidays(policy), files::HolidayLoad::CannotOpen);
    EXPECT_FALSE(files::isHoliday(1, timeutil::dateFromParts(2026, 12, 21)));
}

TEST_F(HolidaysTest, AFileFarLargerThanAnyHolidayFileIsNamedAndNotRead) {
    // 3 GB of nothing (sparse: no disk), and a file one record past the largest there can be.
    for (uintmax_t size : {uintmax_t{3} << 30, uintmax_t{records::kLargestHolidayFileBytes + 2}}) {
        SCOPED_TRACE(size);
        // The file begins with a valid key, so an empty list afterwards proves that nothing was
        // taken from it, not even its sound start.
        writeKeys({358});
        std::filesystem::resize_file(file("TERVA.HOL"), size);
        EXPECT_EQ(files::loadHolidays(policy), files::HolidayLoad::Damaged);
        EXPECT_TRUE(files::holidayList().empty());
    }
    // The largest a holiday file can be is read whole, in file order.
    std::vector<records::HolidayKey> many(records::kLargestHolidayFileBytes / records::kHolidayRecordSize, 0);
    // The only key that is not zero stands at the very end, so a read that stopped early would be
    // noticed.
    many.back() = 358;
    writeKeys(many);
    files::loadHolidays(policy);
    EXPECT_EQ(files::holidayList(), many);
}

TEST_F(HolidaysTest, ALockedFileGoesToThePolicyAndIsTriedAgain) {
    writeKeys({358});
    platform::RecordFile holder;
    ASSERT_EQ(holder.open(file("TERVA.HOL").string(), 2, platform::kReadWriteDenyAll), 0);
    // The other program lets go while the policy waits.
    policy.answer = [&holder](const platform::FileFailure&) { return holder.close() == platform::result::Ok; };
    EXPECT_EQ(files::loadHolidays(policy), files::HolidayLoad::Loaded);
    ASSERT_EQ(policy.heard.size(), 1u);
    EXPECT_EQ(policy.heard[0].result, platform::kLocked);
    EXPECT_EQ(policy.heard[0].path, file("TERVA.HOL").string());
    EXPECT_EQ(files::holidayList(), (std::vector<records::HolidayKey>{358}));
}

}  // namespace
