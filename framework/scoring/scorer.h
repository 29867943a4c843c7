#pragma once
// Scorer mode at exit: the results are read and scored only then, so the
// scoring function sees every line of the input.

#include <cstdio>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/scorer_guard.h"
#include "../core/test_result.h"
#include "../stream/characters.h"
#include "../stream/opening.h"
#include "../stream/tokens.h"
#include "../verdict/quit_family.h"
#include "test_result_text.h"

__QUORLAX_RARE_CODE_BEGIN

/// Every result of a file of result lines, in file order; empty lines are
/// skipped.
__QUORLAX_WHEN_CALLED inline std::vector<TestResult> readTestResults(std::string fileName) {
    std::ifstream stream(fileName.c_str());
    ensuref(stream.is_open(), "Can't read test results file '%s'", fileName.c_str());
    std::vector<TestResult> result;
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty()) result.push_back(deserializeTestResult(line));
    return result;
}

/// Scorer mode's exit action: reads the results and prints the score.
__QUORLAX_WHEN_CALLED inline void __quorlax_scoreAtExit() {
    // A verdict delivered before (main quit) has ended the run already: no
    // score may follow it.
    if (quorlaxMode != RunScorer || __quorlax_exitCode != 0) return;
    std::vector<TestResult> results;
    while (!inf.eof()) {
        inf.readStringTo(inf.scratchToken);
        if (!inf.scratchToken.empty()) results.push_back(deserializeTestResult(inf.scratchToken));
    }
    inf.readEof();
    if (!*__quorlax_scorer) __quorlax_fail("Scorer has no scoring function: registerScorer was given an empty one");
    double score = (*__quorlax_scorer)(results);
    std::printf("%.3f\n", score);
    std::fflush(stdout);
}

inline QuorlaxScorerGuard::~QuorlaxScorerGuard() {
    // A verdict from here on must end the process without entering exit again.
    __quorlax_tearingDown = true;
    if (__quorlax_scorerExit != nullptr) __quorlax_scorerExit();
}

__QUORLAX_RARE_CODE_END
