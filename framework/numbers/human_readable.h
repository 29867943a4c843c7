#pragma once
// Short text for range bounds: seven or more trailing zeros become a power
// of ten (10^9, -10^9, 2*10^9), so that range messages stay readable.

#include <string>
#include <type_traits>

#include "../core/code_generation.h"
#include "../text/vtos.h"

// Only messages use it.
__QUORLAX_RARE_CODE_BEGIN

// One body for both overloads; only the signed one looks for -10^k.
template <typename T, bool isUnsigned>
inline std::string __quorlax_toHumanReadableString(const T& n, std::integral_constant<bool, isUnsigned>) {
    if (n == 0) return "0";
    T b = n;
    int k = 0;
    while (b % 10 == 0) {
        b /= 10;
        ++k;
    }
    if (k <= 6) return vtos(n);
    if (b == 1) return "10^" + vtos(k);
    if constexpr (!isUnsigned)
        if (b == -1) return "-10^" + vtos(k);
    return vtos(b) + "*10^" + vtos(k);
}

/// Signed integers.
template <typename T>
inline std::string toHumanReadableString(const T& n, std::integral_constant<bool, false> isUnsigned) {
    return __quorlax_toHumanReadableString(n, isUnsigned);
}

/// Unsigned integers.
template <typename T>
inline std::string toHumanReadableString(const T& n, std::integral_constant<bool, true> isUnsigned) {
    return __quorlax_toHumanReadableString(n, isUnsigned);
}

template <typename T>
inline std::string toHumanReadableString(const T& n) {
    return toHumanReadableString(n, std::integral_constant<bool, std::is_unsigned<T>::value>());
}

__QUORLAX_RARE_CODE_END
