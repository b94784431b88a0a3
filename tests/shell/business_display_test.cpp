// What a business record sets on the screen, and a save that keeps a moved dialog's position.
#include <gtest/gtest.h>

#include "files/business_file.h"
#include "files/files_fixture.h"
#include "platform/record_file.h"
#include "support/record_test_bytes.h"
#include "support/sample_business.h"
#include "terminal/display_options.h"
#include "ui/business_display.h"
#include "ui/dialogs.h"
#include "ui/help.h"
#include "widgets/help_window.h"

namespace {

using namespace filestest;

using test_support::sampleBusiness;

// Adds only the writing of TERVA.BUS. The key queue, snapshots, backend and error handler come
// from FilesFixture. The bytes go through encodeBusinessRecord, so the file has the layout that
// readBusinessRecord expects.
class BusinessDisplayTest : public FilesFixture {
protected:
    void writeBusiness(const records::BusinessRecord& record) {
        writeBytes(file("TERVA.BUS"), asVector(records::encodeBusinessRecord(record)));
    }
};

TEST_F(BusinessDisplayTest, SettingsGoToTheKitTheColoursAndTheScreen) {
    records::BusinessRecord record = sampleBusiness();
    record.explodingWindows = 1;
    record.windowShadows = 0;
    // Neither 0 nor 1, yet the kit's sound flag and the colours' sound flag must both come out
    // true: a nonzero byte counts as on.
    record.sound = 7;
    record.screenMode = 7;
    record.outputDevice = 4;
    // The terminal is made taller than the mode needs, so the 43 rows expected below come from
    // screen mode 7 and not from the terminal's height.
    backend.setRows(50);
    ui::applyBusinessSettings(record, files::businessSettings());
    EXPECT_TRUE(kit::displayOptions().explodingWindows);
    EXPECT_FALSE(kit::displayOptions().shadows);
    EXPECT_TRUE(kit::displayOptions().sound);
    EXPECT_FALSE(kit::displayOptions().monochrome);
    EXPECT_TRUE(ui::colours().sound);
    // Roles count from 1, while the record's colour table is an array from 0, so role 16 is the
    // entry at index 15.
    for (int role = 1; role <= 16; ++role) EXPECT_EQ(ui::colour(role), record.colour(role)) << role;
    EXPECT_EQ(ui::colours().keyColour, 0x3E);  // background of role 8 (30h), foreground of role 2 (1Eh)
    EXPECT_EQ(kit::screen().rows(), 43);
    EXPECT_EQ(files::businessSettings().outputDevice, 4);
    const kit::HelpColours help = ui::helpColours();
    // Unlike the help colours after it, this one is not taken from the record: a record of zeros
    // also gives 71h, passed through the monochrome mapping.
    EXPECT_EQ(help.text, 0x71);
    EXPECT_EQ(help.frame, record.colour(11));
    EXPECT_EQ(help.reference, record.colour(3));
    EXPECT_EQ(help.selectedReference, record.colour(2));
    EXPECT_EQ(help.indexBar, record.colour(14));
}

TEST_F(BusinessDisplayTest, AnAllZeroRecordLoadsMonochromeWithSaneValues) {
    records::BusinessRecord record;  // every field zero, as a file of zeros with the tag reads
    // The tag has to be right even here. Without it the record's colours are not taken over at
    // all, and the checks below would see the start colours.
    record.versionTag = {'2', '0', '0'};
    record.outputDevice = 9;       // no such device
    record.defaultSort = 0;
    ui::applyBusinessSettings(record, files::businessSettings());
    EXPECT_TRUE(kit::displayOptions().monochrome);
    EXPECT_EQ(kit::screen().rows(), 25);
    EXPECT_EQ(ui::colour(1), kit::monochromeAttribute(0));  // black on black taken as it is
    EXPECT_EQ(ui::helpColours().reference, 0x01);
    EXPECT_EQ(ui::helpColours().text, kit::monochromeAttribute(0x71));
    // Values out of range are replaced on the way into the settings: device 9 becomes 0, and sort
    // 0 becomes 2 on the next line. The record passed in is not corrected.
    EXPECT_EQ(files::businessSettings().outputDevice, 0);
    EXPECT_EQ(files::businessSettings().defaultSort, 2);
    EXPECT_EQ(record.outputDevice, 9);  // the record keeps what it holds
}

TEST_F(BusinessDisplayTest, ARecordOfAnotherVersionKeepsTheReadableStartColours) {
    // An empty or short TERVA.BUS reads as zeros without the tag: its wrong-version message
    // must not come black on black.
    for (bool shortFile : {true, false}) {
        // The colours are shared state that outlives a pass and a test, so each pass starts from
        // the built-in ones before it notes what must be kept.
        ui::resetColours();
        const uint8_t text = ui::colour(ui::role::Text), message = ui::colour(ui::role::Message);
        records::BusinessRecord record;
        // The first pass leaves the tag as zero bytes, as a short file does. The second has a
        // readable tag of another version. Both must be turned down alike.
        if (!shortFile) record.versionTag = {'1', '9', '9'};
        ui::applyBusinessSettings(record, files::businessSettings());
        EXPECT_EQ(ui::colour(ui::role::Text), text);
        EXPECT_EQ(ui::colour(ui::role::Message), message);
        // The high four bits are the background and the low four the foreground. Equal halves, as
        // in 00h, would make the message invisible.
        EXPECT_NE(message >> 4, message & 0x0F);
    }
}

TEST_F(BusinessDisplayTest, AScreenModeTallerThanTheTerminalTakesTheTerminalsRows) {
    // The rows field is the height expected in the settings. The cut flag is expected only where
    // the mode asks for more rows than the terminal has.
    struct Case {
        int mode, terminalRows, rows;
        bool cut;
    };
    // Mode 7 wants 43 rows: on 25 it gets 25 and is marked cut, on 50 it gets its 43 and is not.
    // Modes 3 and 255 fit 25 rows exactly as they are, so they give 25 without the mark.
    for (Case c : {Case{7, 25, 25, true}, Case{12, 43, 43, true}, Case{8, 30, 30, true}, Case{7, 50, 43, false},
                   Case{5, 25, 25, true}, Case{3, 25, 25, false}, Case{255, 25, 25, false}}) {
        records::BusinessRecord record = sampleBusiness();
        record.screenMode = static_cast<uint8_t>(c.mode);
        // The height must be set before the settings are applied, since the number of rows is
        // worked out during that call.
        backend.setRows(c.terminalRows);
        ui::applyBusinessSettings(record, files::businessSettings());
        EXPECT_EQ(files::businessSettings().screenRows, c.rows) << c.mode << " on " << c.terminalRows;
        EXPECT_EQ(files::businessSettings().screenRowsCut, c.cut) << c.mode << " on " << c.terminalRows;
    }
}

TEST_F(BusinessDisplayTest, NoColorAsksForTheMonochromeMapping) {
    records::BusinessRecord record = sampleBusiness();
    setenv("NO_COLOR", "1", 1);
    ui::applyBusinessSettings(record, files::businessSettings());
    // Removed straight after the call, so that the variable does not reach later tests in the same
    // process. The second call below then shows that NO_COLOR is looked up at each call and not
    // remembered.
    unsetenv("NO_COLOR");
    EXPECT_TRUE(kit::displayOptions().monochrome);
    EXPECT_EQ(ui::colour(2), kit::monochromeAttribute(record.colour(2)));
    ui::applyBusinessSettings(record, files::businessSettings());
    EXPECT_FALSE(kit::displayOptions().monochrome);
    EXPECT_EQ(ui::colour(2), record.colour(2));
}

TEST_F(BusinessDisplayTest, SavingPutsTheMovedWindowsPositionWordAtItsOffset) {
    const records::BusinessRecord original = sampleBusiness();
    writeBusiness(original);
    ASSERT_EQ(files::readBusinessRecord(fileErrors), files::BusinessReadStatus::Ok);
    ui::openDialog(ui::Dialog::Message, "Moved");
    kit::moveTopWindow(1, 0);
    kit::moveTopWindow(1, 1);
    // Read while the dialog is still open. placeMovedWindow is given only a window number, so it
    // too needs the window on the screen; closing the dialog therefore comes after the save.
    const int top = ui::dialogWindow(ui::Dialog::Message).top();
    const int left = ui::dialogWindow(ui::Dialog::Message).left();
    // The edit is made on a copy. The record in memory changes only through saveBusinessRecord,
    // which the last checks on files::business() rely on.
    records::BusinessRecord moved = files::business();
    ui::placeMovedWindow(moved, records::kMessageWindow);
    files::saveBusinessRecord(moved, fileErrors);
    ui::closeDialog();

    const std::vector<uint8_t> bytes = readBytes(file("TERVA.BUS"));
    ASSERT_EQ(bytes.size(), 1024u);
    // The position takes two bytes of the record: the top row at 346 and the left column at 347.
    EXPECT_EQ(bytes[346], top);
    EXPECT_EQ(bytes[347], left);
    // Every other byte is as it was.
    std::vector<uint8_t> expected = asVector(records::encodeBusinessRecord(original));
    // The two position bytes are carried over into the expected record, so comparing all 1024
    // bytes finds a stray change anywhere else.
    expected[346] = bytes[346];
    expected[347] = bytes[347];
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(files::business().messageWindowPosition.topRow, top);
    EXPECT_EQ(files::business().messageWindowPosition.leftColumn, left);

    // Without a window number the positions stay.
    records::BusinessRecord renamed = files::business();
    renamed.businessName = "Renamed";
    // The dialog is closed by now, so this call must not look for a window. The row saved earlier
    // has to be in the file still.
    ui::placeMovedWindow(renamed, records::kNoMovedWindow);
    files::saveBusinessRecord(renamed, fileErrors);
    EXPECT_EQ(record_test::textAt(readBytes(file("TERVA.BUS")), 0), "Renamed");
    EXPECT_EQ(readBytes(file("TERVA.BUS"))[346], top);
}

TEST_F(BusinessDisplayTest, AnAbortedSaveLeavesTheRecordInMemoryUnchanged) {
    writeBusiness(sampleBusiness());
    ASSERT_EQ(files::readBusinessRecord(fileErrors), files::BusinessReadStatus::Ok);
    platform::RecordFile holder;
    // Opened with deny all and kept open through the save, so that the save meets a locked file.
    ASSERT_EQ(holder.open(file("TERVA.BUS").string(), 1024, platform::kReadWriteDenyAll), 0);
    ui::openDialog(ui::Dialog::Message, "Moved");
    kit::moveTopWindow(1, 1);
    // The keys are queued first because the save itself waits for the answer: the snapshot catches
    // the error window, then A aborts.
    type({kSnapshot, 'A'});
    records::BusinessRecord moved = files::business();
    ui::placeMovedWindow(moved, records::kMessageWindow);
    EXPECT_THROW(files::saveBusinessRecord(moved, fileErrors), ui::AbortToMainMenu);
    EXPECT_TRUE(anySnapshotContains("Network has locked file"));
    // The new position was only in the copy. Had the record in memory been replaced before the
    // write succeeded, it would differ from the sample here.
    EXPECT_EQ(files::business(), sampleBusiness());
}

}  // namespace
