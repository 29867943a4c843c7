/*
 * Checks how integers are shortened for messages: from seven trailing zeros on, the zeros become a
 * power of ten. Tables of values and expected texts are run through the public function and also,
 * by way of boundText, through the internal routine that takes a sign and a magnitude, so the two
 * cannot drift apart unnoticed. Signed, int and unsigned extremes are covered.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "quorlax.h"

namespace {

// The range messages write their bounds without the public function: the
// same text from the sign and the magnitude.
std::string boundText(bool negative, unsigned long long magnitude) {
    std::string text;
    __quorlax_appendBound(text, negative, magnitude);
    return text;
}

TEST(HumanReadable, SevenOrMoreTrailingZerosBecomeAPowerOfTen) {
    const struct {
        long long value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {7, "7"},
        {-30, "-30"},
        {1000000, "1000000"},
        {-1000000, "-1000000"},
        {10000000, "10^7"},
        {1000000000, "10^9"},
        {-1000000000, "-10^9"},
        {2000000000, "2*10^9"},
        {-2000000000, "-2*10^9"},
        {120000000, "12*10^7"},
        {1000000000000000000LL, "10^18"},
        {std::numeric_limits<long long>::max(), "9223372036854775807"},
        {std::numeric_limits<long long>::min(), "-9223372036854775808"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toHumanReadableString(c.value), c.text);
        const unsigned long long bits = static_cast<unsigned long long>(c.value);
        // Unsigned negation gives the magnitude without overflow even for the minimum: its bits
        // are 2^63, and 0 - 2^63 is again 2^63, which a signed negation could not represent.
        EXPECT_EQ(boundText(c.value < 0, c.value < 0 ? 0 - bits : bits), c.text);
    }
}

TEST(HumanReadable, IntBoundsUseTheSignedRules) {
    EXPECT_EQ(toHumanReadableString(100000), "100000");
    EXPECT_EQ(toHumanReadableString(-1000000000), "-10^9");
    EXPECT_EQ(toHumanReadableString(std::numeric_limits<int>::min()), "-2147483648");
    EXPECT_EQ(toHumanReadableString(std::numeric_limits<int>::max()), "2147483647");
}

// 10^19 and the 64-bit maximum lie above the largest long long, so a detour through a signed type
// would show up as a wrong text.
TEST(HumanReadable, UnsignedBoundsUseTheUnsignedRules) {
    const struct {
        unsigned long long value;
        const char* text;
    } cases[] = {
        {0ULL, "0"},
        {10000000000000000000ULL, "10^19"},
        {30000000ULL, "3*10^7"},
        {std::numeric_limits<unsigned long long>::max(), "18446744073709551615"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toHumanReadableString(c.value), c.text);
        EXPECT_EQ(boundText(false, c.value), c.text);
    }
}

}  // namespace
