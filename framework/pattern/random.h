#pragma once
// The seeded pseudo-random source of generators.

#include "../verdict/quit.h"

/// A 48-bit linear congruential source; draws depend only on the seed and their order.
class random_t {
public:
    unsigned long long seed;
    static const unsigned long long multiplier = 0x5DEECE66DULL;
    static const unsigned long long addend = 0xBULL;
    static const unsigned long long mask = (1ULL << 48) - 1;
    static const int lim = 25;
    /// The generator version registerGen chose; -1 before.
    static inline int version = -1;

    random_t() : seed(3905348978240129619ULL) {}

    /// A uniform value in [0, n); fails for n <= 0.
    int next(int n) {
        if (n <= 0) __quorlax_fail("random_t::next(int n): n must be positive");
        // Exactly one step for a power of two (1 included): the high bits are the best ones.
        if ((n & (n - 1)) == 0) return static_cast<int>((nextBits(31) * static_cast<long long>(n)) >> 31);
        const long long limit = 2147483647LL - 2147483647LL % n;
        long long bits;
        do {
            bits = nextBits(31);
        } while (bits >= limit);
        return static_cast<int>(bits % n);
    }

private:
    /// One step of the source; the top `bits` (at most 48) of the new 48-bit state.
    long long nextBits(int bits) {
        seed = (seed * multiplier + addend) & mask;
        return static_cast<long long>(seed >> (48 - bits));
    }
};
