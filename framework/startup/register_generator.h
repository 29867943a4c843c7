#pragma once
// Generator registration: the run mode, the seed of rnd as a hash of the
// command line (so the same command line always gives the same test), the
// options, and the traps that keep the standard library's generator out.

#include <cstdio>
#include <cstdlib>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../core/random.h"
#include "../options/options.h"
#include "../verdict/delivery.h"
#include "preconditions.h"

__QUORLAX_RARE_CODE_BEGIN

/// The seed of rnd for a command line: every byte of argv[1..argc-1] in
/// order, each argument closed by a constant, so that "ab c" and "abc" differ.
/// The program name takes no part: renaming a generator keeps its tests.
inline unsigned long long __quorlax_commandLineSeed(int argc, char* argv[]) {
    unsigned long long s = 3905348978240129619ULL;
    for (int i = 1; i < argc; ++i) {
        for (const char* c = argv[i]; *c != '\0'; ++c) {
            // A byte of 0x80 or more is taken as a negative int, then as unsigned.
            unsigned long long v = static_cast<unsigned int>(static_cast<int>(static_cast<signed char>(*c)));
            s = s * random_t::multiplier + v + random_t::addend;
        }
        s += 0x88A12C38ULL;
    }
    return s & random_t::mask;
}

/// Registers the process as a generator of the given random generator version (0 or 1).
inline void registerGen(int argc, char* argv[], int randomGeneratorVersion) {
    if (static_cast<unsigned int>(randomGeneratorVersion) > 1)
        quitf(ResultFail, "Random generator version is expected to be 0 or 1.");
    random_t::version = randomGeneratorVersion;
    __quorlax_ensuresPreconditions();
    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunGenerator;
    rnd.seed = __quorlax_commandLineSeed(argc, argv);
    prepareOpts(argc, argv);
}

/// The older form: warns, then registers as version 0.
inline void registerGen(int argc, char* argv[]) {
    std::fputs(
        "Use registerGen(argc, argv, 0) or registerGen(argc, argv, 1). The third parameter stands for the random "
        "generator version. Write new generators with version 1.\n\n",
        stderr);
    registerGen(argc, argv, 0);
}

// The standard generator's two functions, defined once more with the C names
// and the noexcept that <stdlib.h> declares them with, so that every call in
// the program, from any source file, lands here and ends the run. Weak, so
// that each source file including the framework may emit them and the link
// keeps one; not inline, so that they are emitted even where nothing here
// calls them.
extern "C" __attribute__((weak)) int rand() noexcept { quitf(ResultFail, "Don't use rand(), use rnd.next() instead"); }

extern "C" __attribute__((weak)) void srand(unsigned int seed) noexcept {
    quitf(ResultFail,
          "Don't use srand(), you should use 'registerGen(argc, argv, 1);' to initialize generator seed by hash code "
          "of the command line params. The third parameter is randomGeneratorVersion (currently the latest is 1) "
          "[ignored seed=%u].",
          seed);
}

__QUORLAX_RARE_CODE_END
