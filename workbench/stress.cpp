// quorlax stress: tests drawn from a generator until a solution and a reference disagree.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include "args.h"
#include "commands.h"
#include "convention.h"
#include "judge.h"
#include "report.h"
#include "testset.h"

namespace workbench {

namespace {

// Printed by commandStress for a help request. The exit codes 0, 1 and 3 come from reportFound;
// the default count is set in readStressOptions and the default save folder in commandStress, so
// these have to be kept in step with the text.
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
    "  --interactor I         both solutions run with the interactor; S must be accepted (with\n"
    "                         --checker too, its test output is judged against R's)\n"
    "  --validator V          checks every test first\n"
    "  --count N              at most N tests (default 1000)\n"
    "  --time S               stop after S seconds instead\n"
    "  -j N                   tests drawn at once (default 1); the first disagreement in counter\n"
    "                         order is the one reported, whatever N is\n"
    "  --save DIR             where the disagreement is saved (default stress-found)\n"
    "  --json FILE            the result as JSON\n"
    "  --time-limit S, --wall-limit S, --memory-limit MB, --stack-limit MB, --user NAME\n"
    "                       limits of both solutions, as for run\n"
    "  --convention NAME      default or icpc: how the checker, the interactor and the validator\n"
    "                         are called, as for run\n"
    "\n"
    "Exit code: 0 when no disagreement was found, 1 when one was found and saved, 3 when the\n"
    "generator, the validator or the reference failed on a test (saved too), 2 for misuse.\n";

// Quoted so that a shell runs exactly these words.
std::string quoteWord(const std::string& w) {
    // An empty word starts as not plain, because it must appear as '' to remain a word of its own
    // in a shell.
    bool plain = !w.empty();
    // The cast matters for bytes above 127: isalnum on a negative char is undefined. Such bytes,
    // and characters a shell may act on, such as a blank, '*' or '$', make the word quoted.
    for (char c : w)
        plain = plain && (std::isalnum(static_cast<unsigned char>(c)) ||
                          std::string("_-./=:,+@%^").find(c) != std::string::npos);
    if (plain) return w;
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : w) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What one counter gave.
struct Drawn {
    long long counter = 0;
    std::string step;  // who was not OK: "generator", "validator", "reference", "solution"; "" passed
    Verdict verdict = Verdict::OK;
    std::string message;
    std::string dir;                        // its files
    std::string referenceOut, solutionOut;  // the files to save as reference.out and solution.out
};

// One test from counter to verdict. The worker threads share a single Stress without a lock, which
// works because draw and its steps are const and change just their own copies of the command and
// the settings. Keep it so when adding a step.
struct Stress {
    Command generator, reference, validator;
    bool hasValidator = false;
    Settings settings;  // the solution's; outputs set per test
    Limits helperLimits;
    std::string scratch;

    // Runs generator, validator, reference and solution in that order and stops at the first that
    // is not OK; the Drawn returned then names that step.
    Drawn draw(long long counter) const {
        Drawn d;
        d.counter = counter;
        // The counter in the path keeps tests drawn at the same time apart. The folder is left in
        // place, and the search removes it or keeps it for saving.
        d.dir = scratch + "/" + std::to_string(counter);
        std::error_code error;
        std::filesystem::create_directories(d.dir, error);
        Test test;
        test.input = d.dir + "/input";
        // The short circuit carries the order: each step returns false after it has filled d
        // through stop, so the validator does not see an input that failed to be made, and the
        // reference does not see a rejected one.
        if (!generate(d, test.input) || !validate(d, test.input) || !answer(d, test)) return d;
        Settings s = settings;
        s.outputs = d.dir;
        // With an interactor, answer has set the name to "reference" for a run in this same
        // folder; the new name tells the solution's run apart from it.
        test.name = "test";
        Result r = judgeTest(s, test);
        // Taken whatever the verdict is, so that what a failing solution wrote can be saved as
        // solution.out.
        d.solutionOut = r.output;
        // The false that stop returns is not needed here: this is the last step, and d is returned
        // either way.
        if (r.verdict != Verdict::OK)
            stop(d, "solution", r.verdict,
                 std::string("the solution got ") + verdictName(r.verdict) + ": " + r.message);
        return d;
    }

