#pragma once
// Integer text and the three unranged integer readers.

#include <cstring>
#include <string>

#include "../stream/in_stream.h"
#include "../stream/tokens.h"
#include "../verdict/delivery.h"
#include "../verdict/message.h"

[[noreturn]] inline void __quorlax_notInteger(InStream& stream, const std::string& text, const char* what,
                                              const char* ending = "\" found") {
    stream.quit(ResultPresentationError, (std::string("Expected ") + what + ", but \"" + __quorlax_part(text) + ending).c_str());
}

/// Converts integer text by the signed grammar: optional minus, no leading
/// zeros, at most 20 characters, 64-bit range; anything else ends the run on
/// stream.
inline long long stringToLongLong(InStream& stream, const char* text) {
    size_t n = std::strlen(text);
    if (n == 0 || n > 20) __quorlax_notInteger(stream, text, "integer");
    bool negative = n > 1 && text[0] == '-';
    size_t start = negative ? 1 : 0;
    size_t zeros = 0;
    while (start + zeros < n && text[start + zeros] == '0') ++zeros;
    // Digits are checked before the value is built, so the value of a valid
    // text needs one pass and no library call; overflow is the 64-bit range.
    unsigned long long value = 0;
    const unsigned long long limit = negative ? 9223372036854775808ULL : 9223372036854775807ULL;
    for (size_t i = start; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9') __quorlax_notInteger(stream, text, "integer");
        unsigned d = static_cast<unsigned>(c - '0');
        if (value > (limit - d) / 10) __quorlax_notInteger(stream, text, "integer");
        value = value * 10 + d;
    }
    if (zeros > 0 && (zeros != 1 || negative || value != 0 || n != 1)) __quorlax_notInteger(stream, text, "integer");
    if (negative) return value == 9223372036854775808ULL ? (-9223372036854775807LL - 1) : -static_cast<long long>(value);
    return static_cast<long long>(value);
}

inline bool __quorlax_hasNul(const std::string& token) { return token.find('\0') != std::string::npos; }

inline long long InStream::readLong() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int64 expected");
    readWordTo(scratchToken);
    if (__quorlax_hasNul(scratchToken)) __quorlax_notInteger(*this, scratchToken, "integer", "\" found (it contains \\0)");
    return stringToLongLong(*this, scratchToken.c_str());
}

inline int InStream::readInteger() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int32 expected");
    readWordTo(scratchToken);
    if (__quorlax_hasNul(scratchToken)) __quorlax_notInteger(*this, scratchToken, "integer", "\" found (it contains \\0)");
    long long value = stringToLongLong(*this, scratchToken.c_str());
    if (value < -2147483648LL || value > 2147483647LL) __quorlax_notInteger(*this, scratchToken, "int32");
    return static_cast<int>(value);
}

inline int InStream::readInt() { return readInteger(); }

inline unsigned long long InStream::readUnsignedLong() {
    if (!strict && seekEof()) quit(ResultUnexpectedEof, "Unexpected end of file - int64 expected");
    readWordTo(scratchToken);
    const std::string& token = scratchToken;
    if (__quorlax_hasNul(token)) __quorlax_notInteger(*this, token, "unsigned integer", "\" found (it contains \\0)");
    size_t n = token.size();
    if (n == 0 || n > 20) __quorlax_notInteger(*this, token, "unsigned integer");
    if (n > 1 && token[0] == '0') __quorlax_notInteger(*this, token, "unsigned integer");
    unsigned long long value = 0;
    for (char c : token) {
        if (c < '0' || c > '9') __quorlax_notInteger(*this, token, "unsigned integer");
        unsigned d = static_cast<unsigned>(c - '0');
        if (value > (18446744073709551615ULL - d) / 10) __quorlax_notInteger(*this, token, "unsigned integer");
        value = value * 10 + d;
    }
    return value;
}
