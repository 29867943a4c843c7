// Anti-hash pairs: the two strings differ, have the asked length and letters, and their
// hashes, computed here power by power, agree for every base modulo 2^64 and for every
// given (base, modulus) pair; a request the construction cannot meet fails with the
// length that would do.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace {

// sum s[i] * base^(|s| - 1 - i) from the last letter back, with the powers kept apart.
unsigned long long hashByPowers(const std::string& s, unsigned long long base, unsigned long long modulus) {
    // Wide enough for the product of two residues below a 61-bit modulus, up to about 2^122, which
    // a 64-bit product would cut short.
    __extension__ typedef unsigned __int128 wide;
    unsigned long long sum = 0, power = 1 % modulus;
    // The test runs before the decrement, so the body sees the last index down to 0, and an empty
    // string runs no step although the index is unsigned.
    for (size_t i = s.size(); i-- > 0;) {
        // The byte is read as unsigned, so '\xff' counts as 255 and not as -1. The cast to the
        // wide type comes before the product, so both the product and the added sum are exact
        // until the one reduction.
        sum = static_cast<unsigned long long>((sum + static_cast<wide>(static_cast<unsigned char>(s[i])) * power) %
                                              modulus);
        // Reducing the base first makes a multiple of the modulus 0: with base 2000000014 and
        // modulus 1000000007 the power is 1 for the last letter and 0 for every letter before it.
        power = static_cast<unsigned long long>(static_cast<wide>(power) * (base % modulus) % modulus);
    }
    return sum;
}
unsigned long long hashByPowers64(const std::string& s, unsigned long long base) {
    // No reduction is written here because unsigned arithmetic wraps modulo 2^64, which is the
    // modulus wanted.
    unsigned long long sum = 0, power = 1;
    for (size_t i = s.size(); i-- > 0; power *= base) sum += static_cast<unsigned char>(s[i]) * power;
    return sum;
}

TEST(PolynomialHash, TheDocumentedSum) {
    // By hand: 'a' is 97 and 'b' is 98, so the sum is 1068, and 68 modulo 1000.
    EXPECT_EQ(polynomialHash("ab", 10, 1000), (97ULL * 10 + 98) % 1000);
    EXPECT_EQ(polynomialHash("", 10, 7), 0ULL);
    // 97 is odd, so 97 * 2^63 wraps to 2^63 and the sum is 2^63 + 98: the high bit has to survive.
    EXPECT_EQ(polynomialHash64("ab", 1ULL << 63), 97ULL * (1ULL << 63) + 98);
    // One byte above 127 and one control byte show whether letters are read as unsigned.
    std::string s = "\xff\x01quorlax";
    EXPECT_EQ(polynomialHash(s, 131, (1ULL << 61) - 1), hashByPowers(s, 131, (1ULL << 61) - 1));
}

TEST(HashCollision64, EveryBaseOddAndEven) {
    rnd.seed = 11;
    // 1088 is the shortest length accepted, as the failure test below shows with 1087, and 1152 is
    // 64 more, the first length here that is also read backwards.
    for (long long length : {1088LL, 1100LL, 1152LL, 5000LL}) {
        SCOPED_TRACE(length);
        std::pair<std::string, std::string> pair = hashCollision64(length);
        ASSERT_EQ(pair.first.size(), static_cast<size_t>(length));
        ASSERT_EQ(pair.second.size(), static_cast<size_t>(length));
        ASSERT_NE(pair.first, pair.second);
        EXPECT_EQ(pair.first.find_first_not_of("ab"), std::string::npos);
        EXPECT_EQ(pair.second.find_first_not_of("ab"), std::string::npos);
        std::vector<unsigned long long> bases;
        // Small bases of both parities, with 0 among them, for which only the last letter counts;
        // the random ones after them cover the full 64-bit range.
        for (unsigned long long b = 0; b < 600; ++b) bases.push_back(b);
        for (int i = 0; i < 600; ++i) bases.push_back(rnd.next(0ULL, ~0ULL));
        std::string firstBack(pair.first.rbegin(), pair.first.rend());
        std::string secondBack(pair.second.rbegin(), pair.second.rend());
        for (unsigned long long b : bases) {
            ASSERT_EQ(hashByPowers64(pair.first, b), hashByPowers64(pair.second, b)) << b;
            // 64 common letters on both sides: the pair also survives a hash read backwards.
            if (length >= 1152) {
                ASSERT_EQ(hashByPowers64(firstBack, b), hashByPowers64(secondBack, b)) << b;
            }
        }
    }
}

