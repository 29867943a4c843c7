#pragma once
// Registration of a checker and its command line.

#include <cstdarg>
#include <cstring>
#include <string>
#include <vector>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../stream/opening.h"
#include "../verdict/delivery.h"
#include "help.h"
#include "judge_command_line.h"
#include "preconditions.h"

__QUORLAX_RARE_CODE_BEGIN

/// Registers the checker: options, result file, and the three judged files.
inline void registerQuorlaxCmd(int argc, char* argv[]) {
    __quorlax_ensuresPreconditions();
    __quorlax_recogniseJudge(argc, argv, false);
    if (__quorlax_judge != __quorlax_DefaultJudge) {
        QuorlaxFinalizeGuard::registered = true;
        quorlaxMode = RunChecker;
        checker.initialized = true;
        if (__quorlax_judge == __quorlax_IcpcJudge) __quorlax_registerIcpcChecker(argc, argv);
        // Only the ICPC-style form is recognised at run time: the others are
        // compiled only into a program built for them.
        if constexpr (__quorlax_compiledJudge == __quorlax_CmsJudge) __quorlax_registerCmsChecker(argc, argv);
        if constexpr (__quorlax_compiledJudge == __quorlax_EjudgeJudge) __quorlax_registerEjudgeChecker(argc, argv);
        return;
    }
    __quorlax_set_testset_and_group(argc, argv);

    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunChecker;

    // The argument list without the options; only its first six entries
    // matter, the rest is only counted.
    const char* args[6] = {""};
    size_t k = 1;
    checker.initialized = true;
    for (int i = 1; i < argc;) {
        if (std::strcmp(argv[i], "--testset") == 0) {
            checker.testset = argv[i + 1];
            i += 2;
        } else if (std::strcmp(argv[i], "--group") == 0) {
            checker.group = argv[i + 1];
            i += 2;
        } else {
            if (k < 6) args[k] = argv[i];
            ++k;
            ++i;
        }
    }

    if (k >= 2 && std::strcmp(args[1], "--help") == 0) __quorlax_help();

    if (k < 4 || k > 6)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "[--testset testset] [--group group] <input-file> <output-file> <answer-file> [<report-file> "
             "[<-olvex>]]\nUse \"--help\" to get help information");

    if (k == 4) {
        resultName = "";
        olvexMode = false;
    } else if (k == 5) {
        resultName = args[4];
        olvexMode = false;
    } else if (std::strcmp(args[5], "-OLVEX") == 0 || std::strcmp(args[5], "-olvex") == 0) {
        resultName = args[4];
        olvexMode = true;
    } else {
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <output-file> <answer-file> [<report-file> [<-olvex>]]");
    }

    // A checker must end: a FIFO named here with no writer waits this long,
    // then ends the run. Interactors' FIFOs wait for a contestant that starts late.
    __quorlax_fifoWriterWaitSeconds = 5;
    inf.__quorlax_initNamed(args[1], InputMode);
    ouf.__quorlax_initNamed(args[2], OutputMode);
    ouf.skipBom();
    ans.__quorlax_initNamed(args[3], AnswerMode);
    __quorlax_fifoWriterWaitSeconds = 0;
}

/// The older form: argc file names follow as NUL-terminated texts.
inline void registerQuorlax(int argc, ...) {
    // Here argc counts only the names, not the program: three names give a four-slot array and a
    // call with argc 4.
    if (argc < 3 || argc > 5)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <output-file> <answer-file> [<report-file> [<-olvex>]]");
    std::vector<char*> argv(static_cast<size_t>(argc) + 1);
    static char emptyName[] = "";
    argv[0] = emptyName;
    va_list ap;
    va_start(ap, argc);
    for (int i = 1; i <= argc; ++i) argv[static_cast<size_t>(i)] = va_arg(ap, char*);
    va_end(ap);
    registerQuorlaxCmd(argc + 1, argv.data());
}

__QUORLAX_RARE_CODE_END
