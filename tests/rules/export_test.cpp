/*
 * Follows a stored week from location records through weekBookings into rows, and from there into
 * CSV text and an iCalendar file. Small fixture weeks supply the records, and the employees
 * function stands in for the employee file as the lookup by code. The exports are checked in two
 * ways: read back through independent readers (Python's csv module and libical), and compared byte
 * for byte with fixed text. Tests index the rows by position, so the fixtures' lines, days and
 * order of locations are part of what they rely on.
 */
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

#include "rules/csv_export.h"
#include "rules/ical_export.h"
#include "rules/week_bookings.h"
#include "records/location_record.h"
#include "timeutil/dates.h"

namespace {

using output::WeekBooking;

// The week of Monday 28 December 2026, with 1 January 2027 (Friday) a holiday the grid shows off.
records::LocationRecord storeWeek() {
    records::LocationRecord store = records::newLocationRecord();
    store.locationName = "Main Street Store";
    store.weekStartDate = timeutil::dateFromParts(2026, 12, 28);
    store.jobs[1].description = "Cashier";
    // The comma makes this description need quotes in CSV and a backslash in the calendar.
    store.jobs[2].description = "Cook, night";
    records::ScheduleLine& day = store.line(1);
    day.jobNumber = 1;
    day.employeeCode = 12;
    // The days are set to off first, then the worked ones are filled in, so that no unset time is
    // taken for a booking.
    for (int d = 1; d <= 7; ++d) day.start(d) = day.end(d) = std::string(timeutil::kOff);
    day.start(1) = "09:00a";
    day.end(1) = "05:30p";
    day.start(5) = day.end(5) = std::string(timeutil::kOff);  // the holiday
    records::ScheduleLine& night = store.line(2);
    night.jobNumber = 2;
    night.employeeCode = 7;
    for (int d = 1; d <= 7; ++d) night.start(d) = night.end(d) = std::string(timeutil::kOff);
    // An end earlier than the start means the shift runs into the next day.
    night.start(2) = "10:00p";
    night.end(2) = "06:00a";
    records::ScheduleLine& open = store.line(3);  // a job without an employee books nobody
    open.jobNumber = 1;
    open.start(1) = "09:00a";
    open.end(1) = "01:00p";
    return store;
}

records::LocationRecord cafeWeek() {
    records::LocationRecord cafe = records::newLocationRecord();
    cafe.locationName = "Cafe";
    cafe.weekStartDate = timeutil::dateFromParts(2026, 12, 28);
    cafe.jobs[4].description = "Barista";
    // Uses a line and a job well past the first, and an employee who also works at the store, so
    // rows must take their line number and location from the right record.
    records::ScheduleLine& line = cafe.line(9);
    line.jobNumber = 4;
    line.employeeCode = 12;
    for (int d = 1; d <= 7; ++d) line.start(d) = line.end(d) = std::string(timeutil::kOff);
    line.start(3) = "07:00a";
    line.end(3) = "11:15a";
    return cafe;
}

// Passed to weekBookings as the way to turn a code into a person. The names carry a comma, a
// middle initial and a CP437 letter so that joining, quoting and conversion are covered.
std::optional<records::EmployeeRecord> employees(int16_t code) {
    records::EmployeeRecord e;
    e.employeeCode = code;
    if (code == 12) {
        e.firstName = "Ann";
        e.middleInitial = "B";
        e.lastName = "Smith, Jr";
    } else if (code == 7) {
        e.firstName = "Jos\x82";  // CP437 e-acute
        e.lastName = "Lee";
    } else {
        // An empty result is the answer for a code without an employee; the booking itself can
        // still be exported.
        return std::nullopt;
    }
    return e;
}

std::vector<WeekBooking> fixtureWeek(records::LocationRecord store = storeWeek()) {
    // The store comes first, so rows 0 and 1 belong to it and row 2 to the cafe.
    std::vector<WeekBooking> all = output::weekBookings(store, "STORE.LOC", employees);
    std::vector<WeekBooking> cafe = output::weekBookings(cafeWeek(), "CAFE.LOC", employees);
    all.insert(all.end(), cafe.begin(), cafe.end());
    return all;
}

TEST(WeekBookings, OneRowPerBookedDayAndLineWithItsDateAndLength) {
    std::vector<WeekBooking> week = fixtureWeek();
    ASSERT_EQ(week.size(), 3u);
    EXPECT_EQ(week[0].line, 1);
    EXPECT_EQ(week[0].date, timeutil::dateFromParts(2026, 12, 28));
    EXPECT_EQ(week[0].employeeName, "Ann B. Smith, Jr");
    // From 09:00a to 05:30p is eight and a half hours, 30600 seconds.
    EXPECT_EQ(week[0].lengthSeconds(), 8 * 3600 + 1800);
    // The name arrives converted from CP437 to UTF-8, so the exporters get text they can write as
    // it is.
    EXPECT_EQ(week[1].employeeName, "Jos\u00e9 Lee");
    EXPECT_TRUE(week[1].endsNextDay());
    EXPECT_EQ(week[1].lengthSeconds(), 8 * 3600);  // over midnight, not 16 hours
    EXPECT_EQ(week[2].locationName, "Cafe");
    // Day 3 of a week that starts on 28 December is two days later, the 30th.
    EXPECT_EQ(week[2].date, timeutil::dateFromParts(2026, 12, 30));
}

TEST(WeekBookings, ALocationWithoutStartDateOrNameIsHandled) {
    records::LocationRecord store = storeWeek();
    store.locationName = "";
    // A location without a name of its own is called after its file, with the extension dropped.
    EXPECT_EQ(output::weekBookings(store, "STORE.LOC", employees).front().locationName, "STORE");
    store.weekStartDate = 0;
    // Without a week start no booking can be given a date, so no rows come out.
    EXPECT_TRUE(output::weekBookings(store, "STORE.LOC", employees).empty());
    store = storeWeek();
    store.line(1).employeeCode = 55;  // no employee has it
    store.line(1).start(1) = "garbage";
    std::vector<WeekBooking> rows = output::weekBookings(store, "STORE.LOC", employees);
    ASSERT_EQ(rows.size(), 1u);  // the unreadable Monday of line 1 is left out
    EXPECT_EQ(rows[0].line, 2);
}

TEST(CsvExport, QuotesWhatNeedsItAndWritesTimesIn24HourForm) {
    EXPECT_EQ(output::csvField("plain"), "plain");
    EXPECT_EQ(output::csvField("a,b"), "\"a,b\"");
    // A quote inside the field is doubled and the whole field is put in quotes.
    EXPECT_EQ(output::csvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(output::csvField("two\nlines"), "\"two\nlines\"");
    std::string csv = output::csvOfBookings(fixtureWeek());
    // Rows end in CR LF, so the text before the first one is the header.
    EXPECT_EQ(csv.substr(0, csv.find("\r\n")), "date,weekday,location,job,employee code,employee name,start,end,hours");
    EXPECT_NE(csv.find("2026-12-28,Monday,Main Street Store,Cashier,12,\"Ann B. Smith, Jr\",09:00,17:30,8.50\r\n"),
              std::string::npos)
        << csv;
    EXPECT_NE(csv.find("2026-12-29,Tuesday,Main Street Store,\"Cook, night\",7,Jos\u00e9 Lee,22:00,06:00,8.00\r\n"),
              std::string::npos)
        << csv;
}

TEST(CsvExport, ReadsBackThroughPythonsCsvModule) {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
    std::string path = testing::TempDir() + "week.csv";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before Python opens it. Binary mode keeps the CR LF line ends as written.
    std::ofstream(path, std::ios::binary) << output::csvOfBookings(fixtureWeek());
    // Expects four rows, the header and three bookings, with nine columns each. The two fields
    // with commas must come back whole, and newline='' leaves the line ends to the csv module.
    std::string script = "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1],newline='',encoding='utf-8')));"
                         " assert len(rows)==4 and all(len(r)==9 for r in rows), rows;"
                         " assert rows[1][5]=='Ann B. Smith, Jr' and rows[2][3]=='Cook, night', rows\" " +
                         path;
    EXPECT_EQ(std::system(script.c_str()), 0);
    std::remove(path.c_str());
}

// Holds copies of the texts, so an event can be used after the libical component it came from has
// been freed.
struct ParsedEvent {
    std::string uid, summary, start, end, startZone;
};

std::vector<ParsedEvent> parseEvents(const std::string& text, int* errors = nullptr) {
    std::vector<ParsedEvent> events;
    icalcomponent* calendar = icalparser_parse_string(text.c_str());
    // On a failed parse errors is left untouched, so a caller has to start it with a value other
    // than 0 to tell this from a clean read.
    if (!calendar) return events;
    if (errors) *errors = icalcomponent_count_errors(calendar);
    // Walks the events alone; a time zone block in the same calendar is passed over.
    for (icalcomponent* e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        ParsedEvent parsed;
        parsed.uid = icalcomponent_get_uid(e);
        parsed.summary = icalcomponent_get_summary(e);
        parsed.start = icaltime_as_ical_string(icalcomponent_get_dtstart(e));
        parsed.end = icaltime_as_ical_string(icalcomponent_get_dtend(e));
        // The zone's name is a parameter of the DTSTART property and not part of the time text, so
        // it is fetched separately; it stays empty when there is none.
        icalproperty* dtstart = icalcomponent_get_first_property(e, ICAL_DTSTART_PROPERTY);
        icalparameter* tzid = dtstart ? icalproperty_get_first_parameter(dtstart, ICAL_TZID_PARAMETER) : nullptr;
        parsed.startZone = tzid ? icalparameter_get_tzid(tzid) : "";
        events.push_back(parsed);
    }
    icalcomponent_free(calendar);
    return events;
}

TEST(IcalExport, ReadsBackWithItsZoneNightShiftAndNoErrors) {
    output::CalendarOptions options{"Europe/Berlin", 1798761600, "Week of 28 December"};
    std::string text = output::icalOfBookings(fixtureWeek(), options);
    EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:Europe/Berlin"), std::string::npos) << text.substr(0, 400);
    // Starts at -1 so that text that cannot be parsed does not look like zero errors.
    int errors = -1;
    std::vector<ParsedEvent> events = parseEvents(text, &errors);
    EXPECT_EQ(errors, 0);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].summary, "Cashier at Main Street Store");
    EXPECT_EQ(events[0].start, "20261228T090000");
    EXPECT_EQ(events[0].startZone, "Europe/Berlin");
    EXPECT_EQ(events[1].summary, "Cook, night at Main Street Store");
    EXPECT_EQ(events[1].start, "20261229T220000");
    EXPECT_EQ(events[1].end, "20261230T060000");  // ends the next day
    EXPECT_EQ(events[2].summary, "Barista at Cafe");
}

