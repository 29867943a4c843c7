/*
 * Checks how command-line options are recognised, stored, looked up and converted. Arguments are
 * parsed into a map from key to text, and typed lookups convert that text, including exponent
 * notation such as 1e3. prepareOpts fills the global argument list and option map that opt and
 * has_opt read, so it must run before them, and a later call replaces both. Exponent handling is
 * also compared with a slow reference that moves the decimal point one place at a time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

/// A command line with stable storage for its texts.
struct CommandLine {
    // argv points into these buffers, so an object has to stay in place: the argv of a copy would
    // still point into the original's texts.
    std::vector<std::vector<char>> texts;
    std::vector<char*> argv;
    explicit CommandLine(std::vector<std::string> arguments) {
        for (const std::string& a : arguments) {
            texts.emplace_back(a.begin(), a.end());
            texts.back().push_back('\0');
        }
        // Pointers are taken only after each text has its final size, because adding the
        // terminator may move its buffer.
        for (std::vector<char>& t : texts) argv.push_back(t.data());
        // As in main, a null pointer follows the last argument; argc counts the texts and so
        // leaves it out.
        argv.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(texts.size()); }
};

TEST(OptionType, DashesFollowedByALetter) {
    char* none = nullptr;
    EXPECT_EQ(getOptType(none), 0);
    // The result is the number of leading dashes if a letter follows them, and 0 otherwise. This
    // is what lets -5 and -.5 be values rather than options.
    const std::pair<std::string, int> cases[] = {
        {"-n", 1}, {"-N5", 1},  {"--count", 2}, {"--x=1", 2}, {"-5", 0},  {"-.5", 0},   {"-", 0},
        {"--", 0}, {"---x", 0}, {"n", 0},       {"", 0},      {"--5", 0}, {"-\xe9", 0}, {"-=", 0},
    };
    for (const auto& c : cases) {
        std::vector<char> text(c.first.begin(), c.first.end());
        text.push_back('\0');
        EXPECT_EQ(getOptType(text.data()), c.second) << c.first;
    }
}

std::map<std::string, std::string> parsed(std::vector<std::string> arguments) {
    // Parsing starts at index 1, so a program name has to fill index 0.
    arguments.insert(arguments.begin(), "gen");
    CommandLine line(arguments);
    std::map<std::string, QuorlaxOpt> opts;
    size_t argc = static_cast<size_t>(line.argc());
    // parseOpt returns how many arguments it used: 2 when the value was the next argument,
    // otherwise 1. It returns 0 only past the end in these tests, which the loop condition rules
    // out, so the loop advances.
    for (size_t i = 1; i < argc;) i += parseOpt(argc, line.argv.data(), i, opts);
    std::map<std::string, std::string> values;
    for (const auto& entry : opts) {
        // Parsing alone must not mark an option as read.
        EXPECT_FALSE(entry.second.wasRead);
        values[entry.first] = entry.second.text;
    }
    return values;
}

TEST(ParseOpt, KeysValuesAndWhatEachArgumentTakes) {
    typedef std::map<std::string, std::string> Values;
    EXPECT_EQ(parsed({"-n", "10", "-type=tree", "5"}), (Values{{"n", "10"}, {"type", "tree"}}));
    // A number after a key is its value even with a minus sign. In the next check -x is itself an
    // option, so n becomes a flag with the text true.
    EXPECT_EQ(parsed({"-n", "-5"}), (Values{{"n", "-5"}}));
    EXPECT_EQ(parsed({"-n", "-x"}), (Values{{"n", "true"}, {"x", "true"}}));
    EXPECT_EQ(parsed({"-n="}), (Values{{"n", ""}}));
    EXPECT_EQ(parsed({"-a=b=c"}), (Values{{"a", "b=c"}}));
    EXPECT_EQ(parsed({"--count=3"}), parsed({"-count", "3"}));
    // With no value after it, k10 splits into key k and value 10. If a plain argument follows, the
    // whole k10 is the key.
    EXPECT_EQ(parsed({"-k10"}), (Values{{"k", "10"}}));
    EXPECT_EQ(parsed({"-k10", "x"}), (Values{{"k10", "x"}}));
    EXPECT_EQ(parsed({"-k10", "-m"}), (Values{{"k", "10"}, {"m", "true"}}));
    EXPECT_EQ(parsed({"-n", "1", "-n", "2"}), (Values{{"n", "2"}}));
    EXPECT_EQ(parsed({"plain", "-", "--", "---x"}), Values{});

    CommandLine line({"gen", "-a", "1"});
    std::map<std::string, QuorlaxOpt> opts;
    // Index 3 is past the end and uses nothing, index 1 uses both -a and its value, and index 2 is
    // a plain argument skipped alone.
    EXPECT_EQ(parseOpt(3, line.argv.data(), 3, opts), 0u);
    EXPECT_EQ(parseOpt(3, line.argv.data(), 1, opts), 2u);
    EXPECT_EQ(parseOpt(3, line.argv.data(), 2, opts), 1u);
}

TEST(PrepareOpts, KeepsEveryArgumentForLookupByIndex) {
    CommandLine line({"gen", "-n", "10", "tail", "-size=1e3", "-flag"});
    prepareOpts(line.argc(), line.argv.data());
    EXPECT_EQ(__quorlax_argv, (std::vector<std::string>{"gen", "-n", "10", "tail", "-size=1e3", "-flag"}));
    // Lookup by index counts the program name as 0 and includes options and their values, so index
    // 2 is the 10 after -n. The last valid index is 5, and beyond it the default is returned.
    EXPECT_EQ(opt(0), "gen");
    EXPECT_EQ(opt(3), "tail");
    EXPECT_EQ(opt(6, "none"), "none");
    EXPECT_EQ(opt<int>(2), 10);
    EXPECT_EQ(opt<int>(7, 8), 8);
    EXPECT_TRUE(has_opt("n"));
    EXPECT_FALSE(has_opt("m"));
    // has_opt leaves wasRead false and opt sets it, so this check has to come before the first
    // read of n.
    EXPECT_FALSE(__quorlax_opts["n"].wasRead);
    EXPECT_EQ(opt("n"), "10");
    EXPECT_TRUE(__quorlax_opts["n"].wasRead);
    EXPECT_EQ(opt<int>("n"), 10);
    // Numeric lookups expand 1e3 to 1000, while the string lookup returns the text as it was
    // typed.
    EXPECT_EQ(opt<long long>("size"), 1000);
    EXPECT_EQ(opt<double>("size"), 1000.0);
    EXPECT_EQ(opt<std::string>("size"), "1e3");
    EXPECT_EQ(opt<int>("m", 5), 5);
    EXPECT_EQ(opt("m", "x"), "x");
    EXPECT_EQ(opt<std::string>("m", "y"), "y");
    EXPECT_TRUE(opt<bool>("flag"));
    EXPECT_FALSE(opt<bool>("absent"));
    EXPECT_TRUE(opt<bool>("absent", true));
    // These calls pass the tag arguments by hand and must give the same answers as the plain
    // lookups.
    EXPECT_EQ((opt<std::string>(std::integral_constant<bool, false>(), "n")), "10");
    EXPECT_EQ((opt<std::string>(std::integral_constant<bool, false>(), 1)), "-n");
    EXPECT_TRUE((opt<bool>(std::integral_constant<bool, true>(), std::integral_constant<bool, true>(), "flag")));
    EXPECT_FALSE((opt<bool>(std::integral_constant<bool, true>(), std::integral_constant<bool, true>(), "nothing")));

    CommandLine empty({"gen"});
    // The second call must drop the options of the first, or n would still be found.
    prepareOpts(empty.argc(), empty.argv.data());
    EXPECT_TRUE(__quorlax_opts.empty());
    EXPECT_EQ(__quorlax_argv.size(), 1u);
}

/// The point moved one place per unit of the exponent, as written in the
/// definition of the notation: the reference the one-pass rewrite must agree with.
std::string shiftStepByStep(std::string text, int exponent) {
    // Moves the point right. Without a point a zero is appended, and a point at the end turns into
    // a zero: 1.5 with exponent 2 becomes 15. and then 150.
    for (; exponent > 0; --exponent) {
        size_t point = text.find('.');
        if (point == std::string::npos)
            text += '0';
        else if (point + 1 == text.size())
            text[point] = '0';
        else
            std::swap(text[point], text[point + 1]);
    }
    // Moves the point left: 7 with exponent -2 becomes .7 and then .07. The first case inserts
    // before the last character, so the text must not be empty.
    for (; exponent < 0; ++exponent) {
        size_t point = text.find('.');
        if (point == std::string::npos)
            text.insert(text.size() - 1, ".");
        else if (point == 0)
            text.insert(1, "0");
        else
            std::swap(text[point], text[point - 1]);
    }
    // Leading zeros go first, then trailing zeros if there is a point, then a bare point: 00.0100
    // becomes .0100, .01 and finally 0.01. The checks for an empty text come before back() and
    // text[0], which need a character.
    size_t first = text.find_first_not_of('0');
    text.erase(0, first == std::string::npos ? text.size() : first);
    if (text.empty()) return "0";
    while (text.find('.') != std::string::npos && text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text.empty()) return "0";
    if (text[0] == '.') text.insert(0, "0");
    return text;
}

TEST(ExponentialOptValue, ExactDecimalText) {
    // Results are compared as text, so a 20-digit mantissa must keep all its digits instead of
    // passing through a double. A missing mantissa counts as zero and keeps its sign, and a
    // missing exponent counts as 0.
    const std::pair<const char*, const char*> cases[] = {
        {"1e5", "100000"},
        {"1.5e3", "1500"},
        {"25e-1", "2.5"},
        {"1e-2", "0.01"},
        {"+2E+2", "200"},
        {"-1.5e1", "-15"},
        {"0.10e1", "1"},
        {"1e0", "1"},
        {"5e-1", "0.5"},
        {"1.5e1", "15"},
        {"1.25e1", "12.5"},
        {"-0e5", "-0"},
        {"-e2", "-0"},
        {".5e1", "5"},
        {"5.e1", "50"},
        {"0.000e3", "0"},
        {"123.456e-5", "0.00123456"},
        {"12345678901234567890e-20", "0.1234567890123456789"},
        {"1e-", "1"},
        {"3e+0", "3"},
        {"007e1", "70"},
    };
    for (const auto& c : cases) EXPECT_EQ(parseExponentialOptValue(c.first), c.second) << c.first;

    // Text without an exponent is returned untouched, including leading zeros, trailing zeros and
    // a plus sign.
    const char* unchanged[] = {"", "007", "1.50", "-", "abc", "+5"};
    for (const char* text : unchanged) EXPECT_EQ(parseExponentialOptValue(text), text);

    const char* mantissas[] = {"0", "7", "10", "120", "1.5", ".5", "5.", ".", "0.0", "00.0100", "-3.25", "987.654"};
    // Twelve mantissas with 25 exponents each give 300 comparisons with the reference.
    for (const char* mantissa : mantissas)
        for (int exponent = -12; exponent <= 12; ++exponent) {
            std::string m = mantissa;
            bool negative = m[0] == '-';
            // The reference handles digits and a point only, so the sign is taken off before and
            // put back after.
            if (negative) m.erase(0, 1);
            std::string expected = (negative ? "-" : "") + shiftStepByStep(m, exponent);
            EXPECT_EQ(parseExponentialOptValue(std::string(mantissa) + "e" + std::to_string(exponent)), expected)
                << mantissa << "e" << exponent;
        }
}

TEST(OptValueToIntegral, TypesAndTheirRanges) {
    EXPECT_EQ(optValueToIntegral<int>("1e9", false), 1000000000);
    EXPECT_EQ(optValueToIntegral<int>("-0", false), 0);
    EXPECT_EQ(optValueToIntegral<int>("-", false), 0);
    EXPECT_EQ(optValueToIntegral<int>("1E2", false), 100);
    EXPECT_EQ(optValueToIntegral<int>("007", false), 7);
    // The exponent is applied before the integer check, so 1.5e1 counts as the integer 15.
    EXPECT_EQ(optValueToIntegral<int>("1.5e1", false), 15);
    EXPECT_EQ(optValueToIntegral<int>("2147483647", false), 2147483647);
    // Written as a difference because 2147483648 does not fit an int, so its negation would have a
    // wider type.
    EXPECT_EQ(optValueToIntegral<int>("-2147483648", false), -2147483647 - 1);
    EXPECT_EQ(optValueToIntegral<long long>("-9223372036854775808", false), std::numeric_limits<long long>::min());
    EXPECT_EQ(optValueToIntegral<unsigned long long>("18446744073709551615", false),
              std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(optValueToIntegral<unsigned char>("255", false), 255);
    EXPECT_EQ(optValueToIntegral<signed char>("-128", false), -128);
    EXPECT_EQ(optValueToIntegral<short>("3e4", false), 30000);
    EXPECT_EQ(optValueToIntegral<unsigned int>("-0", false), 0u);
}

TEST(OptValueToLongDouble, DigitsAroundThePoint) {
    EXPECT_EQ(optValueToLongDouble("0"), 0.0L);
    EXPECT_EQ(optValueToLongDouble("12"), 12.0L);
    EXPECT_EQ(optValueToLongDouble(".5"), 0.5L);
    EXPECT_EQ(optValueToLongDouble("5."), 5.0L);
    EXPECT_EQ(optValueToLongDouble("-2.25"), -2.25L);
    EXPECT_EQ(optValueToLongDouble("25e-1"), 2.5L);
    EXPECT_EQ(optValueToLongDouble("1e5"), 100000.0L);
    long double negativeZero = optValueToLongDouble("-");
    EXPECT_EQ(negativeZero, 0.0L);
    // Negative zero compares equal to zero, so only signbit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero));
}

}  // namespace
