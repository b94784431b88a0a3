/*
 * Puts one encoded location record on disk, over an existing file or as a new one. Each step runs
 * only while the result so far is clear, so the first failure is the one the caller gets, prefixed
 * with the path. A failing close counts as a failed save too.
 */
#include "store/batch_write.h"

#include <unistd.h>

#include <algorithm>
#include <vector>

#include "platform/file_failure.h"
#include "platform/record_file.h"

namespace files::batch {

Problem writeLocation(const std::string& path, const records::LocationRecord& location,
                      std::span<const uint8_t> bytesReadBefore) {
    platform::RecordFile file;
    const int size = static_cast<int>(records::kLocationRecordSize);
    if (platform::Result r = file.open(path, size, platform::kReadWriteDenyAll)) return path + ": " + platform::resultText(r);
    std::vector<uint8_t> onDisk(records::kLocationRecordSize);
    Problem trouble;
    if (platform::Result r = file.read(onDisk)) {
        trouble = path + ": " + platform::resultText(r);
    } else if (!std::equal(onDisk.begin(), onDisk.end(), bytesReadBefore.begin(), bytesReadBefore.end())) {
        trouble = path + ": saved by another station meanwhile; not written";
    } else {
        const records::LocationBytes bytes = records::encodeLocationRecord(location);
        // The comparison has already read the record, so the position goes back to the start for
        // the new bytes to replace it.
        platform::Result r = file.seek(0);
        if (!r) r = file.write(bytes);
        if (!r) r = file.flush();
        if (r) trouble = path + ": " + platform::resultText(r);
    }
    if (platform::Result r = file.close(); r && !trouble) trouble = path + ": " + platform::resultText(r);
    return trouble;
}

Problem createLocation(const std::string& path, const records::LocationRecord& location) {
    if (platform::fileExists(path)) return path + ": there already; not replaced";
    // The process id keeps two running copies off each other's temporary file: process 412
    // creating A.LOC writes A.LOC~412.
    const std::string newPath = path + "~" + std::to_string(::getpid());
    platform::RecordFile file;
    const int size = static_cast<int>(records::kLocationRecordSize);
    platform::Result r = file.create(newPath, size);
    if (!r) r = file.write(records::encodeLocationRecord(location));
    if (!r) r = file.flush();
    // Closed even after a failed write, and before the file takes its final name; an earlier error
    // outranks this one.
    if (platform::Result closed = file.close(); !r) r = closed;
    if (!r) r = platform::replaceFile(newPath, path);
    if (r) {
        (void)platform::eraseFile(newPath);  // a part-written copy is of no use to anyone
        return path + ": " + platform::resultText(r);
    }
    return std::nullopt;
}

}  // namespace files::batch
