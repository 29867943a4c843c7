// A tree generator: n, then the n - 1 edges "u v" of a tree on the vertices 1..n,
// in random order and with shuffled labels, so that a solution can rely on
// nothing but the shape.
//
//   ./tree_generator -n 10                        a uniform labelled tree
//   ./tree_generator -n 10 -type deep -depth 50   steered: large -depth path-like, negative star-like
//   ./tree_generator -n 10 -type path             also star, caterpillar (-spine k), binary
//   ./tree_generator -n 10 -format parents        the same tree as "p2 ... pn", rooted at 1, labels kept

#include <cstdio>
#include <string>
#include <vector>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    int n = opt<int>("n");
    std::string type = opt("type", "uniform");
    std::string format = opt("format", "edges");
    if (n < 1 || n > 1000000) quitf(ResultFail, "n must be in [1, 1000000], but %d found", n);
    if (format != "edges" && format != "parents")
        quitf(ResultFail, "unknown -format '%s': expected edges or parents", format.c_str());

    std::vector<int> parents;
    if (type == "uniform")
        parents = randomTree(n);
    else if (type == "deep")
        parents = randomTree(n, opt<int>("depth", 10));
    else if (type == "path")
        parents = pathTree(n);
    else if (type == "star")
        parents = starTree(n);
    else if (type == "caterpillar")
        parents = caterpillarTree(n, opt<int>("spine", (n + 1) / 2));
    else if (type == "binary")
        parents = randomBinaryTree(n);
    else
        quitf(ResultFail, "unknown -type '%s'", type.c_str());

    std::printf("%d\n", n);
    if (format == "parents")
        printParents(parents);
    else
        printEdges(shuffleEdges(treeEdges(shuffleLabels(parents))));
}
