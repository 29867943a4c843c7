/*
 * Covers token comparison from flags to verdict. parseTokenComparison turns a list of words into
 * rules or an error text, readsAsFiniteNumber decides which tokens count as numbers, and compare
 * applies the rules to an answer token and an output token. Number reading matters only once a
 * tolerance is set; without one, tokens are compared as text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "quorlax.h"

namespace {

typedef std::vector<std::string> Words;

TEST(TokenComparison, FlagsSetTheRulesTheyName) {
    TokenComparison none = parseTokenComparison({});
    EXPECT_EQ(none.error, "");
    EXPECT_FALSE(none.caseSensitive);
    EXPECT_FALSE(none.spaceChangeSensitive);
    EXPECT_FALSE(none.tolerant);

    // Flags may come in any order, but a tolerance's value must directly follow its flag.
    TokenComparison all = parseTokenComparison({"space_change_sensitive", "float_relative_tolerance", "1e-4",
                                                "case_sensitive", "float_absolute_tolerance", ".5"});
    EXPECT_EQ(all.error, "");
    EXPECT_TRUE(all.caseSensitive);
    EXPECT_TRUE(all.spaceChangeSensitive);
    EXPECT_TRUE(all.tolerant);
    EXPECT_EQ(all.absoluteTolerance, 0.5);
    EXPECT_EQ(all.relativeTolerance, 1e-4);

    TokenComparison both = parseTokenComparison({"float_tolerance", "1E-6"});
    EXPECT_EQ(both.error, "");
    EXPECT_EQ(both.absoluteTolerance, 1e-6);
    EXPECT_EQ(both.relativeTolerance, 1e-6);

    // A tolerance of 0 still switches to comparing by value, which is why tolerant is separate
    // from the two bounds; the bound that was not named stays 0.
    TokenComparison zero = parseTokenComparison({"float_absolute_tolerance", "0"});
    EXPECT_EQ(zero.error, "");
    EXPECT_TRUE(zero.tolerant);
    EXPECT_EQ(zero.relativeTolerance, 0);
}

// For a conflict the message names the later flag first, then the one already given.
TEST(TokenComparison, WrongFlagsAreRefusedWithTheReason) {
    const struct {
        Words words;
        const char* error;
    } cases[] = {
        {{"ignore_case"}, "unknown flag 'ignore_case'"},
        {{"Case_Sensitive"}, "unknown flag 'Case_Sensitive'"},
        {{"case_sensitive", "case_sensitive"}, "flag 'case_sensitive' given twice"},
        {{"float_absolute_tolerance", "1", "float_absolute_tolerance", "1"},
         "flag 'float_absolute_tolerance' given twice"},
        {{"float_tolerance", "1", "float_absolute_tolerance", "1"},
         "flag 'float_absolute_tolerance' conflicts with 'float_tolerance'"},
        {{"float_relative_tolerance", "1", "float_tolerance", "1"},
         "flag 'float_tolerance' conflicts with 'float_relative_tolerance'"},
        {{"float_tolerance"}, "flag 'float_tolerance' needs a value"},
        {{"float_tolerance", "-1"}, "flag 'float_tolerance': '-1' is not a number of at least 0"},
        {{"float_tolerance", "abc"}, "flag 'float_tolerance': 'abc' is not a number of at least 0"},
        {{"float_tolerance", "inf"}, "flag 'float_tolerance': 'inf' is not a number of at least 0"},
        {{"float_tolerance", "1e999"}, "flag 'float_tolerance': '1e999' is not a number of at least 0"},
        // A value is taken as the flag's value, not read as a flag.
        {{"float_tolerance", "case_sensitive"},
         "flag 'float_tolerance': 'case_sensitive' is not a number of at least 0"},
    };
    for (const auto& c : cases) {
        TokenComparison parsed = parseTokenComparison(c.words);
        EXPECT_EQ(parsed.error, c.error);
        // Holds even when a valid tolerance came before the error, as in the rows where a second
        // tolerance flag conflicts with the first.
        EXPECT_FALSE(parsed.tolerant) << c.error;
    }
}

// The whole token must match: digits on at least one side of the point, and digits after an e.
// Range is treated unevenly: 1e-400 underflows to 0 and is accepted, while 1e999 overflows and is
// refused, as are inf and nan.
TEST(TokenComparison, NumbersAreTheGrammarsFiniteValues) {
    const struct {
        const char* token;
        bool number;
        double value;
    } cases[] = {
        {"1", true, 1},        {"-0.5", true, -0.5}, {".5", true, 0.5},      {"5.", true, 5},     {"+2", true, 2},
        {"1E-05", true, 1e-5}, {"2e+3", true, 2000}, {"007", true, 7},       {"1e-400", true, 0}, {"", false, 0},
        {".", false, 0},       {"+", false, 0},      {"-.e1", false, 0},     {"e5", false, 0},    {"1e", false, 0},
        {"1e+", false, 0},     {"1.5.", false, 0},   {"1,5", false, 0},      {"0x10", false, 0},  {"inf", false, 0},
        {"nan", false, 0},     {"1e999", false, 0},  {"-1e999", false, 0},   {"1 ", false, 0},    {"--1", false, 0},
        {"1.2.3", false, 0},   {"1e5.5", false, 0},  {"infinity", false, 0},
    };
    for (const auto& c : cases) {
        // No row expects -1, so a call that reports a number without storing it fails the value
        // check.
        double value = -1;
        EXPECT_EQ(readsAsFiniteNumber(c.token, value), c.number) << "'" << c.token << "'";
        if (c.number) {
            EXPECT_EQ(value, c.value) << c.token;
        }
    }
}

TEST(TokenComparison, OneTokenAgainstTheAnswers) {
    TokenComparison plain = parseTokenComparison({});
    TokenComparison cased = parseTokenComparison({"case_sensitive"});
    // 0.125 is an exact binary fraction, so the rows at the bound test equality without rounding:
    // 1 against 1.125 differs by exactly the tolerance and still matches.
    TokenComparison absolute = parseTokenComparison({"float_absolute_tolerance", "0.125"});
    TokenComparison relative = parseTokenComparison({"float_relative_tolerance", "0.125"});
    TokenComparison both = parseTokenComparison({"float_tolerance", "1e-6", "case_sensitive"});
    const TokenMatch E = TokenMatch::Equal, D = TokenMatch::Different, N = TokenMatch::NotANumber;
    // The answer decides how a pair is compared. If it is a finite number, the output must be one
    // too, else the result is NotANumber; if it is a word, inf or 1e999, both are compared as
    // text. The relative bound scales with the answer's magnitude: 8 allows a difference of 1, so
    // 9 passes and 9.125 fails, though 0.125 of 9.125 would have allowed it. With both bounds,
    // meeting either is enough: 1000001 passes only by the relative one, 0.000001 against 0 only
    // by the absolute one.
    const struct {
        const char* label;
        // A reference to one of the rule sets above, which must outlive the table.
        const TokenComparison& rules;
        const char* answer;
        const char* output;
        TokenMatch match;
    } cases[] = {
        {"letters without case", plain, "Case", "cASE", E},
        {"other bytes keep their case", plain, "\xc3\xa9", "\xc3\x89", D},
        {"brackets are not letters", plain, "[", "{", D},
        {"letters with case", cased, "Case", "case", D},
        {"numbers as text without a tolerance", plain, "0.5", "0.50", D},
        {"absolute at the bound", absolute, "1", "1.125", E},
        {"absolute beyond", absolute, "1", "1.25", D},
        {"absolute below", absolute, "-1", "-0.875", E},
        {"relative at the bound", relative, "8", "9", E},
        {"relative of the answer, not the output", relative, "8", "9.125", D},
        {"relative of a negative answer", relative, "-8", "-7", E},
        {"number text forms", absolute, "1e2", "100.", E},
        {"output word for a number", absolute, "0.5", "half", N},
        {"output infinite for a number", absolute, "0.5", "1e999", N},
        {"output nan for a number", absolute, "0.5", "nan", N},
        {"answer word as text", absolute, "Case", "case", E},
        {"answer word with case", both, "Case", "case", D},
        {"answer inf as text", absolute, "inf", "INF", E},
        {"answer overflow as text", absolute, "1e999", "1E999", E},
        {"answer overflow against a number", absolute, "1e999", "1e308", D},
        {"both bounds: relative", both, "1000000", "1000001", E},
        {"both bounds: absolute", both, "0", "0.000001", E},
        {"both bounds: beyond", both, "0", "0.0000011", D},
    };
    // Argument order matters: the answer comes first and the output second, and swapping them
    // would change the relative bound and the NotANumber rows.
    for (const auto& c : cases) EXPECT_EQ(c.rules.compare(c.answer, c.output), c.match) << c.label;
}

}  // namespace
