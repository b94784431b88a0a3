/*
 * Creates, fills and removes the work files, encoding records in memory and writing them in blocks
 * through the retry loop. Verification appends at the end of its files, whereas summaries are
 * written in place, a summary's index in the store being its record number in the file. The
 * verification's files belong to the run state, so a RunStateScope must exist before they are
 * asked for.
 */
#include "checking/work_files.h"

#include <algorithm>
#include <vector>

#include "checking/run_state.h"
#include "checking/verification.h"
#include "ui/file_error_handler.h"

namespace checking {

bool createWorkFile(platform::RecordFile& file, const std::string& name, std::size_t recordSize) {
    for (;;) {
        const platform::Result r = file.create(name, static_cast<int>(recordSize), platform::kReadWriteDenyAll);
        if (r == platform::result::Ok) return true;
        // Only a lock leads to another attempt; any other failure ends the loop at once and is
        // left to the caller to report.
        if (!platform::lockedTest()) return false;
        ui::fileErrorHandler(platform::kLocked);
    }
}

namespace {
void appendBytes(platform::RecordFile& file, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    ui::retry([&] {
        // Sizes and positions count records from 0, so the size is also the position after the
        // last one: with 12 records, seek(12) appends.
        int32_t records = 0;
        platform::Result r = file.size(records);
        if (r == platform::result::Ok) r = file.seek(records);
        return r != platform::result::Ok ? r : file.writeRecords(bytes);
    });
}
}  // namespace

void appendBookings(platform::RecordFile& file, std::span<const records::BookingRecord> bookings) {
    std::vector<uint8_t> bytes;
    bytes.reserve(bookings.size() * records::kBookingRecordSize);
    for (const records::BookingRecord& booking : bookings) {
        const records::BookingBytes encoded = records::encodeBookingRecord(booking);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    appendBytes(file, bytes);
}

void appendErrors(platform::RecordFile& file, std::span<const records::ErrorRecord> errors) {
    std::vector<uint8_t> bytes;
    bytes.reserve(errors.size() * records::kErrorRecordSize);
    for (const records::ErrorRecord& error : errors) {
        const records::ErrorBytes encoded = records::encodeErrorRecord(error);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    appendBytes(file, bytes);
}

void writeSummaries(platform::RecordFile& file, SummaryStore& store) {
    // Only noted here; the file is cut after the changed summaries are written.
    const bool cut = store.takeCut();
    // Each run of neighbouring summaries goes out in few writes (after the other locations are
    // read, that is nearly every employee's), each summary encoded where it is written, through
    // one buffer of a bounded size: a buffer grown to the whole file would cost more in fresh
    // memory than the writes it saves, and much smaller writes cost the file system more per byte.
    constexpr std::size_t kSummariesPerWrite = 128;
    constexpr std::size_t kSize = records::kBookingSummarySize;
    const std::vector<std::size_t> changed = store.takeChanged();
    // Room for the longest possible run: 3 changes need 3 records, 500 need 128.
    std::vector<uint8_t> buffer(std::min(changed.size(), kSummariesPerWrite) * kSize);
    for (std::size_t first = 0; first < changed.size();) {
        std::size_t last = first;
        // Extends the run while the indexes are consecutive: 4, 5, 6, 9 gives one write of three
        // records at 4, then one at 9.
        while (last + 1 < changed.size() && last + 1 - first < kSummariesPerWrite &&
               changed[last + 1] == changed[last] + 1)
            ++last;
        const std::span<uint8_t> run = std::span(buffer).first((last + 1 - first) * kSize);
        for (std::size_t i = first; i <= last; ++i)
            records::encodeBookingSummary(store.at(changed[i]), run.subspan((i - first) * kSize).first<kSize>());
        // The seek is repeated with each attempt, since a failed write may have moved the
        // position.
        ui::retry([&] {
            platform::Result r = file.seek(static_cast<int32_t>(changed[first]));
            return r != platform::result::Ok ? r : file.writeRecords(run);
        });
        first = last + 1;
    }
    if (cut) {
        ui::retry([&] {
            // With 40 summaries left, records 0 to 39 stay and everything from 40 on is dropped.
            platform::Result r = file.seek(static_cast<int32_t>(store.size()));
            return r != platform::result::Ok ? r : file.truncate();
        });
    }
}

void closeAndErase(platform::RecordFile& file, const std::string& name) {
    // Two separate loops, so a failed erase is retried without closing the file again.
    ui::retry([&] { return file.close(); });
    ui::retry([&] {
        const platform::Result r = platform::eraseFile(name);
        return r == platform::result::FileNotFound ? platform::result::Ok : r;
    });
}

void VerificationFiles::closeAll() {
    // Closed directly, without the retry loop, so a failure here does not start another round of
    // retries during an abort.
    bookings.close();
    errors.close();
}

VerificationFiles& verificationFiles() { return runState().verification; }

}  // namespace checking
