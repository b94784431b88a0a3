/*
 * Runs one verification with a single Verifier that is led from location to location and ends with
 * its coverage test. Its bookings gather in one store, from which the new ones are passed to the
 * sinks after each checked location. Errors go into the outcome and to the error sink as they are
 * reported. A sink that is not set is skipped.
 */
#include "checking/week_verification.h"

#include "checking/week_locations.h"

namespace checking {

VerifyOutcome verifyWeek(const WeekVerificationInputs& inputs, const VerifyRequest& request, const VerifySinks& sinks,
                         uint8_t& sequenceNumber) {
    VerifyOutcome outcome;
    BookingStore store;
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

    if (request.checkAll && request.from != kit::kNoDate) {
        // The week is seven days with both ends included: from day 100, last is 106.
        const kit::DateNumber last = kit::addDays(request.from, 6);
        records::LocationRecord other;
        for (const LocationFileFound& file : otherLocationFiles(inputs.loadedPath, inputs.dataDirectory)) {
            // Called before the file is read, so an unreadable file or one of another week also
            // counts as a step.
            verifier.nextLocation();
            if (!inputs.readOther(file.path, other)) {
                outcome.unreadable.push_back(file.name);
                continue;
            }
            if (other.weekStartDate < request.from || other.weekStartDate > last) continue;
            verifier.checkLocation(other, file.name);
            afterLocation();
        }
    }
    verifier.nextLocation();
    if (sinks.checkingLoaded) sinks.checkingLoaded();
    verifier.checkLocation(inputs.loaded, inputs.loadedFileName);
    afterLocation();
    verifier.checkCoverage();
    if (sinks.flush) sinks.flush();
    sequenceNumber = verifier.sequenceNumber();
    return outcome;
}

}  // namespace checking
