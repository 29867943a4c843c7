#pragma once
// Interactor mode: the contestant's program talks to us through our standard
// input (ouf) and output; what we want kept goes to the test-output file.

#include <signal.h>

#include <cstdio>
#include <cstring>
#include <ios>
#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../stream/opening.h"
#include "../verdict/delivery.h"
#include "../verdict/quit_family.h"
#include "help.h"
#include "judge_command_line.h"
#include "preconditions.h"

__QUORLAX_RARE_CODE_BEGIN

/// <program> <input-file> <output-file> [<answer-file> [<report-file> [-olvex]]]
/// Positions count every argument: --testset and --group are recorded, not
/// removed.
inline void registerInteraction(int argc, char* argv[]) {
    __quorlax_ensuresPreconditions();
    __quorlax_recogniseJudge(argc, argv, true);
    int judge = __quorlax_judgeOfRun(__quorlax_judge, RunInteractor);
    if (judge != __quorlax_DefaultJudge) {
        QuorlaxFinalizeGuard::registered = true;
        quorlaxMode = RunInteractor;
        if (judge == __quorlax_IcpcJudge) __quorlax_registerIcpcInteractor(argc, argv);
        // Only the ICPC-style form is recognised at run time: the manager is
        // compiled only into a program built for CMS.
        if constexpr (__quorlax_compiledJudge == __quorlax_CmsJudge) __quorlax_registerCmsManager(argc, argv);
        return;
    }
    __quorlax_set_testset_and_group(argc, argv);
    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunInteractor;
    // A solution may exit before it reads a reply: the write then fails,
    // and the next read of its output sees the end, which decides the verdict,
    // the same on every run, instead of a signal that depends on timing.
    signal(SIGPIPE, SIG_IGN);

    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) __quorlax_help();

    if (argc < 3 || argc > 6)
        quit(ResultFail,
             "Program must be run with the following arguments: "
             "<input-file> <output-file> [<answer-file> [<report-file> [<-olvex>]]]"
             "\nUse \"--help\" to get help information");

    if (argc <= 4) {
        resultName = "";
        olvexMode = false;
    } else if (argc == 5) {
        resultName = argv[4];
        olvexMode = false;
    } else {
        if (std::strcmp(argv[5], "-OLVEX") != 0 && std::strcmp(argv[5], "-olvex") != 0)
            quit(ResultFail,
                 "Program must be run with the following arguments: "
                 "<input-file> <output-file> <answer-file> [<report-file> [<-olvex>]]");
        resultName = argv[4];
        olvexMode = true;
    }

    inf.__quorlax_initNamed(argv[1], InputMode);

    __quorlax_testOutputName = argv[2];
    tout.open(argv[2], std::ios_base::out | std::ios_base::trunc);
    if (tout.fail() || !tout.is_open()) quit(ResultFail, __quorlax_testOutputFailure());

    ouf.__quorlax_initHandle(stdin, OutputMode);

    if (argc == 3)
        ans.name = "unopened answer stream";
    else
        ans.__quorlax_initNamed(argv[3], AnswerMode);
}

__QUORLAX_RARE_CODE_END
