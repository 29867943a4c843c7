#pragma once
// The help text of checkers and interactors, and the program's name in it.

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../text/format.h"
#include "../verdict/delivery.h"
#include "release_notes.h"
#include "version.h"

__QUORLAX_RARE_CODE_BEGIN

/// Prints the help to the standard error stream and ends the process with 3.
[[noreturn]] inline void __quorlax_help() {
    InStream::textColor(ConsoleCyan);
    std::fprintf(stderr, "quorlax %s, the framework for judging programs\n", QUORLAX_VERSION);
    std::fprintf(stderr, "Checker name: \"%s\"\n", checkerName.c_str());
    InStream::textColor(ConsoleGray);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr, "Latest features: \n");
    for (const char* feature : latestFeatures) std::fprintf(stderr, "*) %s\n", feature);
    std::fprintf(stderr, "\n");
    std::fprintf(stderr, "Program must be run with the following arguments: \n");
    std::fprintf(stderr,
                 "    [--testset testset] [--group group] <input-file> <output-file> <answer-file> "
                 "[<report-file> [<-olvex>]]\n\n");
    int code = __quorlax_judgeErrorExitCode(__quorlax_judgeOfRun(__quorlax_judge, quorlaxMode));
    __quorlax_exitCode = code;
    std::exit(code);
}

/// Names the program in the help text (printf-style).
inline void setName(const char* fmt, ...) __QUORLAX_PRINTF(1, 2);
inline void setName(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    checkerName = __quorlax_vformat(fmt, ap);
    va_end(ap);
}

__QUORLAX_RARE_CODE_END