TEST(HashCollision, EqualForEveryGivenPair) {
    struct Case {
        const char* name;
        long long length;
        std::string alphabet;
        std::vector<HashParameters> pairs;
    };
    const unsigned long long mersenne61 = (1ULL << 61) - 1;
    // All pairs of one case must collide at once. The last but one has base 2 * 1000000007, which
    // is 0 modulo the modulus, so ten letters are enough: strings with the same last letter agree.
    const std::vector<Case> cases = {
        {"one prime near 10^9", 1000, "ab", {{131, 1000000007}}},
        {"two primes near 10^9", 5000, "abcdefghijklmnopqrstuvwxyz", {{131, 1000000007}, {137, 998244353}}},
        {"a 61-bit prime", 5000, "01", {{987654321, mersenne61}}},
        {"two 61-bit primes", 140000, "ab", {{987654321, mersenne61}, {123456789, 2305843009213693921ULL}}},
        {"one modulus twice", 300000, "xyz", {{31, 1000000007}, {37, 1000000007}}},
        {"a power of two", 5000, "ab", {{31, 1ULL << 32}}},
        {"a base that is a multiple of the modulus", 10, "ab", {{2000000014, 1000000007}}},
        {"small moduli", 100, "ab", {{3, 5}, {2, 7}, {10, 11}}},
    };
    rnd.seed = 12;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::pair<std::string, std::string> pair = hashCollision(c.length, c.alphabet, c.pairs);
        ASSERT_EQ(pair.first.size(), static_cast<size_t>(c.length));
        ASSERT_EQ(pair.second.size(), static_cast<size_t>(c.length));
        ASSERT_NE(pair.first, pair.second);
        EXPECT_EQ(pair.first.find_first_not_of(c.alphabet), std::string::npos);
        EXPECT_EQ(pair.second.find_first_not_of(c.alphabet), std::string::npos);
        // The check uses the hash of this file, so an error shared by the library's hash and its
        // construction cannot hide.
        for (const HashParameters& p : c.pairs)
            EXPECT_EQ(hashByPowers(pair.first, p.base, p.modulus), hashByPowers(pair.second, p.base, p.modulus))
                << p.base << " " << p.modulus;
    }
    // Pairs as std::pair values.
    std::vector<std::pair<long long, long long>> asPairs = {{131, 1000000007}, {137, 998244353}};
    std::pair<std::string, std::string> pair = hashCollision(5000, "ab", asPairs);
    EXPECT_EQ(polynomialHash(pair.first, 137, 998244353), polynomialHash(pair.second, 137, 998244353));
}

// 512 is the least length for this pair, so the 600-letter strings have 88 more letters in front.
// With the seed set back, the last 512 must be the same: they depend neither on the length nor on
// the draws for the head.
TEST(HashCollision, TheHeadIsTheOnlyPartDrawn) {
    rnd.seed = 13;
    std::pair<std::string, std::string> shortest = hashCollision(512, "ab", {{131, 1000000007}});
    rnd.seed = 13;
    std::pair<std::string, std::string> longer = hashCollision(600, "ab", {{131, 1000000007}});
    EXPECT_EQ(longer.first.substr(88), shortest.first);
    EXPECT_EQ(longer.second.substr(88), shortest.second);
}

TEST(AntiHashFailures, ImpossibleRequestsFail) {
    // Each EXPECT_EXIT runs its call in a child process, so the exit with code 3 does not end the
    // test. The message is a regular expression, hence the escaped brackets and caret.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(hashCollision64(1087), fail, "FAIL hashCollision64: length must be at least 1088, but 1087 found");
    EXPECT_EXIT(hashCollision(100, "ab", {{131, 1000000007}}), fail,
                "FAIL hashCollision: length must be at least 512 for these pairs, but 100 found");
    // Three letters but one distinct: what counts is different letters, not the alphabet's size.
    EXPECT_EXIT(hashCollision(1000, "aaa", {{131, 1000000007}}), fail,
                "FAIL hashCollision: the alphabet must have two different letters, but \"aaa\" found");
    EXPECT_EXIT(hashCollision(1000, "ab", {}), fail, "FAIL hashCollision: pairs must not be empty");
    EXPECT_EXIT(hashCollision(1000, "ab", {{131, 1}}), fail,
                "FAIL hashCollision: each modulus of pairs must be in \\[2, 2\\^62\\), but 1 found");
    EXPECT_EXIT(hashCollision(0, "ab", {{131, 7}}), fail, "FAIL hashCollision: length must be positive");
}

}  // namespace
