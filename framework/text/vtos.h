#pragma once
// Value to text, as numbers appear in messages, file names and reports.

#include <algorithm>
#include <sstream>
#include <string>
#include <type_traits>

template <typename T>
inline std::string vtos(const T& t, std::integral_constant<bool, true>) {
    if (t == 0) return "0";
    T value = t;
    std::string digits;
    while (value != 0) {
        // Each digit comes from a remainder and the value is never negated, so
        // the most negative value converts too.
        int d = static_cast<int>(value % 10);
        if (d < 0) d = -d;
        digits += static_cast<char>('0' + d);
        value /= 10;
    }
    if (t < 0) digits += '-';
    std::reverse(digits.begin(), digits.end());
    return digits;
}

template <typename T>
inline std::string vtos(const T& t, std::integral_constant<bool, false>) {
    // One stream for the whole process, never destroyed, so that a report
    // written while the process tears down can still use it.
    static std::stringstream* ss = new std::stringstream();
    ss->str(std::string());
    ss->clear();
    *ss << t;
    std::string result;
    *ss >> result;
    return result;
}

/// The text of a value: integers in plain decimal, doubles with six significant digits.
template <typename T>
inline std::string vtos(const T& t) {
    return vtos(t, std::integral_constant<bool, std::is_integral<T>::value>());
}
