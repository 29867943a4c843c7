/*
 * Checks the one-line text form of a TestResult, twelve items separated by semicolons, in both
 * directions. Backslashes, semicolons and newlines inside an item are escaped, so that a line can
 * be split again without ambiguity. One sample result is compared with a fixed line and then read
 * back, while hand-written lines cover input that the writer would not produce. The helpers for
 * escaping, points and verdict names are also tested alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "quorlax.h"

namespace {

TestResult sampleResult() {
    TestResult r;
    r.item0 = -7;
    r.item1 = "group;1";
    r.item2 = "back\\slash";
    r.verdict = VerdictWrongAnswer;
    r.points = 12.5;
    // The lowest value is computed, since 9223372036854775808 does not fit a long long literal.
    r.item5 = -9223372036854775807LL - 1;
    r.item6 = 9223372036854775807LL;
    r.item7 = "two\nlines";
    r.item8 = "";
    // A backslash followed by the letter n, not a newline: it must be written as two backslashes
    // and n to stay apart from the real newline of item7.
    r.item9 = "\\;\\n";
    r.item10 = 2147483647;
    r.item11 = "last";
    return r;
}

TEST(TestResultText, WritesTwelveItemsInFieldOrder) {
    EXPECT_EQ(serializeTestResult(sampleResult()),
              "-7;group\\;1;back\\\\slash;WRONG_ANSWER;12.500;-9223372036854775808;9223372036854775807;"
              "two\\nlines;;\\\\\\;\\\\n;2147483647;last");
}

TEST(TestResultText, ReadsBackWhatItWrites) {
    TestResult original = sampleResult();
    std::string line = serializeTestResult(original);
    EXPECT_EQ(line.find('\n'), std::string::npos);
    TestResult back = deserializeTestResult(line);
    EXPECT_EQ(back.item0, original.item0);
    EXPECT_EQ(back.item1, original.item1);
    EXPECT_EQ(back.item2, original.item2);
    EXPECT_EQ(back.verdict, original.verdict);
    // Exact equality holds because 12.5 loses nothing in three decimals; 1.0 / 3 would come back
    // as 0.333.
    EXPECT_EQ(back.points, original.points);
    EXPECT_EQ(back.item5, original.item5);
    EXPECT_EQ(back.item6, original.item6);
    EXPECT_EQ(back.item7, original.item7);
    EXPECT_EQ(back.item8, original.item8);
    EXPECT_EQ(back.item9, original.item9);
    EXPECT_EQ(back.item10, original.item10);
    EXPECT_EQ(back.item11, original.item11);
}

TEST(TestResultText, DropsCarriageReturns) {
    TestResult r;
    r.item1 = "a\r\nb\r";
    // The newline between the carriage returns stays, so a text with "\r" is not restored exactly
    // by the round trip.
    EXPECT_EQ(deserializeTestResult(serializeTestResult(r)).item1, "a\nb");
}

TEST(TestResultText, EscapesAndUnescapes) {
    struct Case {
        std::string plain;
        std::string escaped;
    };
    // The last pair passes its length, as the literal alone would end at the NUL. NUL and 0xff go
    // through unchanged.
    const Case cases[] = {
        {"", ""}, {"a;b", "a\\;b"}, {"\\", "\\\\"}, {"\n", "\\n"}, {std::string("\0\xff", 2), std::string("\0\xff", 2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.escaped);
        EXPECT_EQ(escapeTestResultString(c.plain), c.escaped);
        EXPECT_EQ(unescapeTestResultString(c.escaped), c.plain);
    }
}

TEST(TestResultText, KeepsUnknownEscapesAndATrailingBackslash) {
    EXPECT_EQ(unescapeTestResultString("\\x"), "\\x");
    EXPECT_EQ(unescapeTestResultString("a\\"), "a\\");
    // The character after a lone backslash is read normally.
    EXPECT_EQ(unescapeTestResultString("\\x\\n"), "\\x\n");
    // Pairs are taken from the left: the two backslashes form one, and the n after them is plain
    // text, not a newline.
    EXPECT_EQ(unescapeTestResultString("\\\\n"), "\\n");
}

TEST(TestResultText, EscapedSeparatorIsNoSeparator) {
    // The empty fifth item is the points and reads as NaN. The line ends in a lone backslash,
    // which item11 keeps.
    TestResult r = deserializeTestResult("1;a\\;b;\\x;OK;;0;0;;;;0;\\");
    EXPECT_EQ(r.item1, "a;b");
    EXPECT_EQ(r.item2, "\\x");
    EXPECT_EQ(r.item11, "\\");
    EXPECT_TRUE(std::isnan(r.points));
}

TEST(TestResultText, NumericItemsReadLikeTheStandardConversions) {
    // Leading blanks are skipped and reading stops at the first character that is no part of the
    // number, so " 12abc" gives 12 and "\t-3x" gives -3.
    TestResult r = deserializeTestResult(" 12abc;;;SKIPPED;1e2;+5;-0;;;;\t-3x;");
    EXPECT_EQ(r.item0, 12);
    EXPECT_EQ(r.points, 100.0);
    EXPECT_EQ(r.item5, 5);
    EXPECT_EQ(r.item6, 0);
    EXPECT_EQ(r.item10, -3);
}

TEST(TestResultText, PointsText) {
    EXPECT_EQ(serializePoints(2), "2.000");
    EXPECT_EQ(serializePoints(0.5), "0.500");
    EXPECT_EQ(serializePoints(-1.25), "-1.250");
    EXPECT_EQ(serializePoints(1.0 / 3), "0.333");
    EXPECT_EQ(serializePoints(HUGE_VAL), "inf");
    EXPECT_EQ(serializePoints(-HUGE_VAL), "-inf");
    // NaN is written as an empty item and an empty item reads as NaN, so missing points survive a
    // round trip.
    EXPECT_EQ(serializePoints(std::nan("")), "");
    // The largest double has 309 digits before the point; the point and three decimals add 4.
    EXPECT_EQ(serializePoints(1.7976931348623157e308).size(), 309u + 4u);
    EXPECT_EQ(deserializePoints("0.333"), 0.333);
    EXPECT_TRUE(std::isnan(deserializePoints("")));
    EXPECT_EQ(deserializePoints("  7.5xyz"), 7.5);
}

TEST(TestResultText, VerdictNames) {
    // The index is the numeric value of the verdict, so reordering the enumeration breaks this
    // table.
    const char* names[] = {"SKIPPED",
                           "OK",
                           "WRONG_ANSWER",
                           "RUNTIME_ERROR",
                           "TIME_LIMIT_EXCEEDED",
                           "IDLENESS_LIMIT_EXCEEDED",
                           "MEMORY_LIMIT_EXCEEDED",
                           "COMPILATION_ERROR",
                           "CRASHED",
                           "FAILED"};
    for (int v = 0; v < 10; v++) {
        SCOPED_TRACE(v);
        EXPECT_EQ(serializeVerdict(static_cast<TestResultVerdict>(v)), names[v]);
        EXPECT_EQ(deserializeTestResultVerdict(names[v]), static_cast<TestResultVerdict>(v));
    }
}

}  // namespace
