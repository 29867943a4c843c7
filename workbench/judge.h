// Judging one test: the solution under its limits, then the checker; or the solution
// wired to the interactor, then the checker on the test-output file.
#pragma once

#include <string>
#include <vector>

#include "args.h"
#include "core/verdict_forms.h"
#include "process.h"
#include "relay.h"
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
    double stackLimitMb = 0;  // 0: the memory limit
    int uid = -1, gid = -1;   // the user the solution runs as; -1: the workbench's own
    Command solution;
    bool hasChecker = false;
    Command checker;
    bool hasInteractor = false;
    Command interactor;
    Convention convention = Convention::Default;
    std::string outputs;     // folder for what the programs write
    std::string transcript;  // file for the interaction, when wanted
    TranscriptFormat transcriptFormat = TranscriptFormat::Marked;
    int transcriptPass = 1;  // 2 and later: appended to the transcript of the passes before
    // The comparison when there is no checker (stress): tokens separated by blanks.
    bool compareTokens = false;

    Limits solutionLimits() const;
    double wall() const { return wallLimit > 0 ? wallLimit : 3 * timeLimit; }
};

// The options of every command that runs solutions, beside the time and memory limits:
// --stack-limit MB and --user NAME (as root, the user the solutions run as; nobody by default).
std::vector<OptionSpec> solutionOptions();
void readSolutionOptions(const Args& args, Settings& settings);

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

// Who gives an interaction its verdict: the interactor when it failed; the interactor when
// it rejected and ended before the solution did; else the solution when its run broke a
// limit or crashed; else the interactor, its accept judged again by the checker when there
// is one.
enum class Decider { Interactor, Solution, Checker };
Decider decideInteraction(Verdict interactor, Verdict run, bool interactorEndedFirst, bool hasChecker);

// Judges the solution of settings on one test and returns its row. The test needs an
// input; an answer when there is a checker. What the programs write goes to
// settings.outputs as NAME.out, NAME.err, NAME.check, NAME.tout and NAME.interactor.
// Thread-safe: tests may be judged in parallel with one Settings. A FAIL is the test
// data's, the checker's, the interactor's or the workbench's own failure (a file of the
// test changed by the run, no room left for the outputs, no process to be had), never
// the solution's.
Result judgeTest(const Settings& settings, const Test& test);

}  // namespace workbench
