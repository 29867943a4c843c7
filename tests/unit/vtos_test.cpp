#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

#include "quorlax.h"

namespace {

TEST(Vtos, IntegersInPlainDecimal) {
    EXPECT_EQ(vtos(0), "0");
    EXPECT_EQ(vtos(7), "7");
    EXPECT_EQ(vtos(-5), "-5");
    EXPECT_EQ(vtos(10), "10");
    EXPECT_EQ(vtos(-100), "-100");
    // The extremes matter because the magnitude of INT_MIN or LLONG_MIN does not fit its own
    // signed type, so negating before printing would overflow.
    EXPECT_EQ(vtos(INT_MAX), "2147483647");
    EXPECT_EQ(vtos(INT_MIN), "-2147483648");
    EXPECT_EQ(vtos(LLONG_MIN), "-9223372036854775808");
    EXPECT_EQ(vtos(LLONG_MAX), "9223372036854775807");
    EXPECT_EQ(vtos(0ULL), "0");
    EXPECT_EQ(vtos(ULLONG_MAX), "18446744073709551615");
    EXPECT_EQ(vtos(static_cast<unsigned long>(4000000000UL)), "4000000000");
    EXPECT_EQ(vtos(static_cast<short>(-32768)), "-32768");
}

// The verdict's own digit routine writes every integer as vtos does.
TEST(Vtos, VerdictDigitsAsVtos) {
    for (long long value : {0LL, 7LL, -5LL, 10LL, -100LL, LLONG_MIN, LLONG_MAX}) {
        std::string text = "n=";
        __quorlax_appendSigned(text, value);
        EXPECT_EQ(text, "n=" + vtos(value));
    }
    for (unsigned long long value : {0ULL, 9ULL, 32000ULL, ULLONG_MAX}) {
        std::string text;
        __quorlax_appendDecimal(text, value);
        EXPECT_EQ(text, vtos(value));
    }
}

struct DoubleCase {
    double value;
    const char* expected;
};

TEST(Vtos, DoublesWithSixSignificantDigits) {
    // Six digits put the switch to an exponent between 100000 and 1000000, and for small values
    // between 0.0001 and 1e-5.
    const DoubleCase cases[] = {
        {1000000.0, "1e+06"},
        {100000.0, "100000"},
        {0.1, "0.1"},
        {2.0, "2"},
        {1e9, "1e+09"},
        {1234567.0, "1.23457e+06"},
        {-0.5, "-0.5"},
        {0.0, "0"},
        {1e-5, "1e-05"},
        {0.0001, "0.0001"},
        {3.14159265, "3.14159"},
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const DoubleCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(vtos(c.value), c.expected);
    }
}

// Mixes kinds of value, so state kept from one call, such as a NaN's, would show in the next.
TEST(Vtos, CallsDoNotLeakIntoEachOther) {
    EXPECT_EQ(vtos(1.5), "1.5");
    EXPECT_EQ(vtos(std::numeric_limits<double>::quiet_NaN()), "nan");
    EXPECT_EQ(vtos(2.5), "2.5");
    EXPECT_EQ(vtos(12), "12");
    EXPECT_EQ(vtos(-0.25), "-0.25");
}

}  // namespace
