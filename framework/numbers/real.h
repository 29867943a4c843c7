#pragma once
// Real numbers: a permissive text with explicit limits, converted to the
// correctly rounded double, with optional ranges and the tolerance used for
// bounds hits.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../core/code_generation.h"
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
#include "real_text.h"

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
/// would refuse part-way also leaves strtod with characters unread. The
/// general reads keep strtod, so that the exact parser is checked against it.
inline bool __quorlax_scanWholeDouble(const std::string& token, double& value) {
    if (!__quorlax_fastReads) return __quorlax_strtodWhole(token, value);
    return __quorlax_convertReal(token.data(), token.data() + token.size(), token, value);
}

__QUORLAX_RARE_CODE_BEGIN

[[noreturn]] inline void __quorlax_quitToken(InStream& stream, TResult result, const char* before,
                                             const std::string& token, const char* after) {
    stream.quit(result, (before + __quorlax_part(token) + after).c_str());
}

__QUORLAX_RARE_CODE_END

/// doubleDelta(expected, result) < ValidatorBoundsHit::EPS. A difference of
/// twice the tolerance, absolute and relative, is far on both tests, without
/// the division; rounding moves neither test by that much.
inline bool __quorlax_nearBound(double expected, double result) {
    const double eps = ValidatorBoundsHit::EPS;
    double absolute = std::fabs(result - expected);
    if (absolute >= 2 * eps && absolute >= 2 * eps * std::fabs(expected)) return false;
    return doubleDelta(expected, result) < eps;
}

inline void __quorlax_recordRealBoundsHit(const InStream& stream, double value, double minv, double maxv,
                                          const std::string& variableName) {
    if (stream.strict && !variableName.empty())
        __quorlax_noteBoundsHit(variableName.data(), variableName.size(),
                                ValidatorBoundsHit(__quorlax_nearBound(minv, value), __quorlax_nearBound(maxv, value)));
}

/// The real grammar's limits on [p, end): only digits, exponent letters,
/// signs and points; a digit; at most two signs of each kind, one point and
/// one exponent letter. What else the text must be is the conversion's test.
__QUORLAX_HOT bool __quorlax_realCharactersAllowed(const char* p, const char* end) {
    int digits = 0, exponents = 0, minuses = 0, pluses = 0, points = 0;
    for (; p < end; ++p) {
        char c = *p;
        if (static_cast<unsigned>(c - '0') <= 9)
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
            return false;
    }
    return digits != 0 && minuses <= 2 && pluses <= 2 && points <= 1 && exponents <= 1;
}

/// The real grammar on scratchToken, which holds the token read; its value, or the end of the run.
__QUORLAX_COLD inline double __quorlax_realToken(InStream& in) {
    const std::string& token = in.scratchToken;
    if (__quorlax_hasNul(token))
        __quorlax_quitToken(in, ResultPresentationError, "Expected double, but \"", token,
                            "\" found (it contains \\0)");
    double value = 0;
    if (!__quorlax_realCharactersAllowed(token.data(), token.data() + token.size()) ||
        !__quorlax_scanWholeDouble(token, value) || __quorlax_isNaN(value))
        __quorlax_quitToken(in, ResultPresentationError, "Expected double, but \"", token, "\" found");
    return value;
}

__QUORLAX_HOT double InStream::readReal() {
    BufferedFileInputStreamReader* buffered = __quorlax_fastReads ? __quorlax_bufferedSource() : nullptr;
    const char* fast;
    size_t n;
    if (buffered != nullptr && __quorlax_fastToken(*this, buffered, fast, n)) {
        __quorlax_setText(scratchToken, fast, n);
        double value;
        // Neither test passes a NaN or a NUL.
        if (__quorlax_realCharactersAllowed(fast, fast + n) &&
            __quorlax_convertReal(fast, fast + n, scratchToken, value))
            return value;
        return __quorlax_realToken(*this);
    }
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - double expected");
    readWordTo(scratchToken);
    return __quorlax_realToken(*this);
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
