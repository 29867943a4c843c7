#pragma once
// printf-style formatting through one static buffer, so that no message is
// limited by a small stack buffer and none costs more than its own string.

#include <cstdarg>
#include <cstdio>
#include <string>
#include <type_traits>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"

__QUORLAX_RARE_CODE_BEGIN

/// Formats into the shared buffer; output beyond it is cut to its size - 1.
inline std::string __quorlax_vformat(const char* fmt, va_list ap) {
    if (__quorlax_format_buffer_usage_count != 0)
        // Reported with a literal: the buffer must not be touched again here.
        quit(ResultFail, "FMT_TO_RESULT::__quorlax_format_buffer_usage_count != 0");
    __quorlax_format_buffer_usage_count = 1;
    vsnprintf(__quorlax_format_buffer, __QUORLAX_FORMAT_BUFFER_SIZE, fmt, ap);
    __quorlax_format_buffer[__QUORLAX_FORMAT_BUFFER_SIZE - 1] = '\0';
    std::string result(__quorlax_format_buffer);
    __quorlax_format_buffer_usage_count = 0;
    return result;
}

/// printf-style formatting into a string.
inline std::string format(const char* fmt, ...) __QUORLAX_PRINTF(1, 2);
inline std::string format(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string result = __quorlax_vformat(fmt, ap);
    va_end(ap);
    return result;
}

/// The same, with the format held in a string (a template, so that a literal
/// format still picks the form above).
template <typename S, typename... Args, typename = typename std::enable_if<std::is_same<S, std::string>::value>::type>
inline std::string format(const S& fmt, Args... args) {
    // The format is the caller's own text, passed on as printf would take it.
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wformat-security"
#pragma clang diagnostic ignored "-Wformat-nonliteral"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#endif
    return format(fmt.c_str(), args...);
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
}

__QUORLAX_RARE_CODE_END
