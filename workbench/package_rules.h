// The decisions of a package check that need no process: which paths a glob names,
// whether a submission's verdicts meet what is expected of it, the scores of groups,
// and the time limit that the runs allow.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace workbench {

// A glob over slash-separated paths: '*' and '?' within one part, '{a,b}' alternatives.
// An error is a description of what is wrong with the pattern.
std::string globError(const std::string& pattern);
bool globMatches(const std::string& pattern, const std::string& path);
// The pattern names the path itself or a folder above it.
bool globCovers(const std::string& pattern, const std::string& path);

// Verdicts of a package run, as the judges name them.
const std::vector<std::string>& packageVerdicts();  // AC WA TLE RTE

struct Expectation {
    std::set<std::string> permitted;  // empty: any
    std::set<std::string> required;   // empty: none
    bool hasScore = false;
    double scoreLow = 0, scoreHigh = 0;
    std::string message;  // must appear in some judge message
    std::string scope;    // a test-group glob; empty: every test
    std::string origin;   // "the folder accepted/", "submissions.yaml: accepted/*"
};

// What a submission's folder asks of it; false for a folder with no default.
bool folderExpectation(const std::string& folder, Expectation& e);

// One test's part in a check: its verdict, and its judge message.
struct JudgedTest {
    std::string name;
    std::string verdict;  // AC WA TLE RTE JE, or "" when not run
    std::string judgeMessage;
    std::string message;  // what went wrong, for a judge error
};

// Checks one expectation over the tests in its scope; score is the score of that scope
// (used when the expectation has one). Returns an empty string, or what broke.
std::string checkExpectation(const Expectation& e, const std::vector<JudgedTest>& tests, bool hasScore, double score);

// The tests an expectation's scope covers: a test "secret/g1/03" is in "secret", "secret/g1",
// "secret/*" and in its own name.
bool inScope(const std::string& scope, const std::string& testName);

// Flags for the default output validator from two places, the later ones winning: a flag
// given in both is passed once, with the later value.
std::vector<std::string> mergeDefaultValidatorFlags(const std::vector<std::string>& earlier,
                                                    const std::vector<std::string>& later);

// Scores.
enum class Aggregation { PassFail, Sum, Min };
bool parseAggregation(const std::string& text, Aggregation& a);
const char* aggregationName(Aggregation a);

struct ScoreFiles {
    bool hasScore = false;  // score.txt
    double score = 0;
    bool hasMultiplier = false;  // score_multiplier.txt
    double multiplier = 0;
};

// The score of one test in a group of `tests` test cases; error names a judge error.
double testScore(Aggregation a, bool unbounded, double groupMax, size_t tests, bool accepted, const ScoreFiles& f,
                 std::string& error);
// A group's score from its parts' scores; passed: every part passed.
double groupScore(Aggregation a, double groupMax, const std::vector<double>& parts, bool passed);

// The time limit: the slowest run of the submissions that may not exceed it gives the
// lower bound, the fastest of those that must exceed it the upper one.
struct TimeBound {
    bool present = false;
    double time = 0;  // the submission's slowest run
    std::string submission, test;
};
struct TimeLimitRules {
    bool legacy = false;
    bool given = false;
    double givenLimit = 0;
    double acToTimeLimit = 2.0, timeLimitToTle = 1.5, resolution = 1.0;
    double legacyMultiplier = 5, legacySafetyMargin = 2;
};
struct TimeLimit {
    bool ok = true;
    double value = 0;
    double lower = 0;
    bool hasUpper = false;
    double upper = 0;
    std::string message;  // why it does not hold
};
TimeLimit deriveTimeLimit(const TimeLimitRules& rules, const TimeBound& slowestAccepted, const TimeBound& fastestTle);

}  // namespace workbench
