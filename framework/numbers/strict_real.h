#pragma once
// Strict reals: the one canonical fixed-point form a validator demands of
// real numbers in test files, with a prescribed count of digits after the
// point.

#include <string>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../stream/characters.h"
#include "../stream/token_text.h"
#include "../stream/tokens.h"
#include "../text/message.h"
#include "../text/vtos.h"
#include "../verdict/verdict_decision.h"
#include "nan.h"
#include "ranged_integer.h"
#include "real.h"
#include "real_text.h"

/// The plain strict real at the front of [p, end): where its text stops (at
/// end, or at the first byte that is neither a digit nor its one point),
/// when that text passes every test of the strict grammar with a valid count
/// of digits after the point, converts exactly, and is a double of at most
/// 1e300 in size without a redundant minus; value is then its value. Null
/// otherwise: any other token is left to the general tests, which choose
/// its message.
__QUORLAX_HOT const char* __quorlax_plainStrictRealStop(const char* p, const char* end, int minAfterPointDigitCount,
                                                        int maxAfterPointDigitCount, double& value) {
    if (minAfterPointDigitCount < 0 || minAfterPointDigitCount > maxAfterPointDigitCount) return nullptr;
    const char* const start = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    unsigned d;
    if (p == end || (d = static_cast<unsigned char>(*p) - '0') > 9) return nullptr;
    // The digits as one integer, while there are at most 19 of them.
    unsigned long long digits = 0;
    const char* const first = p;
    for (; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) digits = digits * 10 + d;
    if (*first == '0' && p - first > 1) return nullptr;
    size_t count = static_cast<size_t>(p - first), after = 0;
    if (p < end && *p == '.') {
        const char* const point = p++;
        for (; p < end && (d = static_cast<unsigned char>(*p) - '0') <= 9; ++p) digits = digits * 10 + d;
        after = static_cast<size_t>(p - point - 1);
        if (after == 0) return nullptr;
        count += after;
    }
    if (p - start > 1000 || after < static_cast<size_t>(minAfterPointDigitCount) ||
        after > static_cast<size_t>(maxAfterPointDigitCount))
        return nullptr;
    double parsed;
    // An integer below 2^53 and a power of ten up to 10^22 are both exact
    // doubles, so their quotient is the correctly rounded value.
    static const double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                         1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    if (count <= 19 && digits <= (1ULL << 53) && after <= 22) {
        parsed = static_cast<double>(digits) / powersOfTen[after];
        if (negative) parsed = -parsed;
    } else if (!__quorlax_exactReal(start, p, parsed)) {
        return nullptr;
    }
    if (parsed > 1e300 || parsed < -1e300 || (negative && !(parsed < 0))) return nullptr;
    value = parsed;
    return p;
}

/// Whether the token [p, p + n) is a plain strict real, as above.
__QUORLAX_HOT bool __quorlax_plainStrictReal(const char* p, size_t n, int minAfterPointDigitCount,
                                             int maxAfterPointDigitCount, double& value) {
    return __quorlax_plainStrictRealStop(p, p + n, minAfterPointDigitCount, maxAfterPointDigitCount, value) == p + n;
}

__QUORLAX_RARE_CODE_BEGIN

