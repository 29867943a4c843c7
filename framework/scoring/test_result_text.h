#pragma once
// The one-line text form of a test result, as judging hosts hand results to
// a scorer: twelve items joined by ';', string items escaped.

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/test_result.h"
#include "../verdict/quit_family.h"

__QUORLAX_RARE_CODE_BEGIN

// Only scorers use these: as templates, they cost no other program's compile.

const int __QUORLAX_TEST_RESULT_ITEM_COUNT = 12;

/// The text name of a verdict value; nullptr for a value that is none.
inline const char* __quorlax_test_result_verdict_name(int v) {
    switch (v) {
        case VerdictSkipped:
            return "SKIPPED";
        case VerdictOk:
            return "OK";
        case VerdictWrongAnswer:
            return "WRONG_ANSWER";
        case VerdictRuntimeError:
            return "RUNTIME_ERROR";
        case VerdictTimeLimitExceeded:
            return "TIME_LIMIT_EXCEEDED";
        case VerdictIdlenessLimitExceeded:
            return "IDLENESS_LIMIT_EXCEEDED";
        case VerdictMemoryLimitExceeded:
            return "MEMORY_LIMIT_EXCEEDED";
        case VerdictCompilationError:
            return "COMPILATION_ERROR";
        case VerdictCrashed:
            return "CRASHED";
        case VerdictFailed:
            return "FAILED";
        default:
            return nullptr;
    }
}

/// The text name of v; a value that is no verdict ends the run with a
/// failure, as an unknown name does when read.
__QUORLAX_WHEN_CALLED inline std::string serializeVerdict(TestResultVerdict v) {
    const char* name = __quorlax_test_result_verdict_name(static_cast<int>(v));
    ensuref(name != nullptr, "Unexpected verdict");
    return name != nullptr ? name : "";
}

/// The verdict whose text name is exactly s.
__QUORLAX_WHEN_CALLED inline TestResultVerdict deserializeTestResultVerdict(std::string s) {
    for (int i = 0; i < 10; i++)
        if (s == __quorlax_test_result_verdict_name(i)) return static_cast<TestResultVerdict>(i);
    ensuref(false, "Unexpected serialized TestResultVerdict");
    return VerdictFailed;  // not reached: ensuref has ended the run
}

/// Three digits after the point; empty for NaN, which means no points.
__QUORLAX_WHEN_CALLED inline std::string serializePoints(double x) {
    if (std::isnan(x)) return "";
    // The widest finite double takes 309 digits before the point.
    char buffer[400];
    std::snprintf(buffer, sizeof(buffer), "%.03lf", x);
    return buffer;
}

__QUORLAX_WHEN_CALLED inline double deserializePoints(std::string s) {
    if (s.empty()) return std::numeric_limits<double>::quiet_NaN();
    double result = 0;
    ensuref(std::sscanf(s.c_str(), "%lf", &result) == 1, "Invalid serialized points");
    return result;
}

__QUORLAX_WHEN_CALLED inline std::string escapeTestResultString(std::string s) {
    std::string result;
    result.reserve(s.size());
    for (char c : s) {
        if (c == '\n')
            result += "\\n";
        else if (c == '\r')
            continue;
        else if (c == '\\' || c == ';') {
            result += '\\';
            result += c;
        } else
            result += c;
    }
    return result;
}

/// Undoes the escaping; a backslash before any other character, or at the
/// end, is kept as it stands.
__QUORLAX_WHEN_CALLED inline std::string unescapeTestResultString(std::string s) {
    std::string result;
    result.reserve(s.size());
    for (size_t i = 0; i < s.size(); i++) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            char next = s[i + 1];
            if (next == ';' || next == '\\') {
                result += next;
                i++;
                continue;
            }
            if (next == 'n') {
                result += '\n';
                i++;
                continue;
            }
        }
        result += s[i];
    }
    return result;
}

__QUORLAX_WHEN_CALLED inline std::string serializeTestResult(TestResult r) {
    std::string result;
    result += std::to_string(r.item0);
    result += ';';
    result += escapeTestResultString(r.item1);
    result += ';';
    result += escapeTestResultString(r.item2);
    result += ';';
    result += serializeVerdict(r.verdict);
    result += ';';
    result += serializePoints(r.points);
    result += ';';
    result += std::to_string(r.item5);
    result += ';';
    result += std::to_string(r.item6);
    result += ';';
    result += escapeTestResultString(r.item7);
    result += ';';
    result += escapeTestResultString(r.item8);
    result += ';';
    result += escapeTestResultString(r.item9);
    result += ';';
    result += std::to_string(r.item10);
    result += ';';
    result += escapeTestResultString(r.item11);
    return result;
}

/// A numeric item: leading blanks, a sign and decimal digits; what follows
/// the digits is ignored. An item without digits, or beyond the range, is
/// refused rather than read as some other number.
__QUORLAX_WHEN_CALLED inline long long __quorlax_test_result_integer(const std::string& text, int item, long long minv,
                                                                     long long maxv) {
    const char* begin = text.c_str();
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(begin, &end, 10);
    ensuref(end != begin, "Invalid TestResult serialization: item %d is not an integer", item);
    ensuref(errno != ERANGE && value >= minv && value <= maxv,
            "Invalid TestResult serialization: item %d is out of range", item);
    return value;
}

__QUORLAX_WHEN_CALLED inline TestResult deserializeTestResult(std::string line) {
    std::vector<std::string> items(1);
    for (size_t i = 0; i < line.size(); i++) {
        char c = line[i];
        if (c == '\\') {
            items.back() += c;
            if (i + 1 < line.size()) items.back() += line[++i];
        } else if (c == ';')
            items.emplace_back();
        else
            items.back() += c;
    }
    ensuref(items.size() == static_cast<size_t>(__QUORLAX_TEST_RESULT_ITEM_COUNT),
            "Invalid TestResult serialization: expected exactly 12 items");

    TestResult r;
    r.item0 = static_cast<int>(__quorlax_test_result_integer(items[0], 0, INT_MIN, INT_MAX));
    r.item1 = unescapeTestResultString(items[1]);
    r.item2 = unescapeTestResultString(items[2]);
    r.verdict = deserializeTestResultVerdict(items[3]);
    r.points = deserializePoints(items[4]);
    r.item5 = __quorlax_test_result_integer(items[5], 5, LLONG_MIN, LLONG_MAX);
    r.item6 = __quorlax_test_result_integer(items[6], 6, LLONG_MIN, LLONG_MAX);
    r.item7 = unescapeTestResultString(items[7]);
    r.item8 = unescapeTestResultString(items[8]);
    r.item9 = unescapeTestResultString(items[9]);
    r.item10 = static_cast<int>(__quorlax_test_result_integer(items[10], 10, INT_MIN, INT_MAX));
    r.item11 = unescapeTestResultString(items[11]);
    return r;
}

__QUORLAX_RARE_CODE_END
