#pragma once
// The judge conventions: how a judging host calls the program and reads its
// verdict. One is chosen at compile time with QUORLAX_JUDGE (icpc, cms or
// ejudge); without it the ICPC-style form is recognised from the command line
// and everything else is the default convention.

#include "result.h"

/// The convention a run speaks.
enum __quorlax_Judge {
    __quorlax_DefaultJudge = 0,
    __quorlax_IcpcJudge = 1,
    __quorlax_CmsJudge = 2,
    __quorlax_EjudgeJudge = 3
};

// The macro's value is a bare word; pasting it onto a prefix turns the known
// words into numbers, and every other word into an undefined name, which #if
// reads as 0.
#define __QUORLAX_JUDGE_PASTE(a, b) a##b
#define __QUORLAX_JUDGE_NUMBER(word) __QUORLAX_JUDGE_PASTE(__QUORLAX_JUDGE_WORD_, word)
#define __QUORLAX_JUDGE_WORD_icpc 1
#define __QUORLAX_JUDGE_WORD_cms 2
#define __QUORLAX_JUDGE_WORD_ejudge 3

#ifdef QUORLAX_JUDGE
#if __QUORLAX_JUDGE_NUMBER(QUORLAX_JUDGE) == 1
#define __QUORLAX_COMPILED_JUDGE __quorlax_IcpcJudge
#elif __QUORLAX_JUDGE_NUMBER(QUORLAX_JUDGE) == 2
#define __QUORLAX_COMPILED_JUDGE __quorlax_CmsJudge
#elif __QUORLAX_JUDGE_NUMBER(QUORLAX_JUDGE) == 3
#define __QUORLAX_COMPILED_JUDGE __quorlax_EjudgeJudge
#else
#error "QUORLAX_JUDGE must be one of icpc, cms, ejudge"
#endif
#else
#define __QUORLAX_COMPILED_JUDGE __quorlax_DefaultJudge
#endif

/// The convention chosen at compile time; the default one when none was.
const __quorlax_Judge __quorlax_compiledJudge = __QUORLAX_COMPILED_JUDGE;

__QUORLAX_RARE_CODE_BEGIN

/// How messages name a convention.
inline const char* __quorlax_judgeName(int judge) {
    switch (judge) {
        case __quorlax_IcpcJudge:
            return "ICPC-style";
        case __quorlax_CmsJudge:
            return "CMS";
        case __quorlax_EjudgeJudge:
            return "ejudge";
        default:
            return "default";
    }
}

/// The convention a kind of program speaks: each judge defines only some
/// kinds, and the others keep the default convention.
inline int __quorlax_judgeOfRun(int judge, int runMode) {
    switch (judge) {
        case __quorlax_IcpcJudge:
            return runMode == RunChecker || runMode == RunInteractor || runMode == RunValidator
                       ? judge
                       : __quorlax_DefaultJudge;
        case __quorlax_CmsJudge:
            return runMode == RunChecker || runMode == RunInteractor ? judge : __quorlax_DefaultJudge;
        case __quorlax_EjudgeJudge:
            return runMode == RunChecker ? judge : __quorlax_DefaultJudge;
        default:
            return __quorlax_DefaultJudge;
    }
}

/// The exit code of a judge error in a convention.
inline int __quorlax_judgeErrorExitCode(int judge) {
    return judge == __quorlax_IcpcJudge || judge == __quorlax_CmsJudge ? 1 : judge == __quorlax_EjudgeJudge ? 6 : 3;
}

__QUORLAX_RARE_CODE_END