/// Every test of the strict grammar, in the order that decides the message,
/// on the token read (its text in scratchToken); its value, or the end of the run.
__QUORLAX_COLD inline double __quorlax_strictRealToken(InStream& in, const __quorlax_TokenText& read,
                                                       int minAfterPointDigitCount, int maxAfterPointDigitCount) {
    if (read.hasNul())
        __quorlax_quitToken(in, ResultPresentationError, "Expected double, but \"", read.part(),
                            "\" found (it contains \\0)");
    const std::string& token = in.scratchToken;

    // These texts keep the conversion routine's name: they are part of the message contract.
    if (minAfterPointDigitCount < 0)
        in.quit(ResultFail, "stringToStrictDouble: minAfterPointDigitCount should be non-negative.");
    if (minAfterPointDigitCount > maxAfterPointDigitCount)
        in.quit(ResultFail,
                "stringToStrictDouble: minAfterPointDigitCount should be less or equal to maxAfterPointDigitCount.");

    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    auto syntaxFailure = [&]() {
        __quorlax_quitToken(in, ResultPresentationError, "Expected strict double, but \"", token, "\" found");
    };

    if (!read.whole())
        __quorlax_quitToken(in, ResultPresentationError, "Expected strict double, but \"", read.part(), "\" found");
    size_t n = token.size();
    if (n == 0 || n > 1000) syntaxFailure();
    if (token[0] != '-' && !isDigit(token[0])) syntaxFailure();
    size_t pointPos = std::string::npos;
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

    int afterPointDigitCount = pointPos == std::string::npos ? 0 : static_cast<int>(n - pointPos - 1);
    if (afterPointDigitCount < minAfterPointDigitCount || afterPointDigitCount > maxAfterPointDigitCount) {
        std::string message = "Expected strict double with number of digits after point in range [";
        __quorlax_appendSigned(message, minAfterPointDigitCount);
        message += ',';
        __quorlax_appendSigned(message, maxAfterPointDigitCount);
        message += "], but \"";
        message += __quorlax_part(token);
        message += "\" found";
        in.quit(ResultPresentationError, message.c_str());
    }

    size_t firstDigit = 0;
    while (!isDigit(token[firstDigit])) ++firstDigit;
    if (firstDigit > 1) syntaxFailure();
    if (token[firstDigit] == '0' && firstDigit + 1 < n && isDigit(token[firstDigit + 1])) syntaxFailure();

    double value = 0;
    if (!__quorlax_scanWholeDouble(token, value) || __quorlax_isNaN(value) || value > 1e300 || value < -1e300)
        __quorlax_quitToken(in, ResultPresentationError, "Expected double, but \"", token, "\" found");
    if (token[0] == '-' && !(value < 0))
        __quorlax_quitToken(in, ResultPresentationError, "Redundant minus in \"", token, "\" found");
    return value;
}

/// The general tests on a token read whole into scratchToken by a fast path.
__QUORLAX_COLD inline double __quorlax_strictRealScratch(InStream& in, int minAfterPointDigitCount,
                                                         int maxAfterPointDigitCount) {
    std::string copy;
    __quorlax_TokenText read(copy, 1000);
    read.append(in.scratchToken.data(), in.scratchToken.size());
    return __quorlax_strictRealToken(in, read, minAfterPointDigitCount, maxAfterPointDigitCount);
}

/// A strict real on a standard handle that stdio does not hold whole (at
/// the end of its buffer, or not on glibc): the token is taken in one run.
__QUORLAX_COLD inline double __quorlax_strictRealRun(InStream& in, FileInputStreamReader* reader,
                                                     int minAfterPointDigitCount, int maxAfterPointDigitCount) {
    char piece[64];
    int stop;
    const size_t n = __quorlax_takeStrictRun(in, reader, piece, sizeof piece, stop);
    if (stop == 0) {
        // Longer than the piece: the rest of it the general way.
        __quorlax_TokenText read(in.scratchToken, 1000);
        read.append(piece, n);
        if (read.size() > in.tokenLengthLimit) __quorlax_tokenTooLong(in, read);
        __quorlax_readTokenRestFromHandle(in, reader, read);
        return __quorlax_strictRealToken(in, read, minAfterPointDigitCount, maxAfterPointDigitCount);
    }
    __quorlax_setText(in.scratchToken, piece, n);
    double value;
    if (!__quorlax_plainStrictReal(piece, n, minAfterPointDigitCount, maxAfterPointDigitCount, value))
        value = __quorlax_strictRealScratch(in, minAfterPointDigitCount, maxAfterPointDigitCount);
    return value;
}

__QUORLAX_RARE_CODE_END

