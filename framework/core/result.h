#pragma once
// Verdict codes, stream roles and run modes: the vocabulary every room shares.

#include "code_generation.h"

/// A verdict code; see resultExitCode for what reaches the judging host.
typedef int TResult;

const TResult ResultOk = 0;
const TResult ResultWrongAnswer = 1;
const TResult ResultPresentationError = 2;
const TResult ResultFail = 3;
const TResult ResultExtraOutput = 4;
const TResult ResultPoints = 5;
const TResult ResultUnexpectedEof = 8;
/// ResultPartially + n is "partially correct" with n.
const TResult ResultPartially = 16;

/// The role of a stream; it decides who is blamed for a failure on it.
enum TMode { InputMode = 0, OutputMode = 1, AnswerMode = 2 };

/// The mode a registration function puts the process into.
enum RunMode { RunUnknown = 0, RunChecker = 1, RunValidator = 2, RunGenerator = 3, RunInteractor = 4, RunScorer = 5 };

__QUORLAX_RARE_CODE_BEGIN

/// The exit code the judging host sees for a final verdict code.
inline int resultExitCode(TResult r) {
    switch (r) {
        case ResultOk:
            return 0;
        case ResultWrongAnswer:
            return 1;
        case ResultPresentationError:
            return 2;
        case ResultFail:
            return 3;
        case ResultExtraOutput:
            return 4;
        case ResultPoints:
            return 7;
        case ResultUnexpectedEof:
            return 2;
        default:
            return r > 15 ? r - 16 : 3;
    }
}

__QUORLAX_RARE_CODE_END
