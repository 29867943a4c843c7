#pragma once
// How each final verdict code shows on the console: its prefix, its colour and
// the code it is delivered as. The one table of the verdict protocol: the
// decision writes verdicts from it, and programs that read a verdict back (the
// workbench) parse with it, so that neither keeps a copy.

#include <cstddef>

#include "result.h"

// Console colours for InStream::textColor.
const unsigned short ConsoleGray = 7;
const unsigned short ConsoleGreen = 10;
const unsigned short ConsoleCyan = 11;
const unsigned short ConsoleRed = 12;
const unsigned short ConsoleYellow = 14;

struct __quorlax_VerdictForm {
    TResult code;
    const char* prefix;
    unsigned short color;
    /// Extra output is delivered as a presentation error in a colour of its own.
    TResult deliveredAs;
};

/// The forms of every final code but the partial ones, which carry their number
/// between __quorlax_partialPrefixOpen and __quorlax_partialPrefixClose.
inline const __quorlax_VerdictForm* __quorlax_verdictForms(size_t& count) {
    static const __quorlax_VerdictForm forms[] = {
        {ResultOk, "ok ", ConsoleGreen, ResultOk},
        {ResultWrongAnswer, "wrong answer ", ConsoleRed, ResultWrongAnswer},
        {ResultPresentationError, "wrong output format ", ConsoleRed, ResultPresentationError},
        {ResultFail, "FAIL ", ConsoleRed, ResultFail},
        {ResultExtraOutput, "wrong output format ", ConsoleCyan, ResultPresentationError},
        {ResultPoints, "points ", ConsoleYellow, ResultPoints},
    };
    count = sizeof forms / sizeof forms[0];
    return forms;
}

const char* const __quorlax_partialPrefixOpen = "partially correct (";
const char* const __quorlax_partialPrefixClose = ") ";
