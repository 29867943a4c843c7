#pragma once
// Point sets with integer coordinates in the box [-maxCoordinate, maxCoordinate]^2,
// built so that their promise (no three collinear, strict convexity, simplicity, one
// circle) holds exactly, with orientations computed in 128 bits. The convex polygons are
// skewed as far as the box allows, so that consecutive edges are long and nearly
// parallel: an orientation computed in double precision gets them wrong.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "number_theory.h"

/// A point of the integer plane.
struct LatticePoint {
    long long x;
    long long y;
};

__extension__ typedef __int128 __quorlax_i128;

/// The sign of the cross product (b - a) x (c - a), exact: 1 for a left turn, -1 for a right one.
__QUORLAX_WHEN_CALLED inline int orientation(const LatticePoint& a, const LatticePoint& b, const LatticePoint& c) {
    __quorlax_i128 cross =
        static_cast<__quorlax_i128>(b.x - a.x) * (c.y - a.y) - static_cast<__quorlax_i128>(b.y - a.y) * (c.x - a.x);
    return cross > 0 ? 1 : (cross < 0 ? -1 : 0);
}

__QUORLAX_WHEN_CALLED inline void __quorlax_checkBox(const char* what, long long n, long long maxCoordinate) {
    if (n < 0) __quorlax_fail(std::string(what) + ": n must not be negative, but " + std::to_string(n) + " found");
    if (maxCoordinate < 0 || maxCoordinate > (1LL << 62))
        __quorlax_fail(std::string(what) + ": maxCoordinate must be in [0, 2^62], but " +
                       std::to_string(maxCoordinate) + " found");
}

/// n distinct points, no three on a line: the points (x, a x^2 + b x + c mod p) of a
/// parabola over the integers modulo p, the largest prime at most 2 maxCoordinate + 1 (a
/// line meets it in at most two points there, so also in the plane). Draws: the x values
/// rnd.distinct(n, 0, p - 1), then a = rnd.next(1, p - 1), b and c = rnd.next(0, p - 1),
/// then rnd.next(2) three times: swap x and y, mirror x, mirror y. Both coordinates are
/// then shifted by -(p - 1) / 2. Fails when n > p.
__QUORLAX_WHEN_CALLED inline std::vector<LatticePoint> pointsInGeneralPosition(long long n, long long maxCoordinate) {
    __quorlax_checkBox("pointsInGeneralPosition", n, maxCoordinate);
    std::vector<LatticePoint> points;
    if (n == 0) return points;
    unsigned long long width = 2 * static_cast<unsigned long long>(maxCoordinate) + 1;
    unsigned long long p = width >= 2 ? __quorlax_previousPrime(width) : 1;
    if (static_cast<unsigned long long>(n) > p) {
        unsigned long long q = nextPrime(static_cast<unsigned long long>(n));
        __quorlax_fail("pointsInGeneralPosition: " + std::to_string(n) + " points do not fit [-" +
                       std::to_string(maxCoordinate) + ", " + std::to_string(maxCoordinate) +
                       "]: maxCoordinate must be at least " + std::to_string(q / 2));
    }
    if (p == 1) return {{0, 0}};
    std::vector<unsigned long long> xs = rnd.distinct(n, 0ULL, p - 1);
    unsigned long long a = rnd.next(1ULL, p - 1), b = rnd.next(0ULL, p - 1), c = rnd.next(0ULL, p - 1);
    int swap = rnd.next(2), mirrorX = rnd.next(2), mirrorY = rnd.next(2);
    long long shift = static_cast<long long>((p - 1) / 2);
    points.reserve(xs.size());
    for (unsigned long long x : xs) {
        unsigned long long y = (__quorlax_mulMod(__quorlax_mulMod(a, x, p), x, p) + __quorlax_mulMod(b, x, p)) % p;
        y = (y + c) % p;
        LatticePoint point{static_cast<long long>(x) - shift, static_cast<long long>(y) - shift};
        if (swap) std::swap(point.x, point.y);
        if (mirrorX) point.x = -point.x;
        if (mirrorY) point.y = -point.y;
        points.push_back(point);
    }
    return points;
}

