// Point sets: in the box, distinct, and with their promise checked exactly here (no
// three collinear, strict convexity counter-clockwise, a simple boundary, one line, one
// circle), and the convex polygons skewed enough that an orientation in double precision
// fails, the concyclic points enough that an in-circle test in double does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace {

// Coordinates reach 10^18 here, so differences reach 2 * 10^18, which fits 64 bits, but their
// products reach 4 * 10^36, which does not.
__extension__ typedef __int128 wide;

// Twice the signed area of the triangle: positive when c lies to the left of the way from a to b,
// 0 when the three are on one line. One factor is widened before each product, so the sign is
// exact.
wide cross(const LatticePoint& a, const LatticePoint& b, const LatticePoint& c) {
    return static_cast<wide>(b.x - a.x) * (c.y - a.y) - static_cast<wide>(b.y - a.y) * (c.x - a.x);
}

// The assertions return from this helper only, so a caller goes on after a failure, which still
// fails the test.
void expectInBoxAndDistinct(const std::vector<LatticePoint>& points, long long maxCoordinate) {
    std::set<std::pair<long long, long long>> seen;
    for (const LatticePoint& p : points) {
        ASSERT_TRUE(p.x >= -maxCoordinate && p.x <= maxCoordinate && p.y >= -maxCoordinate && p.y <= maxCoordinate)
            << p.x << " " << p.y;
        ASSERT_TRUE(seen.insert({p.x, p.y}).second) << p.x << " " << p.y;
    }
}

// Tries every triple, about 4.5 million for the largest case of 300 points. Fewer than three
// points pass.
bool noThreeCollinear(const std::vector<LatticePoint>& points) {
    for (size_t i = 0; i < points.size(); ++i)
        for (size_t j = i + 1; j < points.size(); ++j)
            for (size_t k = j + 1; k < points.size(); ++k)
                if (cross(points[i], points[j], points[k]) == 0) return false;
    return true;
}

// Left turns alone are not enough: a five-pointed star drawn in one stroke turns left at every
// corner but goes around twice. So the turns are counted too.
bool strictlyConvexCounterClockwise(const std::vector<LatticePoint>& v) {
    size_t n = v.size();
    // Every turn left, and the edges turn around once: the total of the angles' quadrants.
    for (size_t i = 0; i < n; ++i)
        if (cross(v[i], v[(i + 1) % n], v[(i + 2) % n]) <= 0) return false;
    int belowToAbove = 0;  // edges crossing the horizontal direction counter-clockwise
    for (size_t i = 0; i < n; ++i) {
        const LatticePoint &a = v[i], &b = v[(i + 1) % n], &c = v[(i + 2) % n];
        // An edge counts as below when its angle is in [180, 360) degrees, so one pointing
        // straight left is below and one pointing straight right is above. A counter-clockwise
        // square has edges right, up, left, down, and passes from below to above once, from down
        // to right; the star does so twice.
        bool first = b.y - a.y < 0 || (b.y == a.y && b.x - a.x < 0),
             second = c.y - b.y < 0 || (c.y == b.y && c.x - b.x < 0);
        if (first && !second) ++belowToAbove;
    }
    return belowToAbove == 1;
}

bool segmentsCross(const LatticePoint& a, const LatticePoint& b, const LatticePoint& c, const LatticePoint& d) {
    // Only the signs are kept, so the products below are -1, 0 or 1 and cannot overflow an int.
    auto sign = [](wide x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); };
    int d1 = sign(cross(a, b, c)), d2 = sign(cross(a, b, d)), d3 = sign(cross(c, d, a)), d4 = sign(cross(c, d, b));
    // A proper crossing: the ends of each segment lie strictly on opposite sides of the other.
    if (d1 * d2 < 0 && d3 * d4 < 0) return true;
    // Only a bounding box test, which tells whether r is on the segment only when r is on its
    // line; the return below therefore asks for a zero cross product first. Touching counts as
    // crossing.
    auto on = [](const LatticePoint& p, const LatticePoint& q, const LatticePoint& r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && on(a, b, c)) || (d2 == 0 && on(a, b, d)) || (d3 == 0 && on(c, d, a)) || (d4 == 0 && on(c, d, b));
}

