// quorlax verify: a whole problem package checked the way its judges will use it.
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "args.h"
#include "commands.h"
#include "judge.h"
#include "package.h"
#include "package_build.h"
#include "package_judge.h"
#include "package_rules.h"
#include "report.h"
#include "testset.h"

namespace fs = std::filesystem;

namespace workbench {

namespace {

const char* const kVerifyHelp =
    "usage: quorlax verify [options] PROBLEM_DIR\n"
    "\n"
    "Checks a problem package as its judges will use it: reads problem.yaml and the data,\n"
    "builds every program, validates every input and answer, runs every submission on every\n"
    "test case, checks each against what its folder and submissions/submissions.yaml expect,\n"
    "and derives the time limit (or checks the given one). Prints a table at the end.\n"
    "\n"
    "  --submissions GLOB   run only the submissions whose path under submissions/ matches\n"
    "  --data GLOB          only the test cases whose name under data/ matches\n"
    "  --repeat N           run each submission N times per test; the slowest run counts (default 1)\n"
    "  --no-time-limit      do not check the time limit against the runs\n"
    "  --time-cap S         CPU seconds a run may take while the limit is not yet known (default 10)\n"
    "  --cache DIR          where built programs are kept (default ~/.cache/quorlax/builds)\n"
    "  -j N                 runs at once (default: the cores the workbench may use)\n"
    "  --json FILE          the results as JSON (docs/packages.md gives the schema)\n"
    "\n"
    "Exit code: 0 when every check passes, 1 when one fails, 2 for misuse.\n";

struct Check {
    std::string kind, subject;
    bool ok = true;
    std::string message;
};

std::string seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    return buffer;
}

std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

void parallelFor(size_t n, int jobs, const std::function<void(size_t)>& body) {
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (size_t i = next++; i < n; i = next++) body(i);
    };
    int threads = std::max(1, std::min<int>(jobs, static_cast<int>(n)));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
}

// A progress line on a terminal, overwritten in place.
class Progress {
public:
    explicit Progress(bool terminal) : terminal_(terminal) {}
    void start(const std::string& what, size_t total) {
        std::lock_guard<std::mutex> lock(mutex_);
        what_ = what;
        total_ = total;
        done_ = 0;
        show();
    }
    void tick() {
        std::lock_guard<std::mutex> lock(mutex_);
        ++done_;
        show();
    }
    void clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (terminal_ && shown_) std::printf("\r\x1b[K");
        shown_ = false;
        std::fflush(stdout);
    }

private:
    void show() {
        if (!terminal_) return;
        std::printf("\r\x1b[K%s %zu/%zu", what_.c_str(), done_, total_);
        std::fflush(stdout);
        shown_ = true;
    }
    bool terminal_;
    bool shown_ = false;
    std::mutex mutex_;
    std::string what_;
    size_t total_ = 0, done_ = 0;
};

struct TestRun {
    bool run = false;
    SubmissionRun r;
    std::string verdict;  // against the time limit
    double score = 0;
    bool hasScore = false;
};

struct SubmissionState {
    const PackageSubmission* sub = nullptr;
    BuiltProgram built;
    std::string buildVerdict;  // "CE", "SKIPPED" or ""
    bool lowerSide = false, upperSide = false, firstPhase = false;
    std::vector<TestRun> tests;  // by package test index
    std::map<std::string, double> groupScores;
    std::map<std::string, bool> groupPassed, groupRun;
    double score = 0;
    std::string verdict;
    bool ok = true;
    std::vector<std::string> failures;
    std::set<std::string> failedGroups;
    bool sensitive = false;
};

std::string verdictAt(const SubmissionRun& r, double limit) {
    if (r.verdict == "JE") return r.verdict;
    return r.time > limit + 1e-9 ? "TLE" : r.verdict;
}

// May this submission never exceed the limit (its runs bound it from below), or must it?
void sides(SubmissionState& s) {
    bool mayNotTle = false, mustTle = false;
    for (const Expectation& e : s.sub->expectations) {
        if (!e.scope.empty()) continue;
        if (!e.permitted.empty() && !e.permitted.count("TLE")) mayNotTle = true;
        if (!e.required.empty() && e.required.size() == 1 && e.required.count("TLE")) mustTle = true;
    }
    const std::string& use = s.sub->useForTimeLimit;
    s.lowerSide = use.empty() ? mayNotTle : use == "lower";
    s.upperSide = use.empty() ? mustTle : use == "upper";
    s.firstPhase = mayNotTle || use == "lower";
}

