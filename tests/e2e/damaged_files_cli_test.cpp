// The command-line modes of the real binary on data files that are damaged, cut short, far too
// large (sparse, so they cost no disk) or no files at all: each is named on standard error with
// status 3, and the run stays small in memory whatever the file's size.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "records/employee_record.h"
#include "records/location_record.h"
#include "support/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using test_support::readBytes;
using test_support::writeBytes;

// The child in run changes directory before execv, which does no PATH search, so this path has to
// be absolute to be found from the test's own directory.
const std::string kBinary = std::string(TERVA_BINARY_DIR) + "/tervalonplan";
// Far above what the program needs for the demo data, far below any file read whole. Built
// with AddressSanitizer the program starts at about 68 MB (its shadow memory) before it reads
// a byte.
#if defined(__SANITIZE_ADDRESS__)
constexpr long kMemoryBoundKb = 256 * 1024;
#else
// In kilobytes, the unit in which Linux reports ru_maxrss. The sanitizer's 68 MB at the start
// would already exceed these 64 MB, hence the separate bound above.
constexpr long kMemoryBoundKb = 64 * 1024;
#endif
// Shifted as uintmax_t because 3 << 30 is 3221225472, more than a 32-bit int holds.
constexpr uintmax_t kThreeGb = uintmax_t{3} << 30;

// What one run of the program left behind. The status stays -1 if the child could not be started
// or waited for, or if a signal ended it, so it can never pass for an expected 0 or 3.
struct Outcome {
    int status = -1;
    std::string out, err;
    long maxRssKb = 0;  // of this child alone
    // The newline that ends the text adds no empty line, so one message gives exactly one entry
    // and no output gives none. A blank line between messages does count.
    std::vector<std::string> errLines() const {
        std::vector<std::string> lines;
        std::istringstream text(err);
        for (std::string line; std::getline(text, line);) lines.push_back(line);
        return lines;
    }
};

// A file that is missing or empty gives an empty string, not an error.
std::string fileText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Starts the program by fork and execv instead of through a shell, so that arguments need no
// quoting and wait4 measures the program's own process. Both output streams go to files in dir,
// which each run truncates, and are read back only after the child has ended.
Outcome run(const std::vector<std::string>& arguments, const fs::path& dir) {
    const fs::path outPath = dir / "stdout.txt", errPath = dir / "stderr.txt";
    pid_t child = fork();
    // The child leaves only through execv or _exit. A plain return or exit would run the test
    // program's own cleanup a second time and could write its buffered output twice. The codes 120
    // to 122 tell a failed preparation from the statuses 0 and 3 the tests expect.
    if (child == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        setenv("TERVA", dir.c_str(), 1);
        int in = open("/dev/null", O_RDONLY);
        int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0) _exit(121);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        // execv takes pointers to non-const characters but does not change them. They point into
        // kBinary and arguments, which outlive the call, and the list must end with a null
        // pointer.
        std::vector<char*> argv{const_cast<char*>(kBinary.c_str())};
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(kBinary.c_str(), argv.data());
        // Reached only if execv failed, since on success it does not return.
        _exit(122);
    }
    Outcome result;
    int status = 0;
    rusage usage{};
    // The test for a failed fork must come first: wait4 with -1 would wait for whichever child
    // ends next. The usage it fills in belongs to this child, whereas a sum over all children
    // would keep the highest peak of earlier runs.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) return result;
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.maxRssKb = usage.ru_maxrss;
    result.out = fileText(outPath);
    result.err = fileText(errPath);
    return result;
}

