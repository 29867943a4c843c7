#pragma once
// The current test case of a multi-test file, which every verdict message
// names, and the per-test output file of generators.

#include <cstdio>
#include <string>

#include "../core/code_generation.h"
#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../core/quit.h"
#include "../core/result.h"
#include "../stream/characters.h"
#include "../text/vtos.h"
#include "../verdict/delivery.h"

__QUORLAX_RARE_CODE_BEGIN

/// Makes testCase current. Programs that count from 0 (decided by the first
/// call alone) are shown counting from 1.
inline void setTestCase(int testCase) {
    if (__quorlax_testCaseFirstCall && testCase == 0) __quorlax_testCaseZeroBased = true;
    // Unsigned arithmetic keeps the shift defined even at the int maximum.
    __quorlax_testCase =
        __quorlax_testCaseZeroBased ? static_cast<int>(static_cast<unsigned>(testCase) + 1u) : testCase;
    __quorlax_hasTestCase = true;
    if (quorlaxMode == RunValidator) inf.setTestCase(__quorlax_testCase);
    __quorlax_testCaseFirstCall = false;
}

/// No test case is current any more.
inline void unsetTestCase() {
    __quorlax_hasTestCase = false;
    __quorlax_testCase = -1;
}

/// Sends the standard output to the file named by test in decimal.
inline void startTest(int test) {
    std::string fileName = vtos(test);
    if (std::freopen(fileName.c_str(), "wt", stdout) == nullptr)
        __quorlax_fail("Unable to write file '" + fileName + "'");
}

__QUORLAX_RARE_CODE_END