std::string defaultValidatorPath() {
#ifdef QUORLAX_DEFAULT_VALIDATOR
    return QUORLAX_DEFAULT_VALIDATOR;
#else
    return "";
#endif
}

std::string cacheFolder(const Args& args) {
    if (args.has("--cache")) return args.text("--cache");
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/quorlax/builds";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/quorlax/builds";
}

class Verifier {
public:
    Verifier(const Args& args, Package& p) : args_(args), p_(p), progress_(isatty(1) != 0) {}

    int run();

private:
    void line(const std::string& text) {
        progress_.clear();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    void check(const std::string& kind, const std::string& subject, bool ok, const std::string& message) {
        std::lock_guard<std::mutex> lock(checksMutex_);
        checks_.push_back({kind, subject, ok, message});
    }
    size_t failedChecks(const std::string& kind) const {
        size_t n = 0;
        for (const Check& c : checks_) n += c.kind == kind && !c.ok ? 1 : 0;
        return n;
    }
    std::string scratchFor(const std::string& what) {
        std::string dir = scratch_ + "/" + what + "-" + std::to_string(counter_++);
        std::error_code error;
        fs::create_directories(dir, error);
        return dir;
    }
    void removeScratch(const std::string& dir) {
        std::error_code error;
        fs::remove_all(dir, error);
    }
    bool selected(const PackageTest& t) const {
        return !args_.has("--data") || globCovers(args_.text("--data"), t.name);
    }
    std::vector<std::string> outputArgs(const PackageTest& t) const { return t.settings.outputValidatorArgs; }

    void build();
    void validate();
    void runPhase(const std::vector<SubmissionState*>& subs, double cap);
    void runAll();
    void judge();
    void score(SubmissionState& s);
    void checkInteractions();
    void table();
    bool writeJson(const std::string& path);

    const Args& args_;
    Package& p_;
    Progress progress_;
    int jobs_ = 1;
    int repeat_ = 1;
    std::string scratch_;
    std::atomic<long> counter_{0};
    std::mutex checksMutex_;
    std::vector<Check> checks_;
    std::vector<BuiltProgram> inputValidators_;
    BuiltProgram outputValidator_;
    bool haveOutputValidator_ = false;
    std::vector<SubmissionState> subs_;
    TimeLimit limit_;
    TimeBound lowerBy_, upperBy_;
    double cap_ = 10;
};

void Verifier::build() {
    BuildOptions options;
    options.cacheFolder = cacheFolder(args_);
    options.memoryMb = p_.memoryMb;
    std::error_code error;
    fs::create_directories(options.cacheFolder, error);
    if (error) throw UsageError{"cannot make the build cache " + options.cacheFolder + ": " + error.message()};

    std::vector<const PackageProgram*> programs;
    for (const PackageProgram& v : p_.inputValidators) programs.push_back(&v);
    if (p_.hasOutputValidator) programs.push_back(&p_.outputValidator);
    for (const PackageSubmission& s : p_.submissions) {
        std::string path = s.program.path.substr(std::string("submissions/").size());
        if (args_.has("--submissions") && !globCovers(args_.text("--submissions"), path)) continue;
        subs_.emplace_back();
        subs_.back().sub = &s;
        programs.push_back(&s.program);
    }
    std::vector<BuiltProgram> built(programs.size());
    progress_.start("building", programs.size());
    parallelFor(programs.size(), jobs_, [&](size_t i) {
        built[i] = buildProgram(*programs[i], options);
        progress_.tick();
    });
    size_t at = 0, cached = 0, failed = 0;
    std::map<std::string, std::vector<std::string>> skipped;
    for (const BuiltProgram& b : built) cached += b.cached ? 1 : 0;
    for (; at < p_.inputValidators.size(); ++at) {
        inputValidators_.push_back(built[at]);
        if (!built[at].ok) {
            ++failed;
            check("package", programs[at]->path, false, "input validator does not build: " + built[at].message);
        }
    }
    if (p_.hasOutputValidator) {
        outputValidator_ = built[at];
        haveOutputValidator_ = built[at].ok;
        if (!built[at].ok) {
            ++failed;
            check("package", programs[at]->path, false, "output validator does not build: " + built[at].message);
        }
        ++at;
    } else {
        std::string path = defaultValidatorPath();
        if (!path.empty() && ::access(path.c_str(), X_OK) == 0) {
            outputValidator_.ok = true;
            outputValidator_.command.program = path;
            haveOutputValidator_ = true;
        } else {
            check("package", "output_validator", false, "the default output validator is not built: " + path);
        }
    }
    for (SubmissionState& s : subs_) {
        s.built = built[at++];
        if (s.built.ok) continue;
        if (s.sub->program.language.empty()) {
            s.buildVerdict = "SKIPPED";
            check("package", s.sub->program.path, false,
                  "no known language (from the file extensions or submissions.yaml)");
        } else if (s.built.missingTool) {
            s.buildVerdict = "SKIPPED";
            skipped[s.built.message].push_back(s.sub->program.path);
        } else {
            s.buildVerdict = "CE";
            ++failed;
        }
    }
    line("built " + std::to_string(programs.size()) + " programs (" + std::to_string(cached) + " from the cache" +
         (failed ? ", " + std::to_string(failed) + " failed" : "") + ")");
    for (const auto& [why, paths] : skipped) {
        std::string list;
        for (const std::string& pth : paths) list += " " + pth;
        line("notice: " + why + "; skipped:" + list);
    }
}

void Verifier::validate() {
    if (!haveOutputValidator_ && inputValidators_.empty()) return;
    struct Item {
        const PackageTest* test;
        std::string kind;  // input, invalid_input, answer, valid_output, invalid_output
    };
    std::vector<Item> items;
    for (const PackageTest& t : p_.tests)
        if (selected(t)) {
            items.push_back({&t, "input"});
            if (!p_.interactive && !p_.multiPass && !t.answer.empty()) items.push_back({&t, "answer"});
        }
    for (const PackageTest& t : p_.invalidInputs) items.push_back({&t, "invalid_input"});
    for (const PackageTest& t : p_.validOutputs) {
        items.push_back({&t, "input"});
        if (!p_.interactive) items.push_back({&t, "valid_output"});
    }
    for (const PackageTest& t : p_.invalidOutputs) {
        items.push_back({&t, "input"});
        if (!p_.interactive) items.push_back({&t, "invalid_output"});
    }
    progress_.start("validating", items.size());
    parallelFor(items.size(), jobs_, [&](size_t i) {
        const Item& item = items[i];
        const PackageTest& t = *item.test;
        std::string work = scratchFor("validate");
        std::string subject = "data/" + t.name;
        if (item.kind == "input" || item.kind == "invalid_input") {
            bool anyRejected = false;
            std::string why;
            for (size_t v = 0; v < inputValidators_.size(); ++v) {
                if (!inputValidators_[v].ok) continue;
                std::vector<std::string> args = t.settings.inputValidatorArgs.forValidator(p_.inputValidators[v].name);
                ValidatorVerdict r = runInputValidator(inputValidators_[v].command, args, t.input, work);
                if (r.kind == ValidatorVerdict::Rejected) anyRejected = true;
                if (item.kind == "input" && r.kind != ValidatorVerdict::Accepted && why.empty())
                    why = p_.inputValidators[v].path +
                          (r.kind == ValidatorVerdict::Rejected ? " rejects it" : " failed") +
                          (r.message.empty() ? "" : ": " + r.message);
                if (r.kind == ValidatorVerdict::Failed && item.kind == "invalid_input" && why.empty())
                    why = p_.inputValidators[v].path + " failed: " + r.message;
            }
            if (item.kind == "input") {
                // Data saved on Windows is the usual reason a strict validator refuses good input.
                if (!why.empty() && readHead(t.input, 1 << 16).find("\r\n") != std::string::npos)
                    why += " (the file has CR LF line endings)";
                check("input", subject + ".in", why.empty(), why);
            } else {
                check("invalid_input", subject + ".in", anyRejected,
                      anyRejected ? "" : (why.empty() ? "every input validator accepts it" : why));
            }
        } else if (haveOutputValidator_) {
            std::string output = item.kind == "answer" ? t.answer : t.output;
            std::string feedback = work + "/feedback";
            std::error_code error;
            fs::create_directories(feedback, error);
            ValidatorVerdict r =
                runOutputValidator(outputValidator_.command, outputArgs(t), t.input, t.answer, output, feedback);
            bool want = item.kind != "invalid_output";
            bool ok = want ? r.kind == ValidatorVerdict::Accepted : r.kind == ValidatorVerdict::Rejected;
            std::string file = subject + (item.kind == "answer" ? ".ans" : ".out");
            std::string message;
            if (!ok)
                message = r.kind == ValidatorVerdict::Failed
                              ? "the output validator failed: " + r.message
                              : std::string("the output validator ") + (want ? "rejects" : "accepts") + " it" +
                                    (r.message.empty() ? "" : ": " + r.message);
            check(item.kind, file, ok, message);
        }
        removeScratch(work);
        progress_.tick();
    });
    size_t bad = 0;
    for (const char* k : {"input", "invalid_input", "answer", "valid_output", "invalid_output"}) bad += failedChecks(k);
    line("validated " + std::to_string(items.size()) + " files with " + std::to_string(inputValidators_.size()) +
         " input validator" + (inputValidators_.size() == 1 ? "" : "s") + " and the " +
         (p_.hasOutputValidator ? "" : "default ") +
         "output validator: " + (bad ? std::to_string(bad) + " failed" : "all as expected"));
}

void Verifier::runPhase(const std::vector<SubmissionState*>& subs, double cap) {
    // Group by group, so that a group whose required groups failed is not run.
    for (const PackageGroup& g : p_.groups) {
        struct Job {
            SubmissionState* s;
            size_t test;
        };
        std::vector<Job> jobs;
        for (SubmissionState* s : subs) {
            bool allowed = true;
            for (const std::string& req : g.requirePass) {
                std::string name = req == "sample" || req.rfind("secret", 0) == 0 ? req : "secret/" + req;
                if (s->groupRun.count(name) && !s->groupPassed[name]) allowed = false;
            }
            s->groupRun[g.name] = allowed;
            if (!allowed) continue;
            for (size_t t : g.tests)
                if (selected(p_.tests[t])) jobs.push_back({s, t});
        }
        progress_.start("running " + g.name, jobs.size());
        parallelFor(jobs.size(), jobs_, [&](size_t i) {
            SubmissionState& s = *jobs[i].s;
            const PackageTest& t = p_.tests[jobs[i].test];
            RunSetup setup;
            setup.submission = s.built.command;
            setup.submission.args.insert(setup.submission.args.end(), t.settings.args.begin(), t.settings.args.end());
            setup.validator = outputValidator_.command;
            setup.validatorArgs = outputArgs(t);
            setup.interactive = p_.interactive;
            setup.multiPass = p_.multiPass;
            setup.maxPasses = p_.validationPasses;
            setup.cpuCap = cap;
            setup.memoryMb = p_.memoryMb;
            setup.outputMb = p_.outputMb;
            TestRun& out = s.tests[jobs[i].test];
            for (int k = 0; k < repeat_; ++k) {
                setup.work = scratchFor("run");
                SubmissionRun r = runSubmission(setup, t.input, t.answer.empty() ? "/dev/null" : t.answer);
                removeScratch(setup.work);
                if (k > 0 && r.verdict != out.r.verdict && r.verdict != "TLE" && out.r.verdict != "TLE")
                    r.message += " (another repeat got " + out.r.verdict + ")";
                if (k == 0 || r.time > out.r.time) out.r = r;
            }
            out.run = true;
            progress_.tick();
        });
        // A group passed when its runs so far are all accepted.
        for (SubmissionState* s : subs) {
            if (!s->groupRun[g.name]) continue;
            bool passed = true;
            for (size_t t : g.tests)
                if (s->tests[t].run) passed &= s->tests[t].r.verdict == "AC" && s->tests[t].r.time <= cap;
            s->groupPassed[g.name] = passed;
        }
    }
}

void Verifier::runAll() {
    std::vector<SubmissionState*> first, second;
    for (SubmissionState& s : subs_) {
        s.tests.assign(p_.tests.size(), TestRun());
        if (!s.buildVerdict.empty()) continue;
        sides(s);
        (s.firstPhase ? first : second).push_back(&s);
    }
    double tleFactor = p_.timing.legacy ? p_.timing.legacySafetyMargin : p_.timing.timeLimitToTle;
    tleFactor = std::max(tleFactor, 1.1) * 1.05;
    // Runs stop past a cap above the limit, far enough to tell a TLE from a close call.
    double firstCap = p_.timing.given ? p_.timing.givenLimit * tleFactor : cap_;
    runPhase(first, firstCap);

    lowerBy_ = TimeBound();
    for (SubmissionState* s : first) {
        if (!s->lowerSide) continue;
        for (size_t t = 0; t < p_.tests.size(); ++t) {
            const TestRun& r = s->tests[t];
            if (r.run && r.r.verdict != "TLE" && (!lowerBy_.present || r.r.time > lowerBy_.time))
                lowerBy_ = {true, r.r.time, s->sub->program.path, p_.tests[t].name};
        }
    }
    limit_ = deriveTimeLimit(p_.timing, lowerBy_, TimeBound());
    double secondCap = std::max(limit_.value * tleFactor, 0.1);
    runPhase(second, secondCap);

    upperBy_ = TimeBound();
    for (SubmissionState* s : second) {
        if (!s->upperSide) continue;
        TimeBound slowest;
        for (size_t t = 0; t < p_.tests.size(); ++t) {
            const TestRun& r = s->tests[t];
            if (r.run && (!slowest.present || r.r.time > slowest.time))
                slowest = {true, std::max(r.r.time, r.r.verdict == "TLE" ? secondCap : 0.0), s->sub->program.path,
                           p_.tests[t].name};
        }
        if (slowest.present && (!upperBy_.present || slowest.time < upperBy_.time)) upperBy_ = slowest;
    }
    limit_ = deriveTimeLimit(p_.timing, lowerBy_, upperBy_);
    std::string how = p_.timing.given ? "from problem.yaml" : "derived";
    auto brief = [](double v) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.3g", v);
        return std::string(buffer);
    };
    std::string text =
        "time limit " + number(limit_.value) + " s (" + how + "; lower bound " + brief(limit_.lower) + " s";
    if (lowerBy_.present) text += " from " + lowerBy_.submission + " on " + lowerBy_.test;
    text += limit_.hasUpper
                ? "; upper bound " + brief(limit_.upper) + " s from " + upperBy_.submission + " on " + upperBy_.test
                : "; no upper bound";
    line(text + ")");
    if (!args_.has("--no-time-limit"))
        check("time_limit", p_.timing.given ? "problem.yaml" : "time limit", limit_.ok, limit_.message);
}

