#pragma once
// Tokens and lines that must match a pattern. A mismatch is a wrong answer on
// the stream read, naming the item by its name, its batch index, both or neither.

#include <cstring>
#include <string>

#include "../core/in_stream.h"
#include "../core/result.h"
#include "../pattern/pattern.h"
#include "../text/message.h"
#include "tokens.h"

/// The mismatch message; kind is "Token" or "Line". The shapes with a name keep
/// a comma after the quoted text, those without have none: hosts parse these texts.
template <typename P>
inline std::string __quorlax_patternMismatch(const std::string& kind, const std::string& text,
                                             const __quorlax_Pattern<P>& p, const std::string& itemName,
                                             int batchIndex) {
    std::string t = __quorlax_part(text);
    std::string tail = "doesn't correspond to pattern \"" + p.src() + "\"";
    if (batchIndex == NO_BATCH_INDEX) {
        if (itemName.empty()) return kind + " \"" + t + "\" " + tail;
        return kind + (kind == "Token" ? " parameter" : "") + " [name=" + itemName + "] equals to \"" + t + "\", " +
               tail;
    }
    std::string index = std::to_string(batchIndex);
    if (itemName.empty()) return kind + " element [index=" + index + "] equals to \"" + t + "\" " + tail;
    return kind + " element " + itemName + "[" + index + "] equals to \"" + t + "\", " + tail;
}

/// a == b, in line: the texts are short and the library's compare is a call.
inline bool __quorlax_sameText(const std::string& a, const std::string& b) {
    const size_t n = a.size();
    if (n != b.size()) return false;
    const char *p = a.data(), *q = b.data();
    for (size_t i = 0; i < n; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

template <typename P>
inline void __quorlax_dropPattern(const __quorlax_Pattern<P>* p) {
    delete p;
}

template <typename P>
inline const __quorlax_Pattern<P>& InStream::__quorlax_compiled(const std::string& text) {
    if (__quorlax_pattern.compiled == nullptr || !__quorlax_sameText(text, __quorlax_patternText)) {
        // Compiled before the cache changes: a text that is no pattern ends the run as it always did.
        const __quorlax_Pattern<P>* fresh = new __quorlax_Pattern<P>(text);
        if (__quorlax_pattern.compiled != nullptr) __quorlax_pattern.drop(__quorlax_pattern.compiled);
        __quorlax_pattern.compiled = fresh;
        __quorlax_pattern.drop = __quorlax_dropPattern<P>;
        __quorlax_patternText = text;
    }
    return *static_cast<const __quorlax_Pattern<P>*>(__quorlax_pattern.compiled);
}

template <typename P>
inline const __quorlax_Pattern<P>& InStream::__quorlax_compiled(const char* text) {
    if (text == nullptr) text = "";
    if (__quorlax_pattern.compiled != nullptr) {
        // The library's two calls beat a loop by the byte on a text of ten or more.
        const size_t n = std::strlen(text);
        if (n == __quorlax_patternText.size() && std::memcmp(text, __quorlax_patternText.data(), n) == 0)
            return *static_cast<const __quorlax_Pattern<P>*>(__quorlax_pattern.compiled);
    }
    return __quorlax_compiled<P>(std::string(text));
}

/// A token of a strict standard handle, as readWordTo reads it: true when it
/// fit in [piece, piece + size) in one run (its length in n; scratchToken not
/// yet set), false when it was longer and is in scratchToken.
inline bool __quorlax_handleTokenPiece(InStream& in, FileInputStreamReader* reader, char* piece, size_t size,
                                       size_t& n) {
    in.itemLine = reader->getLine();
    int stop;
    n = __quorlax_takeStrictRun(in, reader, piece, size, stop);
    if (stop != 0) return true;
    __quorlax_TokenText token(in.scratchToken, __quorlax_TokenText::KEPT_HEAD, true);
    token.append(piece, n);
    if (token.size() > in.tokenLengthLimit) __quorlax_tokenTooLong(in, token);
    __quorlax_readTokenRestFromHandle(in, reader, token);
    token.finish();
    return false;
}

template <typename P>
[[noreturn]] __QUORLAX_COLD inline void __quorlax_tokenMismatch(InStream& in, const __quorlax_Pattern<P>& p,
                                                                const std::string& itemName, int batchIndex) {
    in.quit(ResultWrongAnswer, __quorlax_patternMismatch("Token", in.scratchToken, p, itemName, batchIndex).c_str());
}

/// readWord(p, itemName), the name given as a std::string or a C string: it
/// is only read for a mismatch.
template <typename P, typename Name>
inline std::string __quorlax_readPatternWord(InStream& in, const __quorlax_Pattern<P>& p, const Name& itemName) {
    // A validator's tokens are taken in one run and built once, straight from it.
    char piece[64];
    size_t n;
    FileInputStreamReader* handle = __quorlax_strictHandle(in);
    // What the run below would take whole: 1 to 63 bytes before a blank.
    const size_t most = in.tokenLengthLimit < sizeof piece - 1 ? in.tokenLengthLimit : sizeof piece - 1;
    if (handle != nullptr) {
        // A token stdio holds whole that a plain class allows is matched as it is found.
        const char *begin, *end;
        handle->held(begin, end);
        const char* after = p.__quorlax_tokenRun(begin, end);
        if (after != nullptr && after != end && after != begin && __quorlax_isBlankByte(*after) &&
            static_cast<size_t>(after - begin) <= most) {
            n = static_cast<size_t>(after - begin);
            in.itemLine = handle->getLine();
            __quorlax_setTextFrom(in.scratchToken, begin, n, end);
            handle->takeHeld(n);
            return std::string(begin, n);
        }
    }
    const char* held;
    if (handle != nullptr && (n = handle->takeHeldToken(held, most))) {
        in.itemLine = handle->getLine();
        __quorlax_setText(in.scratchToken, held, n);
        if (!p.matches(in.scratchToken)) __quorlax_tokenMismatch(in, p, itemName, in.batchIndex);
        return std::string(held, n);
    }
    if (handle != nullptr && __quorlax_handleTokenPiece(in, handle, piece, sizeof piece, n)) {
        __quorlax_setText(in.scratchToken, piece, n);
        if (!p.matches(in.scratchToken)) __quorlax_tokenMismatch(in, p, itemName, in.batchIndex);
        return std::string(piece, n);
    }
    if (handle == nullptr) in.readWordTo(in.scratchToken);
    if (!p.matches(in.scratchToken)) __quorlax_tokenMismatch(in, p, itemName, in.batchIndex);
    return __quorlax_takeText(in.scratchToken);
}

template <typename P>
inline std::string InStream::readWord(const __quorlax_Pattern<P>& p, const std::string& itemName) {
    return __quorlax_readPatternWord(*this, p, itemName);
}

template <typename P>
inline std::string InStream::readToken(const __quorlax_Pattern<P>& p, const std::string& itemName) {
    return readWord(p, itemName);
}

template <typename P>
inline std::string InStream::readWord(const std::string& patternText, const std::string& itemName) {
    return readWord(__quorlax_compiled<P>(patternText), itemName);
}

template <typename P>
inline std::string InStream::readToken(const std::string& patternText, const std::string& itemName) {
    return readWord(patternText, itemName);
}

template <typename P>
inline std::string InStream::readWord(const char* patternText, const char* itemName) {
    return __quorlax_readPatternWord(*this, __quorlax_compiled<P>(patternText), itemName != nullptr ? itemName : "");
}

template <typename P>
inline std::string InStream::readToken(const char* patternText, const char* itemName) {
    return readWord(patternText, itemName);
}

template <typename P>
inline void InStream::readWordTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName) {
    readWordTo(result);
    // Batch reads never come through here, so only the two shapes without an index apply.
    if (!p.matches(result))
        quit(ResultWrongAnswer, __quorlax_patternMismatch("Token", result, p, itemName, NO_BATCH_INDEX).c_str());
}

template <typename P>
inline void InStream::readTokenTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName) {
    readWordTo(result, p, itemName);
}

