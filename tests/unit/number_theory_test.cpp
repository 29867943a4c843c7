// Primes and hostile numbers: the primality test agrees with a sieve and with trial
// division, random primes are prime and uniform over the primes of their range, and the
// built numbers have the divisors, factors and pseudoprime properties they promise,
// each checked here by a method of its own.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "quorlax.h"

namespace {

// The limit must be at least 1, as entries 0 and 1 are both written, and it is itself a valid
// index. Crossing out starts at i * i because smaller multiples of i have a smaller prime factor
// and are already out.
std::vector<bool> sieve(size_t limit) {
    std::vector<bool> prime(limit + 1, true);
    prime[0] = prime[1] = false;
    for (size_t i = 2; i * i <= limit; ++i)
        if (prime[i])
            for (size_t j = i * i; j <= limit; j += i) prime[j] = false;
    return prime;
}

// The smallest factor above 1, by trial division (slow for a prime above about 10^14).
unsigned long long smallestFactor(unsigned long long n) {
    if (n % 2 == 0) return 2;
    for (unsigned long long d = 3; d * d <= n; d += 2)
        if (n % d == 0) return d;
    // No divisor up to the square root means that n is prime, so smallestFactor(n) == n serves as
    // the primality check below. It also holds for n = 1, which callers must keep out.
    return n;
}

// Multiplies e + 1 over the prime exponents. Dividing p out shrinks n and so the loop bound, and
// composite p find nothing left to divide. What remains above 1 is a single prime and doubles the
// count: 12 gives 3 for 2^2, then 3 remains, so 6.
unsigned long long divisorCount(unsigned long long n) {
    unsigned long long count = 1;
    for (unsigned long long p = 2; p * p <= n; ++p) {
        int e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        count *= static_cast<unsigned long long>(e + 1);
    }
    return n > 1 ? count * 2 : count;
}

// Square-and-multiply over the bits of e. The product of two 64-bit residues can need almost 128
// bits, hence the wide type in both steps.
unsigned long long powMod(unsigned long long a, unsigned long long e, unsigned long long m) {
    __extension__ typedef unsigned __int128 wide;
    unsigned long long result = 1;
    for (a %= m; e != 0; e >>= 1, a = static_cast<unsigned long long>(static_cast<wide>(a) * a % m))
        if (e & 1) result = static_cast<unsigned long long>(static_cast<wide>(result) * a % m);
    return result;
}

// The strong test as a textbook writes it: n - 1 = d 2^s, then a^d and its squares.
bool passesStrongTest(unsigned long long n, unsigned long long a) {
    __extension__ typedef unsigned __int128 wide;
    unsigned long long d = n - 1;
    int s = 0;
    // n must be above 1: for n = 1, d would start at 0 and the halving would not end. For 2047, n
    // - 1 = 2 * 1023, and since 2^11 = 2048 leaves 1 and 11 divides 1023, x is 1 and base 2
    // passes.
    for (; d % 2 == 0; d /= 2) ++s;
    unsigned long long x = powMod(a, d, n);
    if (x == 1 || x == n - 1) return true;
    // x runs through a^(2d), a^(4d) and so on up to a^((n - 1) / 2). A prime n would have shown 1
    // at the start or n - 1 somewhere on the way.
    for (int r = 1; r < s; ++r) {
        x = static_cast<unsigned long long>(static_cast<wide>(x) * x % n);
        if (x == n - 1) return true;
    }
    return false;
}

// The map needs an entry for every possible value, also for those drawn zero times, because its
// size sets the expected count per cell.
double chiSquareFlat(const std::map<unsigned long long, long long>& counts) {
    double total = 0;
    for (const auto& c : counts) total += static_cast<double>(c.second);
    double expected = total / static_cast<double>(counts.size()), statistic = 0;
    for (const auto& c : counts) statistic += (c.second - expected) * (c.second - expected) / expected;
    return statistic;
}
double chiBound(size_t cells) {
    double df = static_cast<double>(cells) - 1;
    // A chi-square statistic has mean df and variance 2 df, so this allows eight standard
    // deviations, plus 16 for small df. For 25 cells it is 24 + 55.4 + 16, about 95.4.
    return df + 8 * std::sqrt(2 * df) + 16;
}

TEST(IsPrime, AgreesWithASieveBelowTenMillion) {
    const size_t limit = 10000000;
    std::vector<bool> prime = sieve(limit);
    // Small values are checked without gaps, the rest of the sieve by random samples.
    for (unsigned long long n = 0; n < 300000; ++n) ASSERT_EQ(isPrime(n), prime[n]) << n;
    rnd.seed = 1;
    for (int i = 0; i < 300000; ++i) {
        unsigned long long n = rnd.next(300000ULL, static_cast<unsigned long long>(limit));
        ASSERT_EQ(isPrime(n), prime[n]) << n;
    }
}

TEST(IsPrime, LargeValuesAgainstTrialDivisionAndKnownCases) {
    rnd.seed = 2;
    for (int i = 0; i < 300; ++i) {
        unsigned long long n = rnd.next(10000000ULL, 1000000000000ULL);
        ASSERT_EQ(isPrime(n), smallestFactor(n) == n) << n;
    }
    struct Case {
        unsigned long long n;
        bool prime;
    };
    const Case cases[] = {
        {2305843009213693951ULL, true},    // 2^61 - 1
        {18446744073709551557ULL, true},   // the largest 64-bit prime
        {18446744073709551615ULL, false},  // 2^64 - 1
        {1000000000000000003ULL, true},
        {1000000007ULL * 998244353ULL, false},
        {4294967291ULL * 4294967279ULL, false},  // two primes just below 2^32
        {3825123056546413051ULL, false},         // strong pseudoprime to the bases 2, ..., 31
        {318665857834031151ULL, false},
        {561, false},
        {1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(isPrime(c.n), c.prime) << c.n;
}

TEST(NextPrime, SmallestPrimeAtLeastN) {
    std::vector<bool> prime = sieve(100000);
    // Stopping short of 100000 keeps each answer inside the sieve, as 99991 is prime.
    for (unsigned long long n = 0; n < 99900; ++n) {
        unsigned long long p = nextPrime(n);
        ASSERT_TRUE(prime[p]);
        // No prime may lie between n and the answer, which makes the answer the smallest.
        for (unsigned long long k = n; k < p; ++k) ASSERT_FALSE(prime[k]) << n;
    }
    EXPECT_EQ(nextPrime(18446744073709551557ULL), 18446744073709551557ULL);
    EXPECT_EQ(nextPrime(1000000000000000000ULL), 1000000000000000003ULL);
}

TEST(RandomPrime, PrimeAndUniformOverThePrimesOfTheRange) {
    std::vector<bool> prime = sieve(20000);
    // Below 4096 values the range is searched whole; wider ones are drawn until prime.
    struct Case {
        unsigned long long from, to;
    };
    for (Case c : {Case{1, 100}, Case{2, 20000}}) {
        SCOPED_TRACE(c.to);
        rnd.seed = 3;
        std::map<unsigned long long, long long> counts;
        // Entering each prime with 0 lets one that is never drawn still weigh in the statistic,
        // and makes the lookup below reject a value outside the range or not prime.
        for (unsigned long long p = c.from; p <= c.to; ++p)
            if (prime[p]) counts[p] = 0;
        // Forty draws are expected per prime, enough for the chi-square approximation: 1000 draws
        // for the 25 primes up to 100.
        for (size_t i = 0; i < 40 * counts.size(); ++i) {
            unsigned long long p = randomPrime(c.from, c.to);
            ASSERT_TRUE(counts.count(p)) << p;
            ++counts[p];
        }
        EXPECT_LT(chiSquareFlat(counts), chiBound(counts.size()));
    }
    rnd.seed = 4;
    for (int i = 0; i < 100; ++i) {
        unsigned long long p = randomPrime(1000000000ULL, 100000000000ULL);
        ASSERT_EQ(smallestFactor(p), p);
    }
    for (int digits = 1; digits <= 19; ++digits) {
        unsigned long long p = randomPrimeWithDigits(digits);
        EXPECT_EQ(std::to_string(p).size(), static_cast<size_t>(digits));
        // Trial division needs at most about 500000 steps for 12 digits but hundreds of millions
        // for 19, so longer primes are checked for their length only.
        if (digits <= 12) {
            EXPECT_EQ(smallestFactor(p), p);
        }
    }
}

TEST(DivisorsAndFactors, NumbersWithTheAskedDivisorCount) {
    rnd.seed = 5;
    struct Case {
        unsigned long long count, maxValue;
    };
    for (Case c : {Case{1, 10}, Case{2, 100}, Case{12, 1000}, Case{64, 1000000}, Case{1344, 1000000000000ULL},
                   Case{6720, 1000000000000ULL}, Case{9, 36}}) {
        for (int i = 0; i < 20; ++i) {
            unsigned long long n = numberWithDivisorCount(c.count, c.maxValue);
            ASSERT_LE(n, c.maxValue);
            // The number is chosen at random, so the test recounts its divisors instead of
            // expecting a fixed value.
            ASSERT_EQ(divisorCount(n), c.count) << n;
        }
    }
    EXPECT_EQ(numberWithDivisorCount(9, 36), 36ULL);  // the only one that fits
    // 2^3 * 5^2 * 7 = 8 * 25 * 7 = 1400. The empty product below is 1.
    EXPECT_EQ(fromFactorization({{2, 3}, {5, 2}, {7, 1}}), 1400ULL);
    EXPECT_EQ(fromFactorization({}), 1ULL);
}

TEST(DivisorsAndFactors, HighlyCompositeNumbersMatchABruteForce) {
    const unsigned limit = 1000000;
    std::vector<unsigned> divisors(limit + 1, 0);
    // Each d adds one to all its multiples, about 14 million steps in total, far fewer than
    // factoring every number. The strict comparison further down keeps only the first number with
    // a new record: 1, 2, 4, 6, 12.
    for (unsigned d = 1; d <= limit; ++d)
        for (unsigned k = d; k <= limit; k += d) ++divisors[k];
    std::vector<unsigned long long> expected;
    unsigned best = 0;
    for (unsigned n = 1; n <= limit; ++n)
        if (divisors[n] > best) {
            best = divisors[n];
            expected.push_back(n);
        }
    EXPECT_EQ(highlyCompositeNumbers(limit), expected);
    std::vector<unsigned long long> all = highlyCompositeNumbers(~0ULL);
    EXPECT_EQ(all.back(), 18401055938125660800ULL);
    EXPECT_TRUE(std::is_sorted(all.begin(), all.end()));
}

TEST(DivisorsAndFactors, SemiprimesHaveFactorsOfTheAskedSizes) {
    rnd.seed = 6;
    for (int i = 0; i < 50; ++i) {
        unsigned long long n = randomSemiprime(1000, 9999, 1000000, 9999999);
        // The two ranges do not overlap and p's lies lower, so the smallest factor must be p and
        // the quotient q. Checking q for primality then rules out a third factor.
        unsigned long long p = smallestFactor(n), q = n / p;
        ASSERT_TRUE(p >= 1000 && p <= 9999) << n;
        ASSERT_TRUE(q >= 1000000 && q <= 9999999) << n;
        ASSERT_EQ(smallestFactor(q), q);
    }
}

TEST(WeakPrimalityBreakers, CarmichaelNumbersFoolFermat) {
    rnd.seed = 7;
    struct Case {
        unsigned long long from, to;
    };
    for (Case c : {Case{1, 2000}, Case{1000000000ULL, 1000000000000ULL}, Case{1000000000000000000ULL, ~0ULL}}) {
        unsigned long long n = carmichaelNumber(c.from, c.to);
        ASSERT_TRUE(n >= c.from && n <= c.to);
        ASSERT_FALSE(isPrime(n));
        // Fermat's congruence can hold only for bases coprime to n, hence the gcd guard. For 1729
        // = 7 * 13 * 19, base 7 is left out.
        for (unsigned long long a : {2ULL, 3ULL, 5ULL, 7ULL, 1000003ULL, 123456789ULL})
            if (std::gcd(a, n) == 1) {
                EXPECT_EQ(powMod(a, n - 1, n), 1ULL) << n << " base " << a;
            }
        if (n < 1000000000000ULL) {
            // Korselt: square-free, and p - 1 divides n - 1 for each prime factor p.
            unsigned long long rest = n;
            while (rest > 1) {
                unsigned long long p = smallestFactor(rest);
                rest /= p;
                // If p still divided the rest, its square would divide n. At the last factor the
                // rest is 1, and 1 % p is not 0. For 1729, n - 1 = 1728 is divisible by 6, 12 and
                // 18.
                EXPECT_NE(rest % p, 0ULL);
                EXPECT_EQ((n - 1) % (p - 1), 0ULL);
            }
        }
    }
    EXPECT_EQ(carmichaelNumber(1, 2000), 1729ULL);
}

TEST(WeakPrimalityBreakers, StrongPseudoprimesPassTheFirstBases) {
    const unsigned long long primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31};
    for (int bases = 1; bases <= 11; ++bases) {
        unsigned long long n = strongPseudoprime(bases);
        SCOPED_TRACE(n);
        // Compositeness is shown by trial division, independently of isPrime, which is checked
        // separately after the bases.
        EXPECT_NE(smallestFactor(n), n);
        for (int i = 0; i < bases; ++i) EXPECT_TRUE(passesStrongTest(n, primes[i]));
        EXPECT_FALSE(isPrime(n));
    }
    // The smallest: no odd composite below passes.
    std::vector<bool> prime = sieve(1373653);
    // 2047 is the smallest strong pseudoprime to base 2, and 1373653 the smallest to bases 2 and 3
    // together. So below 2047 base 2 alone must expose each odd composite, and from there on one
    // of the two bases must.
    for (unsigned long long n = 3; n < 1373653; n += 2)
        if (!prime[n]) {
            ASSERT_FALSE(n < 2047 && passesStrongTest(n, 2)) << n;
            ASSERT_FALSE(passesStrongTest(n, 2) && passesStrongTest(n, 3)) << n;
        }
}

TEST(NumberTheoryFailures, ImpossibleRequestsFail) {
    const auto fail = ::testing::ExitedWithCode(3);
    // The neighbouring primes are 23 and 29. The next range starts just above
    // 18446744073709551557, the largest 64-bit prime, so nothing is left up to the maximum.
    EXPECT_EXIT(randomPrime(24, 28), fail, "FAIL randomPrime: \\[24, 28\\] holds no prime");
    EXPECT_EXIT(randomPrime(18446744073709551558ULL, ~0ULL), fail, "FAIL randomPrime: .* holds no prime");
    EXPECT_EXIT(randomPrime(5, 4), fail, "FAIL randomPrime: from 5 is greater than to 4");
    EXPECT_EXIT(nextPrime(18446744073709551558ULL), fail, "FAIL nextPrime: no 64-bit prime is at least n");
    EXPECT_EXIT(randomPrimeWithDigits(20), fail, "FAIL randomPrimeWithDigits: digits must be in \\[1, 19\\]");
    EXPECT_EXIT(numberWithDivisorCount(100, 1000), fail,
                "FAIL numberWithDivisorCount: no number up to maxValue = 1000 has 100 divisors");
    EXPECT_EXIT(numberWithDivisorCount(0, 1000), fail, "FAIL numberWithDivisorCount: count must be positive");
    EXPECT_EXIT(fromFactorization({{4, 1}}), fail, "FAIL fromFactorization: 4 is not prime");
    // 2^64 is the first power of two that no longer fits, so the exponent is just one too large.
    EXPECT_EXIT(fromFactorization({{2, 64}}), fail, "FAIL fromFactorization: the product does not fit 64 bits");
    // The check concerns the upper ends: 10^10 * 10^10 = 10^20 exceeds 2^64, about 1.8 * 10^19,
    // although small factors from these ranges would fit.
    EXPECT_EXIT(randomSemiprime(2, 10000000000ULL, 2, 10000000000ULL), fail,
                "FAIL randomSemiprime: pTo \\* qTo = 10000000000 \\* 10000000000 does not fit 64 bits");
    EXPECT_EXIT(carmichaelNumber(1, 1000), fail, "FAIL carmichaelNumber: \\[1, 1000\\] holds no Carmichael number");
    EXPECT_EXIT(strongPseudoprime(12), fail, "FAIL strongPseudoprime: bases must be in \\[1, 11\\]");
}

}  // namespace
