#pragma once
// What every registration function does first: the NaN self-test, and the
// test-set and group options shared by several command lines.

#include <cstring>
#include <string>

#include "../core/code_generation.h"
#include "../core/process_state.h"
#include "../numbers/nan.h"
#include "../verdict/delivery.h"

__QUORLAX_RARE_CODE_BEGIN

inline void __quorlax_ensuresPreconditions() {
    if (!__quorlax_isNaN(__quorlax_doubleFromBits(0x7FF8000000000000ULL)) ||
        !__quorlax_isNaN(__quorlax_doubleFromBits(0xFFF8000000000000ULL)))
        quit(ResultFail, "Function __quorlax_isNaN is not working correctly: possible reason is '-ffast-math'");
}

inline void __quorlax_set_testset_and_group(int argc, char* argv[]) {
    for (int i = 1; i < argc;) {
        if (std::strcmp(argv[i], "--testset") == 0) {
            if (i + 1 >= argc || argv[i + 1][0] == '\0')
                quit(ResultFail, "Expected non-empty testset after --testset command line parameter");
            __quorlax_testset = argv[i + 1];
            i += 2;
        } else if (std::strcmp(argv[i], "--group") == 0) {
            if (i + 1 >= argc) quit(ResultFail, "Expected group after --group command line parameter");
            __quorlax_group = argv[i + 1];
            i += 2;
        } else {
            ++i;
        }
    }
}

/// The test set of the command line, empty when none was given.
inline std::string getTestset() { return __quorlax_testset; }

/// The group of the command line, empty when none was given.
inline std::string getGroup() { return __quorlax_group; }

__QUORLAX_RARE_CODE_END
