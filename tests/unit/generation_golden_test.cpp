// Golden outputs: every draw of random_t and every structure of framework/generate
// for one fixed seed (the command line "golden"). A generated test depends only on
// its command line in every version; a change that alters any of these values would
// change tests that problems already keep, so it fails here first.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../golden/family_digests.h"
#include "quorlax.h"

namespace {

// Rebuilds the seed as a program run as "gen golden" would get it, from writable strings and a
// null-terminated argv. Each call returns a generator at the start of the same stream, so
// resetting before an expectation keeps it independent of the draws above it.
random_t golden() {
    char name[] = "gen", argument[] = "golden";
    char* argv[] = {name, argument, nullptr};
    random_t r;
    r.seed = __quorlax_commandLineSeed(2, argv);
    return r;
}

using Edges = std::vector<std::pair<int, int>>;

TEST(GoldenDraws, Integers) {
    random_t r = golden();
    std::vector<long long> longs;
    for (int i = 0; i < 5; ++i) longs.push_back(r.next(1000000000000LL));
    EXPECT_EQ(longs, (std::vector<long long>{174118222985, 192935319149, 557923185187, 306032323939, 152477963523}));

    r = golden();
    std::vector<unsigned long long> unsignedLongs;
    // The bound, 9223372036854775813, is more than a signed 64-bit integer holds, so this pins the
    // unsigned draw. The first two values equal the raw words of the whole-range draws below.
    for (int i = 0; i < 3; ++i) unsignedLongs.push_back(r.next((1ULL << 63) + 5));
    EXPECT_EQ(unsignedLongs, (std::vector<unsigned long long>{2921219036556089221ULL, 3236917523407254946ULL,
                                                              5134370401719942165ULL}));

    r = golden();
    std::vector<int> ranged;
    for (int i = 0; i < 8; ++i) ranged.push_back(r.next(-10, 10));
    EXPECT_EQ(ranged, (std::vector<int>{-7, -1, -8, -4, -6, 4, 5, 4}));

    // The whole 64-bit range is one raw word per draw, the first step high.
    r = golden();
    std::vector<unsigned long long> whole;
    for (int i = 0; i < 2; ++i) whole.push_back(r.next(0ULL, ~0ULL));
    EXPECT_EQ(whole, (std::vector<unsigned long long>{2921219036556089221ULL, 3236917523407254946ULL}));
}

TEST(GoldenDraws, Reals) {
    random_t r = golden();
    // Declarators are initialised from left to right, so the order of the four draws is fixed. The
    // hexadecimal literals give each double exactly, and the comparison allows no tolerance.
    double a = r.next(), b = r.next(), c = r.next(2.5), d = r.next(-1.0, 1.0);
    EXPECT_EQ((std::vector<double>{a, b, c, d}), (std::vector<double>{0x1.4452091211afp-3, 0x1.675ebadbda6b4p-3,
                                                                      0x1.44c1081617a14p+0, -0x1.c5f86b386808p-2}));
}

TEST(GoldenDraws, Weighted) {
    random_t r = golden();
    std::vector<int> ints;
    // The generator is not reset between the two loops, so the last five values also depend on the
    // first five draws. A positive weight leans to the high end and a negative one to the low end:
    // the fives average 76.4 and 35.2.
    for (int i = 0; i < 5; ++i) ints.push_back(r.wnext(100, 3));
    for (int i = 0; i < 5; ++i) ints.push_back(r.wnext(100, -3));
    EXPECT_EQ(ints, (std::vector<int>{63, 64, 84, 72, 99, 38, 83, 15, 31, 9}));

    r = golden();
    std::vector<long long> longs;
    for (int i = 0; i < 3; ++i) longs.push_back(r.wnext(1000000000000LL, 2));
    for (int i = 0; i < 3; ++i) longs.push_back(r.wnext(-5LL, 5LL, -1));
    EXPECT_EQ(longs, (std::vector<long long>{541021836510, 559848653539, 797611716445, 0, -5, 1}));

    r = golden();
    // The weight of 1000000 pushes the third value to within 10^-6 of 3, yet it stays below it.
    double a = r.wnext(1.0, 5), b = r.wnext(1.0, -5), c = r.wnext(2.0, 3.0, 1000000);
    EXPECT_EQ((std::vector<double>{a, b, c}),
              (std::vector<double>{0x1.7898f185de348p-1, 0x1.01cfe75757102p-2, 0x1.7ffffa4f2617fp+1}));
}

TEST(GoldenDraws, Sequences) {
    random_t r = golden();
    // The first three values are picks that leave the digits in place, so 4, 6 and 5 come again
    // among the ten shuffled digits after them.
    std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, seen;
    for (int i = 0; i < 3; ++i) seen.push_back(r.any(digits));
    r.shuffle(digits.begin(), digits.end());
    seen.insert(seen.end(), digits.begin(), digits.end());
    EXPECT_EQ(seen, (std::vector<int>{4, 6, 5, 6, 2, 5, 9, 0, 4, 7, 8, 3, 1}));

    r = golden();
    EXPECT_EQ(r.perm(8), (std::vector<int>{6, 5, 7, 4, 2, 0, 3, 1}));
    r = golden();
    EXPECT_EQ(r.perm(5, 1), (std::vector<int>{4, 1, 2, 5, 3}));
    r = golden();
    // Five of 8 values, five of 100, then three of all 2^64, a range whose size itself does not
    // fit in 64 bits.
    EXPECT_EQ(r.distinct(5, 1, 8), (std::vector<int>{2, 4, 8, 7, 1}));
    r = golden();
    EXPECT_EQ(r.distinct(5, 1, 100), (std::vector<int>{55, 27, 96, 54, 22}));
    r = golden();
    EXPECT_EQ(r.distinct(3, 0ULL, ~0ULL), (std::vector<unsigned long long>{
                                              2921219036556089221ULL, 3236917523407254946ULL, 9360397789296132618ULL}));
    r = golden();
    // The parts add up to the total: 1 + 4 + 7 + 2 + 6 = 20. In the second call the last argument,
    // 0, lets a part be empty, as the third one is.
    EXPECT_EQ(r.partition(5, 20), (std::vector<int>{1, 4, 7, 2, 6}));
    r = golden();
    EXPECT_EQ(r.partition(4, 10, 0), (std::vector<int>{7, 1, 0, 2}));
}

TEST(GoldenStructures, Trees) {
    // The structures take no generator and draw from the global rnd, so it is set back before each
    // one; without that, every value would depend on the calls above it.
    rnd = golden();
    EXPECT_EQ(randomTree(10), (std::vector<int>{-1, 7, 8, 4, 6, 3, 7, 0, 6, 5}));
    rnd = golden();
    // Entry i is the parent of vertex i, and -1 marks the root. With 3 this tree is 5 edges deep,
    // and with -3 the next one only 2.
    EXPECT_EQ(randomTree(10, 3), (std::vector<int>{-1, 0, 1, 2, 2, 4, 3, 1, 6, 6}));
    rnd = golden();
    EXPECT_EQ(randomTree(10, -3), (std::vector<int>{-1, 0, 0, 0, 1, 0, 2, 5, 1, 2}));
    rnd = golden();
    EXPECT_EQ(caterpillarTree(10, 4), (std::vector<int>{-1, 0, 1, 2, 0, 2, 0, 1, 2, 0}));
    rnd = golden();
    EXPECT_EQ(randomKaryTree(10, 3), (std::vector<int>{-1, 0, 0, 1, 3, 2, 5, 6, 5, 1}));
    rnd = golden();
    // Relabelling also moves the root: it is now 3, and the path runs 3, 5, 1, 4, 2, 0.
    EXPECT_EQ(shuffleLabels(pathTree(6)), (std::vector<int>{2, 5, 4, -1, 1, 3}));
}

TEST(GoldenStructures, Graphs) {
    rnd = golden();
    EXPECT_EQ(randomGraph(6, 7), (Edges{{4, 0}, {1, 3}, {0, 1}, {0, 3}, {5, 0}, {4, 5}, {0, 2}}));
    rnd = golden();
    // The first flag allows loops, here 3 3; with the second one the same two vertices can also be
    // joined twice, as 0 2 and 2 0 are below.
    EXPECT_EQ(randomGraph(4, 5, true), (Edges{{0, 2}, {0, 1}, {3, 0}, {3, 3}, {1, 3}}));
    rnd = golden();
    EXPECT_EQ(randomGraph(4, 5, true, true), (Edges{{0, 2}, {0, 1}, {2, 0}, {1, 1}, {3, 3}}));
    rnd = golden();
    EXPECT_EQ(randomConnectedGraph(7, 9),
              (Edges{{3, 6}, {3, 4}, {1, 2}, {4, 5}, {6, 0}, {1, 3}, {4, 6}, {0, 2}, {4, 0}}));
    rnd = golden();
    EXPECT_EQ(randomDag(6, 6), (Edges{{2, 0}, {3, 4}, {5, 1}, {5, 0}, {5, 2}, {4, 0}}));
    rnd = golden();
    // The sides are numbered one after the other: 0 to 2 on the left, 3 to 6 on the right.
    EXPECT_EQ(randomBipartiteGraph(3, 4, 5), (Edges{{1, 5}, {2, 6}, {2, 4}, {0, 4}, {1, 4}}));
    rnd = golden();
    // The labels stay, but the order of the edges and of their ends changes, as in 1 0.
    // Relabelling, in the next check, keeps the order of the edges: 3 0, 0 1, 1 4, 4 2 is still
    // the path walked from its start.
    EXPECT_EQ(shuffleEdges(treeEdges(pathTree(5))), (Edges{{3, 4}, {1, 0}, {1, 2}, {2, 3}}));
    rnd = golden();
    EXPECT_EQ(shuffleLabels(5, treeEdges(pathTree(5))), (Edges{{3, 0}, {0, 1}, {1, 4}, {4, 2}}));
    rnd = golden();
    std::vector<WeightedEdge> weighted = withWeights(treeEdges(pathTree(4)), -100, 100);
    std::vector<long long> weights;
    for (const WeightedEdge& e : weighted) weights.push_back(e.weight);
    EXPECT_EQ(weights, (std::vector<long long>{41, 77, -65}));
}

// The hack families: each one's digest, as every build of the matrix must make it.
TEST(GoldenStructures, HackFamilies) {
    // A row holds the family's name, the digest kept and the digest computed now.
    for (const std::vector<std::string>& row : golden_families::digests()) EXPECT_EQ(row[2], row[1]) << row[0];
}

}  // namespace
