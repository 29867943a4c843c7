/*
 * Checks println by capturing standard output around each call: arguments and container elements
 * are separated by single blanks, and a newline ends the line even without arguments.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace {

template <typename... Args>
std::string printed(const Args&... args) {
    // Capture has to start before the call, and reading the text ends it, so each use starts
    // empty.
    testing::internal::CaptureStdout();
    println(args...);
    return testing::internal::GetCapturedStdout();
}

TEST(Println, SeparatesArgumentsByBlanks) {
    EXPECT_EQ(printed("a", "b"), "a b\n");
    EXPECT_EQ(printed(1, -2LL, 2.5, 'c', std::string("x y")), "1 -2 2.5 c x y\n");
    EXPECT_EQ(printed(), "\n");
}

TEST(Println, PrintsContainersElementByElementAndTextWhole) {
    char buffer[] = "abc";
    // A char array must print as text, not as separate elements.
    EXPECT_EQ(printed(buffer), "abc\n");
    EXPECT_EQ(printed(std::vector<int>{1, 2, 3}, 4), "1 2 3 4\n");
    EXPECT_EQ(printed(std::vector<std::string>{"ab", "cd"}), "ab cd\n");
    EXPECT_EQ(printed(std::vector<int>{}), "\n");
    EXPECT_EQ(printed(std::map<int, std::string>{{1, "a"}, {2, "b"}}), "1 a 2 b\n");
    EXPECT_EQ(printed(std::make_pair(3, std::string("z"))), "3 z\n");
}

TEST(Println, WritesTextUnchanged) { EXPECT_EQ(printed(std::string("a\0b", 3)), std::string("a\0b\n", 4)); }

}  // namespace
