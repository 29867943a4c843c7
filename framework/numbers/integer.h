#pragma once
// Integer text and the three unranged integer readers.

#include <cstring>
#include <string>

#include "../core/in_stream.h"
#include "../stream/token_text.h"
#include "../stream/tokens.h"
#include "../text/message.h"
#include "../verdict/delivery.h"

[[noreturn]] inline void __quorlax_notInteger(InStream& stream, const std::string& text, const char* what,
                                              const char* ending = "\" found") {
    stream.quit(ResultPresentationError,
                (std::string("Expected ") + what + ", but \"" + __quorlax_part(text) + ending).c_str());
}

/// The signed grammar: optional minus, digits without a leading zero (but
/// "0" itself), at most 20 characters, 64-bit range. One pass, no allocation.
inline bool __quorlax_parseLongLong(const char* text, size_t n, long long& result) {
    if (n == 0 || n > 20) return false;
    bool negative = n > 1 && text[0] == '-';
    size_t start = negative ? 1 : 0;
    if (text[start] == '0' && (n != 1)) return false;
    unsigned long long value = 0;
    for (size_t i = start; i < n; ++i) {
        unsigned d = static_cast<unsigned char>(text[i]) - static_cast<unsigned>('0');
        if (d > 9) return false;
        value = value * 10 + d;
    }
    // Up to 18 digits cannot overflow; longer texts are checked on the way.
    if (n - start > 18) {
        unsigned long long check = 0;
        for (size_t i = start; i < n; ++i) {
            unsigned long long next;
            if (__builtin_mul_overflow(check, 10ULL, &next) ||
                __builtin_add_overflow(next, static_cast<unsigned long long>(text[i] - '0'), &check))
                return false;
        }
        if (check > (negative ? 9223372036854775808ULL : 9223372036854775807ULL)) return false;
        value = check;
    }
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
    if (!token.whole() || !__quorlax_parseLongLong(in.scratchToken.data(), in.scratchToken.size(), value)) {
        if (token.hasNul()) __quorlax_notInteger(in, token.part(), "integer", "\" found (it contains \\0)");
        __quorlax_notInteger(in, token.part(), "integer");
    }
    return value;
}

inline long long InStream::readLong() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int64 expected");
    __quorlax_TokenText token(scratchToken, __QUORLAX_INTEGER_HEAD, false);
    __quorlax_readTokenInto(*this, token);
    return __quorlax_signedToken(*this, token);
}

inline int InStream::readInteger() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int32 expected");
    __quorlax_TokenText token(scratchToken, __QUORLAX_INTEGER_HEAD, false);
    __quorlax_readTokenInto(*this, token);
    long long value = __quorlax_signedToken(*this, token);
    if (value < -2147483648LL || value > 2147483647LL) __quorlax_notInteger(*this, scratchToken, "int32");
    return static_cast<int>(value);
}

inline int InStream::readInt() { return readInteger(); }

inline unsigned long long InStream::readUnsignedLong() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int64 expected");
    __quorlax_TokenText token(scratchToken, __QUORLAX_INTEGER_HEAD, false);
    __quorlax_readTokenInto(*this, token);
    unsigned long long value;
    if (!token.whole() || !__quorlax_parseUnsignedLongLong(scratchToken.data(), scratchToken.size(), value)) {
        if (token.hasNul()) __quorlax_notInteger(*this, token.part(), "unsigned integer", "\" found (it contains \\0)");
        __quorlax_notInteger(*this, token.part(), "unsigned integer");
    }
    return value;
}
