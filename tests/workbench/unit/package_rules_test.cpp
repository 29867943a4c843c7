// The decisions of a package check: globs over submission and test paths, expectations,
// scores of tests and groups with the judge errors, and the time limit from the runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package_rules.h"

namespace {

using namespace workbench;

TEST(PackageGlob, Matches) {
    struct Case {
        std::string pattern, path;
        bool matches;
    } cases[] = {
        {"accepted/*", "accepted/a.py", true},
        {"accepted/*", "accepted/dir/a.py", false},  // '*' stays within one part
        {"*/a.py", "wrong_answer/a.py", true},
        {"accepted/{a,b}.py", "accepted/b.py", true},
        {"accepted/{a,b}.py", "accepted/c.py", false},
        {"{accepted,rejected}/*.cpp", "rejected/x.cpp", true},
        {"secret/*-hard", "secret/group1-hard", true},
        {"secret/*-hard", "secret/group1-easy", false},
        {"a?.py", "ab.py", true},
        {"a?.py", "a/.py", false},
        {"*", "", true},
        {"sample", "sample", true},
        {"sample", "samples", false},
    };
    for (const Case& c : cases) EXPECT_EQ(globMatches(c.pattern, c.path), c.matches) << c.pattern << " " << c.path;
}

TEST(PackageGlob, CoversWhatIsBelowAMatchedFolder) {
    EXPECT_TRUE(globCovers("secret", "secret/group1/03"));
    EXPECT_TRUE(globCovers("secret/*", "secret/group1/03"));
    EXPECT_TRUE(globCovers("accepted", "accepted/a.py"));
    EXPECT_FALSE(globCovers("secret/group2", "secret/group1/03"));
    EXPECT_FALSE(globCovers("sec", "secret/group1/03"));
}

TEST(PackageGlob, BadPatterns) {
    for (const char* bad : {"", "{a,b", "a}", "accepted/", "/accepted"}) EXPECT_NE(globError(bad), "") << bad;
    EXPECT_EQ(globError("{a,{b,c}}/*"), "");
    EXPECT_FALSE(globMatches("{a,b", "a"));
}

std::vector<JudgedTest> judged(const std::vector<std::string>& verdicts) {
    std::vector<JudgedTest> tests;
    for (size_t i = 0; i < verdicts.size(); ++i)
        tests.push_back({(i == 0 ? "sample/" : "secret/") + std::to_string(i), verdicts[i], "", ""});
    return tests;
}

TEST(PackageExpectation, FolderDefaults) {
    struct Case {
        std::string folder;
        std::vector<std::string> verdicts;
        bool met;
    } cases[] = {
        {"accepted", {"AC", "AC"}, true},
        {"accepted", {"AC", "TLE"}, false},
        {"wrong_answer", {"AC", "WA"}, true},
        {"wrong_answer", {"AC", "AC"}, false},  // none got WA
        {"wrong_answer", {"WA", "TLE"}, false},
        {"time_limit_exceeded", {"AC", "TLE"}, true},
        {"time_limit_exceeded", {"WA", "TLE"}, false},
        {"run_time_error", {"RTE", "AC"}, true},
        {"rejected", {"AC", "WA"}, true},
        {"rejected", {"AC", "AC"}, false},
        {"brute_force", {"AC", "TLE"}, true},
        {"brute_force", {"AC", "WA"}, false},
        {"brute_force", {"AC", "AC"}, false},
        {"accepted", {"AC", "JE"}, false},   // a judge error fails every expectation
        {"wrong_answer", {"WA", ""}, true},  // a test not run does not count
    };
    for (const Case& c : cases) {
        Expectation e;
        ASSERT_TRUE(folderExpectation(c.folder, e)) << c.folder;
        EXPECT_EQ(checkExpectation(e, judged(c.verdicts), false, 0).empty(), c.met)
            << c.folder << " " << c.verdicts[0] << " " << c.verdicts[1];
    }
    Expectation none;
    EXPECT_FALSE(folderExpectation("other", none));
}

TEST(PackageExpectation, ScopeScoreAndMessage) {
    std::vector<JudgedTest> tests = {{"secret/group1/1", "AC", "the sum is 3", ""},
                                     {"secret/group2/1", "WA", "expected 9", ""}};
    Expectation group1;
    group1.scope = "secret/group1";
    group1.permitted = {"AC"};
    EXPECT_EQ(checkExpectation(group1, tests, false, 0), "");
    group1.scope = "secret/*";
    EXPECT_NE(checkExpectation(group1, tests, false, 0), "");

    Expectation score;
    score.hasScore = true;
    score.scoreLow = 20;
    score.scoreHigh = 40;
    EXPECT_EQ(checkExpectation(score, tests, true, 30), "");
    EXPECT_NE(checkExpectation(score, tests, true, 41), "");

    Expectation message;
    message.message = "expected 9";
    EXPECT_EQ(checkExpectation(message, tests, false, 0), "");
    message.message = "overflow";
    EXPECT_NE(checkExpectation(message, tests, false, 0), "");

    // A judge error says what went wrong.
    std::vector<JudgedTest> broken = {{"sample/1", "JE", "", "a score in a pass-fail group"}};
    EXPECT_EQ(checkExpectation(Expectation(), broken, false, 0),
              "judge error on sample/1: a score in a pass-fail group");
}

ScoreFiles files(bool hasScore, double score, bool hasMultiplier = false, double multiplier = 0) {
    ScoreFiles f;
    f.hasScore = hasScore;
    f.score = score;
    f.hasMultiplier = hasMultiplier;
    f.multiplier = multiplier;
    return f;
}

TEST(PackageScore, TestScores) {
    std::string error;
    // sum: the group's maximum shared among its tests.
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Sum, false, 30, 3, true, files(false, 0), error), 10);
    EXPECT_EQ(error, "");
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Min, false, 30, 3, true, files(false, 0), error), 30);
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Sum, false, 30, 3, true, files(true, 4), error), 4);
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Sum, false, 30, 3, true, files(false, 0, true, 0.5), error), 5);
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Sum, false, 30, 3, false, files(false, 0), error), 0);
    EXPECT_DOUBLE_EQ(testScore(Aggregation::Sum, true, 0, 3, true, files(true, 1234), error), 1234);
    EXPECT_EQ(error, "");
}

