/*
 * Turns failed file operations and wrong sizes into a ReadProblem, and success into an empty
 * outcome. openSized comes first and leaves the file open for readRecord.
 */
#include "files/record_read.h"

namespace files {

ReadProblem failed(platform::Result r, platform::Operation operation, const std::string& path) {
    platform::FileFailure failure{r, operation, path};
    // The text is made before failure is moved into the result.
    std::string text = platform::failureText(failure);
    return {std::move(failure), std::move(text)};
}

ReadProblem damaged(std::string text) { return {std::nullopt, std::move(text)}; }

ReadOutcome openSized(platform::RecordFile& file, const std::string& path, int recordSize, std::string_view what,
                      Shape shape, int64_t& bytes, platform::FailurePolicy& policy, int64_t largest) {
    using platform::Operation;
    // A result other than Ok tests true, so the branch is the failure path.
    if (platform::Result r = platform::attempt(policy, Operation::Open, path,
                                               [&] { return file.open(path, recordSize, platform::kReadDenyWrite); }))
        return failed(r, Operation::Open, path);
    if (platform::Result r = platform::attempt(policy, Operation::Size, path, [&] { return file.byteSize(bytes); }))
        return failed(r, Operation::Size, path);
    const std::string size = std::to_string(bytes) + " bytes";
    const std::string record = std::to_string(recordSize);
    if (shape == Shape::OneRecord && bytes != recordSize)
        return damaged(path + ": damaged: " + size + ", where a " + std::string(what) + " is one record of " + record);
    // With records of 100, 250 bytes leave 50 over and are damaged; an empty file passes, though
    // OneRecord refuses it.
    if (shape == Shape::WholeRecords && bytes % recordSize != 0)
        return damaged(path + ": damaged: " + size + ", not whole records of " + record);
    if (largest > 0 && bytes > largest)
        return damaged(path + ": damaged: " + size + ", far more than a " + std::string(what) + " holds");
    return std::nullopt;
}

// Does not seek: the caller sets the position. Its problems always carry a failure, which
// LocationLoad relies on when it dereferences it.
ReadOutcome readRecord(platform::RecordFile& file, std::span<uint8_t> record, platform::FailurePolicy& policy) {
    if (platform::Result r = platform::attempt(policy, platform::Operation::Read, file.path(), [&] { return file.read(record); }))
        return failed(r, platform::Operation::Read, file.path());
    return std::nullopt;
}

}  // namespace files
