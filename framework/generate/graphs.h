#pragma once
// Random graphs on n vertices 0, 1, ..., n - 1 as edge lists, in time and
// memory linear in n + m. Simple graphs are drawn as m distinct indices of
// the possible edges (rnd.distinct), each index naming one unordered pair, so
// every set of m edges is equally likely and the edges come in random order.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "edges.h"
#include "trees.h"

/// The number of unordered pairs of n vertices: n (n - 1) / 2.
__QUORLAX_WHEN_CALLED inline long long __quorlax_pairCount(int n) { return static_cast<long long>(n) * (n - 1) / 2; }

/// The unordered pair of index k in [0, n (n - 1) / 2): with h = (n - 1) / 2, an index
/// below n h is the pair (i, (i + d) mod n) for i = k / h, d = k mod h + 1; for even n
/// the last n / 2 indices are the pairs (j, j + n / 2).
__QUORLAX_WHEN_CALLED inline std::pair<int, int> __quorlax_pairOf(int n, long long k) {
    long long h = (n - 1) / 2;
    if (k < n * h) {
        int i = static_cast<int>(k / h);
        int d = static_cast<int>(k % h) + 1;
        return {i, static_cast<int>((static_cast<long long>(i) + d) % n)};
    }
    int j = static_cast<int>(k - n * h);
    return {j, j + n / 2};
}

/// The index of the pair {u, v}, u != v: the inverse of __quorlax_pairOf.
__QUORLAX_WHEN_CALLED inline long long __quorlax_indexOf(int n, int u, int v) {
    long long h = (n - 1) / 2;
    int d = ((v - u) % n + n) % n;
    if (d <= h) return u * h + d - 1;
    if (n - d <= h) return v * h + (n - d) - 1;
    return n * h + std::min(u, v);
}

__QUORLAX_WHEN_CALLED inline void __quorlax_checkGraph(const char* what, int n, long long m) {
    if (n < 1) __quorlax_fail(std::string(what) + ": n must be positive, but " + std::to_string(n) + " found");
    if (m < 0) __quorlax_fail(std::string(what) + ": m must not be negative, but " + std::to_string(m) + " found");
}

/// m edges on n vertices. Without loops and multiple edges (the default): a uniformly random
/// simple graph, from m = rnd.distinct(m, 0, pairs - 1) indices (with loops allowed, the
/// indices from n (n - 1) / 2 on are the loops (i, i)). With multiple edges allowed: each
/// edge in turn is u = rnd.next(n), v = rnd.next(n), drawn again while a loop is not allowed.
__QUORLAX_WHEN_CALLED inline EdgeList randomGraph(int n, long long m, bool allowLoops = false,
                                                  bool allowMultiple = false) {
    __quorlax_checkGraph("randomGraph", n, m);
    EdgeList edges;
    if (allowMultiple) {
        if (n == 1 && !allowLoops && m > 0) __quorlax_fail("randomGraph: one vertex has no edge but a loop");
        edges.reserve(static_cast<size_t>(m));
        for (long long i = 0; i < m; ++i) {
            int u, v;
            do {
                u = rnd.next(n);
                v = rnd.next(n);
            } while (u == v && !allowLoops);
            edges.emplace_back(u, v);
        }
        return edges;
    }
    long long pairs = __quorlax_pairCount(n), total = pairs + (allowLoops ? n : 0);
    if (m > total)
        __quorlax_fail("randomGraph: " + std::to_string(n) + " vertices have at most " + std::to_string(total) +
                       " edges, but " + std::to_string(m) + " asked");
    if (m == 0) return edges;
    std::vector<long long> indices = rnd.distinct(m, 0LL, total - 1);
    edges.reserve(indices.size());
    for (long long k : indices) {
        if (k >= pairs)
            edges.emplace_back(static_cast<int>(k - pairs), static_cast<int>(k - pairs));
        else
            edges.push_back(__quorlax_pairOf(n, k));
    }
    return edges;
}