class DamagedFilesCli : public ::testing::Test {
protected:
    // mkdtemp serves to find an unused name; the empty directory is removed again so that
    // --make-demo creates it itself. If that fails, the assertion keeps the test body from
    // running, while TearDown still does.
    void SetUp() override {
        char pattern[] = "/tmp/terva-damaged-XXXXXX";
        dir = mkdtemp(pattern);
        fs::remove(dir);
        ASSERT_EQ(std::system(("'" + kBinary + "' --make-demo '" + dir.string() + "' >/dev/null").c_str()), 0);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The size is unsigned, so bytes must not exceed the file's size, or the difference wraps to a
// huge number.
void cutBy(const fs::path& path, uintmax_t bytes) { fs::resize_file(path, fs::file_size(path) - bytes); }
// The added bytes read as zeros, and on file systems with sparse files they take no disk space. A
// size below the present one would cut the file instead.
void growTo(const fs::path& path, uintmax_t size) { fs::resize_file(path, size); }

// Each case starts from sound copies, applies one damage and runs the modes on it. Every run must
// end with status 3, a single line on standard error that names the damage, almost nothing on
// standard output and a bounded peak of memory.
TEST_F(DamagedFilesCli, EachDamageIsOneLineWithStatusThreeInLittleMemory) {
    constexpr size_t kEmp = records::kEmployeeRecordSize;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
        std::string expected;  // in the one line on standard error
        // False leaves the export out for this case: it would not notice the damage and so could
        // not end with status 3.
        bool exportReadsIt;    // the export reads no holidays
    };
    // The sizes in the messages follow from a sound location of 8216 bytes: 100 KB more makes 8216
    // + 102400 = 110616, and 16 bytes less makes 8200.
    const std::vector<Case> cases = {
        {"business file 3 GB", [](const fs::path& d) { growTo(d / "TERVA.BUS", kThreeGb); }, "TERVA.BUS: damaged", true},
        {"business file with a byte more",
         [](const fs::path& d) { growTo(d / "TERVA.BUS", 1025); }, "TERVA.BUS: damaged: 1025 bytes", true},
        {"location 100 KB appended",
         [](const fs::path& d) { growTo(d / "STORE.LOC", 8216 + 100 * 1024); }, "STORE.LOC: damaged: 110616 bytes", true},
        {"location 3 GB", [](const fs::path& d) { growTo(d / "STORE.LOC", kThreeGb); }, "STORE.LOC: damaged", true},
        {"location cut short", [](const fs::path& d) { cutBy(d / "STORE.LOC", 16); }, "STORE.LOC: damaged: 8200 bytes", true},
        {"location of the right size holding a job number the program never writes",
         [](const fs::path& d) {
             // Decoding and encoding again keeps the file's size right, so only a check of the
             // contents can find the damage. 31 is the first number above the limit of 30.
             std::vector<uint8_t> bytes = readBytes(d / "STORE.LOC");
             records::LocationRecord location = records::decodeLocationRecord(bytes);
             location.line(1).jobNumber = 31;
             const records::LocationBytes damaged = records::encodeLocationRecord(location);
             writeBytes(d / "STORE.LOC", std::vector<uint8_t>(damaged.begin(), damaged.end()));
         },
         "STORE.LOC: damaged: a job number above 30", true},
        {"key file 3 GB", [](const fs::path& d) { growTo(d / "TERVA.KEY", kThreeGb); }, "TERVA.KEY: damaged", true},
        {"key and employee files grown with zeros to 2 million records each",
         [](const fs::path& d) {
             // Both files grow to the same number of records, so their counts still agree and the
             // keys themselves must be checked. The demo has 12 employees, keys 0 to 11, so the
             // first key of zeros is key 12. Reading should stop there, long before the two
             // millionth.
             constexpr uintmax_t kRecords = 2'000'000;
             growTo(d / "TERVA.KEY", kRecords * records::kKeyRecordSize);
             growTo(d / "TERVA.EMP", kRecords * kEmp);
         },
         "TERVA.KEY: damaged: key 12 holds code 0", true},
        {"key file cut inside a key", [](const fs::path& d) { cutBy(d / "TERVA.KEY", 7); }, "TERVA.KEY: damaged", true},
        {"key file of garbage",
         [](const fs::path& d) {
             std::vector<uint8_t> bytes = readBytes(d / "TERVA.KEY");
             // The fixed seed gives the same garbage in every run, so the first key is always
             // wrong in the same way.
             std::mt19937 random(17);
             for (uint8_t& byte : bytes) byte = static_cast<uint8_t>(random());
             writeBytes(d / "TERVA.KEY", bytes);
         },
         "TERVA.KEY: damaged: key 0", true},
        {"key naming a record the employee file lacks",
         [](const fs::path& d) {
             std::vector<uint8_t> bytes = readBytes(d / "TERVA.KEY");
             // A key takes 60 bytes, so byte 40 belongs to key 0, the key the message names. The
             // demo's records are numbered 0 to 11.
             bytes[40] = 0x40;  // record number 64 of a dozen
             writeBytes(d / "TERVA.KEY", bytes);
         },
         "TERVA.KEY: damaged: key 0 holds employee record 64", true},
        {"employee file cut inside a record", [](const fs::path& d) { cutBy(d / "TERVA.EMP", 100); }, "TERVA.EMP: damaged", true},
        {"employee file a record short", [](const fs::path& d) { cutBy(d / "TERVA.EMP", kEmp); }, "keys for", true},
        {"employee file of another version",
         [](const fs::path& d) {
             std::vector<uint8_t> bytes = readBytes(d / "TERVA.EMP");
             // Only whole records are touched, and each of them gets the changed tag, so it does
             // not matter which record is read first.
             for (size_t at = 0; at + kEmp <= bytes.size(); at += kEmp) bytes[at + records::kEmployeeVersionTagOffset + 3] = 'D';
             writeBytes(d / "TERVA.EMP", bytes);
         },
         "TERVA.EMP: incompatible file version", true},
        {"employee file of another version, the keys after the demo's of zeros: the first key with anything wrong is named",
         [](const fs::path& d) {
             std::vector<uint8_t> bytes = readBytes(d / "TERVA.EMP");
             for (size_t at = 0; at + kEmp <= bytes.size(); at += kEmp) bytes[at + records::kEmployeeVersionTagOffset + 3] = 'D';
             // The 100 added records are zeros, and the key file grows by 100 keys to match, so
             // the counts agree. Keys 12 to 111 are damaged too, but the message must name the
             // wrong version, which is met earlier.
             bytes.resize(bytes.size() + 100 * kEmp);
             writeBytes(d / "TERVA.EMP", bytes);
             growTo(d / "TERVA.KEY", fs::file_size(d / "TERVA.KEY") + 100 * records::kKeyRecordSize);
         },
         "TERVA.EMP: incompatible file version (record 0", true},
        {"holiday file 3 GB", [](const fs::path& d) { growTo(d / "TERVA.HOL", kThreeGb); }, "TERVA.HOL: damaged", false},
        {"holiday file of an odd size",
         [](const fs::path& d) { growTo(d / "TERVA.HOL", fs::file_size(d / "TERVA.HOL") + 1); }, "TERVA.HOL: damaged", false},
    };
    // Lies inside dir, so TearDown removes it along with the rest.
    const fs::path pristine = dir / "pristine";
    fs::create_directory(pristine);
    for (const char* name : {"TERVA.BUS", "TERVA.KEY", "TERVA.EMP", "TERVA.HOL", "STORE.LOC"})
        fs::copy_file(dir / name, pristine / name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All five files are restored, not just the last one damaged, so no case sees the damage
        // of another. Without overwrite_existing, copy_file would fail on the files already there.
        for (const char* name : {"TERVA.BUS", "TERVA.KEY", "TERVA.EMP", "TERVA.HOL", "STORE.LOC"})
            fs::copy_file(pristine / name, dir / name, fs::copy_options::overwrite_existing);
        // Applied once for both modes: the second run finds the files as the first left them.
        c.damage(dir);
        std::vector<std::vector<std::string>> modes = {{"--verify", "STORE"}};
        if (c.exportReadsIt) modes.push_back({"--export", "csv", "STORE"});
        for (const std::vector<std::string>& mode : modes) {
            SCOPED_TRACE(mode.front());
            Outcome result = run(mode, dir);
            EXPECT_EQ(result.status, 3) << result.err;
            // A wrong number of lines ends the whole test here, leaving the later cases unrun; the
            // other checks let it go on.
            ASSERT_EQ(result.errLines().size(), 1u) << result.err;
            EXPECT_NE(result.err.find(c.expected), std::string::npos) << result.err;
            // Nothing read from the damaged files: no report line, no booking (a csv keeps its header).
            EXPECT_LE(std::count(result.out.begin(), result.out.end(), '\n'), 1) << result.out;
            EXPECT_LT(result.maxRssKb, kMemoryBoundKb);
        }
    }
    // The sound files are read as before.
    for (const char* name : {"TERVA.BUS", "TERVA.KEY", "TERVA.EMP", "TERVA.HOL", "STORE.LOC"})
        fs::copy_file(pristine / name, dir / name, fs::copy_options::overwrite_existing);
    EXPECT_EQ(run({"--verify", "STORE"}, dir).status, 0);
    Outcome sound = run({"--export", "csv", "STORE"}, dir);
    EXPECT_EQ(sound.status, 0) << sound.err;
    // Every booked employee has a name: a key file read wrongly gives blank ones.
    EXPECT_EQ(sound.out.find(",,"), std::string::npos) << sound.out;
}

// A pack stopped between its renames: the new keys in place, the new employee file still beside
// the old one. Read as they are, the keys name the old file's records (the wrong people); the
// command line first puts the new employee file in place, as the program's start does.
TEST_F(DamagedFilesCli, APackStoppedBetweenItsRenamesIsCompletedBeforeTheFilesAreRead) {
    constexpr size_t kEmp = records::kEmployeeRecordSize;
    const Outcome pristine = run({"--export", "csv", "STORE"}, dir);
    ASSERT_EQ(pristine.status, 0) << pristine.err;
    const std::vector<uint8_t> newEmployees = readBytes(dir / "TERVA.EMP");
    // The old file: the same records in the opposite order.
    std::vector<uint8_t> oldEmployees;
    // Copies whole records from the last to the first. With 12 records of 786 bytes, at runs from
    // 9432, copying bytes 8646 to 9431, down to 786, copying bytes 0 to 785. Stopping below kEmp
    // keeps the unsigned at - kEmp from wrapping.
    for (size_t at = newEmployees.size(); at >= kEmp; at -= kEmp)
        oldEmployees.insert(oldEmployees.end(), newEmployees.begin() + static_cast<long>(at - kEmp),
                            newEmployees.begin() + static_cast<long>(at));
    // If the reversed file were equal to the new one, reading the wrong file would go unnoticed.
    ASSERT_NE(oldEmployees, newEmployees);
    for (const std::vector<std::string>& mode : {std::vector<std::string>{"--export", "csv", "STORE"},
                                                 std::vector<std::string>{"--verify", "STORE"}}) {
        SCOPED_TRACE(mode.front());
        // The interrupted state is set up anew for each mode, because the run before has already
        // completed it.
        writeBytes(dir / "TERVA.EMP.NEW", newEmployees);
        writeBytes(dir / "TERVA.EMP", oldEmployees);
        const Outcome result = run(mode, dir);
        EXPECT_EQ(result.status, 0) << result.err;
        // Only the export has a reference output to compare with; employees taken from the old
        // file would show here as other names.
        if (mode.front() == "--export") { EXPECT_EQ(result.out, pristine.out); }
        EXPECT_FALSE(fs::exists(dir / "TERVA.EMP.NEW"));
        EXPECT_EQ(readBytes(dir / "TERVA.EMP"), newEmployees);
    }
}

TEST_F(DamagedFilesCli, AnExportOfEveryLocationNamesWhatItCouldNotReadAndWritesTheRest) {
    Outcome named = run({"--export", "csv", "STORE", "CAFE"}, dir);
    ASSERT_EQ(named.status, 0) << named.err;
    // Takes the first ten characters after the header line, the date of the first booking. Any day
    // of the week would do, since --week finds the locations whose week starts from six days
    // before the date up to the date itself.
    const std::string monday = named.out.substr(named.out.find("\r\n") + 2, 10);
    Outcome cafeOnly = run({"--export", "csv", "CAFE"}, dir);
    ASSERT_EQ(cafeOnly.status, 0) << cafeOnly.err;

    growTo(dir / "STORE.LOC", 8216 + 100 * 1024);
    // The copy is made from the STORE.LOC already grown, then cut to 4000 bytes, less than the
    // 8216 of a whole location.
    fs::copy_file(dir / "STORE.LOC", dir / "SHORT.LOC");
    fs::resize_file(dir / "SHORT.LOC", 4000);
    fs::create_directory(dir / "ROOM.LOC");
    // Nobody writes to this pipe, so a program that simply opened it for reading would wait
    // forever and the test with it.
    ASSERT_EQ(mkfifo((dir / "PIPE.LOC").c_str(), 0600), 0);

    Outcome every = run({"--export", "csv", "--week", monday}, dir);
    EXPECT_EQ(every.status, 3);
    // One line for each of the four unreadable entries, and none for CAFE.
    EXPECT_EQ(every.errLines().size(), 4u) << every.err;
    for (const char* expected : {"STORE.LOC: damaged", "SHORT.LOC: damaged", "ROOM.LOC: a directory", "PIPE.LOC: a pipe"})
        EXPECT_NE(every.err.find(expected), std::string::npos) << expected << "\n" << every.err;
    // What could be read is still written: CAFE whole.
    EXPECT_EQ(every.out, cafeOnly.out);
}

// The week's hours find the locations as the export does, and name the same ones they could
// not read instead of leaving them out without a word.
TEST_F(DamagedFilesCli, TheWeeksHoursOfEveryLocationNameWhatTheyCouldNotRead) {
    Outcome named = run({"--export", "csv", "STORE", "CAFE"}, dir);
    ASSERT_EQ(named.status, 0) << named.err;
    const std::string monday = named.out.substr(named.out.find("\r\n") + 2, 10);
    // The reference is made before anything is damaged, with the same week as the run over every
    // location.
    Outcome cafeOnly = run({"--hours", "--week", monday, "CAFE"}, dir);
    ASSERT_EQ(cafeOnly.status, 0) << cafeOnly.err;

    cutBy(dir / "STORE.LOC", 16);
    fs::create_directory(dir / "ROOM.LOC");
    Outcome every = run({"--hours", "--week", monday}, dir);
    EXPECT_EQ(every.status, 3);
    // Exactly the cut file and the directory are named, so CAFE must not cause a message.
    EXPECT_EQ(every.errLines().size(), 2u) << every.err;
    for (const char* expected : {"STORE.LOC: damaged: 8200 bytes", "ROOM.LOC: a directory"})
        EXPECT_NE(every.err.find(expected), std::string::npos) << expected << "\n" << every.err;
    // The hours of what could be read are still written: CAFE's.
    EXPECT_EQ(every.out, cafeOnly.out);
}

TEST_F(DamagedFilesCli, AVerificationOfAllSchedulesSaysWhichItCouldNotCheck) {
    // STORE, the location being verified, stays sound: a damaged file among the others must be
    // enough for status 3. The size reported is 8216 + 5 = 8221.
    growTo(dir / "CAFE.LOC", 8216 + 5);
    Outcome all = run({"--verify", "--all", "STORE"}, dir);
    EXPECT_EQ(all.status, 3);
    EXPECT_NE(all.err.find("CAFE.LOC: damaged: 8221 bytes"), std::string::npos) << all.err;
    EXPECT_NE(all.err.find("not checked"), std::string::npos) << all.err;
}

}  // namespace
