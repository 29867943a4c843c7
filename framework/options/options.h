#pragma once
// Generator options: the command line parsed once into named options, kept
// whole for access by position, and read as text, flags or numbers (numbers
// also in exponential notation). Every error is a failure verdict.

#include <cctype>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <type_traits>

#include "../core/finalize_guard.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/quorlax_opt.h"
#include "../text/format.h"
#include "../text/message.h"

/// 0 when s is null or not an option, else its number of leading dashes (1 or 2).
inline int getOptType(char* s) {
    if (s == nullptr || s[0] != '-' || s[1] == '\0') return 0;
    if (std::isalpha(static_cast<unsigned char>(s[1]))) return 1;
    if (s[1] == '-' && std::isalpha(static_cast<unsigned char>(s[2]))) return 2;
    return 0;
}

/// Reads the option at argv[index] into opts; returns how many arguments it took.
inline size_t parseOpt(size_t argc, char* argv[], size_t index, std::map<std::string, QuorlaxOpt>& opts) {
    if (index >= argc) return 0;
    int type = getOptType(argv[index]);
    if (type == 0) return 1;
    // key[0] is a letter, so key[1] may be read.
    const char* key = argv[index] + type;
    const char* equals = std::strchr(key, '=');
    size_t keyLength = equals != nullptr ? static_cast<size_t>(equals - key) : std::strlen(key);
    const char* value = "true";
    size_t taken = 1;
    if (equals != nullptr) {
        value = equals + 1;
    } else if (index + 1 < argc && getOptType(argv[index + 1]) == 0) {
        value = argv[index + 1];
        taken = 2;
    } else if (std::isdigit(static_cast<unsigned char>(key[1]))) {
        value = key + 1;
        keyLength = 1;
    }
    opts[std::string(key, keyLength)].text = value;
    return taken;
}

/// Parses the command line into __quorlax_opts and copies it into __quorlax_argv.
inline void prepareOpts(int argc, char* argv[]) {
    if (argc < 0) __quorlax_fail("Opts: expected argc>=0 but found " + std::to_string(argc));
    __quorlax_opts.clear();
    size_t count = static_cast<size_t>(argc);
    for (size_t index = 1; index < count;) index += parseOpt(count, argv, index, __quorlax_opts);
    __quorlax_argv.assign(argv, argv + argc);
}

inline void ensureNoUnusedOpts();

/// Whether the key is on the command line; turns on the exit-time unused-option test.
inline bool has_opt(const std::string& key) {
    __quorlax_ensureNoUnusedOptsAtExit = ensureNoUnusedOpts;
    return __quorlax_opts.count(key) != 0;
}

/// The value text of a key, which is then counted as read.
inline std::string __quorlax_keyToOpts(const std::string& key) {
    auto found = __quorlax_opts.find(key);
    if (found == __quorlax_opts.end()) __quorlax_fail("Opts: unknown key '" + __quorlax_part(key) + "'");
    found->second.wasRead = true;
    return found->second.text;
}

/// The argument at index, the program name being 0.
inline std::string __quorlax_indexToArgv(int index) {
    if (index < 0 || static_cast<size_t>(index) >= __quorlax_argv.size())
        __quorlax_fail("Opts: index '" + std::to_string(index) + "' is out of range [0," +
                       std::to_string(__quorlax_argv.size()) + ")");
    return __quorlax_argv[static_cast<size_t>(index)];
}

inline long double optValueToLongDouble(const std::string& s);
template <typename T>
T optValueToIntegral(const std::string& s, bool nonNegative);

/// Exponents beyond this size are refused: the exact text would grow by one
/// character per unit, and no number type holds such a value anyway.
const int __QUORLAX_MAX_OPT_EXPONENT = 100000;

