#pragma once
// The seeded pseudo-random source of generators.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "code_generation.h"
#include "quit.h"

/// The type a draw over [from, to] returns: the two bounds' common type after promotion.
template <typename T, typename U>
using __quorlax_range_type = decltype(std::declval<T>() + std::declval<U>());

/// Whether an integer is below zero, without a comparison that is always false for unsigned types.
template <typename T>
constexpr bool __quorlax_negative(T value) {
    return std::is_signed<T>::value && value < T(0);
}

/// The largest double below a finite x (exact: one step of the bit pattern).
inline double __quorlax_before(double x) {
    if (x == 0) return -4.9406564584124654e-324;
    unsigned long long bits;
    std::memcpy(&bits, &x, sizeof bits);
    bits = x > 0 ? bits - 1 : bits + 1;
    std::memcpy(&x, &bits, sizeof bits);
    return x;
}

template <typename T, typename U>
using __quorlax_if_integers =
    typename std::enable_if<std::is_integral<T>::value && std::is_integral<U>::value, int>::type;

/// A 48-bit linear congruential source; draws depend only on the seed and their order.
class random_t {
public:
    unsigned long long seed;
    static const unsigned long long multiplier = 0x5DEECE66DULL;
    static const unsigned long long addend = 0xBULL;
    static const unsigned long long mask = (1ULL << 48) - 1;
    static const int lim = 25;
    /// The generator version registerGen chose; -1 before. Defined with the
    /// process-wide objects.
    static int version;

    random_t() : seed(3905348978240129619ULL) {}

    // Every draw below is built on next(int n) and on two private helpers,
    // nextWord (64 bits from two steps) and nextBelow (a uniform value in
    // [0, n) that defers to next(int n) whenever n fits it). The order of
    // draws of each operation is part of the generated tests: see
    // docs/generators.md before changing anything here.

    /// A uniform value in [0, n); fails for n <= 0.
    int next(int n) {
        if (n <= 0) __quorlax_fail("random_t::next(int n): n must be positive");
        // Exactly one step for a power of two (1 included): the high bits are the best ones.
        if ((n & (n - 1)) == 0) return static_cast<int>((nextBits(31) * static_cast<long long>(n)) >> 31);
        const long long limit = 2147483647LL - 2147483647LL % n;
        long long bits;
        do {
            bits = nextBits(31);
        } while (bits >= limit);
        return static_cast<int>(bits % n);
    }

    /// A uniform value in [0, n); fails for n <= 0. Equals next(int n) for n that fit an int.
    long long next(long long n) {
        if (n <= 0) __quorlax_fail("random_t::next(long long n): n must be positive");
        return static_cast<long long>(nextBelow(static_cast<unsigned long long>(n)));
    }
    /// A uniform value in [0, n); fails for n = 0.
    unsigned long long next(unsigned long long n) {
        if (n == 0) __quorlax_fail("random_t::next(unsigned long long n): n must be positive");
        return nextBelow(n);
    }
    /// next(n) for the other integer types: through int, long long or unsigned long long.
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    T next(T n) {
        if (std::is_signed<T>::value && sizeof(T) <= sizeof(int)) return static_cast<T>(next(static_cast<int>(n)));
        if (std::is_signed<T>::value) return static_cast<T>(next(static_cast<long long>(n)));
        return static_cast<T>(next(static_cast<unsigned long long>(n)));
    }
    /// A uniform value in [from, to], both included, in the bounds' common type.
    template <typename T, typename U, __quorlax_if_integers<T, U> = 0>
    __quorlax_range_type<T, U> next(T from, U to) {
        using R = __quorlax_range_type<T, U>;
        R a = static_cast<R>(from), b = static_cast<R>(to);
        if (b < a)
            __quorlax_fail("random_t::next(from, to): from " + std::to_string(a) + " is greater than to " +
                           std::to_string(b));
        unsigned long long offset =
            nextBelow(static_cast<unsigned long long>(b) - static_cast<unsigned long long>(a) + 1);
        return static_cast<R>(static_cast<unsigned long long>(a) + offset);
    }

    /// A uniform value in [0, 1) with 53 random bits.
    double next() {
        unsigned long long high = static_cast<unsigned long long>(nextBits(26));
        unsigned long long low = static_cast<unsigned long long>(nextBits(27));
        return static_cast<double>((high << 27) | low) * UNIT;
    }
    /// A uniform value in [0, n); fails unless n is positive and finite.
    double next(double n) {
        if (!(n > 0) || !(n <= 1.7976931348623157e308))
            __quorlax_fail("random_t::next(double n): n must be positive and finite, but " + std::to_string(n) +
                           " found");
        return scaled(next(), n);
    }
    /// A uniform value in [from, to); fails unless from < to, both finite.
    double next(double from, double to) {
        checkRealRange(from, to, "random_t::next(double from, double to)");
        return shifted(next(), from, to);
    }