bool simpleCounterClockwise(const std::vector<LatticePoint>& v) {
    size_t n = v.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j) {
            if (j == i + 1 || (i == 0 && j == n - 1)) continue;  // neighbours share a vertex
            if (segmentsCross(v[i], v[(i + 1) % n], v[j], v[(j + 1) % n])) return false;
        }
    // The shoelace sum, twice the signed area: positive only for a counter-clockwise boundary, so
    // the direction is checked as well.
    wide area = 0;
    for (size_t i = 0; i < n; ++i)
        area += static_cast<wide>(v[i].x) * v[(i + 1) % n].y - static_cast<wide>(v[(i + 1) % n].x) * v[i].y;
    return area > 0;
}

TEST(PointsInGeneralPosition, NoThreeCollinearInTheBox) {
    rnd.seed = 31;
    struct Case {
        long long n, maxCoordinate;
    };
    // Case{11, 5} is the tightest fit: 11 = 2 * 5 + 1, and 12 points in the same box are refused
    // in the failure test below. In Case{1, 0} the origin is the only point of the box.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{11, 5}, Case{200, 1000}, Case{300, 1000000000}}) {
        SCOPED_TRACE(c.n);
        std::vector<LatticePoint> points = pointsInGeneralPosition(c.n, c.maxCoordinate);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.n));
        expectInBoxAndDistinct(points, c.maxCoordinate);
        EXPECT_TRUE(noThreeCollinear(points));
    }
}

TEST(ConvexPolygon, StrictlyConvexCounterClockwiseInTheBox) {
    rnd.seed = 32;
    struct Case {
        long long n, maxCoordinate;
    };
    for (Case c : {Case{3, 1}, Case{4, 1}, Case{5, 2}, Case{8, 2}, Case{101, 1000}, Case{1000, 1000000000},
                   Case{999, 1000000000000000000LL}, Case{100000, 100000000}}) {
        SCOPED_TRACE(c.n);
        std::vector<LatticePoint> polygon = convexPolygon(c.n, c.maxCoordinate);
        ASSERT_EQ(polygon.size(), static_cast<size_t>(c.n));
        expectInBoxAndDistinct(polygon, c.maxCoordinate);
        EXPECT_TRUE(strictlyConvexCounterClockwise(polygon));
    }
}

// Any convex polygon of n vertices in a box of 2 * 10^9 has edges of about 10^10 / n, so
// products of differences exceed double's 53 bits only for n below about 80.
TEST(ConvexPolygon, DoubleOrientationsGoWrong) {
    rnd.seed = 33;
    std::vector<LatticePoint> polygon = convexPolygon(20, 1000000000);
    size_t n = polygon.size(), wrong = 0;
    for (size_t i = 0; i < n; ++i) {
        const LatticePoint &a = polygon[i], &b = polygon[(i + 1) % n], &c = polygon[(i + 2) % n];
        // The differences, up to 2 * 10^9, are exact in double, but their products can pass 2^53
        // and get rounded. Volatile makes each product a stored double, so extended precision or a
        // fused multiply-add cannot rescue the sign.
        volatile double first = static_cast<double>(b.x - a.x) * static_cast<double>(c.y - a.y);
        volatile double second = static_cast<double>(b.y - a.y) * static_cast<double>(c.x - a.x);
        // Every turn of the polygon is truly to the left, so a result that is zero, or negative,
        // is a wrong answer. With 20 vertices at least 3 are needed to pass.
        if (!(first - second > 0)) ++wrong;
    }
    EXPECT_GT(wrong, n / 10) << "of " << n << " left turns";
}