TEST(PackageScore, JudgeErrors) {
    struct Case {
        Aggregation aggregation;
        bool unbounded, accepted;
        ScoreFiles f;
        std::string error;
    } cases[] = {
        {Aggregation::Sum, false, false, files(true, 1), "score.txt on a rejected test"},
        {Aggregation::Sum, false, true, files(true, 1, true, 0.5), "both score.txt and score_multiplier.txt"},
        {Aggregation::Sum, false, true, files(true, 11), "score 11 above the test's maximum of 10"},
        {Aggregation::Sum, true, true, files(false, 0), "no score.txt in an unbounded group"},
        {Aggregation::PassFail, false, true, files(true, 5), "a score in a pass-fail group"},
        {Aggregation::Min, false, true, files(false, 0, true, 1.5), "score_multiplier.txt 1.5 is not in [0, 1]"},
    };
    for (const Case& c : cases) {
        std::string error;
        testScore(c.aggregation, c.unbounded, 30, 3, c.accepted, c.f, error);
        EXPECT_EQ(error, c.error);
    }
}

TEST(PackageScore, GroupScores) {
    EXPECT_DOUBLE_EQ(groupScore(Aggregation::Sum, 30, {10, 0, 10}, false), 20);
    EXPECT_DOUBLE_EQ(groupScore(Aggregation::Min, 30, {30, 12, 30}, false), 12);
    EXPECT_DOUBLE_EQ(groupScore(Aggregation::PassFail, 30, {}, true), 30);
    EXPECT_DOUBLE_EQ(groupScore(Aggregation::PassFail, 30, {}, false), 0);
}

TimeBound bound(double t, const char* who) { return {true, t, who, "secret/1"}; }