    /// Weighted draws over [0, n): for type > 0 the maximum of type + 1 draws,
    /// for type < 0 the minimum of -type + 1, for 0 a plain next(n).
    int wnext(int n, int type) {
        if (n <= 0) __quorlax_fail("random_t::wnext(n, type): n must be positive");
        if (type == 0) return next(n);
        return static_cast<int>(gridScale(weightedGridIndex(type), static_cast<unsigned long long>(n)));
    }
    long long wnext(long long n, int type) {
        if (n <= 0) __quorlax_fail("random_t::wnext(n, type): n must be positive");
        if (type == 0) return next(n);
        return static_cast<long long>(gridScale(weightedGridIndex(type), static_cast<unsigned long long>(n)));
    }
    unsigned long long wnext(unsigned long long n, int type) {
        if (n == 0) __quorlax_fail("random_t::wnext(n, type): n must be positive");
        if (type == 0) return next(n);
        return gridScale(weightedGridIndex(type), n);
    }
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    T wnext(T n, int type) {
        if (std::is_signed<T>::value && sizeof(T) <= sizeof(int))
            return static_cast<T>(wnext(static_cast<int>(n), type));
        if (std::is_signed<T>::value) return static_cast<T>(wnext(static_cast<long long>(n), type));
        return static_cast<T>(wnext(static_cast<unsigned long long>(n), type));
    }
    double wnext(double n, int type) {
        if (!(n > 0) || !(n <= 1.7976931348623157e308))
            __quorlax_fail("random_t::wnext(double n, type): n must be positive and finite, but " + std::to_string(n) +
                           " found");
        if (type == 0) return next(n);
        return scaled(static_cast<double>(weightedGridIndex(type)) * UNIT, n);
    }
    /// Weighted draws over [from, to], both included (for double: [from, to)).
    template <typename T, typename U, __quorlax_if_integers<T, U> = 0>
    __quorlax_range_type<T, U> wnext(T from, U to, int type) {
        using R = __quorlax_range_type<T, U>;
        R a = static_cast<R>(from), b = static_cast<R>(to);
        if (b < a)
            __quorlax_fail("random_t::wnext(from, to, type): from " + std::to_string(a) + " is greater than to " +
                           std::to_string(b));
        if (type == 0) return next(a, b);
        unsigned long long width = static_cast<unsigned long long>(b) - static_cast<unsigned long long>(a) + 1;
        return static_cast<R>(static_cast<unsigned long long>(a) + gridScale(weightedGridIndex(type), width));
    }
    double wnext(double from, double to, int type) {
        checkRealRange(from, to, "random_t::wnext(double from, double to, type)");
        if (type == 0) return next(from, to);
        return shifted(static_cast<double>(weightedGridIndex(type)) * UNIT, from, to);
    }

    /// A uniform element of a container; fails when it is empty.
    template <typename C>
    auto any(const C& container) -> typename std::decay<decltype(*std::begin(container))>::type {
        auto first = std::begin(container);
        auto size = std::distance(first, std::end(container));
        if (size <= 0) __quorlax_fail("random_t::any(container): the container is empty");
        std::advance(first, static_cast<long long>(nextBelow(static_cast<unsigned long long>(size))));
        return *first;
    }
    /// A uniform element of [first, last); fails when the range is empty.
    template <typename It>
    typename std::iterator_traits<It>::value_type any(It first, It last) {
        auto size = std::distance(first, last);
        if (size <= 0) __quorlax_fail("random_t::any(first, last): the range is empty");
        std::advance(first, static_cast<long long>(nextBelow(static_cast<unsigned long long>(size))));
        return *first;
    }

    /// A uniform permutation of [first, last) in place (Fisher-Yates, positions 1, 2, ... in turn).
    template <typename It>
    void shuffle(It first, It last) {
        auto size = last - first;
        for (decltype(size) i = 1; i < size; ++i) {
            auto j = static_cast<decltype(size)>(nextBelow(static_cast<unsigned long long>(i) + 1));
            if (j != i) std::iter_swap(first + i, first + j);
        }
    }

    /// The values first, first + 1, ..., first + n - 1 in uniformly random order.
    template <typename T, typename E, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    std::vector<E> perm(T n, E first) {
        if (__quorlax_negative(n))
            __quorlax_fail("random_t::perm(n, first): n must not be negative, but " + std::to_string(n) + " found");
        std::vector<E> values(static_cast<size_t>(n));
        for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<E>(first + static_cast<E>(i));
        shuffle(values.begin(), values.end());
        return values;
    }
    /// A uniformly random permutation of 0, 1, ..., n - 1.
    template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    std::vector<T> perm(T n) {
        return perm(n, T(0));
    }