/// The n vertices of a strictly convex polygon, counter-clockwise. The edges are the
/// ceil(n / 2) primitive directions (a, b) of the upper half-plane taken by rings
/// max(|a|, b) = 1, 2, ... (each ring by angle), then their opposites: a centrally
/// symmetric polygon, whose shape has no draws. For odd n the edges i and i + 1 (i =
/// rnd.next(n + 1)) become one. Then two shears, which keep every cross product, so that
/// consecutive edges stay as nearly parallel as the small polygon's while they grow as long
/// as the box allows: x += s y, s = rnd.next over the widest range around 0 that keeps the
/// x extent within maxCoordinate, then y += t x, t drawn over the nonzero values of the
/// widest range that keeps the y extent within 2 maxCoordinate (rnd.next(from, to - 1),
/// plus one from 0 on; t = 0 when the range is only 0). Last, the first vertex
/// rnd.next(n), and the shift rnd.next over the room left on x, then on y.
__QUORLAX_WHEN_CALLED inline std::vector<LatticePoint> convexPolygon(long long n, long long maxCoordinate) {
    __quorlax_checkBox("convexPolygon", n, maxCoordinate);
    if (n < 3) __quorlax_fail("convexPolygon: n must be at least 3, but " + std::to_string(n) + " found");
    if (n > 100000000) __quorlax_fail("convexPolygon: n must be at most 10^8, but " + std::to_string(n) + " found");
    long long half = (n + 1) / 2;
    std::vector<LatticePoint> directions;
    directions.reserve(static_cast<size_t>(half));
    for (long long r = 1; static_cast<long long>(directions.size()) < half; ++r) {
        std::vector<LatticePoint> ring;
        for (long long a = -r; a <= r; ++a)
            if (__quorlax_gcd(static_cast<unsigned long long>(a < 0 ? -a : a), static_cast<unsigned long long>(r)) == 1)
                ring.push_back({a, r});
        for (long long b = 0; b < r; ++b)
            if (__quorlax_gcd(static_cast<unsigned long long>(r), static_cast<unsigned long long>(b)) == 1) {
                ring.push_back({r, b});
                if (b > 0) ring.push_back({-r, b});
            }
        const LatticePoint origin{0, 0};
        std::sort(ring.begin(), ring.end(),
                  [&](const LatticePoint& u, const LatticePoint& v) { return orientation(origin, u, v) > 0; });
        for (const LatticePoint& d : ring) {
            if (static_cast<long long>(directions.size()) == half) break;
            directions.push_back(d);
        }
    }
    const LatticePoint origin{0, 0};
    std::sort(directions.begin(), directions.end(),
              [&](const LatticePoint& u, const LatticePoint& v) { return orientation(origin, u, v) > 0; });
    std::vector<LatticePoint> edges(directions);
    for (const LatticePoint& d : directions) edges.push_back({-d.x, -d.y});
    long long width = 0, height = 0;
    for (const LatticePoint& d : directions) {
        width += d.x < 0 ? -d.x : d.x;
        height += d.y;
    }
    if (width > 2 * maxCoordinate || height > 2 * maxCoordinate)
        __quorlax_fail("convexPolygon: " + std::to_string(n) + " vertices do not fit [-" +
                       std::to_string(maxCoordinate) + ", " + std::to_string(maxCoordinate) +
                       "]: maxCoordinate must be at least " + std::to_string((std::max(width, height) + 1) / 2));
    if (n % 2 == 1) {
        size_t i = static_cast<size_t>(rnd.next(n + 1));
        size_t j = (i + 1) % edges.size();
        edges[i] = {edges[i].x + edges[j].x, edges[i].y + edges[j].y};
        edges.erase(edges.begin() + static_cast<long long>(j));
    }
    std::vector<LatticePoint> vertices;
    vertices.reserve(edges.size());
    LatticePoint at{0, 0};
    for (const LatticePoint& e : edges) {
        vertices.push_back(at);
        at = {at.x + e.x, at.y + e.y};
    }
    // The extent of u * x + v * y over the vertices, exactly.
    auto extent = [&](__quorlax_i128 u, __quorlax_i128 v) {
        __quorlax_i128 low = 0, high = 0;
        for (size_t k = 0; k < vertices.size(); ++k) {
            __quorlax_i128 value = u * vertices[k].x + v * vertices[k].y;
            if (k == 0 || value < low) low = value;
            if (k == 0 || value > high) high = value;
        }
        return high - low;
    };
    // The widest [from, to] around 0 of shears that keep the extent within room.
    auto shearRange = [&](bool onX, __quorlax_i128 room, long long& from, long long& to) {
        auto fits = [&](long long s) { return onX ? extent(1, s) <= room : extent(s, 1) <= room; };
        long long bound = 2 * maxCoordinate + 1;
        for (int side = 0; side < 2; ++side) {
            long long sign = side == 0 ? 1 : -1, good = 0, bad = bound;
            if (fits(sign * bad)) good = bad;
            while (bad - good > 1) {
                long long middle = good + (bad - good) / 2;
                if (fits(sign * middle))
                    good = middle;
                else
                    bad = middle;
            }
            (side == 0 ? to : from) = sign * good;
        }
    };
    long long from = 0, to = 0;
    shearRange(true, maxCoordinate, from, to);
    long long s = rnd.next(from, to);
    for (LatticePoint& v : vertices) v.x += s * v.y;
    shearRange(false, 2 * static_cast<__quorlax_i128>(maxCoordinate), from, to);
    long long t = 0;
    if (from < to) {
        t = rnd.next(from, to - 1);
        if (t >= 0) ++t;
    }
    for (LatticePoint& v : vertices) v.y += t * v.x;
    long long first = rnd.next(static_cast<long long>(vertices.size()));
    std::rotate(vertices.begin(), vertices.begin() + first, vertices.end());
    long long minX = vertices[0].x, maxX = vertices[0].x, minY = vertices[0].y, maxY = vertices[0].y;
    for (const LatticePoint& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    long long dx = rnd.next(-maxCoordinate - minX, maxCoordinate - maxX);
    long long dy = rnd.next(-maxCoordinate - minY, maxCoordinate - maxY);
    for (LatticePoint& v : vertices) v = {v.x + dx, v.y + dy};
    return vertices;
}

/// The vertices of a simple polygon on pointsInGeneralPosition(n, maxCoordinate), counter-
/// clockwise: the lowest point in (x, y) order, the points below the line from it to the
/// highest one in increasing order, the highest, then those above in decreasing order. No
/// draws but those of the points. n >= 3.
__QUORLAX_WHEN_CALLED inline std::vector<LatticePoint> simplePolygon(long long n, long long maxCoordinate) {
    __quorlax_checkBox("simplePolygon", n, maxCoordinate);
    if (n < 3) __quorlax_fail("simplePolygon: n must be at least 3, but " + std::to_string(n) + " found");
    std::vector<LatticePoint> points = pointsInGeneralPosition(n, maxCoordinate);
    auto less = [](const LatticePoint& a, const LatticePoint& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; };
    std::sort(points.begin(), points.end(), less);
    const LatticePoint low = points.front(), high = points.back();
    std::vector<LatticePoint> polygon{low}, above;
    for (size_t i = 1; i + 1 < points.size(); ++i) {
        if (orientation(low, high, points[i]) < 0)
            polygon.push_back(points[i]);
        else
            above.push_back(points[i]);
    }
    polygon.push_back(high);
    polygon.insert(polygon.end(), above.rbegin(), above.rend());
    return polygon;
}

/// n distinct points on one line: a direction (dx, dy) with dx = rnd.next(0, L) and dy =
/// rnd.next(-L, L), L = 2 maxCoordinate / (n - 1), drawn again while both are 0, then divided
/// by their greatest common divisor; the steps rnd.distinct(n, 0, T), T the most steps the
/// box holds; the start x = rnd.next over the room left, then y the same. Fails when n >
/// 2 maxCoordinate + 1.
__QUORLAX_WHEN_CALLED inline std::vector<LatticePoint> pointsOnLine(long long n, long long maxCoordinate) {
    __quorlax_checkBox("pointsOnLine", n, maxCoordinate);
    std::vector<LatticePoint> points;
    if (n == 0) return points;
    if (n > 2 * maxCoordinate + 1)
        __quorlax_fail("pointsOnLine: " + std::to_string(n) + " points do not fit [-" + std::to_string(maxCoordinate) +
                       ", " + std::to_string(maxCoordinate) + "]: maxCoordinate must be at least " +
                       std::to_string(n / 2));
    if (n == 1) {
        long long x = rnd.next(-maxCoordinate, maxCoordinate);
        long long y = rnd.next(-maxCoordinate, maxCoordinate);
        return {{x, y}};
    }
    long long limit = 2 * maxCoordinate / (n - 1), dx, dy;
    do {
        dx = rnd.next(0LL, limit);
        dy = rnd.next(-limit, limit);
    } while (dx == 0 && dy == 0);
    long long g = static_cast<long long>(
        __quorlax_gcd(static_cast<unsigned long long>(dx), static_cast<unsigned long long>(dy < 0 ? -dy : dy)));
    dx /= g;
    dy /= g;
    long long longest = std::max(dx, dy < 0 ? -dy : dy);
    long long steps = 2 * maxCoordinate / longest;
    std::vector<long long> t = rnd.distinct(n, 0LL, steps);
    // x0 + t dx in the box for t in [0, steps]; y0 + t dy the same, dy of either sign.
    long long x0 = rnd.next(-maxCoordinate, maxCoordinate - steps * dx);
    long long y0 = dy >= 0 ? rnd.next(-maxCoordinate, maxCoordinate - steps * dy)
                           : rnd.next(-maxCoordinate - steps * dy, maxCoordinate);
    points.reserve(t.size());
    for (long long k : t) points.push_back({x0 + k * dx, y0 + k * dy});
    return points;
}

// The smallest R <= limit, a product of primes 1 mod 4, whose circle x^2 + y^2 = R^2 has
// at least n lattice points (4 prod (2 e + 1)), with those primes' exponents; 0 if none.
// The smallest R puts nonincreasing exponents on the smallest primes, so only those are tried.
__QUORLAX_WHEN_CALLED inline unsigned long long __quorlax_circleRadius(
    long long n, unsigned long long limit, std::vector<std::pair<unsigned long long, int>>& factors) {
    std::vector<unsigned long long> primes;
    for (unsigned long long p = 5; primes.size() < 20; p += 4)
        if (isPrime(p)) primes.push_back(p);
    unsigned long long best = 0;
    std::vector<int> exponents, bestExponents;
    struct Search {
        const std::vector<unsigned long long>& primes;
        long long n;
        unsigned long long limit;
        unsigned long long& best;
        std::vector<int>& exponents;
        std::vector<int>& bestExponents;
        void run(size_t i, unsigned long long r, long long count, int maxExponent) {
            if (count >= n) {
                if (r <= limit && (best == 0 || r < best)) {
                    best = r;
                    bestExponents = exponents;
                }
                return;
            }
            if (i == primes.size()) return;
            unsigned long long power = r;
            for (int e = 1; e <= maxExponent; ++e) {
                if (power > limit / primes[i]) break;
                power *= primes[i];
                exponents.push_back(e);
                run(i + 1, power, count * (2 * e + 1), e);
                exponents.pop_back();
            }
        }
    };
    Search{primes, n, limit, best, exponents, bestExponents}.run(0, 1, 4, 62);
    factors.clear();
    for (size_t i = 0; i < bestExponents.size(); ++i) factors.push_back({primes[i], bestExponents[i]});
    return best;
}

/// n distinct points on one circle, counter-clockwise from the direction of the positive x
/// axis: R the smallest product of primes 1 mod 4 whose circle x^2 + y^2 = R^2 has at least n
/// lattice points, all of them found as products of Gaussian integers (p = a^2 + b^2); then
/// the draws: the scale k = rnd.next(1, maxCoordinate / R), the points rnd.distinct(n, 0,
/// count - 1) of the circle's points in angle order, the centre x = rnd.next over the room
/// kR leaves, then y the same. Fails when no R <= maxCoordinate has n points.
__QUORLAX_WHEN_CALLED inline std::vector<LatticePoint> pointsOnCircle(long long n, long long maxCoordinate) {
    __quorlax_checkBox("pointsOnCircle", n, maxCoordinate);
    std::vector<LatticePoint> points;
    if (n == 0) return points;
    std::vector<std::pair<unsigned long long, int>> factors;
    unsigned long long radius = __quorlax_circleRadius(n, static_cast<unsigned long long>(maxCoordinate), factors);
    if (radius == 0) {
        unsigned long long needed = __quorlax_circleRadius(n, 1ULL << 62, factors);
        __quorlax_fail("pointsOnCircle: " + std::to_string(n) + " points do not fit [-" +
                       std::to_string(maxCoordinate) + ", " + std::to_string(maxCoordinate) + "]: " +
                       (needed == 0 ? std::string("no circle up to 2^62 has that many lattice points")
                                    : "maxCoordinate must be at least " + std::to_string(needed)));
    }
    // Every z with |z|^2 = R^2 is a unit times, for each p^e of R with p = pi conj(pi), a
    // choice of pi^j conj(pi)^(2e - j): unique factorisation makes them all distinct.
    std::vector<LatticePoint> circle{{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    auto times = [](const LatticePoint& u, const LatticePoint& v) {
        return LatticePoint{
            static_cast<long long>(static_cast<__quorlax_i128>(u.x) * v.x - static_cast<__quorlax_i128>(u.y) * v.y),
            static_cast<long long>(static_cast<__quorlax_i128>(u.x) * v.y + static_cast<__quorlax_i128>(u.y) * v.x)};
    };
    for (const std::pair<unsigned long long, int>& f : factors) {
        long long p = static_cast<long long>(f.first), a = 1, b = 1;
        while (a * a + b * b != p) {
            if (a * a + b * b < p) {
                ++b;
            } else {
                ++a;
                b = 1;
            }
        }
        const LatticePoint pi{a, b}, conjugate{a, -b};
        std::vector<LatticePoint> choices;
        for (int j = 0; j <= 2 * f.second; ++j) {
            LatticePoint z{1, 0};
            for (int k = 0; k < 2 * f.second; ++k) z = times(z, k < j ? pi : conjugate);
            choices.push_back(z);
        }
        std::vector<LatticePoint> next;
        next.reserve(circle.size() * choices.size());
        for (const LatticePoint& u : circle)
            for (const LatticePoint& c : choices) next.push_back(times(u, c));
        circle.swap(next);
    }
    auto upper = [](const LatticePoint& p) { return p.y > 0 || (p.y == 0 && p.x > 0); };
    const LatticePoint origin{0, 0};
    std::sort(circle.begin(), circle.end(), [&](const LatticePoint& u, const LatticePoint& v) {
        if (upper(u) != upper(v)) return upper(u);
        return orientation(origin, u, v) > 0;
    });
    long long scale = rnd.next(1LL, maxCoordinate / static_cast<long long>(radius));
    std::vector<long long> picked = rnd.distinct(n, 0LL, static_cast<long long>(circle.size()) - 1);
    std::sort(picked.begin(), picked.end());
    long long room = maxCoordinate - scale * static_cast<long long>(radius);
    long long cx = rnd.next(-room, room), cy = rnd.next(-room, room);
    points.reserve(picked.size());
    for (long long i : picked) points.push_back({cx + scale * circle[i].x, cy + scale * circle[i].y});
    return points;
}
