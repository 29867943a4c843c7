#pragma once
// The exit action of the exit-time guard: a run that ended without its
// required final call fails, and a successful validator writes its files
// (through the pointer its registration sets).

#include <cstdio>
#include <iostream>

#include "../core/code_generation.h"
#include "../core/finalize_guard.h"
#include "../core/judge.h"
#include "../core/process_state.h"
#include "../options/options.h"
#include "../verdict/delivery.h"

__QUORLAX_RARE_CODE_BEGIN

// g++ drops the optimisation level of the region on a destructor, so the
// work sits in a routine of its own.
inline QuorlaxFinalizeGuard::~QuorlaxFinalizeGuard() { __quorlax_exitAction(); }

inline void QuorlaxFinalizeGuard::__quorlax_exitAction() {
    __quorlax_tearingDown = true;
    bool wasAlive = alive;
    alive = false;
    // A run already ended by a verdict (a usage error during registration, a
    // failed option lookup) has said its last word: a second verdict line
    // would only contradict it.
    if (wasAlive && quitCount == 0) {
        if (quorlaxMode == RunChecker && quitCount == 0) __quorlax_fail("Checker must end with quit or quitf call.");
        if (quorlaxMode == RunValidator && readEofCount == 0 && quitCount == 0)
            __quorlax_fail("Validator must end with readEof call.");
        autoEnsureNoUnusedOpts();
        // An interactor may end by returning from main, and a generator
        // always does: what they wrote must have reached its file.
        if (quorlaxMode == RunInteractor && !__quorlax_closeTestOutput()) __quorlax_fail(__quorlax_testOutputFailure());
        if (quorlaxMode == RunGenerator) {
            std::cout.flush();
            bool lost = std::cout.fail();
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) lost = true;
            if (lost) __quorlax_fail("Can not write to the standard output");
        }
        if (!registered)
            __quorlax_fail(
                "Call register-function in the first line of the main (registerQuorlaxCmd or other similar)");
    }
    if (__quorlax_exitCode == 0) {
        if (__quorlax_validatorExit != nullptr) __quorlax_validatorExit();
        // An ICPC-style input validator says "valid" with its own code.
        if (quorlaxMode == RunValidator && __quorlax_judgeOfRun(__quorlax_judge, RunValidator) == __quorlax_IcpcJudge)
            halt(42);
    }
}

__QUORLAX_RARE_CODE_END