/// A number in exponential notation rewritten as exact plain decimal text;
/// anything without an 'e' or 'E' is returned unchanged.
inline std::string parseExponentialOptValue(const std::string& s) {
    size_t e = s.find_first_of("eE");
    if (s.empty() || e == std::string::npos) return s;
    const std::string failure = "Opts: expected typical exponential notation but '" + __quorlax_part(s) + "' found";
    if (s.find_first_of("eE", e + 1) != std::string::npos) __quorlax_fail(failure);

    std::string exponentText = s.substr(e + 1);
    if (exponentText.empty()) __quorlax_fail(failure);
    if (exponentText[0] == '+') exponentText.erase(0, 1);
    if (exponentText.empty() || exponentText.length() > 20) __quorlax_fail(failure);
    int exponent = optValueToIntegral<int>(exponentText, false);

    std::string mantissa = s.substr(0, e);
    if (mantissa.length() > 20) __quorlax_fail(failure);
    if (!mantissa.empty() && mantissa[0] == '+') mantissa.erase(0, 1);
    optValueToLongDouble(mantissa);
    bool negative = false;
    if (!mantissa.empty() && mantissa[0] == '-') {
        negative = true;
        mantissa.erase(0, 1);
    }
    if (exponent > __QUORLAX_MAX_OPT_EXPONENT || exponent < -__QUORLAX_MAX_OPT_EXPONENT) __quorlax_fail(failure);
    // Nothing to put a point into: a bare sign.
    if (mantissa.empty() && exponent < 0) __quorlax_fail(failure);

    // Moving the point one place per unit of the exponent, done in one go: the
    // digits, and the number of them before the point (all when there is no
    // point), padded with zeros where the point leaves the digits behind.
    size_t point = mantissa.find('.');
    std::string digits = mantissa;
    long long before = static_cast<long long>(mantissa.length());
    if (point != std::string::npos) {
        digits.erase(point, 1);
        before = static_cast<long long>(point);
    }
    // Without a point, the first step to the left puts it before the last digit.
    if (point == std::string::npos && exponent < 0) --before, ++exponent;
    long long moved = before + exponent;
    std::string text;
    if (moved >= static_cast<long long>(digits.length())) {
        text = digits + std::string(static_cast<size_t>(moved - static_cast<long long>(digits.length())), '0');
    } else if (moved <= 0) {
        text = "." + std::string(static_cast<size_t>(-moved), '0') + digits;
    } else {
        text = digits.substr(0, static_cast<size_t>(moved)) + "." + digits.substr(static_cast<size_t>(moved));
    }

    size_t firstNonZero = text.find_first_not_of('0');
    text.erase(0, firstNonZero == std::string::npos ? text.length() : firstNonZero);
    if (text.empty()) {
        text = "0";
    } else {
        if (text.find('.') != std::string::npos)
            while (text.back() == '0') text.pop_back();
        if (text.back() == '.') text.pop_back();
        if (text.empty())
            text = "0";
        else if (text[0] == '.')
            text.insert(0, "0");
    }
    return negative ? "-" + text : text;
}

/// An integer of type T from its text (exponential notation allowed); a value
/// outside T is an overflow.
template <typename T>
T optValueToIntegral(const std::string& s, bool nonNegative) {
    static_assert(std::is_integral<T>::value, "optValueToIntegral converts to integer types");
    typedef typename std::make_unsigned<T>::type Unsigned;
    std::string t = parseExponentialOptValue(s);
    if (t.empty()) __quorlax_fail("Opts: expected integer but '" + __quorlax_part(s) + "' found");
    bool negative = false;
    size_t start = 0;
    if (t[0] == '-') {
        if (nonNegative) __quorlax_fail("Opts: expected non-negative integer but '" + __quorlax_part(s) + "' found");
        if (t.length() == 1) return T(0);
        negative = true;
        start = 1;
    }
    // Accumulated twice: wrapping in T (without the undefined behaviour of
    // signed overflow) and in long double; where they disagree, T overflowed.
    Unsigned v = 0;
    long double w = 0;
    for (size_t i = start; i < t.length(); ++i) {
        if (t[i] < '0' || t[i] > '9') __quorlax_fail("Opts: expected integer but '" + __quorlax_part(s) + "' found");
        v = static_cast<Unsigned>(v * 10u + static_cast<Unsigned>(t[i] - '0'));
        w = w * 10 + (t[i] - '0');
    }
    if (negative) {
        v = static_cast<Unsigned>(Unsigned(0) - v);
        w = -w;
    }
    T value = static_cast<T>(v);
    if (std::fabs(static_cast<long double>(value) - w) > 0.1L)
        __quorlax_fail("Opts: integer overflow: expected integer but '" + __quorlax_part(s) + "' found");
    return value;
}

