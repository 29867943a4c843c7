// Anti-hash-table keys: distinct, in range, and quadratic for the unordered_set of the
// standard library this test is built with, counted as the bucket entries each insertion
// has to look through (the bucket's size before the key goes in), not as time.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace {

#ifdef _LIBCPP_VERSION
// The macro is defined by libc++'s own headers, so this test has to come after a standard include.
// Without it the library is taken to be libstdc++.
const char* const LIBRARY = "libc++";
#else
const char* const LIBRARY = "libstdc++";
#endif

long long bucketSteps(const std::vector<long long>& keys) {
    std::unordered_set<long long> table;
    long long steps = 0;
    for (long long key : keys) {
        // bucket() needs at least one bucket, and a new table may have none. The size is read
        // before the insertion, so five keys falling into one bucket cost 0 + 1 + 2 + 3 + 4 = 10
        // steps while the bucket count stays the same.
        if (table.bucket_count() > 0) steps += static_cast<long long>(table.bucket_size(table.bucket(key)));
        table.insert(key);
    }
    return steps;
}

TEST(AntiHashTableKeys, TheLibraryGrowsThroughTheKnownBucketCounts) {
    std::unordered_set<long long> table;
    std::vector<std::pair<long long, long long>> seen;
    size_t buckets = table.bucket_count();
    for (long long i = 1; i <= 1000000; ++i) {
        table.insert(i);
        // Records which insertion made the table grow and the bucket count it grew to.
        if (table.bucket_count() != buckets) {
            buckets = table.bucket_count();
            seen.emplace_back(i, static_cast<long long>(buckets));
        }
    }
    std::vector<std::pair<long long, long long>> known = __quorlax_bucketGrowth(LIBRARY);
    // The known list may go on past a million insertions, so it is cut to what was seen. If it
    // were shorter, the padding pairs of zeros would make the comparison fail.
    known.resize(seen.size());
    EXPECT_EQ(seen, known);
}

TEST(AntiHashTableKeys, QuadraticBucketStepsDistinctKeysInRange) {
    struct Case {
        long long count, maxValue;
    };
    rnd.seed = 21;
    // Plenty of room: multiples of the last bucket count. Little room: multiples of each one in turn.
    for (Case c : {Case{5000, 1000000000000000000LL}, Case{20000, 100000000}}) {
        SCOPED_TRACE(c.maxValue);
        std::vector<long long> keys = antiHashTableKeys(c.count, c.maxValue, LIBRARY);
        ASSERT_EQ(keys.size(), static_cast<size_t>(c.count));
        std::vector<long long> sorted = keys;
        std::sort(sorted.begin(), sorted.end());
        // After sorting, equal keys would be neighbours, so finding no such pair proves the keys
        // distinct.
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
        EXPECT_GE(sorted.front(), 1);
        EXPECT_LE(sorted.back(), c.maxValue);
        long long attack = bucketSteps(keys);
        // Random distinct keys from the same range are the baseline. With 20000 keys the built
        // ones must cost at least 12500000 steps and the random ones at most 80000.
        long long plain = bucketSteps(rnd.distinct(c.count, 1LL, c.maxValue));
        EXPECT_GE(attack, c.count * c.count / 32) << attack;
        EXPECT_LE(plain, 4 * c.count) << plain;
    }
}

TEST(AntiHashTableKeys, SmallRequests) {
    rnd.seed = 22;
    EXPECT_TRUE(antiHashTableKeys(0, 10, "libstdc++").empty());
    // With maxValue equal to count the only possible answer is every value from 1 to 10. Their
    // order is left open, hence the sort.
    std::vector<long long> all = antiHashTableKeys(10, 10, "libc++");
    std::sort(all.begin(), all.end());
    EXPECT_EQ(all, (std::vector<long long>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(AntiHashTableKeys, ImpossibleRequestsFail) {
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(antiHashTableKeys(10, 100, "msvc"), fail,
                "FAIL antiHashTableKeys: library must be \"libstdc\\+\\+\" or \"libc\\+\\+\", but \"msvc\" found");
    EXPECT_EXIT(antiHashTableKeys(11, 10, "libstdc++"), fail,
                "FAIL antiHashTableKeys: maxValue 10 cannot hold count = 11 distinct keys");
    EXPECT_EXIT(antiHashTableKeys(-1, 10, "libstdc++"), fail, "FAIL antiHashTableKeys: count must not be negative");
    EXPECT_EXIT(antiHashTableKeys(60000000, 1000000000000000000LL, "libc++"), fail,
                "FAIL antiHashTableKeys: count must be at most 52679969 for libc\\+\\+");
}

}  // namespace
