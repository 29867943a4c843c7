// quorlax run and quorlax interact.
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "args.h"
#include "commands.h"
#include "judge.h"
#include "report.h"
#include "testset.h"

namespace workbench {

namespace {

const char* const kRunHelp =
    "usage: quorlax run --tests T [--checker C | --interactor I] [options] [--] SOLUTION [args...]\n"
    "\n"
    "Runs SOLUTION on every test of T and prints one row per test, in test order.\n"
    "\n"
    "  --tests T            a folder of tests (NAME.in and NAME.ans, or NAME and NAME.a),\n"
    "                       or a script of generator lines ('gen -n 10 > 01', '#' comments)\n"
    "  --checker C          checker, run as 'C input output answer'\n"
    "  --interactor I       interactor, run as 'I input test-output [answer]' and wired to the\n"
    "                       solution; with --checker too, the checker reads the test-output file\n"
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
    "  --expect VERDICT     OK: exit 1 unless every test got OK; WA, PE, TLE, MLE or RE: exit 1\n"
    "                       unless some test got it and none got FAIL\n"
    "  --json FILE          the results as JSON (docs/workbench.md gives the schema)\n"
    "  --outputs DIR        keep what the programs wrote there (default: removed at the end)\n"
    "\n"
    "Verdicts: OK, WA, PE, FAIL (the checker or the test data is wrong), TLE, MLE, RE,\n"
    "POINTS and PARTIAL with their value. Exit code: 0, or 1 when a test got FAIL or --expect\n"
    "was not met; 2 for misuse.\n";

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
    "  --expect VERDICT, --json FILE, --outputs DIR  as for quorlax run\n"
    "\n"
    "Exit code: 0 for OK (or the verdict --expect names), 1 otherwise, 2 for misuse.\n";

std::vector<OptionSpec> limitOptions() {
    std::vector<OptionSpec> specs = {{"--time-limit", true}, {"--wall-limit", true}, {"--memory-limit", true},
                                     {"--expect", true},     {"--json", true},       {"--outputs", true},
                                     {"--checker", true}};
    for (const OptionSpec& o : solutionOptions()) specs.push_back(o);
    return specs;
}

void readLimits(const Args& args, Settings& s) {
    s.timeLimit = args.positive("--time-limit", 1);
    s.wallLimit = args.seconds("--wall-limit", 0);
    if (args.has("--wall-limit") && s.wallLimit <= 0) throw UsageError{"option --wall-limit needs a number above 0"};
    s.memoryLimitMb = args.seconds("--memory-limit", 256);
    readSolutionOptions(args, s);
}

bool readExpect(const Args& args, Verdict& expected) {
    if (!args.has("--expect")) return false;
    std::string e = args.text("--expect");
    if (!parseVerdict(e, expected) || expected == Verdict::FAIL || expected == Verdict::POINTS ||
        expected == Verdict::PARTIAL)
        throw UsageError{"--expect takes OK, WA, PE, TLE, MLE or RE, not '" + e + "'"};
    return true;
}

std::string prepareOutputs(const Args& args, bool& temporary) {
    if (args.has("--outputs")) {
        std::string dir = args.text("--outputs");
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        if (error) throw UsageError{"cannot make the folder " + dir + ": " + error.message()};
        temporary = false;
        return dir;
    }
    temporary = true;
    return makeTemporaryFolder("outputs");
}

int judgeAll(Settings& settings, TestSet& set, int jobs, const Args& args, bool acceptedOnly) {
    bool hasExpect = false;
    Verdict expected = Verdict::OK;
    hasExpect = readExpect(args, expected);
    bool temporaryOutputs = false;
    settings.outputs = prepareOutputs(args, temporaryOutputs);

    std::vector<std::string> names;
    for (const Test& t : set.tests) names.push_back(t.name);
    Table table(names, isatty(1) != 0);
    std::atomic<size_t> next{0};
    Limits referenceLimits = settings.solutionLimits();
    auto worker = [&]() {
        for (;;) {
            size_t i = next++;
            if (i >= set.tests.size()) return;
            table.started(i);
            Test& test = set.tests[i];
            Result r;
            std::string why = prepareTest(set, test, referenceLimits);
            if (!why.empty()) {
                r.test = test.name;
                r.verdict = Verdict::FAIL;
                r.message = why;
            } else {
                r = judgeTest(settings, test);
            }
            table.finished(i, r);
        }
    };
    int threads = std::max(1, std::min<int>(jobs, static_cast<int>(set.tests.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();

    if (set.generated) {
        int made = 0;
        for (const Test& t : set.tests) made += t.madeInput ? 1 : 0;
        std::printf("%s: %d %s made, %zu kept%s%s\n", set.origin.c_str(), made, made == 1 ? "test" : "tests",
                    set.tests.size() - static_cast<size_t>(made), set.temporary ? "" : " in ",
                    set.temporary ? "" : set.folder.c_str());
    }
    table.summary();

    int status = 0;
    bool anyFail = false, anyExpected = false, allOk = true;
    for (const Result& r : table.results()) {
        anyFail |= r.verdict == Verdict::FAIL;
        anyExpected |= r.verdict == expected;
        allOk &= r.verdict == Verdict::OK;
    }
    if (anyFail || (acceptedOnly && !hasExpect && !allOk)) status = 1;
    if (hasExpect) {
        bool met = expected == Verdict::OK ? allOk : (anyExpected && !anyFail);
        if (!met) {
            std::fprintf(stderr, "quorlax: expected %s%s, but it was not so\n",
                         expected == Verdict::OK ? "every test to get " : "some test to get ", verdictName(expected));
            status = 1;
        }
    }
    if (args.has("--json")) {
        JsonRun run{settings.timeLimit, settings.wall(), settings.memoryLimitMb, jobs};
        if (!writeJson(args.text("--json"), table.results(), run)) {
            std::fprintf(stderr, "quorlax: cannot write %s\n", args.text("--json").c_str());
            status = 2;
        }
    }
    if (temporaryOutputs) {
        std::error_code ignored;
        std::filesystem::remove_all(settings.outputs, ignored);
        unregisterScratch(settings.outputs);
    }
    releaseTests(set);
    return status;
}

}  // namespace

int commandRun(const std::vector<std::string>& words) {
    std::vector<OptionSpec> specs = limitOptions();
    for (const char* o : {"--tests", "--interactor", "--reference", "--generated", "-j"}) specs.push_back({o, true});
    Args args(words, specs, true);
    if (args.help()) {
        std::fputs(kRunHelp, stdout);
        return 0;
    }
    Settings settings;
    readLimits(args, settings);
    Verdict expected;
    readExpect(args, expected);
    if (args.command().empty()) throw UsageError{"no solution given (quorlax run --tests T -- SOLUTION)"};
    if (!args.has("--tests")) throw UsageError{"no tests given (--tests T)"};
    settings.solution = resolveCommand(args.command(), "solution");
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = resolveCommand({args.text("--checker")}, "checker");
    }
    if (args.has("--interactor")) {
        settings.hasInteractor = true;
        settings.interactor = resolveCommand({args.text("--interactor")}, "interactor");
    }
    if (!settings.hasChecker && !settings.hasInteractor)
        throw UsageError{"give --checker C, --interactor I or both, to judge the solution's output"};
    int jobs = static_cast<int>(args.count("-j", defaultJobs()));
    std::vector<std::string> reference;
    if (args.has("--reference")) {
        reference = splitCommand(args.text("--reference"), "--reference");
    }
    if (args.has("--generated") && !args.has("--tests")) throw UsageError{"--generated needs --tests"};
    TestSet set = loadTests(args.text("--tests"), args.text("--generated"), reference, settings.hasChecker);
    return judgeAll(settings, set, jobs, args, false);
}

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
    Verdict expected;
    readExpect(args, expected);
    if (args.command().empty()) throw UsageError{"no solution given (quorlax interact ... -- SOLUTION)"};
    if (!args.has("--interactor")) throw UsageError{"no interactor given (--interactor I)"};
    if (!args.has("--input")) throw UsageError{"no input given (--input F)"};
    settings.solution = resolveCommand(args.command(), "solution");
    settings.hasInteractor = true;
    settings.interactor = resolveCommand({args.text("--interactor")}, "interactor");
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = resolveCommand({args.text("--checker")}, "checker");
    }
    Test test;
    test.input = args.text("--input");
    if (::access(test.input.c_str(), R_OK) != 0) throw UsageError{"cannot read the input " + test.input};
    test.answer = args.text("--answer");
    if (!test.answer.empty() && ::access(test.answer.c_str(), R_OK) != 0)
        throw UsageError{"cannot read the answer " + test.answer};
    if (settings.hasChecker && test.answer.empty()) throw UsageError{"--checker needs --answer A"};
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
    if (!settings.transcript.empty() && !writeFile(settings.transcript, ""))
        throw UsageError{"cannot write the transcript " + settings.transcript};
    TestSet set;
    set.tests.push_back(test);
    set.origin = test.input;
    return judgeAll(settings, set, 1, args, true);
}

}  // namespace workbench
