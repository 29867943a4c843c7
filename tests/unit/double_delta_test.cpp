/*
 * Pins doubleDelta, whose first argument is the reference: the result is the absolute difference
 * or, if smaller, that difference divided by the reference's magnitude. The last test compares
 * such results with ValidatorBoundsHit::EPS, which must lie between 1e-13 and 1e-11.
 */
#include <gtest/gtest.h>

#include "quorlax.h"

namespace {

TEST(DoubleDelta, NearZeroOnlyTheAbsoluteDifferenceCounts) {
    EXPECT_DOUBLE_EQ(doubleDelta(0, 1e-13), 1e-13);
    EXPECT_DOUBLE_EQ(doubleDelta(1e-9, 0.5), 0.5 - 1e-9);
    EXPECT_DOUBLE_EQ(doubleDelta(-1e-9, -1e-9), 0);
}

TEST(DoubleDelta, ElsewhereTheSmallerOfAbsoluteAndRelative) {
    // Large reference: the relative difference is the smaller one.
    EXPECT_DOUBLE_EQ(doubleDelta(1e9, 1e9 + 100), 100 / 1e9);
    EXPECT_DOUBLE_EQ(doubleDelta(-1e9, -1e9 - 100), 100 / 1e9);
    // Small reference: the absolute difference is the smaller one.
    EXPECT_DOUBLE_EQ(doubleDelta(0.5, 0.75), 0.25);
    EXPECT_DOUBLE_EQ(doubleDelta(2e-9, 3e-9), 1e-9);
}

TEST(DoubleDelta, DecidesBoundsHitsAtTheTolerance) {
    EXPECT_LT(doubleDelta(1, 0.9999999999999), ValidatorBoundsHit::EPS);
    EXPECT_GT(doubleDelta(1, 0.999999), ValidatorBoundsHit::EPS);
    EXPECT_LT(doubleDelta(0, 1e-13), ValidatorBoundsHit::EPS);
    EXPECT_GT(doubleDelta(0, 1e-11), ValidatorBoundsHit::EPS);
    // The absolute difference is 0.0001, far above the tolerance; divided by 1e9 it is about 1e-13
    // and passes.
    EXPECT_LT(doubleDelta(1000000000, 1000000000.0001), ValidatorBoundsHit::EPS);
}

}  // namespace