TEST(PackageTimeLimit, Derived) {
    TimeLimitRules rules;  // ac_to_time_limit 2, time_limit_to_tle 1.5, resolution 1
    TimeLimit t = deriveTimeLimit(rules, bound(0.3, "ac"), bound(3, "tle"));
    EXPECT_TRUE(t.ok);
    EXPECT_DOUBLE_EQ(t.value, 1);
    EXPECT_DOUBLE_EQ(t.lower, 0.6);
    EXPECT_DOUBLE_EQ(t.upper, 2);
    t = deriveTimeLimit(rules, bound(1.1, "ac"), TimeBound());  // the next multiple of the resolution
    EXPECT_DOUBLE_EQ(t.value, 3);
    EXPECT_FALSE(t.hasUpper);
    rules.resolution = 0.25;
    EXPECT_DOUBLE_EQ(deriveTimeLimit(rules, bound(0.55, "ac"), TimeBound()).value, 1.25);
    EXPECT_DOUBLE_EQ(deriveTimeLimit(rules, bound(0.5, "ac"), TimeBound()).value, 1);  // exactly on a step
}

TEST(PackageTimeLimit, Inconsistent) {
    TimeLimitRules rules;
    TimeLimit t = deriveTimeLimit(rules, bound(0.9, "slow_ac"), bound(1.5, "fast_tle"));  // 2 s > 1 s
    EXPECT_FALSE(t.ok);
    EXPECT_NE(t.message.find("fast_tle"), std::string::npos) << t.message;
}

TEST(PackageTimeLimit, Given) {
    TimeLimitRules rules;
    rules.given = true;
    rules.givenLimit = 2;
    EXPECT_TRUE(deriveTimeLimit(rules, bound(0.9, "ac"), bound(3, "tle")).ok);
    TimeLimit low = deriveTimeLimit(rules, bound(1.2, "slow_ac"), bound(6, "tle"));  // lower bound 2.4
    EXPECT_FALSE(low.ok);
    EXPECT_NE(low.message.find("slow_ac"), std::string::npos) << low.message;
    EXPECT_FALSE(deriveTimeLimit(rules, bound(0.1, "ac"), bound(2.9, "tle")).ok);  // upper bound 1.93
}

TEST(PackageTimeLimit, Legacy) {
    TimeLimitRules rules;
    rules.legacy = true;  // time_multiplier 5, time_safety_margin 2
    TimeLimit t = deriveTimeLimit(rules, bound(0.3, "ac"), bound(4, "tle"));
    EXPECT_DOUBLE_EQ(t.value, 2);  // 1.5 rounded up to whole seconds
    EXPECT_TRUE(t.ok);
    EXPECT_FALSE(deriveTimeLimit(rules, bound(0.3, "ac"), bound(3.5, "tle")).ok);  // 3.5 < 2 * 2
}

TEST(PackageValidatorFlags, LaterFlagsWinForTheDefaultValidator) {
    using Words = std::vector<std::string>;
    struct Row {
        Words earlier, later, want;
    };
    const Row rows[] = {
        {{"float_tolerance", "1e-9"}, {"float_tolerance", "1e-3"}, {"float_tolerance", "1e-3"}},
        {{"case_sensitive", "float_tolerance", "1e-6"}, {}, {"case_sensitive", "float_tolerance", "1e-6"}},
        {{"case_sensitive"},
         {"space_change_sensitive", "case_sensitive"},
         {"space_change_sensitive", "case_sensitive"}},
        {{"float_relative_tolerance", "1e-6"},
         {"float_absolute_tolerance", "1e-4"},
         {"float_relative_tolerance", "1e-6", "float_absolute_tolerance", "1e-4"}},
        {{"float_tolerance"}, {"float_tolerance", "1e-2"}, {"float_tolerance", "1e-2"}},  // no value to drop
    };
    for (const Row& r : rows) EXPECT_EQ(mergeDefaultValidatorFlags(r.earlier, r.later), r.want);
}

}  // namespace