void Verifier::score(SubmissionState& s) {
    for (const PackageGroup& g : p_.groups) {
        std::vector<double> parts;
        bool passed = true, anyRun = false;
        for (size_t t : g.tests) {
            TestRun& r = s.tests[t];
            if (!r.run) continue;
            anyRun = true;
            passed &= r.verdict == "AC";
            if (!p_.scoring) continue;
            ScoreFiles files = r.r.scores;
            bool accepted = r.verdict == "AC";
            if (p_.generation != Generation::Current2025 && accepted && g.unbounded && !files.hasScore) {
                files.hasScore = true;
                files.score = p_.tests[t].settings.acceptScore;
            }
            std::string error;
            double v = testScore(g.aggregation, g.unbounded, g.maxScore, g.tests.size(), accepted, files, error);
            if (!error.empty() && r.verdict != "JE") {
                r.verdict = "JE";
                r.r.message = error;
                passed = false;
            }
            r.hasScore = true;
            r.score = v;
            parts.push_back(v);
        }
        s.groupPassed[g.name] = anyRun && passed;
        if (p_.scoring && anyRun) s.groupScores[g.name] = groupScore(g.aggregation, g.maxScore, parts, passed);
        if (p_.scoring && !anyRun) s.groupScores[g.name] = 0;
    }
    if (!p_.scoring) return;
    std::vector<double> parts;
    bool passed = true;
    for (const PackageGroup& g : p_.groups) {
        if (g.name == "sample") continue;
        parts.push_back(s.groupScores[g.name]);
        passed &= s.groupPassed[g.name];
    }
    s.score = p_.secretHasGroups ? groupScore(p_.secretAggregation, p_.secretMax, parts, passed)
                                 : (parts.empty() ? 0 : parts[0]);
}

