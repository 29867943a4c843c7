#pragma once
// Short text for range bounds: seven or more trailing zeros become a power
// of ten (10^9, -10^9, 2*10^9), so that range messages stay readable.

#include <string>
#include <type_traits>

#include "../text/vtos.h"

/// Signed integers.
template <typename T>
inline std::string toHumanReadableString(const T& n, std::integral_constant<bool, false>) {
    if (n == 0) return "0";
    T b = n;
    int k = 0;
    while (b % 10 == 0) {
        b /= 10;
        ++k;
    }
    if (k <= 6) return vtos(n);
    if (b == 1) return "10^" + vtos(k);
    if (b == -1) return "-10^" + vtos(k);
    return vtos(b) + "*10^" + vtos(k);
}

/// Unsigned integers.
template <typename T>
inline std::string toHumanReadableString(const T& n, std::integral_constant<bool, true>) {
    if (n == 0) return "0";
    T b = n;
    int k = 0;
    while (b % 10 == 0) {
        b /= 10;
        ++k;
    }
    if (k <= 6) return vtos(n);
    if (b == 1) return "10^" + vtos(k);
    return vtos(b) + "*10^" + vtos(k);
}

template <typename T>
inline std::string toHumanReadableString(const T& n) {
    return toHumanReadableString(n, std::integral_constant<bool, std::is_unsigned<T>::value>());
}
