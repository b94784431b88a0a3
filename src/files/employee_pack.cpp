#include "files/employee_pack.h"

#include "files/business_file.h"
#include "platform/directory.h"
#include "platform/file_failure.h"
#include "platform/record_file.h"

namespace files {

namespace {

constexpr int kEmployeeBytes = static_cast<int>(records::kEmployeeRecordSize);
constexpr int kKeyBytes = static_cast<int>(records::kKeyRecordSize);

// New files of a rewrite until they are committed: whatever leaves the rewrite before that
// (a failure, an abort to the main menu) closes and erases them, so the old pair stays alone.
class NewFile {
public:
    NewFile(std::string path, int recordSize, platform::FailurePolicy& policy)
        : path_(std::move(path)), recordSize_(recordSize), policy_(policy) {}
    ~NewFile() {
        if (!follow_.empty() && created_) {
            // Its partner is in place already: this one must follow it, or the next start does.
            file_.close();
            platform::replaceFile(path_, follow_);
            return;
        }
        discard();
    }
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool create() {
        created_ = file_.create(path_, recordSize_, platform::kReadWriteDenyAll) == platform::result::Ok;
        return created_;
    }
    void write(std::span<const uint8_t> bytes) {
        platform::mustSucceed(policy_, platform::Operation::Write, path_, [&] { return file_.write(bytes); });
    }
    void flush() {
        platform::mustSucceed(policy_, platform::Operation::Flush, path_, [&] { return file_.flush(); });
    }
    // Renames the file into place (held open all the while) and hands it over.
    platform::RecordFile commit(const std::string& target) {
        platform::mustSucceed(policy_, platform::Operation::Replace, path_, [&] { return platform::replaceFile(path_, target); });
        created_ = false;
        return std::move(file_);
    }
    // From now on leaving the rewrite puts the file at target instead of erasing it.
    void mustFollow(std::string target) { follow_ = std::move(target); }
    void discard() {
        if (!created_) return;
        created_ = false;
        file_.close();
        platform::eraseFile(path_);  // a leftover is erased at the next start
    }

private:
    std::string path_;
    int recordSize_;
    platform::FailurePolicy& policy_;
    platform::RecordFile file_;
    bool created_ = false;
    std::string follow_;
};

void note(const PackProbe& probe, PackPoint point, int32_t count = 0) {
    if (probe) probe(point, count);
}

// Whether the employee record of every live key can be read: a pack or rebuild goes ahead only
// then.
bool liveKeysReadable(EmployeeFiles& files) {
    files.seekKey(0);
    records::KeyRecord key;
    records::EmployeeRecord employee;
    while (!files.endOfKeyFile()) {
        files.readKey(key);
        if (key.deleted == 0 && !files.tryReadEmployee(employee, key.recordNumber)) return false;
    }
    return true;
}

// TERVA.EMP.NEW without TERVA.KEY.NEW: a pack committed its keys and has not yet put its
// employees in place.
bool commitPending(const std::string& newEmployees, const std::string& newKeys) {
    return platform::fileExists(newEmployees) && !platform::fileExists(newKeys);
}

bool isGone(platform::Result r) { return r == platform::result::FileNotFound || r == platform::result::PathNotFound; }

// Erases a new file left by a rewrite that never committed, unless another copy holds it.
void eraseLeftover(const std::string& path) {
    if (platform::fileExists(path)) platform::eraseFile(path);
}

}  // namespace

std::string newEmployeeFilePath() { return dataFilePath("TERVA.EMP.NEW"); }
std::string newKeyFilePath() { return dataFilePath("TERVA.KEY.NEW"); }

RewriteResult rewriteEmployeeFiles(EmployeeFiles& files, bool packMode, const PackProbe& probe) {
    NewFile newKeys(newKeyFilePath(), kKeyBytes, files.policy());
    NewFile newEmployees(newEmployeeFilePath(), kEmployeeBytes, files.policy());
    if (!newKeys.create() || (packMode && !newEmployees.create())) return RewriteResult::NoWorkFile;
    if (!liveKeysReadable(files)) return RewriteResult::NotCompleted;

    int32_t n = 0;
    records::EmployeeRecord employee;
    if (packMode) {
        files.seekKey(0);
        records::KeyRecord key;
        while (!files.endOfKeyFile()) {
            files.readKey(key);
            if (key.deleted != 0) continue;
            if (!files.tryReadEmployee(employee, key.recordNumber)) return RewriteResult::NotCompleted;
            employee.recordNumber = n;
            newEmployees.write(records::encodeEmployeeRecord(employee));
            newKeys.write(records::encodeKeyRecord(records::keyForEmployee(employee, n)));
            note(probe, PackPoint::RecordWritten, ++n);
        }
    } else {
        // Each key points at its record's position, not at the record number stored in it: in
        // a damaged file that number may name another record.
        const int32_t records = files.employeeRecords();
        for (; n < records; ++n) {
            files.readEmployee(employee, true, n);
            newKeys.write(records::encodeKeyRecord(records::keyForEmployee(employee, n)));
            note(probe, PackPoint::RecordWritten, n + 1);
        }
    }
    newKeys.flush();
    if (packMode) newEmployees.flush();
    note(probe, PackPoint::NewFilesFlushed);

    platform::RecordFile keys = newKeys.commit(keyFilePath());
    if (packMode) newEmployees.mustFollow(employeeFilePath());
    files.adopt(false, std::move(keys));
    note(probe, PackPoint::KeysReplaced);
    if (packMode) {
        files.adopt(true, newEmployees.commit(employeeFilePath()));
        note(probe, PackPoint::EmployeesReplaced);
        employeeRecordCount() = files.employeeRecords();
    }
    return RewriteResult::Done;
}

RewriteResult replaceKeyFile(EmployeeFiles& files, const std::vector<records::KeyRecord>& keys, const PackProbe& probe) {
    NewFile newKeys(newKeyFilePath(), kKeyBytes, files.policy());
    if (!newKeys.create()) return RewriteResult::NoWorkFile;
    int32_t n = 0;
    for (const records::KeyRecord& key : keys) {
        records::KeyRecord copy = key;
        records::blankFiller(copy);
        newKeys.write(records::encodeKeyRecord(copy));
        note(probe, PackPoint::RecordWritten, ++n);
    }
    newKeys.flush();
    note(probe, PackPoint::NewFilesFlushed);
    files.adopt(false, newKeys.commit(keyFilePath()));
    note(probe, PackPoint::KeysReplaced);
    return RewriteResult::Done;
}

bool packCommitPending() { return commitPending(newEmployeeFilePath(), newKeyFilePath()); }

namespace {

// Puts the employee file of a pack that committed its keys in place. A copy that still holds
// the file is renaming it this moment, or was stopped before it could: the policy decides how
// long that is waited for, since going on would leave the new keys beside the old employees.
// Answers Ok (also when the holder put it in place), or the failure the policy gave up on.
platform::Result completeCommittedPack(const std::string& newEmployees, const std::string& employees,
                                       platform::FailurePolicy& policy) {
    platform::RecordFile probe;
    bool placedByHolder = false;
    if (platform::Result r = platform::attempt(policy, platform::Operation::Open, newEmployees, [&] {
            const platform::Result opened = probe.open(newEmployees, kEmployeeBytes, platform::kReadWriteDenyAll);
            placedByHolder = isGone(opened);
            return placedByHolder ? platform::result::Ok : opened;
        }))
        return r;
    if (placedByHolder) return platform::result::Ok;
    if (platform::Result r = platform::attempt(policy, platform::Operation::Close, newEmployees, [&] { return probe.close(); }))
        return r;
    return platform::attempt(policy, platform::Operation::Replace, newEmployees,
                             [&] { return platform::replaceFile(newEmployees, employees); });
}

}  // namespace

void recoverInterruptedPack(platform::FailurePolicy& policy) {
    const std::string newEmployees = newEmployeeFilePath();
    const std::string newKeys = newKeyFilePath();
    if (commitPending(newEmployees, newKeys)) {
        // The keys were committed: the pair is complete once the employees follow them, for
        // which the policy waits (the program's locked window, as long as the user will).
        if (platform::Result r = completeCommittedPack(newEmployees, employeeFilePath(), policy))
            throw platform::GivenUp(platform::FileFailure{r, platform::Operation::Replace, newEmployees});
        return;
    }
    eraseLeftover(newKeys);
    eraseLeftover(newEmployees);
}

std::optional<std::string> recoverInterruptedPackWithoutScreen(const std::string& dataDirectory) {
    const std::string newEmployees = platform::findFileAnyCase(dataDirectory, "TERVA.EMP.NEW");
    const std::string newKeys = platform::findFileAnyCase(dataDirectory, "TERVA.KEY.NEW");
    if (!commitPending(newEmployees, newKeys)) return std::nullopt;
    platform::GiveUpPolicy policy;
    if (platform::Result r =
            completeCommittedPack(newEmployees, platform::findFileAnyCase(dataDirectory, "TERVA.EMP"), policy))
        return "TERVA.EMP.NEW: an interrupted pack could not be completed (" + platform::resultText(r) + ")";
    return std::nullopt;
}

}  // namespace files
