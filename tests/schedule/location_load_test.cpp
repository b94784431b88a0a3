/*
 * Exercises the life of a location file: load or creation with its backup, save, switch to a
 * neighbouring week, clearing, the naming dialogues and undo. A test writes files into its own
 * directory, queues the keys the dialogues will read, calls one schedule function and then
 * compares the shared files::location() with the bytes on disk. Keys must be queued before the
 * call that reads them, in the order the questions come. The views object stands in for the
 * screens and lets a test observe the calls made back to them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "files/files_fixture.h"
#include "records/holiday_record.h"
#include "schedule/location_dialogs.h"
#include "schedule/location_load.h"
#include "schedule/test_location_views.h"
#include "files/location_file.h"
#include "support/record_test_bytes.h"
#include "platform/record_file.h"
#include "ui/help_topics.h"

namespace {

using namespace filestest;
using kit::key::Enter;
using kit::key::Esc;
namespace fs = std::filesystem;

// A job slot takes 36 bytes: the description at 0, the preference level at 21, the start time at
// 22 and the end time at 29. Slots 0 to 30 fill bytes 0 to 1115, so slot 30 starts at 1080 and the
// location's own fields follow at 1116.
std::size_t jobOffset(int slot) { return 36 * static_cast<std::size_t>(slot); }
std::size_t lineOffset(int line) { return 1047 + 101 * static_cast<std::size_t>(line); }

std::string textAt(const std::vector<uint8_t>& bytes, std::size_t offset) {
    return record_test::textAt(bytes, offset);
}
uint32_t numberAt(const std::vector<uint8_t>& bytes, std::size_t offset, int width) {
    return record_test::littleEndianAt(bytes, offset, width);
}

class LocationFileTest : public FilesFixture {
protected:
    scheduletest::TestLocationViews views;

    void SetUp() override {
        FilesFixture::SetUp();
        // Most tests are not about holidays: an empty list, no message.
        writeBytes(file("TERVA.HOL"), {});
    }

    // A location file holding record, written with the record codec.
    void writeLocation(const std::string& name, const records::LocationRecord& record) {
        writeBytes(file(name), asVector(records::encodeLocationRecord(record)));
    }

    // Everything but the name and the date keeps the defaults of a new location. A weekStart of 0
    // means that no date is set.
    records::LocationRecord namedLocation(const std::string& name, uint16_t weekStart) {
        records::LocationRecord record = records::newLocationRecord();
        record.locationName = name;
        record.weekStartDate = weekStart;
        return record;
    }
};

TEST_F(LocationFileTest, LoadingANewNameCreatesTheFileWithTheDefaultsAndItsBackup) {
    typeText("Main store");
    type({Enter});  // description
    type({Enter});  // the start date: the Monday of this week, as offered
    // The lower-case name given here becomes TEST.LOC on disk. No such file exists, so the load
    // asks for the description and the start date, and the keys queued above answer in that order.
    schedule::loadLocation("test", true, "", views);

    ASSERT_TRUE(fs::exists(file("TEST.LOC")));
    const std::vector<uint8_t> bytes = readBytes(file("TEST.LOC"));
    ASSERT_EQ(bytes.size(), 8216u);
    EXPECT_EQ(textAt(bytes, jobOffset(0)), "No job specified");
    EXPECT_EQ(bytes[jobOffset(0) + 21], 254);
    EXPECT_EQ(textAt(bytes, jobOffset(0) + 22), "  Off ");
    for (int slot : {1, 12, 30}) {
        EXPECT_EQ(textAt(bytes, jobOffset(slot)), "Description...." + std::to_string(slot));
        EXPECT_EQ(bytes[jobOffset(slot) + 21], 0);
        EXPECT_EQ(textAt(bytes, jobOffset(slot) + 22), "  Off ");
        EXPECT_EQ(textAt(bytes, jobOffset(slot) + 29), "  Off ");
    }
    EXPECT_EQ(bytes[1116], 0);
    EXPECT_EQ(textAt(bytes, 1117), "Main store");
    for (int line : {1, 30, 31, 60}) {
        EXPECT_EQ(numberAt(bytes, lineOffset(line) + 98, 2), 0xFFFFu) << line;
        EXPECT_EQ(bytes[lineOffset(line) + 100], line <= 30 ? line : 0) << line;
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(textAt(bytes, lineOffset(line) + 14 * (day - 1)), "  Off ");
            EXPECT_EQ(textAt(bytes, lineOffset(line) + 14 * (day - 1) + 7), "  Off ");
        }
    }
    EXPECT_EQ(numberAt(bytes, 7208, 2), timeutil::dateFromParts(2026, 12, 21));
    EXPECT_EQ(readBytes(file("TEST.BAK")), bytes);

    EXPECT_TRUE(files::location().loaded);
    EXPECT_EQ(files::location().path, file("TEST.LOC").string());
    EXPECT_EQ(files::location().record.locationName, "Main store");
    EXPECT_EQ(ui::session().currentView, ui::View::Schedule);
    EXPECT_EQ(kit::topWindow(), nullptr);  // the load window is closed
}

TEST_F(LocationFileTest, AnExistingFileIsReadWhateverItsCaseAndTheViewsAreReset) {
    writeLocation("store.loc", namedLocation("Downtown", timeutil::dateFromParts(2026, 12, 21)));
    std::vector<std::string> calls;
    views.onDrawEmployeeFirstPage = [&] { calls.push_back("employees"); };
    views.onResetJobView = [&] { calls.push_back("jobs"); };
    // The schedule must be drawn after the load window has closed; the recorded text differs when
    // a window is still open, so the comparison of calls checks this along with the order.
    views.onDrawSchedule = [&] {
        calls.push_back(kit::topWindow() == nullptr ? "schedule" : "schedule under a window");
    };
    schedule::loadLocation("Store", true, "", views);

    EXPECT_EQ(files::location().path, file("store.loc").string());
    EXPECT_EQ(files::location().record.locationName, "Downtown");
    EXPECT_EQ(calls, (std::vector<std::string>{"employees", "jobs", "schedule"}));
    // The backup goes beside it, and nothing else was made.
    EXPECT_TRUE(fs::exists(file("store.BAK")));
    // Where the file system ignores case, STORE.LOC exists as another spelling of store.loc, so
    // only a separate file counts as a failure. equivalent is reached only when STORE.LOC exists,
    // since it reports an error for missing files.
    EXPECT_FALSE(fs::exists(file("STORE.LOC")) && !fs::equivalent(file("STORE.LOC"), file("store.loc")));
}

TEST_F(LocationFileTest, AZeroLengthFileIsInitialisedInPlace) {
    writeBytes(file("EMPTY.LOC"), {});
    type({Enter, Esc});  // no description; Esc in the start date: no date
    schedule::loadLocation("EMPTY", false, "", views);
    const std::vector<uint8_t> bytes = readBytes(file("EMPTY.LOC"));
    ASSERT_EQ(bytes.size(), 8216u);
    EXPECT_EQ(textAt(bytes, 1117), "No name defined for location");
    EXPECT_EQ(numberAt(bytes, 7208, 2), 0u);
}

TEST_F(LocationFileTest, AFileTooShortForARecordIsLeftAloneAndSaysSo) {
    std::vector<uint8_t> partial(100, 0x41);
    writeBytes(file("SHORT.LOC"), partial);
    // Esc closes the message. The load then goes on as for a new location in memory, so Enter
    // answers the description and the second Esc the start date, while the 100 bytes on disk stay
    // as they are.
    type({kSnapshot, Esc, Enter, Esc});
    schedule::loadLocation("SHORT", false, "", views);
    EXPECT_TRUE(anySnapshotContains("Location file is incomplete..Press <Esc>"));
    EXPECT_EQ(readBytes(file("SHORT.LOC")), partial);
    EXPECT_FALSE(fs::exists(file("SHORT.BAK")));
    EXPECT_EQ(files::location().record.jobs[1].description, "Description....1");
}

TEST_F(LocationFileTest, AReadOnlyFileOffersTheAttributeResetAndThenLoads) {
    writeLocation("STORE.LOC", namedLocation("Read only", 0));
    makeReadOnly(file("STORE.LOC"));
    // R makes the file writable and lets the load continue without a further question; the
    // permissions checked at the end show that the change was made on disk.
    type({kSnapshot, 'R'});
    schedule::loadLocation("STORE", false, "", views);
    ASSERT_FALSE(snapshots.empty());
    EXPECT_TRUE(contains(snapshots[0], "Data file is ReadOnly"));
    EXPECT_TRUE(contains(snapshots[0], "<R> to reset attributes"));
    EXPECT_EQ(files::location().record.locationName, "Read only");
    const auto perms = fs::status(file("STORE.LOC")).permissions();
    EXPECT_NE(perms & fs::perms::owner_write, fs::perms::none);
}

TEST_F(LocationFileTest, ABackupThatCannotBeWrittenIsReportedAndTheLoadGoesOn) {
    writeLocation("STORE.LOC", namedLocation("Kept", 0));
    writeLocation("STORE.BAK", namedLocation("Old backup", 0));
    makeReadOnly(file("STORE.BAK"));
    type({kSnapshot, Esc});
    schedule::loadLocation("STORE", false, "", views);
    EXPECT_TRUE(anySnapshotContains("Could not make backup file....Press <Esc>"));
    EXPECT_EQ(files::location().record.locationName, "Kept");
}

TEST_F(LocationFileTest, ANameWithADirectoryIsUsedThereWithItsExtensionForced) {
    fs::create_directory(file("plans"));
    writeLocation("plans/STORE.LOC", namedLocation("In plans", 0));
    // Only the extension is replaced: STORE.TXT in plans is loaded as plans/STORE.LOC, and the
    // backup goes into the same directory.
    schedule::loadLocation((dir / "plans" / "STORE.TXT").string(), false, "", views);
    EXPECT_EQ(files::location().path, (dir / "plans" / "STORE.LOC").string());
    EXPECT_TRUE(fs::exists(dir / "plans" / "STORE.BAK"));
}

TEST_F(LocationFileTest, SavingWritesTheRecordInMemory) {
    writeLocation("STORE.LOC", namedLocation("Before", 0));
    schedule::loadLocation("STORE", false, "", views);
    files::location().record.locationName = "After";
    files::location().record.line(3).employeeCode = 42;
    schedule::saveLocation();
    const std::vector<uint8_t> bytes = readBytes(file("STORE.LOC"));
    EXPECT_EQ(textAt(bytes, 1117), "After");
    EXPECT_EQ(numberAt(bytes, lineOffset(3) + 98, 2), 42u);
    // The backup keeps the location as it was loaded.
    EXPECT_EQ(textAt(readBytes(file("STORE.BAK")), 1117), "Before");
}

TEST_F(LocationFileTest, ASecondSaveInOneRunAsksNothingAboutItsOwnFirstSave) {
    // What this station wrote last is what it compares with: its own save is no change made
    // at another station.
    writeLocation("STORE.LOC", namedLocation("Before", 0));
    schedule::loadLocation("STORE", false, "", views);
    files::location().record.locationName = "First";
    EXPECT_TRUE(schedule::saveLocation());
    files::location().record.locationName = "Second";
    type({kSnapshot, 'N'});  // would answer the question, were it asked
    EXPECT_TRUE(schedule::saveLocation());
    EXPECT_FALSE(anySnapshotContains("Location was changed at another station"));
    // Both queued keys are still unread, the snapshot request and the N. This proves that no
    // question was asked, which the missing snapshot text alone would not, as no snapshot was
    // taken.
    EXPECT_EQ(backend.pendingKeys(), 2u);
    EXPECT_EQ(textAt(readBytes(file("STORE.LOC")), 1117), "Second");
}

// Week switches.

class WeekSwitchTest : public LocationFileTest {
protected:
    const uint16_t monday = timeutil::dateFromParts(2026, 12, 21);

    // Writes the file anew before loading, so a test that calls this repeatedly starts each time
    // from the same content on disk and in memory.
    void loadStore(const std::string& name) {
        writeLocation(name + ".LOC", namedLocation("Store " + name, monday));
        schedule::loadLocation(name, false, "", views);
    }
};

TEST_F(WeekSwitchTest, NextWeekCreatesTheNextFileWithTheDateSevenDaysOn) {
    loadStore("STORE");
    files::requestWeekSwitch(true);
    // N answers the save question. STORE0.LOC does not exist yet, so its description is asked as
    // well, but not its date: that is derived as 21 December plus 7 days, the 28th.
    type({kSnapshot, 'N', Enter});  // not saved; the new week's description left empty
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_TRUE(anySnapshotContains("Save (Y/N)....<Esc> to abort"));
    EXPECT_EQ(files::location().path, file("STORE0.LOC").string());
    EXPECT_EQ(files::location().record.weekStartDate, timeutil::addDays(monday, 7));
    EXPECT_EQ(files::location().record.locationName, "No name defined for location");
    EXPECT_TRUE(fs::exists(file("STORE0.LOC")));
    EXPECT_FALSE(files::location().nextWeekRequest);

    // And back: STORE0's previous week is STORE, which exists.
    files::requestWeekSwitch(false);
    // One key is enough on the way back: STORE.LOC exists and is simply read, so no description is
    // asked.
    type({'N'});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_EQ(files::location().path, file("STORE.LOC").string());
}

TEST_F(WeekSwitchTest, YesSavesTheCurrentWeekFirstAndEscStaysPut) {
    loadStore("STORE");
    files::location().record.locationName = "Changed";
    files::requestWeekSwitch(true);
    // Esc at the save question gives up the switch without writing, so the file still holds the
    // old name while the edit stays in memory. The second request below saves that same edit.
    type({Esc});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_EQ(files::location().path, file("STORE.LOC").string());
    EXPECT_EQ(textAt(readBytes(file("STORE.LOC")), 1117), "Store STORE");

    files::requestWeekSwitch(true);
    type({'Y', Enter});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_EQ(textAt(readBytes(file("STORE.LOC")), 1117), "Changed");
    EXPECT_EQ(files::location().path, file("STORE0.LOC").string());
}

// N to overwriting another station's save: no switch, the edits stay in memory to be saved later.
TEST_F(WeekSwitchTest, NToTheOtherStationQuestionStaysOnTheWeekWithItsEdits) {
    loadStore("STORE");
    files::location().record.locationName = "Changed";
    // Writing the file directly, past saveLocation, plays the other station: the bytes on disk no
    // longer match what this program last read. Y then leads to the second question, and N there
    // must leave both the other station's file and the edits in memory alone.
    writeLocation("STORE.LOC", namedLocation("Other station", monday));
    files::requestWeekSwitch(true);
    type({'Y', kSnapshot, 'N'});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_TRUE(anySnapshotContains("Location was changed at another station. Save anyway? (Y/N)"));
    EXPECT_EQ(files::location().path, file("STORE.LOC").string());
    EXPECT_EQ(files::location().record.locationName, "Changed");
    EXPECT_EQ(textAt(readBytes(file("STORE.LOC")), 1117), "Other station");
    EXPECT_FALSE(fs::exists(file("STORE0.LOC")));
    EXPECT_EQ(kit::topWindow(), nullptr);
}

// Seven days from "no date" would be 8 January 1900: the new week's date is asked instead.
TEST_F(WeekSwitchTest, AWeekWithoutStartDateAsksTheNewWeeksDate) {
    writeLocation("STORE.LOC", namedLocation("Undated", 0));
    schedule::loadLocation("STORE", false, "", views);
    files::requestWeekSwitch(true);
    type({'N', Enter, kSnapshot, Enter});  // not saved; the name left; this week's Monday taken
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_TRUE(anySnapshotContains("Starting date: 12/21/26"));
    EXPECT_EQ(files::location().path, file("STORE0.LOC").string());
    EXPECT_EQ(files::location().record.weekStartDate, timeutil::dateFromParts(2026, 12, 21));
}

// Esc at a new location's name gives it up: no nameless file is left, and the location
// loaded before stays with its edits (the week switch resumes editing on it).
TEST_F(WeekSwitchTest, EscAtANewLocationsNameKeepsTheLoadedOneAndLeavesNoFile) {
    struct Case {
        const char* how;
        const char* newFile;
    } cases[] = {{"week switch", "STORE0.LOC"}, {"load new location", "FRESH.LOC"}};
    for (const Case& c : cases) {
        loadStore("STORE");
        files::location().record.line(4).employeeCode = 12;
        snapshots.clear();
        // The comparison goes through std::string because two const char pointers would be
        // compared by address, not by text.
        if (std::string(c.how) == "week switch") {
            files::requestWeekSwitch(true);
            type({'N', kSnapshot, Esc});
            EXPECT_TRUE(schedule::weekSwitch(views));
        } else {
            typeText("fresh");
            type({Enter, 'N', kSnapshot, Esc});  // not saved; Esc at the name
            schedule::loadNewLocation(views);
        }
        EXPECT_TRUE(anySnapshotContains("Description: ")) << c.how;
        EXPECT_FALSE(fs::exists(file(c.newFile))) << c.how;
        EXPECT_EQ(files::location().path, file("STORE.LOC").string()) << c.how;
        EXPECT_EQ(files::location().record.line(4).employeeCode, 12) << c.how;
        EXPECT_EQ(kit::topWindow(), nullptr) << c.how;
    }
}

TEST_F(WeekSwitchTest, HelpAtTheSaveQuestionIsTheScheduleViewsTopic) {
    loadStore("STORE");
    uint16_t topicAtQuestion = ui::topic::None;
    // The hot key runs while the question is waiting for its answer, so it records the topic in
    // force at that moment. The variable starts as None, so the check also fails if the key is
    // never handled.
    kit::keyboard().setHotKey(kit::key::F12, [&] { topicAtQuestion = ui::currentHelpTopic(); });
    files::requestWeekSwitch(true);
    type({kit::key::F12, Esc});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_EQ(topicAtQuestion, ui::topic::ScheduleView);
}

TEST_F(WeekSwitchTest, RefusalsKeepTheLocationAndResumeEditing) {
    struct Case {
        std::string name;
        bool next;
        std::string message;
    };
    // STORE carries no digit and so has no week before it; STORE9 has used the last digit.
    // ABCDEFGH already has eight characters and leaves no room for a digit, and an eight-character
    // name is refused on the way back too. Each refusal returns true, as the request was handled
    // and the location is still there to edit.
    for (const Case& c : {Case{"STORE", false, "This is the first week........Press <Esc>"},
                          Case{"STORE9", true, "Cannot add any more weeks.....Press <Esc>"},
                          Case{"ABCDEFGH", true, "Filename too long...........Press <Esc>"},
                          Case{"ABCDEFG0", false, "Filename too long...........Press <Esc>"}}) {
        loadStore(c.name);
        snapshots.clear();
        files::requestWeekSwitch(c.next);
        type({kSnapshot, Esc});
        EXPECT_TRUE(schedule::weekSwitch(views)) << c.name;
        EXPECT_TRUE(anySnapshotContains(c.message)) << c.name;
        EXPECT_EQ(files::location().path, file(c.name + ".LOC").string()) << c.name;
    }
    // False is kept for the case of no request. It also shows that the last refusal used up its
    // request.
    EXPECT_FALSE(schedule::weekSwitch(views));  // nothing requested
}

TEST_F(WeekSwitchTest, ALocationFromAnotherDirectorySwitchesByItsBareName) {
    fs::create_directory(file("plans"));
    writeLocation("plans/SHOP.LOC", namedLocation("Shop", monday));
    // The location is loaded from plans, but the next week is looked for and made under the bare
    // name, so SHOP0.LOC lands in the test's own directory and not beside SHOP.LOC.
    schedule::loadLocation((dir / "plans" / "SHOP").string(), false, "", views);
    files::requestWeekSwitch(true);
    type({'N', Enter});
    EXPECT_TRUE(schedule::weekSwitch(views));
    EXPECT_EQ(files::location().path, file("SHOP0.LOC").string());
    EXPECT_FALSE(fs::exists(dir / "plans" / "SHOP0.LOC"));
}

// Clearing the schedule.

TEST_F(LocationFileTest, ClearingKeepsClosedDaysAndHolidaysOff) {
    // These two letters close both Saturday and Sunday: the loop below expects days 6 and 7 off.
    files::business().closedDays = "SU";
    writeBytes(file("TERVA.HOL"), asVector(records::encodeHolidayKey(records::holidayKey(12, 25))));
    // Day 1 is Monday the 21st, so day n falls on the date 20 + n and day 5 is 25 December, the
    // holiday written above.
    records::LocationRecord record = namedLocation("Clear", timeutil::dateFromParts(2026, 12, 21));  // a Monday
    record.jobs[1].startTime = timeutil::formatTime(900);
    record.jobs[1].endTime = timeutil::formatTime(1700);
    record.line(1).employeeCode = 7;
    record.line(31).jobNumber = 1;
    writeLocation("CLEAR.LOC", record);
    schedule::loadLocation("CLEAR", false, "", views);
    schedule::clearAllLines();

    const records::LocationRecord& cleared = files::location().record;
    for (int day = 1; day <= 7; ++day) {
        const bool off = day == 5 || day >= 6;  // Friday 25 December; Saturday and Sunday closed
        EXPECT_EQ(cleared.line(1).start(day), off ? "  Off " : timeutil::formatTime(900)) << day;
        EXPECT_EQ(cleared.line(1).end(day), off ? "  Off " : timeutil::formatTime(1700)) << day;
        EXPECT_EQ(cleared.line(31).start(day), "  Off ");
    }
    EXPECT_EQ(cleared.line(1).employeeCode, -1);
    EXPECT_EQ(cleared.line(1).jobNumber, 1);
    EXPECT_EQ(cleared.line(31).jobNumber, 0);
    EXPECT_TRUE(files::holidayList().empty());  // freed again
}

// The dialogues.

TEST_F(LocationFileTest, DefineLocationRenamesAndAsksTheStartDate) {
    writeLocation("STORE.LOC", namedLocation("Old name", timeutil::dateFromParts(2026, 12, 21)));
    schedule::loadLocation("STORE", false, "", views);
    ui::session().currentView = ui::View::Employee;
    // The field opens with the present name in it, so the old text must go before the new one is
    // typed.
    type({kit::key::Ctrl('y')});  // the whole text away
    typeText("New name");
    type({Enter});
    type({kSnapshot, kit::key::Ctrl('y')});
    typeText("12/28/26");
    type({Enter});
    schedule::defineLocation(true, "", views);
    ASSERT_FALSE(snapshots.empty());
    EXPECT_TRUE(contains(snapshots[0], "Starting date: "));
    EXPECT_TRUE(contains(snapshots[0], "Define location"));
    EXPECT_EQ(files::location().record.locationName, "New name");
    EXPECT_EQ(files::location().record.weekStartDate, timeutil::dateFromParts(2026, 12, 28));
    // The name line is 78 columns wide from column 2, and "New name" has 8 characters: (78 - 8) /
    // 2 = 35 columns before it.
    EXPECT_EQ(kit::screen().rowText(5, 2, 78).find("New name"), 35u);  // centred on the name line
    EXPECT_TRUE(ui::session().redrawPending);
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(LocationFileTest, EscInTheStartDateLeavesTheDateAndAnUnreadableDateIsAskedAgain) {
    const uint16_t date = timeutil::dateFromParts(2026, 12, 21);
    writeLocation("STORE.LOC", namedLocation("Name", date));
    schedule::loadLocation("STORE", false, "", views);
    // Esc at "Starting date:" stops there: the date stays and the new name is not shown.
    ui::session().currentView = ui::View::Employee;
    // A marker of 16 characters where the employee view shows the name. If it is still there after
    // Esc, the heading was not redrawn.
    ui::writeAt("employee heading", 5, 2, 0x17);
    type({kit::key::Ctrl('y')});
    typeText("Renamed");
    type({Enter, Esc});
    schedule::defineLocation(true, "", views);
    EXPECT_EQ(files::location().record.weekStartDate, date);
    EXPECT_EQ(kit::screen().rowText(5, 2, 16), "employee heading");
    EXPECT_FALSE(ui::session().redrawPending);
    EXPECT_EQ(kit::topWindow(), nullptr);
    ui::session().currentView = ui::View::Schedule;

    type({Enter, kit::key::Ctrl('y')});
    typeText("99/99/99");
    // The first Enter of this script kept the name and this one submits the date. Esc closes the
    // message, not the dialogue, so the date field opens again and has to be emptied before the
    // new date.
    type({Enter, kSnapshot, Esc, kit::key::Ctrl('y')});
    typeText("01/04/27");
    type({Enter});
    schedule::defineLocation(true, "", views);
    EXPECT_TRUE(anySnapshotContains("Invalid date entered!....Press <Esc>"));
    EXPECT_EQ(files::location().record.weekStartDate, timeutil::dateFromParts(2027, 1, 4));
}

TEST_F(LocationFileTest, AskStartDateGivesTheTextOrNoDateOnEsc) {
    type({Enter});
    EXPECT_EQ(schedule::askStartDate(true, "12/21/26"), "12/21/26");
    type({Esc});
    // Esc gives the text for no date, not the text that was offered, so a caller that wants to
    // keep the old date has to tell the two apart.
    EXPECT_EQ(schedule::askStartDate(true, "12/21/26"), "00/00/00");
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(LocationFileTest, LoadNewLocationLoadsTheTypedNameWithoutSavingTheOldOne) {
    writeLocation("STORE.LOC", namedLocation("Store", 0));
    writeLocation("OTHER.LOC", namedLocation("Other", 0));
    schedule::loadLocation("STORE", false, "", views);
    int cursorResets = 0;
    // Set only after the first load, so the count of 1 belongs to loadNewLocation alone.
    views.onResetScheduleCursor = [&] { ++cursorResets; };
    type({kSnapshot});
    typeText("other");
    type({Enter});
    schedule::loadNewLocation(views);
    EXPECT_TRUE(anySnapshotContains("New file name: "));
    EXPECT_FALSE(anySnapshotContains("Save changes"));  // nothing to save
    EXPECT_EQ(files::location().path, file("OTHER.LOC").string());
    EXPECT_EQ(files::location().record.locationName, "Other");
    EXPECT_EQ(cursorResets, 1);
    EXPECT_EQ(kit::topWindow(), nullptr);
}

// Edits since the load are not thrown away unasked: Y saves them first, N gives them up, Esc
// keeps the edited location loaded.
TEST_F(LocationFileTest, LoadNewLocationOverUnsavedEditsAsksToSaveThemFirst) {
    struct Case {
        kit::KeyWord answer;
        const char* loadedAfter;
        const char* nameInMemory;
        const char* storeOnDisk;
    } cases[] = {
        {'Y', "OTHER.LOC", "Other", "Unsaved"},
        {'N', "OTHER.LOC", "Other", "Store"},
        {Esc, "STORE.LOC", "Unsaved", "Store"},
    };
    for (const Case& c : cases) {
        // Both files are written afresh in each round, because the Y case has changed STORE.LOC by
        // then. The load after it replaces the record in memory, so the edit below is the only
        // difference from the disk.
        writeLocation("STORE.LOC", namedLocation("Store", 0));
        writeLocation("OTHER.LOC", namedLocation("Other", 0));
        schedule::loadLocation("STORE", false, "", views);
        files::location().record.locationName = "Unsaved";
        snapshots.clear();
        typeText("other");
        type({Enter, kSnapshot, c.answer});
        schedule::loadNewLocation(views);
        EXPECT_TRUE(anySnapshotContains("Save changes to STORE.LOC? (Y/N/Esc)")) << c.loadedAfter;
        EXPECT_EQ(files::location().path, file(c.loadedAfter).string());
        EXPECT_EQ(files::location().record.locationName, c.nameInMemory);
        EXPECT_EQ(textAt(readBytes(file("STORE.LOC")), 1117), c.storeOnDisk);
        EXPECT_EQ(kit::topWindow(), nullptr);
    }
    // Once saved, the location has nothing left to ask about.
    schedule::loadLocation("STORE", false, "", views);
    files::location().record.line(2).employeeCode = 5;
    EXPECT_TRUE(files::hasUnsavedChanges());
    schedule::saveLocation();
    EXPECT_FALSE(files::hasUnsavedChanges());
}

TEST_F(LocationFileTest, LoadNewLocationHandsMasksAndF10ToThePicker) {
    writeLocation("OTHER.LOC", namedLocation("Other", 0));
    std::vector<std::string> asked;
    // The first call returns no choice, which must bring the name question back; the second
    // returns a file, which is loaded. The mask typed as text is passed on as it stands, while F10
    // on the emptied field passes an empty name.
    views.onPickLocation = [&](const std::string& name) -> std::optional<std::string> {
        asked.push_back(name);
        if (asked.size() == 1) return std::nullopt;  // left without a choice: asked again
        return std::string("OTHER.LOC");
    };
    typeText("*.LOC");
    type({Enter});
    type({kit::key::Ctrl('y'), kit::key::F(10)});
    schedule::loadNewLocation(views);
    EXPECT_EQ(asked, (std::vector<std::string>{"*.LOC", ""}));
    EXPECT_EQ(files::location().record.locationName, "Other");

    type({Esc});
    schedule::loadNewLocation(views);  // Esc: nothing loaded, window closed
    EXPECT_EQ(files::location().record.locationName, "Other");
    EXPECT_EQ(kit::topWindow(), nullptr);

    // An empty name or a bare directory gets *.LOC; a mask with another extension keeps its stem
    // and has the extension replaced.
    EXPECT_EQ(schedule::locationMask(""), "*.LOC");
    EXPECT_EQ(schedule::locationMask("plans/"), "plans/*.LOC");
    EXPECT_EQ(schedule::locationMask("plans/st*.txt"), "plans/st*.LOC");
}

TEST_F(LocationFileTest, ALocationLockedByAnotherOpenGoesToTheHandlerAndCanBeAborted) {
    writeLocation("STORE.LOC", namedLocation("Locked", 0));
    platform::RecordFile holder;
    // The open denies all sharing and is held by this object, so the load below meets a locked
    // file for as long as holder stays open.
    ASSERT_EQ(holder.open(file("STORE.LOC").string(), 8216, platform::kReadWriteDenyAll), 0);
    type({kSnapshot, 'A'});
    EXPECT_THROW(schedule::loadLocation("STORE", false, "", views), ui::AbortToMainMenu);
    EXPECT_TRUE(anySnapshotContains("Network has locked file"));
    EXPECT_FALSE(files::location().loaded);
}

TEST_F(LocationFileTest, ALocationLockedByAnotherOpenIsLoadedWhenRWaitedAndItWasLetGo) {
    writeLocation("STORE.LOC", namedLocation("Held", 0));
    platform::RecordFile holder;
    ASSERT_EQ(holder.open(file("STORE.LOC").string(), 8216, platform::kReadWriteDenyAll), 0);
    // The lock has to be released while loadLocation is still running, and only a hot key can do
    // that from inside its key loop. The first R therefore retries against a held file, F12 closes
    // it, and the second R succeeds; each snapshot shows one round of the question.
    kit::keyboard().setHotKey(kit::key::F12, [&holder] { holder.close(); });
    const int64_t before = backend.nowMs();
    type({kSnapshot, 'R', kSnapshot, kit::key::F12, 'R'});  // still held once, then let go
    schedule::loadLocation("STORE", false, "", views);
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(anySnapshotContains("Network has locked file"));
    EXPECT_GE(backend.nowMs() - before, 2000);  // a second's wait before each retry
    EXPECT_EQ(files::location().record.locationName, "Held");
    EXPECT_EQ(kit::topWindow(), nullptr);
}

}  // namespace

namespace {

using namespace filestest;

class LocationDialogueTest : public FilesFixture {
protected:
    scheduletest::TestLocationViews views;

    void SetUp() override {
        FilesFixture::SetUp();
        writeBytes(file("TERVA.HOL"), {});
    }
};

TEST_F(LocationDialogueTest, AWindowMoveDuringTheNameKeepsTheTextAndAsksAgain) {
    // The dialogue needs a loaded location but no file, so the record is set directly in memory.
    files::LoadedLocation& loaded = files::location();
    loaded.record = records::newLocationRecord();
    loaded.loaded = true;
    const int leftBefore = ui::dialogWindow(ui::Dialog::Message).left();
    typeText("Ab");
    // Alt-M starts moving the window, Right shifts it one column, and this Esc ends the move
    // rather than the name question. The text typed before must come back, so that "Ab" and "c"
    // give "Abc". The Esc after the name leaves the date at 0.
    type({kit::key::Alt('m'), kit::key::Right, kit::key::Esc});
    typeText("c");
    type({kit::key::Enter, kit::key::Esc});
    schedule::defineLocation(true, "", views);
    EXPECT_EQ(loaded.record.locationName, "Abc");
    EXPECT_EQ(loaded.record.weekStartDate, 0);
    EXPECT_EQ(ui::dialogWindow(ui::Dialog::Message).left(), leftBefore + 1);
}

TEST_F(LocationDialogueTest, SavingALocationWhoseFileWasRemovedMakesItAgain) {
    writeBytes(file("STORE.LOC"), asVector(records::encodeLocationRecord(records::newLocationRecord())));
    schedule::loadLocation("STORE", false, "", views);
    // Removed behind the program's back after the load, so the save finds nothing to open or
    // compare and must write a whole record of 8216 bytes.
    std::filesystem::remove(file("STORE.LOC"));
    files::location().record.locationName = "Kept";
    schedule::saveLocation();
    const std::vector<uint8_t> bytes = readBytes(file("STORE.LOC"));
    ASSERT_EQ(bytes.size(), 8216u);
    EXPECT_EQ(record_test::textAt(bytes, 1117), "Kept");
}

}  // namespace

namespace {

// Clear schedule as the command does it, a step for Undo.
void clearSchedule() {
    // A full copy, taken before the call, because clearAllLines changes the shared record in place
    // and undo needs the state it had.
    const records::LocationRecord before = files::location().record;
    schedule::clearAllLines();
    files::rememberForUndo("Clear schedule", before);
}

// Undo's history: a command's step gives back the loaded location; the week files a step wrote
// get back what they held (a made one is erased) unless another station changed them since;
// a save and a load end the history.
TEST_F(LocationFileTest, UndoGivesBackTheLocationAndTheWeekFilesItWroteUntilASaveOrALoad) {
    writeLocation("STORE.LOC", namedLocation("Downtown", timeutil::dateFromParts(2026, 12, 21)));
    schedule::loadLocation("STORE", false, "", views);
    files::LoadedLocation& loaded = files::location();
    loaded.record.line(3).employeeCode = 7;
    // Taken after the edit and before the clearing, so the undo has to bring back employee 7 and
    // not the record as loaded.
    const records::LocationBytes edited = records::encodeLocationRecord(loaded.record);
    clearSchedule();
    EXPECT_EQ(loaded.record.line(3).employeeCode, -1);
    EXPECT_EQ(schedule::undoLastStep(), "Clear schedule");
    EXPECT_EQ(records::encodeLocationRecord(loaded.record), edited);
    EXPECT_EQ(schedule::undoLastStep(), std::nullopt) << "the edit itself was no step";

    // Two week files written: one made, one replaced; a third changed since by another station.
    const records::LocationRecord week2 = namedLocation("Two", timeutil::dateFromParts(2026, 12, 28));
    const records::LocationRecord week3 = namedLocation("Three", timeutil::dateFromParts(2027, 1, 4));
    writeLocation("STORE1.LOC", namedLocation("Old three", timeutil::dateFromParts(2027, 1, 4)));
    writeLocation("STORE2.LOC", namedLocation("Old four", timeutil::dateFromParts(2027, 1, 11)));
    const std::vector<uint8_t> oldThree = readBytes(file("STORE1.LOC"));
    std::vector<files::WrittenWeekFile> written;
    for (const auto& [name, record] : {std::pair{"STORE0.LOC", week2}, std::pair{"STORE1.LOC", week3}, std::pair{"STORE2.LOC", week3}}) {
        const std::string path = file(name).string();
        // The old bytes must be read before the write below replaces them. The entry holds the
        // path, what was there before and what is written now: undo restores the second only while
        // the file still equals the third. STORE0.LOC did not exist, so undoing its write erases
        // it.
        files::WrittenWeekFile w{path, files::readLocationBytes(path, fileErrors), records::encodeLocationRecord(record)};
        files::writeLocationFile(path, record, fileErrors);
        written.push_back(w);
    }
    // Now the file differs from the bytes noted as written, so undo must keep it and say so, while
    // the other two files are still put back.
    writeLocation("STORE2.LOC", namedLocation("Changed elsewhere", timeutil::dateFromParts(2027, 1, 11)));
    const std::vector<uint8_t> changed = readBytes(file("STORE2.LOC"));
    files::rememberWrittenWeeks("Copy week forward", written);
    type({filestest::kSnapshot, Esc});  // the message naming the file changed meanwhile
    EXPECT_EQ(schedule::undoLastStep(), "Copy week forward");
    EXPECT_FALSE(fs::exists(file("STORE0.LOC")));
    EXPECT_EQ(readBytes(file("STORE1.LOC")), oldThree);
    EXPECT_EQ(readBytes(file("STORE2.LOC")), changed);
    EXPECT_TRUE(anySnapshotContains("STORE2.LOC changed meanwhile, kept"));

    // A save ends the history, and so does a load.
    clearSchedule();
    ASSERT_TRUE(schedule::saveLocation());
    EXPECT_EQ(schedule::undoLastStep(), std::nullopt);
    clearSchedule();
    // An edit between two clearings leaves two steps in the history, and the load must drop them
    // both.
    loaded.record.line(1).jobNumber = 0;
    clearSchedule();
    schedule::loadLocation("STORE", false, "", views);
    EXPECT_EQ(schedule::undoLastStep(), std::nullopt);
}

}  // namespace
