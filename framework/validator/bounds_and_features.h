#pragma once
// Feeding the validator's report: bounds hits from ranged reads, and the
// features the validator declares and the test exhibits.

#include <string>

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
    for (char c : variableName)
        if (c >= '0' && c <= '9') return;  // indexed names such as a1 or x[2] are not analysed
    if (!__quorlax_isReportableName(variableName)) return;

    bool minExempted = false, maxExempted = false;
    std::string preparedName = variableName;
    if (variableName.size() >= 2 && variableName != "~~") {
        minExempted = variableName.front() == '~';
        maxExempted = variableName.back() == '~';
        preparedName = variableName.substr(minExempted ? 1 : 0,
                                           variableName.size() - (minExempted ? 1 : 0) - (maxExempted ? 1 : 0));
    }
    ValidatorBoundsHit& entry = boundsHits[preparedName];
    entry = ValidatorBoundsHit(entry.minValueHit || hit.minValueHit || minExempted,
                               entry.maxValueHit || hit.maxValueHit || maxExempted);
}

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
