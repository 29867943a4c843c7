/*
 * Pins the text that format returns for ordinary, NUL-cut and oversized results. The usage count
 * must be back at zero after the calls, so that the buffer is free for the next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "quorlax.h"

namespace {

TEST(Format, FormatsPrintfStyle) {
    EXPECT_EQ(format("%d-%s", 5, "x"), "5-x");
    EXPECT_EQ(format("no conversions"), "no conversions");
    EXPECT_EQ(format("100%%"), "100%");
    EXPECT_EQ(format("%.10f", 2.5), "2.5000000000");
    EXPECT_EQ(format("%5s|%-3d|", "ab", 7), "   ab|7  |");
    EXPECT_EQ(format(std::string("%d and %s"), 7, "y"), "7 and y");
    EXPECT_EQ(__quorlax_format_buffer_usage_count, 0);
}

TEST(Format, CutsAtTheFirstNul) { EXPECT_EQ(format("a%cb", '\0'), "a"); }

TEST(Format, CutsOutputToTheBuffer) {
    const size_t kept = 16777215;
    // The markers straddle the cut: 'b' is the last byte kept and 'c' the first one lost.
    std::string big(20 * 1024 * 1024, 'a');
    big[kept - 1] = 'b';
    big[kept] = 'c';
    std::string formatted = format("%s", big.c_str());
    ASSERT_EQ(formatted.size(), kept);
    EXPECT_EQ(formatted.back(), 'b');
    EXPECT_EQ(formatted.find('c'), std::string::npos);

    // The two-byte prefix uses up room too, so the total stays the same and the 'b' falls off.
    std::string prefixed = format("xy%s", big.c_str());
    ASSERT_EQ(prefixed.size(), kept);
    EXPECT_EQ(prefixed.substr(0, 3), "xya");
    EXPECT_EQ(__quorlax_format_buffer_usage_count, 0);

    // The buffer is reused: a short text after a long one is whole and alone.
    EXPECT_EQ(format("%s", "short"), "short");
}

}  // namespace
