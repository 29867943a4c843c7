// Printing of trees, graphs and sequences: the 1-based formats, byte for byte,
// also past the writer's buffer and mixed with printf on the same file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

// Runs a printer on a temporary file and returns the bytes it wrote. The flush and rewind are
// needed before reading from a stream that was just written.
template <typename Print>
std::string printed(Print print) {
    std::FILE* file = std::tmpfile();
    print(file);
    std::fflush(file);
    std::rewind(file);
    std::string text;
    // An int holds every byte value as well as EOF; a char could confuse the two.
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

TEST(GenerationPrinting, UsualOneBasedFormats) {
    EXPECT_EQ(printed([](std::FILE* f) { printEdges(EdgeList{{0, 1}, {2, 0}}, f); }), "1 2\n3 1\n");
    EXPECT_EQ(printed([](std::FILE* f) {
                  printEdges(std::vector<WeightedEdge>{{0, 1, -7}, {1, 2, 1000000000000LL}}, f);
              }),
              "1 2 -7\n2 3 1000000000000\n");
    // The root's entry is left out, so a single vertex prints an empty line. printParentsWithRoot
    // keeps it, and adding one turns -1 into 0.
    EXPECT_EQ(printed([](std::FILE* f) { printParents({-1, 0, 0, 2}, f); }), "1 1 3\n");
    EXPECT_EQ(printed([](std::FILE* f) { printParents({-1}, f); }), "\n");
    EXPECT_EQ(printed([](std::FILE* f) { printParentsWithRoot({2, -1, 1}, f); }), "3 0 2\n");
    EXPECT_EQ(printed([](std::FILE* f) { printSequence(std::vector<int>{3, 0, -2}, 0, f); }), "3 0 -2\n");
    // The second argument is added to each element, here turning zero-based values into one-based
    // ones.
    EXPECT_EQ(printed([](std::FILE* f) { printSequence(std::vector<int>{2, 0, 1}, 1, f); }), "3 1 2\n");
    EXPECT_EQ(printed([](std::FILE* f) {
                  // The smallest value has no positive counterpart in its type, so a printer that
                  // simply negates it would overflow.
                  printSequence(std::vector<long long>{-9223372036854775807LL - 1, 9223372036854775807LL}, 0, f);
              }),
              "-9223372036854775808 9223372036854775807\n");
    EXPECT_EQ(
        printed([](std::FILE* f) { printSequence(std::vector<unsigned long long>{18446744073709551615ULL}, 0, f); }),
        "18446744073709551615\n");
    EXPECT_EQ(printed([](std::FILE* f) { printSequence(std::vector<int>{}, 0, f); }), "\n");
}

TEST(GenerationPrinting, LongOutputsAndPrintfInterleave) {
    EdgeList path = treeEdges(pathTree(200000));
    std::string text = printed([&](std::FILE* f) {
        std::fprintf(f, "%d\n", 200000);
        // printEdges must hand its buffered text to the file before it returns, or "end" could
        // land ahead of the last edges.
        printEdges(path, f);
        std::fprintf(f, "end\n");
    });
    std::string expected = "200000\n";
    for (int v = 1; v < 200000; ++v) expected += std::to_string(v) + " " + std::to_string(v + 1) + "\n";
    expected += "end\n";
    EXPECT_EQ(text, expected);
}

TEST(GenerationPrinting, ParentsNeedTheFirstVertexAsRoot) {
    // The root here is the second vertex. Leaving out its entry would hide which vertex is the
    // root, so the call must exit with code 3.
    EXPECT_EXIT(printParents({1, -1}), ::testing::ExitedWithCode(3),
                "FAIL printParents: the tree must be rooted at its first vertex");
}

}  // namespace
