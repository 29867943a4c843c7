// A scorer whose scoring function is chosen by argv[1] (a scorer takes no
// arguments of its own, so they are free for the driver).
//
//   dump          prints every record, one item per field, and scores their count
//   sum           the sum of the points, NaN counted as 0
//   ratio         2/3
//   hundred       100
//   empty         registers an empty function
//   twice         registers `hundred`, then `ratio` over it
//   quit <code>   quits with the code from inside the scoring function
//   file <name>   scores the points of readTestResults(name)
//   status <n>    scores 1 and main returns n
//   mainquit <c>  registers `sum`, then main quits with the code
//   serialize <v> writes the verdict value v as text, and scores 1
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

std::string fileName;

double dump(std::vector<TestResult> results) {
    for (const TestResult& r : results) {
        std::printf("item0=%d\n", r.item0);
        std::printf("item1=[%s]\nitem2=[%s]\n", r.item1.c_str(), r.item2.c_str());
        std::printf("verdict=%s\n", serializeVerdict(r.verdict).c_str());
        std::printf("points=%s\n", std::isnan(r.points) ? "NaN" : serializePoints(r.points).c_str());
        std::printf("item5=%lld\nitem6=%lld\n", r.item5, r.item6);
        std::printf("item7=[%s]\nitem8=[%s]\nitem9=[%s]\n", r.item7.c_str(), r.item8.c_str(), r.item9.c_str());
        std::printf("item10=%d\nitem11=[%s]\n", r.item10, r.item11.c_str());
    }
    return static_cast<double>(results.size());
}

double sum(std::vector<TestResult> results) {
    double total = 0;
    for (const TestResult& r : results)
        if (!std::isnan(r.points)) total += r.points;
    return total;
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string op = argc > 1 ? argv[1] : "";
    std::string arg = argc > 2 ? argv[2] : "";
    std::function<double(std::vector<TestResult>)> scorer;
    if (op == "dump")
        scorer = dump;
    else if (op == "sum" || op == "mainquit")
        scorer = sum;
    else if (op == "ratio" || op == "twice")
        scorer = [](std::vector<TestResult>) { return 2.0 / 3; };
    else if (op == "hundred")
        scorer = [](std::vector<TestResult>) { return 100.0; };
    else if (op == "quit") {
        int code = std::atoi(arg.c_str());
        scorer = [code](std::vector<TestResult>) -> double { quitf(code, "scorer gave up"); };
    } else if (op == "file") {
        fileName = arg;
        scorer = [](std::vector<TestResult>) { return sum(readTestResults(fileName)); };
    } else if (op == "serialize") {
        int value = std::atoi(arg.c_str());
        scorer = [value](std::vector<TestResult>) {
            std::printf("%s\n", serializeVerdict(static_cast<TestResultVerdict>(value)).c_str());
            return 1.0;
        };
    } else if (op == "status")
        scorer = [](std::vector<TestResult>) { return 1.0; };
    else if (op != "empty")
        return 100;
    if (op == "twice") registerScorer(argc, argv, [](std::vector<TestResult>) { return 100.0; });
    registerScorer(argc, argv, scorer);
    if (op == "mainquit") quitf(std::atoi(arg.c_str()), "main gave up");
    return op == "status" ? std::atoi(arg.c_str()) : 0;
}
