// Result lines, two ways, by the first byte: scorer mode over them on the
// standard input (a score summing points), or deserializeTestResult on each,
// where a line that reads must read back the same after a round trip.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "quorlax.h"

#include "../harness/fork_runner.h"

namespace {

const int UNSTABLE = 42;

double sumPoints(std::vector<TestResult> results) {
    double total = 0;
    for (const TestResult& r : results)
        if (!std::isnan(r.points)) total += r.points;
    return total;
}

int scorerProgram(int argc, char* argv[]) {
    registerScorer(argc, argv, sumPoints);
    return 0;
}

int lineProgram(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    std::string data;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) data.append(buffer, n);
    size_t start = 0;
    while (start < data.size()) {
        size_t stop = data.find('\n', start);
        if (stop == std::string::npos) stop = data.size();
        TestResult r = deserializeTestResult(data.substr(start, stop - start));
        std::string once = serializeTestResult(r);
        std::string twice = serializeTestResult(deserializeTestResult(once));
        if (once != twice) {
            std::printf("unstable: '%s' then '%s'\n", once.c_str(), twice.c_str());
            std::fflush(stdout);
            std::_Exit(UNSTABLE);
        }
        start = stop + 1;
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    fuzz::Run run;
    run.input.assign(reinterpret_cast<const char*>(data) + 1, size - 1);
    bool scorer = (data[0] & 1) == 0;
    fuzz::Outcome o = fuzz::execute(scorer ? scorerProgram : lineProgram, run);
    if (o.exited && o.code == UNSTABLE) fuzz::violated("a result line does not survive a round trip", o);
    fuzz::requireSilentOrOneFailure(o);
    if (scorer && o.code == 0 && (fuzz::lineCount(o.out) != 1 || o.out.back() != '\n'))
        fuzz::violated("a scorer that succeeds prints one score line", o);
    return 0;
}
