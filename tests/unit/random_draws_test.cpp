// The draws of random_t beyond next(int n): their contracts, their uniformity
// (chi-square on small cases, fixed seeds, generous bounds), their failures,
// and golden outputs that pin every algorithm and its order of draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

// Builds a writable argument list as main would receive it and derives the seed from it. Each test
// uses its own word, so its draws do not depend on which tests ran before.
random_t seeded(const std::string& argument) {
    std::vector<char> name{'g', 'e', 'n', '\0'}, text(argument.begin(), argument.end());
    text.push_back('\0');
    char* argv[] = {name.data(), text.data(), nullptr};
    random_t r;
    r.seed = __quorlax_commandLineSeed(2, argv);
    return r;
}

// Pearson's statistic against the expected probabilities; the bound is far above the
// 1e-6 quantile for the degrees of freedom used here, so only a real bias fails.
double chiSquare(const std::vector<long long>& counts, const std::vector<double>& probabilities) {
    // The initial value 0LL sets the type of the sum. Both vectors need the same length, and each
    // probability must be above zero because it becomes a divisor.
    long long total = std::accumulate(counts.begin(), counts.end(), 0LL);
    double statistic = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        double expected = probabilities[i] * static_cast<double>(total);
        statistic += (counts[i] - expected) * (counts[i] - expected) / expected;
    }
    return statistic;
}
// Mean plus eight deviations plus 16. For 8 cells that is 7 + 29.9 + 16, about 52.9.
double chiBound(size_t cells) {
    double df = static_cast<double>(cells) - 1;
    return df + 8 * std::sqrt(2 * df) + 16;
}
std::vector<double> flat(size_t cells) { return std::vector<double>(cells, 1.0 / static_cast<double>(cells)); }

TEST(RandomRanges, IntegerRangesStayInsideAndAreUniform) {
    random_t r = seeded("ranges");
    std::vector<long long> counts(8);
    for (int i = 0; i < 80000; ++i) {
        // Both bounds are inclusive, so there are eight values, and adding 3 maps them to cells 0
        // to 7.
        int v = r.next(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 4);
        ++counts[v + 3];
    }
    EXPECT_LT(chiSquare(counts, flat(8)), chiBound(8));

    // A width far above 32 bits and not a power of two: the top of the range is reached as often.
    const unsigned long long n = 3ULL << 62;
    std::vector<long long> sixths(6);
    for (int i = 0; i < 60000; ++i) {
        unsigned long long v = r.next(n);
        ASSERT_LT(v, n);
        // n / 6 is exactly 2^61, so the quotient runs from 0 to 5. Reducing a 64-bit value modulo
        // n would send half of the draws to the lowest third, which this count would show.
        ++sixths[v / (n / 6)];
    }
    EXPECT_LT(chiSquare(sixths, flat(6)), chiBound(6));

    std::vector<long long> signedSixths(6);
    for (int i = 0; i < 60000; ++i) {
        long long v = r.next(-3000000000000000000LL, 2999999999999999999LL);
        // The range holds 6 * 10^18 values. Shifting by 3 * 10^18 stays within long long and gives
        // six equal cells.
        ++signedSixths[(v + 3000000000000000000LL) / 1000000000000000000LL];
    }
    EXPECT_LT(chiSquare(signedSixths, flat(6)), chiBound(6));

    EXPECT_EQ(r.next(5, 5), 5);
    // The smallest long long is written as a difference because its magnitude does not fit the
    // type.
    EXPECT_EQ(r.next(-9223372036854775807LL - 1, -9223372036854775807LL - 1), -9223372036854775807LL - 1);
    for (int i = 0; i < 100; ++i) {
        // The full range has 2^64 values, a count that wraps to 0 in 64 bits, so it cannot be
        // handled like other widths.
        long long whole = r.next(-9223372036854775807LL - 1, 9223372036854775807LL);
        (void)whole;  // every value is valid; it must only not fail
        unsigned long long top = r.next(18446744073709551614ULL, 18446744073709551615ULL);
        ASSERT_GE(top, 18446744073709551614ULL);
    }
}

