#pragma once
// Primes and numbers built to defeat weak arithmetic: a deterministic primality
// test for every 64-bit value, random primes, numbers with many divisors, and
// composites that pass weak primality tests. Products are exact in 128 bits.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"

__extension__ typedef unsigned __int128 __quorlax_u128;

__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_mulMod(unsigned long long a, unsigned long long b,
                                                                 unsigned long long m) {
    return static_cast<unsigned long long>(static_cast<__quorlax_u128>(a) * b % m);
}

__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_powMod(unsigned long long a, unsigned long long e,
                                                                 unsigned long long m) {
    unsigned long long result = 1 % m;
    a %= m;
    while (e != 0) {
        if (e & 1) result = __quorlax_mulMod(result, a, m);
        a = __quorlax_mulMod(a, a, m);
        e >>= 1;
    }
    return result;
}

/// Whether odd n > 2 is a strong probable prime to base a (a reduced modulo n first).
__QUORLAX_WHEN_CALLED inline bool __quorlax_strongProbablePrime(unsigned long long n, unsigned long long a) {
    a %= n;
    if (a == 0) return true;
    unsigned long long d = n - 1;
    int s = 0;
    while ((d & 1) == 0) {
        d >>= 1;
        ++s;
    }
    unsigned long long x = __quorlax_powMod(a, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int i = 1; i < s; ++i) {
        x = __quorlax_mulMod(x, x, n);
        if (x == n - 1) return true;
    }
    return false;
}

__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_gcd(unsigned long long a, unsigned long long b) {
    while (b != 0) {
        unsigned long long r = a % b;
        a = b;
        b = r;
    }
    return a;
}

/// a * b, or ~0 when it does not fit 64 bits.
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_saturatingMul(unsigned long long a, unsigned long long b) {
    unsigned long long product;
    return __builtin_mul_overflow(a, b, &product) ? ~0ULL : product;
}

/// Whether n is prime: trial division by the primes below 40, then the strong test to the
/// twelve prime bases 2, ..., 37, which no composite below 2^64 passes.
__QUORLAX_WHEN_CALLED inline bool isPrime(unsigned long long n) {
    static const unsigned long long bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    if (n < 2) return false;
    for (unsigned long long p : bases) {
        if (n == p) return true;
        if (n % p == 0) return false;
    }
    if (n < 41 * 41) return true;
    for (unsigned long long a : bases)
        if (!__quorlax_strongProbablePrime(n, a)) return false;
    return true;
}

/// The smallest prime at least n; fails above the largest 64-bit prime.
__QUORLAX_WHEN_CALLED inline unsigned long long nextPrime(unsigned long long n) {
    const unsigned long long largest = 18446744073709551557ULL;
    if (n > largest)
        __quorlax_fail("nextPrime: no 64-bit prime is at least n = " + std::to_string(n) + " (the largest is " +
                       std::to_string(largest) + ")");
    if (n <= 2) return 2;
    if ((n & 1) == 0) ++n;
    while (!isPrime(n)) n += 2;
    return n;
}

/// The largest prime at most n; fails for n < 2.
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_previousPrime(unsigned long long n) {
    if (n < 2) __quorlax_fail("no prime is at most " + std::to_string(n));
    if (n == 2) return 2;
    if ((n & 1) == 0) --n;
    while (!isPrime(n)) n -= 2;
    return n;
}

/// A prime of [from, to], uniform over the primes there. A range of at most 4096 values is
/// searched whole and one of its primes taken with rnd.next(count); a wider one, which always
/// holds a prime below 2^64, is drawn with rnd.next(from, to) until a draw is prime.
__QUORLAX_WHEN_CALLED inline unsigned long long randomPrime(unsigned long long from, unsigned long long to) {
    if (from > to)
        __quorlax_fail("randomPrime: from " + std::to_string(from) + " is greater than to " + std::to_string(to));
    if (to - from < 4096) {
        std::vector<unsigned long long> primes;
        for (unsigned long long x = from;; ++x) {
            if (isPrime(x)) primes.push_back(x);
            if (x == to) break;
        }
        if (primes.empty())
            __quorlax_fail("randomPrime: [" + std::to_string(from) + ", " + std::to_string(to) + "] holds no prime");
        return primes[static_cast<size_t>(rnd.next(static_cast<unsigned long long>(primes.size())))];
    }
    unsigned long long x;
    do {
        x = rnd.next(from, to);
    } while (!isPrime(x));
    return x;
}

/// 10^(digits - 1) for digits in [1, 20]: the smallest number of that many digits.
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_powerOfTen(int digits) {
    unsigned long long value = 1;
    for (int i = 1; i < digits; ++i) value *= 10;
    return value;
}

/// randomPrime over the numbers of exactly `digits` decimal digits, 1 <= digits <= 19 (the
/// largest 19 digits' range, up to 10^19 - 1, still fits 64 bits).
__QUORLAX_WHEN_CALLED inline unsigned long long randomPrimeWithDigits(int digits) {
    if (digits < 1 || digits > 19)
        __quorlax_fail("randomPrimeWithDigits: digits must be in [1, 19], but " + std::to_string(digits) + " found");
    return randomPrime(__quorlax_powerOfTen(digits), __quorlax_powerOfTen(digits + 1) - 1);
}

