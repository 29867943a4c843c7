#pragma once
// The seeded pseudo-random source of generators.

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
};