void Verifier::judge() {
    double limit = limit_.value;
    for (SubmissionState& s : subs_) {
        if (!s.buildVerdict.empty()) {
            s.verdict = s.buildVerdict;
            s.ok = s.buildVerdict == "SKIPPED";
            if (s.buildVerdict == "CE") {
                s.failures.push_back("does not build: " + s.built.message);
                check("submission", s.sub->program.path, false, "does not build: " + s.built.message);
            }
            continue;
        }
        auto overall = [&](double at) {
            for (const TestRun& r : s.tests)
                if (r.run && verdictAt(r.r, at) != "AC") return verdictAt(r.r, at);
            return std::string("AC");
        };
        for (TestRun& r : s.tests) {
            if (!r.run) continue;
            r.verdict = verdictAt(r.r, limit);
            if (r.verdict == "TLE" && r.r.time > limit)
                r.r.message = "CPU time " + seconds(r.r.time) + " over the time limit of " + seconds(limit);
        }
        score(s);
        s.verdict = overall(limit);
        s.sensitive = overall(limit * 0.9) != s.verdict || overall(limit * 1.1) != s.verdict;
        std::vector<JudgedTest> judged;
        for (size_t t = 0; t < p_.tests.size(); ++t)
            judged.push_back({p_.tests[t].name, s.tests[t].run ? s.tests[t].verdict : "", s.tests[t].r.judgeMessage});
        for (const Expectation& e : s.sub->expectations) {
            double scopeScore = s.score;
            for (const PackageGroup& g : p_.groups)
                if (!e.scope.empty() && globMatches(e.scope, g.name)) scopeScore = s.groupScores[g.name];
            std::string why = checkExpectation(e, judged, p_.scoring, scopeScore);
            if (why.empty()) continue;
            s.ok = false;
            s.failures.push_back(why + " (" + e.origin + ")");
            for (const PackageTest& t : p_.tests)
                if (why.find(t.name + " ") == 0 || why.find(" " + t.name) != std::string::npos)
                    s.failedGroups.insert(t.group);
            if (why.rfind("no test", 0) == 0 || why.rfind("score", 0) == 0 || why.rfind("no judge", 0) == 0)
                s.failedGroups.insert("*");
        }
        std::string message;
        for (const std::string& f : s.failures) message += (message.empty() ? "" : "; ") + f;
        check("submission", s.sub->program.path, s.ok, message);
        std::string shown = p_.scoring ? s.verdict + " " + number(s.score) : s.verdict;
        line(s.sub->program.path + ": " + shown + (s.ok ? "" : "  (not as expected)") +
             (s.sensitive ? "  (sensitive to the time limit)" : ""));
    }
}

