#pragma once
// Random trees on n vertices 0, 1, ..., n - 1, as parent arrays: parents[v] is
// the parent of v, -1 for the root. Every shape but the shuffled ones is
// rooted at 0 with each parent smaller than its child. Each function takes
// time and memory linear in n (the k-ary one expects so).

#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "edges.h"

__QUORLAX_WHEN_CALLED inline void __quorlax_checkTreeSize(const char* what, int n) {
    if (n < 1) __quorlax_fail(std::string(what) + ": n must be positive, but " + std::to_string(n) + " found");
}

/// A uniformly random labelled tree (each of the n^(n-2) trees equally likely), rooted at 0.
/// Draws a Pruefer sequence of n - 2 values rnd.next(n) and decodes it in linear time;
/// vertex x of the decoded tree, rooted at its last vertex n - 1, is renamed n - 1 - x.
__QUORLAX_WHEN_CALLED inline std::vector<int> randomTree(int n) {
    __quorlax_checkTreeSize("randomTree", n);
    std::vector<int> parents(static_cast<size_t>(n), -1);
    if (n == 1) return parents;
    std::vector<int> code(static_cast<size_t>(n) - 2), degree(static_cast<size_t>(n), 1);
    for (int& x : code) {
        x = rnd.next(n);
        ++degree[x];
    }
    // The smallest leaf is removed at each step; only a freed parent can undercut the pointer.
    int pointer = 0;
    while (degree[pointer] != 1) ++pointer;
    int leaf = pointer;
    for (int x : code) {
        parents[n - 1 - leaf] = n - 1 - x;
        if (--degree[x] == 1 && x < pointer) {
            leaf = x;
        } else {
            ++pointer;
            while (degree[pointer] != 1) ++pointer;
            leaf = pointer;
        }
    }
    parents[n - 1 - leaf] = 0;
    return parents;
}

/// A random tree whose depth one parameter steers: vertex v = 1, ..., n - 1 in turn takes
/// the parent rnd.wnext(v, elongation). 0 gives a random recursive tree (depth of
/// order log n), large positive values a path-like tree, large negative ones a star-like tree.
__QUORLAX_WHEN_CALLED inline std::vector<int> randomTree(int n, int elongation) {
    __quorlax_checkTreeSize("randomTree", n);
    std::vector<int> parents(static_cast<size_t>(n), -1);
    for (int v = 1; v < n; ++v) parents[v] = rnd.wnext(v, elongation);
    return parents;
}

/// The path 0 - 1 - ... - n - 1. No draws.
__QUORLAX_WHEN_CALLED inline std::vector<int> pathTree(int n) {
    __quorlax_checkTreeSize("pathTree", n);
    std::vector<int> parents(static_cast<size_t>(n), -1);
    for (int v = 1; v < n; ++v) parents[v] = v - 1;
    return parents;
}

/// The star with centre 0. No draws.
__QUORLAX_WHEN_CALLED inline std::vector<int> starTree(int n) {
    __quorlax_checkTreeSize("starTree", n);
    std::vector<int> parents(static_cast<size_t>(n), 0);
    parents[0] = -1;
    return parents;
}

/// A caterpillar: the path 0 - 1 - ... - spine - 1, and each later vertex v in turn a leaf
/// on the spine vertex rnd.next(spine). Needs 1 <= spine <= n.
__QUORLAX_WHEN_CALLED inline std::vector<int> caterpillarTree(int n, int spine) {
    __quorlax_checkTreeSize("caterpillarTree", n);
    if (spine < 1 || spine > n)
        __quorlax_fail("caterpillarTree: spine must be in [1, " + std::to_string(n) + "], but " +
                       std::to_string(spine) + " found");
    std::vector<int> parents(static_cast<size_t>(n), -1);
    for (int v = 1; v < spine; ++v) parents[v] = v - 1;
    for (int v = spine; v < n; ++v) parents[v] = rnd.next(spine);
    return parents;
}

/// The complete k-ary tree in breadth-first order: parents[v] = (v - 1) / k. No draws.
__QUORLAX_WHEN_CALLED inline std::vector<int> completeKaryTree(int n, int k) {
    __quorlax_checkTreeSize("completeKaryTree", n);
    if (k < 1) __quorlax_fail("completeKaryTree: k must be positive, but " + std::to_string(k) + " found");
    std::vector<int> parents(static_cast<size_t>(n), -1);
    for (int v = 1; v < n; ++v) parents[v] = (v - 1) / k;
    return parents;
}

/// A random tree in which every vertex has at most k children: vertex v = 1, ..., n - 1 in
/// turn hangs on a uniformly chosen free child place of the vertices before it. A place is
/// chosen by rejection: i = rnd.next(open vertices), accepted when rnd.next(k) is below
/// that vertex's free places (a pair of draws per try, at most two tries expected).
/// The open vertices are kept in a list in which a vertex with no free place left is
/// replaced by the list's last one.
__QUORLAX_WHEN_CALLED inline std::vector<int> randomKaryTree(int n, int k) {
    __quorlax_checkTreeSize("randomKaryTree", n);
    if (k < 1) __quorlax_fail("randomKaryTree: k must be positive, but " + std::to_string(k) + " found");
    std::vector<int> parents(static_cast<size_t>(n), -1), freePlaces(static_cast<size_t>(n), k), open;
    open.reserve(static_cast<size_t>(n));
    open.push_back(0);
    for (int v = 1; v < n; ++v) {
        size_t i;
        do {
            i = static_cast<size_t>(rnd.next(static_cast<int>(open.size())));
        } while (rnd.next(k) >= freePlaces[open[i]]);
        int w = open[i];
        parents[v] = w;
        if (--freePlaces[w] == 0) {
            open[i] = open.back();
            open.pop_back();
        }
        open.push_back(v);
    }
    return parents;
}

/// randomKaryTree(n, 2).
__QUORLAX_WHEN_CALLED inline std::vector<int> randomBinaryTree(int n) { return randomKaryTree(n, 2); }

/// The same tree with vertex v renamed p[v], p = rnd.perm(n); the root moves with it.
__QUORLAX_WHEN_CALLED inline std::vector<int> shuffleLabels(const std::vector<int>& parents) {
    int n = static_cast<int>(parents.size());
    std::vector<int> p = rnd.perm(n);
    std::vector<int> renamed(parents.size(), -1);
    for (int v = 0; v < n; ++v) {
        int parent = parents[v];
        if (parent < -1 || parent >= n)
            __quorlax_fail("shuffleLabels: parent " + std::to_string(parent) + " of vertex " + std::to_string(v) +
                           " is outside [-1, " + std::to_string(n) + ")");
        renamed[p[v]] = parent < 0 ? -1 : p[parent];
    }
    return renamed;
}