TEST(IcalExport, UidsStayAcrossExportsAndDifferBetweenBookings) {
    output::CalendarOptions options{"Europe/Berlin", 1798761600, ""};
    std::vector<ParsedEvent> first = parseEvents(output::icalOfBookings(fixtureWeek(), options));
    records::LocationRecord changed = storeWeek();
    // Changes the end but neither date, line nor employee. Those three are visible in the UID, as
    // in 20261228-L01-E012, so the UID must stay the same.
    changed.line(1).end(1) = "06:00p";  // the same booking, changed
    // A later export gets a later stamp, which must not enter the UID either.
    options.stampSeconds += 3600;
    std::vector<ParsedEvent> second = parseEvents(output::icalOfBookings(fixtureWeek(changed), options));
    ASSERT_EQ(first.size(), second.size());
    std::set<std::string> uids;
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].uid, second[i].uid);
        uids.insert(first[i].uid);
    }
    // The set drops duplicates, so equal sizes mean that no two bookings share a UID.
    EXPECT_EQ(uids.size(), first.size());
    // Shows that the change did reach the second export; otherwise equal UIDs would prove nothing.
    EXPECT_EQ(second[0].end, "20261228T180000");
}

TEST(IcalExport, LongAndSpecialTextsAreEscapedFoldedAndReadBack) {
    records::LocationRecord store = storeWeek();
    // The literal is split after \xe1 and \x81 because a hex escape takes in every hex digit that
    // follows, and the letters e and d are hex digits. In "Fr\x81h" no split is needed.
    store.locationName = "Stra\xe1" "e; Caf\x82, Ecke Hauptbahnhof Nord \\ S\x81" "d";  // CP437, over 75 octets in all
    store.jobs[1].description = "Kasse; Fr\x81h, Teil 1";
    std::vector<WeekBooking> week = output::weekBookings(store, "STORE.LOC", employees);
    std::string text = output::icalOfBookings(week, {"Europe/Berlin", 0, ""});
    // Measures each line without its CR LF, in octets and not characters, so a two-octet letter
    // counts twice against the limit of 75.
    for (std::size_t at = 0, next; (next = text.find("\r\n", at)) != std::string::npos; at = next + 2)
        EXPECT_LE(next - at, 75u) << text.substr(at, next - at);
    std::vector<ParsedEvent> events = parseEvents(text);
    ASSERT_FALSE(events.empty());
    // The parser has joined the folded lines and removed the backslashes, so the semicolon, commas
    // and single backslash must be back as entered.
    EXPECT_EQ(events[0].summary, "Kasse; Fr\u00fch, Teil 1 at Stra\u00df" "e; Caf\u00e9, Ecke Hauptbahnhof Nord \\ S\u00fc" "d");
}

