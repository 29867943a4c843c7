/*
 * Accepts a real only in one spelling: an optional minus, an integer part without superfluous
 * leading zeros, and optionally a point with digits on both sides. The token is checked as text
 * first, then for its count of digits after the point, and only then converted and compared with
 * the bounds. A badly written number is therefore a presentation error, while a well-written one
 * outside the bounds is a wrong answer.
 */
#pragma once
// Strict reals: the one canonical fixed-point form a validator demands of
// real numbers in test files, with a prescribed count of digits after the
// point.

#include <string>

#include "../core/in_stream.h"
#include "../stream/characters.h"
#include "../stream/token_text.h"
#include "../stream/tokens.h"
#include "../text/message.h"
#include "../text/vtos.h"
#include "nan.h"
#include "ranged_integer.h"
#include "real.h"

inline double InStream::readStrictReal(double minv, double maxv, int minAfterPointDigitCount,
                                       int maxAfterPointDigitCount, const std::string& variableName) {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - strict double expected");
    // Strict real text is at most 1000 characters: a longer token is kept
    // only as far as a message quotes it.
    __quorlax_TokenText read(scratchToken, 1000, false);
    __quorlax_readTokenInto(*this, read);
    if (read.hasNul())
        __quorlax_quitToken(*this, ResultPresentationError, "Expected double, but \"", read.part(),
                            "\" found (it contains \\0)");
    const std::string& token = scratchToken;

    // These texts keep the conversion routine's name: they are part of the message contract.
    if (minAfterPointDigitCount < 0)
        quit(ResultFail, "stringToStrictDouble: minAfterPointDigitCount should be non-negative.");
    // Bad digit limits are the caller's mistake, hence a failure verdict rather than one about the
    // token.
    if (minAfterPointDigitCount > maxAfterPointDigitCount)
        quit(ResultFail,
             "stringToStrictDouble: minAfterPointDigitCount should be less or equal to maxAfterPointDigitCount.");

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    // Does not return, so each check below may rely on the ones before it.
    auto syntaxFailure = [&]() {
        __quorlax_quitToken(*this, ResultPresentationError, "Expected strict double, but \"", token, "\" found");
    };

    // Must come before the checks on token, which would otherwise judge a shortened text.
    if (!read.whole())
        __quorlax_quitToken(*this, ResultPresentationError, "Expected strict double, but \"", read.part(), "\" found");
    size_t n = token.size();
    if (n == 0 || n > 1000) syntaxFailure();
    if (token[0] != '-' && !isDigit(token[0])) syntaxFailure();
    size_t pointPos = std::string::npos;
    // Only the inner characters are scanned, so a point can be neither first nor last; shorter
    // tokens such as "-5" have none to check.
    if (n >= 3) {
        for (size_t i = 1; i + 1 < n; ++i) {
            if (token[i] == '.') {
                if (pointPos != std::string::npos) syntaxFailure();
                pointPos = i;
            } else if (!isDigit(token[i])) {
                syntaxFailure();
            }
        }
    }
    if (!isDigit(token[n - 1])) syntaxFailure();

    // For "-12.50", n is 6 and pointPos is 3, which gives 2 digits.
    int afterPointDigitCount = pointPos == std::string::npos ? 0 : static_cast<int>(n - pointPos - 1);
    if (afterPointDigitCount < minAfterPointDigitCount || afterPointDigitCount > maxAfterPointDigitCount)
        quit(ResultPresentationError,
             ("Expected strict double with number of digits after point in range [" + vtos(minAfterPointDigitCount) +
              "," + vtos(maxAfterPointDigitCount) + "], but \"" + __quorlax_part(token) + "\" found")
                 .c_str());

    // The loop stops inside the token because its last character is known to be a digit.
    size_t firstDigit = 0;
    while (!isDigit(token[firstDigit])) ++firstDigit;
    // Refuses "-.5", where the first digit is at index 2.
    if (firstDigit > 1) syntaxFailure();
    // "007" and "-01.5" are refused, while "0" and "0.5" pass.
    if (token[firstDigit] == '0' && firstDigit + 1 < n && isDigit(token[firstDigit + 1])) syntaxFailure();

    double value = 0;
    // A long run of digits can still convert to infinity, which the 1e300 limit refuses.
    if (!__quorlax_scanWholeDouble(token, value) || __quorlax_isNaN(value) || value > 1e300 || value < -1e300)
        __quorlax_quitToken(*this, ResultPresentationError, "Expected double, but \"", token, "\" found");
    // Negative zero does not compare below zero, so "-0.00" is refused, as is a negative number so
    // small that it converts to zero.
    if (token[0] == '-' && !(value < 0))
        __quorlax_quitToken(*this, ResultPresentationError, "Redundant minus in \"", token, "\" found");

    if (value < minv || value > maxv)
        quit(ResultWrongAnswer, __quorlax_rangeViolationMessage("Strict double", batchIndex, variableName, vtos(value),
                                                                vtos(minv), vtos(maxv))
                                    .c_str());
    // Reached only by values within the bounds.
    __quorlax_recordRealBoundsHit(*this, value, minv, maxv, variableName);
    return value;
}

inline double InStream::readStrictDouble(double minv, double maxv, int minAfterPointDigitCount,
                                         int maxAfterPointDigitCount, const std::string& variableName) {
    return readStrictReal(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, variableName);
}
