#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quorlax.h"

namespace {

// The blank search tests eight bytes at a time: every byte value must be
// judged as the per-byte test judges it, at every position of a word and of
// its tail, including bytes that differ from a blank by one bit or by the
// high bit.
TEST(ShortText, FindsTheFirstBlankAsTheByteTestDoes) {
    for (int value = 0; value < 256; ++value) {
        for (size_t length = 0; length <= 20; ++length) {
            for (size_t at = 0; at <= length; ++at) {
                // Non-blanks around the byte under test, a space as the first blank after it.
                std::string text(length, 'x');
                if (at < length) text[at] = static_cast<char>(value);
                text += ' ';
                const char* begin = text.data();
                const char* end = begin + text.size();
                const char* expected = begin;
                while (expected < end && !__quorlax_isBlankByte(*expected)) ++expected;
                EXPECT_EQ(__quorlax_findBlank(begin, end) - begin, expected - begin)
                    << "byte " << value << " at " << at << " of " << length;
                // Without the closing blank, the end is the answer when no blank came.
                EXPECT_EQ(__quorlax_findBlank(begin, end - 1) - begin, std::min(expected, end - 1) - begin);
            }
        }
    }
}

// Copying in place must leave exactly the new text, whatever the string held.
TEST(ShortText, SetsTheTextWhateverTheStringHeld) {
    const std::string source = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (size_t before = 0; before <= 20; ++before) {
        for (size_t length = 0; length <= 20; ++length) {
            std::string s(before, '#');
            __quorlax_setText(s, source.data() + 3, length);
            EXPECT_EQ(s, source.substr(3, length)) << before << " then " << length;
            EXPECT_EQ(s.c_str()[s.size()], '\0');
        }
    }
}

}  // namespace
