#pragma once
// The end of every run.

#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "../core/code_generation.h"
#include "../core/process_state.h"

#ifdef QUORLAX_FUZZ_EXIT
// Defined by the fuzz harness, which runs each input as a whole process and
// must see every end of it, including the one that skips the exit handlers.
void __quorlax_fuzzBeforeExit(int exitCode);
#endif

__QUORLAX_RARE_CODE_BEGIN

/// Ends the process with exitCode through the normal exit, so that the
/// exit-time handlers run. A verdict found by those handlers must not call
/// exit again (that is undefined): it flushes what a normal exit would and
/// ends at once.
[[noreturn]] inline void halt(int exitCode) {
    __quorlax_exitCode = exitCode;
#ifdef QUORLAX_FUZZ_EXIT
    __quorlax_fuzzBeforeExit(exitCode);
#endif
    if (__quorlax_tearingDown) {
        std::cout.flush();
        std::cerr.flush();
        std::clog.flush();
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    std::exit(exitCode);
}

__QUORLAX_RARE_CODE_END
