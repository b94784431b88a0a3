/*
 * Checks the business data form at two levels: the conversion between a record and its 32 field
 * texts, and the whole form driven by keys. The conversion tests need no screen: they turn a
 * record into texts, alter some and read them back over the original record. The form tests start
 * with the same record in memory and in TERVA.BUS. They queue every key before calling
 * changeBusinessData, because that call returns only when the form has ended. A save must then
 * show in the file, in memory and in the colours in use, while Esc must leave the file and the
 * record as they were.
 */
#include <gtest/gtest.h>

#include "files/business_file.h"
#include "shell/business_form.h"
#include "files/files_fixture.h"
#include "support/record_test_bytes.h"

namespace {

using namespace filestest;
using kit::key::Esc;
using kit::key::F;

// A record with distinctive values in most fields, so that a field lost or swapped in a conversion
// shows up as a difference. It is built anew at each call, and tests can compare against an
// unchanged copy.
records::BusinessRecord formBusiness() {
    records::BusinessRecord record;
    record.businessName = "Corner Cafe";
    record.businessStart = timeutil::formatTime(800);
    record.businessEnd = timeutil::formatTime(2200);
    record.closedDays = "SU";
    record.sound = 1;
    record.windowShadows = 1;
    record.explodingWindows = 0;
    record.colourTable = {0x17, 0x1E, 0x70, 0x30, 0x31, 0x1F, 0x34, 0x30,
                          0x4F, 0x1B, 0x70, 0x1F, 0x1E, 0x3F, 0x13, 0x1F};
    record.screenMode = 255;
    record.widePrint = 1;
    record.printerSetup = "\x1b@";
    record.messageWindowPosition = {10, 18};
    record.defaultSort = 3;
    record.datePicture = "mm/dd/yy";
    record.swapDrive = 'D';
    record.preferenceDescriptions[2] = "Experienced";
    record.outputDevice = 2;
    record.exactPreferenceMatch = 1;
    record.timeDisplayMode = 2;
    // No form field shows this byte. It can survive only if reading the form starts from the
    // existing record instead of an empty one.
    record.reserved631[5] = 0x99;
    record.versionTag = {'2', '0', '0'};
    return record;
}

TEST(BusinessFormTexts, ARecordReadsBackFromItsOwnTexts) {
    const records::BusinessRecord record = formBusiness();
    const std::vector<std::string> texts = shell::businessFormTexts(record);
    // The last 16 texts are the colours: index 16 is colour 1 (17h) and index 31 is colour 16
    // (1Fh), each as two hex digits without a prefix.
    ASSERT_EQ(texts.size(), 32u);
    EXPECT_EQ(texts[1], "08:00a");
    EXPECT_EQ(texts[16], "17");
    EXPECT_EQ(texts[31], "1F");
    // The record is passed along with the texts because it supplies everything the form does not
    // show. The full comparison below covers those parts too.
    shell::BusinessFormCheck check = shell::readBusinessForm(record, texts);
    ASSERT_TRUE(check.record) << check.message;
    EXPECT_EQ(*check.record, record);
}

TEST(BusinessFormTexts, EachFieldIsCheckedWithItsMessage) {
    struct Case {
        int field;
        std::string text;
        std::string message;
    };
    const std::string yesNo = "Please answer Y or N..........Press <Esc>";
    const std::string badNumber = "Invalid number entered!....Press <Esc>";
    // Fields are numbered from 1, as badField reports them. The values sit at the edges: 256 is
    // one more than a byte holds, an empty answer is not taken as No, and a colour of three digits
    // is refused like one with a letter beyond F.
    const Case cases[] = {
        {2, "25:00", "Invalid time entered!....Press <Esc>"},
        {3, "off", "Invalid time entered!....Press <Esc>"},
        {4, "SX", "Invalid days entered!.....Press <Esc>"},
        {6, "Q", yesNo},
        {8, "256", badNumber},
        {9, "", yesNo},
        {11, "xx", "Invalid date picture.........Press <Esc>"},
        {12, "7", "Invalid drive letter.........Press <Esc>"},
        {13, "6", badNumber},
        {14, "7", badNumber},
        {16, "3", badNumber},
        {17, "G0", "Invalid colour entered!....Press <Esc>"},
        {32, "123", "Invalid colour entered!....Press <Esc>"},
    };
    for (const Case& c : cases) {
        // Fresh texts for each case, so exactly one field is wrong and badField can name no other.
        std::vector<std::string> texts = shell::businessFormTexts(formBusiness());
        texts[static_cast<std::size_t>(c.field - 1)] = c.text;
        shell::BusinessFormCheck check = shell::readBusinessForm(formBusiness(), texts);
        // A refused form gives no record at all, so a caller cannot save one that is half read.
        EXPECT_FALSE(check.record) << c.field;
        EXPECT_EQ(check.badField, c.field);
        EXPECT_EQ(check.message, c.message) << c.field;
    }
    // Letters are taken in either case and times in any form parseTime reads.
    std::vector<std::string> texts = shell::businessFormTexts(formBusiness());
    // 700 has no colon and no a or p, and still reads as seven in the morning.
    texts[1] = "700";
    texts[3] = "mu";
    texts[4] = "n";
    texts[11] = "e";
    texts[16] = "4e";
    shell::BusinessFormCheck check = shell::readBusinessForm(formBusiness(), texts);
    ASSERT_TRUE(check.record) << check.message;
    EXPECT_EQ(check.record->businessStart, timeutil::formatTime(700));
    EXPECT_EQ(check.record->closedDays, "MU");
    EXPECT_EQ(check.record->sound, 0);
    EXPECT_EQ(check.record->swapDrive, 'E');
    EXPECT_EQ(check.record->colourTable[0], 0x4E);
}

class BusinessFormTest : public FilesFixture {
protected:
    void SetUp() override {
        // The base class goes first, because the file written below belongs to the environment it
        // prepares.
        FilesFixture::SetUp();
        // Memory and disk start out equal. The form edits the record in memory, and the Esc test
        // compares both places with this starting state.
        files::business() = formBusiness();
        writeBytes(file("TERVA.BUS"), asVector(records::encodeBusinessRecord(formBusiness())));
    }
};

TEST_F(BusinessFormTest, F10SavesTheEditedFieldsAndAppliesThemAtOnce) {
    // Ctrl-Y empties the field. Without it the typed name would be mixed with the old one.
    type({kit::key::Ctrl('y')});
    typeText("New Cafe");
    type({kit::key::ShiftTab, kit::key::Ctrl('y')});  // back round to the last field: colour 16
    typeText("4e");
    // Enter leaves the colour field so that its new value is taken up. The snapshot must come
    // before F10, since the form is gone after the save.
    type({kit::key::Enter, kSnapshot, F(10)});
    EXPECT_TRUE(shell::changeBusinessData());

    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_TRUE(contains(snapshots[0], "Change business data"));
    EXPECT_TRUE(contains(snapshots[0], "Business name: New Cafe"));
    // The preview of colour 16 shows its new attribute.
    const kit::Screen& form = snapshots[0];
    bool previewed = false;
    for (int row = 1; row <= form.rows(); ++row) {
        const std::string text = form.rowText(row);
        const std::size_t at = text.find("16 Time cells");
        if (at == std::string::npos) continue;
        const std::size_t sample = text.find(" Sample ", at);
        ASSERT_NE(sample, std::string::npos);
        // find counts from 0 and the match begins with a blank, so adding 2 steps past that blank
        // into the word Sample, where the preview's attribute is read.
        EXPECT_EQ(form.get(row, static_cast<int>(sample) + 2).attr, 0x4E);
        previewed = true;
    }
    // If no row held the label, the loop would check nothing and pass. The flag turns that into a
    // failure.
    EXPECT_TRUE(previewed);

    const std::vector<uint8_t> bytes = readBytes(file("TERVA.BUS"));
    EXPECT_EQ(record_test::textAt(bytes, 0), "New Cafe");
    // The colour table starts at byte 66, and colour 16 is its entry 15, so this is byte 81.
    EXPECT_EQ(bytes[66 + 15], 0x4E);
    EXPECT_EQ(bytes[631 + 5], 0x99);  // reserved bytes kept
    EXPECT_EQ(files::business().businessName, "New Cafe");
    EXPECT_EQ(ui::colour(16), 0x4E);
    EXPECT_EQ(kit::topWindow(), nullptr);
}

TEST_F(BusinessFormTest, ABadTimeIsReportedAndItsFieldAskedAgain) {
    // Enter accepts the name unchanged and moves on to the start time, which Ctrl-Y then empties.
    type({kit::key::Enter, kit::key::Ctrl('y')});
    typeText("99:99");
    // The first Esc only closes the message. The form stays open with the cursor back in the wrong
    // field, so Ctrl-Y clears the bad time and not another field.
    type({kit::key::Enter, kSnapshot, Esc, kit::key::Ctrl('y')});  // checked as it is left
    typeText("900");
    type({F(10)});
    EXPECT_TRUE(shell::changeBusinessData());
    EXPECT_TRUE(anySnapshotContains("Invalid time entered!....Press <Esc>"));
    EXPECT_EQ(files::business().businessStart, timeutil::formatTime(900));
    // The start time is stored as text at byte 46, in the same form as in memory.
    EXPECT_EQ(record_test::textAt(readBytes(file("TERVA.BUS")), 46), timeutil::formatTime(900));
}

TEST_F(BusinessFormTest, AltMDoesNotMoveTheFixedInformationWindow) {
    // Down and Enter would shift a movable window and confirm its place. Here they act as ordinary
    // form keys, and the final Esc leaves without saving.
    type({kit::key::Alt('m'), kit::key::Down, kit::key::Enter, kSnapshot, Esc});
    EXPECT_FALSE(shell::changeBusinessData());
    ASSERT_EQ(snapshots.size(), 1u);
    const kit::Window& information = ui::dialogWindow(ui::Dialog::Information);
    EXPECT_EQ(information.left(), 2);
    EXPECT_EQ(information.top(), 4);
    EXPECT_FALSE(contains(snapshots[0], "Press <Enter> to save new window position"));
}

TEST_F(BusinessFormTest, EscLeavesTheRecordAndTheFileAlone) {
    // The whole file is kept for comparison, so a save of any field would be noticed, not just one
    // of the name.
    const std::vector<uint8_t> before = readBytes(file("TERVA.BUS"));
    type({kit::key::Ctrl('y')});
    typeText("Not kept");
    type({Esc});
    EXPECT_FALSE(shell::changeBusinessData());
    EXPECT_EQ(files::business(), formBusiness());
    EXPECT_EQ(readBytes(file("TERVA.BUS")), before);
    EXPECT_EQ(kit::topWindow(), nullptr);
}

}  // namespace
