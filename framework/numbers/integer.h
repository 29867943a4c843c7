#pragma once
// Integer text and the three unranged integer readers.

#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../stream/token_text.h"
#include "../stream/tokens.h"
#include "../text/message.h"
#include "../verdict/delivery.h"

__QUORLAX_RARE_CODE_BEGIN

[[noreturn]] inline void __quorlax_notInteger(InStream& stream, const std::string& text, const char* what,
                                              const char* ending = "\" found") {
    std::string message = "Expected ";
    message += what;
    message += ", but \"";
    message += __quorlax_part(text);
    message += ending;
    stream.quit(ResultPresentationError, message.c_str());
}

__QUORLAX_RARE_CODE_END

/// The signed grammar: optional minus, digits without a leading zero (but
/// "0" itself), at most 20 characters, 64-bit range. One pass, no allocation.
inline bool __quorlax_parseLongLong(const char* text, size_t n, long long& result) {
    if (n == 0 || n > 20) return false;
    bool negative = n > 1 && text[0] == '-';
    size_t start = negative ? 1 : 0;
    if (text[start] == '0' && (n != 1)) return false;
    // Twenty digits are above the range, and nineteen cannot overflow 64 bits unsigned.
    if (n - start > 19) return false;
    unsigned long long value = 0;
    for (size_t i = start; i < n; ++i) {
        unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d > 9) return false;
        value = value * 10 + d;
    }
    if (value > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
    result = negative ? static_cast<long long>(0ULL - value) : static_cast<long long>(value);
    return true;
}

/// The unsigned grammar: digits only, no leading zero (but "0"), at most 20
/// characters, at most 18446744073709551615.
inline bool __quorlax_parseUnsignedLongLong(const char* text, size_t n, unsigned long long& result) {
    if (n == 0 || n > 20) return false;
    if (n > 1 && text[0] == '0') return false;
    unsigned long long value = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d > 9) return false;
        unsigned long long next;
        if (__builtin_mul_overflow(value, 10ULL, &next) || __builtin_add_overflow(next, d, &value)) return false;
    }
    result = value;
    return true;
}

/// Converts integer text by the signed grammar; anything else ends the run on stream.
inline long long stringToLongLong(InStream& stream, const char* text) {
    long long value;
    if (!__quorlax_parseLongLong(text, std::strlen(text), value)) __quorlax_notInteger(stream, text, "integer");
    return value;
}

inline bool __quorlax_hasNul(const std::string& token) { return token.find('\0') != std::string::npos; }

/// Integer text is at most 20 characters, and a message quotes at most 64: a
/// longer token is kept only as far as that.
const size_t __QUORLAX_INTEGER_HEAD = 64;

// A valid number holds no NUL, so the NUL test is only made for a token
// that failed, to choose between the two messages.
inline long long __quorlax_signedToken(InStream& in, const __quorlax_TokenText& token) {
    long long value;
    if (!token.whole() || !__quorlax_parseLongLong(in.scratchToken.data(), in.scratchToken.size(), value))
        __quorlax_notInteger(in, token.part(), "integer", token.hasNul() ? "\" found (it contains \\0)" : "\" found");
    return value;
}

__QUORLAX_RARE_CODE_BEGIN

/// A strict integer read on a standard handle where stdio holds no whole
/// plain number: the token is taken in a run, then parsed.
__QUORLAX_COLD inline long long __quorlax_handleSignedRun(InStream& in, FileInputStreamReader* reader) {
    const size_t room = in.tokenLengthLimit + 1;
    // Longer than any integer text, so only a token that fails goes on past it.
    char piece[24];
    int stop;
    const size_t n = __quorlax_takeStrictRun(in, reader, piece, sizeof piece, stop);
    long long value;
    if (stop != 0 && n < room && __quorlax_parseLongLong(piece, n, value)) {
        __quorlax_setText(in.scratchToken, piece, n);
        return value;
    }
    __quorlax_TokenText token(in.scratchToken, __QUORLAX_INTEGER_HEAD);
    token.append(piece, n);
    if (token.size() > in.tokenLengthLimit) __quorlax_tokenTooLong(in, token);
    if (stop == 0) __quorlax_readTokenRestFromHandle(in, reader, token);
    return __quorlax_signedToken(in, token);
}

__QUORLAX_RARE_CODE_END