/// A random connected simple graph with m edges, n - 1 <= m <= n (n - 1) / 2: the edges of
/// randomTree(n), then m - n + 1 other edges, rnd.distinct over the indices the tree leaves
/// free, then the whole list in rnd.shuffle order. Every edge is written as the pair its
/// index names, so the tree's edges look like the others.
__QUORLAX_WHEN_CALLED inline EdgeList randomConnectedGraph(int n, long long m) {
    __quorlax_checkGraph("randomConnectedGraph", n, m);
    long long pairs = __quorlax_pairCount(n);
    if (m < n - 1 || m > pairs)
        __quorlax_fail("randomConnectedGraph: a connected simple graph on " + std::to_string(n) +
                       " vertices has from " + std::to_string(n - 1) + " to " + std::to_string(pairs) + " edges, but " +
                       std::to_string(m) + " asked");
    std::vector<int> parents = randomTree(n);
    std::vector<long long> taken;
    taken.reserve(static_cast<size_t>(n) - 1);
    for (int v = 0; v < n; ++v)
        if (parents[v] >= 0) taken.push_back(__quorlax_indexOf(n, parents[v], v));
    std::sort(taken.begin(), taken.end());
    EdgeList edges;
    edges.reserve(static_cast<size_t>(m));
    for (long long k : taken) edges.push_back(__quorlax_pairOf(n, k));
    if (m > n - 1) {
        // The r-th free index is r plus the number of tree indices t_j with t_j - j <= r.
        std::vector<long long> below(taken.size());
        for (size_t j = 0; j < taken.size(); ++j) below[j] = taken[j] - static_cast<long long>(j);
        for (long long r : rnd.distinct(m - (n - 1), 0LL, pairs - n)) {
            long long k = r + (std::upper_bound(below.begin(), below.end(), r) - below.begin());
            edges.push_back(__quorlax_pairOf(n, k));
        }
    }
    rnd.shuffle(edges.begin(), edges.end());
    return edges;
}

/// A random directed acyclic graph with m edges and no multiple edges: order = rnd.perm(n),
/// then randomGraph(n, m); the edge {a, b}, a < b, becomes order[a] -> order[b], so
/// order is a topological order.
__QUORLAX_WHEN_CALLED inline EdgeList randomDag(int n, long long m) {
    __quorlax_checkGraph("randomDag", n, m);
    std::vector<int> order = rnd.perm(n);
    EdgeList edges = randomGraph(n, m);
    for (auto& e : edges) {
        int a = std::min(e.first, e.second), b = std::max(e.first, e.second);
        e = {order[a], order[b]};
    }
    return edges;
}

/// A uniformly random bipartite simple graph with m edges between the left vertices
/// 0, ..., left - 1 and the right ones left, ..., left + right - 1: index k of
/// rnd.distinct(m, 0, left * right - 1) is the edge (k / right, left + k mod right).
__QUORLAX_WHEN_CALLED inline EdgeList randomBipartiteGraph(int left, int right, long long m) {
    if (left < 1 || right < 1)
        __quorlax_fail("randomBipartiteGraph: both sides must have a vertex, but " + std::to_string(left) + " and " +
                       std::to_string(right) + " found");
    __quorlax_checkGraph("randomBipartiteGraph", left + right, m);
    long long total = static_cast<long long>(left) * right;
    if (m > total)
        __quorlax_fail("randomBipartiteGraph: the sides have at most " + std::to_string(total) + " edges, but " +
                       std::to_string(m) + " asked");
    EdgeList edges;
    if (m == 0) return edges;
    std::vector<long long> indices = rnd.distinct(m, 0LL, total - 1);
    edges.reserve(indices.size());
    for (long long k : indices) edges.emplace_back(static_cast<int>(k / right), left + static_cast<int>(k % right));
    return edges;
}
