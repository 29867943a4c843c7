// Hack shapes: the trees have the depth they promise, and the graphs make the
// weak solution they target do quadratic work, counted here by running that
// solution, while a correct one does linear work and finds the same distances.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

#include "quorlax.h"

namespace {

// Depth is counted in edges from vertex 0, whose own entry is not read. A single forward pass is
// enough because every parent must have a smaller index than its child, so the parent's depth is
// final when the child is reached. A lone vertex gives 0.
int depthOf(const std::vector<int> &parents) {
    std::vector<int> depth(parents.size(), 0);
    int deepest = 0;
    for (size_t v = 1; v < parents.size(); ++v) {
        EXPECT_TRUE(parents[v] >= 0 && parents[v] < static_cast<int>(v));
        depth[v] = depth[static_cast<size_t>(parents[v])] + 1;
        deepest = std::max(deepest, depth[v]);
    }
    return deepest;
}

using Adjacency = std::vector<std::vector<std::pair<int, long long>>>;

// Endpoints serve directly as indices, so they must lie in [0, n). Each list keeps the order of
// the input edges, which decides the order in which queueBellmanFord queues the neighbours.
Adjacency adjacency(int n, const std::vector<WeightedEdge> &edges, bool undirected) {
    Adjacency out(static_cast<size_t>(n));
    for (const WeightedEdge &e : edges) {
        out[static_cast<size_t>(e.u)].push_back({e.v, e.weight});
        if (undirected) out[static_cast<size_t>(e.v)].push_back({e.u, e.weight});
    }
    return out;
}

// Marks a vertex not reached. Both solvers queue a vertex only once its distance is finite, so
// there INF is compared but not added to, and 2^60 leaves headroom for a weight in the path count
// further down.
const long long INF = 1LL << 60;

// Queue-based Bellman-Ford, first in first out; counts the improvements.
std::vector<long long> queueBellmanFord(const Adjacency &g, long long &improvements) {
    std::vector<long long> d(g.size(), INF);
    std::vector<bool> queued(g.size(), false);
    std::deque<int> queue{0};
    d[0] = 0;
    improvements = 0;
    while (!queue.empty()) {
        int u = queue.front();
        queue.pop_front();
        // Cleared before the edges are scanned, so that a later improvement of u can queue it
        // again and pass the lower distance on.
        queued[static_cast<size_t>(u)] = false;
        for (const auto &e : g[static_cast<size_t>(u)])
            if (d[static_cast<size_t>(u)] + e.second < d[static_cast<size_t>(e.first)]) {
                d[static_cast<size_t>(e.first)] = d[static_cast<size_t>(u)] + e.second;
                ++improvements;
                // One copy in the queue is enough, since d is read when the vertex is popped, not
                // when it is pushed. The improvement above counts even if no push follows.
                if (!queued[static_cast<size_t>(e.first)]) {
                    queued[static_cast<size_t>(e.first)] = true;
                    queue.push_back(e.first);
                }
            }
    }
    return d;
}

// Dijkstra with a binary heap; skipStale = false is the bug. Counts the edges
// scanned.
std::vector<long long> dijkstra(const Adjacency &g, bool skipStale, long long &scans) {
    std::vector<long long> d(g.size(), INF);
    using Entry = std::pair<long long, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> heap;
    d[0] = 0;
    heap.push({0, 0});
    scans = 0;
    while (!heap.empty()) {
        Entry top = heap.top();
        heap.pop();
        // The heap has no decrease-key, so an improved vertex leaves its old entry behind. If a
        // vertex is pushed with 9 and then with 4, the 4 pops first and the 9 is skipped here.
        // Without the check its edges are scanned again to no effect, so the distances agree and
        // only the scan count grows.
        if (skipStale && top.first > d[static_cast<size_t>(top.second)]) continue;
        for (const auto &e : g[static_cast<size_t>(top.second)]) {
            ++scans;
            if (d[static_cast<size_t>(top.second)] + e.second < d[static_cast<size_t>(e.first)]) {
                d[static_cast<size_t>(e.first)] = d[static_cast<size_t>(top.second)] + e.second;
                heap.push({d[static_cast<size_t>(e.first)], e.first});
            }
        }
    }
    return d;
}

TEST(HackTrees, BroomAndDeepKaryTreesHaveTheirDepth) {
    // The depths fit a handle of 4 vertices (depth 3) with the rest one level below its end. A
    // handle of all 10 vertices leaves nothing to hang, hence 9.
    EXPECT_EQ(depthOf(broomTree(10, 4)), 4);
    EXPECT_EQ(depthOf(broomTree(10, 10)), 9);
    EXPECT_EQ(depthOf(broomTree(1, 1)), 0);
    rnd.seed = 51;
    struct Case {
        int n, k;
    };
    for (Case c : {Case{1, 3}, Case{2, 3}, Case{10, 1}, Case{10, 3}, Case{100000, 2}, Case{1001, 10}}) {
        SCOPED_TRACE(c.n);
        std::vector<int> parents = deepKaryTree(c.n, c.k);
        ASSERT_EQ(parents.size(), static_cast<size_t>(c.n));
        // This is (n - 1) / k rounded up: each level takes k of the n - 1 vertices other than the
        // root. For n = 10, k = 3 it is (9 + 2) / 3 = 3, and for n = 1 it is 2 / 3 = 0.
        EXPECT_EQ(depthOf(parents), (c.n - 1 + c.k - 1) / c.k);
        std::vector<int> children(parents.size(), 0);
        for (size_t v = 1; v < parents.size(); ++v) ++children[static_cast<size_t>(parents[v])];
        int partial = 0;
        // Leaves do not count. One vertex may fall short of k children when k does not divide n -
        // 1, as in n = 2, k = 3.
        for (int count : children) partial += count != 0 && count != c.k;
        EXPECT_LE(partial, 1);
    }
}

TEST(HackGraphs, QueueBellmanFordMakesQuadraticallyManyImprovements) {
    const int n = 2000;
    std::vector<WeightedEdge> edges = queueBellmanFordWorstCase(n);
    long long improvements = 0, scans = 0;
    std::vector<long long> d = queueBellmanFord(adjacency(n, edges, false), improvements);
    EXPECT_EQ(d, dijkstra(adjacency(n, edges, false), true, scans));
    for (int j = 0; j < n; ++j) EXPECT_EQ(d[static_cast<size_t>(j)], j);
    // For n = 2000 this asks for at least 1000000 improvements, against at most 4000 edge scans by
    // the correct solver on the same graph.
    EXPECT_GE(improvements, 1LL * n * n / 4);
    EXPECT_LE(scans, 2LL * n);
}

TEST(HackGraphs, DijkstraWithoutTheStaleCheckScansQuadraticallyManyEdges) {
    const int n = 2000;
    std::vector<WeightedEdge> edges = staleDijkstraWorstCase(n);
    long long buggy = 0, correct = 0;
    std::vector<long long> d = dijkstra(adjacency(n, edges, false), false, buggy);
    EXPECT_EQ(d, dijkstra(adjacency(n, edges, false), true, correct));
    EXPECT_TRUE(std::none_of(d.begin(), d.end(), [](long long x) { return x == INF; }));
    // For n = 2000 this is 500000 scans. The correct run scans a vertex's edges once, so its bound
    // is the edge count itself.
    EXPECT_GE(buggy, 1LL * n * n / 8);
    EXPECT_LE(correct, static_cast<long long>(edges.size()));
}

TEST(HackGraphs, ManyShortestPathsCountsWidthToTheLayers) {
    std::vector<WeightedEdge> edges = manyShortestPaths(3, 4, 5);
    // A source, a sink and 3 layers of 4 vertices make 14. A shortest path takes 4 edges of weight
    // 5, so the sink is at distance 20.
    int n = 2 + 3 * 4;
    Adjacency g = adjacency(n, edges, true);
    long long scans = 0;
    std::vector<long long> d = dijkstra(g, true, scans);
    EXPECT_EQ(d[static_cast<size_t>(n - 1)], 4 * 5);
    // Paths counted in order of distance.
    std::vector<int> order(static_cast<size_t>(n));
    for (int v = 0; v < n; ++v) order[static_cast<size_t>(v)] = v;
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return d[static_cast<size_t>(a)] < d[static_cast<size_t>(b)]; });
    std::vector<long long> paths(static_cast<size_t>(n), 0);
    paths[0] = 1;
    // A vertex must have its full count before passing it on, which the order by distance ensures.
    // Edges are stored both ways, but the equality holds only in the direction away from the
    // source. The layers get 1, 4 and 16 paths per vertex, and the sink gets 4 * 16 = 64.
    for (int u : order)
        for (const auto &e : g[static_cast<size_t>(u)])
            if (d[static_cast<size_t>(u)] + e.second == d[static_cast<size_t>(e.first)])
                paths[static_cast<size_t>(e.first)] += paths[static_cast<size_t>(u)];
    EXPECT_EQ(paths[static_cast<size_t>(n - 1)], 64);
}

TEST(HackShapeFailures, ImpossibleRequestsFail) {
    // EXPECT_EXIT runs the call in a child process and matches its stderr against a regular
    // expression, so brackets and carets in the messages are escaped.
    const auto fail = ::testing::ExitedWithCode(3);
    EXPECT_EXIT(broomTree(5, 6), fail, "FAIL broomTree: handle must be in \\[1, 5\\], but 6 found");
    EXPECT_EXIT(deepKaryTree(5, 0), fail, "FAIL deepKaryTree: k must be positive");
    EXPECT_EXIT(queueBellmanFordWorstCase(1), fail, "FAIL queueBellmanFordWorstCase: n must be at least 2");
    EXPECT_EXIT(staleDijkstraWorstCase(2), fail, "FAIL staleDijkstraWorstCase: n must be at least 3");
    EXPECT_EXIT(manyShortestPaths(0, 3, 1), fail, "FAIL manyShortestPaths: layers and width must be positive");
    // Joining two layers of 10000 completely would already take 10^8 edges.
    EXPECT_EXIT(manyShortestPaths(2, 10000, 1), fail, "FAIL manyShortestPaths: .* edges are more than 10\\^7");
}

}  // namespace
