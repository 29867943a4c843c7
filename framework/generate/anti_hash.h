#pragma once
// Pairs of different strings with equal polynomial hashes, for tests that break
// string hashing: modulo 2^64 for every base at once, and modulo any given
// (base, modulus) pairs. The hash of s is sum s[i] * base^(|s| - 1 - i), each
// letter valued by its byte; polynomialHash computes it for a checker or a test.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "number_theory.h"

/// One polynomial hash: its base and its modulus.
struct HashParameters {
    unsigned long long base;
    unsigned long long modulus;
};

/// sum s[i] * base^(|s| - 1 - i) modulo modulus (at least 1), letters valued by their byte.
__QUORLAX_WHEN_CALLED inline unsigned long long polynomialHash(const std::string& s, unsigned long long base,
                                                               unsigned long long modulus) {
    if (modulus == 0) __quorlax_fail("polynomialHash: modulus must be positive");
    unsigned long long h = 0;
    base %= modulus;
    for (unsigned char c : s)
        h = static_cast<unsigned long long>((static_cast<__quorlax_u128>(h) * base + c) % modulus);
    return h;
}

/// sum s[i] * base^(|s| - 1 - i) modulo 2^64: the hash that lets unsigned arithmetic overflow.
__QUORLAX_WHEN_CALLED inline unsigned long long polynomialHash64(const std::string& s, unsigned long long base) {
    unsigned long long h = 0;
    for (unsigned char c : s) h = h * base + c;
    return h;
}

/// Two different strings of `length` letters 'a' and 'b' with equal hashes modulo 2^64 for
/// every base. The difference is the Thue-Morse pair of 1024 letters (the product of
/// b^(2^i) - 1 over i < 10 is a multiple of 2^64 for odd b); it is followed by at least 64
/// common letters, so an even base, whose 64th power is 0, never reaches it. The common
/// letters before it are min(64, length - 1088), then the pair, then the rest; each common
/// letter is 'a' + rnd.next(2), drawn from the first position to the last.
__QUORLAX_WHEN_CALLED inline std::pair<std::string, std::string> hashCollision64(long long length) {
    const long long block = 1024, minimum = block + 64;
    if (length < minimum)
        __quorlax_fail("hashCollision64: length must be at least " + std::to_string(minimum) + ", but " +
                       std::to_string(length) + " found");
    long long head = std::min(64LL, length - minimum);
    std::string first(static_cast<size_t>(length), 'a'), second;
    for (long long i = 0; i < length; ++i) {
        if (i >= head && i < head + block) {
            first[static_cast<size_t>(i)] =
                static_cast<char>('a' + __builtin_parityll(static_cast<unsigned long long>(i - head)));
            continue;
        }
        first[static_cast<size_t>(i)] = static_cast<char>('a' + rnd.next(2));
    }
    second = first;
    for (long long i = head; i < head + block; ++i)
        second[static_cast<size_t>(i)] = first[static_cast<size_t>(i)] == 'a' ? 'b' : 'a';
    return {first, second};
}

/// The tree attack: coefficients c[j] in {-1, 0, 1}, not all 0, with sum c[j] * values[j]
/// = 0 modulo the values' modulus, or an empty vector. Each round sorts the nodes by value
/// (ties by the order they were made in) and replaces each adjacent pair by the larger minus
/// the smaller; a zero ends the search.
__QUORLAX_WHEN_CALLED inline std::vector<int> __quorlax_treeAttack(const std::vector<__quorlax_u128>& values) {
    struct Node {
        __quorlax_u128 value;
        int minus, plus;  // children; minus == -1 for a leaf, plus is then its position
    };
    std::vector<Node> nodes;
    nodes.reserve(2 * values.size());
    std::vector<int> current;
    for (size_t j = 0; j < values.size(); ++j) {
        nodes.push_back({values[j], -1, static_cast<int>(j)});
        current.push_back(static_cast<int>(j));
    }
    int zero = -1;
    for (int j : current)
        if (nodes[j].value == 0) {
            zero = j;
            break;
        }
    while (zero < 0 && current.size() >= 2) {
        std::sort(current.begin(), current.end(), [&](int a, int b) {
            return nodes[a].value != nodes[b].value ? nodes[a].value < nodes[b].value : a < b;
        });
        std::vector<int> next;
        for (size_t k = 0; k + 1 < current.size(); k += 2) {
            int a = current[k], b = current[k + 1];
            nodes.push_back({nodes[b].value - nodes[a].value, a, b});
            next.push_back(static_cast<int>(nodes.size()) - 1);
            if (nodes.back().value == 0) {
                zero = next.back();
                break;
            }
        }
        current.swap(next);
    }
    std::vector<int> coefficients;
    if (zero < 0) return coefficients;
    coefficients.assign(values.size(), 0);
    std::vector<std::pair<int, int>> stack{{zero, 1}};
    while (!stack.empty()) {
        std::pair<int, int> top = stack.back();
        stack.pop_back();
        const Node& node = nodes[top.first];
        if (node.minus < 0) {
            coefficients[node.plus] = top.second;
        } else {
            stack.emplace_back(node.plus, top.second);
            stack.emplace_back(node.minus, -top.second);
        }
    }
    return coefficients;
}

/// The inverse of a modulo m for a prime to m (m >= 2).
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_inverseMod(unsigned long long a, unsigned long long m) {
    long long t = 0, newT = 1;
    long long r = static_cast<long long>(m), newR = static_cast<long long>(a % m);
    while (newR != 0) {
        long long q = r / newR;
        long long keep = t - q * newT;
        t = newT;
        newT = keep;
        keep = r - q * newR;
        r = newR;
        newR = keep;
    }
    return static_cast<unsigned long long>(t < 0 ? t + static_cast<long long>(m) : t);
}

