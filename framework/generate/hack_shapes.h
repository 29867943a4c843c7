#pragma once
// Trees and graphs shaped against a known weak solution: deep trees for
// recursion and for solutions that assume a small depth, and weighted graphs on
// which a queue-based Bellman-Ford or a Dijkstra that does not skip outdated
// queue entries does quadratic work, or on which shortest paths are many.

#include <algorithm>
#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "edges.h"
#include "trees.h"

/// A broom: the handle 0 - 1 - ... - handle - 1, and every later vertex a leaf
/// on its last vertex, so that the depth is handle, or handle - 1 with no
/// bristles. 1 <= handle <= n. No draws.
__QUORLAX_WHEN_CALLED inline std::vector<int> broomTree(int n, int handle) {
    __quorlax_checkTreeSize("broomTree", n);
    if (handle < 1 || handle > n)
        __quorlax_fail("broomTree: handle must be in [1, " + std::to_string(n) + "], but " + std::to_string(handle) +
                       " found");
    std::vector<int> parents(static_cast<size_t>(n), -1);
    for (int v = 1; v < n; ++v) parents[v] = v < handle ? v - 1 : handle - 1;
    return parents;
}

/// The deepest tree on n vertices in which every vertex has k children or none,
/// but for the last parent, which has the vertices left: each level's k
/// children are the next k vertices, and the one that goes on is the child
/// rnd.next(k) of them (one draw per level but the last). Its depth is ceil((n
/// - 1) / k), against log n for a complete k-ary tree.
__QUORLAX_WHEN_CALLED inline std::vector<int> deepKaryTree(int n, int k) {
    __quorlax_checkTreeSize("deepKaryTree", n);
    if (k < 1) __quorlax_fail("deepKaryTree: k must be positive, but " + std::to_string(k) + " found");
    std::vector<int> parents(static_cast<size_t>(n), -1);
    int parent = 0;
    for (int first = 1; first < n; first += k) {
        int count = std::min(k, n - first);
        for (int i = 0; i < count; ++i) parents[first + i] = parent;
        if (first + count < n) parent = first + rnd.next(count);
    }
    return parents;
}

/// A weighted directed graph, source 0, on which a queue-based Bellman-Ford
/// (first in, first out) that reads each vertex's edges in the order given
/// makes about n^2 / 2 improvements: first the edges 0 -> j of weight 2 j - 1
/// for j = n - 1, ..., 1, then the path edges j -> j
/// + 1 of weight 1. Each round of the queue improves every vertex by 1, from 2
/// j - 1 down to its distance j. A solution that keeps each vertex's edges in
/// the reverse of the input order (a list that adds in front) needs them given
/// in reverse. No draws; n >= 2.
__QUORLAX_WHEN_CALLED inline std::vector<WeightedEdge> queueBellmanFordWorstCase(int n) {
    if (n < 2) __quorlax_fail("queueBellmanFordWorstCase: n must be at least 2, but " + std::to_string(n) + " found");
    std::vector<WeightedEdge> edges;
    edges.reserve(2 * static_cast<size_t>(n));
    for (int j = n - 1; j >= 1; --j) edges.push_back({0, j, 2LL * j - 1});
    for (int j = 1; j + 1 < n; ++j) edges.push_back({j, j + 1, 1});
    return edges;
}

/// A weighted directed graph, source 0, on which a Dijkstra that takes an
/// outdated entry of its priority queue as if it were current (no "skip when
/// the distance popped is larger") scans about n^2 / 4 edges: the path 0 -> 1
/// -> ... -> c of weight 1 (c = (n - 2) / 2), the edges i -> h, h = c + 1, of
/// weight 3 c + 1 - 2 i for i = 0, ..., c, so that h improves c + 1 times and
/// every one of its entries is popped after the path, then h -> v of weight 1
/// for the other vertices v. No draws; n >= 3.
__QUORLAX_WHEN_CALLED inline std::vector<WeightedEdge> staleDijkstraWorstCase(int n) {
    if (n < 3) __quorlax_fail("staleDijkstraWorstCase: n must be at least 3, but " + std::to_string(n) + " found");
    int c = (n - 2) / 2, h = c + 1;
    std::vector<WeightedEdge> edges;
    for (int i = 0; i < c; ++i) edges.push_back({i, i + 1, 1});
    for (int i = 0; i <= c; ++i) edges.push_back({i, h, 3LL * c + 1 - 2LL * i});
    for (int v = h + 1; v < n; ++v) edges.push_back({h, v, 1});
    return edges;
}

/// A weighted undirected graph with width^layers shortest paths from 0 to the
/// last vertex: 0, then `layers` layers of `width` vertices, then the last
/// vertex; each vertex joined to every vertex of the next layer by an edge of
/// weight `weight`. Path counts overflow 64 bits once width^layers does. No
/// draws; the vertices are 2 + width * layers <= 10^7, the edges at most 10^7.
__QUORLAX_WHEN_CALLED inline std::vector<WeightedEdge> manyShortestPaths(int layers, int width, long long weight) {
    if (layers < 1 || width < 1)
        __quorlax_fail("manyShortestPaths: layers and width must be positive, but " + std::to_string(layers) + " and " +
                       std::to_string(width) + " found");
    long long vertices = 2 + static_cast<long long>(width) * layers;
    long long count = 2LL * width + static_cast<long long>(width) * width * (layers - 1);
    if (vertices > 10000000 || count > 10000000)
        __quorlax_fail("manyShortestPaths: " + std::to_string(vertices) + " vertices and " + std::to_string(count) +
                       " edges are more than 10^7");
    std::vector<WeightedEdge> edges;
    edges.reserve(static_cast<size_t>(count));
    int last = static_cast<int>(vertices) - 1;
    for (int i = 0; i < width; ++i) edges.push_back({0, 1 + i, weight});
    for (int l = 0; l + 1 < layers; ++l)
        for (int i = 0; i < width; ++i)
            for (int j = 0; j < width; ++j) edges.push_back({1 + l * width + i, 1 + (l + 1) * width + j, weight});
    for (int i = 0; i < width; ++i) edges.push_back({1 + (layers - 1) * width + i, last, weight});
    return edges;
}