TEST(RandomRanges, EveryIntegerTypeResolves) {
    random_t r = seeded("types");
    size_t size = 10;
    unsigned short small = 7;
    long l = 5;
    char c = 3;
    // Without a suitable overload, calls with these types could be ambiguous or lose their type,
    // so much of this test is that it compiles.
    EXPECT_LT(r.next(size), size);
    EXPECT_LT(r.next(small), small);
    EXPECT_LT(r.next(l), l);
    EXPECT_LT(r.next(c), c);
    EXPECT_LE(r.next(size_t(1), size), size);
    EXPECT_LE(r.next(0, size), size);  // int and size_t: the common type
    EXPECT_LE(r.next(1u, 9u), 9u);
    EXPECT_LE(r.next(1LL, 9), 9);
    EXPECT_LT(r.wnext(size, 2), size);
    EXPECT_LE(r.wnext(2, size, -2), size);
    // decltype does not evaluate its operand, so these checks draw nothing and fail at compile
    // time.
    static_assert(std::is_same<decltype(r.next(size)), size_t>::value, "next(size_t) gives a size_t");
    static_assert(std::is_same<decltype(r.next(1, 2LL)), long long>::value, "the bounds' common type");
    static_assert(std::is_same<decltype(r.next(1u, 2u)), unsigned>::value, "the bounds' common type");
}

TEST(RandomRanges, SmallBoundsDrawAsNextInt) {
    // A range that fits an int takes the same steps and values as next(int n).
    random_t a = seeded("same"), b = a, c = a, d = a;
    for (int i = 0; i < 50; ++i) {
        // The four sources start as copies and advance together. The range 7 to 1006 also has 1000
        // values, so its draw is the same one shifted by 7.
        int expected = a.next(1000);
        EXPECT_EQ(b.next(1000LL), expected);
        EXPECT_EQ(c.next(1000ULL), static_cast<unsigned long long>(expected));
        EXPECT_EQ(d.next(7, 1006), expected + 7);
    }
    // Equal values could still hide an extra step at the end; equal seeds rule that out.
    EXPECT_EQ(a.seed, b.seed);
    EXPECT_EQ(a.seed, d.seed);
}

TEST(RandomReals, FiftyThreeBitsBelowOne) {
    random_t r = seeded("reals");
    std::vector<long long> counts(10);
    for (int i = 0; i < 50000; ++i) {
        double x = r.next();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        // The factor is 2^53. Multiplying by a power of two is exact here, so a whole result
        // proves that x lies on the grid.
        double scaledUp = x * 9007199254740992.0;
        ASSERT_EQ(scaledUp, std::floor(scaledUp));  // on the 2^-53 grid
        ++counts[static_cast<size_t>(x * 10)];
    }
    EXPECT_LT(chiSquare(counts, flat(10)), chiBound(10));
    for (int i = 0; i < 1000; ++i) {
        double y = r.next(2.5);
        ASSERT_GE(y, 0.0);
        ASSERT_LT(y, 2.5);
        double z = r.next(-1.5, -1.0);
        ASSERT_GE(z, -1.5);
        ASSERT_LT(z, -1.0);
        // The width of 3.4e308 is above the largest double, so computing to - from directly would
        // give infinity.
        double wide = r.next(-1.7e308, 1.7e308);
        ASSERT_LT(wide, 1.7e308);
        ASSERT_GE(wide, -1.7e308);
    }
    // The smallest widths still give values below the bound.
    EXPECT_LT(r.next(4.9406564584124654e-324), 4.9406564584124654e-324);
    // No double lies between the bounds, so the lower one is the only possible result.
    EXPECT_EQ(r.next(1.0, std::nextafter(1.0, 2.0)), 1.0);
}

// P(max of k uniform values of [0, n) <= v) = ((v + 1) / n)^k; the cells are its steps.
std::vector<double> maximumCells(int n, int k) {
    std::vector<double> cells(static_cast<size_t>(n));
    // The differences telescope to 1. For n = 5 and k = 3 the first cell is 0.2^3 = 0.008 and the
    // last 1 - 0.8^3 = 0.488.
    for (int v = 0; v < n; ++v) cells[v] = std::pow((v + 1.0) / n, k) - std::pow(static_cast<double>(v) / n, k);
    return cells;
}