// The store's week with texts that need quoting, escaping and folding, a second day on the
// first line and an employee the file does not have on line 14, for a job without a
// description of its own.
records::LocationRecord bytesStore() {
    records::LocationRecord store = storeWeek();
    store.locationName = "Stra\xe1" "e; Caf\x82, Ecke Hauptbahnhof Nord \\ S\x81" "d";
    store.jobs[1].description = "Kasse; Fr\x81h, \"Teil\" 1";
    // A second day on the same line gives a second row: 08:15a to 12:40p is 4 hours 25 minutes,
    // written as 4.42.
    store.line(1).start(4) = "08:15a";
    store.line(1).end(4) = "12:40p";
    records::ScheduleLine& unknown = store.line(14);
    // Job 3 has no description set here, so the exports show the record's own "Description....3".
    unknown.jobNumber = 3;
    unknown.employeeCode = 55;
    for (int d = 1; d <= 7; ++d) unknown.start(d) = unknown.end(d) = std::string(timeutil::kOff);
    // Sunday is day 7, 3 January 2027, so this shift crosses midnight as well as lying in the new
    // year; it lasts 2.5 hours.
    unknown.start(7) = "11:00p";
    unknown.end(7) = "01:30a";
    return store;
}

std::vector<WeekBooking> bytesWeek() { return output::weekBookings(bytesStore(), "STORE.LOC", employees); }

