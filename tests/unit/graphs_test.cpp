// Random graphs: simple where promised, connected, acyclic or bipartite as asked,
// uniform over edge sets on small cases, and edge weights and relabelling that keep
// the graph.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <set>
#include <vector>

#include "quorlax.h"

namespace {

// Puts the smaller endpoint first in each pair and sorts the list, so two draws of one edge set
// compare equal: {(2, 1), (0, 3)} and {(3, 0), (1, 2)} both become {(0, 3), (1, 2)}. Repeated
// edges are kept, which lets callers find them as neighbours.
std::vector<std::pair<int, int>> unordered(EdgeList edges) {
    for (auto& e : edges)
        if (e.first > e.second) std::swap(e.first, e.second);
    std::sort(edges.begin(), edges.end());
    return edges;
}
// After unordered, first is the smaller end and second the larger, so testing first against 0 and
// second against n bounds both. An edge and its reverse count as a repeat.
bool simple(int n, const EdgeList& edges) {
    std::vector<std::pair<int, int>> sorted = unordered(edges);
    for (const auto& e : sorted)
        if (e.first == e.second || e.first < 0 || e.second >= n) return false;
    return std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end();
}
// Union-find over the edges: it starts with n parts and takes one away for each edge that joins
// two different ones. Endpoints index root directly, so they must lie in [0, n). One vertex
// without edges is connected.
bool connected(int n, const EdgeList& edges) {
    std::vector<int> root(static_cast<size_t>(n));
    std::iota(root.begin(), root.end(), 0);
    // Each step points v at its grandparent, which shortens later walks. The unions ignore the
    // sizes of the parts, so this is what keeps long chains cheap.
    auto find = [&](int v) {
        while (root[v] != v) v = root[v] = root[root[v]];
        return v;
    };
    int parts = n;
    for (const auto& e : edges) {
        int a = find(e.first), b = find(e.second);
        // The comma keeps both actions under the condition: an edge inside one part must not lower
        // the count.
        if (a != b) root[a] = b, --parts;
    }
    return parts == 1;
}
// Removes vertices with no incoming edge until none is left. A vertex on a cycle never gets there,
// so for 0->1 and 1->0 nothing is ready and done stays 0 instead of 2.
bool acyclic(int n, const EdgeList& edges) {
    std::vector<std::vector<int>> out(static_cast<size_t>(n));
    std::vector<int> in(static_cast<size_t>(n)), ready;
    for (const auto& e : edges) out[e.first].push_back(e.second), ++in[e.second];
    for (int v = 0; v < n; ++v)
        if (in[v] == 0) ready.push_back(v);
    int done = 0;
    while (!ready.empty()) {
        int v = ready.back();
        ready.pop_back();
        ++done;
        for (int w : out[v])
            if (--in[w] == 0) ready.push_back(w);
    }
    return done == n;
}
// Counts how often each edge set is drawn and returns Pearson's statistic against equal
// frequencies. With 30000 trials and 15 sets each is expected 2000 times, and a set seen 2100
// times adds 100 * 100 / 2000 = 5.
template <typename Draw>
double edgeSetChiSquare(Draw draw, int trials, size_t expectedSets) {
    std::map<std::vector<std::pair<int, int>>, long long> seen;
    for (int i = 0; i < trials; ++i) ++seen[unordered(draw())];
    // A set that was never drawn has no map entry and adds nothing to the sum below, so only this
    // check notices it.
    EXPECT_EQ(seen.size(), expectedSets);
    double expected = static_cast<double>(trials) / static_cast<double>(expectedSets), statistic = 0;
    for (const auto& entry : seen) statistic += (entry.second - expected) * (entry.second - expected) / expected;
    return statistic;
}
// A chi-square variable has mean df and deviation sqrt(2 df), so the bound lies more than eight
// deviations above the mean. For 15 cells it is 14 + 42.3 + 16, about 72.3.
double chiBound(size_t cells) {
    double df = static_cast<double>(cells) - 1;
    return df + 8 * std::sqrt(2 * df) + 16;
}

TEST(PairIndices, EveryPairHasOneIndex) {
    for (int n = 2; n <= 9; ++n) {
        std::set<std::pair<int, int>> pairs;
        // Walks all indices and requires both orders of each pair to map back to k. The set stores
        // the smaller end first, so its final size proves that no pair came up twice.
        for (long long k = 0; k < __quorlax_pairCount(n); ++k) {
            auto p = __quorlax_pairOf(n, k);
            ASSERT_NE(p.first, p.second);
            ASSERT_TRUE(p.first >= 0 && p.first < n && p.second >= 0 && p.second < n);
            pairs.insert({std::min(p.first, p.second), std::max(p.first, p.second)});
            EXPECT_EQ(__quorlax_indexOf(n, p.first, p.second), k);
            EXPECT_EQ(__quorlax_indexOf(n, p.second, p.first), k);
        }
        EXPECT_EQ(static_cast<long long>(pairs.size()), __quorlax_pairCount(n));
    }
}

TEST(RandomGraph, SimpleAndUniformOverEdgeSets) {
    // The generators take no source argument, so the shared rnd is seeded first to make the
    // statistics below repeatable.
    rnd.seed = 2024;
    EXPECT_LT(edgeSetChiSquare([] { return randomGraph(4, 2); }, 30000, 15), chiBound(15));  // C(6, 2)
    EXPECT_LT(edgeSetChiSquare([] { return randomGraph(4, 4); }, 30000, 15), chiBound(15));  // dense path
    // A million vertices have about 5 * 10^11 pairs, beyond a 32-bit index and too many to list.
    EdgeList big = randomGraph(1000000, 2000000);
    EXPECT_EQ(big.size(), 2000000u);
    EXPECT_TRUE(simple(1000000, big));
    // 60 * 59 / 2 = 1770, so each pair has to be taken exactly once.
    EdgeList complete = randomGraph(60, 1770);
    EXPECT_TRUE(simple(60, complete));
    EXPECT_EQ(complete.size(), 1770u);
    EXPECT_TRUE(randomGraph(1, 0).empty());
    EXPECT_TRUE(randomGraph(5, 0).empty());
}

TEST(RandomGraph, LoopsAndMultipleEdgesOnlyWhenAsked) {
    rnd.seed = 7;
    // With loops: 6 pairs and 4 loops, all 10 taken.
    EdgeList all = randomGraph(4, 10, true);
    // The helper simple refuses loops, so repeats are looked for directly. Ten different edges out
    // of ten possible ones must include all four loops.
    std::vector<std::pair<int, int>> sorted = unordered(all);
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_EQ(std::count_if(all.begin(), all.end(), [](const std::pair<int, int>& e) { return e.first == e.second; }),
              4);
    EXPECT_EQ(randomGraph(1, 1, true), (EdgeList{{0, 0}}));

    // Three vertices have only three pairs, so 3000 edges fit only with repeats, while loops stay
    // forbidden.
    EdgeList multiple = randomGraph(3, 3000, false, true);
    EXPECT_EQ(multiple.size(), 3000u);
    for (const auto& e : multiple) ASSERT_NE(e.first, e.second);
    EdgeList loose = randomGraph(3, 3000, true, true);
    EXPECT_GT(
        std::count_if(loose.begin(), loose.end(), [](const std::pair<int, int>& e) { return e.first == e.second; }), 0);
}

TEST(RandomConnectedGraph, ConnectedAndSimple) {
    rnd.seed = 11;
    // The sizes cover a lone vertex, trees with n - 1 edges, the complete graph with 10 * 9 / 2 =
    // 45 edges, and a large sparse graph.
    for (auto nm : {std::make_pair(1, 0LL), std::make_pair(2, 1LL), std::make_pair(10, 9LL), std::make_pair(10, 20LL),
                    std::make_pair(10, 45LL), std::make_pair(100000, 300000LL)}) {
        EdgeList edges = randomConnectedGraph(nm.first, nm.second);
        EXPECT_EQ(static_cast<long long>(edges.size()), nm.second);
        EXPECT_TRUE(simple(nm.first, edges));
        EXPECT_TRUE(connected(nm.first, edges));
    }
    // With n - 1 edges it is a uniform labelled tree: 16 trees on 4 vertices.
    EXPECT_LT(edgeSetChiSquare([] { return randomConnectedGraph(4, 3); }, 32000, 16), chiBound(16));
}

TEST(RandomDag, AcyclicWithoutRepeatedPairs) {
    rnd.seed = 13;
    // Six vertices have 15 pairs, so the second case must direct an edge between every two
    // vertices and still leave no cycle.
    for (auto nm : {std::make_pair(1, 0LL), std::make_pair(6, 15LL), std::make_pair(1000, 5000LL)}) {
        EdgeList edges = randomDag(nm.first, nm.second);
        EXPECT_EQ(static_cast<long long>(edges.size()), nm.second);
        EXPECT_TRUE(simple(nm.first, edges));
        EXPECT_TRUE(acyclic(nm.first, edges));
    }
}

TEST(RandomBipartiteGraph, EdgesCrossTheSidesUniformly) {
    rnd.seed = 17;
    EdgeList edges = randomBipartiteGraph(300, 500, 100000);
    EXPECT_EQ(edges.size(), 100000u);
    EXPECT_TRUE(simple(800, edges));
    // The second side is numbered after the first, from 300 to 799, which is why simple is given
    // 800 vertices.
    for (const auto& e : edges) ASSERT_TRUE(e.first < 300 && e.second >= 300 && e.second < 800);
    EXPECT_LT(edgeSetChiSquare([] { return randomBipartiteGraph(2, 2, 2); }, 30000, 6), chiBound(6));  // C(4, 2)
}

TEST(GraphEdges, WeightsAndShufflesKeepTheGraph) {
    rnd.seed = 19;
    EdgeList edges = randomGraph(50, 300);
    std::vector<WeightedEdge> weighted = withWeights(edges, -5, 5);
    ASSERT_EQ(weighted.size(), edges.size());
    std::set<long long> weights;
    for (size_t i = 0; i < edges.size(); ++i) {
        EXPECT_EQ(weighted[i].u, edges[i].first);
        EXPECT_EQ(weighted[i].v, edges[i].second);
        ASSERT_TRUE(weighted[i].weight >= -5 && weighted[i].weight <= 5);
        weights.insert(weighted[i].weight);
    }
    // The bounds are inclusive, so -5 to 5 gives 11 values, and 300 draws are expected to reach
    // each.
    EXPECT_EQ(weights.size(), 11u);
    EXPECT_EQ(unordered(shuffleEdges(edges)), unordered(edges));
    EdgeList renamed = shuffleLabels(50, edges);
    EXPECT_TRUE(simple(50, renamed));
    // Relabelling moves degrees from vertex to vertex but keeps them as a multiset, so the sorted
    // lists must agree.
    std::vector<int> before(50), after(50);
    for (const auto& e : edges) ++before[e.first], ++before[e.second];
    for (const auto& e : renamed) ++after[e.first], ++after[e.second];
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after);
}

