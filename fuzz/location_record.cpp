// NAME.LOC (and NAME.BAK) as it reads from any bytes: decoding and the damage inspection stay
// inside the record; a decoded record survives its own encoding, and what the program writes
// is never taken for damage; the bookings view reads the lines and the week alike.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_check.h"
#include "records/location_record.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> input(data, size);
    (void)records::inspectLocationBytes(input);
    const records::LocationRecord record = records::decodeLocationRecord(input);
    const records::LocationBytes bytes = records::encodeLocationRecord(record);
    const records::LocationRecord again = records::decodeLocationRecord(bytes);
    FUZZ_EXPECT(again == record);
    FUZZ_EXPECT(records::inspectLocationBytes(bytes).overlongTexts == 0);
    FUZZ_EXPECT(records::inspectLocationBytes(bytes).badJobNumbers == 0);
    // The bookings view of the same bytes reads what the whole record reads.
    const records::LocationBookings bookings = records::decodeLocationBookings(input);
    FUZZ_EXPECT(bookings.weekStartDate == record.weekStartDate);
    for (int n = 1; n <= records::kScheduleLineCount; ++n) {
        (void)record.jobOf(record.line(n));
        const records::BookedLine& booked = bookings.line(n);
        FUZZ_EXPECT(booked.employeeCode == record.line(n).employeeCode);
        FUZZ_EXPECT(booked.jobNumber == record.line(n).jobNumber);
        for (int d = 1; d <= records::kDaysPerWeek; ++d)
            FUZZ_EXPECT(booked.start(d) == record.line(n).start(d) && booked.end(d) == record.line(n).end(d));
    }
    return 0;
}