/// A factorisation: {prime, exponent} pairs.
using Factorization = std::vector<std::pair<unsigned long long, int>>;

/// The product of p^e over the factors; fails for a factor that is not prime, a repeated
/// prime, an exponent below 1 or a product above 2^64 - 1.
__QUORLAX_WHEN_CALLED inline unsigned long long fromFactorization(const Factorization& factors) {
    unsigned long long product = 1;
    std::vector<unsigned long long> seen;
    for (const auto& f : factors) {
        if (!isPrime(f.first)) __quorlax_fail("fromFactorization: " + std::to_string(f.first) + " is not prime");
        if (f.second < 1)
            __quorlax_fail("fromFactorization: the exponent of " + std::to_string(f.first) + " must be positive, but " +
                           std::to_string(f.second) + " found");
        if (std::find(seen.begin(), seen.end(), f.first) != seen.end())
            __quorlax_fail("fromFactorization: the prime " + std::to_string(f.first) + " is given twice");
        seen.push_back(f.first);
        for (int i = 0; i < f.second; ++i) {
            product = __quorlax_saturatingMul(product, f.first);
            if (product == ~0ULL) __quorlax_fail("fromFactorization: the product does not fit 64 bits");
        }
    }
    return product;
}

/// The largest x with x^e <= bound (e >= 1).
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_integerRoot(unsigned long long bound, int e) {
    if (e == 1) return bound;
    unsigned long long low = 1, high = e == 2 ? 4294967296ULL : (e == 3 ? 2642246ULL : 65536ULL);
    while (low < high) {
        unsigned long long middle = low + (high - low + 1) / 2, power = 1;
        for (int i = 0; i < e && power != ~0ULL; ++i) power = __quorlax_saturatingMul(power, middle);
        if (power <= bound && power != ~0ULL)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

/// The non-increasing exponent lists e1 >= e2 >= ... with (e1 + 1)(e2 + 1)... = count whose
/// smallest number 2^e1 3^e2 ... is at most maxValue, in the order of a depth-first search
/// that tries the larger exponent first.
__QUORLAX_WHEN_CALLED inline void __quorlax_divisorShapes(unsigned long long count, unsigned long long maxValue,
                                                          int largest, unsigned long long smallest, size_t primeIndex,
                                                          std::vector<int>& shape,
                                                          std::vector<std::vector<int>>& shapes) {
    static const unsigned long long primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    if (count == 1) {
        shapes.push_back(shape);
        return;
    }
    if (primeIndex == sizeof primes / sizeof primes[0]) return;
    for (unsigned long long e = std::min<unsigned long long>(count - 1, static_cast<unsigned long long>(largest));
         e >= 1; --e) {
        if (count % (e + 1) != 0) continue;
        unsigned long long value = smallest;
        for (unsigned long long i = 0; i < e && value <= maxValue; ++i)
            value = __quorlax_saturatingMul(value, primes[primeIndex]);
        if (value > maxValue) continue;
        shape.push_back(static_cast<int>(e));
        __quorlax_divisorShapes(count / (e + 1), maxValue, static_cast<int>(e), value, primeIndex + 1, shape, shapes);
        shape.pop_back();
    }
}

/// A number at most maxValue with exactly `count` divisors. The shape (the exponents,
/// largest first) is one of the shapes whose smallest number fits, chosen with
/// rnd.next(shapes), in the order a depth-first search finds them (larger exponents first);
/// the primes start as 2, 3, 5, ... in that order, then each one in turn is replaced by
/// randomPrime(2, r), r the largest value whose power still keeps the product within
/// maxValue, unless the prime drawn is already used.
__QUORLAX_WHEN_CALLED inline unsigned long long numberWithDivisorCount(unsigned long long count,
                                                                       unsigned long long maxValue) {
    if (count < 1) __quorlax_fail("numberWithDivisorCount: count must be positive, but 0 found");
    std::vector<std::vector<int>> shapes;
    std::vector<int> shape;
    __quorlax_divisorShapes(count, maxValue, 64, 1, 0, shape, shapes);
    if (shapes.empty())
        __quorlax_fail("numberWithDivisorCount: no number up to maxValue = " + std::to_string(maxValue) + " has " +
                       std::to_string(count) + " divisors");
    const std::vector<int>& chosen =
        shapes[static_cast<size_t>(rnd.next(static_cast<unsigned long long>(shapes.size())))];
    std::vector<unsigned long long> primes;
    for (unsigned long long p = 2; primes.size() < chosen.size(); p = nextPrime(p + 1)) primes.push_back(p);
    auto power = [](unsigned long long p, int e) {
        unsigned long long value = 1;
        for (int i = 0; i < e; ++i) value = __quorlax_saturatingMul(value, p);
        return value;
    };
    for (size_t i = 0; i < chosen.size(); ++i) {
        unsigned long long others = 1;
        for (size_t j = 0; j < chosen.size(); ++j)
            if (j != i) others = __quorlax_saturatingMul(others, power(primes[j], chosen[j]));
        unsigned long long limit = __quorlax_integerRoot(maxValue / others, chosen[i]);
        unsigned long long p = randomPrime(2, limit);
        if (std::find(primes.begin(), primes.end(), p) == primes.end()) primes[i] = p;
    }
    unsigned long long value = 1;
    for (size_t i = 0; i < chosen.size(); ++i) value *= power(primes[i], chosen[i]);
    return value;
}

/// The highly composite numbers up to maxValue (each has more divisors than every smaller
/// number), increasing, starting with 1. No draws.
__QUORLAX_WHEN_CALLED inline std::vector<unsigned long long> highlyCompositeNumbers(unsigned long long maxValue) {
    static const unsigned long long primes[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53};
    // Every one has non-increasing exponents on the first primes: walk those numbers.
    std::vector<std::pair<unsigned long long, unsigned long long>> candidates;  // {value, divisors}
    struct Walk {
        const unsigned long long* primes;
        unsigned long long maxValue;
        std::vector<std::pair<unsigned long long, unsigned long long>>* out;
        void operator()(size_t index, int largest, unsigned long long value, unsigned long long divisors) const {
            out->emplace_back(value, divisors);
            if (index == 16) return;
            unsigned long long next = value;
            for (int e = 1; e <= largest; ++e) {
                if (next > maxValue / primes[index]) return;
                next *= primes[index];
                (*this)(index + 1, e, next, divisors * static_cast<unsigned long long>(e + 1));
            }
        }
    };
    if (maxValue == 0) return {};
    Walk{primes, maxValue, &candidates}(0, 64, 1, 1);
    std::sort(candidates.begin(), candidates.end());
    std::vector<unsigned long long> result;
    unsigned long long best = 0;
    for (const auto& c : candidates)
        if (c.second > best) {
            best = c.second;
            result.push_back(c.first);
        }
    return result;
}

/// p * q for p = randomPrime(pFrom, pTo), then q = randomPrime(qFrom, qTo); fails before any
/// draw when pTo * qTo does not fit 64 bits.
__QUORLAX_WHEN_CALLED inline unsigned long long randomSemiprime(unsigned long long pFrom, unsigned long long pTo,
                                                                unsigned long long qFrom, unsigned long long qTo) {
    if (__quorlax_saturatingMul(pTo, qTo) == ~0ULL)
        __quorlax_fail("randomSemiprime: pTo * qTo = " + std::to_string(pTo) + " * " + std::to_string(qTo) +
                       " does not fit 64 bits");
    unsigned long long p = randomPrime(pFrom, pTo);
    unsigned long long q = randomPrime(qFrom, qTo);
    return p * q;
}

/// A Carmichael number (6k + 1)(12k + 1)(18k + 1) of [from, to] with all three factors prime,
/// uniform over those of the range: every k that fits is tried (at most about 2.4 * 10^5
/// below 2^64), and one of them taken with rnd.next(count). Fermat's test passes it for
/// every base prime to it.
__QUORLAX_WHEN_CALLED inline unsigned long long carmichaelNumber(unsigned long long from, unsigned long long to) {
    if (from > to)
        __quorlax_fail("carmichaelNumber: from " + std::to_string(from) + " is greater than to " + std::to_string(to));
    std::vector<unsigned long long> found;
    for (unsigned long long k = 1;; ++k) {
        unsigned long long a = 6 * k + 1, b = 12 * k + 1, c = 18 * k + 1;
        unsigned long long value = __quorlax_saturatingMul(__quorlax_saturatingMul(a, b), c);
        if (value == ~0ULL || value > to) break;
        if (value >= from && isPrime(a) && isPrime(b) && isPrime(c)) found.push_back(value);
    }
    if (found.empty())
        __quorlax_fail("carmichaelNumber: [" + std::to_string(from) + ", " + std::to_string(to) +
                       "] holds no Carmichael number (6k + 1)(12k + 1)(18k + 1); the smallest is 1729");
    return found[static_cast<size_t>(rnd.next(static_cast<unsigned long long>(found.size())))];
}

/// The smallest composite that passes the strong (Miller-Rabin) test to each of the first
/// `bases` primes 2, 3, 5, ..., for bases in [1, 11]. No draws.
__QUORLAX_WHEN_CALLED inline unsigned long long strongPseudoprime(int bases) {
    static const unsigned long long smallest[] = {2047ULL,
                                                  1373653ULL,
                                                  25326001ULL,
                                                  3215031751ULL,
                                                  2152302898747ULL,
                                                  3474749660383ULL,
                                                  341550071728321ULL,
                                                  341550071728321ULL,
                                                  3825123056546413051ULL,
                                                  3825123056546413051ULL,
                                                  3825123056546413051ULL};
    if (bases < 1 || bases > 11)
        __quorlax_fail("strongPseudoprime: bases must be in [1, 11], but " + std::to_string(bases) +
                       " found (no composite below 2^64 passes the first 12 prime bases)");
    return smallest[bases - 1];
}
