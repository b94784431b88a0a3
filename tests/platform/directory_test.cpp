// Directory search with DOS masks, names whatever their case, current directory, environment.
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "platform/directory.h"
#include "platform/record_file.h"
#include "platform_fixture.h"

using namespace platform;

namespace {

// Fixture for the tests that search or look up names in a real temporary directory. A test fills
// dir_ and runs a search, then compares names() of the entries with inDirectoryOrder() of the
// expected names, so a result with the right files in another order fails too. The expected order
// is read from the directory at run time because the file system, not the test, decides it.
class Directories : public PlatformTest {
protected:
    std::vector<std::string> names(const std::vector<DirEntry>& entries) {
        std::vector<std::string> result;
        for (const DirEntry& entry : entries) result.push_back(entry.name);
        return result;
    }
    // The same names in the order the directory itself gives them.
    std::vector<std::string> inDirectoryOrder(std::vector<std::string> wanted) {
        // The outer loop runs over the directory and not over wanted, which is what gives the
        // order. A wanted name that is not on disk drops out of the expectation without a message.
        // The directory must not change between the search and this reading.
        std::vector<std::string> ordered;
        DIR* d = opendir(dir_.c_str());
        while (dirent* entry = readdir(d))
            if (std::find(wanted.begin(), wanted.end(), entry->d_name) != wanted.end()) ordered.push_back(entry->d_name);
        closedir(d);
        return ordered;
    }
};

}  // namespace