TEST(GraphFailures, ImpossibleRequestsFail) {
    // EXPECT_EXIT runs its statement in a child process, so the exit does not end the test run.
    // The text is a regular expression searched for in the child's stderr.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(randomGraph(0, 0), fail, "FAIL randomGraph: n must be positive, but 0 found");
    EXPECT_EXIT(randomGraph(3, -1), fail, "FAIL randomGraph: m must not be negative");
    EXPECT_EXIT(randomGraph(4, 7), fail, "FAIL randomGraph: 4 vertices have at most 6 edges, but 7 asked");
    EXPECT_EXIT(randomGraph(4, 11, true), fail, "FAIL randomGraph: 4 vertices have at most 10 edges");
    // Multiple edges lift the upper limit, but without loops a single vertex still has no possible
    // edge.
    EXPECT_EXIT(randomGraph(1, 1, false, true), fail, "FAIL randomGraph: one vertex has no edge but a loop");
    EXPECT_EXIT(randomConnectedGraph(5, 3), fail, "FAIL randomConnectedGraph: a connected simple graph on 5 vertices");
    EXPECT_EXIT(randomConnectedGraph(5, 11), fail, "FAIL randomConnectedGraph: .* from 4 to 10 edges, but 11 asked");
    // The verdict names randomGraph although randomDag was called, so the expected text has to
    // follow that name.
    EXPECT_EXIT(randomDag(3, 4), fail, "FAIL randomGraph: 3 vertices have at most 3 edges");
    EXPECT_EXIT(randomBipartiteGraph(0, 3, 0), fail, "FAIL randomBipartiteGraph: both sides must have a vertex");
    EXPECT_EXIT(randomBipartiteGraph(2, 3, 7), fail, "FAIL randomBipartiteGraph: the sides have at most 6 edges");
    EXPECT_EXIT(withWeights({}, 2, 1), fail, "FAIL withWeights: from 2 is greater than to 1");
    EXPECT_EXIT(shuffleLabels(2, {{0, 2}}), fail, "FAIL shuffleLabels: edge \\(0, 2\\) has a vertex outside");
}

}  // namespace
