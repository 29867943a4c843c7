#pragma once
// Counted batches of tokens and lines. A batch adds to single reads only the
// count check, the single space between tokens of a strict stream, and the
// element index that mismatch and range messages quote. The numeric batches
// share the scheme.

#include <string>
#include <vector>

#include "../core/in_stream.h"
#include "../core/result.h"
#include "../pattern/pattern.h"
#include "characters.h"
#include "pattern_reads.h"
#include "tokens.h"

const int __QUORLAX_MAX_BATCH_SIZE = 100000000;

/// Ends the run on in when size is no count a batch named operation may read.
inline void __quorlax_checkBatchSize(InStream& in, const char* operation, int size) {
    if (size < 0) in.quit(ResultFail, (std::string(operation) + ": size should be non-negative.").c_str());
    if (size > __QUORLAX_MAX_BATCH_SIZE)
        in.quit(ResultFail, (std::string(operation) + ": size should be at most 100000000.").c_str());
}

/// The batch scheme: the result is allocated once at its final size and
/// element i is stored by readOne(in, result[i]) while batchIndex is
/// indexBase + i. With spaced, a strict stream needs exactly one space
/// between elements.
template <typename T, typename ReadOne>
inline std::vector<T> __quorlax_readBatch(InStream& in, const char* operation, int size, int indexBase, bool spaced,
                                          ReadOne readOne) {
    __quorlax_checkBatchSize(in, operation, size);
    std::vector<T> result(static_cast<size_t>(size));
    in.batchIndex = indexBase;
    for (int i = 0; i < size; i++) {
        readOne(result[i]);
        in.batchIndex++;
        if (spaced && in.strict && i + 1 < size) in.readSpace();
    }
    in.batchIndex = NO_BATCH_INDEX;
    return result;
}

// Elements go through scratchToken, whose capacity outlives the batch, and
// are copied out: each element then costs one allocation of its own size.

inline std::vector<std::string> InStream::readWords(int size, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readWords", size, indexBase, true, [this](std::string& item) {
        readWordTo(scratchToken);
        item = __quorlax_takeText(scratchToken);
    });
}

inline std::vector<std::string> InStream::readTokens(int size, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readTokens", size, indexBase, true, [this](std::string& item) {
        readWordTo(scratchToken);
        item = __quorlax_takeText(scratchToken);
    });
}

template <typename P>
inline std::vector<std::string> InStream::readWords(int size, const __quorlax_Pattern<P>& p,
                                                    const std::string& itemName, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readWords", size, indexBase, true,
                                            [&](std::string& item) { item = readWord(p, itemName); });
}

template <typename P>
inline std::vector<std::string> InStream::readTokens(int size, const __quorlax_Pattern<P>& p,
                                                     const std::string& itemName, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readTokens", size, indexBase, true,
                                            [&](std::string& item) { item = readWord(p, itemName); });
}

// The pattern is built before the count is checked, so an invalid pattern is
// what such a call reports first.

template <typename P>
inline std::vector<std::string> InStream::readWords(int size, const std::string& patternText,
                                                    const std::string& itemName, int indexBase) {
    __quorlax_Pattern<P> p(patternText);
    return readWords(size, p, itemName, indexBase);
}

template <typename P>
inline std::vector<std::string> InStream::readTokens(int size, const std::string& patternText,
                                                     const std::string& itemName, int indexBase) {
    __quorlax_Pattern<P> p(patternText);
    return readTokens(size, p, itemName, indexBase);
}

// Lines need no separator: each line read consumes its own line end.

inline std::vector<std::string> InStream::readStrings(int size, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readStrings", size, indexBase, false, [this](std::string& item) {
        readStringTo(scratchToken);
        item = __quorlax_takeText(scratchToken);
    });
}

inline std::vector<std::string> InStream::readLines(int size, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readLines", size, indexBase, false, [this](std::string& item) {
        readStringTo(scratchToken);
        item = __quorlax_takeText(scratchToken);
    });
}

template <typename P>
inline std::vector<std::string> InStream::readStrings(int size, const __quorlax_Pattern<P>& p,
                                                      const std::string& itemName, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readStrings", size, indexBase, false, [&](std::string& item) {
        readStringTo(scratchToken, p, itemName);
        item = __quorlax_takeText(scratchToken);
    });
}

template <typename P>
inline std::vector<std::string> InStream::readLines(int size, const __quorlax_Pattern<P>& p,
                                                    const std::string& itemName, int indexBase) {
    return __quorlax_readBatch<std::string>(*this, "readLines", size, indexBase, false, [&](std::string& item) {
        readStringTo(scratchToken, p, itemName);
        item = __quorlax_takeText(scratchToken);
    });
}

template <typename P>
inline std::vector<std::string> InStream::readStrings(int size, const std::string& patternText,
                                                      const std::string& itemName, int indexBase) {
    __quorlax_Pattern<P> p(patternText);
    return readStrings(size, p, itemName, indexBase);
}

template <typename P>
inline std::vector<std::string> InStream::readLines(int size, const std::string& patternText,
                                                    const std::string& itemName, int indexBase) {
    __quorlax_Pattern<P> p(patternText);
    return readLines(size, p, itemName, indexBase);
}
