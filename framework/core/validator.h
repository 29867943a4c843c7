#pragma once
// The validator's record of its command line, bounds hits and features.

#include <map>
#include <set>
#include <string>

#include "validator_bounds_hit.h"

class Validator {
public:
    bool registeredWithArgs = false;
    // Held under these names so that testset() and group() can refuse to
    // answer when there was no command line to take them from.
    std::string _testset = "tests";
    std::string _group;
    std::string testOverviewLogFileName;
    std::string testMarkupFileName;
    /// The test case to extract; 0 or less means none.
    int testCase = -1;
    /// Where the extracted test case goes; empty means the standard output.
    std::string testCaseFileName;
    std::map<std::string, ValidatorBoundsHit> boundsHits;
    std::set<std::string> features;
    std::set<std::string> hitFeatures;

    // Defined with the process-wide objects.
    static const std::string TEST_MARKUP_HEADER;
    static const std::string TEST_CASE_OPEN_TAG;
    static const std::string TEST_CASE_CLOSE_TAG;

    /// The test set of the command line; fails without one.
    std::string testset() const;
    /// The group of the command line; fails without one.
    std::string group() const;

    /// Records a ranged read under its name; tildes at the ends of the name
    /// count that end of the range as hit.
    void addBoundsHit(const std::string& variableName, ValidatorBoundsHit hit);
    void writeTestOverviewLog();
    void writeTestMarkup();
    void writeTestCase();
};
