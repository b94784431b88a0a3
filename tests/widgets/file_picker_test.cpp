/*
 * Checks the file picker in three layers: matching and splitting of masks, the directory listing,
 * and the picker window driven by typed keys. The window tests work on a small real directory tree
 * that the fixture builds for each test and removes afterwards. Since the keys are queued before
 * the picker runs, the number of Down keys in a test depends on the order of the listing: the way
 * up, then directories, then files. Adding a file to the tree can therefore shift the choices made
 * further down.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <fstream>

#include "widgets/file_picker.h"
#include "window_fixture.h"

using namespace kit;

namespace {

// All six values differ, so an entry drawn in the colour of another role fails the comparison.
constexpr PickColours kColours{0x17, 0x1B, 0x1E, 0x70, 0x1A, 0x1D};

// Reduces a listing to its names, so that contents and order are compared in one step.
std::vector<std::string> names(const std::vector<FileEntry>& entries) {
    std::vector<std::string> out;
    for (const FileEntry& e : entries) out.push_back(e.name);
    return out;
}

}  // namespace

TEST(Wildcards, DosMasksMatchWithoutRegardToCase) {
    struct Case {
        const char* name;
        const char* mask;
        bool matches;
    };
    // The less obvious rows: a name without a dot still matches "*.*" and "store.*", while "loc"
    // does not match "*.loc". A question mark needs exactly one character, so "store?.loc" refuses
    // "store.loc". A star may stand for nothing, so "*" matches even the empty name.
    const Case cases[] = {
        {"STORE.LOC", "*.loc", true},   {"store.loc", "*.LOC", true},  {"store.bak", "*.LOC", false},
        {"store", "*.*", true},         {"store.loc", "*.*", true},    {"store", "store.*", true},
        {"store1.loc", "store?.loc", true}, {"store.loc", "store?.loc", false}, {"a.b.loc", "*.loc", true},
        {"loc", "*.loc", false},        {"x.loc", "*", true},          {"abc", "a*c*", true},
        {"abd", "a*c", false},          {"TERVA.MAC", "*.MAC", true},  {"", "*", true},
    };
    for (const Case& c : cases) EXPECT_EQ(wildcardMatch(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

// The directory part keeps its final slash, so directory and name can simply be joined again.
// Backslashes become slashes, and a missing name part becomes "*.*".
TEST(Wildcards, MasksSplitIntoDirectoryAndName) {
    struct Case {
        const char* mask;
        const char* directory;
        const char* name;
    };
    const Case cases[] = {
        {"*.LOC", "", "*.LOC"},           {"data/*.LOC", "data/", "*.LOC"}, {"/a/b/x?.loc", "/a/b/", "x?.loc"},
        {"data/", "data/", "*.*"},        {"", "", "*.*"},                  {"data\\sub\\*.MAC", "data/sub/", "*.MAC"},
    };
    for (const Case& c : cases) {
        std::string directory, name;
        splitMask(c.mask, directory, name);
        EXPECT_EQ(directory, c.directory) << c.mask;
        EXPECT_EQ(name, c.name) << c.mask;
    }
}

class FilePickerTest : public WindowFixture {
protected:
    std::string dir;  // ends in '/'
    std::vector<std::string> notices;

    // Builds the tree: three files that match "*.LOC" in mixed case, one that does not, a hidden
    // one, a directory with one file and an empty directory.
    void SetUp() override {
        WindowFixture::SetUp();
        // A writable array, because mkdtemp replaces the X characters in place with the name it
        // made.
        char templ[] = "/tmp/terva_picker_XXXXXX";
        ASSERT_NE(mkdtemp(templ), nullptr);
        dir = std::string(templ) + "/";
        for (const char* f : {"a.LOC", "b.loc", "c.txt", ".hidden.loc", "Zed.Loc", "sub/d.LOC"}) {
            // The directory has to exist before the file in it is opened, since ofstream creates
            // no directories.
            if (std::string(f).rfind("sub/", 0) == 0) mkdir((dir + "sub").c_str(), 0755);
            std::ofstream(dir + f) << "x";
        }
        mkdir((dir + "emptydir").c_str(), 0755);
        // Remembered because the test of relative masks changes the working directory of the whole
        // process.
        char cwd[PATH_MAX];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        startDir = cwd;
    }

    void TearDown() override {
        // Goes back first, so that the process is not standing inside the tree when it is removed.
        ASSERT_EQ(chdir(startDir.c_str()), 0);
        std::string command = "rm -rf '" + dir + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        WindowFixture::TearDown();
    }

    // A one-column window whose frame starts at row 11, column 20. The directory callback writes
    // to this fixture's notices, so the spec must not be used after the fixture is gone.
    FilePickerSpec specFor(std::string mask, uint8_t attributes = fileattr::Directory) {
        FilePickerSpec setup;
        setup.mask = std::move(mask);
        setup.attributes = attributes;
        setup.left = 20;
        setup.top = 11;
        setup.bottom = 21;
        setup.columns = 1;
        setup.colours = kColours;
        setup.onDirectoryChange = [this](const std::string& d) { notices.push_back(d); };
        return setup;
    }

private:
    std::string startDir;
};

// Directories are listed whatever the mask says, and ".." is not counted among the two
// subdirectories. Names sort without regard to case: by character code "Zed.Loc" would come before
// "a.LOC".
TEST_F(FilePickerTest, ListingHasTheWayUpThenDirectoriesThenMatchingFiles) {
    DirectoryListing listing = listDirectory(dir, "*.LOC", fileattr::Directory);
    EXPECT_EQ(listing.result, pickfile::Done);
    EXPECT_EQ(names(listing.entries), (std::vector<std::string>{"..", "emptydir", "sub", "a.LOC", "b.loc", "Zed.Loc"}));
    EXPECT_EQ(listing.files, 3);
    EXPECT_EQ(listing.subdirectories, 2);
    EXPECT_TRUE(listing.entries[0].directory);
    EXPECT_FALSE(listing.entries[3].directory);

    EXPECT_EQ(names(listDirectory(dir, "*.LOC", 0).entries), (std::vector<std::string>{"a.LOC", "b.loc", "Zed.Loc"}));
    // The hidden attribute adds hidden files to the ordinary ones; it does not select them alone.
    EXPECT_EQ(names(listDirectory(dir, "*.loc", fileattr::Hidden).entries),
              (std::vector<std::string>{".hidden.loc", "a.LOC", "b.loc", "Zed.Loc"}));
    const DirectoryListing root = listDirectory("/", "no-such-name", fileattr::Directory);
    EXPECT_TRUE(root.entries.empty() || root.entries.front().name != "..") << "the root has no way up";
    EXPECT_EQ(listDirectory(dir + "nothere/", "*.*", 0).result, pickfile::PathNotFound);
    // A path that exists but is a file gets the same answer as a missing one.
    EXPECT_EQ(listDirectory(dir + "a.LOC/", "*.*", 0).result, pickfile::PathNotFound);
}

TEST_F(FilePickerTest, AnswersPathNotFoundAndNoMatchingFiles) {
    FilePickResult r = pickFileFromDirectory(specFor(dir + "nothere/*.LOC"));
    EXPECT_EQ(r.result, pickfile::PathNotFound);
    EXPECT_EQ(r.path, "");
    r = pickFileFromDirectory(specFor(dir + "*.xyz", 0));
    EXPECT_EQ(r.result, pickfile::NoMatchingFiles);
    // Directories only count as something to pick when there are subdirectories to go to.
    r = pickFileFromDirectory(specFor(dir + "emptydir/*.LOC"));
    EXPECT_EQ(r.result, pickfile::NoMatchingFiles);
    // With nothing to pick no window is left open and no directory change is reported.
    EXPECT_EQ(windows().count(), 0);
    EXPECT_TRUE(notices.empty());
}

// The list is "..", emptydir, sub, a.LOC, b.loc, Zed.Loc, so two Downs reach sub. Each newly
// entered directory starts on its first entry: Enter alone takes ".." inside sub, and back in the
// parent three Downs are needed for a.LOC.
TEST_F(FilePickerTest, ChoosingADirectoryGoesIntoItAndDotDotComesBack) {
    // Into "sub", back up through "..", then down to "a.LOC".
    type({key::Down, key::Down, key::Enter, key::Enter, key::Down, key::Down, key::Down, key::Enter});
    const auto original = snapshot();
    FilePickResult r = pickFileFromDirectory(specFor(dir + "*.LOC"));
    EXPECT_EQ(r.result, pickfile::Done);
    // Going down and up again leaves a plain path, with no "sub/../" in it.
    EXPECT_EQ(r.path, dir + "a.LOC");
    EXPECT_EQ(notices, (std::vector<std::string>{dir, dir + "sub/", dir}));
    EXPECT_EQ(snapshot(), original);

    notices.clear();
    type({key::Down, key::Down, key::Enter, key::Down, key::Enter});
    r = pickFileFromDirectory(specFor(dir + "*.LOC"));
    EXPECT_EQ(r.result, pickfile::Done);
    EXPECT_EQ(r.path, dir + "sub/d.LOC");
    EXPECT_EQ(notices.back(), dir + "sub/");
}

// The result is Done here too, so a caller has to look for an empty path to tell a cancelled pick
// from a choice.
TEST_F(FilePickerTest, EscAnswersDoneWithAnEmptyPath) {
    type({key::Down, key::Esc});
    FilePickResult r = pickFileFromDirectory(specFor(dir + "*.LOC"));
    EXPECT_EQ(r.result, pickfile::Done);
    EXPECT_EQ(r.path, "");
    EXPECT_EQ(windows().count(), 0);
}

// An empty directory part stands for the working directory. Choosing ".." there turns it into
// "../", not into an absolute path.
TEST_F(FilePickerTest, RelativeMasksStayRelative) {
    ASSERT_EQ(chdir((dir + "sub").c_str()), 0);
    // "..", "d.LOC" here; up into the parent, where a.LOC is the fourth entry.
    type({key::Enter, key::Down, key::Down, key::Down, key::Enter});
    FilePickResult r = pickFileFromDirectory(specFor("*.LOC"));
    EXPECT_EQ(r.result, pickfile::Done);
    EXPECT_EQ(r.path, "../a.LOC");
    EXPECT_EQ(notices, (std::vector<std::string>{"", "../"}));
}

// The mask has neither a wildcard nor a final slash. Split alone it would give sub as the name to
// match; because it is a directory, its contents are listed instead.
TEST_F(FilePickerTest, AMaskThatNamesADirectoryListsIt) {
    type({key::Down, key::Enter});
    FilePickResult r = pickFileFromDirectory(specFor(dir + "sub"));
    EXPECT_EQ(r.path, dir + "sub/d.LOC");
}

TEST_F(FilePickerTest, EntriesShowDirectoriesMarkedAndTheItemRoutinesTexts) {
    FilePickerSpec setup = specFor(dir + "*.LOC");
    setup.columns = 2;
    onCheck([&] {
        // Two columns of 11 ("emptydir/" and a blank each side): "..", "emptydir/" on the
        // first row, "sub/", "a.LOC" on the second.
        const Window* w = topWindow();
        // These checks run while the picker waits for a key, so its window must be on top. The
        // frame is in column 20 and the first cell in 21 to 31, with its text from 22; the second
        // cell starts at 32, with its text from 33.
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->left(), 20);
        EXPECT_EQ(w->top(), 11);
        EXPECT_EQ(screen().rowText(12, 22, 2), "..");
        EXPECT_EQ(screen().rowText(13, 22, 4), "sub/");
        EXPECT_EQ(screen().get(13, 22).attr, kColours.marked);
        EXPECT_EQ(screen().rowText(12, 33, 9), "emptydir/");
        EXPECT_EQ(screen().rowText(13, 33, 5), "a.LOC");
        EXPECT_EQ(screen().get(13, 33).attr, kColours.body);
        EXPECT_EQ(screen().get(12, 21).attr, kColours.highlight);
        EXPECT_NE(screen().rowText(11).find(dir), std::string::npos) << "the directory is the header";
    });
    type({kCheck, key::Esc});
    pickFileFromDirectory(setup);

    std::vector<int> asked;
    setup.columns = 1;
    setup.entryWidth = 39;
    // A header of its own takes the top line, and the directory moves to the bottom frame line.
    setup.header = " Locations ";
    setup.formatEntry = [&](const FileEntry& entry, int index) {
        asked.push_back(index);
        return (entry.directory ? "DIR " : "FILE ") + entry.name;
    };
    onCheck([&] {
        EXPECT_EQ(screen().rowText(12, 22, 6), "DIR ..");
        EXPECT_EQ(screen().rowText(15, 22, 10), "FILE a.LOC");
        EXPECT_NE(screen().rowText(11).find(" Locations "), std::string::npos);
        EXPECT_NE(screen().rowText(topWindow()->bottom()).find(dir), std::string::npos) << "the directory is below";
    });
    // Four Downs lead from index 0 to index 4, b.loc. The moves must not ask for texts again, so
    // six entries give six calls.
    type({kCheck, key::Down, key::Down, key::Down, key::Down, key::Enter});
    FilePickResult r = pickFileFromDirectory(setup);
    EXPECT_EQ(r.path, dir + "b.loc");
    EXPECT_EQ(asked.size(), 6u) << "every entry's text is asked for once";
}
