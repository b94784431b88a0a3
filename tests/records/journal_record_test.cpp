/*
 * Checks the bytes of a journal record, which is a copy of one schedule line together with the
 * names it refers to. The first test reads a record built by hand and writes it back, the second
 * feeds in bad lengths and a short buffer, and the third builds a record from a location and
 * compares it with the line's own bytes.
 */
#include <gtest/gtest.h>

#include "records/journal_record.h"
#include "support/record_test_bytes.h"

using namespace records;
using namespace record_test;

TEST(JournalRecordLayout, FieldsSitAtTheirOffsetsBothWays) {
    JournalBytes bytes{};
    putLittleEndian(bytes, 0, 0x0123, 2);
    bytes[2] = 42;
    // A time is a length byte and six characters, so a day takes 14 bytes and day d starts at 3 +
    // 14 * (d - 1). Sunday, day 7, is at 3 + 84; its end finishes at 101, where the location name
    // begins.
    putText(bytes, 3, "09:00a");        // Monday start
    putText(bytes, 3 + 7, "05:30p");    // Monday end
    putText(bytes, 3 + 84, "10:00p");   // Sunday start
    putText(bytes, 3 + 91, "06:00a");   // Sunday end
    putText(bytes, 101, "Harbour front kiosk");
    putText(bytes, 132, "Head cook");

    JournalRecord record = decodeJournalRecord(bytes);
    EXPECT_EQ(record.employeeCode, 0x0123);
    EXPECT_EQ(record.lineNumber, 42);
    EXPECT_EQ(journalStart(record, 1), "09:00a");
    EXPECT_EQ(journalEnd(record, 1), "05:30p");
    EXPECT_EQ(journalStart(record, 7), "10:00p");
    EXPECT_EQ(journalEnd(record, 7), "06:00a");
    EXPECT_EQ(record.locationName, "Harbour front kiosk");
    EXPECT_EQ(record.jobDescription, "Head cook");
    EXPECT_EQ(encodeJournalRecord(record), bytes);
}

TEST(JournalRecordLayout, GarbageLengthsAndShortBuffersStayInsideTheirFields) {
    JournalBytes bytes{};
    fillPattern(bytes, 7);
    bytes[101] = 200;  // location name longer than its 30 characters
    bytes[132] = 255;  // description longer than its 20
    JournalRecord record = decodeJournalRecord(bytes);
    EXPECT_EQ(record.locationName.size(), 30u);
    EXPECT_EQ(record.jobDescription.size(), 20u);

    // The cut at 50 lies before the location name at 101, so that name has no bytes left and reads
    // as empty.
    std::vector<uint8_t> shortBuffer(bytes.begin(), bytes.begin() + 50);
    JournalRecord cut = decodeJournalRecord(shortBuffer);
    EXPECT_EQ(cut.locationName, "");
    EXPECT_EQ(journalStart(cut, 8), "");  // no day 8
}

TEST(JournalRecordLayout, ARecordOfALineTakesItsTimeBytesAsTheLineStoresThem) {
    LocationRecord location = newLocationRecord();
    location.locationName = "Store";
    location.jobs[3].description = "Cashier";
    ScheduleLine& line = location.line(5);
    line.jobNumber = 3;
    line.employeeCode = -1;
    line.start(2) = "08:00a";
    line.end(2) = "04:00p";
    JournalRecord record = journalRecordOf(location, 5);
    JournalBytes bytes = encodeJournalRecord(record);
    ScheduleLineBytes lineBytes = encodeScheduleLine(line);
    // 98 is seven days of 14 bytes. They come first in a schedule line but start at 3 in the
    // journal, after the employee code and line number.
    EXPECT_TRUE(std::equal(lineBytes.begin(), lineBytes.begin() + 98, bytes.begin() + 3));
    EXPECT_EQ(littleEndianAt(bytes, 0, 2), 0xFFFFu);
    EXPECT_EQ(bytes[2], 5);
    EXPECT_EQ(textAt(bytes, 101), "Store");
    EXPECT_EQ(textAt(bytes, 132), "Cashier");
}
