// Digests of what each hack family makes for the seed of the command line "golden": one
// 64-bit FNV-1a hash of the family's output written as text. The unit tests check them in
// the suite's two builds, and family_digests_main.cpp in every build of the compiler and
// standard-library matrix, so that a family gives the same bytes everywhere.
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace golden_families {

// Running hash over items written as text. Each item is closed by a newline, so "1" then "23"
// hashes differently from "12" then "3". Items are hashed in the order they are added, so
// reordering the calls of a family changes its digest.
class Digest {
public:
    void text(const std::string& s) {
        // Reading the characters as unsigned keeps bytes from 128 up the same where char is
        // signed, so the digest does not depend on the platform.
        for (unsigned char c : s) byte(c);
        byte('\n');
    }
    // Decimal text makes the digest independent of the integer's width: an int 5 and a long long 5
    // hash alike. An unsigned long argument would be ambiguous among these three overloads.
    void number(unsigned long long value) { text(std::to_string(value)); }
    void number(long long value) { text(std::to_string(value)); }
    void number(int value) { text(std::to_string(value)); }
    // No length or end mark is added, so {1, 2} followed by {3} gives the same digest as {1}
    // followed by {2, 3}.
    template <typename T>
    void numbers(const std::vector<T>& values) {
        for (const T& v : values) number(v);
    }
    std::string hex() const {
        // Sixteen hex digits and the terminating null. The zero padding keeps the width fixed, so
        // the result can be compared with the expected text directly.
        char buffer[17];
        std::snprintf(buffer, sizeof buffer, "%016llx", hash);
        return buffer;
    }

private:
    // FNV-1a xors first and multiplies second; swapping the steps gives a different hash. The
    // product wraps modulo 2^64, which is well defined for unsigned types.
    void byte(unsigned char c) { hash = (hash ^ c) * 1099511628211ULL; }
    unsigned long long hash = 14695981039346656037ULL;
};

// Sets the generator's seed as the command line "gen golden" would, without registering a
// generator. The arrays are writable because argv holds char*, and the null closes the list as in
// main.
inline void seedGolden() {
    char name[] = "gen", argument[] = "golden";
    char* argv[] = {name, argument, nullptr};
    rnd.seed = __quorlax_commandLineSeed(2, argv);
}

// make is a plain function pointer, so the lambdas in the table cannot capture anything; all they
// work on comes through the Digest and the global generator.
struct Family {
    const char* name;
    const char* expected;
    void (*make)(Digest&);
};

// Built on the first call and shared afterwards. An expected digest belongs to the exact calls
// beside it: changing an argument, a repeat count or the order of the calls calls for a new
// digest.
inline const std::vector<Family>& families() {
    static const std::vector<Family> list = {
        {"hashCollision64", "ef7214e2c2083055",
         [](Digest& d) {
             std::pair<std::string, std::string> pair = hashCollision64(1300);
             d.text(pair.first);
             d.text(pair.second);
         }},
        {"hashCollision", "223a891ce18b709d",
         [](Digest& d) {
             std::pair<std::string, std::string> pair =
                 hashCollision(4200, "abcxyz", {{131, 1000000007}, {137, 998244353}});
             d.text(pair.first);
             d.text(pair.second);
         }},
        {"randomPrime", "ee76090c32d9c57f",
         [](Digest& d) {
             for (int i = 0; i < 20; ++i) d.number(randomPrime(1ULL, 1000000000000000000ULL));
             for (int i = 0; i < 20; ++i) d.number(randomPrime(1000ULL, 3000ULL));
             // Stops at 19 because every 19-digit number fits in 64 unsigned bits, while 20-digit
             // numbers can exceed the limit of 18446744073709551615.
             for (int digits = 1; digits <= 19; ++digits) d.number(randomPrimeWithDigits(digits));
             d.number(nextPrime(1000000000000000000ULL));
         }},
        {"divisors", "f165af593df94893",
         [](Digest& d) {
             for (int i = 0; i < 10; ++i) d.number(numberWithDivisorCount(1344, 1000000000000000000ULL));
             for (int i = 0; i < 10; ++i) d.number(numberWithDivisorCount(24, 100000ULL));
             d.numbers(highlyCompositeNumbers(~0ULL));
             for (int i = 0; i < 10; ++i) d.number(randomSemiprime(1000000000, 2000000000, 3000000000, 4000000000));
         }},
        {"weakPrimalityBreakers", "69ac6672ebe74688",
         [](Digest& d) {
             for (int i = 0; i < 5; ++i) d.number(carmichaelNumber(1, ~0ULL));
             for (int bases = 1; bases <= 11; ++bases) d.number(strongPseudoprime(bases));
         }},
        {"antiHashTableKeys", "4f66298a564cbf39",
         [](Digest& d) {
             d.numbers(antiHashTableKeys(3000, 1000000000000000000LL, "libstdc++"));
             d.numbers(antiHashTableKeys(20000, 100000000, "libstdc++"));
             d.numbers(antiHashTableKeys(3000, 1000000000000000000LL, "libc++"));
         }},
        {"geometry", "c20ba460ad34f86a",
         [](Digest& d) {
             // Writes a point as "x y", the space keeping (1, 23) apart from (12, 3). The order of
             // the points counts too: the same polygon started from another vertex gives another
             // digest.
             auto add = [&](const std::vector<LatticePoint>& points) {
                 for (const LatticePoint& p : points) d.text(std::to_string(p.x) + " " + std::to_string(p.y));
             };
             add(pointsInGeneralPosition(1000, 1000000000));
             add(convexPolygon(1001, 1000000000));
             add(convexPolygon(20, 1000000000));
             add(simplePolygon(100, 1000));
             add(pointsOnLine(100, 1000000000));
             add(pointsOnCircle(100, 1000000000));
             add(pointsOnCircle(1000, 1000000000000000000LL));
         }},
        {"stringFamilies", "eda48405a9e75629",
         [](Digest& d) {
             d.text(periodicString(1000, 37, "abc"));
             d.text(palindrome(999, "xyz"));
             d.text(stringWithDistinctLetters(1000, 5, "abcdefghijklmnopqrstuvwxyz"));
             d.text(fibonacciWord(1000));
             d.text(deBruijnSequence(5, "abc"));
         }},
        {"hackShapes", "7ba871f1afb74431",
         [](Digest& d) {
             d.numbers(broomTree(100, 40));
             d.numbers(deepKaryTree(1000, 3));
             // The three edge lists are hashed one after another with nothing between them. The
             // braced list lives until the loop ends, so the reference stays valid.
             for (const std::vector<WeightedEdge>& edges :
                  {queueBellmanFordWorstCase(100), staleDijkstraWorstCase(100), manyShortestPaths(4, 3, 7)})
                 for (const WeightedEdge& e : edges)
                     d.text(std::to_string(e.u) + " " + std::to_string(e.v) + " " + std::to_string(e.weight));
         }},
    };
    return list;
}

/// Each family's name, expected digest and the digest it makes now.
inline std::vector<std::vector<std::string>> digests() {
    std::vector<std::vector<std::string>> result;
    for (const Family& f : families()) {
        // Seeding anew for each family makes its digest independent of the others, so a family can
        // be added, removed or moved without disturbing the rest.
        seedGolden();
        Digest d;
        f.make(d);
        // Only reports the two digests side by side; comparing them is left to the caller.
        result.push_back({f.name, f.expected, d.hex()});
    }
    return result;
}

}  // namespace golden_families
