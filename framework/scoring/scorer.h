#pragma once
// Scorer mode: main only registers the scoring function; the results are read
// and scored at exit, so the function sees every line of the input.

#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "../startup/preconditions.h"
#include "../startup/process_state.h"
#include "../stream/characters.h"
#include "../stream/opening.h"
#include "../stream/tokens.h"
#include "../verdict/quit_family.h"
#include "scorer_guard.h"
#include "test_result.h"
#include "test_result_text.h"

/// Puts the process into scorer mode; scorer is called once, at exit, with
/// every result read from the standard input. A scorer takes no arguments.
inline void registerScorer(int argc, char* argv[], std::function<double(std::vector<TestResult>)> scorer) {
    (void)argc;
    (void)argv;
    __quorlax_ensuresPreconditions();
    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunScorer;
    inf.init(stdin, InputMode);
    inf.strict = false;
    __quorlax_scorer = std::move(scorer);
}

/// Every result of a file of result lines, in file order; empty lines are
/// skipped.
inline std::vector<TestResult> readTestResults(std::string fileName) {
    std::ifstream stream(fileName.c_str());
    ensuref(stream.is_open(), "Can't read test results file '%s'", fileName.c_str());
    std::vector<TestResult> result;
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty()) result.push_back(deserializeTestResult(line));
    return result;
}

inline QuorlaxScorerGuard::~QuorlaxScorerGuard() {
    // A verdict from here on must end the process without entering exit again.
    __quorlax_tearingDown = true;
    // A verdict delivered before (main quit) has ended the run already: no
    // score may follow it.
    if (quorlaxMode != RunScorer || __quorlax_exitCode != 0) return;
    std::vector<TestResult> results;
    while (!inf.eof()) {
        inf.readStringTo(inf.scratchToken);
        if (!inf.scratchToken.empty()) results.push_back(deserializeTestResult(inf.scratchToken));
    }
    inf.readEof();
    if (!__quorlax_scorer) __quorlax_fail("Scorer has no scoring function: registerScorer was given an empty one");
    double score = __quorlax_scorer(results);
    std::printf("%.3f\n", score);
    std::fflush(stdout);
}
