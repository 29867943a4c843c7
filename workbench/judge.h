// Judging one test: the solution under its limits, then the checker; or the solution
// wired to the interactor, then the checker on the test-output file.
#pragma once

#include <string>

#include "core/verdict_forms.h"
#include "process.h"
#include "testset.h"

namespace workbench {

enum class Verdict { OK, WA, PE, FAIL, TLE, MLE, RE, POINTS, PARTIAL };

// How checkers, interactors and validators are called and report (convention.h).
enum class Convention { Default, Icpc };

const char* verdictName(Verdict v);
bool parseVerdict(const std::string& text, Verdict& v);

struct Settings {
    double timeLimit = 1;
    double wallLimit = 0;  // 0: three times the time limit
    double memoryLimitMb = 256;
    Command solution;
    bool hasChecker = false;
    Command checker;
    bool hasInteractor = false;
    Command interactor;
    Convention convention = Convention::Default;
    std::string outputs;     // folder for what the programs write
    std::string transcript;  // file for the interaction, when wanted
    // The comparison when there is no checker (stress): tokens separated by blanks.
    bool compareTokens = false;

    Limits solutionLimits() const;
    double wall() const { return wallLimit > 0 ? wallLimit : 3 * timeLimit; }
};

struct Result {
    std::string test;
    Verdict verdict = Verdict::FAIL;
    bool hasPoints = false;
    double points = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    long long peakBytes = 0;
    std::string message;
    std::string output;  // the solution's output file, or the test-output file
    // FAIL before the solution ran: the step that failed ("generator", "reference", "validator").
    std::string failedStep;
};

// What a quorlax-style program reported: the verdict its exit code and console line
// give, the points or the partial value, and its message.
struct Report {
    Verdict verdict = Verdict::FAIL;
    bool hasPoints = false;
    double points = 0;
    std::string message;
};
Report readReport(const Outcome& o, const std::string& console, const std::string& who);
// The same against a table of verdict forms; the framework's own table is the default, so
// a verdict the framework learns to write is read here without a copy to keep in step.
Report readReport(const Outcome& o, const std::string& console, const std::string& who,
                  const __quorlax_VerdictForm* forms, size_t formCount);
// The workbench's verdict for a framework verdict code; false for a code it has no name for.
bool verdictOfCode(TResult code, Verdict& verdict);
// What is kept of a program's standard error stream for its report: the first line and the
// last 64 KiB, so that a verdict line after much debug output is still read.
std::string readConsole(const std::string& path);
// The console's last line that is not blank, terminal escapes removed.
std::string lastConsoleLine(const std::string& console);

// The verdict of the solution's own run when it broke a limit or failed; OK when it ran clean.
Verdict classifyRun(const Outcome& o, const Limits& limits, const std::string& errPath, std::string& message);

// Whitespace-separated tokens of two files compared; message says the first difference.
bool sameTokens(const std::string& expectedPath, const std::string& foundPath, std::string& message);

// Who gives an interaction its verdict: the interactor when it rejects or fails (a solution
// cut off often crashes or waits), else the solution when its run broke a limit or crashed,
// else the interactor's accept, judged again by the checker when there is one.
enum class Decider { Interactor, Solution, Checker };
Decider decideInteraction(Verdict interactor, Verdict run, bool hasChecker);

Result judgeTest(const Settings& settings, const Test& test);

}  // namespace workbench
