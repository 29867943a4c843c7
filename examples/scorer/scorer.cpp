// Scorer for a problem scored by groups: the second item of each result line
// names the test's group, and a group earns the points of its tests only when
// every one of them passed.
//
//   scorer < results.txt
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "quorlax.h"

double scoreGroups(std::vector<TestResult> results) {
    std::map<std::string, double> points;
    std::map<std::string, bool> passed;
    for (const TestResult& r : results) {
        if (!passed.count(r.item1)) passed[r.item1] = true;
        if (r.verdict != VerdictOk) passed[r.item1] = false;
        if (!std::isnan(r.points)) points[r.item1] += r.points;
    }
    double total = 0;
    for (const auto& group : passed)
        if (group.second) total += points[group.first];
    return total;
}

int main(int argc, char* argv[]) {
    registerScorer(argc, argv, scoreGroups);
    return 0;
}
