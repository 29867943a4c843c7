/*
 * Holds what the validator reports at exit: bounds hits and features accumulate during the run,
 * and each writer resets its own request field before opening its target, so a repeated call
 * writes nothing.
 */
#pragma once
// The validator's record of its command line, bounds hits and features.

#include <map>
#include <set>
#include <string>

#include "validator_bounds_hit.h"

class Validator {
public:
    bool registeredWithArgs = false;
    std::string _testset = "tests";
    std::string _group;
    std::string testOverviewLogFileName;
    std::string testMarkupFileName;
    // Zero or less extracts no test case.
    int testCase = -1;
    std::string testCaseFileName;
    std::map<std::string, ValidatorBoundsHit> boundsHits;
    std::set<std::string> features;
    // Stays a subset of features, since feature() refuses undeclared names.
    std::set<std::string> hitFeatures;

    static inline const std::string TEST_MARKUP_HEADER = std::string("MU\xF3\x01", 4);
    static inline const std::string TEST_CASE_OPEN_TAG = "!c";
    static inline const std::string TEST_CASE_CLOSE_TAG = ";";

    void addBoundsHit(const std::string& variableName, ValidatorBoundsHit hit);
    void writeTestOverviewLog();
    void writeTestMarkup();
    void writeTestCase();
};