    bool generate(Drawn& d, const std::string& input) const {
        Command made = generator;
        // The counter goes last on a copy of the command: "gen -n 10" with counter 7 runs as "gen
        // -n 10 7". generatorLine must put it in the same place for the saved command to make the
        // same test.
        made.args.push_back(std::to_string(d.counter));
        Outcome g = runWithFiles(made, "", input, d.dir + "/generator.err", helperLimits);
        if (g.started && g.exited && g.code == 0) return true;
        std::string message;
        // Called for the message; its verdict is dropped, as a generator that did not end with
        // exit code 0 is reported as FAIL in any case.
        classifyRun(g, helperLimits, d.dir + "/generator.err", message);
        // Adds the first line of what the generator wrote to its error output, looking at no more
        // than the first 4096 bytes, so a flood of messages stays short.
        std::string why = firstLine(readHead(d.dir + "/generator.err", 4096));
        if (!why.empty()) message += ": " + why;
        return stop(d, "generator", Verdict::FAIL, "the generator failed: " + message);
    }

    bool validate(Drawn& d, const std::string& input) const {
        if (!hasValidator) return true;
        Outcome v = runWithFiles(validator, input, "", d.dir + "/validator.err", helperLimits);
        Report r = readValidatorReport(settings.convention, v, readConsole(d.dir + "/validator.err"));
        if (r.verdict == Verdict::OK) return true;
        // A rejected test and a validator that failed have the same step and the verdict FAIL;
        // just the wording tells them apart. Either one ends the search, as a generator that makes
        // invalid tests has to be corrected first.
        return stop(
            d, "validator", Verdict::FAIL,
            (r.verdict == Verdict::WA ? "the validator rejected the test: " : "the validator failed: ") + r.message);
    }

    // The reference's output becomes the test's answer; with an interactor the reference is
    // judged by it first, as the solution will be.
    bool answer(Drawn& d, Test& test) const {
        Verdict verdict = Verdict::OK;
        std::string message;
        if (settings.hasInteractor) {
            Settings ref = settings;
            ref.outputs = d.dir;
            ref.solution = reference;
            // The checker is left out for this run because it compares with an answer, and the
            // answer is what this run is about to produce. The interactor alone decides whether
            // the reference is accepted.
            ref.hasChecker = false;
            test.name = "reference";
            Result r = judgeTest(ref, test);
            d.referenceOut = r.output;
            verdict = r.verdict;
            message = r.message;
        } else {
            // The reference has the same limits as the solution, so one that is too slow ends the
            // search as a failure of the reference, and the solution does not run on that test.
            Limits limits = settings.solutionLimits();
            d.referenceOut = d.dir + "/reference.out";
            Outcome ro = runWithFiles(reference, test.input, d.referenceOut, d.dir + "/reference.err", limits);
            verdict = classifyRun(ro, limits, d.dir + "/reference.err", message);
        }
        if (verdict != Verdict::OK)
            return stop(d, "reference", verdict,
                        std::string("the reference got ") + verdictName(verdict) + ": " + message);
        // Set after the verdict was found to be OK, so judgeTest never compares the solution with
        // the output of a failed reference.
        test.answer = d.referenceOut;
        return true;
    }

    // Records who stopped the draw and returns false at all times, so that a step can end with
    // "return stop(...)".
    static bool stop(Drawn& d, const char* step, Verdict verdict, const std::string& message) {
        d.step = step;
        d.verdict = verdict;
        d.message = message;
        return false;
    }