/// A strict real read whole from the data of a named file or in one run from
/// a standard handle, the plain case tested in one pass; false where the
/// general read must take the token (then nothing was read).
__QUORLAX_HOT bool __quorlax_fastStrictReal(InStream& in, int minAfterPointDigitCount, int maxAfterPointDigitCount,
                                            double& value) {
    if (BufferedFileInputStreamReader* buffered = __quorlax_fastReads ? in.__quorlax_bufferedSource() : nullptr) {
        const char* fast;
        size_t n;
        if (!__quorlax_fastToken(in, buffered, fast, n)) return false;
        __quorlax_setText(in.scratchToken, fast, n);
        if (!__quorlax_plainStrictReal(fast, n, minAfterPointDigitCount, maxAfterPointDigitCount, value))
            value = __quorlax_strictRealScratch(in, minAfterPointDigitCount, maxAfterPointDigitCount);
        return true;
    }
    FileInputStreamReader* reader = __quorlax_strictHandle(in);
    if (reader == nullptr) return false;
    in.itemLine = reader->getLine();
    // A plain real stdio holds whole, parsed where it lies, is what the run
    // below would take (at most 63 bytes before the blank) and accept.
    const char *begin, *end;
    reader->held(begin, end);
    const char* after =
        __quorlax_plainStrictRealStop(begin, end, minAfterPointDigitCount, maxAfterPointDigitCount, value);
    const size_t most = in.tokenLengthLimit < 63 ? in.tokenLengthLimit : 63;
    if (after != nullptr && after != end && __quorlax_isBlankByte(*after) &&
        static_cast<size_t>(after - begin) <= most) {
        const size_t n = static_cast<size_t>(after - begin);
        __quorlax_setText(in.scratchToken, begin, n);
        reader->takeHeld(n);
        return true;
    }
    value = __quorlax_strictRealRun(in, reader, minAfterPointDigitCount, maxAfterPointDigitCount);
    return true;
}

/// A strict real read whole, before its range is tested.
__QUORLAX_HOT double __quorlax_strictRealValue(InStream& in, int minAfterPointDigitCount, int maxAfterPointDigitCount) {
    double value;
    if (!__quorlax_fastStrictReal(in, minAfterPointDigitCount, maxAfterPointDigitCount, value)) {
        if (!in.strict && in.seekEof()) in.quit(ResultUnexpectedEof, "Unexpected end of file - strict double expected");
        // Strict real text is at most 1000 characters: a longer token is kept
        // only as far as a message quotes it.
        __quorlax_TokenText read(in.scratchToken, 1000);
        __quorlax_readTokenInto(in, read);
        value = __quorlax_strictRealToken(in, read, minAfterPointDigitCount, maxAfterPointDigitCount);
    }
    return value;
}

__QUORLAX_RARE_CODE_BEGIN

[[noreturn]] __QUORLAX_COLD inline void __quorlax_strictRealOutOfRange(InStream& in, double value, double minv,
                                                                       double maxv, const std::string& variableName) {
    in.quit(ResultWrongAnswer, __quorlax_rangeViolationMessage("Strict double", in.batchIndex, variableName,
                                                               vtos(value), vtos(minv), vtos(maxv))
                                   .c_str());
}

__QUORLAX_RARE_CODE_END

inline double InStream::readStrictReal(double minv, double maxv, int minAfterPointDigitCount,
                                       int maxAfterPointDigitCount, const std::string& variableName) {
    double value = __quorlax_strictRealValue(*this, minAfterPointDigitCount, maxAfterPointDigitCount);
    if (value < minv || value > maxv) __quorlax_strictRealOutOfRange(*this, value, minv, maxv, variableName);
    __quorlax_recordRealBoundsHit(*this, value, minv, maxv, variableName);
    return value;
}

inline double InStream::readStrictReal(double minv, double maxv, int minAfterPointDigitCount,
                                       int maxAfterPointDigitCount, const char* variableName) {
    if (variableName == nullptr) variableName = "";
    double value = __quorlax_strictRealValue(*this, minAfterPointDigitCount, maxAfterPointDigitCount);
    if (value < minv || value > maxv) __quorlax_strictRealOutOfRange(*this, value, minv, maxv, variableName);
    if (strict && variableName[0] != '\0')
        __quorlax_noteBoundsHit(variableName,
                                ValidatorBoundsHit(__quorlax_nearBound(minv, value), __quorlax_nearBound(maxv, value)));
    return value;
}

inline double InStream::readStrictDouble(double minv, double maxv, int minAfterPointDigitCount,
                                         int maxAfterPointDigitCount, const std::string& variableName) {
    return readStrictReal(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, variableName);
}

inline double InStream::readStrictDouble(double minv, double maxv, int minAfterPointDigitCount,
                                         int maxAfterPointDigitCount, const char* variableName) {
    return readStrictReal(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, variableName);
}
