#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "records/work_records.h"
#include "support/record_test_bytes.h"

using namespace records;
using record_test::littleEndianAt;
using record_test::putLittleEndian;
using record_test::putText;
using record_test::textAt;

TEST(ErrorRecords, HaveTheFileNameLineDayAndCodeAtTheirOffsets) {
    std::array<uint8_t, 24> bytes{};
    putText(bytes, 0, "STORE1.LOC");
    bytes[21] = 12;
    bytes[22] = 3;
    bytes[23] = 'T';
    const ErrorRecord record = decodeErrorRecord(bytes);
    EXPECT_EQ(record, (ErrorRecord{"STORE1.LOC", 12, 3, 'T'}));
    EXPECT_EQ(encodeErrorRecord(record), bytes);

    // A name beyond the capacity of 20 is cut; a length byte above it reads as 20.
    const ErrorBytes cut = encodeErrorRecord({"ABCDEFGHIJKLMNOPQRSTUVWXY.LOC", 0, 0, 'C'});
    EXPECT_EQ(cut[0], 20);
    EXPECT_EQ(textAt(cut, 0), "ABCDEFGHIJKLMNOPQRST");
    bytes[0] = 200;
    EXPECT_EQ(decodeErrorRecord(bytes).locationFile.size(), 20u);
}

TEST(BookingRecords, AreThirteenPackedLittleEndianBytes) {
    std::array<uint8_t, 13> bytes{};
    bytes[0] = 30;
    bytes[1] = 255;
    putLittleEndian(bytes, 2, static_cast<uint16_t>(-2), 2);
    bytes[4] = 7;
    // Four-byte values sit at 5 and 9, with no padding to align them, so the record cannot simply
    // be laid over an ordinary struct.
    putLittleEndian(bytes, 5, 9 * 3600, 4);
    putLittleEndian(bytes, 9, static_cast<uint32_t>(-1), 4);
    const BookingRecord record = decodeBookingRecord(bytes);
    EXPECT_EQ(record, (BookingRecord{30, 255, -2, 7, 9 * 3600, -1}));
    EXPECT_EQ(encodeBookingRecord(record), bytes);
}

TEST(BookingSummaries, HaveDaysOf426BytesAndTheTailAt2984) {
    std::array<uint8_t, kBookingSummarySize> bytes{};
    putLittleEndian(bytes, 0, 417, 2);
    // Day 3: full, two entries, the second 01:00p to 05:00p.
    const std::size_t day3 = 2 + 426 * 2;
    bytes[day3] = 1;
    putText(bytes, day3 + 1, "09:00a");
    putText(bytes, day3 + 8, "01:00p");
    putText(bytes, day3 + 1 + 14, "01:00p");
    putText(bytes, day3 + 8 + 14, "05:00p");
    // The booked time is in seconds: 09:00a to 01:00p and 01:00p to 05:00p make 8 hours, or 28800.
    putLittleEndian(bytes, day3 + 421, 8 * 3600, 4);
    bytes[day3 + 425] = 2;
    bytes[2984] = 0b1000001;
    putLittleEndian(bytes, 2985, 123456, 4);
    // 255 is the stored form of kNoLastLine, checked below.
    bytes[2989] = 255;

    const BookingSummary summary = decodeBookingSummary(bytes);
    EXPECT_EQ(summary.employee, 417);
    EXPECT_EQ(summary.day(3).full, 1);
    EXPECT_EQ(summary.day(3).starts[1], "01:00p");
    EXPECT_EQ(summary.day(3).ends[1], "05:00p");
    EXPECT_EQ(summary.day(3).booked, 8 * 3600);
    EXPECT_EQ(summary.day(3).entries, 2);
    EXPECT_EQ(summary.day(2).entries, 0);
    EXPECT_EQ(summary.unavailableDays, 0b1000001);
    EXPECT_EQ(summary.keyPosition, 123456);
    EXPECT_EQ(summary.lastLine, kNoLastLine);
    EXPECT_EQ(encodeBookingSummary(summary), bytes);
    EXPECT_EQ(littleEndianAt(encodeBookingSummary(summary), 2985, 4), 123456u);

    // A stored entry count above 30 cannot index past the entries.
    bytes[day3 + 425] = 99;
    EXPECT_EQ(decodeBookingSummary(bytes).day(3).entries, 30);
}

// A summary keeps its times in place: a time written over a longer one leaves nothing of it, a
// text beyond 6 characters keeps the first 6, an unused time is 7 zero bytes.
TEST(BookingSummaries, TimesWriteOnlyTheirOwnCharacters) {
    BookingSummary summary;
    SummaryDay& day = summary.day(1);
    day.starts[0] = "10:00a";
    day.starts[0] = "NONE";
    day.ends[0] = std::string("1234567890");
    day.entries = 1;
    const SummaryBytes bytes = encodeBookingSummary(summary);
    const std::size_t first = 2 + 1;
    EXPECT_EQ(bytes[first], 4);
    EXPECT_EQ(textAt(bytes, first), "NONE");
    EXPECT_EQ(bytes[first + 5], 0);
    EXPECT_EQ(bytes[first + 6], 0);
    EXPECT_EQ(textAt(bytes, first + 7), "123456");
    for (std::size_t i = first + 14; i < first + 21; ++i) EXPECT_EQ(bytes[i], 0) << i;

    BookingSummary direct;
    direct.day(1).starts[0] = "NONE";
    direct.day(1).ends[0] = "123456";
    direct.day(1).entries = 1;
    EXPECT_EQ(summary, direct);
    EXPECT_EQ(decodeBookingSummary(bytes), direct);

    // A stored length above 6 reads as 6.
    SummaryBytes garbage = bytes;
    garbage[first] = 200;
    EXPECT_EQ(decodeBookingSummary(garbage).day(1).starts[0], std::string_view("NONE\0\0", 6));
}

// Encoded into a buffer that held other bytes (a batch of summaries written at once), a summary
// leaves nothing of them: the same bytes as encoded afresh.
TEST(BookingSummaries, EncodedInPlaceOverOldBytes) {
    BookingSummary summary;
    summary.employee = 12;
    summary.day(2).starts[0] = "08:00a";
    summary.day(2).ends[0] = "Off";
    summary.day(2).entries = 1;
    summary.day(7).full = 1;
    summary.keyPosition = 7;
    summary.lastLine = 3;
    std::vector<uint8_t> buffer(3 * kBookingSummarySize, 0xAB);
    encodeBookingSummary(summary, std::span(buffer).subspan(kBookingSummarySize).first<kBookingSummarySize>());
    const SummaryBytes afresh = encodeBookingSummary(summary);
    EXPECT_TRUE(std::equal(afresh.begin(), afresh.end(), buffer.begin() + kBookingSummarySize));
    // Its neighbours in the buffer are untouched.
    EXPECT_EQ(buffer[kBookingSummarySize - 1], 0xAB);
    EXPECT_EQ(buffer[2 * kBookingSummarySize], 0xAB);
}
