#pragma once
// Integers read together with their inclusive range and a variable name. On
// the validator's input the reads also tell the validator which ends of the
// range the test reaches.

#include <cstring>
#include <string>
#include <type_traits>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../core/validator.h"
#include "../core/validator_bounds_hit.h"
#include "../verdict/verdict_decision.h"
#include "integer.h"

__QUORLAX_RARE_CODE_BEGIN

/// The range-violation message shared by every ranged reader; kind is
/// "Integer", "Unsigned integer", "Double" or "Strict double".
inline std::string __quorlax_rangeViolationMessage(const char* kind, int batchIndex, const std::string& name,
                                                   const std::string& value, const std::string& minText,
                                                   const std::string& maxText) {
    std::string message = kind;
    if (batchIndex == NO_BATCH_INDEX) {
        // The unnamed form has no comma before "violates"; hosts match these texts.
        if (name.empty()) {
            message += ' ';
            message += value;
            message += " violates the range [";
        } else {
            message += " parameter [name=";
            message += name;
            message += "] equals to ";
            message += value;
            message += ", violates the range [";
        }
    } else {
        if (name.empty()) {
            message += " element [index=";
        } else {
            message += " element ";
            message += name;
            message += '[';
        }
        __quorlax_appendSigned(message, batchIndex);
        message += "] equals to ";
        message += value;
        message += ", violates the range [";
    }
    message += minText;
    message += ", ";
    message += maxText;
    message += ']';
    return message;
}

/// An integer range's end as toHumanReadableString writes it: seven or more
/// trailing zeros become a power of ten.
inline void __quorlax_appendBound(std::string& out, bool negative, unsigned long long magnitude) {
    unsigned long long head = magnitude;
    int zeros = 0;
    if (head != 0)
        for (; head % 10 == 0; head /= 10) ++zeros;
    if (zeros <= 6) {
        __quorlax_appendDecimal(out, magnitude, negative);
        return;
    }
    if (negative) out += '-';
    if (head != 1) {
        __quorlax_appendDecimal(out, head);
        out += '*';
    }
    out += "10^";
    __quorlax_appendDecimal(out, static_cast<unsigned long long>(zeros));
}

/// One routine for every integer type, so that a read compiles no text
/// conversion of its own: a signed type's values come as their bits, the
/// name as the n characters at name.
[[noreturn]] __QUORLAX_COLD inline void __quorlax_integerOutOfRange(InStream& stream, const char* kind, bool isSigned,
                                                                    unsigned long long value, unsigned long long minv,
                                                                    unsigned long long maxv, const char* name,
                                                                    size_t n) {
    const auto negative = [isSigned](unsigned long long v) { return isSigned && static_cast<long long>(v) < 0; };
    const auto magnitude = [&](unsigned long long v) { return negative(v) ? 0 - v : v; };
    std::string valueText, minText, maxText;
    __quorlax_appendDecimal(valueText, magnitude(value), negative(value));
    __quorlax_appendBound(minText, negative(minv), magnitude(minv));
    __quorlax_appendBound(maxText, negative(maxv), magnitude(maxv));
    stream.quit(ResultWrongAnswer, __quorlax_rangeViolationMessage(kind, stream.batchIndex, std::string(name, n),
                                                                   valueText, minText, maxText)
                                       .c_str());
}

__QUORLAX_RARE_CODE_END

template <typename T>
[[noreturn]] inline void __quorlax_outOfRange(InStream& stream, const char* kind, T value, T minv, T maxv,
                                              const char* name, size_t n) {
    // A signed value's bits, which the routine reads back as signed.
    using Wide = typename std::conditional<std::is_signed<T>::value, long long, unsigned long long>::type;
    __quorlax_integerOutOfRange(stream, kind, std::is_signed<T>::value,
                                static_cast<unsigned long long>(static_cast<Wide>(value)),
                                static_cast<unsigned long long>(static_cast<Wide>(minv)),
                                static_cast<unsigned long long>(static_cast<Wide>(maxv)), name, n);
}