// The workbench's transcript marks what the interactor sent with "> ", the packages' samples
// with "<"; and the other way round.
std::vector<std::string> asInteraction(const std::string& transcript) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < transcript.size()) {
        size_t eol = transcript.find('\n', start);
        std::string l = transcript.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        start = eol == std::string::npos ? transcript.size() : eol + 1;
        std::string body = l.size() > 2 ? l.substr(2) : "";
        lines.push_back((l[0] == '>' ? "<" : ">") + body);
    }
    return lines;
}

std::vector<std::string> interactionLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t eol = text.find('\n', start);
        std::string l = text.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        start = eol == std::string::npos ? text.size() : eol + 1;
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

void Verifier::checkInteractions() {
    std::vector<const PackageTest*> samples;
    for (const PackageTest& t : p_.tests)
        if (!t.interaction.empty() && selected(t)) samples.push_back(&t);
    if (samples.empty() || !p_.interactive) return;
    if (p_.multiPass) {
        line("notice: the .interaction samples of a multi-pass problem are not checked against a run");
        return;
    }
    const SubmissionState* accepted = nullptr;
    for (const SubmissionState& s : subs_)
        if (s.buildVerdict.empty() && s.verdict == "AC" && s.sub->program.path.rfind("submissions/accepted/", 0) == 0) {
            accepted = &s;
            break;
        }
    if (!accepted) {
        line("notice: no accepted submission ran, so the .interaction samples are not checked");
        return;
    }
    size_t bad = 0;
    for (const PackageTest* t : samples) {
        std::string work = scratchFor("interaction");
        Settings settings;
        settings.timeLimit = std::max(limit_.value, 0.1);
        settings.memoryLimitMb = p_.memoryMb;
        settings.solution = accepted->built.command;
        settings.solution.args.insert(settings.solution.args.end(), t->settings.args.begin(), t->settings.args.end());
        settings.hasInteractor = true;
        settings.interactor = outputValidator_.command;
        settings.interactor.args.insert(settings.interactor.args.end(), t->settings.outputValidatorArgs.begin(),
                                        t->settings.outputValidatorArgs.end());
        settings.convention = Convention::Icpc;
        settings.outputs = work;
        settings.transcript = work + "/transcript";
        Test test;
        test.name = "run";
        test.input = t->input;
        test.answer = t->answer;
        Result r = judgeTest(settings, test);
        std::string transcript, expected;
        readFile(settings.transcript, transcript);
        readFile(t->interaction, expected);
        std::vector<std::string> got = asInteraction(transcript), want = interactionLines(expected);
        std::string message;
        for (size_t i = 0; i < std::max(got.size(), want.size()) && message.empty(); ++i) {
            if (i < got.size() && i < want.size() && got[i] == want[i]) continue;
            message = "line " + std::to_string(i + 1) + ": the sample has " +
                      (i < want.size() ? "'" + want[i] + "'" : "nothing") + ", a run of " +
                      accepted->sub->program.path + " gave " + (i < got.size() ? "'" + got[i] + "'" : "nothing");
        }
        if (message.empty() && r.verdict != Verdict::OK)
            message = "the run of " + accepted->sub->program.path + " got " + verdictName(r.verdict) + ": " + r.message;
        bad += message.empty() ? 0 : 1;
        check("interaction", "data/" + t->name + ".interaction", message.empty(), message);
        removeScratch(work);
    }
    line("checked " + std::to_string(samples.size()) + " .interaction sample" + (samples.size() == 1 ? "" : "s") +
         " against " + accepted->sub->program.path + ": " +
         (bad ? std::to_string(bad) + " differ" : "as in the package"));
}

