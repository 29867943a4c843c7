// quorlax run and quorlax interact.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <thread>

#include "args.h"
#include "commands.h"
#include "convention.h"
#include "judge.h"
#include "report.h"
#include "testset.h"

namespace workbench {

namespace {

// Printed to stdout by commandRun for a help request, with exit code 0. The defaults quoted here
// for the time and memory limits are set in readLimits, and the exit codes come from verdictStatus
// and judgeAll, so a change there needs one here.
const char* const kRunHelp =
    "usage: quorlax run --tests T [--checker C | --interactor I] [options] [--] SOLUTION [args...]\n"
    "\n"
    "Runs SOLUTION on every test of T and prints one row per test, in test order.\n"
    "\n"
    "  --tests T            a folder of tests (NAME.in and NAME.ans, or NAME and NAME.a),\n"
    "                       or a script of generator lines ('gen -n 10 > 01', '#' comments)\n"
    "  --checker C          checker, run as 'C input output answer'; C is a command line, split\n"
    "                       as a script line is ('./check --strict')\n"
    "  --interactor I       interactor, run as 'I input test-output [answer]' and wired to the\n"
    "                       solution; with --checker too, the checker reads the test-output file\n"
    "  --convention NAME    default, or icpc: checkers run as 'C input answer feedback/ [words]\n"
    "                       < output' and interactors as 'I input answer feedback/ [words]',\n"
    "                       exit codes 42 and 43, judgemessage.txt, score.txt, teammessage.txt\n"
    "  --reference R        for a script: the solution whose output is each test's answer\n"
    "  --generated DIR      for a script: where the generated tests are kept (default: a\n"
    "                       temporary folder); a test is made again only when its line or its\n"
    "                       generator changed\n"
    "  --time-limit S       CPU seconds per test (default 1)\n"
    "  --wall-limit S       wall-clock seconds per test (default three times the time limit)\n"
    "  --memory-limit MB    peak resident memory of the solution's processes, in MiB (default\n"
    "                       256; 0: none)\n"
    "  --stack-limit MB     stack limit of the solution, in MiB (default: the memory limit)\n"
    "  --user NAME          as root: the user the solutions run as (default nobody)\n"
    "  -j N                 tests run at once (default: the number of cores)\n"
    "  --validator V        validator run on every test before any solution runs; a rejected\n"
    "                       test is FAIL\n"
    "  --expect VERDICTS    OK: exit 1 unless every test got OK; one or more of WA, PE, TLE,\n"
    "                       MLE, RE, POINTS, PARTIAL ('WA,TLE'): exit 1 unless some test got\n"
    "                       one of them and none got FAIL\n"
    "  --json FILE          the results as JSON (docs/workbench.md gives the schema)\n"
    "  --outputs DIR        keep what the programs wrote there (default: removed at the end)\n"
    "\n"
    "Verdicts: OK, WA, PE, FAIL (the checker or the test data is wrong), TLE, MLE, RE,\n"
    "POINTS and PARTIAL with their value. Exit code: 0, or 1 when a test got FAIL or --expect\n"
    "was not met; 2 for misuse.\n";

// The exit rule differs from that of run because commandInteract passes acceptedOnly to judgeAll:
// without --expect, a verdict other than OK gives 1 here, while run gives 1 just for FAIL.
const char* const kInteractHelp =
    "usage: quorlax interact --interactor I --input F [options] [--] SOLUTION [args...]\n"
    "\n"
    "Runs one interaction of SOLUTION with the interactor on the input F and prints its row.\n"
    "\n"
    "  --interactor I       interactor, run as 'I F test-output [A]'\n"
    "  --input F            the test input\n"
    "  --answer A           the answer file given to the interactor (and to the checker)\n"
    "  --checker C          checker run afterwards on the test-output file\n"
    "  --transcript FILE    both directions in order, each line marked '> ' (to the solution)\n"
    "                       or '< ' (from it)\n"
    "  --transcript-format icpc  '<' before the interactor's lines, '>' before the solution's\n"
    "  --time-limit S, --wall-limit S, --memory-limit MB, --stack-limit MB, --user NAME,\n"
    "  --expect VERDICTS, --json FILE, --outputs DIR, --convention NAME  as for quorlax run\n"
    "\n"
    "Exit code: 0 for OK (or a verdict --expect names), 1 otherwise, 2 for misuse.\n";

// The options that run and interact have in common. Each command appends its own before it builds
// Args, so an option added here reaches both of them, and readLimits or judgeAll is the place to
// read it.
std::vector<OptionSpec> limitOptions() {
    std::vector<OptionSpec> specs = {{"--time-limit", true}, {"--wall-limit", true}, {"--memory-limit", true},
                                     {"--expect", true},     {"--json", true},       {"--outputs", true},
                                     {"--checker", true},    {"--convention", true}};
    for (const OptionSpec& o : solutionOptions()) specs.push_back(o);
    return specs;
}

// Fills the settings both commands share. It runs before any program is resolved or test loaded,
// so a bad limit is reported before any work is done.
void readLimits(const Args& args, Settings& s) {
    s.timeLimit = args.positive("--time-limit", 1);
    s.wallLimit = args.seconds("--wall-limit", 0);
    // 0 is the value for an absent option, so an explicit 0 has to be refused here; otherwise it
    // could not be told from no --wall-limit at all.
    if (args.has("--wall-limit") && s.wallLimit <= 0) throw UsageError{"option --wall-limit needs a number above 0"};
    s.memoryLimitMb = args.mebibytes("--memory-limit", 256);
    s.convention = conventionOption(args);
    readSolutionOptions(args, s);
}

// --expect: OK alone (every test OK), or a set of other verdicts (some test gets one of them,
// none gets FAIL).
struct Expectation {
    bool given = false;
    std::vector<Verdict> verdicts;
    // Looking at one element is enough because readExpect drops duplicates and refuses OK next to
    // another verdict.
    bool everyOk() const { return verdicts.size() == 1 && verdicts[0] == Verdict::OK; }
    bool holds(Verdict v) const { return std::find(verdicts.begin(), verdicts.end(), v) != verdicts.end(); }
    // Joins the names for a message: one verdict stands alone, two give "WA or TLE", three give
    // "WA, TLE or RE". The test for i == 0 comes first, so that a single verdict, which is also
    // the last, gets no " or " before it.
    std::string names() const {
        std::string s;
        for (size_t i = 0; i < verdicts.size(); ++i)
            s += std::string(i == 0 ? "" : i + 1 == verdicts.size() ? " or " : ", ") + verdictName(verdicts[i]);
        return s;
    }
};

// Called twice in a run: the command calls it early and drops the value, just to report misuse
// before tests are made, and judgeAll calls it again for the value. It must therefore stay free of
// side effects.
Expectation readExpect(const Args& args) {
    Expectation e;
    if (!args.has("--expect")) return e;
    e.given = true;
    std::string text = args.text("--expect");
    size_t start = 0;
    // For "WA,TLE" the first pass finds the comma at 2, takes "WA" and moves start to 3; the
    // second finds none, takes "TLE" to the end and leaves. After a trailing comma start equals
    // the text's length, where substr gives an empty word and does not throw.
    for (;;) {
        size_t comma = text.find(',', start);
        std::string word = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        Verdict v;
        // FAIL parses as a verdict but cannot be asked for: brokenExpectation counts a FAIL as
        // breaking any expectation.
        if (!parseVerdict(word, v) || v == Verdict::FAIL)
            throw UsageError{
                "--expect takes OK, or verdicts of WA, PE, TLE, MLE, RE, POINTS, PARTIAL joined by ',' "
                "(WA,TLE), not '" +
                text + "'"};
        // Duplicates are dropped, so "OK,OK" still satisfies everyOk and a message does not name a
        // verdict twice.
        if (!e.holds(v)) e.verdicts.push_back(v);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    // The two kinds of expectation are judged by different rules, all tests against some test, so
    // a mix such as "OK,WA" has no meaning here.
    if (e.holds(Verdict::OK) && e.verdicts.size() > 1)
        throw UsageError{"--expect OK means every test gets OK and takes no other verdict, not '" + text + "'"};
    return e;
}

// Why the expectation failed, naming the first tests that broke it; empty when it held.
std::string brokenExpectation(const Expectation& e, const std::vector<Result>& results) {
    // Points into results, which the caller keeps alive and unchanged for the whole call.
    std::vector<const Result*> broke;
    bool anyExpected = false;
    for (const Result& r : results) {
        // What counts as breaking depends on the kind: with OK alone it is any other verdict, with
        // a set it is just FAIL. A test with an unexpected WA under --expect TLE is therefore not
        // listed.
        if (e.everyOk() ? r.verdict != Verdict::OK : r.verdict == Verdict::FAIL) broke.push_back(&r);
        anyExpected |= e.holds(r.verdict);
    }
    std::string which;
    // At most three tests are named, to keep the message on one readable line; with five broken
    // tests the next step adds " and 2 more".
    for (size_t i = 0; i < broke.size() && i < 3; ++i)
        which += std::string(i ? ", " : "") + broke[i]->test + " got " + verdictName(broke[i]->verdict);
    if (broke.size() > 3) which += " and " + std::to_string(broke.size() - 3) + " more";
    // With no results at all, an expected OK holds, since nothing broke it, while a set of other
    // verdicts falls through to "but none did".
    if (e.everyOk()) return broke.empty() ? "" : "expected every test to get OK, but " + which;
    // A FAIL is reported ahead of a missing verdict, even when some test did get an expected one:
    // results with a FAIL do not show that the expectation was met.
    if (!broke.empty()) return "expected some test to get " + e.names() + " and none FAIL, but " + which;
    if (!anyExpected) return "expected some test to get " + e.names() + ", but none did";
    return "";
}

// Gives the folder for what the programs write and tells the caller through temporary who owns it:
// a folder named by --outputs stays, one made here has to be removed by judgeAll.
std::string prepareOutputs(const Args& args, bool& temporary) {
    if (args.has("--outputs")) {
        std::string dir = args.text("--outputs");
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) throw UsageError{"cannot make the folder " + dir + ": " + error.message()};
        // The folder is locked after it is made, since it may not have existed before, and before
        // anything is written into it.
        lockFolder(dir, "--outputs " + dir);
        temporary = false;
        return dir;
    }
    temporary = true;
    return makeTemporaryFolder("outputs");
}

// validator has no meaning while given is false; makeAndValidate tests the flag before it touches
// the command.
struct Validation {
    bool given = false;
    Command validator;
};

// Runs work on the given number of threads, the calling thread being one of them, so 1 starts no
// thread. The work is not divided here: each copy of it takes indexes from a counter it shares
// with the others. All threads are joined on return, so the caller can read the results without a
// lock.
void inParallel(int threads, const std::function<void()>& work) {
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (std::thread& t : pool) t.join();
}

// Every test is made and validated before any solution runs on one. A result with a
// message is the reason its test is not judged.
std::vector<Result> makeAndValidate(const Settings& settings, TestSet& set, const Validation& validation, int threads) {
    // The reference makes its answers under the limits of the solution, so a reference too slow
    // for the limits shows up here.
    Limits referenceLimits = settings.solutionLimits();
    std::vector<Result> unjudged(set.tests.size());
    std::atomic<size_t> next{0};
    inParallel(threads, [&]() {
        // The atomic increment hands an index to one thread alone. Each thread goes one step past
        // the end before it stops, so with 3 tests and 2 threads next ends at 5; it is not a count
        // of tests done.
        for (size_t i; (i = next++) < set.tests.size();) {
            Test& test = set.tests[i];
            Result& r = unjudged[i];
            r.test = test.name;
            r.message = prepareTest(set, test, referenceLimits);
            if (!r.message.empty()) {
                // The failed step is copied from the test to its result, because the result is
                // what judgeEach hands to the table.
                r.failedStep = test.failedStep;
                continue;
            }
            if (!validation.given) continue;
            // A test name may contain '/', so this path needs the subfolders that judgeAll makes
            // before it calls this function.
            std::string console = settings.outputs + "/" + test.name + ".validator";
            Limits limits;
            // A fixed bound for the validator, apart from the limits given for the solution: a
            // short --time-limit must not fail a validator that reads a large test.
            limits.wallSeconds = 60;
            Outcome o = runWithFiles(validation.validator, test.input, "", console, limits);
            Report v = readValidatorReport(settings.convention, o, readConsole(console));
            // WA from the validator means that it turned the test down; another verdict means that
            // it did not do its job, and its own message is then used without the prefix. Both
            // keep the test from being judged.
            if (v.verdict != Verdict::OK) {
                r.failedStep = "validator";
                r.message = (v.verdict == Verdict::WA ? "rejected by the validator: " : "") + v.message;
            }
        }
    });
    return unjudged;
}

// The second pass over the tests. The table is told of the start and the end of every test,
// including those not judged, because it prints rows in test order and a missing finished call
// would hold back all later rows.
void judgeEach(const Settings& settings, const TestSet& set, const std::vector<Result>& unjudged, Table& table,
               int threads) {
    std::atomic<size_t> next{0};
    inParallel(threads, [&]() {
        for (size_t i; (i = next++) < set.tests.size();) {
            table.started(i);
            // A message left by makeAndValidate makes this copy the final result; without one it
            // is replaced by what judgeTest returns.
            Result r = unjudged[i];
            if (r.message.empty()) r = judgeTest(settings, set.tests[i]);
            table.finished(i, r);
        }
    });
}

// One line on what a script's run made, kept and made again.
void printMade(const TestSet& set) {
    int made = 0, failed = 0, remade = 0;
    for (const Test& t : set.tests) {
        // The step comes from the Test, not from its Result. A rejection by the validator is
        // recorded just in the Result, so such a test still counts as made or kept.
        bool makingFailed = t.failedStep == "generator" || t.failedStep == "reference";
        failed += makingFailed ? 1 : 0;
        made += t.madeInput && !makingFailed ? 1 : 0;
        // Counted on its own and not taken from kept: a test whose input was kept but whose answer
        // was made again appears in both numbers.
        remade += t.referenceChanged && !makingFailed ? 1 : 0;
    }
    // Kept is what remains: of 10 tests with 3 made and 2 failed, 5 were kept. This works because
    // a failed test is never counted as made.
    int kept = static_cast<int>(set.tests.size()) - made - failed;
    // The folder is named just when it outlives the run; a temporary one would be of no use to the
    // reader.
    std::string line = set.origin + ": " + std::to_string(made) + (made == 1 ? " test" : " tests") + " made, " +
                       std::to_string(kept) + " kept" + (set.temporary ? "" : " in " + set.folder);
    if (failed) line += ", " + std::to_string(failed) + " failed";
    if (remade)
        line += "; " + std::to_string(remade) + (remade == 1 ? " answer" : " answers") +
                " made again because the reference changed";
    std::printf("%s\n", line.c_str());
}

// 1 for a FAIL, a broken expectation, or (acceptedOnly, nothing expected) a test not OK.
int verdictStatus(const std::string& command, const std::vector<Result>& results, const Expectation& expected,
                  bool acceptedOnly) {
    int status = 0;
    bool anyFail = false, allOk = true;
    for (const Result& r : results) {
        anyFail |= r.verdict == Verdict::FAIL;
        allOk &= r.verdict == Verdict::OK;
    }
    // An expectation replaces the rule that every test be OK, so interact with --expect WA gives 0
    // for a WA. A FAIL gives 1 in either case.
    if (anyFail || (acceptedOnly && !expected.given && !allOk)) status = 1;
    if (expected.given) {
        std::string why = brokenExpectation(expected, results);
        if (!why.empty()) {
            std::fprintf(stderr, "quorlax %s: %s\n", command.c_str(), why.c_str());
            status = 1;
        }
    }
    return status;
}

// The common end of run and interact: prepares the folders, makes, validates and judges the tests,
// prints, and turns the results into an exit code. The solution, checker and interactor must
// already be set in settings; outputs is filled in here, before the first step that writes there.
int judgeAll(const std::string& command, Settings& settings, TestSet& set, int jobs, const Args& args,
             bool acceptedOnly, const Validation& validation) {
    Expectation expected = readExpect(args);
    bool temporaryOutputs = false;
    settings.outputs = prepareOutputs(args, temporaryOutputs);
    for (const Test& t : set.tests)  // a package's tests are named by their folders
        if (t.name.find('/') != std::string::npos)
            std::filesystem::create_directories(settings.outputs + "/" + t.name.substr(0, t.name.rfind('/')));

    // The table gets the names in the order of set.tests, and the index given to started and
    // finished is a place in that same order.
    std::vector<std::string> names;
    for (const Test& t : set.tests) names.push_back(t.name);
    Table table(names, isatty(1) != 0);
    // More threads than tests would have nothing to do. With an empty set the minimum is 0, and
    // the maximum raises it to 1, the calling thread.
    int threads = std::max(1, std::min<int>(jobs, static_cast<int>(set.tests.size())));
    // makeAndValidate is an argument of this call, so it has finished, with its threads joined,
    // before judgeEach starts its own. That order keeps a solution from running beside a generator
    // or validator, which would disturb its timing.
    judgeEach(settings, set, makeAndValidate(settings, set, validation, threads), table, threads);
    if (set.generated) printMade(set);
    table.summary();

    int status = verdictStatus(command, table.results(), expected, acceptedOnly);
    if (args.has("--json")) {
        // Records the wall limit in force and the jobs asked for, which can be more than the
        // threads used: with -j 8 and 3 tests, jobs is 8 and threads is 3.
        JsonRun run{settings.timeLimit, settings.wall(), settings.memoryLimitMb, jobs};
        // A file that cannot be written replaces the status from the verdicts with 2, even when a
        // test got FAIL.
        if (!writeJson(args.text("--json"), table.results(), run)) {
            std::fprintf(stderr, "quorlax %s: cannot write %s\n", command.c_str(), args.text("--json").c_str());
            status = 2;
        }
    }
    // Runs after the JSON is written. An error in removing the folder is ignored, so it does not
    // change the exit code the verdicts gave.
    if (temporaryOutputs) {
        std::error_code ignored;
        std::filesystem::remove_all(settings.outputs, ignored);
        unregisterScratch(settings.outputs);
    }
    releaseTests(set);
    return status;
}

}  // namespace

// Reads and checks the options first and loads the tests last, because loading may involve
// generated tests and misuse should be reported before that.
int commandRun(const std::vector<std::string>& words) {
    std::vector<OptionSpec> specs = limitOptions();
    for (const char* o : {"--tests", "--interactor", "--reference", "--generated", "-j", "--validator"})
        specs.push_back({o, true});
    // The last argument differs from the one in commandStress: here the solution is given as the
    // trailing words, read back through args.command(), while stress takes it from --solution.
    Args args(words, specs, true);
    if (args.help()) {
        std::fputs(kRunHelp, stdout);
        return 0;
    }
    Settings settings;
    readLimits(args, settings);
    // The value is dropped: this call is for its UsageError, which would otherwise come from
    // judgeAll after the tests were loaded.
    readExpect(args);
    if (args.command().empty()) throw UsageError{"no solution given (quorlax run --tests T -- SOLUTION)"};
    if (!args.has("--tests")) throw UsageError{"no tests given (--tests T)"};
    settings.solution = resolveCommand(args.command(), "solution");
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = commandOption(args, "--checker", "checker");
    }
    if (args.has("--interactor")) {
        settings.hasInteractor = true;
        settings.interactor = commandOption(args, "--interactor", "interactor");
    }
    // Either one is enough to give a verdict. With neither, run has nothing to judge by: the plain
    // token comparison is switched on in stress, not here.
    if (!settings.hasChecker && !settings.hasInteractor)
        throw UsageError{"give --checker C, --interactor I or both, to judge the solution's output"};
    int jobs = static_cast<int>(args.count("-j", defaultJobs()));
    std::vector<std::string> reference;
    if (args.has("--reference")) {
        reference = splitCommand(args.text("--reference"), "--reference");
    }
    if (args.has("--generated") && !args.has("--tests")) throw UsageError{"--generated needs --tests"};
    Validation validation;
    if (args.has("--validator")) {
        validation.given = true;
        validation.validator = commandOption(args, "--validator", "validator");
    }
    // Whether there is a checker is passed on to the loading of the tests, so --checker must have
    // been read by now.
    TestSet set = loadTests(args.text("--tests"), args.text("--generated"), reference, settings.hasChecker);
    // With acceptedOnly false, wrong solutions do not affect the exit code unless --expect is
    // given: a run full of WA still ends with 0.
    return judgeAll("run", settings, set, jobs, args, false, validation);
}

