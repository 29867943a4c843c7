#pragma once
// One named generator option.

#include <string>

struct QuorlaxOpt {
    std::string text;
    /// Set when the value is read by key.
    bool wasRead = false;
};
