#pragma once
// Edge lists, the form every tree and graph of this room can be turned into:
// vertices are 0, 1, ..., n - 1 (the printing helpers add one), an edge is a
// pair of them, and every random step draws from rnd in the order documented
// in docs/generators.md.

#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"

/// Edges as pairs of 0-based vertices.
using EdgeList = std::vector<std::pair<int, int>>;

/// An edge with a weight.
struct WeightedEdge {
    int u;
    int v;
    long long weight;
};

/// The edges (parent[v], v) of a parent array, in the order of v; the root (parent -1) has none.
__QUORLAX_WHEN_CALLED inline EdgeList treeEdges(const std::vector<int>& parents) {
    EdgeList edges;
    edges.reserve(parents.empty() ? 0 : parents.size() - 1);
    for (size_t v = 0; v < parents.size(); ++v)
        if (parents[v] >= 0) edges.emplace_back(parents[v], static_cast<int>(v));
    return edges;
}

/// The parent array of the tree with these n - 1 edges on n vertices, rooted at root;
/// fails when the edges do not form a tree.
__QUORLAX_WHEN_CALLED inline std::vector<int> treeParents(int n, const EdgeList& edges, int root = 0) {
    if (n < 1 || root < 0 || root >= n || edges.size() != static_cast<size_t>(n) - 1)
        __quorlax_fail("treeParents: " + std::to_string(edges.size()) + " edges on " + std::to_string(n) +
                       " vertices rooted at " + std::to_string(root) + " cannot be a tree");
    // Adjacency in compressed form, then a walk from the root.
    std::vector<int> start(static_cast<size_t>(n) + 1, 0), next(2 * edges.size());
    for (const auto& e : edges) {
        if (e.first < 0 || e.first >= n || e.second < 0 || e.second >= n)
            __quorlax_fail("treeParents: edge (" + std::to_string(e.first) + ", " + std::to_string(e.second) +
                           ") has a vertex outside [0, " + std::to_string(n) + ")");
        ++start[static_cast<size_t>(e.first) + 1];
        ++start[static_cast<size_t>(e.second) + 1];
    }
    for (int v = 0; v < n; ++v) start[v + 1] += start[v];
    std::vector<int> fill(start.begin(), start.end() - 1);
    for (const auto& e : edges) {
        next[fill[e.first]++] = e.second;
        next[fill[e.second]++] = e.first;
    }
    std::vector<int> parents(static_cast<size_t>(n), -2), queue;
    queue.reserve(static_cast<size_t>(n));
    parents[root] = -1;
    queue.push_back(root);
    for (size_t head = 0; head < queue.size(); ++head) {
        int u = queue[head];
        for (int i = start[u]; i < start[u + 1]; ++i) {
            int w = next[i];
            if (w == parents[u]) continue;
            if (parents[w] != -2) __quorlax_fail("treeParents: the edges have a cycle or a repeated edge");
            parents[w] = u;
            queue.push_back(w);
        }
    }
    if (queue.size() != static_cast<size_t>(n)) __quorlax_fail("treeParents: the edges do not connect every vertex");
    return parents;
}

/// The same edges in uniformly random order (rnd.shuffle), then each one reversed when
/// rnd.next(2) gives 1, drawn edge by edge in the new order.
__QUORLAX_WHEN_CALLED inline EdgeList shuffleEdges(EdgeList edges) {
    rnd.shuffle(edges.begin(), edges.end());
    for (auto& e : edges)
        if (rnd.next(2) == 1) std::swap(e.first, e.second);
    return edges;
}

/// The edges with vertex v renamed to p[v], p = rnd.perm(n): the same graph, labels shuffled.
__QUORLAX_WHEN_CALLED inline EdgeList shuffleLabels(int n, const EdgeList& edges) {
    std::vector<int> p = rnd.perm(n);
    EdgeList renamed(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) {
        const auto& e = edges[i];
        if (e.first < 0 || e.first >= n || e.second < 0 || e.second >= n)
            __quorlax_fail("shuffleLabels: edge (" + std::to_string(e.first) + ", " + std::to_string(e.second) +
                           ") has a vertex outside [0, " + std::to_string(n) + ")");
        renamed[i] = {p[e.first], p[e.second]};
    }
    return renamed;
}

/// Each edge with a weight rnd.next(from, to), drawn in edge order.
__QUORLAX_WHEN_CALLED inline std::vector<WeightedEdge> withWeights(const EdgeList& edges, long long from,
                                                                   long long to) {
    if (from > to)
        __quorlax_fail("withWeights: from " + std::to_string(from) + " is greater than to " + std::to_string(to));
    std::vector<WeightedEdge> weighted(edges.size());
    for (size_t i = 0; i < edges.size(); ++i) weighted[i] = {edges[i].first, edges[i].second, rnd.next(from, to)};
    return weighted;
}
