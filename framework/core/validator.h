#pragma once
// The validator's record of its command line, bounds hits and features.

#include <cstddef>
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
    // The containers sit in unions of their own, torn down only through
    // __quorlax_tearDown, which the first bounds hit recorded sets: a program
    // that records none compiles no teardown, and a validator built apart from
    // the process's own (a test's) still frees what it recorded.
    union {
        std::map<std::string, ValidatorBoundsHit> boundsHits{};
    };
    union {
        std::set<std::string> features{};
    };
    union {
        std::set<std::string> hitFeatures{};
    };

    // Defined with the process-wide objects.
    static const std::string TEST_MARKUP_HEADER;
    static const std::string TEST_CASE_OPEN_TAG;
    static const std::string TEST_CASE_CLOSE_TAG;

    ~Validator() {
        if (__quorlax_tearDown != nullptr) __quorlax_tearDown(*this);
    }
    void (*__quorlax_tearDown)(Validator&) = nullptr;

    /// The test set of the command line; fails without one.
    std::string testset() const;
    /// The group of the command line; fails without one.
    std::string group() const;

    /// Records a ranged read under its name; tildes at the ends of the name
    /// count that end of the range as hit.
    void addBoundsHit(const std::string& variableName, ValidatorBoundsHit hit);
    /// The same for the n characters at variableName.
    void __quorlax_addBoundsHit(const char* variableName, size_t n, ValidatorBoundsHit hit);
    /// Whether hit under the n characters at variableName, the name last
    /// recorded, would change nothing; the C string is measured only when
    /// it is not the last name.
    bool __quorlax_repeats(const char* variableName, size_t n, ValidatorBoundsHit hit) const;
    bool __quorlax_repeats(const char* variableName, ValidatorBoundsHit hit) const;
    void writeTestOverviewLog();
    void writeTestMarkup();
    void writeTestCase();

private:
    // The last name recorded, as it was given, and what its entry holds, so
    // that the reads that repeat one name add nothing without a map lookup.
    // The entry is known only while the map keeps the size it had then.
    std::string __quorlax_lastName;
    bool __quorlax_lastKnown = false;
    bool __quorlax_lastRecorded = false;
    bool __quorlax_lastMinHit = false;
    bool __quorlax_lastMaxHit = false;
    size_t __quorlax_lastMapSize = 0;
    /// Whether hit, under the last name, would change nothing.
    bool __quorlax_addsNothing(ValidatorBoundsHit hit) const;
};

/// Where the ranged reads record their bounds hits: set only by the
/// validator's registration, so that no other program compiles the record.
inline void (*__quorlax_boundsHitRecord)(const char* variableName, size_t n, ValidatorBoundsHit hit) = nullptr;