    static std::string firstLine(const std::string& text) {
        size_t eol = text.find('\n');
        return eol == std::string::npos ? text : text.substr(0, eol);
    }
};

// The saved folder holds the failing test's files and nothing of an earlier save.
bool save(const std::string& dir, const Drawn& d, const std::string& command, std::vector<std::string>& saved) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    if (error) return false;
    struct File {
        const char* name;
        std::string from;
    } files[] = {{"input", d.dir + "/input"}, {"reference.out", d.referenceOut}, {"solution.out", d.solutionOut}};
    bool ok = true;
    for (const File& f : files) {
        // The old file is removed before it is known whether there is a new one. If this time the
        // generator failed, there is no reference.out, and one from an earlier save would
        // otherwise pass for part of this test.
        std::string target = dir + "/" + f.name;
        ::unlink(target.c_str());
        std::string content;
        // A file that does not exist is left out and is no error: a draw stopped by the validator
        // has an input but neither output.
        if (f.from.empty() || !readFile(f.from, content)) continue;
        // After the first failed write the others are skipped, yet their names still go into
        // saved. reportFound prints the list just when all writes worked.
        ok = ok && writeFile(target, content);
        saved.push_back(f.name);
    }
    ok = ok && writeFile(dir + "/command", command + "\n") && writeFile(dir + "/verdict", d.message + "\n");
    saved.push_back("command");
    saved.push_back("verdict");
    return ok;
}

// Expects the values as reportFound left them: passed is already corrected to the tests before the
// found one, and savedOk tells whether the copy exists. A null found gives "found": null.
std::string jsonReport(long long passed, const Drawn* found, const std::string& command, const std::string& saveDir,
                       bool savedOk, const Settings& s, int jobs) {
    std::ostringstream j;
    // Formats numbers with snprintf because the stream's own default would not give the two
    // formats used below, %.6g for limits and %.6f for CPU seconds.
    auto number = [](const char* format, double value) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, format, value);
        return std::string(buffer);
    };
    j << "{\n  \"version\": 1,\n  \"passed\": " << passed << ",\n  \"found\": ";
    if (!found) {
        j << "null";
    } else {
        j << "{\"test\": " << found->counter << ", \"command\": " << jsonString(command)
          << ", \"step\": " << jsonString(found->step) << ", \"verdict\": \"" << verdictName(found->verdict)
          << "\", \"message\": " << jsonString(found->message)
          << ", \"saved\": " << (savedOk ? jsonString(saveDir) : "null") << "}";
    }
    // The wall limit comes from wall(), not from wallLimit, which is 0 when the option was not
    // given.
    j << ",\n  \"limits\": {\"time\": " << number("%.6g", s.timeLimit) << ", \"wall\": " << number("%.6g", s.wall())
      << ", \"memory\": " << number("%.6g", s.memoryLimitMb) << "},\n";
    j << "  \"workbench\": {\"version\": \"" << QUORLAX_WORKBENCH_VERSION << "\", \"jobs\": " << jobs
      << ", \"cpu\": " << number("%.6f", selfCpuSeconds()) << "}\n}\n";
    return j.str();
}

// How far the search goes, and how wide.
struct SearchBounds {
    long long count = 1000;
    double duration = 0;  // seconds; 0: the count bounds it
    int jobs = 1;
};

// Shared by the workers under the mutex in search. found has a meaning just when haveFound is
// true, and from then on it can be replaced by a draw with a lower counter.
struct SearchResult {
    long long passed = 0;
    bool haveFound = false;
    Drawn found;
};

