// What is read of a program's standard error for its report: the whole of a short one, the
// first line and the end of a long one.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "judge.h"
#include "testset.h"

namespace {

struct ConsoleFile {
    std::string path = "console_test_" + std::to_string(getpid()) + ".err";
    explicit ConsoleFile(const std::string& text) { EXPECT_TRUE(workbench::writeFile(path, text)); }
    ~ConsoleFile() { ::unlink(path.c_str()); }
};

std::string debugLines(size_t bytes) {
    std::string s;
    while (s.size() < bytes) s += "debug line " + std::to_string(s.size()) + "\n";
    return s;
}

TEST(Console, VerdictLineAfterMuchDebugOutput) {
    for (size_t debug : {size_t(0), size_t(1000), size_t(100000), size_t(3000000)}) {
        SCOPED_TRACE(debug);
        ConsoleFile file("Error: cannot start\n" + debugLines(debug) + "points 2.5 fine\n");
        std::string console = workbench::readConsole(file.path);
        EXPECT_LE(console.size(), size_t(2 * 65536 + 4096));
        EXPECT_EQ(console.compare(0, 20, "Error: cannot start\n"), 0);
        EXPECT_EQ(workbench::lastConsoleLine(console), "points 2.5 fine");
    }
}

TEST(Console, MissingOrEmptyFile) {
    EXPECT_EQ(workbench::readConsole("no-such-console-file.err"), "");
    ConsoleFile empty("");
    EXPECT_EQ(workbench::readConsole(empty.path), "");
}

}  // namespace
