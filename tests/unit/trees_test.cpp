// Random trees: every shape is a tree with the promised structure, the uniform one is
// uniform over labelled trees, the steered one is deep or shallow as asked, and the
// conversions between parent arrays and edge lists agree.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <vector>

#include "quorlax.h"

namespace {

// Fixes the state of the library's global generator, so each test that calls this first draws the
// same sequence on every run and its statistical bounds cannot pass one day and fail the next.
void seedWith(unsigned long long seed) { rnd.seed = seed; }

// The depth of every vertex, or an empty vector when the array is not a tree with one root.
std::vector<int> depths(const std::vector<int>& parents) {
    // Climbs from each vertex to the nearest one whose depth is known, then fills in the climbed
    // path on the way back, so a vertex is climbed through once and even a million vertices take
    // linear time. For {1, 2, -1}, vertex 0 climbs over 0 and 1 to the root 2, which gets depth 0;
    // unwinding gives 1 to vertex 1 and 2 to vertex 0.
    int n = static_cast<int>(parents.size());
    std::vector<int> depth(parents.size(), -1), path;
    // An empty array also ends here, since it holds no -1.
    if (std::count(parents.begin(), parents.end(), -1) != 1) return {};
    for (int v = 0; v < n; ++v) {
        int u = v;
        path.clear();
        while (depth[u] < 0 && parents[u] >= 0) {
            // A climb without repeats has at most n vertices, so a longer path must have come
            // round to a vertex it already passed.
            if (static_cast<int>(path.size()) > n) return {};  // a cycle
            path.push_back(u);
            u = parents[u];
            // Checked before the loop condition uses u as an index again.
            if (u < 0 || u >= n) return {};
        }
        int d = depth[u] >= 0 ? depth[u] : 0;
        depth[u] = d;
        for (auto it = path.rbegin(); it != path.rend(); ++it) depth[*it] = ++d;
    }
    return depth;
}
// Returns -1 for an array that is not a tree, which differs from the 0 of a single vertex.
int height(const std::vector<int>& parents) {
    std::vector<int> d = depths(parents);
    return d.empty() ? -1 : *std::max_element(d.begin(), d.end());
}
bool isTree(const std::vector<int>& parents) { return !depths(parents).empty(); }

// Lists the edges without direction, smaller end first and sorted, so that one labelled tree gives
// one value whatever its root: {-1, 0, 1} and {1, 2, -1} both become (0, 1), (1, 2).
std::vector<std::pair<int, int>> canonical(const std::vector<int>& parents) {
    std::vector<std::pair<int, int>> edges;
    for (int v = 0; v < static_cast<int>(parents.size()); ++v)
        if (parents[v] >= 0) edges.emplace_back(std::min(v, parents[v]), std::max(v, parents[v]));
    std::sort(edges.begin(), edges.end());
    return edges;
}

double chiSquareFlat(const std::vector<long long>& counts) {
    double total = static_cast<double>(std::accumulate(counts.begin(), counts.end(), 0LL));
    double expected = total / static_cast<double>(counts.size()), statistic = 0;
    for (long long c : counts) statistic += (c - expected) * (c - expected) / expected;
    return statistic;
}
// A chi-square value has mean df and variance 2 * df, so the bound lies eight standard deviations
// above the mean, plus slack for few cells: 3 cells give 2 + 16 + 16 = 34.
double chiBound(size_t cells) {
    double df = static_cast<double>(cells) - 1;
    return df + 8 * std::sqrt(2 * df) + 16;
}

TEST(RandomTree, UniformOverLabelledTrees) {
    seedWith(12345);
    // Cayley: 4^2 = 16 labelled trees on 4 vertices, 5^3 = 125 on 5.
    for (int n : {4, 5}) {
        std::map<std::vector<std::pair<int, int>>, long long> seen;
        // About 2000 draws per tree for n = 4 and 800 for n = 5.
        int draws = n == 4 ? 32000 : 100000;
        for (int i = 0; i < draws; ++i) {
            std::vector<int> parents = randomTree(n);
            ASSERT_TRUE(isTree(parents));
            ASSERT_EQ(parents[0], -1);
            ++seen[canonical(parents)];
        }
        // Must come before the statistic: a tree that is never drawn has no entry in the map, so
        // the chi-square sum alone would not notice it.
        ASSERT_EQ(seen.size(), n == 4 ? 16u : 125u);
        std::vector<long long> counts;
        for (const auto& entry : seen) counts.push_back(entry.second);
        EXPECT_LT(chiSquareFlat(counts), chiBound(counts.size()));
    }
    EXPECT_EQ(randomTree(1), std::vector<int>{-1});
    EXPECT_EQ(randomTree(2), (std::vector<int>{-1, 0}));
    EXPECT_TRUE(isTree(randomTree(1000000)));
}

TEST(RandomTree, OneParameterSteersTheDepth) {
    seedWith(777);
    const int n = 2000;
    int pathLike = height(randomTree(n, 1000000));
    int deep = height(randomTree(n, 100));
    int recursive = height(randomTree(n, 0));
    int shallow = height(randomTree(n, -100));
    int starLike = height(randomTree(n, -1000000));
    EXPECT_GT(pathLike, n * 9 / 10);
    EXPECT_GT(deep, recursive);
    EXPECT_GT(recursive, shallow);
    EXPECT_LE(starLike, 2);
    EXPECT_GE(shallow, 1);
}

TEST(FixedTrees, PathStarCompleteAndCaterpillar) {
    EXPECT_EQ(pathTree(4), (std::vector<int>{-1, 0, 1, 2}));
    EXPECT_EQ(starTree(4), (std::vector<int>{-1, 0, 0, 0}));
    EXPECT_EQ(completeKaryTree(8, 3), (std::vector<int>{-1, 0, 0, 0, 1, 1, 1, 2}));
    EXPECT_EQ(completeKaryTree(4, 1), pathTree(4));

    seedWith(99);
    std::vector<int> caterpillar = caterpillarTree(1000, 30);
    ASSERT_TRUE(isTree(caterpillar));
    std::vector<int> children(1000);
    // Skips the root, whose parent -1 is no index.
    for (int v = 1; v < 1000; ++v) ++children[caterpillar[v]];
    for (int v = 1; v < 30; ++v) EXPECT_EQ(caterpillar[v], v - 1);
    for (int v = 30; v < 1000; ++v) {
        EXPECT_LT(caterpillar[v], 30);
        EXPECT_EQ(children[v], 0);
    }
    EXPECT_EQ(caterpillarTree(5, 5), pathTree(5));
}

TEST(RandomKaryTree, AtMostKChildrenEachFreePlaceEquallyLikely) {
    seedWith(4242);
    for (int k : {1, 2, 3, 1000}) {
        std::vector<int> parents = randomKaryTree(5000, k);
        ASSERT_TRUE(isTree(parents));
        std::vector<int> children(parents.size());
        for (size_t v = 1; v < parents.size(); ++v) ++children[parents[v]];
        EXPECT_LE(*std::max_element(children.begin(), children.end()), k);
    }
    EXPECT_EQ(randomKaryTree(6, 1), pathTree(6));
    // Vertex 2 of a binary tree has one free place on 0 and two on 1.
    std::vector<long long> onZero(2);
    for (int i = 0; i < 30000; ++i) ++onZero[randomBinaryTree(3)[2] == 0 ? 0 : 1];
    EXPECT_NEAR(static_cast<double>(onZero[0]) / 30000, 1.0 / 3, 0.02);
}

TEST(TreeLabels, ShufflingKeepsTheShapeAndMovesEveryLabel) {
    seedWith(31337);
    std::vector<long long> middle(3);
    for (int i = 0; i < 30000; ++i) {
        std::vector<int> shuffled = shuffleLabels(pathTree(3));
        ASSERT_TRUE(isTree(shuffled));
        std::vector<int> degree(3);
        for (const auto& e : canonical(shuffled)) ++degree[e.first], ++degree[e.second];
        // The middle of a three-vertex path is its only vertex of degree 2, so its label
        // identifies the shuffle's effect; each label should take about 10000 of the draws.
        ++middle[std::max_element(degree.begin(), degree.end()) - degree.begin()];
    }
    EXPECT_LT(chiSquareFlat(middle), chiBound(3));
}

TEST(TreeEdges, ParentArraysAndEdgeListsConvert) {
    seedWith(5);
    std::vector<int> parents = randomTree(500);
    EdgeList edges = treeEdges(parents);
    EXPECT_EQ(edges.size(), 499u);
    // Equality with the original array holds because randomTree roots at vertex 0 and treeParents
    // does so when no root is given.
    EXPECT_EQ(treeParents(500, edges), parents);
    EXPECT_EQ(treeParents(500, shuffleEdges(edges)), parents);
    std::vector<int> rerooted = treeParents(500, edges, 17);
    EXPECT_EQ(rerooted[17], -1);
    EXPECT_EQ(canonical(rerooted), canonical(parents));
    EXPECT_EQ(treeParents(1, {}), std::vector<int>{-1});
}

TEST(TreeFailures, BadSizesAndNonTreesFail) {
    // EXPECT_EXIT runs each call in a child process and matches its stderr against a regular
    // expression, hence the escaped brackets below.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(randomTree(0), fail, "FAIL randomTree: n must be positive, but 0 found");
    EXPECT_EXIT(randomTree(-1, 3), fail, "FAIL randomTree: n must be positive");
    EXPECT_EXIT(pathTree(0), fail, "FAIL pathTree: n must be positive");
    EXPECT_EXIT(caterpillarTree(5, 6), fail, "FAIL caterpillarTree: spine must be in \\[1, 5\\], but 6 found");
    EXPECT_EXIT(completeKaryTree(5, 0), fail, "FAIL completeKaryTree: k must be positive");
    EXPECT_EXIT(randomKaryTree(5, 0), fail, "FAIL randomKaryTree: k must be positive");
    // Both cycle cases have the right number of edges, n - 1, so the count check cannot catch
    // them: here an edge is repeated, and in the next a triangle leaves vertex 3 apart.
    EXPECT_EXIT(treeParents(3, {{0, 1}, {1, 0}}), fail, "FAIL treeParents: the edges have a cycle");
    EXPECT_EXIT(treeParents(4, {{0, 1}, {1, 2}, {2, 0}}), fail, "FAIL treeParents: the edges have a cycle");
    EXPECT_EXIT(treeParents(3, {{0, 1}}), fail, "FAIL treeParents: 1 edges on 3 vertices");
    EXPECT_EXIT(treeParents(3, {{0, 1}, {1, 3}}), fail, "FAIL treeParents: edge \\(1, 3\\) has a vertex outside");
    EXPECT_EXIT(shuffleLabels(std::vector<int>{-1, 2}), fail, "FAIL shuffleLabels: parent 2 of vertex 1");
}

}  // namespace
