#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "quorlax.h"

namespace {

// The blank search tests eight bytes at a time: every byte value must be
// judged as the per-byte test judges it, at every position of a word and of
// its tail, including bytes that differ from a blank by one bit or by the
// high bit.
TEST(ByteScans, FindsTheFirstBlankAsTheByteTestDoes) {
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
TEST(ByteScans, SetsTheTextWhateverTheStringHeld) {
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

// Line feeds are counted in blocks of fixed length: runs of line feeds that
// fill whole blocks, bytes one bit away from a line feed, and every length of
// the tail.
TEST(ByteScans, CountsLineFeedsAsTheByteLoopDoes) {
    std::string text;
    unsigned state = 12345;
    for (int i = 0; i < 6000; ++i) {
        state = state * 1103515245u + 12345u;
        const char pool[] = {'\n', '\n', 'a', '\x8A', '\x0B', '\x08', '\0', '\xFF', ' ', '\r'};
        text += pool[(state >> 16) % sizeof pool];
    }
    const std::string feeds(5000, '\n');
    for (const std::string* source : {static_cast<const std::string*>(&text), &feeds}) {
        for (size_t start : {size_t(0), size_t(1), size_t(7)}) {
            for (size_t length : {size_t(0), size_t(1), size_t(7), size_t(8), size_t(9), size_t(31), size_t(32),
                                  size_t(33), size_t(64), size_t(4093), source->size() - start}) {
                const char* p = source->data() + start;
                long long expected = std::count(p, p + length, '\n');
                EXPECT_EQ(__quorlax_countLineFeeds(p, p + length), expected) << start << "+" << length;
            }
        }
    }
}

}  // namespace
