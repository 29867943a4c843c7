// quorlax stress: tests drawn from a generator until a solution and a reference disagree.
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "args.h"
#include "commands.h"
#include "judge.h"
#include "report.h"
#include "testset.h"

namespace workbench {

namespace {

const char* const kStressHelp =
    "usage: quorlax stress --generator \"GEN ARGS\" --reference R --solution S [options]\n"
    "\n"
    "Makes test after test with 'GEN ARGS 1', 'GEN ARGS 2', ..., runs R and S on each and stops\n"
    "at the first test on which S is not accepted: its input, both outputs and the command line\n"
    "that made it are saved.\n"
    "\n"
    "  --generator \"GEN ARGS\"  the generator's command line; the counter is appended\n"
    "  --reference R          the solution trusted to be right\n"
    "  --solution S           the solution under test\n"
    "  --checker C            judges S's output against R's (default: the tokens must be equal)\n"
    "  --validator V          checks every test first\n"
    "  --count N              at most N tests (default 1000)\n"
    "  --time S               stop after S seconds instead\n"
    "  --save DIR             where the disagreement is saved (default stress-found)\n"
    "  --time-limit S, --wall-limit S, --memory-limit MB, --stack-limit MB, --user NAME\n"
    "                       limits of both solutions, as for run\n"
    "\n"
    "Exit code: 0 when no disagreement was found, 1 when one was found and saved, 2 for misuse.\n";

std::string quoteWord(const std::string& w) {
    if (!w.empty() && w.find_first_of(" \t'\"\\#") == std::string::npos) return w;
    std::string q = "'";
    for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

int commandStress(const std::vector<std::string>& words) {
    std::vector<OptionSpec> specs = {{"--generator", true},  {"--reference", true},   {"--solution", true},
                                     {"--checker", true},    {"--validator", true},   {"--count", true},
                                     {"--time", true},       {"--save", true},        {"--time-limit", true},
                                     {"--wall-limit", true}, {"--memory-limit", true}};
    for (const OptionSpec& o : solutionOptions()) specs.push_back(o);
    Args args(words, specs, false);
    if (args.help()) {
        std::fputs(kStressHelp, stdout);
        return 0;
    }
    for (const char* required : {"--generator", "--reference", "--solution"})
        if (!args.has(required)) throw UsageError{std::string("option ") + required + " is required"};
    if (args.has("--count") && args.has("--time")) throw UsageError{"give --count or --time, not both"};
    Command generator = resolveCommand(splitCommand(args.text("--generator"), "--generator"), "generator");
    Command reference = resolveCommand(splitCommand(args.text("--reference"), "--reference"), "reference solution");
    Settings settings;
    settings.solution = resolveCommand(splitCommand(args.text("--solution"), "--solution"), "solution");
    settings.timeLimit = args.positive("--time-limit", 1);
    settings.wallLimit = args.seconds("--wall-limit", 0);
    settings.memoryLimitMb = args.seconds("--memory-limit", 256);
    readSolutionOptions(args, settings);
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = resolveCommand({args.text("--checker")}, "checker");
    } else {
        settings.compareTokens = true;
    }
    bool hasValidator = args.has("--validator");
    Command validator;
    if (hasValidator) validator = resolveCommand({args.text("--validator")}, "validator");
    long long count = args.count("--count", 1000);
    double duration = args.has("--time") ? args.positive("--time", 1) : 0;
    if (duration > 0) count = -1;
    std::string save = args.text("--save", "stress-found");

    std::string scratch = makeTemporaryFolder("stress");
    settings.outputs = scratch;
    Limits limits = settings.solutionLimits();
    Limits helperLimits;
    helperLimits.wallSeconds = 60;
    bool terminal = isatty(1) != 0;
    double start = monotonicSeconds();
    long long passed = 0;
    std::string found;
    Test test;
    test.name = "test";
    test.input = scratch + "/input";
    test.answer = scratch + "/reference.out";
    for (long long i = 1; count < 0 || i <= count; ++i) {
        if (duration > 0 && monotonicSeconds() - start >= duration) break;
        Command made = generator;
        made.args.push_back(std::to_string(i));
        Outcome g = runWithFiles(made, "", test.input, scratch + "/generator.err", helperLimits);
        if (!g.started || !g.exited || g.code != 0) {
            std::string m;
            classifyRun(g, Limits{}, scratch + "/generator.err", m);
            found = "the generator failed: " + m;
            break;
        }
        if (hasValidator) {
            Outcome v = runWithFiles(validator, test.input, "", scratch + "/validator.err", helperLimits);
            if (!v.started || !v.exited || v.code != 0) {
                Report r = readReport(v, readHead(scratch + "/validator.err", 65536), "validator");
                found = "the validator rejected the test: " + r.message;
                break;
            }
        }
        Outcome ro = runWithFiles(reference, test.input, test.answer, scratch + "/reference.err", limits);
        std::string refMessage;
        Verdict rv = classifyRun(ro, limits, scratch + "/reference.err", refMessage);
        if (rv != Verdict::OK) {
            found = std::string("the reference got ") + verdictName(rv) + ": " + refMessage;
            break;
        }
        Result r = judgeTest(settings, test);
        if (r.verdict != Verdict::OK) {
            found = std::string("the solution got ") + verdictName(r.verdict) + ": " + r.message;
            break;
        }
        ++passed;
        if (terminal) {
            std::printf("\r\x1b[K%lld passed", passed);
            std::fflush(stdout);
        }
    }
    if (terminal) std::fputs("\r\x1b[K", stdout);
    int status = 0;
    if (found.empty()) {
        std::printf("%lld %s passed: no disagreement\n", passed, passed == 1 ? "test" : "tests");
    } else {
        std::error_code error;
        std::filesystem::create_directories(save, error);
        std::string savedCommand;
        for (const std::string& w : generator.args) savedCommand += " " + quoteWord(w);
        std::string original = splitCommand(args.text("--generator"), "--generator")[0];
        savedCommand = quoteWord(original) + savedCommand + " " + std::to_string(passed + 1) + "\n";
        bool ok = !error;
        for (const char* name : {"input", "reference.out", "solution.out"}) {
            std::string content;
            std::string from = scratch + "/" + (std::string(name) == "solution.out" ? "test.out" : name);
            readFile(from, content);
            ok = ok && writeFile(save + "/" + name, content);
        }
        ok = ok && writeFile(save + "/command", savedCommand) && writeFile(save + "/verdict", found + "\n");
        std::printf("%lld %s passed; test %lld (%s): %s\n", passed, passed == 1 ? "test" : "tests", passed + 1,
                    savedCommand.substr(0, savedCommand.size() - 1).c_str(), shorten(found, 200).c_str());
        if (ok)
            std::printf("saved in %s: input, reference.out, solution.out, command, verdict\n", save.c_str());
        else
            std::fprintf(stderr, "quorlax stress: cannot save the test in %s\n", save.c_str());
        status = 1;
    }
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    unregisterScratch(scratch);
    return status;
}

}  // namespace workbench
