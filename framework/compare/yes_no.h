#pragma once
// YES and NO as the yes/no checkers take them: either word, in any case.

#include <cstddef>
#include <string>

/// Whether token is YES or NO in any letter case; yes tells which.
inline bool readsAsYesNo(const std::string& token, bool& yes) {
    // Setting bit 0x20 lower-cases a letter, and only a letter's two cases
    // give the same lower case.
    const char* t = token.data();
    if (token.size() == 3 && (t[0] | 0x20) == 'y' && (t[1] | 0x20) == 'e' && (t[2] | 0x20) == 's') {
        yes = true;
        return true;
    }
    if (token.size() == 2 && (t[0] | 0x20) == 'n' && (t[1] | 0x20) == 'o') {
        yes = false;
        return true;
    }
    return false;
}
