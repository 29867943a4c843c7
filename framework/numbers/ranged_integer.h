#pragma once
// Integers read together with their inclusive range and a variable name. On
// the validator's input the reads also tell the validator which ends of the
// range the test reaches.

#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../core/validator_bounds_hit.h"
#include "../text/vtos.h"
#include "human_readable.h"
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
        if (name.empty())
            message += " " + value + " violates the range [";
        else
            message += " parameter [name=" + name + "] equals to " + value + ", violates the range [";
    } else {
        if (name.empty())
            message += " element [index=" + vtos(batchIndex) + "] equals to " + value + ", violates the range [";
        else
            message += " element " + name + "[" + vtos(batchIndex) + "] equals to " + value + ", violates the range [";
    }
    message += minText + ", " + maxText + "]";
    return message;
}

__QUORLAX_RARE_CODE_END

/// The name is given as n characters at name, so that a C string and a
/// std::string (which may hold a NUL) take the same way.
template <typename T>
inline T __quorlax_checkIntegerRange(InStream& stream, const char* kind, T value, T minv, T maxv, const char* name,
                                     size_t n) {
    if (value < minv || value > maxv)
        stream.quit(ResultWrongAnswer,
                    __quorlax_rangeViolationMessage(kind, stream.batchIndex, std::string(name, n), vtos(value),
                                                    toHumanReadableString(minv), toHumanReadableString(maxv))
                        .c_str());
    if (stream.strict && n != 0)
        validator.__quorlax_addBoundsHit(name, n, ValidatorBoundsHit(value == minv, value == maxv));
    return value;
}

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
        return __quorlax_checkIntegerRange(stream, kind, value, minv, maxv, variableName, std::strlen(variableName));
    if (stream.strict && variableName[0] != '\0')
        validator.__quorlax_addBoundsHit(variableName, ValidatorBoundsHit(value == minv, value == maxv));
    return value;
}

inline long long InStream::readLong(long long minv, long long maxv, const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readLong(), minv, maxv, variableName);
}

inline long long InStream::readLong(long long minv, long long maxv, const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readLong(), minv, maxv, variableName);
}

inline unsigned long long InStream::readUnsignedLong(unsigned long long minv, unsigned long long maxv,
                                                     const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Unsigned integer", readUnsignedLong(), minv, maxv, variableName);
}

inline unsigned long long InStream::readUnsignedLong(unsigned long long minv, unsigned long long maxv,
                                                     const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Unsigned integer", readUnsignedLong(), minv, maxv, variableName);
}

inline int InStream::readInteger(int minv, int maxv, const std::string& variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readInteger(), minv, maxv, variableName);
}

inline int InStream::readInteger(int minv, int maxv, const char* variableName) {
    return __quorlax_checkIntegerRange(*this, "Integer", readInteger(), minv, maxv, variableName);
}

inline int InStream::readInt(int minv, int maxv, const std::string& variableName) {
    return readInteger(minv, maxv, variableName);
}

inline int InStream::readInt(int minv, int maxv, const char* variableName) {
    return readInteger(minv, maxv, variableName);
}
