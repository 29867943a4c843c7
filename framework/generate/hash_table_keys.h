#pragma once
// Integer keys that make a standard library's unordered_set and unordered_map
// quadratic. Both libraries hash an integer to itself and take it modulo the
// bucket count, a prime that follows a fixed table as the container grows, so
// multiples of that prime all fall into one bucket, whose chain every insert
// walks. The table is chosen by name, since the generator runs on the
// setter's machine and the solution on the judge's.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"

/// {the insertion, counted from 1, that makes the table grow; the bucket count it grows to},
/// for keys inserted one by one into a default-constructed unordered_set or unordered_map.
/// Measured with libstdc++ of GCC 12 and libc++ 14.
__QUORLAX_WHEN_CALLED inline const std::vector<std::pair<long long, long long>>& __quorlax_bucketGrowth(
    const std::string& library) {
    static const std::vector<std::pair<long long, long long>> libstdcxx = {{1, 13},
                                                                           {14, 29},
                                                                           {30, 59},
                                                                           {60, 127},
                                                                           {128, 257},
                                                                           {258, 541},
                                                                           {542, 1109},
                                                                           {1110, 2357},
                                                                           {2358, 5087},
                                                                           {5088, 10273},
                                                                           {10274, 20753},
                                                                           {20754, 42043},
                                                                           {42044, 85229},
                                                                           {85230, 172933},
                                                                           {172934, 351061},
                                                                           {351062, 712697},
                                                                           {712698, 1447153},
                                                                           {1447154, 2938679},
                                                                           {2938680, 5967347},
                                                                           {5967348, 12117689},
                                                                           {12117690, 24607243},
                                                                           {24607244, 49969847},
                                                                           {49969848, 101473717}};
    static const std::vector<std::pair<long long, long long>> libcxx = {{1, 2},
                                                                        {3, 5},
                                                                        {6, 11},
                                                                        {12, 23},
                                                                        {24, 47},
                                                                        {48, 97},
                                                                        {98, 197},
                                                                        {198, 397},
                                                                        {398, 797},
                                                                        {798, 1597},
                                                                        {1598, 3203},
                                                                        {3204, 6421},
                                                                        {6422, 12853},
                                                                        {12854, 25717},
                                                                        {25718, 51437},
                                                                        {51438, 102877},
                                                                        {102878, 205759},
                                                                        {205760, 411527},
                                                                        {411528, 823117},
                                                                        {823118, 1646237},
                                                                        {1646238, 3292489},
                                                                        {3292490, 6584983},
                                                                        {6584984, 13169977},
                                                                        {13169978, 26339969},
                                                                        {26339970, 52679969}};
    static const std::vector<std::pair<long long, long long>> none;
    if (library == "libstdc++") return libstdcxx;
    if (library == "libc++") return libcxx;
    return none;
}

/// A set of positive keys by open addressing; the keys here are built to collide under a
/// modulus, so the slot is taken from a multiplicative hash's top bits.
class __quorlax_KeySet {
public:
    explicit __quorlax_KeySet(size_t count) {
        size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        slots.assign(capacity, 0);
        shift = 64 - __builtin_ctzll(capacity);
    }
    /// Adds key (positive); false when it was there.
    bool insert(long long key) {
        size_t mask = slots.size() - 1;
        size_t slot = static_cast<size_t>((static_cast<unsigned long long>(key) * 0x9E3779B97F4A7C15ULL) >> shift);
        while (slots[slot] != 0) {
            if (slots[slot] == key) return false;
            slot = (slot + 1) & mask;
        }
        slots[slot] = key;
        return true;
    }

private:
    std::vector<long long> slots;
    int shift;
};

/// count distinct keys of [1, maxValue], in the order to insert them, that make the
/// unordered_set or unordered_map of `library` ("libstdc++" or "libc++") walk quadratically
/// many bucket entries. With P the bucket count after count insertions: when maxValue holds
/// count multiples of P, the keys are P * k for k = rnd.distinct(count, 1, maxValue / P), so
/// that from the last growth on every key shares one bucket. Otherwise each stretch of
/// insertions between two growths, with bucket count Q, takes as many multiples of Q as fit:
/// Q * k for k = rnd.distinct(min(stretch, maxValue / Q), 1, maxValue / Q), leaving out keys
/// already taken, then fillers rnd.next(1, maxValue), drawn again while taken, and the
/// stretch in rnd.shuffle order.
__QUORLAX_WHEN_CALLED inline std::vector<long long> antiHashTableKeys(long long count, long long maxValue,
                                                                      const std::string& library) {
    const std::vector<std::pair<long long, long long>>& growth = __quorlax_bucketGrowth(library);
    if (growth.empty())
        __quorlax_fail("antiHashTableKeys: library must be \"libstdc++\" or \"libc++\", but \"" + library + "\" found");
    if (count < 0)
        __quorlax_fail("antiHashTableKeys: count must not be negative, but " + std::to_string(count) + " found");
    if (maxValue < count)
        __quorlax_fail("antiHashTableKeys: maxValue " + std::to_string(maxValue) +
                       " cannot hold count = " + std::to_string(count) + " distinct keys");
    long long covered = growth.back().second;
    if (count > covered)
        __quorlax_fail("antiHashTableKeys: count must be at most " + std::to_string(covered) + " for " + library +
                       ", but " + std::to_string(count) + " found");
    std::vector<long long> keys;
    if (count == 0) return keys;
    keys.reserve(static_cast<size_t>(count));
    size_t last = 0;
    while (last + 1 < growth.size() && growth[last + 1].first <= count) ++last;
    long long finalBuckets = growth[last].second;
    if (maxValue / finalBuckets >= count) {
        for (long long k : rnd.distinct(count, 1LL, maxValue / finalBuckets)) keys.push_back(k * finalBuckets);
        return keys;
    }
    __quorlax_KeySet taken(static_cast<size_t>(count));
    for (size_t j = 0; j <= last; ++j) {
        long long buckets = growth[j].second;
        long long end = j == last ? count : growth[j + 1].first - 1;
        long long stretch = end - growth[j].first + 1;
        long long fit = maxValue / buckets;
        size_t begin = keys.size();
        if (fit > 0)
            for (long long k : rnd.distinct(std::min(stretch, fit), 1LL, fit))
                if (taken.insert(k * buckets)) keys.push_back(k * buckets);
        while (static_cast<long long>(keys.size() - begin) < stretch) {
            long long key = rnd.next(1LL, maxValue);
            if (taken.insert(key)) keys.push_back(key);
        }
        rnd.shuffle(keys.begin() + static_cast<long long>(begin), keys.end());
    }
    return keys;
}
