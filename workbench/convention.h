// The judges' conventions for checkers, interactors and validators: how each is called
// and where its verdict is read from. quorlax's own convention is the default; the
// ICPC-style one is that of the problem packages of Kattis and DOMjudge.
//
// Usable on their own by anything that runs such programs: build the call, run it with
// its standard input on Call::input (and, for an interactor, the solution on its standard
// streams), then read the report with readReport (judge.h) or readValidatorReport.
#pragma once

#include <string>

#include "judge.h"
#include "process.h"

namespace workbench {

bool parseConvention(const std::string& text, Convention& convention);
const char* conventionName(Convention convention);

struct Call {
    Command command;
    std::string input;     // the file for the standard input; "" for none
    std::string feedback;  // the feedback folder to read after the run; "" in quorlax's convention
};

// A checker judging `output` against `answer`. quorlax's: `C [words] input output answer`;
// ICPC-style: `C input answer feedback/ [words] < output`, with its files in `feedback`.
Call checkerCall(Convention convention, const Command& checker, const std::string& input, const std::string& output,
                 const std::string& answer, const std::string& feedback);

// An interactor, wired to the solution by the caller. quorlax's: `I [words] input testOutput
// [answer]`; ICPC-style: `I input answer feedback/ [words]`, and testOutput is set to
// feedback/testoutput.txt, where such an interactor writes it.
Call interactorCall(Convention convention, const Command& interactor, const std::string& input,
                    const std::string& answer, const std::string& feedback, std::string& testOutput);

// Makes the call's feedback folder, emptied, when it has one. False, with why, on failure.
bool prepareCall(const Call& call, std::string& error);

// What a checker or interactor reported: its exit code, its console (the text of its standard
// error stream) and, ICPC-style, the files of its feedback folder (42 accepted, 43 wrong answer,
// judgemessage.txt the message, score.txt the points, teammessage.txt shown after the message).
Report readCallReport(Convention convention, const Outcome& o, const std::string& console, const Call& call,
                      const std::string& who);

// An input validator's report: OK when it accepted the test (quorlax's: exit 0; ICPC-style:
// 42), WA when it rejected it (3; 43), FAIL when it failed itself; the message is its
// console's last line without the verdict's prefix.
Report readValidatorReport(Convention convention, const Outcome& o, const std::string& console);

// The interactor of a test judged with these settings, its files beside `base`; testOutput
// as for interactorCall. The feedback folder is made.
Call interactorCallFor(const Settings& settings, const Test& test, const std::string& base, std::string& testOutput);
// Its report, its console read from consolePath.
Report interactorReport(const Settings& settings, const Outcome& o, const Call& call, const std::string& consolePath);

}  // namespace workbench