/// A real number from its text (exponential notation allowed).
inline long double optValueToLongDouble(const std::string& s) {
    std::string t = parseExponentialOptValue(s);
    const std::string failure = "Opts: expected float number but '" + __quorlax_part(s) + "' found";
    if (t.empty()) __quorlax_fail(failure);
    bool negative = false;
    size_t i = 0;
    if (t[0] == '-') {
        negative = true;
        i = 1;
    }
    long double w = 0;
    for (; i < t.length() && t[i] != '.'; ++i) {
        if (t[i] < '0' || t[i] > '9') __quorlax_fail(failure);
        w = w * 10 + (t[i] - '0');
    }
    if (i < t.length()) {
        long double scale = 1;
        for (++i; i < t.length(); ++i) {
            if (t[i] < '0' || t[i] > '9') __quorlax_fail(failure);
            scale *= 10;
            w += (t[i] - '0') / scale;
        }
    }
    return negative ? -w : w;
}

/// Fails on the first option, in key order, that was never read by key.
inline void ensureNoUnusedOpts() {
    for (const auto& entry : __quorlax_opts)
        if (!entry.second.wasRead) __quorlax_fail(format("Opts: unused key '%s'", __quorlax_part(entry.first).c_str()));
}

/// Turns the exit-time unused-option test off.
inline void suppressEnsureNoUnusedOpts() { __quorlax_ensureNoUnusedOptsSuppressed = true; }

inline void QuorlaxFinalizeGuard::autoEnsureNoUnusedOpts() {
    if (__quorlax_ensureNoUnusedOptsAtExit != nullptr && !__quorlax_ensureNoUnusedOptsSuppressed)
        __quorlax_ensureNoUnusedOptsAtExit();
}

// ---- Lookups ----
//
// Text:    opt(key), opt(key, default), opt(index), opt(index, default).
// Typed:   opt<T>(key), opt<T>(key, default), opt<T>(index), opt<T>(index, default),
//          for every standard integer type, float, double, long double, bool and std::string.
// The typed forms dispatch on tags: opt<T>(std::false_type, ...) for texts and
// reals, opt<T>(std::true_type, std::integral_constant<bool, isUnsigned>, ...) for
// integers and bool. A flag (bool) read by key is false when absent.

template <typename T>
struct __quorlax_isOptInteger
    : std::integral_constant<bool, std::is_integral<T>::value && !std::is_same<T, bool>::value &&
                                       !std::is_same<T, char>::value && !std::is_same<T, wchar_t>::value &&
                                       !std::is_same<T, char16_t>::value && !std::is_same<T, char32_t>::value> {};

template <typename T>
struct __quorlax_isOptType
    : std::integral_constant<bool, __quorlax_isOptInteger<T>::value || std::is_floating_point<T>::value ||
                                       std::is_same<T, bool>::value || std::is_same<T, std::string>::value> {};

/// A real of type T; a finite value beyond T's range is refused rather than converted.
template <typename T>
T __quorlax_optValueToReal(const std::string& text) {
    long double value = optValueToLongDouble(text);
    if (std::isfinite(value) && std::fabs(value) > static_cast<long double>(std::numeric_limits<T>::max()))
        __quorlax_fail("Opts: expected float number but '" + __quorlax_part(text) + "' found");
    return static_cast<T>(value);
}

inline bool __quorlax_optValueToBool(const std::string& text, bool& value) {
    if (text == "true" || text == "1") return value = true, true;
    if (text == "false" || text == "0") return value = false, true;
    return false;
}

/// Text or real, by key.
template <typename T>
T opt(std::false_type, const std::string& key) {
    static_assert(std::is_same<T, std::string>::value || std::is_floating_point<T>::value,
                  "opt<T>(std::false_type, key) reads std::string, float, double or long double");
    if constexpr (std::is_same<T, std::string>::value)
        return __quorlax_keyToOpts(key);
    else
        return __quorlax_optValueToReal<T>(__quorlax_keyToOpts(key));
}

