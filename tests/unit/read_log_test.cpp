#include <gtest/gtest.h>

#include <vector>

#include "quorlax.h"

namespace {

// The stretches a report is written from must give back every entry in
// order, whatever block boundaries and marks fall between them: marks at the
// start, at a block's end, in runs, and characters taken back.
TEST(ReadLog, StretchesGiveTheEntriesInOrder) {
    const size_t block = CompactReadLog::BLOCK_SIZE;
    for (size_t markAt : {size_t(0), size_t(1), block - 1, block, block + 1, 2 * block + 5}) {
        CompactReadLog log;
        std::vector<int> expected;
        for (size_t i = 0; i < 2 * block + 40; ++i) {
            if (i == markAt || i == markAt + 3) {
                int mark = i == markAt ? 257 : -1;
                log.push_back(mark);
                expected.push_back(mark);
            }
            int byte = static_cast<int>((i * 131) % 256);
            log.push_back(byte);
            expected.push_back(byte);
        }
        // Taken back: the last entries leave the log as a give-back does.
        log.pop_back();
        expected.pop_back();

        std::vector<int> found;
        size_t next = 0;
        log.forEachRun(
            [&](size_t index, const char* p, size_t n) {
                EXPECT_EQ(index, next);
                EXPECT_LE(n, block);
                for (size_t k = 0; k < n; ++k) found.push_back(static_cast<unsigned char>(p[k]));
                next = index + n;
            },
            [&](size_t index, int value) {
                EXPECT_EQ(index, next);
                found.push_back(value);
                next = index + 1;
            });
        EXPECT_EQ(found, expected) << "mark at " << markAt;
        EXPECT_EQ(found, log.toVector());
    }
}

}  // namespace
