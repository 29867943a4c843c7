/*
 * Runs one table of texts through split and tokenize and compares the pieces. Given a separator,
 * split keeps empty pieces and tokenize drops them. Rows with a single separator also go through
 * the overload taking a char, so both forms must agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorlax.h"

namespace {

typedef std::vector<std::string> Pieces;

struct CutCase {
    const char* label;
    bool keepEmpty;
    std::string text;
    std::string separators;
    Pieces expected;
};

TEST(Split, KeepsOrDropsEmptyPiecesAsEachFunctionPromises) {
    // An empty separator set cuts nothing: the whole text comes back as one piece, so even
    // tokenize gives {""} for empty text there, against {} when it has a separator.
    const CutCase cases[] = {
        {"split empty", true, "", ",", {""}},
        {"split inner empty", true, "a,,b", ",", {"a", "", "b"}},
        {"split empty ends", true, ",a,", ",", {"", "a", ""}},
        {"tokenize empty", false, "", ",", {}},
        {"tokenize runs", false, ",,a,,b,", ",", {"a", "b"}},
        {"split set", true, "a b;c", " ;", {"a", "b", "c"}},
        {"tokenize set", false, "  a  b ", " ", {"a", "b"}},
        {"split empty set", true, "abc", "", {"abc"}},
        {"tokenize empty set, empty text", false, "", "", {""}},
        {"split high bytes",
         true,
         "a\xff"
         "b\x80"
         "c",
         "\xff\x80",
         {"a", "b", "c"}},
        {"tokenize nul", false, std::string("a\0\0b", 4), std::string(1, '\0'), {"a", "b"}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.label);
        Pieces got = c.keepEmpty ? split(c.text, c.separators) : tokenize(c.text, c.separators);
        EXPECT_EQ(got, c.expected);
        if (c.separators.size() == 1) {
            Pieces single = c.keepEmpty ? split(c.text, c.separators[0]) : tokenize(c.text, c.separators[0]);
            EXPECT_EQ(single, c.expected);
        }
    }
}

TEST(Split, GivesOneMorePieceThanSeparators) {
    EXPECT_EQ(split(";;;", ';').size(), 4u);
    EXPECT_EQ(split("x", ';'), Pieces({"x"}));
    EXPECT_TRUE(tokenize(";;;", ';').empty());
}

TEST(Split, HighByteSeparatorInCharForm) {
    // The literal is broken after \xe9 because the hex escape would otherwise take the b as one
    // more digit.
    EXPECT_EQ(split("a\xe9"
                    "b",
                    '\xe9'),
              Pieces({"a", "b"}));
}

}  // namespace
