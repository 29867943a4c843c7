// Splitting a script line into words, and the order of test names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testset.h"

namespace {

using workbench::naturalLess;
using workbench::splitWords;
using Words = std::vector<std::string>;

// Quotes join text to the word around them, so a"b c"d is the one word ab cd, and '' still makes
// an empty word. A # starts a comment only at the beginning of a word, and > is a word of its own
// only when spaces set it apart.
TEST(ScriptWords, SplitLikeAShellWithoutOne) {
    struct Case {
        std::string line;
        Words words;
    } cases[] = {
        {"gen -n 10 -type tree 3 > 07", {"gen", "-n", "10", "-type", "tree", "3", ">", "07"}},
        {"  gen\t-n  1  ", {"gen", "-n", "1"}},
        {"gen \"a b\" 'c d' > x", {"gen", "a b", "c d", ">", "x"}},
        {"gen a\"b c\"d", {"gen", "ab cd"}},
        {"gen \"say \\\"hi\\\"\" 'no \\ escape'", {"gen", "say \"hi\"", "no \\ escape"}},
        {"gen a\\ b", {"gen", "a b"}},
        {"gen '' > e", {"gen", "", ">", "e"}},
        {"gen -n 5 > 01  # a comment", {"gen", "-n", "5", ">", "01"}},
        {"gen a#b", {"gen", "a#b"}},
        {"# only a comment", {}},
        {"", {}},
        {">01", {">01"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(splitWords(c.line), c.words);
    }
}

// Two lines leave a quote open and one ends in a lone backslash. The exception is a plain
// std::string, which splitCommand relies on when it adds the option's name.
TEST(ScriptWords, UnbalancedQuotesAreRefused) {
    for (const char* line : {"gen \"a", "gen 'a", "gen a\\"}) {
        SCOPED_TRACE(line);
        EXPECT_THROW(splitWords(line), std::string);
    }
}

// Equal numbers: the shorter spelling first.
TEST(TestOrder, DigitRunsCompareAsNumbers) {
    // Plain text order would put "10" before "2" and "a10" before "a2".
    Words names = {"10", "9", "a10", "a2", "b", "01", "1", "a", "2x", "2"};
    std::sort(names.begin(), names.end(), naturalLess);
    EXPECT_EQ(names, (Words{"1", "01", "2", "2x", "9", "10", "a", "a2", "a10", "b"}));
}

}  // namespace