    /// size distinct values of [from, to], uniform over the ordered selections.
    template <typename S, typename T, typename U, __quorlax_if_integers<T, U> = 0>
    std::vector<__quorlax_range_type<T, U>> distinct(S size, T from, U to) {
        using R = __quorlax_range_type<T, U>;
        R a = static_cast<R>(from), b = static_cast<R>(to);
        if (__quorlax_negative(size))
            __quorlax_fail("random_t::distinct(size, from, to): size must not be negative, but " +
                           std::to_string(size) + " found");
        if (b < a)
            __quorlax_fail("random_t::distinct(size, from, to): from " + std::to_string(a) + " is greater than to " +
                           std::to_string(b));
        // 0 stands for the full 2^64 values.
        unsigned long long width = static_cast<unsigned long long>(b) - static_cast<unsigned long long>(a) + 1;
        unsigned long long count = static_cast<unsigned long long>(size);
        if (width != 0 && count > width)
            __quorlax_fail("random_t::distinct(size, from, to): cannot take " + std::to_string(count) +
                           " distinct values from a range of " + std::to_string(width));
        std::vector<unsigned long long> offsets = distinctOffsets(count, width);
        std::vector<R> values(offsets.size());
        for (size_t i = 0; i < offsets.size(); ++i)
            values[i] = static_cast<R>(static_cast<unsigned long long>(a) + offsets[i]);
        return values;
    }

    /// size values of at least minPart adding up to sum, uniform over such sequences.
    template <typename S, typename T, typename M,
              typename std::enable_if<std::is_integral<T>::value && std::is_integral<M>::value, int>::type = 0>
    std::vector<T> partition(S size, T sum, M minPart) {
        if (__quorlax_negative(size))
            __quorlax_fail("random_t::partition(size, sum, minPart): size must not be negative, but " +
                           std::to_string(size) + " found");
        if (size == 0) {
            if (sum != 0)
                __quorlax_fail("random_t::partition(size, sum, minPart): no parts cannot add up to " +
                               std::to_string(sum));
            return {};
        }
        __extension__ typedef __int128 wide;
        wide floor, free;
        if (__builtin_mul_overflow(static_cast<wide>(size), static_cast<wide>(minPart), &floor) ||
            __builtin_sub_overflow(static_cast<wide>(sum), floor, &free) || free < 0 ||
            free + static_cast<wide>(size) - 1 > static_cast<wide>(~0ULL))
            __quorlax_fail("random_t::partition(size, sum, minPart): " + std::to_string(size) + " parts of at least " +
                           std::to_string(minPart) + " cannot add up to " + std::to_string(sum));
        std::vector<T> parts(static_cast<size_t>(size));
        if (parts.size() == 1) {
            parts[0] = sum;
            return parts;
        }
        // Stars and bars: free units and size - 1 bars in free + size - 1 places.
        unsigned long long places = static_cast<unsigned long long>(free + static_cast<wide>(size) - 1);
        std::vector<unsigned long long> bars = distinctOffsets(parts.size() - 1, places);
        std::sort(bars.begin(), bars.end());
        unsigned long long previous = 0;
        for (size_t i = 0; i <= bars.size(); ++i) {
            unsigned long long end = i < bars.size() ? bars[i] : places;
            parts[i] = static_cast<T>(static_cast<wide>(minPart) + static_cast<wide>(end - previous));
            previous = end + 1;
        }
        return parts;
    }
    /// partition(size, sum, 1).
    template <typename S, typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
    std::vector<T> partition(S size, T sum) {
        return partition(size, sum, 1);
    }

private:
    static constexpr double UNIT = 1.0 / 9007199254740992.0;  // 2^-53
    static constexpr unsigned long long GRID = 1ULL << 53;

    /// 64 bits: the top 32 bits of two steps, the first one high.
    unsigned long long nextWord() {
        unsigned long long high = static_cast<unsigned long long>(nextBits(32));
        return (high << 32) | static_cast<unsigned long long>(nextBits(32));
    }

    /// A uniform value in [0, n), 0 standing for 2^64: next(int n) when n fits an int, else
    /// the top bits of nextWord, as many as n - 1 has, drawn again while not below n.
    unsigned long long nextBelow(unsigned long long n) {
        if (n == 0) return nextWord();
        if (n <= 2147483647ULL) return static_cast<unsigned long long>(next(static_cast<int>(n)));
        int shift = __builtin_clzll(n - 1);
        unsigned long long value;
        do {
            value = nextWord() >> shift;
        } while (value >= n);
        return value;
    }

