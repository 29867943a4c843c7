#pragma once
// Scorer registration: main only stores the scoring function; the scorer's
// exit action reads and scores the results.

#include <cstdio>
#include <utility>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../scoring/scorer.h"
#include "../stream/opening.h"
#include "preconditions.h"

__QUORLAX_RARE_CODE_BEGIN

/// Puts the process into scorer mode; scorer is called once, at exit, with
/// every result read from the standard input. A scorer takes no arguments.
__QUORLAX_WHEN_CALLED inline void registerScorer(int argc, char* argv[],
                                                 std::function<double(std::vector<TestResult>)> scorer) {
    (void)argc;
    (void)argv;
    __quorlax_ensuresPreconditions();
    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunScorer;
    inf.__quorlax_initHandle(stdin, InputMode);
    inf.strict = false;
    // A second registration replaces the function in place: the first is not left behind.
    if (__quorlax_scorer == nullptr)
        __quorlax_scorer = new std::function<double(std::vector<TestResult>)>(std::move(scorer));
    else
        *__quorlax_scorer = std::move(scorer);
    __quorlax_scorerExit = __quorlax_scoreAtExit<>;
}

__QUORLAX_RARE_CODE_END
