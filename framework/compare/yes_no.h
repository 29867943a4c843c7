#pragma once
// YES and NO as the yes/no checkers take them: either word, in any case.

#include <cstddef>
#include <string>

/// Whether token is YES or NO in any letter case; yes tells which.
inline bool readsAsYesNo(const std::string& token, bool& yes) {
    auto is = [&token](const char* word) {
        size_t i = 0;
        for (; word[i] != '\0'; ++i)
            if (i >= token.size() || (token[i] | 0x20) != word[i]) return false;
        return i == token.size();
    };
    if (is("yes")) {
        yes = true;
        return true;
    }
    if (is("no")) {
        yes = false;
        return true;
    }
    return false;
}