template <typename P>
inline void InStream::readWordTo(std::string& result, const std::string& patternText, const std::string& itemName) {
    readWordTo(result, __quorlax_compiled<P>(patternText), itemName);
}

template <typename P>
inline void InStream::readTokenTo(std::string& result, const std::string& patternText, const std::string& itemName) {
    readWordTo(result, patternText, itemName);
}

template <typename P>
inline void InStream::readWordTo(std::string& result, const char* patternText, const char* itemName) {
    const __quorlax_Pattern<P>& p = __quorlax_compiled<P>(patternText);
    readWordTo(result);
    if (!p.matches(result))
        quit(
            ResultWrongAnswer,
            __quorlax_patternMismatch("Token", result, p, itemName != nullptr ? itemName : "", NO_BATCH_INDEX).c_str());
}

template <typename P>
inline void InStream::readTokenTo(std::string& result, const char* patternText, const char* itemName) {
    readWordTo(result, patternText, itemName);
}

template <typename P>
inline void InStream::readStringTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName) {
    readStringTo(result);
    if (!p.matches(result))
        quit(ResultWrongAnswer, __quorlax_patternMismatch("Line", result, p, itemName, batchIndex).c_str());
}

template <typename P>
inline void InStream::readLineTo(std::string& result, const __quorlax_Pattern<P>& p, const std::string& itemName) {
    readStringTo(result, p, itemName);
}

template <typename P>
inline void InStream::readStringTo(std::string& result, const std::string& patternText, const std::string& itemName) {
    readStringTo(result, __quorlax_compiled<P>(patternText), itemName);
}

template <typename P>
inline void InStream::readLineTo(std::string& result, const std::string& patternText, const std::string& itemName) {
    readStringTo(result, patternText, itemName);
}

template <typename P>
inline std::string InStream::readString(const __quorlax_Pattern<P>& p, const std::string& itemName) {
    readStringTo(scratchToken, p, itemName);
    return __quorlax_takeText(scratchToken);
}

template <typename P>
inline std::string InStream::readLine(const __quorlax_Pattern<P>& p, const std::string& itemName) {
    return readString(p, itemName);
}

template <typename P>
inline std::string InStream::readString(const std::string& patternText, const std::string& itemName) {
    readStringTo(scratchToken, patternText, itemName);
    return __quorlax_takeText(scratchToken);
}

template <typename P>
inline std::string InStream::readLine(const std::string& patternText, const std::string& itemName) {
    return readString(patternText, itemName);
}