TEST(SimplePolygon, NoTwoEdgesMeetButNeighbours) {
    rnd.seed = 34;
    // The sizes stay small because the check compares every pair of edges.
    for (long long n : {3LL, 4LL, 10LL, 150LL}) {
        SCOPED_TRACE(n);
        std::vector<LatticePoint> polygon = simplePolygon(n, 100000);
        ASSERT_EQ(polygon.size(), static_cast<size_t>(n));
        expectInBoxAndDistinct(polygon, 100000);
        EXPECT_TRUE(simpleCounterClockwise(polygon));
    }
}

TEST(PointsOnLine, AllOnOneLine) {
    rnd.seed = 35;
    struct Case {
        long long n, maxCoordinate;
    };
    // A line has at most one lattice point per column, or per row if it is vertical, so 21 = 2 *
    // 10 + 1 is the most the box of Case{21, 10} can hold.
    for (Case c : {Case{1, 0}, Case{2, 1}, Case{3, 1}, Case{21, 10}, Case{1000, 1000000000}}) {
        SCOPED_TRACE(c.n);
        std::vector<LatticePoint> points = pointsOnLine(c.n, c.maxCoordinate);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.n));
        expectInBoxAndDistinct(points, c.maxCoordinate);
        // The first two points fix the line, which works because they were found distinct above;
        // if they were equal, every cross product would be 0.
        for (size_t i = 2; i < points.size(); ++i) EXPECT_EQ(cross(points[0], points[1], points[i]), 0);
    }
}

// The integer centre all the points are at one distance from, checked exactly: found near
// the circumcentre of three spread points, computed in long double. False if there is none.
bool concyclicAroundInteger(const std::vector<LatticePoint>& points, LatticePoint& centre, wide& squaredRadius) {
    size_t n = points.size();
    // Points a third of the way apart keep the triangle from being thin, which would make the
    // division by d inaccurate. At least three points are needed: for n = 3 the indices are 0, 1
    // and 2.
    const LatticePoint &p = points[0], &q = points[n / 3], &r = points[2 * n / 3];
    // Working relative to p keeps the numbers small until the offset of the centre is rounded and
    // added back.
    long double bx = q.x - p.x, by = q.y - p.y, cx = r.x - p.x, cy = r.y - p.y;
    long double d = 2 * (bx * cy - by * cx), b2 = bx * bx + by * by, c2 = cx * cx + cy * cy;
    long long ux = p.x + std::llround((cy * b2 - by * c2) / d), uy = p.y + std::llround((bx * c2 - cx * b2) / d);
    auto squared = [](const LatticePoint& a, const LatticePoint& c) {
        wide dx = a.x - c.x, dy = a.y - c.y;
        return dx * dx + dy * dy;
    };
    // The rounded centre may be a few units off, so the 81 lattice points around it are tried, and
    // the exact integer distances decide. When none fits, the outputs hold the last one tried.
    for (long long dx = -4; dx <= 4; ++dx)
        for (long long dy = -4; dy <= 4; ++dy) {
            centre = {ux + dx, uy + dy};
            squaredRadius = squared(points[0], centre);
            bool all = true;
            for (const LatticePoint& a : points) all = all && squared(a, centre) == squaredRadius;
            if (all) return true;
        }
    return false;
}

TEST(PointsOnCircle, OnOneCircleCounterClockwise) {
    rnd.seed = 36;
    struct Case {
        long long n, maxCoordinate;
    };
    // Radius 5 has exactly 12 lattice points: 4 on the axes and 8 from the signs and orders of 3
    // and 4. Radius 25 has 20, so 13 points need it, and Case{20, 25} uses them all.
    for (Case c : {Case{1, 1}, Case{2, 1}, Case{4, 1}, Case{12, 5}, Case{13, 25}, Case{20, 25}, Case{200, 1000000000},
                   Case{3000, 1000000000000000000LL}}) {
        SCOPED_TRACE(c.n);
        std::vector<LatticePoint> points = pointsOnCircle(c.n, c.maxCoordinate);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.n));
        expectInBoxAndDistinct(points, c.maxCoordinate);
        // One or two points fix no circle, and the checks below need three.
        if (c.n < 3) continue;
        LatticePoint centre{0, 0};
        wide squaredRadius = 0;
        ASSERT_TRUE(concyclicAroundInteger(points, centre, squaredRadius));
        // The radius is an integer: the circle x^2 + y^2 = R^2 moved.
        wide radius = static_cast<wide>(std::sqrt(static_cast<long double>(squaredRadius)));
        while (radius * radius > squaredRadius) --radius;
        while ((radius + 1) * (radius + 1) <= squaredRadius) ++radius;
        // The square root is only a first guess, corrected by the two loops to the integer root,
        // so equality here means a perfect square.
        EXPECT_EQ(radius * radius, squaredRadius);
        // Points of a circle in angle order make a strictly convex polygon.
        EXPECT_TRUE(strictlyConvexCounterClockwise(points));
    }
}