// The rows and events exactly as written, byte for byte (a fold falls right after a two-octet
// character; the night shift ends the next day).
TEST(ExportBytes, RowsAndEventsAreWrittenByteForByte) {
    // For the unknown employee 55 the name column stays empty, while the calendar text below says
    // "Unknown employee".
    const std::string expectedCsv =
        "date,weekday,location,job,employee code,employee name,start,end,hours\r\n"
        "2026-12-28,Monday,\"Stra\xc3""\x9f""e; Caf\xc3""\xa9"", Ecke Hauptbahnhof Nord \\ S\xc3""\xbc""d\",\"Kasse; Fr\xc3""\xbc""h, \"\"Teil\"\" 1\",12,\"Ann B. Smith, Jr\",09:00,17:30,8.50\r\n"
        "2026-12-31,Thursday,\"Stra\xc3""\x9f""e; Caf\xc3""\xa9"", Ecke Hauptbahnhof Nord \\ S\xc3""\xbc""d\",\"Kasse; Fr\xc3""\xbc""h, \"\"Teil\"\" 1\",12,\"Ann B. Smith, Jr\",08:15,12:40,4.42\r\n"
        "2026-12-29,Tuesday,\"Stra\xc3""\x9f""e; Caf\xc3""\xa9"", Ecke Hauptbahnhof Nord \\ S\xc3""\xbc""d\",\"Cook, night\",7,Jos\xc3""\xa9"" Lee,22:00,06:00,8.00\r\n"
        "2027-01-03,Sunday,\"Stra\xc3""\x9f""e; Caf\xc3""\xa9"", Ecke Hauptbahnhof Nord \\ S\xc3""\xbc""d\",Description....3,55,,23:00,01:30,2.50\r\n";
    EXPECT_EQ(output::csvOfBookings(bytesWeek()), expectedCsv);
    // The first summary line is full at 75 octets after "Nor", so "d" moves to the next line; the
    // space before it belongs to the fold and not to the text. In the last event the 75th octet is
    // the second one of the u-umlaut. The stamp 1798761600 appears as 20270101T000000Z.
    const std::string expectedEvents =
        "BEGIN:VEVENT\r\n"
        "UID:913806c4de7e7f56-20261228-L01-E012@tervalonplan\r\n"
        "DTSTAMP:20270101T000000Z\r\n"
        "DTSTART:20261228T090000Z\r\n"
        "DTEND:20261228T173000Z\r\n"
        "SUMMARY:Kasse\\; Fr\xc3""\xbc""h\\, \"Teil\" 1 at Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nor\r\n"
        " d \\\\ S\xc3""\xbc""d\r\n"
        "LOCATION:Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""d\r\n"
        "DESCRIPTION:Ann B. Smith\\, Jr (employee 12)\\, schedule line 1 of STORE.LOC\r\n"
        "TRANSP:OPAQUE\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:913806c4de7e7f56-20261231-L01-E012@tervalonplan\r\n"
        "DTSTAMP:20270101T000000Z\r\n"
        "DTSTART:20261231T081500Z\r\n"
        "DTEND:20261231T124000Z\r\n"
        "SUMMARY:Kasse\\; Fr\xc3""\xbc""h\\, \"Teil\" 1 at Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nor\r\n"
        " d \\\\ S\xc3""\xbc""d\r\n"
        "LOCATION:Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""d\r\n"
        "DESCRIPTION:Ann B. Smith\\, Jr (employee 12)\\, schedule line 1 of STORE.LOC\r\n"
        "TRANSP:OPAQUE\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:913806c4de7e7f56-20261229-L02-E007@tervalonplan\r\n"
        "DTSTAMP:20270101T000000Z\r\n"
        "DTSTART:20261229T220000Z\r\n"
        "DTEND:20261230T060000Z\r\n"
        "SUMMARY:Cook\\, night at Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""d\r\n"
        "LOCATION:Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""d\r\n"
        "DESCRIPTION:Jos\xc3""\xa9"" Lee (employee 7)\\, schedule line 2 of STORE.LOC\r\n"
        "TRANSP:OPAQUE\r\n"
        "END:VEVENT\r\n"
        "BEGIN:VEVENT\r\n"
        "UID:913806c4de7e7f56-20270103-L14-E055@tervalonplan\r\n"
        "DTSTAMP:20270101T000000Z\r\n"
        "DTSTART:20270103T230000Z\r\n"
        "DTEND:20270104T013000Z\r\n"
        "SUMMARY:Description....3 at Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""\r\n"
        " d\r\n"
        "LOCATION:Stra\xc3""\x9f""e\\; Caf\xc3""\xa9""\\, Ecke Hauptbahnhof Nord \\\\ S\xc3""\xbc""d\r\n"
        "DESCRIPTION:Unknown employee (employee 55)\\, schedule line 14 of STORE.LOC\r\n"
        "TRANSP:OPAQUE\r\n"
        "END:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    std::string calendar = output::icalOfBookings(bytesWeek(), {"", 1798761600, ""});
    // Stops the test here if there are no events, since substr with npos would throw. The calendar
    // header is not compared, just the text from the first event to the end.
    ASSERT_NE(calendar.find("BEGIN:VEVENT"), std::string::npos);
    EXPECT_EQ(calendar.substr(calendar.find("BEGIN:VEVENT")), expectedEvents);
}

TEST(IcalExport, AnUnknownZoneGivesUtcTimes) {
    std::string text = output::icalOfBookings(fixtureWeek(), {"Nowhere/Atlantis", 0, ""});
    EXPECT_EQ(text.find("BEGIN:VTIMEZONE"), std::string::npos);
    std::vector<ParsedEvent> events = parseEvents(text);
    ASSERT_FALSE(events.empty());
    // The clock time stays 09:00 and is marked as UTC with a Z; it is not shifted, and no zone
    // block is written.
    EXPECT_EQ(events[0].start, "20261228T090000Z");
}

}  // namespace
