// The screens' load of the holiday list: a file that could not be read is said in the
// program's words, and the work goes on with no holidays.
#include <gtest/gtest.h>

#include <filesystem>

#include "files/files_fixture.h"
#include "files/holidays.h"
#include "records/holiday_record.h"
#include "schedule/holiday_list.h"

namespace {

using namespace filestest;

class HolidayListTest : public FilesFixture {};

TEST_F(HolidayListTest, AFileThatCannotBeReadIsSaidAndLeavesNoHolidays) {
    struct Case {
        const char* name;
        void (*damage)(const std::filesystem::path& path);
        const char* message;  // empty: none
    };
    const Case cases[] = {
        {"whole", [](const std::filesystem::path&) {}, ""},
        {"missing", [](const std::filesystem::path& path) { std::filesystem::remove(path); },
         "Cannot open holiday file....Press <Esc>"},
        {"far too large",
         [](const std::filesystem::path& path) { std::filesystem::resize_file(path, records::kLargestHolidayFileBytes + 2); },
         "Holiday file is damaged.....Press <Esc>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        snapshots.clear();
        writeBytes(file("TERVA.HOL"), records::encodeHolidayFile(std::vector<records::HolidayKey>{358}));
        c.damage(file("TERVA.HOL"));
        const bool says = *c.message != '\0';
        if (says) type({kSnapshot, kit::key::Esc});
        {
            schedule::HolidaysLoaded holidays;
            EXPECT_EQ(anySnapshotContains(c.message), says);
            EXPECT_EQ(files::holidayList().empty(), says);
        }
        EXPECT_TRUE(files::holidayList().empty()) << "freed at the end";
        EXPECT_EQ(kit::topWindow(), nullptr);
    }
}

}  // namespace