/// A ranged read's bounds hit, recorded in a validator; a repeat of the last
/// one is dropped here, in the read.
inline void __quorlax_noteBoundsHit(const char* name, size_t n, ValidatorBoundsHit hit) {
    if (__quorlax_boundsHitRecord != nullptr && !validator.__quorlax_repeats(name, n, hit))
        __quorlax_boundsHitRecord(name, n, hit);
}

/// The same for a C string, measured only when it is not the last name.
inline void __quorlax_noteBoundsHit(const char* name, ValidatorBoundsHit hit) {
    if (__quorlax_boundsHitRecord != nullptr && !validator.__quorlax_repeats(name, hit))
        __quorlax_boundsHitRecord(name, std::strlen(name), hit);
}

/// The name is given as n characters at name, so that a C string and a
/// std::string (which may hold a NUL) take the same way.
template <typename T>
inline T __quorlax_checkIntegerRange(InStream& stream, const char* kind, T value, T minv, T maxv, const char* name,
                                     size_t n) {
    if (value < minv || value > maxv) __quorlax_outOfRange(stream, kind, value, minv, maxv, name, n);
    if (stream.strict && n != 0) __quorlax_noteBoundsHit(name, n, ValidatorBoundsHit(value == minv, value == maxv));
    return value;
}

// Passes the stored length along, so a name with a NUL inside is kept whole instead of being cut
// there.
template <typename T>
inline T __quorlax_checkIntegerRange(InStream& stream, const char* kind, T value, T minv, T maxv,
                                     const std::string& variableName) {
    return __quorlax_checkIntegerRange(stream, kind, value, minv, maxv, variableName.data(), variableName.size());
}

template <typename T>
inline T __quorlax_checkIntegerRange(InStream& stream, const char* kind, T value, T minv, T maxv,
                                     const char* variableName) {
    if (variableName == nullptr) variableName = "";
    if (value < minv || value > maxv)
        __quorlax_outOfRange(stream, kind, value, minv, maxv, variableName, std::strlen(variableName));
    if (stream.strict && variableName[0] != '\0')
        __quorlax_noteBoundsHit(variableName, ValidatorBoundsHit(value == minv, value == maxv));
    return value;
}

// The call without arguments picks the unranged overload, so this does not recurse. T is deduced
// from the value and both bounds, which must therefore have exactly the same type.
inline long long InStream::readLong(long long minv, long long maxv, const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readLong(), minv, maxv, variableName);
}

inline long long InStream::readLong(long long minv, long long maxv, const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readLong(), minv, maxv, variableName);
}

// Comparisons are made in the unsigned type, so values and bounds above 9223372036854775807 are
// ordered correctly.
inline unsigned long long InStream::readUnsignedLong(unsigned long long minv, unsigned long long maxv,
                                                     const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Unsigned integer", readUnsignedLong(), minv, maxv, variableName);
}

inline unsigned long long InStream::readUnsignedLong(unsigned long long minv, unsigned long long maxv,
                                                     const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Unsigned integer", readUnsignedLong(), minv, maxv, variableName);
}

// The value has already been narrowed to int by the unranged reader, so a token beyond int32 is
// reported as a format error even when it also lies outside minv and maxv.
inline int InStream::readInteger(int minv, int maxv, const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readInteger(), minv, maxv, variableName);
}

inline int InStream::readInteger(int minv, int maxv, const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readInteger(), minv, maxv, variableName);
}

// Forwards to readInteger, so both spellings give identical messages and validator reports.
inline int InStream::readInt(int minv, int maxv, const std::string& variableName) {
    return readInteger(minv, maxv, variableName);
}

inline int InStream::readInt(int minv, int maxv, const char* variableName) {
    return readInteger(minv, maxv, variableName);
}
