/*
 * Fills whole vectors of signed, unsigned and floating-point values by pairing a shared batch
 * helper with a small lambda that reads one element. The lambda calls the stream's own
 * single-value reader, so an element obeys the same grammar and fails the same way as a value read
 * alone. The plain forms leave the limits to that reader, while the ranged forms also hand it
 * bounds and a variable name. For integers, the range check then takes the element's index from
 * the stream's batchIndex, not from an argument of the lambda.
 */
#pragma once
// Counted batches of numbers, on the scheme of the token batches: each value
// is read straight into its slot of a vector allocated once, and range
// messages name the element by its index.

#include <string>
#include <vector>

#include "../core/in_stream.h"
#include "../stream/batch_reads.h"
#include "integer.h"
#include "ranged_integer.h"
#include "real.h"
#include "strict_real.h"

// An element is parsed as a 64-bit value and then narrowed, so 3000000000 is recognised as a
// number but refused as not int32, with a presentation error instead of a truncated value.
inline std::vector<int> InStream::readInts(int size, int indexBase) {
    return __quorlax_readBatch<int>(*this, "readInts", size, indexBase, true,
                                    [this](int& item) { item = readInteger(); });
}

// Uses the same element reader as readInts; only the method name handed to the helper differs, so
// a change to one belongs in the other.
inline std::vector<int> InStream::readIntegers(int size, int indexBase) {
    return __quorlax_readBatch<int>(*this, "readIntegers", size, indexBase, true,
                                    [this](int& item) { item = readInteger(); });
}

// The limits are those of the 64-bit type: 9223372036854775807 is accepted, 9223372036854775808
// ends the run.
inline std::vector<long long> InStream::readLongs(int size, int indexBase) {
    return __quorlax_readBatch<long long>(*this, "readLongs", size, indexBase, true,
                                          [this](long long& item) { item = readLong(); });
}

// A minus sign is refused whatever follows it, even in -0; the largest accepted element is
// 18446744073709551615.
inline std::vector<unsigned long long> InStream::readUnsignedLongs(int size, int indexBase) {
    return __quorlax_readBatch<unsigned long long>(*this, "readUnsignedLongs", size, indexBase, true,
                                                   [this](unsigned long long& item) { item = readUnsignedLong(); });
}

inline std::vector<double> InStream::readReals(int size, int indexBase) {
    return __quorlax_readBatch<double>(*this, "readReals", size, indexBase, true,
                                       [this](double& item) { item = readReal(); });
}

// Elements come from readReal, exactly as in readReals.
inline std::vector<double> InStream::readDoubles(int size, int indexBase) {
    return __quorlax_readBatch<double>(*this, "readDoubles", size, indexBase, true,
                                       [this](double& item) { item = readReal(); });
}

// With the name "a", the range [1, 10] and the value 12 at batch index 3, the run ends with
// "Integer element a[3] equals to 12, violates the range [1, 10]".
inline std::vector<int> InStream::readInts(int size, int minv, int maxv, const std::string& variableName,
                                           int indexBase) {
    // The bounds and the name are captured by reference, which spares a string copy but means the
    // lambda must not outlive this call.
    return __quorlax_readBatch<int>(*this, "readInts", size, indexBase, true,
                                    [&](int& item) { item = readInt(minv, maxv, variableName); });
}

inline std::vector<int> InStream::readIntegers(int size, int minv, int maxv, const std::string& variableName,
                                               int indexBase) {
    return __quorlax_readBatch<int>(*this, "readIntegers", size, indexBase, true,
                                    [&](int& item) { item = readInt(minv, maxv, variableName); });
}

// Values in a message are printed in full but bounds are shortened: a maxv of 1000000000 appears
// as 10^9, while 1000000, with only six zeros, stays as it is.
inline std::vector<long long> InStream::readLongs(int size, long long minv, long long maxv,
                                                  const std::string& variableName, int indexBase) {
    return __quorlax_readBatch<long long>(*this, "readLongs", size, indexBase, true,
                                          [&](long long& item) { item = readLong(minv, maxv, variableName); });
}

// The bounds are unsigned, so a negative argument is converted before any check: -1 becomes
// 18446744073709551615.
inline std::vector<unsigned long long> InStream::readUnsignedLongs(int size, unsigned long long minv,
                                                                   unsigned long long maxv,
                                                                   const std::string& variableName, int indexBase) {
    return __quorlax_readBatch<unsigned long long>(
        *this, "readUnsignedLongs", size, indexBase, true,
        [&](unsigned long long& item) { item = readUnsignedLong(minv, maxv, variableName); });
}

inline std::vector<double> InStream::readReals(int size, double minv, double maxv, const std::string& variableName,
                                               int indexBase) {
    return __quorlax_readBatch<double>(*this, "readReals", size, indexBase, true,
                                       [&](double& item) { item = readReal(minv, maxv, variableName); });
}

inline std::vector<double> InStream::readDoubles(int size, double minv, double maxv, const std::string& variableName,
                                                 int indexBase) {
    return __quorlax_readBatch<double>(*this, "readDoubles", size, indexBase, true,
                                       [&](double& item) { item = readReal(minv, maxv, variableName); });
}

// The two digit counts apply to each element separately and are passed on, minimum first, with the
// same range and name for the whole batch.
inline std::vector<double> InStream::readStrictReals(int size, double minv, double maxv, int minAfterPointDigitCount,
                                                     int maxAfterPointDigitCount, const std::string& variableName,
                                                     int indexBase) {
    return __quorlax_readBatch<double>(*this, "readStrictReals", size, indexBase, true, [&](double& item) {
        item = readStrictReal(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, variableName);
    });
}

inline std::vector<double> InStream::readStrictDoubles(int size, double minv, double maxv, int minAfterPointDigitCount,
                                                       int maxAfterPointDigitCount, const std::string& variableName,
                                                       int indexBase) {
    return __quorlax_readBatch<double>(*this, "readStrictDoubles", size, indexBase, true, [&](double& item) {
        item = readStrictReal(minv, maxv, minAfterPointDigitCount, maxAfterPointDigitCount, variableName);
    });
}