// Four of the points are concyclic, yet the in-circle determinant in double is mostly not 0.
TEST(PointsOnCircle, DoubleInCircleTestsGoWrong) {
    rnd.seed = 37;
    std::vector<LatticePoint> points = pointsOnCircle(200, 1000000000);
    const LatticePoint &a = points[0], &b = points[70], &c = points[140];
    size_t wrong = 0;
    for (const LatticePoint& p : points) {
        // Coordinates are taken relative to p, which makes the determinant exactly 0 when the four
        // points are on one circle. When p is a, b or c itself its row is all zeros, so those
        // three never count as wrong.
        auto row = [&](const LatticePoint& q, double& x, double& y, double& z) {
            x = static_cast<double>(q.x - p.x), y = static_cast<double>(q.y - p.y), z = x * x + y * y;
        };
        double ax, ay, az, bx, by, bz, cx, cy, cz;
        row(a, ax, ay, az);
        row(b, bx, by, bz);
        row(c, cx, cy, cz);
        volatile double det = ax * (by * cz - bz * cy) - ay * (bx * cz - bz * cx) + az * (bx * cy - by * cx);
        if (det != 0) ++wrong;
    }
    EXPECT_GT(wrong, points.size() / 10) << "of " << points.size() << " concyclic quadruples";
}

TEST(GeometryFailures, TheBoxTooSmall) {
    // As the patterns are searched for within the output, some of them give only the end of the
    // message.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(pointsInGeneralPosition(12, 5), fail,
                "FAIL pointsInGeneralPosition: 12 points do not fit \\[-5, 5\\]: maxCoordinate must be at least 6");
    EXPECT_EXIT(pointsInGeneralPosition(2, 0), fail, "maxCoordinate must be at least 1");
    EXPECT_EXIT(convexPolygon(100, 10), fail,
                "FAIL convexPolygon: 100 vertices do not fit \\[-10, 10\\]: maxCoordinate must be at least");
    EXPECT_EXIT(convexPolygon(2, 10), fail, "FAIL convexPolygon: n must be at least 3, but 2 found");
    EXPECT_EXIT(simplePolygon(2, 10), fail, "FAIL simplePolygon: n must be at least 3");
    EXPECT_EXIT(pointsOnLine(22, 10), fail,
                "FAIL pointsOnLine: 22 points do not fit \\[-10, 10\\]: maxCoordinate must be at least 11");
    EXPECT_EXIT(pointsOnCircle(13, 24), fail,
                "FAIL pointsOnCircle: 13 points do not fit \\[-24, 24\\]: maxCoordinate must be at least 25");
    EXPECT_EXIT(pointsOnCircle(1, 0), fail, "maxCoordinate must be at least 1");
    // 2^62 is the largest box accepted, so here the number of points is what cannot be met, and
    // the message names no larger box.
    EXPECT_EXIT(pointsOnCircle(100000000, 1LL << 62), fail, "no circle up to 2\\^62 has that many lattice points");
    EXPECT_EXIT(pointsOnLine(3, -1), fail, "FAIL pointsOnLine: maxCoordinate must be in \\[0, 2\\^62\\]");
}

}  // namespace
