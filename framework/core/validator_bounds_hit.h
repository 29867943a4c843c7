#pragma once
// Whether a named ranged value reached either end of its range.

struct ValidatorBoundsHit {
    static constexpr double EPS = 1e-12;
    bool minValueHit;
    bool maxValueHit;
    ValidatorBoundsHit(bool minValueHit = false, bool maxValueHit = false)
        : minValueHit(minValueHit), maxValueHit(maxValueHit) {}
};
