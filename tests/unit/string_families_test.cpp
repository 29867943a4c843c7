// String families: each string has the structure it promises, checked here by brute
// force (periods, mirror images, letter counts, occurrences of every word).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "quorlax.h"

namespace {

// Tries shifts in rising order and compares the text from p on with a prefix of the same length,
// so the first match is the smallest period. For "abab", p = 1 compares "bab" with "aba" and
// fails, p = 2 compares "ab" with "ab" and gives 2. A text with no such shift has its own length
// as its period.
long long smallestPeriod(const std::string& s) {
    for (size_t p = 1; p < s.size(); ++p)
        if (s.compare(p, std::string::npos, s, 0, s.size() - p) == 0) return static_cast<long long>(p);
    return static_cast<long long>(s.size());
}

TEST(PeriodicString, SmallestPeriodIsTheAskedOne) {
    rnd.seed = 41;
    struct Case {
        long long length, period;
        std::string alphabet;
    };
    // A period need not divide the length: 1000 is 142 * 7 + 6, so the last copy is cut short. The
    // alphabet "aab" repeats a letter.
    for (const Case& c : {Case{1, 1, "a"}, Case{10, 1, "ab"}, Case{10, 5, "ab"}, Case{1000, 7, "ab"},
                          Case{1000, 500, "abc"}, Case{999, 333, "xyz"}, Case{100, 12, "aab"}}) {
        SCOPED_TRACE(std::to_string(c.length) + " " + std::to_string(c.period));
        // Several draws, as a random block may itself repeat: "abababababab" has length 12 but
        // period 2.
        for (int i = 0; i < 10; ++i) {
            std::string s = periodicString(c.length, c.period, c.alphabet);
            ASSERT_EQ(s.size(), static_cast<size_t>(c.length));
            ASSERT_EQ(s.find_first_not_of(c.alphabet), std::string::npos);
            ASSERT_EQ(smallestPeriod(s), c.period) << s;
        }
    }
}

TEST(Palindrome, ReadsTheSameBackwards) {
    rnd.seed = 42;
    for (long long length : {0LL, 1LL, 2LL, 7LL, 1000LL}) {
        std::string s = palindrome(length, "abc");
        ASSERT_EQ(s.size(), static_cast<size_t>(length));
        EXPECT_EQ(s, std::string(s.rbegin(), s.rend()));
        EXPECT_EQ(s.find_first_not_of("abc"), std::string::npos);
    }
}

TEST(StringWithDistinctLetters, ExactlyThatManyLetters) {
    rnd.seed = 43;
    struct Case {
        long long length, count;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{5, 5}, Case{26, 26}, Case{1000, 3}, Case{1000, 26}}) {
        std::string s = stringWithDistinctLetters(c.length, c.count, "abcdefghijklmnopqrstuvwxyz");
        ASSERT_EQ(s.size(), static_cast<size_t>(c.length));
        EXPECT_EQ(std::set<char>(s.begin(), s.end()).size(), static_cast<size_t>(c.count));
        EXPECT_EQ(s.find_first_not_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos);
    }
}

TEST(FibonacciWord, EachPrefixIsTheConcatenationOfTheTwoBefore) {
    EXPECT_EQ(fibonacciWord(13), "abaababaabaab");
    EXPECT_EQ(fibonacciWord(0), "");
    EXPECT_EQ(fibonacciWord(1), "a");
    std::string s = fibonacciWord(100000);
    // The word is a fixed point of a -> ab, b -> a.
    std::string image;
    // Each letter maps to at least one, so the image of 50000 letters is long enough for the
    // comparison.
    for (char c : s.substr(0, 50000)) image += c == 'a' ? "ab" : "a";
    EXPECT_EQ(s.substr(0, 50000), image.substr(0, 50000));
}

TEST(NaiveMatchingWorstCase, NoOccurrenceAndAFullComparisonAtEachPlace) {
    std::pair<std::string, std::string> p = naiveMatchingWorstCase(1000, 100);
    EXPECT_EQ(p.first.find(p.second), std::string::npos);
    long long comparisons = 0;
    // Counts the comparison that fails too. A pattern of 100 fits at 1000 - 100 + 1 = 901 places,
    // so the total below needs each place to get as far as the last letter, and find has already
    // ruled out a match there.
    for (size_t i = 0; i + p.second.size() <= p.first.size(); ++i)
        for (size_t j = 0; j < p.second.size(); ++j) {
            ++comparisons;
            if (p.first[i + j] != p.second[j]) break;
        }
    EXPECT_EQ(comparisons, 901LL * 100);
}

TEST(DeBruijnSequence, EveryWordOnceCyclically) {
    struct Case {
        int order;
        std::string alphabet;
    };
    for (const Case& c : {Case{1, "xyz"}, Case{3, "01"}, Case{4, "abc"}, Case{10, "ab"}}) {
        std::string s = deBruijnSequence(c.order, c.alphabet);
        size_t total = 1;
        for (int i = 0; i < c.order; ++i) total *= c.alphabet.size();
        ASSERT_EQ(s.size(), total);
        // The first order - 1 letters are repeated at the end so that the last windows wrap
        // around: "00010111" of order 3 becomes "0001011100", whose last two windows are "110" and
        // "100".
        std::string cyclic = s + s.substr(0, static_cast<size_t>(c.order) - 1);
        std::set<std::string> words;
        for (size_t i = 0; i < s.size(); ++i) words.insert(cyclic.substr(i, static_cast<size_t>(c.order)));
        // There are total windows, so total different words mean that none occurs twice.
        EXPECT_EQ(words.size(), total);
    }
    EXPECT_EQ(deBruijnSequence(3, "01"), "00010111");
}

TEST(StringFamilyFailures, ImpossibleRequestsFail) {
    // EXPECT_EXIT runs the call in a child process and matches the text as a regular expression
    // against its standard error, hence the escaped brackets.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(periodicString(10, 11, "ab"), fail,
                "FAIL periodicString: period must be in \\[1, length = 10\\], but 11 found");
    EXPECT_EXIT(periodicString(10, 2, "aa"), fail,
                "FAIL periodicString: a period above 1 needs two different letters in the alphabet");
    EXPECT_EXIT(palindrome(5, ""), fail, "FAIL palindrome: the alphabet must not be empty");
    EXPECT_EXIT(stringWithDistinctLetters(5, 4, "abc"), fail,
                "FAIL stringWithDistinctLetters: count must be in \\[1, 3\\], but 4 found");
    EXPECT_EXIT(fibonacciWord(-1), fail, "FAIL fibonacciWord: length must not be negative");
    EXPECT_EXIT(naiveMatchingWorstCase(5, 6), fail, "FAIL naiveMatchingWorstCase: patternLength must be in");
    // 2^27 is 134217728, while 2^26 = 67108864 would stay below the bound.
    EXPECT_EXIT(deBruijnSequence(27, "ab"), fail, "FAIL deBruijnSequence: 2\\^27 letters are more than 10\\^8");
}

}  // namespace