// Fills stress and returns the bounds of the search. It leaves scratch empty; commandStress sets
// that after this call, so misuse does not leave a temporary folder behind.
SearchBounds readStressOptions(const Args& args, Stress& stress) {
    for (const char* required : {"--generator", "--reference", "--solution"})
        if (!args.has(required)) throw UsageError{std::string("option ") + required + " is required"};
    if (args.has("--count") && args.has("--time")) throw UsageError{"give --count or --time, not both"};
    Settings& settings = stress.settings;
    settings.timeLimit = args.positive("--time-limit", 1);
    settings.wallLimit = args.seconds("--wall-limit", 0);
    settings.memoryLimitMb = args.mebibytes("--memory-limit", 256);
    settings.convention = conventionOption(args);
    readSolutionOptions(args, settings);
    SearchBounds bounds;
    bounds.count = args.count("--count", 1000);
    bounds.duration = args.has("--time") ? args.positive("--time", 1) : 0;
    bounds.jobs = static_cast<int>(args.count("-j", 1));
    stress.generator = commandOption(args, "--generator", "generator");
    stress.reference = commandOption(args, "--reference", "reference solution");
    settings.solution = commandOption(args, "--solution", "solution");
    if (args.has("--checker")) {
        settings.hasChecker = true;
        settings.checker = commandOption(args, "--checker", "checker");
    }
    if (args.has("--interactor")) {
        settings.hasInteractor = true;
        settings.interactor = commandOption(args, "--interactor", "interactor");
    }
    // Without a checker or an interactor there would be nothing to compare S with R, so the
    // comparison of tokens takes over. It depends on both flags and must come after they are set.
    settings.compareTokens = !settings.hasChecker && !settings.hasInteractor;
    stress.hasValidator = args.has("--validator");
    if (stress.hasValidator) stress.validator = commandOption(args, "--validator", "validator");
    // The generator and the validator get this fixed time, whatever limits the solutions have.
    stress.helperLimits.wallSeconds = 60;
    // A generator that writes without end is stopped as a solution would be.
    stress.helperLimits.fileBytes = settings.solutionLimits().fileBytes;
    return bounds;
}