void Verifier::table() {
    std::vector<std::string> columns;
    for (const PackageGroup& g : p_.groups)
        columns.push_back(g.name.rfind("secret/", 0) == 0 ? g.name.substr(7) : g.name);
    columns.push_back(p_.scoring ? "score" : "verdict");
    std::vector<std::vector<std::string>> rows;
    for (const SubmissionState& s : subs_) {
        std::vector<std::string> row{s.sub->program.path};
        for (const PackageGroup& g : p_.groups) {
            std::string cell;
            if (!s.buildVerdict.empty()) {
                cell = "-";
            } else {
                std::string v = "AC";
                double slowest = 0;
                bool any = false;
                for (size_t t : g.tests) {
                    const TestRun& r = s.tests[t];
                    if (!r.run) continue;
                    any = true;
                    if (v == "AC" && r.verdict != "AC") v = r.verdict;
                    slowest = std::max(slowest, r.r.time);
                }
                if (!any) {
                    cell = "not run";
                } else {
                    if (p_.scoring && g.name != "sample")
                        v = number(s.groupScores.at(g.name)) + (v == "AC" ? "" : " " + v);
                    char t[32];
                    std::snprintf(t, sizeof t, " %.2fs", slowest);
                    cell = v + (s.failedGroups.count(g.name) ? "!" : "") + t;
                }
            }
            row.push_back(cell);
        }
        std::string last = p_.scoring && s.buildVerdict.empty() ? number(s.score) : s.verdict;
        row.push_back(last + (s.ok ? "" : "!"));
        rows.push_back(row);
    }
    std::vector<size_t> width(columns.size() + 1, 0);
    width[0] = 10;
    for (size_t c = 0; c < columns.size(); ++c) width[c + 1] = columns[c].size();
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
    std::string header = "submission";
    header.resize(width[0], ' ');
    for (size_t c = 0; c < columns.size(); ++c) {
        std::string col = columns[c];
        col.resize(width[c + 1], ' ');
        header += "  " + col;
    }
    while (!header.empty() && header.back() == ' ') header.pop_back();
    line("");
    line(header);
    for (const auto& r : rows) {
        std::string text;
        for (size_t c = 0; c < r.size(); ++c) {
            std::string cell = r[c];
            cell.resize(width[c], ' ');
            text += (c ? "  " : "") + cell;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        line(text);
    }
    if (!rows.empty()) line("(! marks an expectation that failed there)");
}

bool Verifier::writeJson(const std::string& path) {
    std::ofstream j(path, std::ios::binary);
    if (!j) return false;
    bool ok = true;
    for (const Check& c : checks_) ok &= c.ok;
    j << "{\n  \"version\": 1,\n  \"problem\": " << jsonString(p_.name) << ",\n  \"ok\": " << (ok ? "true" : "false")
      << ",\n  \"format\": " << jsonString(generationName(p_.generation)) << ",\n";
    j << "  \"time_limit\": {\"value\": " << number(limit_.value) << ", \"source\": \""
      << (p_.timing.given ? "problem.yaml" : "derived") << "\", \"lower\": " << number(limit_.lower)
      << ", \"upper\": " << (limit_.hasUpper ? number(limit_.upper) : "null") << "},\n";
    j << "  \"checks\": [";
    for (size_t i = 0; i < checks_.size(); ++i) {
        const Check& c = checks_[i];
        j << (i ? ",\n" : "\n") << "    {\"kind\": " << jsonString(c.kind) << ", \"subject\": " << jsonString(c.subject)
          << ", \"ok\": " << (c.ok ? "true" : "false") << ", \"message\": " << jsonString(c.message) << "}";
    }
    j << "\n  ],\n  \"submissions\": [";
    for (size_t i = 0; i < subs_.size(); ++i) {
        const SubmissionState& s = subs_[i];
        std::set<std::string> permitted, required;
        for (const Expectation& e : s.sub->expectations) {
            if (!e.scope.empty()) continue;
            permitted.insert(e.permitted.begin(), e.permitted.end());
            required.insert(e.required.begin(), e.required.end());
        }
        auto list = [](const std::set<std::string>& v) {
            std::string out = "[";
            for (const std::string& x : v) out += (out.size() > 1 ? ", " : "") + jsonString(x);
            return out + "]";
        };
        const std::string& lang = s.sub->program.language;
        j << (i ? ",\n" : "\n") << "    {\"path\": " << jsonString(s.sub->program.path)
          << ", \"language\": " << (lang.empty() ? "null" : jsonString(lang))
          << ", \"verdict\": " << jsonString(s.verdict)
          << ", \"score\": " << (p_.scoring && s.buildVerdict.empty() ? number(s.score) : "null")
          << ", \"expected\": {\"permitted\": " << list(permitted) << ", \"required\": " << list(required) << "}"
          << ", \"ok\": " << (s.ok ? "true" : "false") << ", \"sensitive\": " << (s.sensitive ? "true" : "false")
          << ", \"tests\": [";
        bool first = true;
        for (size_t t = 0; t < s.tests.size(); ++t) {
            const TestRun& r = s.tests[t];
            if (!r.run) continue;
            j << (first ? "" : ", ") << "\n      {\"name\": " << jsonString(p_.tests[t].name)
              << ", \"verdict\": " << jsonString(r.verdict) << ", \"time\": " << number(r.r.time)
              << ", \"memory\": " << r.r.memory << ", \"score\": " << (r.hasScore ? number(r.score) : "null")
              << ", \"message\": " << jsonString(r.r.message) << "}";
            first = false;
        }
        j << "]}";
    }
    j << "\n  ],\n  \"workbench\": {\"version\": \"" << QUORLAX_WORKBENCH_VERSION << "\", \"jobs\": " << jobs_
      << ", \"cpu\": " << number(selfCpuSeconds()) << "}\n}\n";
    return static_cast<bool>(j);
}

int Verifier::run() {
    jobs_ = static_cast<int>(args_.count("-j", defaultJobs()));
    repeat_ = static_cast<int>(args_.count("--repeat", 1));
    cap_ = args_.positive("--time-cap", 10);
    for (const char* option : {"--submissions", "--data"})
        if (args_.has(option) && !globError(args_.text(option)).empty())
            throw UsageError{std::string("option ") + option + ": " + globError(args_.text(option))};
    std::string kinds = p_.scoring ? "scoring" : "pass-fail";
    if (p_.interactive) kinds += ", interactive";
    if (p_.multiPass) kinds += ", multi-pass";
    line("problem " + p_.name + " (" + generationName(p_.generation) + " format, " + kinds +
         "): " + std::to_string(p_.tests.size()) + " test cases in " + std::to_string(p_.groups.size()) + " groups, " +
         std::to_string(p_.submissions.size()) + " submissions");
    for (const std::string& n : p_.notices) line("notice: " + n);
    for (const PackageFault& f : p_.faults) check("package", f.file, false, f.text());
    line(p_.faults.empty()
             ? "package read: no faults"
             : "package read: " + std::to_string(p_.faults.size()) + " fault" + (p_.faults.size() == 1 ? "" : "s"));
    scratch_ = makeTemporaryFolder("verify");
    build();
    validate();
    if (haveOutputValidator_) {
        runAll();
        judge();
        checkInteractions();
    }
    table();
    bool ok = true;
    for (const Check& c : checks_) ok &= c.ok;
    size_t failed = 0;
    for (const Check& c : checks_)
        if (!c.ok) {
            ++failed;
            line(
                "FAIL " + c.kind + " " +
                (c.kind == "package" && c.message.rfind(c.subject, 0) == 0 ? c.message : c.subject + ": " + c.message));
        }
    line(ok ? "verify: every check passed"
            : "verify: " + std::to_string(failed) + " check" + (failed == 1 ? "" : "s") + " failed");
    int status = ok ? 0 : 1;
    if (args_.has("--json") && !writeJson(args_.text("--json"))) {
        std::fprintf(stderr, "quorlax verify: cannot write %s\n", args_.text("--json").c_str());
        status = 2;
    }
    removeScratch(scratch_);
    unregisterScratch(scratch_);
    return status;
}

}  // namespace

int commandVerify(const std::vector<std::string>& words) {
    Args args(words,
              {{"--submissions", true},
               {"--data", true},
               {"--repeat", true},
               {"--no-time-limit", false},
               {"--time-cap", true},
               {"--cache", true},
               {"-j", true},
               {"--json", true}},
              true);
    if (args.help()) {
        std::fputs(kVerifyHelp, stdout);
        return 0;
    }
    if (args.command().size() != 1) throw UsageError{"give one problem folder (quorlax verify PROBLEM_DIR)"};
    std::string root = args.command()[0];
    std::error_code error;
    if (!fs::is_directory(root, error)) throw UsageError{"problem folder '" + root + "' not found"};
    Package p = readPackage(root);
    Verifier v(args, p);
    return v.run();
}

}  // namespace workbench
