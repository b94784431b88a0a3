/*
 * Pins the byte layout of a location record and the behaviour of the functions that decode,
 * encode, create, reset and inspect it. The offset helpers hold the layout as the tests see it: 31
 * job slots, a flag, a name, 60 schedule lines, a week start date and a reserved area. Tests place
 * bytes with these helpers and compare decoded fields, or fill fields and look at the encoded
 * bytes. The smaller bookings view is decoded from the same bytes and has to agree with the whole
 * record. Lines and days count from 1, job slots from 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "records/location_record.h"
#include "support/record_test_bytes.h"
#include "timeutil/dates.h"

using namespace records;
using namespace record_test;

namespace {

// A slot's 36 bytes are a length byte and 20 characters of description, the preference level at
// 21, and two times of 7 bytes at 22 and 29. Slots 0 to 30 fill bytes 0 to 1115.
std::size_t jobOffset(int slot) { return 36 * static_cast<std::size_t>(slot); }
std::size_t lineOffset(int line) { return 1047 + 101 * static_cast<std::size_t>(line); }
// Each day takes 14 bytes, a start and an end time of one length byte and six characters each.
// Seven days fill 98 bytes, then come the employee code at 98 and the job number at 100.
std::size_t dayStartOffset(int line, int day) { return lineOffset(line) + 14 * static_cast<std::size_t>(day - 1); }
std::size_t dayEndOffset(int line, int day) { return dayStartOffset(line, day) + 7; }

// A clock text that names its line and day, so that a field read from the wrong place shows.
std::string timeFor(int line, int day, bool end) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%d%d%c", line % 13, day % 6, end ? 5 : 0, end ? 'p' : 'a');
    return text;
}

}  // namespace

TEST(LocationRecordLayout, DecodeReadsJobsLinesNameAndDateAtTheirOffsets) {
    LocationBytes bytes{};
    for (int slot = 0; slot < 31; ++slot) {
        putText(bytes, jobOffset(slot), "Job " + std::to_string(slot));
        bytes[jobOffset(slot) + 21] = static_cast<uint8_t>(slot % 10);
        putText(bytes, jobOffset(slot) + 22, timeFor(slot, 1, false));
        putText(bytes, jobOffset(slot) + 29, timeFor(slot, 1, true));
    }
    bytes[1116] = 0x5A;
    putText(bytes, 1117, "Main street store");
    for (int line = 1; line <= 60; ++line) {
        for (int day = 1; day <= 7; ++day) {
            putText(bytes, dayStartOffset(line, day), timeFor(line, day, false));
            putText(bytes, dayEndOffset(line, day), timeFor(line, day, true));
        }
        putLittleEndian(bytes, lineOffset(line) + 98, static_cast<uint16_t>(line == 7 ? -1 : 900 + line), 2);
        bytes[lineOffset(line) + 100] = static_cast<uint8_t>(line % 31);
    }
    // 33591 is above 32767, so the check below fails if the week start date is ever read as a
    // signed 16-bit number.
    putLittleEndian(bytes, 7208, 33591, 2);

    LocationRecord record = decodeLocationRecord(bytes);
    LocationBookings bookings = decodeLocationBookings(bytes);
    for (int slot = 0; slot < 31; ++slot) {
        const JobEntry& job = record.jobs[static_cast<std::size_t>(slot)];
        EXPECT_EQ(job.description, "Job " + std::to_string(slot));
        EXPECT_EQ(job.preferenceLevel, slot % 10);
        EXPECT_EQ(job.startTime, timeFor(slot, 1, false));
        EXPECT_EQ(job.endTime, timeFor(slot, 1, true));
    }
    EXPECT_EQ(record.flag, 0x5A);
    EXPECT_EQ(record.locationName, "Main street store");
    for (int line = 1; line <= 60; ++line) {
        const ScheduleLine& l = record.line(line);
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(l.start(day), timeFor(line, day, false)) << "line " << line << " day " << day;
            EXPECT_EQ(l.end(day), timeFor(line, day, true)) << "line " << line << " day " << day;
        }
        EXPECT_EQ(l.employeeCode, line == 7 ? -1 : 900 + line);
        EXPECT_EQ(l.jobNumber, line % 31);
        const BookedLine& booked = bookings.line(line);
        for (int day = 1; day <= 7; ++day) {
            EXPECT_EQ(booked.start(day), timeFor(line, day, false)) << "bookings, line " << line << " day " << day;
            EXPECT_EQ(booked.end(day), timeFor(line, day, true)) << "bookings, line " << line << " day " << day;
        }
        EXPECT_EQ(booked.employeeCode, line == 7 ? -1 : 900 + line);
        EXPECT_EQ(booked.jobNumber, line % 31);
    }
    EXPECT_EQ(record.weekStartDate, 33591);
    EXPECT_EQ(bookings.weekStartDate, 33591);
}

// The bookings view reads what the whole record reads, damaged and short bytes included: overlong
// time lengths are cut to the six characters, job numbers above 30 read as no job.
TEST(LocationRecordLayout, TheBookingsViewReadsTheLinesAndWeekAsTheWholeRecordDoes) {
    std::vector<std::vector<uint8_t>> cases;
    for (unsigned seed : {1u, 2u, 3u}) {
        std::vector<uint8_t> bytes(kLocationRecordSize);
        fillPattern(bytes, seed);
        cases.push_back(bytes);
    }
    cases.push_back(std::vector<uint8_t>(cases[0].begin(), cases[0].begin() + 4000));  // cut inside the lines
    cases.push_back({});
    // One view read into again and again, as a reader of many locations does, holds each
    // record's own bookings, nothing of the one before.
    LocationBookings reused;
    // The full records come before the cut and the empty one, so the reused view holds old
    // bookings just when the input no longer reaches those lines. Decoding has to overwrite them
    // too, not only the fields it finds bytes for.
    for (std::size_t c = 0; c < cases.size(); ++c) {
        const LocationRecord record = decodeLocationRecord(cases[c]);
        const LocationBookings fresh = decodeLocationBookings(cases[c]);
        decodeLocationBookings(cases[c], reused);
        // The list needs one pointer type for both entries; without as_const the second would be a
        // pointer to non-const and the loop would not compile.
        for (const LocationBookings* bookings : {&fresh, &std::as_const(reused)}) {
            EXPECT_EQ(bookings->weekStartDate, record.weekStartDate) << "case " << c;
            for (int line = 1; line <= 60; ++line) {
                const ScheduleLine& whole = record.line(line);
                const BookedLine& booked = bookings->line(line);
                EXPECT_EQ(booked.employeeCode, whole.employeeCode) << "case " << c << " line " << line;
                EXPECT_EQ(booked.jobNumber, whole.jobNumber) << "case " << c << " line " << line;
                for (int day = 1; day <= 7; ++day) {
                    // The whole record keeps times as text of varying length, so they are
                    // converted to the fixed form before comparing. Both sides must then hold the
                    // same characters.
                    EXPECT_EQ(booked.start(day), timeutil::FixedTimeText(whole.start(day))) << "case " << c << " line " << line;
                    EXPECT_EQ(booked.end(day), timeutil::FixedTimeText(whole.end(day))) << "case " << c << " line " << line;
                }
            }
        }
    }
}

// A time of the bookings view holds only its text: whatever the field holds beyond its length
// byte reads as zeros, so that it compares, copies and is written again as the text alone.
TEST(LocationRecordLayout, TheBookingsViewKeepsNothingBeyondATimesLength) {
    const struct {
        uint8_t length;
        std::string_view text;
    } cases[] = {{0, ""}, {1, "1"}, {3, "123"}, {5, "12345"}, {6, "123456"}, {7, "123456"}, {200, "123456"}};
    for (const auto& c : cases) {
        LocationBytes bytes{};
        const std::size_t at = dayStartOffset(2, 4);
        bytes[at] = c.length;
        // All six characters are filled whatever the length says, so with length 3 the field still
        // holds "456" after the text, and those must not show up.
        for (std::size_t i = 1; i <= 6; ++i) bytes[at + i] = static_cast<uint8_t>('0' + i);
        // Reading a length of 7 or 200 without the limit of six would take this byte into the
        // start time.
        bytes[at + 7] = 0xEE;  // the end time's length byte right after the field
        const LocationBookings bookings = decodeLocationBookings(bytes);
        const timeutil::FixedTimeText& time = bookings.line(2).start(4);
        EXPECT_EQ(time.view(), c.text) << "length " << int(c.length);
        for (std::size_t i = c.text.size(); i < 6; ++i) EXPECT_EQ(time.character(i), '\0') << "length " << int(c.length);
        EXPECT_EQ(time, timeutil::FixedTimeText(c.text)) << "length " << int(c.length);
    }
}

TEST(LocationRecordLayout, EncodePutsFieldsAtTheirOffsets) {
    LocationRecord record;
    // The last slot, line and day are used because a wrong slot, line or day size shifts them
    // furthest from the expected offsets.
    record.jobs[30] = {"Cashier", 7, "08:00a", "04:30p"};
    record.locationName = "North";
    record.line(60).start(7) = "10:00a";
    record.line(60).end(7) = "02:00p";
    record.line(60).employeeCode = -7;
    record.line(60).jobNumber = 30;
    record.line(1).start(1) = "  Off ";
    record.weekStartDate = 0xABCD;

    LocationBytes bytes = encodeLocationRecord(record);
    EXPECT_EQ(textAt(bytes, jobOffset(30)), "Cashier");
    EXPECT_EQ(bytes[jobOffset(30) + 21], 7);
    EXPECT_EQ(textAt(bytes, jobOffset(30) + 22), "08:00a");
    EXPECT_EQ(textAt(bytes, jobOffset(30) + 29), "04:30p");
    EXPECT_EQ(textAt(bytes, 1117), "North");
    EXPECT_EQ(textAt(bytes, dayStartOffset(60, 7)), "10:00a");
    EXPECT_EQ(textAt(bytes, dayEndOffset(60, 7)), "02:00p");
    EXPECT_EQ(dayEndOffset(60, 7) + 7, lineOffset(60) + 98);
    EXPECT_EQ(littleEndianAt(bytes, lineOffset(60) + 98, 2), 0xFFF9u);
    EXPECT_EQ(bytes[lineOffset(60) + 100], 30);
    EXPECT_EQ(lineOffset(60) + 101, 7208u);
    EXPECT_EQ(textAt(bytes, dayStartOffset(1, 1)), "  Off ");
    EXPECT_EQ(dayStartOffset(1, 1), 1148u);
    EXPECT_EQ(bytes[7208], 0xCD);
    EXPECT_EQ(bytes[7209], 0xAB);
}

TEST(LocationRecordLayout, TimeLengthBytesAreClampedAndJobNumbersKeptInRange) {
    LocationBytes bytes{};
    // The last argument is the stored length byte, here far above what the field can hold.
    // Decoding has to limit it to the capacity: 6 for a time, 20 for a description, 30 for the
    // name.
    putText(bytes, dayStartOffset(3, 2), "09:00aXYZ", 255);
    putText(bytes, jobOffset(4), std::string(25, 'D'), 255);
    putText(bytes, 1117, std::string(31, 'N'), 200);
    // 31 is the first number without a job slot and reads as 0, as does 255; 30 is the last valid
    // slot and stays.
    bytes[lineOffset(3) + 100] = 31;
    bytes[lineOffset(4) + 100] = 255;
    bytes[lineOffset(5) + 100] = 30;

    LocationRecord record = decodeLocationRecord(bytes);
    EXPECT_EQ(record.line(3).start(2), "09:00a");
    EXPECT_EQ(record.jobs[4].description, std::string(20, 'D'));
    EXPECT_EQ(record.locationName, std::string(30, 'N'));
    EXPECT_EQ(record.line(3).jobNumber, 0);
    EXPECT_EQ(record.line(4).jobNumber, 0);
    EXPECT_EQ(record.line(5).jobNumber, 30);

    // Decoding limits job numbers, but code can still set the field directly. jobOf therefore has
    // to check again and fall back to slot 0, because 200 would index past the 31 jobs. Comparing
    // addresses also shows that it returns the record's own entry, not a copy.
    record.line(6).jobNumber = 200;  // set in memory past the check
    EXPECT_EQ(&record.jobOf(record.line(6)), &record.jobs[0]);
    EXPECT_EQ(&record.jobOf(record.line(5)), &record.jobs[30]);
}

TEST(LocationRecordLayout, ARecordReadAndWrittenAgainIsByteIdentical) {
    LocationBytes bytes{};
    fillPattern(bytes, 3);
    for (int slot = 0; slot < 31; ++slot) {
        // Characters beyond a text's length are not part of the decoded text and could not be
        // written back. Full length bytes make the whole pattern count as text, so the comparison
        // can cover the complete record.
        makeFull(bytes, jobOffset(slot), 20);
        makeFull(bytes, jobOffset(slot) + 22, 6);
        makeFull(bytes, jobOffset(slot) + 29, 6);
    }
    makeFull(bytes, 1117, 30);
    for (int line = 1; line <= 60; ++line) {
        for (int day = 1; day <= 7; ++day) {
            makeFull(bytes, dayStartOffset(line, day), 6);
            makeFull(bytes, dayEndOffset(line, day), 6);
        }
        // A job number above 30 would be decoded as 0 and change the byte, so the pattern is
        // brought into range first.
        bytes[lineOffset(line) + 100] %= 31;
    }
    LocationBytes again = encodeLocationRecord(decodeLocationRecord(bytes));
    EXPECT_EQ(again, bytes);
    EXPECT_TRUE(std::equal(again.begin() + 7210, again.end(), bytes.begin() + 7210)) << "reserved area";
}

// Only job slots 0 and 1 and part of slot 2 fit into 100 bytes. Fields past the end read as zero,
// so the employee code is 0 here, unlike the -1 of a new record.
TEST(LocationRecordLayout, ShortBufferReadsAsZeros) {
    std::vector<uint8_t> shortBuffer(100, 0);
    putText(shortBuffer, 0, "Only a job");
    LocationRecord record = decodeLocationRecord(shortBuffer);
    EXPECT_EQ(record.jobs[0].description, "Only a job");
    EXPECT_EQ(record.line(60).employeeCode, 0);
    EXPECT_EQ(record.weekStartDate, 0);
}

// The expected bytes are built by hand from zeros, so a byte not set here must also be zero in the
// encoded new record, such as the preference level of slots 1 to 30.
TEST(NewLocationRecord, MatchesTheDocumentedDefaultsByteForByte) {
    LocationBytes expected{};
    // The spaces belong to the text: with two before and one after, it fills all six characters of
    // a time field.
    auto putOff = [&](std::size_t offset) { putText(expected, offset, "  Off "); };
    putText(expected, jobOffset(0), "No job specified");
    expected[jobOffset(0) + 21] = 254;
    putOff(jobOffset(0) + 22);
    putOff(jobOffset(0) + 29);
    for (int slot = 1; slot <= 30; ++slot) {
        putText(expected, jobOffset(slot), "Description...." + std::to_string(slot));
        putOff(jobOffset(slot) + 22);
        putOff(jobOffset(slot) + 29);
    }
    // Flag 0 at 1116, empty name at 1117: zeros already.
    for (int line = 1; line <= 60; ++line) {
        for (int day = 1; day <= 7; ++day) {
            putOff(dayStartOffset(line, day));
            putOff(dayEndOffset(line, day));
        }
        // The two bytes form 0xFFFF, the employee code -1 that a line has before anyone is
        // assigned.
        expected[lineOffset(line) + 98] = 0xFF;
        expected[lineOffset(line) + 99] = 0xFF;
        expected[lineOffset(line) + 100] = static_cast<uint8_t>(line <= 30 ? line : 0);
    }
    // Week start 0 at 7208 and the reserved area: zeros.

    LocationBytes bytes = encodeLocationRecord(newLocationRecord());
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(textAt(bytes, jobOffset(12)), "Description....12");
    EXPECT_EQ(textAt(bytes, jobOffset(30)), "Description....30");
}

TEST(ResetScheduleLines, TakesTheJobsDefaultTimesExceptOnDaysOff) {
    LocationRecord record = newLocationRecord();
    record.jobs[2].startTime = "09:00a";
    record.jobs[2].endTime = "05:00p";
    record.line(45).employeeCode = 12;
    record.line(45).jobNumber = 2;
    auto weekendOff = [](int day) { return day >= 6; };  // a business closed on "SU"
    resetScheduleLines(record, weekendOff);

    for (int day = 1; day <= 7; ++day) {
        bool off = day >= 6;
        EXPECT_EQ(record.line(2).start(day), off ? "  Off " : "09:00a") << "day " << day;
        EXPECT_EQ(record.line(2).end(day), off ? "  Off " : "05:00p") << "day " << day;
        EXPECT_EQ(record.line(3).start(day), "  Off ");
    }
    EXPECT_EQ(record.line(45).jobNumber, 0);
    EXPECT_EQ(record.line(45).employeeCode, -1);
    EXPECT_EQ(record.line(45).start(1), "  Off ");
    EXPECT_EQ(record.line(30).jobNumber, 30);
    EXPECT_EQ(record.line(31).jobNumber, 0);
}

// The undamaged record mixes real times, "  Off " texts and the highest job number 30, so
// inspection must accept all of these before the cases below mean anything.
TEST(LocationDamage, WhatTheProgramNeverWritesIsFoundAndARealLocationHasNone) {
    records::LocationRecord good = records::newLocationRecord();
    good.locationName = "Harbour";
    good.weekStartDate = 46010;
    good.line(3).start(2) = "08:00a";
    good.line(3).end(2) = "04:30p";
    good.line(3).jobNumber = 30;
    const records::LocationBytes bytes = records::encodeLocationRecord(good);
    EXPECT_FALSE(records::inspectLocationBytes(bytes).any());
    EXPECT_FALSE(records::inspectLocationBytes(records::LocationBytes{}).any()) << "a file of zeros is empty, not damaged";

    // Each case changes one byte to a value just past what is allowed, or to a character no time
    // can have, and names the counter that has to notice it. In the last case 14 * 1 skips day 1
    // and the final 1 skips the length byte.
    struct Case {
        std::size_t offset;
        uint8_t value;
        int records::LocationDamage::*counter;
    } cases[] = {
        {36 * 3, 21, &records::LocationDamage::overlongTexts},              // a job description of 21
        {1117, 31, &records::LocationDamage::overlongTexts},                // the location name
        {1047 + 101 * 5 + 100, 31, &records::LocationDamage::badJobNumbers},
        {1047 + 101 * 3 + 14 * 1 + 1, 'x', &records::LocationDamage::unreadableTimes},  // "x8:00a"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        // Every case starts from a fresh copy, so the counter must be exactly 1 and earlier damage
        // cannot add to it.
        records::LocationBytes damaged = bytes;
        damaged[c.offset] = c.value;
        const records::LocationDamage found = records::inspectLocationBytes(damaged);
        EXPECT_TRUE(found.any());
        EXPECT_EQ(found.*(c.counter), 1);
    }
    // Random bytes of the right size.
    records::LocationBytes noise{};
    uint32_t state = 12345;
    // The fixed start value gives the same noise on every run. The shift takes higher bits,
    // because the low bits of such a generator repeat after a few steps.
    for (uint8_t& b : noise) b = static_cast<uint8_t>((state = state * 1103515245u + 12345u) >> 16);
    EXPECT_TRUE(records::inspectLocationBytes(noise).any());
}

TEST(LocationWeekStart, OnlyASetDateOffMondayIsFlagged) {
    // 0 and kNoDate both mean that no week is set, so they must pass whatever weekday they would
    // work out to. The Sunday is the day right before the accepted Monday.
    const std::pair<uint16_t, bool> cases[] = {
        {0, false},                                    // no date yet
        {timeutil::kNoDate, false},
        {timeutil::dateFromParts(2026, 12, 28), false},     // a Monday
        {timeutil::dateFromParts(2027, 1, 2), true},        // a Saturday
        {timeutil::dateFromParts(2026, 12, 27), true},      // a Sunday
    };
    for (const auto& [start, flagged] : cases) {
        LocationRecord record = newLocationRecord();
        record.weekStartDate = start;
        EXPECT_EQ(weekStartIsNotMonday(record), flagged) << start;
    }
}