TEST(Masks, MatchAsDosDoesWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    const Case cases[] = {
        {"STORE.LOC", "*.LOC", true},     {"store.loc", "*.LOC", true},     {"Store.Loc", "*.loc", true},
        {"STORE.BAK", "*.LOC", false},    {"A.LOC.BAK", "*.LOC", false},    {"README", "*.*", true},
        {"TERVA.BUS", "*.*", true},       {"a.b.c", "*.*", true},           {"FOO", "FOO.*", true},
        {"FOO.TXT", "FOO.*", true},       {"FOOBAR", "FOO.*", false},       {"README", "*.", true},
        {"READ.ME", "*.", false},         {"STORE1.LOC", "STORE?.LOC", true}, {"STORE.LOC", "STORE?.LOC", true},
        {"STORE12.LOC", "STORE?.LOC", false}, {"A.LOC", "A??.LOC", true},   {"ABCD.LOC", "A??.LOC", false},
        {"TERVA.BU", "TERVA.???", true},  {"ac", "a?c", false},             {"abc", "a?c", true},
        {"abxbc", "a*b*c", true},         {"abxb", "a*b*c", false},         {"x", "*", true},
        {"terva.mac", "TERVA.MAC", true}, {"TERVA.MAC", "TERVA.MA", false}, {"", "*", false},
        {"abc", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesMask(c.name, c.mask), c.matches) << c.name << " against " << c.mask;
}

TEST_F(Directories, SearchFiltersByMaskAndAttributesInDirectoryOrder) {
    for (const char* name : {"b.LOC", "a.loc", "c.txt", "STORE.LOC", ".hidden.loc"}) writeBytes(name, {1, 2, 3});
    // This directory's name fits the mask, so only its attribute can keep it out of the plain
    // search.
    std::filesystem::create_directory(path("sub.loc"));
    std::filesystem::create_directory(path("other"));
    // The link's name fits the masks too, but its target does not exist; it is expected in none of
    // the results and has no identity.
    symlink("nowhere", path("dangling.loc").c_str());

    std::vector<DirEntry> files = searchDirectory(dir_, "*.LOC", 0);
    EXPECT_EQ(names(files), inDirectoryOrder({"b.LOC", "a.loc", "STORE.LOC"}));
    for (const DirEntry& entry : files) {
        EXPECT_EQ(entry.size, 3);
        EXPECT_EQ(entry.attributes, attr::Archive);
        // The file the entry is, as a look at its path finds it; each entry another one.
        EXPECT_EQ(fileIdentity(path(entry.name)), entry.identity) << entry.name;
        // Exactly one match, the entry itself, rules out an identity shared by several files.
        EXPECT_EQ(std::count_if(files.begin(), files.end(), [&](const DirEntry& e) { return e.identity == entry.identity; }), 1);
    }
    EXPECT_EQ(fileIdentity(path("dangling.loc")), std::nullopt);
    EXPECT_EQ(fileIdentity(path("missing.loc")), std::nullopt);
    // Asking for directories adds them to the plain files. The parent entry comes along although
    // ".." does not fit "*.loc".
    EXPECT_EQ(names(searchDirectory(dir_, "*.loc", attr::Directory)),
              inDirectoryOrder({"b.LOC", "a.loc", "STORE.LOC", "sub.loc", ".."}));
    // A leading dot makes a file hidden; the two directories stay out because only Hidden is asked
    // for.
    EXPECT_EQ(names(searchDirectory(dir_, "*.*", attr::Hidden)),
              inDirectoryOrder({"b.LOC", "a.loc", "c.txt", "STORE.LOC", ".hidden.loc"}));
    // Dropping the last character removes the closing slash of dir_, so both spellings of a
    // directory must work.
    std::vector<DirEntry> all = searchDirectory(dir_.substr(0, dir_.size() - 1), "*.*", attr::AnyFile);
    EXPECT_EQ(names(all), inDirectoryOrder({"b.LOC", "a.loc", "c.txt", "STORE.LOC", ".hidden.loc", "sub.loc", "other", ".."}));
    for (const DirEntry& entry : all) {
        if (entry.name == "other") {
            EXPECT_EQ(entry.attributes, attr::Directory);
        }
    }
    // Asking for volume labels alone gives nothing, not even the plain files; a missing directory
    // gives an empty list as well.
    EXPECT_TRUE(searchDirectory(dir_, "*.*", attr::VolumeLabel).empty());
    EXPECT_TRUE(searchDirectory(path("missing/"), "*.*", attr::AnyFile).empty());
}

TEST_F(Directories, TheRootHasNoParentEntry) {
    std::vector<std::string> found = names(searchDirectory("/", "*.*", attr::Directory));
    EXPECT_FALSE(found.empty());
    EXPECT_EQ(std::count(found.begin(), found.end(), ".."), 0);
    EXPECT_EQ(std::count(found.begin(), found.end(), "."), 0);
}

TEST_F(Directories, ExistingFilesAreFoundWhateverTheirCase) {
    writeBytes("terva.bus", {});
    // The pairs differing only in case need a case-sensitive file system, or the second write
    // would hit the first file.
    writeBytes("Terva.KEY", {});
    writeBytes("terva.key", {});
    writeBytes("TERVA.HOL", {});
    writeBytes("terva.hol", {});
    EXPECT_EQ(findFileAnyCase(dir_, "TERVA.BUS"), path("terva.bus"));
    EXPECT_EQ(findFileAnyCase(dir_, "TERVA.EMP"), path("TERVA.EMP"));  // a new file gets the given name
    // Capitals sort before small letters in byte order, so Terva.KEY comes before terva.key.
    EXPECT_EQ(findFileAnyCase(dir_, "TERVA.KEY"), path("Terva.KEY"));  // the smallest spelling
    EXPECT_EQ(findFileAnyCase(dir_, "terva.hol"), path("terva.hol"));  // an exact spelling first
    EXPECT_EQ(findFileAnyCase(dir_.substr(0, dir_.size() - 1), "TERVA.BUS"), path("terva.bus"));
    EXPECT_EQ(resolvePathAnyCase(path("TERVA.BUS")), path("terva.bus"));
    EXPECT_EQ(resolvePathAnyCase(path("NEW.LOC")), path("NEW.LOC"));
    EXPECT_EQ(resolvePathAnyCase(dir_), dir_);
}

TEST_F(Directories, BareNamesAndTheCurrentDirectory) {
    const std::string before = currentDirectory();
    ASSERT_EQ(before.back(), '/');
    ASSERT_EQ(chdir(dir_.c_str()), 0);
    writeBytes("store.loc", {});
    // The expected path is canonical because the temporary directory may itself be reached through
    // a link.
    EXPECT_EQ(currentDirectory(), std::filesystem::canonical(dir_).string() + "/");
    // A bare name comes back bare, with no directory put before it.
    EXPECT_EQ(resolvePathAnyCase("STORE.LOC"), "store.loc");
    EXPECT_EQ(resolvePathAnyCase("NEW.LOC"), "NEW.LOC");
    EXPECT_EQ(names(searchDirectory("", "*.LOC", 0)), std::vector<std::string>{"store.loc"});
    // The current directory belongs to the whole process, so it is put back for the tests that
    // follow.
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(currentDirectory(), before);
}

TEST(Environment, UnsetIsNothingAndSetIsItsText) {
    // Cleared first, so that a value inherited from the caller's environment cannot decide the
    // result.
    unsetenv("TERVA_PLATFORM_TEST");
    EXPECT_FALSE(getEnv("TERVA_PLATFORM_TEST").has_value());
    setenv("TERVA_PLATFORM_TEST", "/data/terva/", 1);
    EXPECT_EQ(getEnv("TERVA_PLATFORM_TEST"), "/data/terva/");
    unsetenv("TERVA_PLATFORM_TEST");
}
