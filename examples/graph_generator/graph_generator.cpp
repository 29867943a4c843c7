// A graph generator: "n m", then m edges "u v" (or "u v w" with weights) on the
// vertices 1..n.
//
//   ./graph_generator -n 6 -m 7                      a uniform simple graph
//   ./graph_generator -n 6 -m 7 -type connected      also dag (edges u -> v), bipartite (-left k)
//   ./graph_generator -n 6 -m 7 -weights 1000        each edge with a weight in [1, 1000]

#include <cstdio>
#include <string>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    int n = opt<int>("n");
    long long m = opt<long long>("m");
    std::string type = opt("type", "simple");
    long long weights = opt<long long>("weights", 0);
    if (n < 1 || n > 1000000) quitf(ResultFail, "n must be in [1, 1000000], but %d found", n);

    EdgeList edges;
    if (type == "simple")
        edges = randomGraph(n, m);
    else if (type == "connected")
        edges = randomConnectedGraph(n, m);
    else if (type == "dag")
        edges = randomDag(n, m);
    else if (type == "bipartite") {
        int left = opt<int>("left", n / 2);
        if (left < 1 || left >= n) quitf(ResultFail, "left must be in [1, %d], but %d found", n - 1, left);
        edges = randomBipartiteGraph(left, n - left, m);
    } else {
        quitf(ResultFail, "unknown -type '%s'", type.c_str());
    }

    std::printf("%d %lld\n", n, m);
    if (weights > 0)
        printEdges(withWeights(edges, 1, weights));
    else
        printEdges(edges);
}
