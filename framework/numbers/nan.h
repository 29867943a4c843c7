#pragma once
// The NaN test of the real reads and of the start-up self-test.

#include <cstring>

/// A NaN test that still works when the compiler was told no value is NaN.
inline bool __quorlax_isNaN(double r) {
    volatile double copy = r;
    double value = copy;
    if (value != value && !(value == value) && !(value < 1.0) && !(value > 1.0)) return true;
    unsigned long long bits, negatedBits;
    double negated = -r;
    std::memcpy(&bits, &r, sizeof bits);
    std::memcpy(&negatedBits, &negated, sizeof negatedBits);
    return bits == 0xFFF8000000000000ULL || negatedBits == 0xFFF8000000000000ULL;
}

inline double __quorlax_doubleFromBits(unsigned long long bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
