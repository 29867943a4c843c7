#include <gtest/gtest.h>

#include <string>

#include "quorlax.h"

namespace {

/// A text whose characters all differ from their neighbours', so that a
/// message made of the wrong characters shows.
std::string sample(size_t n, size_t nulAt) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + i % 23);
    if (nulAt < n) s[nulAt] = '\0';
    return s;
}

// What a read collects must quote, test for NUL and (when kept) hold the text
// as if the whole text had been kept, wherever the head ends, however the text
// arrives in pieces, and wherever the NUL is.
TEST(TokenText, QuotesAndKeepsAsTheWholeTextWould) {
    const size_t none = static_cast<size_t>(-1);
    const size_t block = __quorlax_TokenText::BLOCK_SIZE;
    const size_t lengths[] = {0, 1, 30, 31, 63, 64, 65, 80, 94, 95, 96, 200, 2 * block + 77};
    const size_t pieces[] = {1, 7, 64, 1 << 30};
    for (size_t head : {size_t(64), size_t(100)}) {
        for (bool keepAll : {false, true}) {
            for (size_t length : lengths) {
                for (size_t nulAt : {none, size_t(0), size_t(40), length > 0 ? length - 1 : none, size_t(90)}) {
                    for (size_t piece : pieces) {
                        if (length > 1000 && piece < 64) continue;  // the same paths, only slower
                        SCOPED_TRACE("head " + std::to_string(head) + ", keep all " + std::to_string(keepAll) +
                                     ", length " + std::to_string(length) + ", NUL at " +
                                     std::to_string(static_cast<long long>(nulAt)) + ", pieces of " +
                                     std::to_string(piece));
                        std::string whole = sample(length, nulAt);
                        std::string into = "old content";
                        __quorlax_TokenText text(into, head, keepAll);
                        for (size_t at = 0; at < length; at += piece)
                            text.append(whole.data() + at, std::min(piece, length - at));
                        EXPECT_EQ(text.size(), length);
                        EXPECT_EQ(text.part(), __quorlax_part(whole));
                        EXPECT_EQ(text.hasNul(), whole.find('\0') != std::string::npos);
                        text.finish();
                        EXPECT_EQ(text.whole(), keepAll || length <= head);
                        if (text.whole()) {
                            EXPECT_EQ(into, whole);
                        } else {
                            EXPECT_EQ(into, whole.substr(0, head));
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