TEST(RandomWeighted, MaximumAndMinimumOfSeveralDraws) {
    random_t r = seeded("weighted");
    std::vector<long long> highs(5), lows(5), reals(10);
    for (int i = 0; i < 40000; ++i) {
        // Type 2 is the maximum of three draws, hence k = 3 in the check below. Type -2 is the
        // minimum of three, and subtracting it from 4 mirrors it onto the same cells.
        ++highs[r.wnext(5, 2)];
        ++lows[4 - r.wnext(5, -2)];
        double x = r.wnext(1.0, 3);
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        ++reals[static_cast<size_t>(x * 10)];
    }
    EXPECT_LT(chiSquare(highs, maximumCells(5, 3)), chiBound(5));
    EXPECT_LT(chiSquare(lows, maximumCells(5, 3)), chiBound(5));
    std::vector<double> realCells(10);
    // Type 3 on reals is the maximum of four draws, and the chance that it stays below x is x^4.
    for (int c = 0; c < 10; ++c) realCells[c] = std::pow((c + 1) / 10.0, 4) - std::pow(c / 10.0, 4);
    EXPECT_LT(chiSquare(reals, realCells), chiBound(10));

    // Type 0 is a plain draw, step for step.
    random_t a = seeded("plain"), b = a;
    // Both copies share one state and go through three kinds of draw in turn, so an extra step in
    // one would shift the values that follow.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(a.wnext(1000, 0), b.next(1000));
        EXPECT_EQ(a.wnext(3, 9, 0), b.next(3, 9));
        EXPECT_EQ(a.wnext(2.0, 0), b.next(2.0));
    }
}

