/*
 * Runs one verification over the locations of a week. readOtherLocations walks the other files and
 * marks those of the week; otherLocationsOfWeek gathers them, while verifyWeek passes them
 * straight to one Verifier, which shares a single BookingStore across the locations.
 */
#include "rules/week_verification.h"

#include "store/week_locations.h"

namespace checking {

void readOtherLocations(const WeekVerificationInputs& inputs, timeutil::DateNumber from,
                        const std::function<void(const OtherLocationRead&)>& visit) {
    const timeutil::DateNumber last = timeutil::addDays(from, 6);
    // One record is refilled for each file, so the pointer given to visit holds only during that
    // call.
    records::LocationRecord other;
    for (const LocationFileFound& file : otherLocationFiles(inputs.loadedPath, inputs.dataDirectory)) {
        if (!inputs.readOther(file.path, other)) {
            visit({file, nullptr, false});
            continue;
        }
        // Both ends count: from 100 takes weeks starting on 100 to 106.
        visit({file, &other, other.weekStartDate >= from && other.weekStartDate <= last});
    }
}

OtherLocations otherLocationsOfWeek(const WeekVerificationInputs& inputs, timeutil::DateNumber from) {
    OtherLocations found;
    readOtherLocations(inputs, from, [&](const OtherLocationRead& read) {
        if (!read.record)
            found.unreadable.push_back(read.file.name);
        else if (read.ofTheWeek)
            found.ofTheWeek.push_back({read.file.name, *read.record});
    });
    return found;
}

VerifyOutcome verifyWeek(const WeekVerificationInputs& inputs, const VerifyRequest& request, const VerifySinks& sinks,
                         uint8_t& sequenceNumber) {
    VerifyOutcome outcome;
    BookingStore store;
    // An error goes into the outcome even when no sink is set.
    auto error = [&](const records::ErrorRecord& record) {
        outcome.errors.push_back(record);
        if (sinks.error) sinks.error(record);
    };
    Verifier verifier(inputs.business, inputs.lookup, inputs.holiday, store, error);
    verifier.setSequenceNumber(sequenceNumber);
    auto afterLocation = [&] {
        std::span<const records::BookingRecord> fresh = store.takeNew();
        if (sinks.bookings) sinks.bookings(fresh);
        if (sinks.flush) sinks.flush();
    };

    if (request.checkAll && request.from != timeutil::kNoDate) {
        readOtherLocations(inputs, request.from, [&](const OtherLocationRead& read) {
            // Called before the file's state is looked at, so unreadable files and those of other
            // weeks step the verifier too.
            verifier.nextLocation();
            if (!read.record) {
                outcome.unreadable.push_back(read.file.name);
            } else if (read.ofTheWeek) {
                verifier.checkLocation(*read.record, read.file.name);
                afterLocation();
            }
        });
    }
    verifier.nextLocation();
    if (sinks.checkingLoaded) sinks.checkingLoaded();
    verifier.checkLocation(inputs.loaded, inputs.loadedFileName);
    afterLocation();
    // Comes after the last checkLocation; its errors reach the same sink, hence one more flush.
    verifier.checkCoverage();
    if (sinks.flush) sinks.flush();
    // Written back only at the end: if a sink throws, the caller's number is unchanged.
    sequenceNumber = verifier.sequenceNumber();
    outcome.causes = verifier.causes();
    return outcome;
}

}  // namespace checking
