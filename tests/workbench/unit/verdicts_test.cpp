// What a checker's or interactor's exit code and console line mean, and who decides an
// interaction's verdict.
#include <gtest/gtest.h>

#include <string>

#include "judge.h"

namespace {

using workbench::decideInteraction;
using workbench::Decider;
using workbench::Outcome;
using workbench::readReport;
using workbench::Verdict;

// An outcome that started and ended by itself, the only kind whose exit code and console line are
// weighed together; the crash tests start from it and clear exited.
Outcome exitedWith(int code) {
    Outcome o;
    o.started = true;
    o.exited = true;
    o.code = code;
    return o;
}

// The exit code and the last console line are read together. Code 1 with "partially correct (1)"
// is PARTIAL with 1 point, not WA, so the prefix can refine the code. Colour sequences are dropped
// before the prefix is matched, and earlier lines are ignored. An empty console still leaves code
// 0 as OK, while code 7 without a number after "points" and code 5 without a known prefix are both
// FAIL, with the line quoted in the message.
TEST(CheckerReport, ExitCodeAndPrefix) {
    struct Case {
        int code;
        std::string console;
        Verdict verdict;
        bool hasPoints;
        double points;
        std::string message;
    } cases[] = {
        {0, "ok 3 tokens\n", Verdict::OK, false, 0, "3 tokens"},
        {1, "wrong answer expected 3, found 4\n", Verdict::WA, false, 0, "expected 3, found 4"},
        {2, "wrong output format Unexpected end of file\n", Verdict::PE, false, 0, "Unexpected end of file"},
        {3, "FAIL Answer is broken (ans)\n", Verdict::FAIL, false, 0, "Answer is broken (ans)"},
        {7, "points 2.5 half\n", Verdict::POINTS, true, 2.5, "half"},
        {7, "points 0.25\n", Verdict::POINTS, true, 0.25, ""},
        {5, "partially correct (5) most\n", Verdict::PARTIAL, true, 5, "most"},
        {1, "partially correct (1) one\n", Verdict::PARTIAL, true, 1, "one"},
        {0, "\x1b[1;32mok \x1b[0mcoloured\x1b[0m\n", Verdict::OK, false, 0, "coloured"},
        {1, "a warning first\nwrong answer last line\n", Verdict::WA, false, 0, "last line"},
        {0, "", Verdict::OK, false, 0, ""},
        {7, "points many\n", Verdict::FAIL, false, 0, "checker gave points but no value: points many"},
        {5, "five\n", Verdict::FAIL, false, 0, "checker ended with exit code 5, which is no verdict: five"},
        {3, "", Verdict::FAIL, false, 0, "checker failed with exit code 3"},
    };
    for (const Case& c : cases) {
        // Names the console line in a failure, since the cases share one set of expectations.
        SCOPED_TRACE(c.console);
        workbench::Report r = readReport(exitedWith(c.code), c.console, "checker");
        EXPECT_EQ(r.verdict, c.verdict);
        EXPECT_EQ(r.hasPoints, c.hasPoints);
        EXPECT_EQ(r.points, c.points);
        EXPECT_EQ(r.message, c.message);
    }
}

// The workbench keeps no copy of the verdict protocol: every form in the framework's table
// is read back as the framework writes it, so a verdict added there fails here until the
// workbench has a name for it.
TEST(CheckerReport, ReadsEveryFormOfTheFrameworksTable) {
    size_t count = 0;
    // The call sets count through its reference; a table of no entries would let the loop pass
    // without checking anything, so it is ruled out first.
    const __quorlax_VerdictForm* forms = __quorlax_verdictForms(count);
    ASSERT_GT(count, 0u);
    for (size_t i = 0; i < count; ++i) {
        const __quorlax_VerdictForm& form = forms[i];
        SCOPED_TRACE(form.prefix);
        Verdict expected;
        // This is where a form without a workbench verdict stops the test. ASSERT also keeps
        // expected from being compared while unset.
        ASSERT_TRUE(workbench::verdictOfCode(form.deliveredAs, expected));
        bool points = form.deliveredAs == ResultPoints;
        // The points form needs a value between its prefix and the message, so "5 " is put in
        // there; the message read back must not contain it.
        std::string console = std::string(form.prefix) + (points ? "5 " : "") + "as written\n";
        // The exit code comes from deliveredAs, the result the form is handed over as, and the
        // expected verdict is derived from the same field.
        workbench::Report r = readReport(exitedWith(resultExitCode(form.deliveredAs)), console, "checker");
        EXPECT_EQ(r.verdict, expected);
        EXPECT_EQ(r.message, "as written");
        EXPECT_EQ(r.hasPoints, points);
    }
}

TEST(CheckerReport, ReadsTheTableItIsGiven) {
    // The prefixes differ from the usual ones, so a reader that fell back on built-in prefixes
    // would leave "accepted " in the message and fail.
    const __quorlax_VerdictForm forms[] = {{ResultOk, "accepted ", ConsoleGreen, ResultOk},
                                           {ResultWrongAnswer, "rejected ", ConsoleRed, ResultWrongAnswer}};
    workbench::Report ok = readReport(exitedWith(0), "accepted all 3\n", "checker", forms, 2);
    EXPECT_EQ(ok.verdict, Verdict::OK);
    EXPECT_EQ(ok.message, "all 3");
    workbench::Report wa = readReport(exitedWith(1), "rejected token 2\n", "checker", forms, 2);
    EXPECT_EQ(wa.verdict, Verdict::WA);
    EXPECT_EQ(wa.message, "token 2");
    // A code the table does not hold is no verdict, whatever the line says.
    EXPECT_EQ(readReport(exitedWith(2), "wrong output format x\n", "checker", forms, 2).verdict, Verdict::FAIL);
}

TEST(CheckerReport, CrashOrHangIsAFail) {
    // Code 0 and an "ok" line are set on purpose: the signal must outweigh both.
    Outcome killed = exitedWith(0);
    killed.exited = false;
    killed.signal = 11;
    EXPECT_EQ(readReport(killed, "ok fine\n", "checker").message, "checker killed by signal 11 (SIGSEGV)");
    Outcome stopped = exitedWith(0);
    stopped.exited = false;
    stopped.signal = 9;
    // A program stopped for running too long carries a signal too, and here is the interactor, to
    // show the rule is not the checker's alone.
    stopped.wallKilled = true;
    EXPECT_EQ(readReport(stopped, "", "interactor").verdict, Verdict::FAIL);
    // Nothing but the start error is set, so the message must come from it, after the name of the
    // program.
    Outcome never;
    never.startError = "cannot run x: Permission denied";
    EXPECT_EQ(readReport(never, "", "checker").message, "checker: cannot run x: Permission denied");
}

// The interactor's failure first; its rejection when it ended first (a solution cut off
// by it often crashes or waits); then the solution's own limit or crash; then the
// interactor's verdict, an accept judged again by the checker.
TEST(InteractionVerdict, WhoEndedFirst) {
    // The rows come in pairs that change one thing. WA against RE goes to the interactor if it
    // ended first, and PE against RE goes to the solution if it did not. Ending first helps only a
    // rejection: OK against RE is the solution's even with interactorFirst true. With a clean run,
    // only OK is passed to a checker; POINTS and WA stay with the interactor although hasChecker
    // is true.
    struct Case {
        Verdict interactor, run;
        bool interactorFirst, hasChecker;
        Decider decider;
    } cases[] = {
        {Verdict::FAIL, Verdict::OK, false, false, Decider::Interactor},
        {Verdict::FAIL, Verdict::TLE, false, true, Decider::Interactor},
        {Verdict::WA, Verdict::RE, true, false, Decider::Interactor},
        {Verdict::PE, Verdict::TLE, true, false, Decider::Interactor},
        {Verdict::PE, Verdict::RE, false, false, Decider::Solution},
        {Verdict::PE, Verdict::TLE, false, false, Decider::Solution},
        {Verdict::WA, Verdict::MLE, false, true, Decider::Solution},
        {Verdict::WA, Verdict::OK, false, false, Decider::Interactor},
        {Verdict::WA, Verdict::OK, false, true, Decider::Interactor},
        {Verdict::OK, Verdict::RE, true, false, Decider::Solution},
        {Verdict::OK, Verdict::TLE, false, true, Decider::Solution},
        {Verdict::POINTS, Verdict::MLE, true, false, Decider::Solution},
        {Verdict::OK, Verdict::OK, true, true, Decider::Checker},
        {Verdict::OK, Verdict::OK, false, false, Decider::Interactor},
        {Verdict::POINTS, Verdict::OK, false, true, Decider::Interactor},
    };
    for (const Case& c : cases) {
        // The columns are bare values, so the trace spells out which pair and order failed.
        SCOPED_TRACE(std::string(workbench::verdictName(c.interactor)) + " " + workbench::verdictName(c.run) +
                     (c.interactorFirst ? ", interactor first" : ", solution first"));
        EXPECT_EQ(decideInteraction(c.interactor, c.run, c.interactorFirst, c.hasChecker), c.decider);
    }
}

}  // namespace