// Builds a set of one test by hand and gives it to the same judgeAll as run, so printing, JSON and
// --expect work alike. The files are checked here, as no test loading does it for them.
int commandInteract(const std::vector<std::string>& words) {
    std::vector<OptionSpec> specs = limitOptions();
    for (const char* o : {"--interactor", "--input", "--answer", "--transcript", "--transcript-format"})
        specs.push_back({o, true});
    Args args(words, specs, true);
    if (args.help()) {
        std::fputs(kInteractHelp, stdout);
        return 0;
    }
    Settings settings;
    readLimits(args, settings);
    readExpect(args);
    if (args.command().empty()) throw UsageError{"no solution given (quorlax interact ... -- SOLUTION)"};
    if (!args.has("--interactor")) throw UsageError{"no interactor given (--interactor I)"};
    if (!args.has("--input")) throw UsageError{"no input given (--input F)"};
    settings.solution = resolveCommand(args.command(), "solution");
    settings.hasInteractor = true;
    settings.interactor = commandOption(args, "--interactor", "interactor");
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = commandOption(args, "--checker", "checker");
    }
    Test test;
    test.input = args.text("--input");
    // Checked before anything runs, so that a mistyped path is reported as misuse and not as a
    // failure of the interactor.
    if (::access(test.input.c_str(), R_OK) != 0) throw UsageError{"cannot read the input " + test.input};
    test.answer = args.text("--answer");
    if (!test.answer.empty() && ::access(test.answer.c_str(), R_OK) != 0)
        throw UsageError{"cannot read the answer " + test.answer};
    // The interactor can do without an answer file, but the checker is given one as an argument,
    // so the two options go together.
    if (settings.hasChecker && test.answer.empty()) throw UsageError{"--checker needs --answer A"};
    // The name is the last part of the path: "data/01.in" gives "01.in". Without a '/' in it, the
    // files of the test land directly in the outputs folder.
    size_t slash = test.input.rfind('/');
    test.name = slash == std::string::npos ? test.input : test.input.substr(slash + 1);
    settings.transcript = args.text("--transcript");
    std::string format = args.text("--transcript-format", "default");
    if (format == "icpc")
        settings.transcriptFormat = TranscriptFormat::Icpc;
    else if (format != "default")
        throw UsageError{"option --transcript-format takes default or icpc, not '" + format + "'"};
    if (args.has("--transcript-format") && settings.transcript.empty())
        throw UsageError{"--transcript-format needs --transcript FILE"};
    // Writing an empty file first shows before the interaction that the path can be written.
    if (!settings.transcript.empty() && !writeFile(settings.transcript, ""))
        throw UsageError{"cannot write the transcript " + settings.transcript};
    TestSet set;
    set.tests.push_back(test);
    set.origin = test.input;
    // One job, no validator, and acceptedOnly set, so the exit code tells whether the solution was
    // accepted.
    return judgeAll("interact", settings, set, 1, args, true, Validation{});
}

}  // namespace workbench
