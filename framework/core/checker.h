#pragma once
// How the checker was started.

#include <string>

class Checker {
public:
    bool initialized = false;
    std::string testset = "tests";
    std::string group;
};
