#pragma once
// The result of one test, as a scorer receives it.

#include <string>

enum TestResultVerdict {
    VerdictSkipped = 0,
    VerdictOk = 1,
    VerdictWrongAnswer = 2,
    VerdictRuntimeError = 3,
    VerdictTimeLimitExceeded = 4,
    VerdictIdlenessLimitExceeded = 5,
    VerdictMemoryLimitExceeded = 6,
    VerdictCompilationError = 7,
    VerdictCrashed = 8,
    VerdictFailed = 9
};

/// One line of a scorer's input. Only the verdict and the points mean
/// something to the framework; the other items are the judging host's and are
/// carried through unchanged, in the order of the line.
struct TestResult {
    int item0 = 0;
    std::string item1;
    std::string item2;
    TestResultVerdict verdict = VerdictSkipped;
    /// NaN means no points.
    double points = 0;
    long long item5 = 0;
    long long item6 = 0;
    std::string item7;
    std::string item8;
    std::string item9;
    int item10 = 0;
    std::string item11;
};
