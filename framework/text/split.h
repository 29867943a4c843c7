#pragma once
// Cutting a string into pieces at separator bytes: split keeps empty pieces,
// tokenize drops them. Templates, so that a program that never cuts a string
// compiles none of it.

#include <string>
#include <vector>

#include "../core/code_generation.h"

/// The pieces of s between bytes marked in isSeparator; empty pieces only
/// when keepEmpty.
__QUORLAX_WHEN_CALLED inline std::vector<std::string> __quorlax_cut(const std::string& s,
                                                                    const bool (&isSeparator)[256], bool keepEmpty) {
    std::vector<std::string> result;
    std::string item;
    for (unsigned char c : s) {
        if (isSeparator[c]) {
            if (keepEmpty || !item.empty()) result.push_back(item);
            item.clear();
        } else
            item += static_cast<char>(c);
    }
    if (keepEmpty || !item.empty()) result.push_back(item);
    return result;
}

/// The pieces of s between separators, empty ones included: one more piece
/// than there are separators.
__QUORLAX_WHEN_CALLED inline std::vector<std::string> split(const std::string& s, char separator) {
    bool isSeparator[256] = {};
    isSeparator[static_cast<unsigned char>(separator)] = true;
    return __quorlax_cut(s, isSeparator, true);
}

/// The same, cutting at any byte of separators; an empty set leaves s whole.
__QUORLAX_WHEN_CALLED inline std::vector<std::string> split(const std::string& s, const std::string& separators) {
    if (separators.empty()) return std::vector<std::string>(1, s);
    bool isSeparator[256] = {};
    for (unsigned char c : separators) isSeparator[c] = true;
    return __quorlax_cut(s, isSeparator, true);
}

/// The non-empty pieces of s between separators.
__QUORLAX_WHEN_CALLED inline std::vector<std::string> tokenize(const std::string& s, char separator) {
    bool isSeparator[256] = {};
    isSeparator[static_cast<unsigned char>(separator)] = true;
    return __quorlax_cut(s, isSeparator, false);
}

/// The same, cutting at any byte of separators; an empty set leaves s whole,
/// even when s is empty.
__QUORLAX_WHEN_CALLED inline std::vector<std::string> tokenize(const std::string& s, const std::string& separators) {
    if (separators.empty()) return std::vector<std::string>(1, s);
    bool isSeparator[256] = {};
    for (unsigned char c : separators) isSeparator[c] = true;
    return __quorlax_cut(s, isSeparator, false);
}