    /// unit in [0, 1) times n, kept below n.
    static double scaled(double unit, double n) {
        double value = unit * n;
        return value < n ? value : __quorlax_before(n);
    }
    static void checkRealRange(double from, double to, const char* what) {
        if (!(from < to) || !(from >= -1.7976931348623157e308) || !(to <= 1.7976931348623157e308))
            __quorlax_fail(std::string(what) + ": from must be less than to, both finite, but [" +
                           std::to_string(from) + ", " + std::to_string(to) + ") found");
    }
    /// from + unit * (to - from), kept in [from, to); halved when the width overflows. The
    /// product goes through a volatile so that no compiler fuses it with the sum into one
    /// multiply-add, whose single rounding would give other bits on some machines.
    static double shifted(double unit, double from, double to) {
        double width = to - from;
        bool halved = !(width <= 1.7976931348623157e308);
        if (halved) width = to / 2 - from / 2;
        volatile double product = unit * width;
        double value = halved ? 2 * (from / 2 + product) : from + product;
        if (value < from) value = from;
        return value < to ? value : __quorlax_before(to);
    }

    /// x^k by squaring: correctly rounded products only, so the same bits everywhere,
    /// and non-decreasing in x because each rounded product is.
    static double power(double x, unsigned long long k) {
        double result = 1;
        while (k != 0) {
            if (k & 1) result *= x;
            k >>= 1;
            if (k != 0) x *= x;
        }
        return result;
    }

    /// A point i of the grid 0, 1, ..., 2^53 - 1 (standing for i / 2^53) distributed as the
    /// maximum of k = |type| + 1 uniform grid draws for type > 0, the minimum for type < 0:
    /// one 53-bit draw u, then the largest i with power(i / 2^53, k) <= u / 2^53, found by
    /// binary search (the inverse of the maximum's distribution x^k).
    unsigned long long weightedGridIndex(int type) {
        unsigned long long k = static_cast<unsigned long long>(type > 0 ? type : -static_cast<long long>(type)) + 1;
        double u = next();
        unsigned long long low = 0, high = GRID;  // power(low) <= u < power(high)
        while (high - low > 1) {
            unsigned long long middle = low + (high - low) / 2;
            if (power(static_cast<double>(middle) * UNIT, k) <= u)
                low = middle;
            else
                high = middle;
        }
        return type > 0 ? low : GRID - 1 - low;
    }

    /// floor(i * n / 2^53) for a grid point i, 0 standing for n = 2^64.
    static unsigned long long gridScale(unsigned long long i, unsigned long long n) {
        if (n == 0) return i << 11;
        __extension__ typedef unsigned __int128 wide;
        return static_cast<unsigned long long>((static_cast<wide>(i) * n) >> 53);
    }

    /// count distinct offsets of [0, width) (0 standing for 2^64) in random order. A dense
    /// request shuffles the first count places of the whole range partially; a sparse one
    /// draws offsets until count different ones are seen, in the order first seen.
    __QUORLAX_WHEN_CALLED
    std::vector<unsigned long long> distinctOffsets(unsigned long long count, unsigned long long width) {
        std::vector<unsigned long long> result;
        if (count == 0) return result;
        if (width != 0 && width / 2 <= count) {
            result.resize(static_cast<size_t>(width));
            for (size_t i = 0; i < result.size(); ++i) result[i] = i;
            for (size_t i = 0; i < count; ++i) std::swap(result[i], result[i + nextBelow(width - i)]);
            result.resize(static_cast<size_t>(count));
            return result;
        }
        result.reserve(static_cast<size_t>(count));
        size_t capacity = 16;
        while (capacity < 2 * count) capacity *= 2;
        // Open addressing; the slot holds offset + 1, 0 meaning empty (offset 2^64 - 1 is kept aside).
        std::vector<unsigned long long> slots(capacity, 0);
        bool sawLast = false;
        int shift = 64 - __builtin_ctzll(capacity);
        while (result.size() < count) {
            unsigned long long offset = nextBelow(width);
            bool fresh;
            if (offset == ~0ULL) {
                fresh = !sawLast;
                sawLast = true;
            } else {
                size_t slot = static_cast<size_t>((offset * 0x9E3779B97F4A7C15ULL) >> shift);
                while (slots[slot] != 0 && slots[slot] != offset + 1) slot = (slot + 1) & (capacity - 1);
                fresh = slots[slot] == 0;
                slots[slot] = offset + 1;
            }
            if (fresh) result.push_back(offset);
        }
        return result;
    }

    /// One step of the source; the top `bits` (at most 48) of the new 48-bit state.
    long long nextBits(int bits) {
        seed = (seed * multiplier + addend) & mask;
        return static_cast<long long>(seed >> (48 - bits));
    }
};
