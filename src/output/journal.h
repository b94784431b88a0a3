// TERVA.JNL in the data directory at run time: opened for appending while schedules print,
// read whole by the managers report, and deleted by a report written without error or by a
// print that journaled nothing.
#pragma once
#include <string>
#include <vector>

#include "platform/record_file.h"
#include "records/journal_record.h"

namespace output {

std::string journalPath();

// The journal open for appending (write only, others denied). The destructor closes it.
class JournalWriter {
public:
    JournalWriter() = default;
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Opens or creates the journal and goes to its end. An odd tail that is not a whole
    // record is written over by the next record, so every record stays at its place.
    void open();
    void append(const records::JournalRecord& record);
    // Closes it and deletes it when it holds no record.
    void closeDeletingWhenEmpty();
    bool isOpen() const { return file_.isOpen(); }

private:
    platform::RecordFile file_;
};

// The journal open for reading, others allowed only to read, for the whole of a report: no
// record can be added meanwhile and then deleted with it unread.
class JournalReader {
public:
    JournalReader() = default;
    ~JournalReader();
    JournalReader(const JournalReader&) = delete;
    JournalReader& operator=(const JournalReader&) = delete;

    // False when there is no journal; other failures go to the handler.
    bool open();
    // The records in the order written; a tail shorter than a record is not read.
    std::vector<records::JournalRecord> readAll();
    void close();

private:
    platform::RecordFile file_;
};

// Deletes the journal (after a report was written without error).
void deleteJournal();

// The journal's own reset-attribute hook: the file's attribute set to archive only.
void resetJournalAttribute();

}  // namespace output