// Starts the workers, which draw tests until take refuses a counter, and returns when all of them
// have ended. On return the folder of the found test is still there for save, and those of the
// other draws were removed.
SearchResult search(const Stress& stress, const SearchBounds& bounds) {
    bool terminal = isatty(1) != 0;
    double start = monotonicSeconds();
    // Guards nextCounter, result and the progress line. The drawing itself happens outside it.
    std::mutex mutex;
    long long nextCounter = 1;
    SearchResult result;
    // A counter is taken only while the search goes on, in increasing order: every counter
    // below a disagreement is judged, so the first one in counter order is the one reported.
    auto take = [&](long long& counter) {
        std::lock_guard<std::mutex> lock(mutex);
        // The time is looked at just when a new counter is wanted. A test already begun is
        // finished, so the search can last longer than --time by the length of the tests still
        // running.
        if (bounds.duration > 0 && monotonicSeconds() - start >= bounds.duration) return false;
        if (bounds.duration <= 0 && nextCounter > bounds.count) return false;
        // With 4 jobs and counters 1 to 4 taken, a failure of 3 stops the handing out, as
        // nextCounter is 5. Tests 1, 2 and 4 still finish, and if 2 fails as well it takes the
        // place of 3.
        if (result.haveFound && nextCounter > result.found.counter) return false;
        counter = nextCounter++;
        return true;
    };
    auto worker = [&]() {
        for (long long counter; take(counter);) {
            // Drawn before the lock is taken; under the lock the tests would run one after
            // another, whatever -j is.
            Drawn d = stress.draw(counter);
            std::lock_guard<std::mutex> lock(mutex);
            std::error_code ignored;
            if (d.step.empty()) {
                ++result.passed;
                // A passed test's files are removed at once, so a long search does not fill the
                // disk.
                std::filesystem::remove_all(d.dir, ignored);
                if (terminal) {
                    // The carriage return and the escape sequence clear the line before the new
                    // count is written; the flush is needed because no line feed follows.
                    std::printf("\r\x1b[K%lld passed", result.passed);
                    std::fflush(stdout);
                }
            } else if (!result.haveFound || d.counter < result.found.counter) {
                // The earlier find had a higher counter and will not be reported, so its folder
                // goes before found is overwritten and its path lost.
                if (result.haveFound) std::filesystem::remove_all(result.found.dir, ignored);
                result.found = d;
                result.haveFound = true;
            } else {
                // A failure above the one already found depends on how the threads happened to
                // run, and is dropped to keep the reported test the same for any -j.
                std::filesystem::remove_all(d.dir, ignored);
            }
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread runs a worker too. The joins come before result is
    // read without the lock.
    for (int t = 1; t < bounds.jobs; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    // Clears the progress line, so that the report starts on an empty one.
    if (terminal) std::fputs("\r\x1b[K", stdout);
    return result;
}

// The line that makes the found test again, as the user gave the generator.
std::string generatorLine(const Args& args, const Stress& stress, long long counter) {
    std::string line = quoteWord(splitCommand(args.text("--generator"), "--generator")[0]);
    for (const std::string& w : stress.generator.args) line += " " + quoteWord(w);
    return line + " " + std::to_string(counter);
}

// Prints what the search found and saves the disagreement; the exit code.
int reportFound(const std::string& saveDir, SearchResult& result, const std::string& command, bool& savedOk) {
    // A reference, so that the corrected count below also reaches jsonReport, which commandStress
    // calls with the same result.
    long long& passed = result.passed;
    if (!result.haveFound) {
        std::printf("%lld %s passed: no disagreement\n", passed, passed == 1 ? "test" : "tests");
        return 0;
    }
    const Drawn& found = result.found;
    // With several jobs, tests above the found one may have passed too. If 3 failed while 1, 2 and
    // 4 passed, the workers counted 3; the report says 2, the same as with one job.
    passed = found.counter - 1;
    std::vector<std::string> saved;
    savedOk = save(saveDir, found, command, saved);
    // The command and the message can hold any bytes, so both are made fit for a terminal, and the
    // message is cut to 200 bytes. The verdict file gets the full message.
    std::printf("%lld %s passed; test %lld (%s): %s\n", passed, passed == 1 ? "test" : "tests", found.counter,
                terminalText(command).c_str(), shorten(found.message, 200).c_str());
    std::string list;
    for (const std::string& name : saved) list += (list.empty() ? "" : ", ") + name;
    if (savedOk)
        std::printf("saved in %s: %s\n", terminalText(saveDir).c_str(), list.c_str());
    else
        std::fprintf(stderr, "quorlax stress: cannot save the test in %s\n", saveDir.c_str());
    // 1 stands for a solution that was not accepted, 3 for a test on which the generator, the
    // validator or the reference failed and which says nothing about the solution.
    return found.step == "solution" ? 1 : 3;
}

}  // namespace

// The order of the steps matters: options, scratch folder, search, report with saving, JSON, and
// then the removal of the scratch folder that the saved files are copied from.
int commandStress(const std::vector<std::string>& words) {
    std::vector<OptionSpec> specs = {{"--generator", true},  {"--reference", true},  {"--solution", true},
                                     {"--checker", true},    {"--interactor", true}, {"--validator", true},
                                     {"--count", true},      {"--time", true},       {"--save", true},
                                     {"--time-limit", true}, {"--wall-limit", true}, {"--memory-limit", true},
                                     {"--convention", true}, {"--json", true},       {"-j", true}};
    for (const OptionSpec& o : solutionOptions()) specs.push_back(o);
    Args args(words, specs, false);
    if (args.help()) {
        std::fputs(kStressHelp, stdout);
        return 0;
    }
    Stress stress;
    SearchBounds bounds = readStressOptions(args, stress);
    std::string saveDir = args.text("--save", "stress-found");

    // Made before the search, because each draw puts its folder below it.
    stress.scratch = makeTemporaryFolder("stress");
    SearchResult result = search(stress, bounds);
    // Built just for a found test, as the line needs its counter; otherwise it stays empty and is
    // not printed.
    std::string command = result.haveFound ? generatorLine(args, stress, result.found.counter) : "";
    bool savedOk = false;
    // Comes before the JSON, which needs the corrected passed and the savedOk that this call sets.
    int status = reportFound(saveDir, result, command, savedOk);
    // Sends the report out before a possible message on stderr, so that the two appear in order
    // when both go to the same place.
    std::fflush(stdout);
    if (args.has("--json") &&
        !writeFile(args.text("--json"), jsonReport(result.passed, result.haveFound ? &result.found : nullptr, command,
                                                   saveDir, savedOk, stress.settings, bounds.jobs))) {
        std::fprintf(stderr, "quorlax stress: cannot write %s\n", args.text("--json").c_str());
        // Replaces the status of the search, so a script that reads the JSON can tell that the
        // file was not written.
        status = 2;
    }
    std::error_code ignored;
    std::filesystem::remove_all(stress.scratch, ignored);
    unregisterScratch(stress.scratch);
    return status;
}

}  // namespace workbench
