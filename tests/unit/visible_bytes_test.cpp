/*
 * Feeds visibleBytes a table of byte strings and compares the escaped text, with short escapes for
 * NUL, newline, carriage return and tab and two upper-case hex digits for the rest.
 */
#include <gtest/gtest.h>

#include <string>

#include "quorlax.h"

namespace {

TEST(VisibleBytes, PrintableAsciiStaysAndEveryOtherByteIsEscaped) {
    const struct {
        std::string input;
        std::string expected;
    } cases[] = {
        {"", ""},
        {" az~AZ09", " az~AZ09"},
        {"\"\\'", "\"\\'"},  // quoting is the caller's business
        {"a\nb\r\tc", "a\\nb\\r\\tc"},
        {std::string("\0", 1), "\\0"},
        {"\x0b\x1f\x7f", "\\x0B\\x1F\\x7F"},
        {"\x80\xab\xff", "\\x80\\xAB\\xFF"},
        {"\xef\xbb\xbfx", "\\xEF\\xBB\\xBFx"},
    };
    // The expected text is printable, so it can label a failure.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(visibleBytes(c.input), c.expected);
    }
}

}  // namespace
