/*
 * Checks pattern, which matches strings against a small regex-like notation and also generates
 * strings from it. A repeated element takes as many characters as it can and gives none back, so
 * some patterns refuse strings that a backtracking matcher would accept. Generation has no such
 * limit and may produce a string its own pattern refuses. The drawing tests fix both the text
 * produced and the number of steps taken from the random source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorlax.h"

namespace {

// One pattern with strings it must accept as a whole and strings it must refuse. Either list may
// be empty.
struct MatchCase {
    std::string pattern;
    std::vector<std::string> matching;
    std::vector<std::string> refused;
};

TEST(PatternMatch, GreedyElementsAlternativesAndGroups) {
    // Some forms differ from common regex syntax: an unescaped blank is ignored, {2,} means
    // exactly two and {-1} acts as {0}. Ranges follow signed byte order, so [\xff-a] runs from -1
    // through 0 up to a, and a negated class leaves out \xff.
    const MatchCase cases[] = {
        {"abc", {"abc"}, {"", "ab", "abcd", "abd"}},
        {"a b", {"ab"}, {"a b"}},
        {"a\\ b", {"a b"}, {"ab"}},
        {"[a-z]*", {"", "q", "abcxyz"}, {"A", "ab1"}},
        // Greedy: the run takes every letter and gives none back.
        {"[a-z]*a", {}, {"a", "ba", "aaa"}},
        {"a*a", {}, {"a", "aa"}},
        {"[a-y]*z", {"abz", "z"}, {"abzz"}},
        {"a{0}b", {"b"}, {"ab"}},
        {"a{-1}b", {"b"}, {"ab"}},
        {"a{2,}", {"aa"}, {"a", "aaa"}},
        {"a{2,5}", {"aa", "aaaaa"}, {"a", "aaaaaa"}},
        {"a{ 3}", {"aaa"}, {"aa"}},
        {"a{3x}", {"aaa"}, {"aa"}},
        {"a{+2,\\ 3}", {"aa", "aaa"}, {"a", "aaaa"}},
        {"a?b", {"b", "ab"}, {"aab"}},
        {"a+", {"a", "aaaa"}, {""}},
        {"x(ab|cd)", {"xab", "xcd"}, {"x", "xabcd", "xac"}},
        {"(ab)", {"ab"}, {"a"}},
        {"ab|abc", {"ab", "abc"}, {"a", "abcd"}},
        {"a|b|c", {"a", "b", "c"}, {"", "ab"}},
        {"*", {"*"}, {"", "**"}},
        {"?", {"?"}, {""}},
        {"{", {"{"}, {""}},
        {"]", {"]"}, {""}},
        // Any number of a, then one literal '*'.
        {"a**", {"*", "aaa*"}, {"aaa", "**"}},
        {"[a\\|b]", {"a", "|", "b"}, {"\\"}},
        {"[-a]", {"-", "a"}, {"b"}},
        {"[a-]", {"-", "a"}, {"b"}},
        {"[a-c]", {"a", "b", "c"}, {"d", "-"}},
        {"[\\]\\[]", {"[", "]"}, {"\\"}},
        {"[\\\\]", {"\\"}, {"]"}},
        {"[a\\-c]", {"a", "-", "c"}, {"b"}},
        {"[a-\\c]", {"a", "b", "c"}, {"\\"}},
        {"[^a]", {"b", std::string(1, '\0'), "\xfe"}, {"a", "\xff"}},
        {"[^]", {std::string(1, '\0'), "\x7f", "\x80", "\xfe"}, {"\xff"}},
        {"[]", {}, {"", "a"}},
        {"[]?", {""}, {"a"}},
        {"[\x80-\xff]", {"\x80", "\xc3", "\xff"}, {"\x7f", "a"}},
        {"[\xff-a]", {"\xff", std::string(1, '\0'), "a"}, {"b", "\xfe"}},
        {"\\(\\)", {"()"}, {""}},
        {"\\\\", {"\\"}, {"\\\\"}},
        {"\\a", {"a"}, {"\\a"}},
        {"[aab]", {"a", "b"}, {"aa"}},
    };
    for (const MatchCase& c : cases) {
        SCOPED_TRACE("pattern " + c.pattern);
        pattern p(c.pattern);
        for (const std::string& s : c.matching) EXPECT_TRUE(p.matches(s)) << "string '" << s << "'";
        for (const std::string& s : c.refused) EXPECT_FALSE(p.matches(s)) << "string '" << s << "'";
    }
}

TEST(PatternMatch, FromAPosition) {
    pattern p("b+c");
    // From position 2 the rest is bbc, which matches; from 1 it is abc. A start past the end of
    // the string gives false.
    EXPECT_TRUE(p.matches("aabbc", 2));
    EXPECT_FALSE(p.matches("aabbc", 1));
    EXPECT_FALSE(p.matches("bc", 5));
}

TEST(PatternSource, KeepsTheTextAsGiven) {
    // Blanks are ignored in matching but must survive in src.
    EXPECT_EQ(pattern("a b").src(), "a b");
    EXPECT_EQ(pattern(" [a-z]{1,3} | x ").src(), " [a-z]{1,3} | x ");
}

TEST(PatternLong, SequencesAndAlternationsOfThousandsOfElements) {
    // With 20000 elements, code that recursed once per element would need as many stack frames.
    const size_t n = 20000;
    std::string letters(n, 'a');
    pattern chain(letters);
    EXPECT_TRUE(chain.matches(letters));
    EXPECT_FALSE(chain.matches(letters + "a"));
    EXPECT_FALSE(chain.matches(letters.substr(1)));

    std::string alternatives;
    for (size_t i = 0; i < n; ++i) alternatives += (i == 0 ? "" : "|") + std::to_string(i);
    pattern alternation(alternatives);
    EXPECT_TRUE(alternation.matches("0"));
    EXPECT_TRUE(alternation.matches(std::to_string(n - 1)));
    // 2000 is one of the alternatives and a prefix of 20000, so this is refused only because the
    // whole string must match.
    EXPECT_FALSE(alternation.matches(std::to_string(n)));

    // Copies and assignments of a long chain walk it without recursion too.
    pattern copy = chain;
    EXPECT_TRUE(copy.matches(letters));
    // Replacing the copy must leave chain untouched, which the src check below confirms.
    copy = alternation;
    EXPECT_TRUE(copy.matches("17"));
    pattern moved = std::move(copy);
    EXPECT_TRUE(moved.matches("17"));
    EXPECT_EQ(chain.src(), letters);

    random_t source;
    // Only one string fits this pattern, so the result does not depend on the state of the source.
    EXPECT_EQ(chain.next(source), letters);

    const size_t depth = 3000;
    pattern nested(std::string(depth, '(') + "a|b" + std::string(depth, ')'));
    EXPECT_TRUE(nested.matches("b"));
    EXPECT_FALSE(nested.matches("ab"));
    std::string drawn = nested.next(source);
    EXPECT_TRUE(drawn == "a" || drawn == "b");
}

/// The seed after a number of steps of the source from the starting seed.
unsigned long long seedAfterSteps(random_t from, int steps) {
    // from is a copy, so the caller's source stays where it was. next(1) can only return 0 and is
    // called just to advance the seed.
    for (int i = 0; i < steps; ++i) from.next(1);
    return from.seed;
}

random_t seededWith(const char* argument) {
    char program[] = "gen";
    std::string text = argument;
    std::vector<char> copy(text.begin(), text.end());
    copy.push_back('\0');
    // The argument is copied because argv needs writable text. The count of 2 passed below leaves
    // out the closing null.
    char* argv[] = {program, copy.data(), nullptr};
    random_t r;
    r.seed = __quorlax_commandLineSeed(2, argv);
    return r;
}

TEST(PatternNext, DrawsInDepthFirstOrder) {
    random_t r = seededWith("abc");
    EXPECT_EQ(pattern("[a-z]{5}").next(r), "owlpy");
    // Five letters cost six steps. Comparing seeds catches an extra or missing draw even when the
    // text is right.
    EXPECT_EQ(r.seed, seedAfterSteps(seededWith("abc"), 6));

    struct DrawCase {
        const char* text;
        const char* argument;
        const char* expected;
        int steps;
    };
    // Steps follow what is produced: a{0} alone costs none, and the class pattern costs 6 for bac
    // but 5 for cc, one letter shorter.
    const DrawCase cases[] = {
        {"a", "abc", "a", 2},
        {"a|b", "abc", "a", 3},
        {"a{0}", "abc", "", 0},
        {"a{0}b", "abc", "b", 3},
        {"[]{0}", "abc", "", 0},
        {"[]?", "abc", "", 1},
        // The class takes the final c from matching, but not from generation.
        {"[a-c]{1,2}c", "1", "bac", 6},
        {"[a-c]{1,2}c", "abc", "cc", 5},
        {"x(ab|cd)", "abc", "xcd", 10},
    };
    for (const DrawCase& c : cases) {
        SCOPED_TRACE(c.text);
        random_t source = seededWith(c.argument);
        EXPECT_EQ(pattern(c.text).next(source), c.expected);
        EXPECT_EQ(source.seed, seedAfterSteps(seededWith(c.argument), c.steps));
    }
    random_t other = seededWith("abc");
    // This seed draws cc. In matching the class takes both letters and leaves nothing for the
    // final c.
    EXPECT_FALSE(pattern("[a-c]{1,2}c").matches(pattern("[a-c]{1,2}c").next(other)));
}

}  // namespace