/// A strict integer read on a standard handle, logged once and left in
/// scratchToken as the general read leaves it. The common case is a plain
/// number stdio holds whole with the blank after it, parsed where it lies.
__QUORLAX_HOT long long __quorlax_handleSigned(InStream& in, FileInputStreamReader* reader) {
    in.itemLine = reader->getLine();
    const char *begin, *end;
    reader->held(begin, end);
    const char* p = begin;
    const bool negative = p != end && *p == '-';
    if (negative) ++p;
    const char* digits = p;
    // Up to 18 digits cannot overflow.
    const char* most = end - p > 18 ? p + 18 : end;
    unsigned long long v = 0;
    for (unsigned d; p < most && (d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9; ++p)
        v = v * 10 + d;
    const size_t n = static_cast<size_t>(p - begin);
    if (p == digits || p == end || !__quorlax_isBlankByte(*p) || (*digits == '0' && n != 1) || n > in.tokenLengthLimit)
        return __quorlax_handleSignedRun(in, reader);
    __quorlax_setText(in.scratchToken, begin, n);
    reader->takeHeld(n);
    return negative ? -static_cast<long long>(v) : static_cast<long long>(v);
}

/// The common case of an integer read from a named file: a token of at most
/// 19 digits lying whole in the data read with a blank after it. Anything
/// else is left, with the blanks before it skipped, to the general read.
__QUORLAX_HOT bool __quorlax_fastSigned(InStream& in, long long& value) {
    BufferedFileInputStreamReader* reader = __quorlax_fastReads ? in.__quorlax_bufferedSource() : nullptr;
    if (reader == nullptr) return false;
    const char *begin, *end;
    if (!reader->plainData(begin, end)) return false;
    long long lineFeeds = 0;
    if (!in.strict)
        while (begin < end && __quorlax_isBlankByte(*begin)) lineFeeds += *begin++ == '\n';
    if (lineFeeds != 0 || begin == end) reader->moveTo(begin, lineFeeds);
    const char* p = begin;
    if (p == end) return false;
    bool negative = *p == '-';
    if (negative) ++p;
    const char* digits = p;
    const char* most = end - p > 19 ? p + 19 : end;
    unsigned long long v = 0;
    for (unsigned d; p < most && (d = static_cast<unsigned char>(*p) - static_cast<unsigned>('0')) <= 9; ++p)
        v = v * 10 + d;
    size_t n = static_cast<size_t>(p - digits);
    if (n == 0 || p == end || !__quorlax_isBlankByte(*p)) return false;
    // Nineteen digits cannot overflow 64 bits unsigned, but may leave the range.
    if (n == 19 && v > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
    if (*digits == '0' && (n > 1 || negative)) return false;
    if (static_cast<size_t>(p - begin) > in.tokenLengthLimit) return false;
    in.itemLine = reader->getLine();
    __quorlax_setText(in.scratchToken, begin, static_cast<size_t>(p - begin));
    reader->moveTo(p);
    value = negative ? static_cast<long long>(0ULL - v) : static_cast<long long>(v);
    return true;
}

/// The validator's integer read of its strict standard input; false when it
/// does not apply. Only the validator's registration points
/// __quorlax_strictSignedRead at it, so that no other program compiles it.
inline bool __quorlax_readStrictSigned(InStream& in, long long& value) {
    FileInputStreamReader* handle = __quorlax_strictHandle(in);
    if (handle == nullptr) return false;
    value = __quorlax_handleSigned(in, handle);
    return true;
}
inline bool (*__quorlax_strictSignedRead)(InStream&, long long&) = nullptr;

/// What the validator's registration calls: its strict standard input is
/// read in runs.
inline void __quorlax_useStrictHandleReads() {
    __quorlax_strictSignedRead = __quorlax_readStrictSigned;
    __quorlax_strictTokenRead = __quorlax_readStrictToken;
}

/// The general signed read, apart from the common case; endOfFile is the
/// message for a stream that ended.
__QUORLAX_COLD inline long long __quorlax_readSignedGeneral(InStream& in, const char* endOfFile) {
    if (!in.strict && (in.reader == nullptr || __quorlax_seekEofGeneral(in))) in.quit(ResultUnexpectedEof, endOfFile);
    if (in.reader == nullptr) in.quit(ResultUnexpectedEof, "Unexpected end of file - token expected");
    __quorlax_TokenText token(in.scratchToken, __QUORLAX_INTEGER_HEAD);
    // One loop, through the source interface, for every source: of a named
    // file only a token across a chunk, a malformed one or the end is left here.
    __quorlax_readTokenFromAny(in, token);
    return __quorlax_signedToken(in, token);
}

/// The common cases of a signed read: a named file's plain number, or the
/// validator's strict standard input.
__QUORLAX_HOT bool __quorlax_fastOrStrictSigned(InStream& in, long long& value) {
    return __quorlax_fastSigned(in, value) ||
           (in.strict && __quorlax_strictSignedRead != nullptr && __quorlax_strictSignedRead(in, value));
}

__QUORLAX_ONE_COPY long long InStream::readLong() {
    long long value;
    if (__quorlax_fastOrStrictSigned(*this, value)) return value;
    return __quorlax_readSignedGeneral(*this, "Unexpected end of file - int64 expected");
}

__QUORLAX_ONE_COPY int InStream::readInteger() {
    long long value;
    if (!__quorlax_fastOrStrictSigned(*this, value))
        value = __quorlax_readSignedGeneral(*this, "Unexpected end of file - int32 expected");
    if (value < -2147483648LL || value > 2147483647LL) __quorlax_notInteger(*this, scratchToken, "int32");
    return static_cast<int>(value);
}

inline int InStream::readInt() { return readInteger(); }

inline unsigned long long InStream::readUnsignedLong() {
    if (!strict && (reader == nullptr || __quorlax_seekEofGeneral(*this)))
        quit(ResultUnexpectedEof, "Unexpected end of file - int64 expected");
    __quorlax_TokenText token(scratchToken, __QUORLAX_INTEGER_HEAD);
    __quorlax_readTokenInto(*this, token);
    unsigned long long value;
    if (!token.whole() || !__quorlax_parseUnsignedLongLong(scratchToken.data(), scratchToken.size(), value))
        __quorlax_notInteger(*this, token.part(), "unsigned integer",
                             token.hasNul() ? "\" found (it contains \\0)" : "\" found");
    return value;
}
