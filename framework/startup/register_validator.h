/*
 * Turns the process into a validator that reads its test from the standard input through inf under
 * strict rules. The overload without arguments does the setup: it sets the run mode, installs the
 * hooks for the exit action and for bounds hits, then attaches inf. The overload with arguments
 * runs that setup first, so the mode and inf are in place before a bad option can end the run, and
 * then copies option values into the shared validator object.
 */
#pragma once
// Validator registration: inf on the standard input under strict rules, and
// the command line that names the validator's report files.

#include <cstdio>
#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/finalize_guard.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../numbers/integer.h"
#include "../stream/opening.h"
#include "../validator/bounds_and_features.h"
#include "../validator/report_files.h"
#include "../verdict/delivery.h"
#include "judge_command_line.h"
#include "preconditions.h"

__QUORLAX_RARE_CODE_BEGIN

/// Registers a validator without a command line.
inline void registerValidation() {
    __quorlax_ensuresPreconditions();
    QuorlaxFinalizeGuard::registered = true;
    quorlaxMode = RunValidator;
    // Only the function is stored here, so the option values filled in later can still reach it.
    __quorlax_validatorExit = __quorlax_writeValidatorFiles;
    __quorlax_useStrictHandleReads();
    __quorlax_boundsHitRecord = __quorlax_recordBoundsHit;
    inf.__quorlax_initHandle(stdin, InputMode);
    inf.strict = true;
}

/// Registers a validator and reads its options; other arguments are ignored.
inline void registerValidation(int argc, char* argv[]) {
    registerValidation();
    __quorlax_set_testset_and_group(argc, argv);
    validator.registeredWithArgs = true;
    QuorlaxFinalizeGuard::registered = true;

    const int maxTestCase = 1073741822;
    for (int i = 1; i < argc; ++i) {
        const char* option = argv[i];
        // Stays null only for --testCase, whose value is a number; any other unknown argument is
        // skipped alone, without its neighbour.
        std::string* target = nullptr;
        if (!std::strcmp(option, "--testset"))
            target = &validator._testset;
        else if (!std::strcmp(option, "--group"))
            target = &validator._group;
        else if (!std::strcmp(option, "--testOverviewLogFileName"))
            target = &validator.testOverviewLogFileName;
        else if (!std::strcmp(option, "--testMarkupFileName"))
            target = &validator.testMarkupFileName;
        else if (!std::strcmp(option, "--testCaseFileName"))
            target = &validator.testCaseFileName;
        else if (std::strcmp(option, "--testCase"))
            continue;

        // An empty value is refused for --testset but stored for --group and the file names.
        bool testsetWithoutValue = target == &validator._testset && i + 1 < argc && argv[i + 1][0] == '\0';
        if (i + 1 >= argc || testsetWithoutValue)
            quit(ResultFail,
                 "Validator must be run with the following arguments: [--testset testset] [--group group] "
                 "[--testOverviewLogFileName fileName] [--testMarkupFileName fileName] [--testCase testCase] "
                 "[--testCaseFileName fileName]");
        // The value is consumed whatever it looks like: "--group --testCase" makes the group
        // "--testCase". A repeated option keeps its last value.
        const char* value = argv[++i];
        if (target != nullptr) {
            *target = value;
            continue;
        }
        // The range is checked in long long before narrowing, so 3000000000 is rejected instead of
        // being cut down to some int.
        long long testCase = stringToLongLong(inf, value);
        if (testCase < 1 || testCase > maxTestCase) {
            std::string message = "Argument testCase should be between 1 and ";
            __quorlax_appendSigned(message, maxTestCase + 1);
            message += ", but ";
            __quorlax_appendSigned(message, testCase);
            message += " found";
            quit(ResultFail, message);
        }
        validator.testCase = static_cast<int>(testCase);
    }
    // A validator speaks a judge's convention only when built for it.
    if constexpr (__quorlax_compiledJudge == __quorlax_IcpcJudge) __quorlax_registerIcpcValidator(argc, argv);
}

__QUORLAX_RARE_CODE_END
