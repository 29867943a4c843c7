#pragma once
// Printing values on the standard output, separated by blanks: what
// generators and interactors write most. Containers are printed element by
// element; text is printed as it is, never character by character.

#include <iostream>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>

template <bool B, typename T = void>
struct __quorlax_enable_if {};

template <typename T>
struct __quorlax_enable_if<true, T> {
    typedef T type;
};

/// Whether a T can be walked with begin and end.
template <typename T>
struct is_iterable {
private:
    template <typename U>
    static auto test(int)
        -> decltype(std::begin(std::declval<const U&>()) != std::end(std::declval<const U&>()), std::true_type());
    template <typename>
    static std::false_type test(...);

public:
    static const bool value = decltype(test<T>(0))::value;
};

/// Text counts as one value, however it is held.
template <typename T>
struct __quorlax_is_text {
    static const bool value = std::is_convertible<const T&, std::string>::value;
};

inline void __quorlax_print_one(const std::string& s) { std::cout << s; }

inline void __quorlax_print_one(const char* s) { std::cout << s; }

inline void __quorlax_print_one(char c) { std::cout << c; }

template <typename A, typename B>
inline void __quorlax_print_one(const std::pair<A, B>& p);

/// A single value, as the standard output stream writes it.
template <typename T>
inline typename __quorlax_enable_if<!is_iterable<T>::value && !__quorlax_is_text<T>::value>::type __quorlax_print_one(
    const T& value) {
    std::cout << value;
}

/// A container: its elements, separated by blanks.
template <typename T>
inline typename __quorlax_enable_if<is_iterable<T>::value && !__quorlax_is_text<T>::value>::type __quorlax_print_one(
    const T& items) {
    bool first = true;
    for (const auto& item : items) {
        if (!first) std::cout << ' ';
        first = false;
        __quorlax_print_one(item);
    }
}

/// A pair: its two members, separated by a blank.
template <typename A, typename B>
inline void __quorlax_print_one(const std::pair<A, B>& p) {
    __quorlax_print_one(p.first);
    std::cout << ' ';
    __quorlax_print_one(p.second);
}

/// Prints the arguments separated by blanks, then a line end, and flushes.
inline void println() {
    std::cout << '\n';
    std::cout.flush();
}

template <typename T, typename... Rest>
inline void println(const T& first, const Rest&... rest) {
    __quorlax_print_one(first);
    ((std::cout << ' ', __quorlax_print_one(rest)), ...);
    std::cout << '\n';
    std::cout.flush();
}

inline void println(const char* a, const char* b) {
    __quorlax_print_one(a);
    std::cout << ' ';
    __quorlax_print_one(b);
    std::cout << '\n';
    std::cout.flush();
}
