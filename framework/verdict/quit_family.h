/*
 * Turns conditions, scores and mismatched values into a message and hands it to quit, which ends
 * the run. The conditional forms test first and build the text after, so a check that passes
 * formats nothing. Numeric scores are stored in __quorlax_points before the quit, because nothing
 * after it would run. Compared values are first turned into strings by overload, then joined into
 * one sentence with an optional prefix.
 */
#pragma once
// Conditional quits, points quits, expected-but-found quits and checks, all
// built on the verdict delivery.

#include <cstdarg>
#include <string>
#include <type_traits>

#include "../core/process_state.h"
#include "../text/format.h"
#include "../text/message.h"
#include "../text/vtos.h"
#include "delivery.h"

// The numbers are argument positions counted from 1: fmt is the third, its values start at the
// fourth.
inline void quitif(bool condition, TResult result, const char* fmt, ...) __QUORLAX_PRINTF(3, 4);
inline void quitif(bool condition, TResult result, const char* fmt, ...) {
    if (!condition) return;
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    // The list is closed before quit, since control does not come back here.
    va_end(ap);
    quit(result, message.c_str());
}

// Inside a member, the unqualified quit is looked up in InStream first.
inline void InStream::quitif(bool condition, TResult result, const char* fmt, ...) {
    if (!condition) return;
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    va_end(ap);
    quit(result, message.c_str());
}

inline void InStream::ensuref(bool condition, const char* fmt, ...) {
    if (condition) return;
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    va_end(ap);
    // A false condition counts as ResultWrongAnswer here, while the free ensuref below gives
    // ResultFail.
    quit(ResultWrongAnswer, message.c_str());
}

inline void InStream::__quorlax_ensure(bool condition, const std::string& message) {
    if (!condition) quit(ResultWrongAnswer, message.c_str());
}

/// Fails the run (not the contestant) when the condition does not hold.
inline void ensuref(bool condition, const char* fmt, ...) __QUORLAX_PRINTF(2, 3);
inline void ensuref(bool condition, const char* fmt, ...) {
    if (condition) return;
    va_list ap;
    va_start(ap, fmt);
    std::string message = __quorlax_vformat(fmt, ap);
    va_end(ap);
    quit(ResultFail, message.c_str());
}

// A null and an empty message both leave the points alone, without a trailing space; "5" with
// "good" becomes "5 good".
[[noreturn]] inline void __quorlax_quitPointsText(const std::string& text, const char* message) {
    if (message == nullptr || *message == '\0')
        quit(ResultPoints, text);
    else
        quit(ResultPoints, text + " " + message);
}

[[noreturn]] inline void __quorlax_quitp(double points, const char* message) {
    // The global keeps the unrounded value; the text below is rounded to ten decimals.
    __quorlax_points = points;
    __quorlax_quitPointsText(removeDoubleTrailingZeroes(format("%.10f", points)), message);
}

[[noreturn]] inline void __quorlax_quitp(int points, const char* message) {
    __quorlax_points = points;
    __quorlax_quitPointsText(format("%d", points), message);
}

/// A points verdict.
[[noreturn]] inline void quitp(double points, const std::string& message = "") {
    __quorlax_quitp(points, message.c_str());
}
[[noreturn]] inline void quitp(float points, const std::string& message = "") {
    __quorlax_quitp(static_cast<double>(points), message.c_str());
}
// Without this overload a long double would convert equally well to double, float or int, and the
// call would be ambiguous.
[[noreturn]] inline void quitp(long double points, const std::string& message = "") {
    __quorlax_quitp(static_cast<double>(points), message.c_str());
}
[[noreturn]] inline void quitp(int points, const std::string& message = "") {
    __quorlax_quitp(points, message.c_str());
}

/// A points verdict whose points are a free-form text without blanks.
[[noreturn]] inline void quitpi(const std::string& points_info, const std::string& message = "") {
    // The first space separates the points from the message, so the points may hold none. Unlike
    // quitp, this function leaves __quorlax_points untouched.
    if (points_info.find(' ') != std::string::npos) quit(ResultFail, "Parameter 'points_info' can't contain spaces");
    if (message.empty()) quit(ResultPoints, "points_info=" + points_info);
    quit(ResultPoints, "points_info=" + points_info + " " + message);
}

[[noreturn]] inline void __quorlax_expectedButFound(TResult result, std::string expected, std::string found,
                                                    const char* prepend) {
    std::string message;
    // The temporary strings behind each c_str() live until the whole format call ends.
    if (prepend != nullptr && *prepend != '\0')
        message = format("%s: expected '%s', but found '%s'", __quorlax_part(prepend).c_str(),
                         __quorlax_part(expected).c_str(), __quorlax_part(found).c_str());
    else
        message =
            format("expected '%s', but found '%s'", __quorlax_part(expected).c_str(), __quorlax_part(found).c_str());
    quit(result, message);
}

[[noreturn]] inline void __quorlax_expectedButFound(TResult result, double expected, double found,
                                                    const char* prepend) {
    // Twelve decimals can hide a tiny difference: 0.1 and 0.1000000000001 both print as
    // 0.100000000000 before trimming.
    __quorlax_expectedButFound(result, removeDoubleTrailingZeroes(format("%.12f", expected)),
                               removeDoubleTrailingZeroes(format("%.12f", found)), prepend);
}

inline std::string __quorlax_expectedText(const std::string& value) { return value; }
// value must not be null, since a std::string is built from it.
inline std::string __quorlax_expectedText(const char* value) { return value; }
inline std::string __quorlax_expectedText(double value) { return removeDoubleTrailingZeroes(format("%.12f", value)); }
inline std::string __quorlax_expectedText(float value) { return __quorlax_expectedText(static_cast<double>(value)); }
inline std::string __quorlax_expectedText(long double value) {
    return __quorlax_expectedText(static_cast<double>(value));
}
/// Integers, which a checker author compares as often as texts, in plain decimal.
template <typename T, typename = typename std::enable_if<std::is_integral<T>::value>::type>
inline std::string __quorlax_expectedText(T value) {
    return vtos(value);
}

/// A verdict quoting the expected and the found value, after an optional
/// formatted prefix.
template <typename T>
[[noreturn]] inline void expectedButFound(TResult result, T expected, T found, const char* prependFormat = "", ...) {
    // T is deduced from both values, so an int beside a long long does not compile unless T is
    // spelled out.
    va_list ap;
    va_start(ap, prependFormat);
    // A null format is treated as empty, and an empty result drops the "prefix: " part.
    std::string prepend = __quorlax_vformat(prependFormat == nullptr ? "" : prependFormat, ap);
    va_end(ap);
    // Both arguments are strings by now, which selects the string overload. With 3, 5 and "test
    // %d", 2 the pieces are "test 2", "3" and "5".
    __quorlax_expectedButFound(result, __quorlax_expectedText(expected), __quorlax_expectedText(found),
                               prepend.c_str());
}
