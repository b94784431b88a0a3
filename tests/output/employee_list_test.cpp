/*
 * Checks the employee list at two levels: the text lines of one employee's block, compared without
 * a screen, and the whole command driven through its dialogue. The command tests queue their keys
 * with type() before the call, because printEmployeeList takes its answers from that queue; a
 * kSnapshot among the keys stores the screen at that point for later checks. The printed text is
 * read back from printFile, the path that OutputFixture puts into TERVA_PRN.
 */
#include <gtest/gtest.h>

#include "output/employee_list.h"
#include "output_fixture.h"

using namespace outputtest;

namespace {

// Monday has blocks 1 and 3 filled and block 2 set to NONE, so the expected text also proves that
// an unused block in the middle is skipped without leaving an empty row.
records::EmployeeRecord fullEmployee() {
    records::EmployeeRecord e = records::newEmployeeRecord();
    e.firstName = "Anna";
    e.lastName = "Berg";
    e.fullName = "Anna         Berg      ";
    e.address1 = "12 Quay Road";
    e.address2 = "Flat 3";
    e.city = "Portsmouth";
    e.state = "NH";
    e.zipCode = "03801";
    e.employeeCode = 7;
    e.preferenceCode = 4;
    e.daysOff = "SU";
    e.dateOfBirth = "040588";
    e.socialSecurity = "123456789";
    e.taxId = "T55";
    e.phone = "6035550101";
    e.block(1, 1) = {"08:00a", "12:00p", 1};
    e.block(1, 3) = {"04:00p", "09:00p", 1};
    e.block(1, 2) = {"NONE", "NONE", 0};
    e.block(6, 1) = {"  Any ", "  Any ", 1};
    return e;
}

}  // namespace

TEST(EmployeeListBlock, TheBlockOfAnEmployeeWithTwoMondayBlocksLinesTheTimesUp) {
    records::KeyRecord key = records::keyForEmployee(fullEmployee(), 0);
    const std::vector<std::string> expected = {
        "Anna         Berg      ",
        "12 Quay Road                   Employee code  : 7           Off Days: SU",
        "Flat 3                         Preference code: 4           D.O.B.  : 04/05/88",
        "Portsmouth, NH 03801           Soc. Security #: 123-45-6789",
        "                               Tax ID         : T55",
        "Phone: (603) 555-0101          Status         : Employee is active",
        "",
        "             Times employee is available to work:",
        "",
        "Monday:                    08:00a - 12:00p",
        "                           04:00p - 09:00p",
        "",
        "Saturday:                    Any  -   Any ",
        std::string(78, '-'),
    };
    EXPECT_EQ(output::employeeBlockLines(fullEmployee(), key, 0), expected);

    records::EmployeeRecord idle = records::newEmployeeRecord();
    idle.employeeCode = 3;
    records::KeyRecord deleted = records::keyForEmployee(idle, 1);
    records::markDeleted(deleted);
    const std::vector<std::string> lines = output::employeeBlockLines(idle, deleted, 0);
    ASSERT_EQ(lines.size(), 9u);  // no block: the heading, then the hyphens
    // "Phone: " takes the place of the first 7 of 31 blanks, so the status still starts in column
    // 32 when there is no phone number.
    EXPECT_EQ(lines[5], std::string(31, ' ').replace(0, 7, "Phone: ") + "Status         : Employee has been DELETED");
    EXPECT_EQ(lines[7], output::kAvailabilityHeading);
    EXPECT_EQ(lines[8], std::string(78, '-'));
}

class EmployeeList : public OutputFixture {};

TEST_F(EmployeeList, YPrintsEveryEmployeeInKeyOrderDeletedOnesIncludedThenAFormFeed) {
    // The literal is in two parts because E is a hex digit and would otherwise be read as part of
    // the \x1b escape.
    files::business().printerSetup = "\x1b" "E";
    records::KeyRecord key = files::markEmployeeDeleted(1, fileErrors);  // Carl Dunn
    type({kSnapshot, 'Y', kSnapshot, Esc});
    output::printEmployeeList();
    const std::vector<std::string> printed = linesOf(readText(printFile));
    // One set-up line, nine lines for each of the two employees, who have no available times, and
    // the form feed. Anna therefore starts at index 1, Carl at 1 + 9 = 10, his status stands at 10
    // + 5 = 15 and the form feed at 19.
    ASSERT_EQ(printed.size(), 1u + 9u + 9u + 1u);
    EXPECT_EQ(printed[0], "\x1b" "E");
    EXPECT_EQ(printed[1], "Anna         Berg      ");
    EXPECT_EQ(printed[10], "Carl         Dunn      ");
    EXPECT_NE(printed[15].find("Employee has been DELETED"), std::string::npos);
    EXPECT_EQ(printed[19], "\f");
    EXPECT_TRUE(contains(snapshots.at(0), "Print employee list? (Y/N)"));
    EXPECT_TRUE(contains(snapshots.at(1), "Printing has completed..... Press <Esc>"));
    EXPECT_EQ(key.deleted, 1);
}

TEST_F(EmployeeList, NPrintsNothing) {
    type({'N'});
    output::printEmployeeList();
    EXPECT_FALSE(std::filesystem::exists(printFile));
}

TEST_F(EmployeeList, ThePrintingStatusIsWrittenInTheMessageWindowAndGoesWithIt) {
    type({'Y', kSnapshot, Esc});
    output::printEmployeeList();
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_FALSE(contains(kit::screen(), "Printing in progress"));
    const kit::Window& message = ui::dialogWindow(ui::Dialog::Message);
    // The strict comparisons also rule out the window's own top and bottom rows, where the text
    // would overwrite the frame.
    for (int row = 1; row <= snapshots[0].rows(); ++row) {
        if (snapshots[0].rowText(row).find("Printing") == std::string::npos) continue;
        EXPECT_GT(row, message.top());
        EXPECT_LT(row, message.bottom());
    }
}