/// Text or real, by index.
template <typename T>
T opt(std::false_type, int index) {
    static_assert(std::is_same<T, std::string>::value || std::is_floating_point<T>::value,
                  "opt<T>(std::false_type, index) reads std::string, float, double or long double");
    if constexpr (std::is_same<T, std::string>::value)
        return __quorlax_indexToArgv(index);
    else
        return __quorlax_optValueToReal<T>(__quorlax_indexToArgv(index));
}

/// Integer or flag, by key.
template <typename T, bool isUnsigned>
T opt(std::true_type, std::integral_constant<bool, isUnsigned>, const std::string& key) {
    static_assert(__quorlax_isOptInteger<T>::value || std::is_same<T, bool>::value,
                  "opt<T>(std::true_type, ..., key) reads integer types and bool");
    if constexpr (std::is_same<T, bool>::value) {
        if (!has_opt(key)) return false;
        std::string text = __quorlax_keyToOpts(key);
        bool value = false;
        if (!__quorlax_optValueToBool(text, value))
            __quorlax_fail("Opts: key '" + __quorlax_part(key) + "': expected bool true/false or 0/1 but '" +
                           __quorlax_part(text) + "' found");
        return value;
    } else {
        return optValueToIntegral<T>(__quorlax_keyToOpts(key), false);
    }
}

/// Integer or flag, by index.
template <typename T, bool isUnsigned>
T opt(std::true_type, std::integral_constant<bool, isUnsigned>, int index) {
    static_assert(__quorlax_isOptInteger<T>::value || std::is_same<T, bool>::value,
                  "opt<T>(std::true_type, ..., index) reads integer types and bool");
    if constexpr (std::is_same<T, bool>::value) {
        std::string text = __quorlax_indexToArgv(index);
        bool value = false;
        if (!__quorlax_optValueToBool(text, value))
            __quorlax_fail("Opts: opt by index '" + std::to_string(index) + "': expected bool true/false or 0/1 but '" +
                           __quorlax_part(text) + "' found");
        return value;
    } else {
        return optValueToIntegral<T>(__quorlax_indexToArgv(index), false);
    }
}

template <typename T, typename Where>
T __quorlax_typedOpt(const Where& where) {
    static_assert(__quorlax_isOptType<T>::value,
                  "opt<T> reads integer types (not char), float, double, long double, bool and std::string");
    if constexpr (std::is_integral<T>::value)
        return opt<T>(std::true_type(), std::integral_constant<bool, std::is_unsigned<T>::value>(), where);
    else
        return opt<T>(std::false_type(), where);
}

/// The value of key as T; an absent key fails, except for bool, which is then false.
template <typename T>
T opt(const std::string& key) {
    return __quorlax_typedOpt<T>(key);
}

/// The value of key as T, or defaultValue when the key is absent.
template <typename T>
T opt(const std::string& key, const T& defaultValue) {
    return has_opt(key) ? __quorlax_typedOpt<T>(key) : defaultValue;
}

/// The argument at index as T.
template <typename T>
T opt(int index) {
    return __quorlax_typedOpt<T>(index);
}

/// The argument at index as T, or defaultValue past the last argument (a negative index still fails).
template <typename T>
T opt(int index, const T& defaultValue) {
    return static_cast<long long>(index) < static_cast<long long>(__quorlax_argv.size()) ? __quorlax_typedOpt<T>(index)
                                                                                         : defaultValue;
}

/// The value text of key; an absent key fails.
inline std::string opt(const std::string& key) { return __quorlax_keyToOpts(key); }

/// The value text of key, or defaultValue when the key is absent.
inline std::string opt(const std::string& key, const std::string& defaultValue) {
    return has_opt(key) ? __quorlax_keyToOpts(key) : defaultValue;
}

/// The argument at index, the program name being 0.
inline std::string opt(int index) { return __quorlax_indexToArgv(index); }

/// The argument at index, or defaultValue past the last argument (a negative index still fails).
inline std::string opt(int index, const std::string& defaultValue) {
    return static_cast<long long>(index) < static_cast<long long>(__quorlax_argv.size()) ? __quorlax_indexToArgv(index)
                                                                                         : defaultValue;
}