TEST(RandomWeighted, LargeTypesAreFastAndExtreme) {
    random_t r = seeded("extreme");
    // Drawing a million values for each call would take billions of steps, far over the limit
    // checked at the end. steady_clock is not affected by changes to the system time.
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 1000; ++i) {
        // The maximum of a million draws of [0, 10) is 9 except with probability 0.9^1000001.
        ASSERT_EQ(r.wnext(10, 1000000), 9);
        ASSERT_EQ(r.wnext(10, -1000000), 0);
        ASSERT_EQ(r.wnext(-5LL, 5LL, 1000000), 5);
        long long big = r.wnext(1000000000000000000LL, 1000000);
        // All 1000001 draws fall below this bound with probability 0.9999^1000001, about e^-100.
        ASSERT_GT(big, 999900000000000000LL);
        ASSERT_LT(big, 1000000000000000000LL);
    }
    // At these extremes type + 1 and -type do not fit an int, so the number of draws has to be
    // computed in a wider type.
    EXPECT_EQ(r.wnext(7, 2147483647), 6);
    EXPECT_EQ(r.wnext(7, -2147483647 - 1), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST(RandomSequences, AnyShuffleAndPermAreUniform) {
    random_t r = seeded("sequences");
    std::vector<int> values{10, 11, 12, 13, 14};
    std::vector<long long> picked(5), fromIterators(5);
    for (int i = 0; i < 25000; ++i) {
        ++picked[r.any(values) - 10];
        // The range starts at the second element, so 10 must never come up and the other four are
        // equally likely.
        ++fromIterators[r.any(values.begin() + 1, values.end()) - 10];
    }
    EXPECT_LT(chiSquare(picked, flat(5)), chiBound(5));
    EXPECT_EQ(fromIterators[0], 0);
    EXPECT_LT(chiSquare(std::vector<long long>(fromIterators.begin() + 1, fromIterators.end()), flat(4)), chiBound(4));
    EXPECT_EQ(r.any(std::string("q")), 'q');

    std::map<std::vector<int>, long long> orders;
    // Four elements have 4! = 24 orders, each expected 2000 times.
    for (int i = 0; i < 48000; ++i) {
        std::vector<int> p{0, 1, 2, 3};
        r.shuffle(p.begin(), p.end());
        ++orders[p];
    }
    // This has to stop the test, because a missing order would make counts shorter than the 24
    // cells and let the statistic miss it.
    ASSERT_EQ(orders.size(), 24u);
    std::vector<long long> counts;
    for (const auto& entry : orders) counts.push_back(entry.second);
    EXPECT_LT(chiSquare(counts, flat(24)), chiBound(24));

    // The second argument is the first value, so the result holds 5 to 1004 and after sorting p[i]
    // is i + 5.
    std::vector<long long> p = r.perm(1000LL, 5LL);
    std::sort(p.begin(), p.end());
    for (long long i = 0; i < 1000; ++i) ASSERT_EQ(p[i], i + 5);
    EXPECT_TRUE(r.perm(0).empty());
    std::vector<int> one{7};
    r.shuffle(one.begin(), one.end());
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(RandomSequences, DistinctInDenseSparseAndHugeRanges) {
    random_t r = seeded("distinct");
    // Dense path (width at most twice the size) and sparse path: uniform over ordered selections.
    std::map<std::vector<int>, long long> dense, sparse;
    for (int i = 0; i < 36000; ++i) {
        // Order counts, so two of four values give 4 * 3 = 12 results and two of six give 6 * 5 =
        // 30. A width of 4 is just within twice the size and 6 is beyond it, so both paths run.
        ++dense[r.distinct(2, 1, 4)];
        ++sparse[r.distinct(2, 1, 6)];
    }
    ASSERT_EQ(dense.size(), 12u);
    ASSERT_EQ(sparse.size(), 30u);
    std::vector<long long> denseCounts, sparseCounts;
    for (const auto& entry : dense) denseCounts.push_back(entry.second);
    for (const auto& entry : sparse) sparseCounts.push_back(entry.second);
    EXPECT_LT(chiSquare(denseCounts, flat(12)), chiBound(12));
    EXPECT_LT(chiSquare(sparseCounts, flat(30)), chiBound(30));

    // The range has exactly 100000 values, so a distinct selection of that size must contain each
    // of them once.
    std::vector<int> all = r.distinct(100000, -50000, 49999);
    std::sort(all.begin(), all.end());
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(all[i], i - 50000);

    // The first range covers all 2^64 values, whose count wraps to 0. The second is far too wide
    // to list.
    for (auto range : {std::make_pair(0ULL, ~0ULL), std::make_pair(5ULL, 1000000000000000005ULL)}) {
        std::vector<unsigned long long> picked = r.distinct(200000, range.first, range.second);
        ASSERT_EQ(picked.size(), 200000u);
        for (unsigned long long v : picked) ASSERT_TRUE(v >= range.first && v <= range.second);
        std::sort(picked.begin(), picked.end());
        ASSERT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
    }
    EXPECT_TRUE(r.distinct(0, 3, 3).empty());
}

TEST(RandomSequences, PartitionIsUniformOverCompositions) {
    random_t r = seeded("partition");
    std::map<std::vector<int>, long long> positive, weak;
    for (int i = 0; i < 30000; ++i) {
        // Three positive parts of 5 come from choosing 2 of the 4 gaps between units. With a
        // minimum of 0, three parts of 4 correspond to three positive parts of 7, which gives 2 of
        // 6 gaps.
        ++positive[r.partition(3, 5)];
        ++weak[r.partition(3, 4, 0)];
    }
    ASSERT_EQ(positive.size(), 6u);  // C(4, 2)
    ASSERT_EQ(weak.size(), 15u);     // C(6, 2)
    std::vector<long long> positiveCounts, weakCounts;
    for (const auto& entry : positive) positiveCounts.push_back(entry.second);
    for (const auto& entry : weak) weakCounts.push_back(entry.second);
    EXPECT_LT(chiSquare(positiveCounts, flat(6)), chiBound(6));
    EXPECT_LT(chiSquare(weakCounts, flat(15)), chiBound(15));

    // A minimum of 1000 uses up 1000000 of the sum and leaves as much to share out. A negative
    // minimum allows negative parts, yet the sum must still be exact.
    for (auto minPart : {-7LL, 0LL, 1LL, 1000LL}) {
        std::vector<long long> parts = r.partition(1000, 2000000LL, minPart);
        ASSERT_EQ(parts.size(), 1000u);
        EXPECT_EQ(std::accumulate(parts.begin(), parts.end(), 0LL), 2000000LL);
        for (long long part : parts) ASSERT_GE(part, minPart);
    }
    EXPECT_EQ(r.partition(1, 42), std::vector<int>{42});
    // The minimum of 1 uses the whole sum, so there is a single answer.
    EXPECT_EQ(r.partition(4, 4), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_TRUE(r.partition(0, 0).empty());
    std::vector<long long> huge = r.partition(3, 4000000000000000000LL, 0);
    // The parts are not negative and total less than the long long limit of about 9.2 * 10^18, so
    // this addition cannot overflow.
    EXPECT_EQ(huge[0] + huge[1] + huge[2], 4000000000000000000LL);
}

// Each failure ends the process with a failure verdict.
TEST(RandomFailures, EmptyRangesAndBadBoundsFail) {
    // The statements run in child processes, so the exits do not stop this test and r in the
    // parent is unchanged. Parentheses are escaped because the expected text is a regular
    // expression.
    const auto fail = ::testing::ExitedWithCode(3);
    random_t r;
    std::vector<int> none;
    EXPECT_EXIT(r.next(0LL), fail, "FAIL random_t::next\\(long long n\\): n must be positive");
    EXPECT_EXIT(r.next(0ULL), fail, "FAIL random_t::next\\(unsigned long long n\\): n must be positive");
    // A size_t argument reports the unsigned long long form, which shows the overload it reaches.
    EXPECT_EXIT(r.next(size_t(0)), fail, "FAIL random_t::next\\(unsigned long long n\\): n must be positive");
    EXPECT_EXIT(r.next(3, 2), fail, "FAIL random_t::next\\(from, to\\): from 3 is greater than to 2");
    EXPECT_EXIT(r.next(0.0), fail, "FAIL random_t::next\\(double n\\): n must be positive and finite");
    EXPECT_EXIT(r.next(1.0 / 0.0), fail, "FAIL random_t::next\\(double n\\)");
    // Real ranges leave out the upper bound, so equal bounds are empty here, while integer ranges
    // accept them.
    EXPECT_EXIT(r.next(1.0, 1.0), fail, "FAIL random_t::next\\(double from, double to\\): from must be less than to");
    EXPECT_EXIT(r.wnext(0, 3), fail, "FAIL random_t::wnext\\(n, type\\): n must be positive");
    EXPECT_EXIT(r.wnext(-1.0, 3), fail, "FAIL random_t::wnext\\(double n, type\\)");
    EXPECT_EXIT(r.wnext(5, 4, 1), fail, "FAIL random_t::wnext\\(from, to, type\\): from 5 is greater than to 4");
    EXPECT_EXIT(r.any(none), fail, "FAIL random_t::any\\(container\\): the container is empty");
    EXPECT_EXIT(r.any(none.begin(), none.end()), fail, "FAIL random_t::any\\(first, last\\): the range is empty");
    EXPECT_EXIT(r.perm(-1), fail, "FAIL random_t::perm\\(n, first\\): n must not be negative");
    EXPECT_EXIT(r.distinct(6, 1, 5), fail, "FAIL random_t::distinct\\(size, from, to\\): cannot take 6 distinct");
    EXPECT_EXIT(r.distinct(-1, 1, 5), fail, "FAIL random_t::distinct\\(size, from, to\\): size must not be negative");
    // Asking for no values does not excuse reversed bounds, although a size of 0 is accepted with
    // a valid range.
    EXPECT_EXIT(r.distinct(0, 1, 0), fail, "FAIL random_t::distinct\\(size, from, to\\): from 1 is greater than to 0");
    // Three parts of at least 1 need a sum of 3. The next check refuses zero parts because they
    // can only sum to 0.
    EXPECT_EXIT(r.partition(3, 2), fail, "FAIL random_t::partition\\(size, sum, minPart\\): 3 parts of at least 1");
    EXPECT_EXIT(r.partition(0, 2), fail, "FAIL random_t::partition\\(size, sum, minPart\\): no parts");
    EXPECT_EXIT(r.partition(-2, 2), fail,
                "FAIL random_t::partition\\(size, sum, minPart\\): size must not be negative");
}

}  // namespace
