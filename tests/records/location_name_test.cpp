/*
 * Checks the rules for location file names: which file holds the next or previous week, and how a
 * typed name becomes a full path. Weeks of one location differ by a digit at the end of the name,
 * so the week tests need only path strings. Completion also looks for files that exist, so those
 * tests run in a temporary directory which the fixture creates and removes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "records/location_name.h"

namespace {

using records::WeekSwitchRefusal;

// The name without a digit is the first week, followed by 0 to 9: STORE, STORE0, up to STORE9. A
// name that already has eight characters is refused in both directions, even when it ends in a
// digit as ABCDEFG0 does. That refusal wins over FirstWeek, as ABCDEFGH with previous shows.
TEST(LocationNames, WeekSwitchTargets) {
    struct Case {
        const char* path;
        bool next;
        WeekSwitchRefusal refusal;
        const char* name;
    };
    const Case cases[] = {
        {"/s/STORE.LOC", true, WeekSwitchRefusal::None, "STORE0"},
        {"/s/STORE.LOC", false, WeekSwitchRefusal::FirstWeek, ""},
        {"/s/STORE0.LOC", false, WeekSwitchRefusal::None, "STORE"},
        {"/s/STORE0.LOC", true, WeekSwitchRefusal::None, "STORE1"},
        {"/s/STORE8.LOC", true, WeekSwitchRefusal::None, "STORE9"},
        {"/s/STORE9.LOC", true, WeekSwitchRefusal::NoMoreWeeks, ""},
        {"/s/STORE9.LOC", false, WeekSwitchRefusal::None, "STORE8"},
        {"/s/ABCDEFG.LOC", true, WeekSwitchRefusal::None, "ABCDEFG0"},
        {"/s/ABCDEFG0.LOC", true, WeekSwitchRefusal::NameTooLong, ""},
        {"/s/ABCDEFG0.LOC", false, WeekSwitchRefusal::NameTooLong, ""},
        {"/s/ABCDEFGH.LOC", true, WeekSwitchRefusal::NameTooLong, ""},
        {"/s/ABCDEFGH.LOC", false, WeekSwitchRefusal::NameTooLong, ""},
        {"/plans/Shop3.LOC", true, WeekSwitchRefusal::None, "Shop4"},
    };
    for (const Case& c : cases) {
        const records::WeekSwitchTarget target = records::weekSwitchTarget(c.path, c.next);
        EXPECT_EQ(target.refusal, c.refusal) << c.path << (c.next ? " next" : " previous");
        EXPECT_EQ(target.name, c.name) << c.path << (c.next ? " next" : " previous");
    }
    // -1 marks the name without a digit, which keeps it apart from week 0.
    EXPECT_EQ(records::weekNumberOf("/s/STORE.LOC"), -1);
    EXPECT_EQ(records::weekNumberOf("/s/STORE7.LOC"), 7);
    EXPECT_EQ(records::refusalMessage(WeekSwitchRefusal::FirstWeek), "This is the first week........Press <Esc>");
    EXPECT_EQ(records::refusalMessage(WeekSwitchRefusal::NoMoreWeeks), "Cannot add any more weeks.....Press <Esc>");
    EXPECT_EQ(records::refusalMessage(WeekSwitchRefusal::NameTooLong), "Filename too long...........Press <Esc>");
}

class NameCompletion : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        // mkdtemp writes the unique name over the X characters, so this must be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/terva-names-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        // The closing slash is needed because the tests and touch append file names directly.
        dir = std::string(pattern) + "/";
        std::filesystem::create_directory(dir + "plans");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void touch(const std::string& name) { std::ofstream(dir + name).put('x'); }
};

TEST_F(NameCompletion, BareNamesGoToTheStartUpDirectoryUpperCased) {
    EXPECT_EQ(records::completeLocationName("store", dir), dir + "STORE.LOC");
    EXPECT_EQ(records::completeLocationName("store.txt", dir), dir + "STORE.LOC");
    // Created only after the checks above. From here on the spelling on disk wins over the
    // upper-case name that would otherwise be built.
    touch("shop.loc");
    EXPECT_EQ(records::completeLocationName("SHOP", dir), dir + "shop.loc");  // found whatever its case
    EXPECT_EQ(records::backupPathOf(dir + "STORE.LOC"), dir + "STORE.BAK");
}

TEST_F(NameCompletion, NamesWithADirectoryKeepItAndBackslashesAreSlashes) {
    // The start-up directory is ignored once the typed name has its own. Only the file name is put
    // in upper case; plans stays as typed.
    EXPECT_EQ(records::completeLocationName(dir + "plans/store.txt", "/elsewhere/"), dir + "plans/STORE.LOC");
    std::string typed = dir + "plans\\STORE";
    EXPECT_EQ(records::completeLocationName(typed, "/elsewhere/"), dir + "plans/STORE.LOC");
    touch("plans/Mixed.Loc");
    EXPECT_EQ(records::completeLocationName(dir + "plans/MIXED", "/elsewhere/"), dir + "plans/Mixed.Loc");
    EXPECT_EQ(records::backupPathOf(dir + "plans/STORE.LOC"), dir + "plans/STORE.BAK");
}

}  // namespace
