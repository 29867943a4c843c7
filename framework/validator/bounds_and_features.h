#pragma once
// Feeding the validator's report: bounds hits from ranged reads, and the
// features the validator declares and the test exhibits.

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "../core/code_generation.h"
#include "../core/input_stream_reader.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../core/validator.h"
#include "../core/validator_bounds_hit.h"
#include "../verdict/delivery.h"

inline std::string Validator::testset() const {
    if (!registeredWithArgs)
        __quorlax_fail("Validator should be registered with registerValidation(argc, argv) to use testset()");
    return _testset;
}

inline std::string Validator::group() const {
    if (!registeredWithArgs)
        __quorlax_fail("Validator should be registered with registerValidation(argc, argv) to use group()");
    return _group;
}

/// Printable ASCII (space to DEL): the only bytes a reported name may hold.
inline bool __quorlax_isReportableName(const std::string& name) {
    for (char c : name)
        if (static_cast<signed char>(c) < 32) return false;  // bytes of 128 and above are negative here
    return true;
}

inline void Validator::addBoundsHit(const std::string& variableName, ValidatorBoundsHit hit) {
    __quorlax_addBoundsHit(variableName.data(), variableName.size(), hit);
}

inline bool Validator::__quorlax_addsNothing(ValidatorBoundsHit hit) const {
    // The general reads, which a test compares with, look every name up.
    if (!__quorlax_fastReads) return false;
    if (!__quorlax_lastRecorded) return true;
    // Hits only ever accumulate: one the entry holds already changes nothing.
    return boundsHits.size() == __quorlax_lastMapSize && (!hit.minValueHit || __quorlax_lastMinHit) &&
           (!hit.maxValueHit || __quorlax_lastMaxHit);
}

inline bool Validator::__quorlax_repeats(const char* variableName, size_t n, ValidatorBoundsHit hit) const {
    return __quorlax_lastKnown && n == __quorlax_lastName.size() &&
           std::memcmp(variableName, __quorlax_lastName.data(), n) == 0 && __quorlax_addsNothing(hit);
}

inline bool Validator::__quorlax_repeats(const char* variableName, ValidatorBoundsHit hit) const {
    if (!__quorlax_lastKnown) return false;
    const std::string& last = __quorlax_lastName;
    size_t i = 0;
    while (i < last.size() && variableName[i] != '\0' && variableName[i] == last[i]) ++i;
    return i == last.size() && variableName[i] == '\0' && __quorlax_addsNothing(hit);
}

// A name's entry changes a few times at most: the reads test for a repeat
// before they come here.
__QUORLAX_RARE_CODE_BEGIN

inline void __quorlax_tearDownValidator(Validator& v) {
    typedef std::map<std::string, ValidatorBoundsHit> Hits;
    typedef std::set<std::string> Names;
    v.boundsHits.~Hits();
    v.features.~Names();
    v.hitFeatures.~Names();
}

inline void Validator::__quorlax_addBoundsHit(const char* variableName, size_t n, ValidatorBoundsHit hit) {
    if (__quorlax_repeats(variableName, n, hit)) return;
    __quorlax_tearDown = __quorlax_tearDownValidator;
    __quorlax_lastName.assign(variableName, n);
    __quorlax_lastKnown = true;
    __quorlax_lastRecorded = false;

    const std::string& name = __quorlax_lastName;
    for (char c : name)
        if (c >= '0' && c <= '9') return;  // indexed names such as a1 or x[2] are not analysed
    if (!__quorlax_isReportableName(name)) return;

    bool minExempted = false, maxExempted = false;
    std::string preparedName = name;
    if (name.size() >= 2 && name != "~~") {
        minExempted = name.front() == '~';
        maxExempted = name.back() == '~';
        preparedName = name.substr(minExempted ? 1 : 0, name.size() - (minExempted ? 1 : 0) - (maxExempted ? 1 : 0));
    }
    ValidatorBoundsHit& entry = boundsHits[preparedName];
    entry = ValidatorBoundsHit(entry.minValueHit || hit.minValueHit || minExempted,
                               entry.maxValueHit || hit.maxValueHit || maxExempted);
    __quorlax_lastRecorded = true;
    __quorlax_lastMinHit = entry.minValueHit;
    __quorlax_lastMaxHit = entry.maxValueHit;
    __quorlax_lastMapSize = boundsHits.size();
}

/// What __quorlax_boundsHitRecord points at in a validator.
inline void __quorlax_recordBoundsHit(const char* variableName, size_t n, ValidatorBoundsHit hit) {
    validator.__quorlax_addBoundsHit(variableName, n, hit);
}

__QUORLAX_RARE_CODE_END

inline void __quorlax_ensureFeatureName(const std::string& name) {
    if (!__quorlax_isReportableName(name))
        __quorlax_fail("Feature name '" + name + "' contains restricted characters.");
}

/// Declares a feature that a test may exhibit.
inline void addFeature(const std::string& name) {
    if (quorlaxMode != RunValidator) quit(ResultFail, "Features are supported in validators only.");
    if (validator.features.count(name)) __quorlax_fail("Feature " + name + " registered twice.");
    __quorlax_ensureFeatureName(name);
    validator.features.insert(name);
}

/// Marks a declared feature as exhibited by this test.
inline void feature(const std::string& name) {
    if (quorlaxMode != RunValidator) quit(ResultFail, "Features are supported in validators only.");
    __quorlax_ensureFeatureName(name);
    if (!validator.features.count(name))
        __quorlax_fail("Feature " + name + " didn't registered via addFeature(feature).");
    validator.hitFeatures.insert(name);
}
