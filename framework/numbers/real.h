#pragma once
// Real numbers: a permissive text with explicit limits, converted by the C
// library, with optional ranges and the tolerance used for bounds hits.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../core/validator_bounds_hit.h"
#include "../stream/characters.h"
#include "../stream/tokens.h"
#include "../text/message.h"
#include "../text/vtos.h"
#include "integer.h"
#include "nan.h"
#include "ranged_integer.h"

/// The smaller of the absolute and the relative difference of result from
/// expected; near zero (|expected| <= 1e-9) only the absolute one.
inline double doubleDelta(double expected, double result) {
    double absolute = std::fabs(result - expected);
    if (std::fabs(expected) > 1e-9) {
        double relative = absolute / std::fabs(expected);
        return absolute < relative ? absolute : relative;
    }
    return absolute;
}

/// Whether sscanf's "%lf%s" reads token as exactly one number with nothing
/// after it. For the texts both callers let through (digits, signs, points
/// and exponent letters only, no blanks) that is exactly "strtod converts the
/// whole token": both use the same conversion, and every text that scanf
/// would refuse part-way also leaves strtod with characters unread. strtod
/// avoids scanf's setup on every token.
inline bool __quorlax_scanWholeDouble(const std::string& token, double& value) {
    const char* begin = token.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && end == begin + token.size();
}

[[noreturn]] inline void __quorlax_quitToken(InStream& stream, TResult result, const char* before,
                                             const std::string& token, const char* after) {
    stream.quit(result, (before + __quorlax_part(token) + after).c_str());
}

inline void __quorlax_recordRealBoundsHit(const InStream& stream, double value, double minv, double maxv,
                                          const std::string& variableName) {
    if (stream.strict && !variableName.empty())
        validator.addBoundsHit(variableName, ValidatorBoundsHit(doubleDelta(minv, value) < ValidatorBoundsHit::EPS,
                                                                doubleDelta(maxv, value) < ValidatorBoundsHit::EPS));
}

inline double InStream::readReal() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - double expected");
    readWordTo(scratchToken);
    const std::string& token = scratchToken;
    if (__quorlax_hasNul(token))
        __quorlax_quitToken(*this, ResultPresentationError, "Expected double, but \"", token,
                            "\" found (it contains \\0)");

    int digits = 0, exponents = 0, minuses = 0, pluses = 0, points = 0;
    bool allowed = !token.empty();
    for (size_t i = 0; allowed && i < token.size(); ++i) {
        char c = token[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == 'e' || c == 'E')
            ++exponents;
        else if (c == '-')
            ++minuses;
        else if (c == '+')
            ++pluses;
        else if (c == '.')
            ++points;
        else
            allowed = false;
    }
    double value = 0;
    if (!allowed || digits == 0 || minuses > 2 || pluses > 2 || points > 1 || exponents > 1 ||
        !__quorlax_scanWholeDouble(token, value) || __quorlax_isNaN(value))
        __quorlax_quitToken(*this, ResultPresentationError, "Expected double, but \"", token, "\" found");
    return value;
}

inline double InStream::readDouble() { return readReal(); }

inline double InStream::readReal(double minv, double maxv, const std::string& variableName) {
    double value = readReal();
    if (value < minv || value > maxv)
        quit(ResultWrongAnswer,
             __quorlax_rangeViolationMessage("Double", batchIndex, variableName, vtos(value), vtos(minv), vtos(maxv))
                 .c_str());
    __quorlax_recordRealBoundsHit(*this, value, minv, maxv, variableName);
    return value;
}

inline double InStream::readDouble(double minv, double maxv, const std::string& variableName) {
    return readReal(minv, maxv, variableName);
}