__QUORLAX_WHEN_CALLED inline int __quorlax_bitLength(__quorlax_u128 x) {
    int bits = 0;
    while (x != 0) {
        ++bits;
        x >>= 1;
    }
    return bits;
}

/// Two different strings of `length` letters of `alphabet` whose hashes agree for every
/// (base, modulus) pair, each modulus in [2, 2^62). Only the first two different letters of
/// the alphabet differ between them. The pairs are taken in groups, in order, of pairwise
/// coprime moduli whose product has at most 124 bits; each group's congruences become one
/// modulo the product (Chinese remainders). Starting from the two one-letter blocks X and Y,
/// each group in turn is defeated by the tree attack on N blocks, N the smallest power of two
/// that succeeds: block j of X' is Y and of Y' is X where the coefficient is 1, the other way
/// round for -1, X in both for 0. The last blocks take the end of the strings; the common
/// letters before them are alphabet[rnd.next(alphabet.size())], from the first on. When the
/// blocks are longer than length, it fails with the length they need.
__QUORLAX_WHEN_CALLED inline std::pair<std::string, std::string> hashCollision(
    long long length, const std::string& alphabet, const std::vector<HashParameters>& pairs) {
    const size_t cap = size_t(1) << 24;
    if (length < 1) __quorlax_fail("hashCollision: length must be positive, but " + std::to_string(length) + " found");
    size_t other = alphabet.find_first_not_of(alphabet.empty() ? '\0' : alphabet[0]);
    if (other == std::string::npos)
        __quorlax_fail("hashCollision: the alphabet must have two different letters, but \"" + alphabet + "\" found");
    if (pairs.empty()) __quorlax_fail("hashCollision: pairs must not be empty");
    for (const HashParameters& p : pairs)
        if (p.modulus < 2 || p.modulus >= (1ULL << 62))
            __quorlax_fail("hashCollision: each modulus of pairs must be in [2, 2^62), but " +
                           std::to_string(p.modulus) + " found");
    std::string x(1, alphabet[0]), y(1, alphabet[other]);
    size_t start = 0;
    while (start < pairs.size()) {
        // The next group: coprime moduli while the product stays within 124 bits.
        size_t end = start;
        __quorlax_u128 product = 1;
        while (end < pairs.size()) {
            unsigned long long m = pairs[end].modulus;
            if (end > start && (__quorlax_gcd(static_cast<unsigned long long>(product % m), m) != 1 ||
                                __quorlax_bitLength(product) + __quorlax_bitLength(m) > 124))
                break;
            product *= m;
            ++end;
        }
        std::vector<unsigned long long> difference, step;
        for (size_t i = start; i < end; ++i) {
            unsigned long long m = pairs[i].modulus;
            difference.push_back((polynomialHash(y, pairs[i].base, m) + m - polynomialHash(x, pairs[i].base, m)) % m);
            step.push_back(__quorlax_powMod(pairs[i].base, x.size(), m));
        }
        std::vector<int> coefficients;
        for (size_t blocks = 1; coefficients.empty(); blocks *= 2) {
            if (blocks * x.size() > cap)
                __quorlax_fail("hashCollision: no collision of at most " + std::to_string(cap) +
                               " letters found for these pairs");
            std::vector<__quorlax_u128> values(blocks, 0);
            __quorlax_u128 modulus = 1;
            for (size_t i = start; i < end; ++i) {
                unsigned long long m = pairs[i].modulus, power = difference[i - start];
                unsigned long long inverse = __quorlax_inverseMod(static_cast<unsigned long long>(modulus % m), m);
                for (size_t j = blocks; j-- > 0;) {
                    // values[j] becomes the number modulo modulus * m that is power modulo m.
                    unsigned long long have = static_cast<unsigned long long>(values[j] % m);
                    unsigned long long lift = __quorlax_mulMod((power + m - have) % m, inverse, m);
                    values[j] += modulus * lift;
                    power = __quorlax_mulMod(power, step[i - start], m);
                }
                modulus *= m;
            }
            coefficients = __quorlax_treeAttack(values);
        }
        std::string nextX, nextY;
        nextX.reserve(coefficients.size() * x.size());
        nextY.reserve(coefficients.size() * x.size());
        for (int c : coefficients) {
            nextX += c > 0 ? y : x;
            nextY += c < 0 ? y : x;
        }
        x.swap(nextX);
        y.swap(nextY);
        start = end;
    }
    if (x.size() > static_cast<size_t>(length))
        __quorlax_fail("hashCollision: length must be at least " + std::to_string(x.size()) + " for these pairs, but " +
                       std::to_string(length) + " found");
    std::string head(static_cast<size_t>(length) - x.size(), alphabet[0]);
    for (char& c : head) c = alphabet[static_cast<size_t>(rnd.next(static_cast<unsigned long long>(alphabet.size())))];
    return {head + x, head + y};
}

/// hashCollision for pairs given as std::pair values {base, modulus}.
template <typename B, typename M>
std::pair<std::string, std::string> hashCollision(long long length, const std::string& alphabet,
                                                  const std::vector<std::pair<B, M>>& pairs) {
    std::vector<HashParameters> converted;
    for (const auto& p : pairs)
        converted.push_back({static_cast<unsigned long long>(p.first), static_cast<unsigned long long>(p.second)});
    return hashCollision(length, alphabet, converted);
}
