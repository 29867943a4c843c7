#pragma once
// The global verdict functions. They deliver on the contestant's stream, whose
// class needs them in turn, so they are declared here and defined with the
// verdict delivery.

#include <string>

#include "result.h"

#ifdef __GNUC__
#define __QUORLAX_PRINTF(f, a) __attribute__((format(printf, f, a)))
#else
#define __QUORLAX_PRINTF(f, a)
#endif

/// Delivers a verdict on ouf; never returns.
[[noreturn]] inline void quit(TResult result, const char* msg);
/// The same; the message is cut at its first NUL byte.
[[noreturn]] inline void quit(TResult result, const std::string& msg);
/// Formats printf-style, then delivers on ouf.
[[noreturn]] inline void quitf(TResult result, const char* fmt, ...) __QUORLAX_PRINTF(2, 3);
/// An internal failure: a failure verdict with the message, on ouf.
[[noreturn]] inline void __quorlax_fail(const char* message);
[[noreturn]] inline void __quorlax_fail(const std::string& message);
