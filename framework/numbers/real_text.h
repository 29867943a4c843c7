#pragma once
// Real text to double, for texts a grammar has already let through: the
// correctly rounded value, the same as strtod's in the C locale, by the
// standard library's exact parser where it has one.

#include <charconv>
#include <cstdlib>
#include <string>
#include <system_error>

// <charconv> defines the macro only where from_chars for double is complete
// (libstdc++ 11 and later); elsewhere strtod converts every text.
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
#define __QUORLAX_EXACT_FROM_CHARS 1
#else
#define __QUORLAX_EXACT_FROM_CHARS 0
#endif

/// Whether strtod converts all of token (NUL-terminated) and nothing else; value is its result.
inline bool __quorlax_strtodWhole(const std::string& token, double& value) {
    const char* begin = token.c_str();
    char* end = nullptr;
    value = std::strtod(begin, &end);
    return end != begin && end == begin + token.size();
}

/// The exact parse of [begin, end) as a whole, without the fallback: false
/// for a text it refuses, a value out of range and where there is no such parser.
inline bool __quorlax_exactReal(const char* begin, const char* end, double& value) {
#if __QUORLAX_EXACT_FROM_CHARS
    // from_chars takes no plus sign; strtod takes one, but not "+-".
    if (begin != end && *begin == '+') {
        ++begin;
        if (begin != end && *begin == '-') return false;
    }
    double parsed;
    std::from_chars_result r = std::from_chars(begin, end, parsed);
    if (r.ec != std::errc() || r.ptr != end) return false;
    value = parsed;
    return true;
#else
    (void)begin;
    (void)end;
    (void)value;
    return false;
#endif
}

/// The same answer and value as __quorlax_strtodWhole for [begin, end) = token,
/// for a token of digits, signs, points and exponent letters only: strtod
/// would read nothing of its own there (blanks, hexadecimal, inf, nan).
/// Texts out of range (strtod's infinity or zero) and refusals get strtod's own answer.
inline bool __quorlax_convertReal(const char* begin, const char* end, const std::string& token, double& value) {
    return __quorlax_exactReal(begin, end, value) || __quorlax_strtodWhole(token, value);
}
