// TERVA.TMP of automatic scheduling as writeSummaries keeps it: after every call the file holds
// the store's summaries, record for record, however the changes fall into runs.
#include <gtest/gtest.h>

#include "checking/work_files.h"
#include "files/files_fixture.h"
#include "timeutil/times.h"

namespace {

class SummaryFileTest : public filestest::FilesFixture {
protected:
    checking::SummaryStore store;
    platform::RecordFile tmp;

    void SetUp() override {
        FilesFixture::SetUp();
        ASSERT_TRUE(checking::createWorkFile(tmp, file("TERVA.TMP").string(), records::kBookingSummarySize));
    }
    void TearDown() override {
        tmp.close();
        FilesFixture::TearDown();
    }

    // A summary that differs from its neighbours: a booking on a day of its own, its times and
    // its key position from the number.
    static void fill(records::BookingSummary& summary, int n, int variant) {
        records::SummaryDay& day = summary.day(n % 7 + 1);
        day.starts[day.entries] = timeutil::formatTime(600 + (n + variant) % 12 * 100);
        day.ends[day.entries] = timeutil::formatTime(700 + (n + variant) % 12 * 100 + variant);
        day.booked += 3600;
        ++day.entries;
        summary.keyPosition = n * 10 + variant;
        summary.lastLine = static_cast<uint8_t>(n % 60 + 1);
    }
    void add(int n) { fill(store.add(static_cast<int16_t>(n + 1)), n, 0); }

    std::vector<uint8_t> expected() const {
        std::vector<uint8_t> bytes;
        for (const records::BookingSummary& summary : store.all()) {
            const records::SummaryBytes one = records::encodeBookingSummary(summary);
            bytes.insert(bytes.end(), one.begin(), one.end());
        }
        return bytes;
    }
    std::vector<uint8_t> written() const { return filestest::readBytes(file("TERVA.TMP")); }
};

TEST_F(SummaryFileTest, HoldsTheStoreAfterEveryWrite) {
    // More neighbours than two writes take, so that a run goes out in parts.
    for (int n = 0; n < 300; ++n) add(n);
    checking::writeSummaries(tmp, store);
    ASSERT_EQ(written(), expected());

    // Changes in place, a single one and a long run, and summaries appended after them.
    store.checkpoint();
    fill(store.edit(3), 3, 1);
    for (std::size_t i = 10; i < 270; ++i) fill(store.edit(i), static_cast<int>(i), 2);
    for (int n = 300; n < 305; ++n) add(n);
    checking::writeSummaries(tmp, store);
    ASSERT_EQ(written(), expected());

    // Back to the point: the edits undone and the file cut to the summaries there were.
    store.rollback();
    checking::writeSummaries(tmp, store);
    const std::vector<uint8_t> bytes = written();
    EXPECT_EQ(bytes.size(), 300 * records::kBookingSummarySize);
    EXPECT_EQ(bytes, expected());
}

}  // namespace
