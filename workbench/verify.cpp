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

// Takes a problem package through a fixed course: build its programs, validate its data, run the
// submissions, settle the time limit, judge and report. Verifier::run holds that order, and each
// step leaves its results in members that later steps read, above all checks_ and subs_. The runs
// come in two phases, because the slowest run of the submissions that must stay within the limit
// is needed to settle the limit the others run under. Raw results stay in TestRun::r, so
// judgeGroup can judge the same runs again once the limit is final. Builds, validations and
// submission runs are spread over threads by parallelFor.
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
    "  --user NAME          as root: the user the submissions run as (default: the workbench's own)\n"
    "  --json FILE          the results as JSON (docs/packages.md gives the schema)\n"
    "\n"
    "Exit code: 0 when every check passes, 1 when one fails, 2 for misuse.\n";

// One entry of the final account. A single one with ok false makes verify fail; failedChecks
// counts by kind.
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

// Six significant digits without trailing zeros: 2.0 prints as 2 and 1.23456789 as 1.23457. The
// JSON report uses it for its numbers too.
std::string number(double v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6g", v);
    return buffer;
}

// Calls body once for each index below n and returns when all calls are done. The calling thread
// takes its share, so 4 jobs with n 10 start three threads. body must lock whatever it shares
// beyond its own index.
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
    // Sets the count back to zero for the next step. It takes the same lock as tick, so the text
    // and the numbers on screen belong together.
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
        // The carriage return goes to the start of the line and the escape sequence erases to its
        // end. Without that, a shorter report line would leave the tail of the progress text on
        // screen.
        if (terminal_ && shown_) std::printf("\r\x1b[K");
        shown_ = false;
        std::fflush(stdout);
    }

private:
    // Expects the caller to hold mutex_ and must not lock it again, as it is not recursive.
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
    // False for a test that --data left out or whose group was held back. Such entries stay in the
    // list so that its indices match the package's tests, and the loops pass over them.
    bool run = false;
    // The run as measured, with the verdict it ended in. The verdict below is derived from it for
    // one limit and is replaced when judged at another.
    SubmissionRun r;
    std::string verdict;  // against the time limit
    double score = 0;
    bool hasScore = false;
};

// One chosen submission, from its build to its row in the table. sub points into the Package, and
// the run phases hold pointers to these states, so neither list may grow once the runs start.
struct SubmissionState {
    const PackageSubmission* sub = nullptr;
    BuiltProgram built;
    Command command;           // as the runs call it: the build, or its copy for another user
    std::string buildVerdict;  // "CE", "SKIPPED" or ""
    bool lowerSide = false, upperSide = false;
    std::vector<TestRun> tests;  // by package test index
    std::map<std::string, double> groupScores;
    // groupRun gets its entry when runPhase comes to the group; false there means that a required
    // group held it back.
    std::map<std::string, bool> groupPassed, groupRun;
    std::map<std::string, bool> groupFailed;  // some test ran and was not accepted
    double score = 0;
    std::string verdict;
    bool ok = true;
    std::vector<std::string> failures;
    std::set<std::string> failedGroups;
    // With a limit of 2 s the other limits tried are 1.8 and 2.2 s. An otherwise accepted run of
    // 1.9 s or 2.1 s makes this true, one of 1.5 s does not.
    bool sensitive = false;
};

// Judges a run afresh at a limit. A judge error stands whatever the time; otherwise time goes
// before the verdict, so a wrong answer after 2.3 s is TLE at a limit of 2 s. The 1e-9 keeps a
// rounding error from failing a run that lies exactly on the limit.
std::string verdictAt(const SubmissionRun& r, double limit) {
    if (r.verdict == "JE") return r.verdict;
    return r.time > limit + 1e-9 ? "TLE" : r.verdict;
}

// May this submission never exceed the limit (its runs bound it from below), or must it?
void sides(SubmissionState& s) {
    bool mayNotTle = false, mustTle = false;
    for (const Expectation& e : s.sub->expectations) {
        // An expectation about part of the data does not speak for the other tests, so it does not
        // decide the side.
        if (!e.scope.empty()) continue;
        // Permitting {AC} or {AC, WA} puts the submission on the lower side. An empty set
        // restricts nothing, so it has to be excluded first.
        if (!e.permitted.empty() && !e.permitted.count("TLE")) mayNotTle = true;
        if (!e.required.empty() && e.required.size() == 1 && e.required.count("TLE")) mustTle = true;
    }
    const std::string& use = s.sub->useForTimeLimit;
    // An explicit choice in the package wins over what the expectations imply. A value other than
    // "lower" and "upper" leaves both sides false, so the runs bound nothing.
    s.lowerSide = use.empty() ? mayNotTle : use == "lower";
    s.upperSide = use.empty() ? mustTle : use == "upper";
}

// The verdicts all of a submission's expectations over every test case permit together
// (all when none narrows them), and those some expectation requires.
void expectedVerdicts(const PackageSubmission& sub, std::vector<std::string>& permitted,
                      std::vector<std::string>& required) {
    // Permitted sets intersect while required ones unite: {AC, WA} together with {AC, TLE} permits
    // just AC.
    for (const std::string& v : packageVerdicts()) {
        bool allowed = true, needed = false;
        for (const Expectation& e : sub.expectations) {
            if (!e.scope.empty()) continue;
            allowed &= e.permitted.empty() || e.permitted.count(v) != 0;
            needed |= e.required.count(v) != 0;
        }
        if (allowed) permitted.push_back(v);
        if (needed) required.push_back(v);
    }
}

std::string defaultValidatorPath() {
#ifdef QUORLAX_DEFAULT_VALIDATOR
    return QUORLAX_DEFAULT_VALIDATOR;
#else
    return "";
#endif
}

// The option wins, then XDG_CACHE_HOME, then HOME. A variable that is set but empty counts as
// unset.
std::string cacheFolder(const Args& args) {
    if (args.has("--cache")) return args.text("--cache");
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && *xdg) return std::string(xdg) + "/quorlax/builds";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : "/tmp") + "/.cache/quorlax/builds";
}

// Lines of a transcript or sample, without the blanks and carriage returns at their ends.
std::vector<std::string> interactionLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A last line without a newline still counts, and a newline at the very end adds no empty
    // line, so a text of two lines gives two entries either way. Empty lines in between are kept
    // and compared.
    while (start < text.size()) {
        size_t eol = text.find('\n', start);
        std::string l = text.substr(start, eol == std::string::npos ? std::string::npos : eol - start);
        start = eol == std::string::npos ? text.size() : eol + 1;
        while (!l.empty() && (l.back() == '\r' || l.back() == ' ')) l.pop_back();
        lines.push_back(l);
    }
    return lines;
}

// Files a user other than the owner may read, folders it may enter.
void openToOthers(const std::string& root) {
    std::error_code error;
    auto open = [&](const fs::path& p) {
        // Symbolic links are left alone, since a change made through one would land on its target,
        // which may lie outside this folder.
        fs::file_status st = fs::symlink_status(p, error);
        if (error || fs::is_symlink(st)) return;
        // Reading is added everywhere. Execute goes to folders, which need it to be entered, and
        // to files the owner may run.
        fs::perms add = fs::perms::others_read | fs::perms::group_read;
        if (fs::is_directory(st) || (st.permissions() & fs::perms::owner_exec) != fs::perms::none)
            add |= fs::perms::others_exec | fs::perms::group_exec;
        fs::permissions(p, add, fs::perm_options::add, error);
    };
    open(root);
    for (fs::recursive_directory_iterator it(root, error), end; !error && it != end; it.increment(error))
        open(it->path());
}

class Verifier {
public:
    // Keeps references to both arguments, so they must outlive the object. Progress is shown when
    // standard output, descriptor 1, is a terminal.
    Verifier(const Args& args, Package& p) : args_(args), p_(p), progress_(isatty(1) != 0) {}

    int run();

private:
    // A line of the report, after the progress line is cleared.
    void line(const std::string& text) {
        progress_.clear();
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    }
    // Workers report through this, hence the lock. During a parallel step the checks arrive in the
    // order in which the items finish.
    void check(const std::string& kind, const std::string& subject, bool ok, const std::string& message) {
        std::lock_guard<std::mutex> lock(checksMutex_);
        checks_.push_back({kind, subject, ok, message});
    }
    // Reads checks_ without the lock, so call it after parallelFor has returned.
    size_t failedChecks(const std::string& kind) const {
        size_t n = 0;
        for (const Check& c : checks_) n += c.kind == kind && !c.ok ? 1 : 0;
        return n;
    }
    // The atomic counter keeps names apart when two threads ask for the same purpose at once,
    // giving for example run-7 and run-8. The caller removes the folder with removeScratch.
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

    // kind decides which validator runs and which outcome is right. It is also passed on as the
    // kind of the resulting Check, by which validate counts its failures.
    struct Item {
        const PackageTest* test;
        std::string kind;  // input, invalid_input, answer, valid_output, invalid_output
    };

    void build();
    size_t takeValidators(const std::vector<BuiltProgram>& built, const std::vector<const PackageProgram*>& programs,
                          size_t& failed);
    void takeSubmissions(const std::vector<BuiltProgram>& built, size_t at, size_t& failed);
    void stage();
    void validate();
    std::vector<Item> validationItems() const;
    void validateInput(const Item& item, const std::string& work);
    void validateOutput(const Item& item, const std::string& work);
    RunSetup setupFor(const SubmissionState& s, const PackageTest& t, double cap) const;
    void runTest(SubmissionState& s, size_t test, double cap);
    void runPhase(const std::vector<SubmissionState*>& subs, double cap, double judgeAt);
    void runAll();
    void boundFromBelow(const std::vector<SubmissionState*>& first);
    void boundFromAbove(const std::vector<SubmissionState*>& second, double cap);
    void reportTimeLimit();
    void judgeGroup(SubmissionState& s, const PackageGroup& g, double limit);
    void judge();
    void checkExpectations(SubmissionState& s);
    bool allSelected(const std::string& scope) const;
    void checkInteractions();
    bool checkInteraction(const SubmissionState& accepted, const PackageTest& t);
    void table();
    void readOptions();
    void announce();
    int finish();
    std::string tableCell(const SubmissionState& s, const PackageGroup& g) const;
    void printTable(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows);
    bool writeJson(const std::string& path);
    void jsonSubmission(std::ostream& j, const SubmissionState& s);

    const Args& args_;
    Package& p_;
    Progress progress_;
    int jobs_ = 1;
    int repeat_ = 1;
    // A uid of -1 means that no other user was asked for, and stage then copies nothing.
    int uid_ = -1, gid_ = -1;
    std::string scratch_, stage_;
    std::atomic<long> counter_{0};
    std::mutex checksMutex_;
    std::vector<Check> checks_;
    // Runs parallel to p_.inputValidators, failed builds included, so one index serves both.
    std::vector<BuiltProgram> inputValidators_;
    BuiltProgram outputValidator_;
    bool haveOutputValidator_ = false;
    std::string cache_;
    std::vector<SubmissionState> subs_;
    // Set twice by runAll: first from the lower bound alone, then from both bounds.
    TimeLimit limit_;
    TimeBound lowerBy_, upperBy_;
    // cap_ stops the first phase when the package gives no limit. tleFactor_ is the ratio of a
    // run's cap to the limit; 1.155 is the smallest value runAll can give it, 1.1 * 1.05.
    double cap_ = 10, tleFactor_ = 1.155;
    bool partialData_ = false;
};

// Builds everything in one parallel pass. The two take functions rely on the order of programs:
// the input validators, the package's own output validator if it has one, then the submissions in
// the order of subs_.
void Verifier::build() {
    BuildOptions options;
    options.cacheFolder = cache_ = cacheFolder(args_);
    options.memoryMb = p_.memoryMb;
    std::error_code error;
    fs::create_directories(options.cacheFolder, error);
    // Without a cache folder there is nowhere to keep the builds, so this ends the command as
    // misuse and not as a failed check.
    if (error) throw UsageError{"cannot make the build cache " + options.cacheFolder + ": " + error.message()};

    std::vector<const PackageProgram*> programs;
    for (const PackageProgram& v : p_.inputValidators) programs.push_back(&v);
    if (p_.hasOutputValidator) programs.push_back(&p_.outputValidator);
    for (const PackageSubmission& s : p_.submissions) {
        // --submissions is matched against the path without its first 12 characters,
        // 'submissions/', so a pattern sees accepted/a.cpp.
        std::string path = s.program.path.substr(std::string("submissions/").size());
        if (args_.has("--submissions") && !globCovers(args_.text("--submissions"), path)) continue;
        subs_.emplace_back();
        subs_.back().sub = &s;
        programs.push_back(&s.program);
    }
    // Given its full size at once, so each worker can fill its own slot without a lock.
    std::vector<BuiltProgram> built(programs.size());
    progress_.start("building", programs.size());
    parallelFor(programs.size(), jobs_, [&](size_t i) {
        built[i] = buildProgram(*programs[i], options);
        progress_.tick();
    });
    size_t failed = 0;
    size_t at = takeValidators(built, programs, failed);
    takeSubmissions(built, at, failed);
}

// The validators' builds, first in `built`; returns where the submissions' start.
size_t Verifier::takeValidators(const std::vector<BuiltProgram>& built,
                                const std::vector<const PackageProgram*>& programs, size_t& failed) {
    size_t at = 0;
    for (; at < p_.inputValidators.size(); ++at) {
        // Added even when the build failed, because validateInput pairs this list with the
        // package's by index and passes over the entries that are not ok.
        inputValidators_.push_back(built[at]);
        if (!built[at].ok) {
            ++failed;
            check("package", programs[at]->path, false, "input validator does not build: " + built[at].message);
        }
    }
    if (p_.hasOutputValidator) {
        outputValidator_ = built[at];
        // A package validator that does not build is not replaced by the default one, which need
        // not follow the same rules. The flag stays false, and run then leaves out the submission
        // runs and their judging.
        haveOutputValidator_ = built[at].ok;
        if (!built[at].ok) {
            ++failed;
            check("package", programs[at]->path, false, "output validator does not build: " + built[at].message);
        }
        return at + 1;
    }
    std::string path = defaultValidatorPath();
    // The default validator is a ready-made program and takes no slot in built. With two input
    // validators the submissions therefore start at index 2 here, but at 3 when the package has
    // its own output validator.
    if (!path.empty() && ::access(path.c_str(), X_OK) == 0) {
        outputValidator_.ok = true;
        outputValidator_.command.program = path;
        haveOutputValidator_ = true;
    } else {
        check("package", "output_validator", false, "the default output validator is not built: " + path);
    }
    return at;
}

void Verifier::takeSubmissions(const std::vector<BuiltProgram>& built, size_t at, size_t& failed) {
    size_t cached = 0;
    for (const BuiltProgram& b : built) cached += b.cached ? 1 : 0;
    std::map<std::string, std::vector<std::string>> skipped;
    for (SubmissionState& s : subs_) {
        // Relies on subs_ and the rest of built having the same order. The command starts as the
        // build's own; stage may point it at a copy.
        s.built = built[at++];
        s.command = s.built.command;
        if (s.built.ok) continue;
        // The three cases are reported differently: an unknown language fails a check here, a
        // missing tool gives a notice, and a failed build becomes a failed check in judge.
        if (s.sub->program.language.empty()) {
            s.buildVerdict = "SKIPPED";
            check("package", s.sub->program.path, false,
                  "no known language (from the file extensions or submissions.yaml)");
        } else if (s.built.missingTool) {
            s.buildVerdict = "SKIPPED";
            // Collected by message, so one absent tool gives a single notice that lists its
            // submissions.
            skipped[s.built.message].push_back(s.sub->program.path);
        } else {
            s.buildVerdict = "CE";
            ++failed;
        }
    }
    line("built " + std::to_string(built.size()) + " programs (" + std::to_string(cached) + " from the cache" +
         (failed ? ", " + std::to_string(failed) + " failed" : "") + ")");
    for (const auto& [why, paths] : skipped) {
        std::string list;
        for (const std::string& pth : paths) list += " " + pth;
        line("notice: " + why + "; skipped:" + list);
    }
}

// Submissions that run as another user cannot reach a cache in the workbench user's home:
// each runs from a copy of its build in a folder that user may read.
void Verifier::stage() {
    if (uid_ < 0) return;
    stage_ = makeTemporaryFolder("verify-programs");
    std::error_code error;
    // Other users may enter this folder but not list it, which is enough to start a program by its
    // full path.
    fs::permissions(stage_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec, error);
    std::string prefix = cache_ + "/";
    for (SubmissionState& s : subs_) {
        const std::string& program = s.built.command.program;
        // Submissions without a build are passed over, and so are commands whose program lies
        // outside the cache, as there is no cached folder to copy for them.
        if (!s.buildVerdict.empty() || program.rfind(prefix, 0) != 0) continue;
        // The key is the first folder below the cache. With the cache at /c and the program
        // /c/ab12/main it is ab12: the folder is copied to stage_/ab12 and the command becomes
        // stage_/ab12/main.
        std::string key = program.substr(prefix.size(), program.find('/', prefix.size()) - prefix.size());
        std::string copy = stage_ + "/" + key;
        // Submissions whose builds share a key share one copy.
        if (!fs::exists(copy)) {
            fs::copy(prefix + key, copy, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
            openToOthers(copy);
        }
        if (error) {
            s.buildVerdict = "CE";
            s.built.message = "cannot copy the build to " + copy + ": " + error.message();
            continue;
        }
        s.command.program = copy + program.substr(prefix.size() + key.size());
    }
}

std::vector<Verifier::Item> Verifier::validationItems() const {
    std::vector<Item> items;
    for (const PackageTest& t : p_.tests)
        if (selected(t)) {
            items.push_back({&t, "input"});
            // An answer can be judged as an output only where a single output file is the whole
            // result, which leaves out interactive and multi-pass problems.
            if (!p_.interactive && !p_.multiPass && !t.answer.empty()) items.push_back({&t, "answer"});
        }
    for (const PackageTest& t : p_.invalidInputs)
        if (selected(t)) items.push_back({&t, "invalid_input"});
    for (const auto* extra : {&p_.validOutputs, &p_.invalidOutputs})
        for (const PackageTest& t : *extra) {
            if (!selected(t)) continue;
            // The input that belongs to an extra output has to be valid itself, whether that
            // output is meant to pass or to fail.
            items.push_back({&t, "input"});
            if (!p_.interactive) items.push_back({&t, extra == &p_.validOutputs ? "valid_output" : "invalid_output"});
        }
    return items;
}

void Verifier::validate() {
    if (!haveOutputValidator_ && inputValidators_.empty()) return;
    std::vector<Item> items = validationItems();
    progress_.start("validating", items.size());
    parallelFor(items.size(), jobs_, [&](size_t i) {
        // A folder for each item keeps the files of validators that run side by side apart.
        std::string work = scratchFor("validate");
        if (items[i].kind == "input" || items[i].kind == "invalid_input")
            validateInput(items[i], work);
        else if (haveOutputValidator_)
            validateOutput(items[i], work);
        removeScratch(work);
        progress_.tick();
    });
    size_t bad = 0;
    // These five kinds come from this step alone, so their sum is its number of failures although
    // checks_ already holds other entries.
    for (const char* k : {"input", "invalid_input", "answer", "valid_output", "invalid_output"}) bad += failedChecks(k);
    line("validated " + std::to_string(items.size()) + " files with " + std::to_string(inputValidators_.size()) +
         " input validator" + (inputValidators_.size() == 1 ? "" : "s") + " and the " +
         (p_.hasOutputValidator ? "" : "default ") +
         "output validator: " + (bad ? std::to_string(bad) + " failed" : "all as expected"));
}

// Runs the input validators that were built. A valid input needs all of them to accept, and the
// first objection becomes the message; an invalid input needs just one of them to reject it.
void Verifier::validateInput(const Item& item, const std::string& work) {
    const PackageTest& t = *item.test;
    bool anyRejected = false;
    std::string why;
    for (size_t v = 0; v < inputValidators_.size(); ++v) {
        // takeValidators has already recorded the failed build, so it is not reported again for
        // each input.
        if (!inputValidators_[v].ok) continue;
        std::vector<std::string> args = t.settings.inputValidatorArgs.forValidator(p_.inputValidators[v].name);
        ValidatorVerdict r = runInputValidator(inputValidators_[v].command, args, t.input, work);
        // Only a proper rejection shows that an input is invalid. A validator that failed leaves
        // anyRejected as it was, and its message is used if no other validator rejects.
        if (r.kind == ValidatorVerdict::Rejected) anyRejected = true;
        if (item.kind == "input" && r.kind != ValidatorVerdict::Accepted && why.empty())
            why = p_.inputValidators[v].path + (r.kind == ValidatorVerdict::Rejected ? " rejects it" : " failed") +
                  (r.message.empty() ? "" : ": " + r.message);
        if (r.kind == ValidatorVerdict::Failed && item.kind == "invalid_input" && why.empty())
            why = p_.inputValidators[v].path + " failed: " + r.message;
    }
    std::string subject = "data/" + t.name + ".in";
    // Data saved on Windows is the usual reason a strict validator refuses good input.
    if (item.kind == "input" && !why.empty() && readHead(t.input, 1 << 16).find("\r\n") != std::string::npos)
        why += " (the file has CR LF line endings)";
    if (item.kind == "input")
        check("input", subject, why.empty(), why);
    else
        check("invalid_input", subject, anyRejected,
              anyRejected ? "" : (why.empty() ? "every input validator accepts it" : why));
}

// An answer file is judged as if a submission had printed it, with itself as the answer. Answers
// and valid outputs must be accepted and invalid outputs rejected; a validator that fails
// satisfies neither.
void Verifier::validateOutput(const Item& item, const std::string& work) {
    const PackageTest& t = *item.test;
    std::string output = item.kind == "answer" ? t.answer : t.output;
    std::string feedback = work + "/feedback";
    std::error_code error;
    fs::create_directories(feedback, error);
    ValidatorVerdict r =
        runOutputValidator(outputValidator_.command, outputArgs(t), t.input, t.answer, output, feedback);
    bool want = item.kind != "invalid_output";
    bool ok = want ? r.kind == ValidatorVerdict::Accepted : r.kind == ValidatorVerdict::Rejected;
    std::string message;
    if (!ok)
        message = r.kind == ValidatorVerdict::Failed
                      ? "the output validator failed: " + r.message
                      : std::string("the output validator ") + (want ? "rejects" : "accepts") + " it" +
                            (r.message.empty() ? "" : ": " + r.message);
    check(item.kind, "data/" + t.name + (item.kind == "answer" ? ".ans" : ".out"), ok, message);
}

// Sets everything about a run but its folder: the caller fills in work, and transcript if it wants
// one. The test's arguments go after those the command already has.
RunSetup Verifier::setupFor(const SubmissionState& s, const PackageTest& t, double cap) const {
    RunSetup setup;
    setup.submission = s.command;
    setup.submission.args.insert(setup.submission.args.end(), t.settings.args.begin(), t.settings.args.end());
    setup.validator = outputValidator_.command;
    setup.validatorArgs = outputArgs(t);
    setup.interactive = p_.interactive;
    setup.multiPass = p_.multiPass;
    setup.maxPasses = p_.validationPasses;
    setup.cpuCap = cap;
    setup.memoryMb = p_.memoryMb;
    setup.outputMb = p_.outputMb;
    setup.uid = uid_;
    setup.gid = gid_;
    return setup;
}

// The slowest of the repeats counts; a verdict other repeats did not get is said.
void Verifier::runTest(SubmissionState& s, size_t test, double cap) {
    const PackageTest& t = p_.tests[test];
    RunSetup setup = setupFor(s, t, cap);
    TestRun& out = s.tests[test];
    std::set<std::string> seen;
    for (int k = 0; k < repeat_; ++k) {
        setup.work = scratchFor("run");
        // A test without an answer file is run with /dev/null in its place, which reads as empty.
        SubmissionRun r = runSubmission(setup, t.input, t.answer.empty() ? "/dev/null" : t.answer);
        removeScratch(setup.work);
        // TLE is left out because repeats that differ in speed alone are not a disagreement worth
        // telling.
        if (r.verdict != "TLE") seen.insert(r.verdict);
        // Strictly slower, so the first of equally slow runs stays. After AC in 0.5 s and WA in
        // 0.7 s the result is WA at 0.7 s, and the message says that the repeats got AC, WA.
        if (k == 0 || r.time > out.r.time) out.r = r;
    }
    if (seen.size() > 1) {
        std::string all;
        for (const std::string& v : seen) all += (all.empty() ? "" : ", ") + v;
        out.r.message += (out.r.message.empty() ? "" : " ") + std::string("(the repeats got ") + all + ")";
    }
    out.run = true;
}

// Group by group, so that a group whose required groups did not pass is not run. A group
// passed when its runs, judged at judgeAt, are all accepted.
void Verifier::runPhase(const std::vector<SubmissionState*>& subs, double cap, double judgeAt) {
    // A group has to come after the groups it requires: one that has not been reached yet has no
    // entry for this submission and holds nothing back.
    for (const PackageGroup& g : p_.groups) {
        std::vector<std::pair<SubmissionState*, size_t>> jobs;
        for (SubmissionState* s : subs) {
            bool allowed = true;
            for (const std::string& req : g.requirePass) {
                // Requirements may be written short. 'sample' and names that start with 'secret'
                // are taken as they are, while 'group1' becomes 'secret/group1', the form used in
                // p_.groups.
                std::string name = req == "sample" || req.rfind("secret", 0) == 0 ? req : "secret/" + req;
                // A required group holds this one back if it was held back itself or had a run
                // that was not accepted, so the effect passes down a chain. A required group with
                // no runs, as when --data leaves it out, does not.
                if ((s->groupRun.count(name) && !s->groupRun[name]) || s->groupFailed[name]) allowed = false;
            }
            s->groupRun[g.name] = allowed;
            if (!allowed) continue;
            for (size_t t : g.tests)
                if (selected(p_.tests[t])) jobs.push_back({s, t});
        }
        progress_.start("running " + g.name, jobs.size());
        parallelFor(jobs.size(), jobs_, [&](size_t i) {
            runTest(*jobs[i].first, jobs[i].second, cap);
            progress_.tick();
        });
        // Done before the next group starts, since its requirements look at the marks judgeGroup
        // sets here.
        for (SubmissionState* s : subs)
            if (s->groupRun[g.name]) judgeGroup(*s, g, judgeAt);
    }
}

void Verifier::runAll() {
    std::vector<SubmissionState*> first, second;
    for (SubmissionState& s : subs_) {
        // One slot for each package test, also for submissions that will not run, so a test index
        // means the same everywhere.
        s.tests.assign(p_.tests.size(), TestRun());
        if (!s.buildVerdict.empty()) continue;
        // Decides the phase. Submissions that may not exceed the limit go first; the others,
        // including those that bound nothing, wait until there is a limit to stop them by.
        sides(s);
        (s.lowerSide ? first : second).push_back(&s);
    }
    // A factor of 1.5 gives 1.5 * 1.05 = 1.575, so with a limit of 2 s runs stop at 3.15 s. A
    // factor below 1.1 is raised to it, which keeps the cap beyond the limit plus 10% that judge
    // tries for sensitivity.
    double tleFactor = p_.timing.legacy ? p_.timing.legacySafetyMargin : p_.timing.timeLimitToTle;
    // Runs stop past a cap above the limit, far enough to tell a TLE from a close call.
    tleFactor_ = std::max(tleFactor, 1.1) * 1.05;
    // The runs that bound the limit from below are within it whatever it will be, so until it is
    // known they are judged at the cap.
    double firstCap = p_.timing.given ? p_.timing.givenLimit * tleFactor_ : cap_;
    runPhase(first, firstCap, p_.timing.given ? p_.timing.givenLimit : firstCap);
    boundFromBelow(first);
    // Provisional: the second phase needs a limit to run under before its own runs can give an
    // upper bound. The empty TimeBound says that there is none yet.
    limit_ = deriveTimeLimit(p_.timing, lowerBy_, TimeBound());
    // Never less than 0.1 s, so that a very small limit still leaves a program time to start.
    double secondCap = std::max(limit_.value * tleFactor_, 0.1);
    runPhase(second, secondCap, limit_.value);
    boundFromAbove(second, secondCap);
    // Worked out again with both bounds. judge uses this value, not the provisional one the second
    // phase was judged at.
    limit_ = deriveTimeLimit(p_.timing, lowerBy_, upperBy_);
    reportTimeLimit();
}

// The bound is the slowest run among the first-phase submissions, kept with its submission and
// test for the report. A run that ended as TLE is left out, because its time shows where it was
// stopped and not how long it needs.
void Verifier::boundFromBelow(const std::vector<SubmissionState*>& first) {
    lowerBy_ = TimeBound();
    for (SubmissionState* s : first)
        for (size_t t = 0; t < p_.tests.size(); ++t) {
            const TestRun& r = s->tests[t];
            if (r.run && r.r.verdict != "TLE" && (!lowerBy_.present || r.r.time > lowerBy_.time))
                lowerBy_ = {true, r.r.time, s->sub->program.path, p_.tests[t].name};
        }
}

// One run over the limit is enough for TLE, so each submission on the upper side counts with its
// slowest run, and the bound is the smallest of these. Slowest runs of 6 s and 9 s give 6 s.
void Verifier::boundFromAbove(const std::vector<SubmissionState*>& second, double cap) {
    upperBy_ = TimeBound();
    for (SubmissionState* s : second) {
        if (!s->upperSide) continue;
        TimeBound slowest;
        for (size_t t = 0; t < p_.tests.size(); ++t) {
            // A run stopped at the cap would have needed at least that long, so its time is taken
            // as no less than the cap.
            const TestRun& r = s->tests[t];
            if (r.run && (!slowest.present || r.r.time > slowest.time))
                slowest = {true, std::max(r.r.time, r.r.verdict == "TLE" ? cap : 0.0), s->sub->program.path,
                           p_.tests[t].name};
        }
        if (slowest.present && (!upperBy_.present || slowest.time < upperBy_.time)) upperBy_ = slowest;
    }
}

void Verifier::reportTimeLimit() {
    std::string how = p_.timing.given ? "from problem.yaml" : "derived";
    // The bounds are measured times and three digits do for them: 1.23456 shows as 1.23. The limit
    // itself goes through number.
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
    // --no-time-limit drops the check but not the line above, so the bounds can still be read.
    if (!args_.has("--no-time-limit")) check("time_limit", "problem.yaml", limit_.ok, limit_.message);
}

// Judges a group's runs against the limit and scores them: a scoring rule the output
// validator broke is a judge error of that test.
void Verifier::judgeGroup(SubmissionState& s, const PackageGroup& g, double limit) {
    // Runs once during the phases and again from judge at the final limit, so the verdict and the
    // score are worked out from the raw result each time.
    std::vector<double> parts;
    bool passed = true, anyRun = false;
    for (size_t t : g.tests) {
        TestRun& r = s.tests[t];
        if (!r.run) continue;
        anyRun = true;
        r.verdict = verdictAt(r.r, limit);
        if (r.verdict == "TLE" && r.r.time > limit)
            r.r.message = "CPU time " + seconds(r.r.time) + " over the time limit of " + seconds(limit);
        if (p_.scoring) {
            // The validator's score files count only where its verdict stands.
            ScoreFiles files = r.verdict == "AC" || r.verdict == "WA" ? r.r.scores : ScoreFiles();
            bool accepted = r.verdict == "AC";
            // In formats other than Current2025, an accepted test of an unbounded group may come
            // without a score file and then earns the test's acceptScore.
            if (p_.generation != Generation::Current2025 && accepted && g.unbounded && !files.hasScore) {
                files.hasScore = true;
                files.score = p_.tests[t].settings.acceptScore;
            }
            std::string error;
            double v = testScore(g.aggregation, g.unbounded, g.maxScore, g.tests.size(), accepted, files, error);
            // The error is put into r.verdict and not into r.r.verdict, so a later call starts
            // again from what the run gave. A test that is a judge error already keeps its own
            // message.
            if (!error.empty() && r.verdict != "JE") {
                r.verdict = "JE";
                r.r.message = error;
            }
            r.hasScore = true;
            r.score = v;
            parts.push_back(v);
        }
        passed &= r.verdict == "AC";
    }
    // A group without a single run is neither passed nor failed: it holds back no other group in
    // runPhase, yet it does not count as passed when the secret groups are joined.
    s.groupPassed[g.name] = anyRun && passed;
    s.groupFailed[g.name] = anyRun && !passed;
    if (p_.scoring) s.groupScores[g.name] = anyRun ? groupScore(g.aggregation, g.maxScore, parts, passed) : 0;
}

// Gives each submission its verdict, score and expectation check at the final limit. It must
// follow runAll, which fills both the runs and limit_.
void Verifier::judge() {
    double limit = limit_.value;
    for (SubmissionState& s : subs_) {
        if (!s.buildVerdict.empty()) {
            s.verdict = s.buildVerdict;
            // A skipped submission gets no new failure here, as takeSubmissions has already told
            // why, with a check or a notice.
            s.ok = s.buildVerdict == "SKIPPED";
            if (s.buildVerdict == "CE") {
                s.failures.push_back("does not build: " + s.built.message);
                check("submission", s.sub->program.path, false, "does not build: " + s.built.message);
            }
            continue;
        }
        for (const PackageGroup& g : p_.groups) judgeGroup(s, g, limit);
        if (p_.scoring) {
            std::vector<double> parts;
            bool passed = true;
            for (const PackageGroup& g : p_.groups) {
                // The sample group adds nothing to the score.
                if (g.name == "sample") continue;
                parts.push_back(s.groupScores[g.name]);
                passed &= s.groupPassed[g.name];
            }
            // With secret groups their scores are joined by the secret aggregation. Without them
            // the first entry is taken as it stands, or 0 if there is none.
            s.score = p_.secretHasGroups ? groupScore(p_.secretAggregation, p_.secretMax, parts, passed)
                                         : (parts.empty() ? 0 : parts[0]);
        }
        // The judges' verdict: the first test in order that was not accepted.
        s.verdict = "AC";
        for (const TestRun& r : s.tests)
            if (r.run && r.verdict != "AC") {
                s.verdict = r.verdict;
                break;
            }
        // Sensitive: some test's verdict would be another with a limit 10% lower or higher.
        for (const TestRun& r : s.tests)
            for (double f : {0.9, 1.1}) s.sensitive |= r.run && verdictAt(r.r, limit * f) != verdictAt(r.r, limit);
        checkExpectations(s);
    }
    if (partialData_)
        line(
            "notice: --data leaves test cases out, so required verdicts and scores are checked only where "
            "every test case ran");
}

// Every test case in the scope was selected by --data.
bool Verifier::allSelected(const std::string& scope) const {
    for (const PackageTest& t : p_.tests)
        if (inScope(scope, t.name) && !selected(t)) return false;
    return true;
}

void Verifier::checkExpectations(SubmissionState& s) {
    // Holds an entry for each package test; an empty verdict marks one that did not run.
    std::vector<JudgedTest> judged;
    for (size_t t = 0; t < p_.tests.size(); ++t)
        judged.push_back({p_.tests[t].name, s.tests[t].run ? s.tests[t].verdict : "", s.tests[t].r.judgeMessage,
                          s.tests[t].r.message});
    // A copy, because parts of it may be dropped below for this run while the package's own list
    // has to stay whole.
    for (Expectation e : s.sub->expectations) {
        // A test left out might be the very one that gives a required verdict, and a score lacks
        // its points, so neither can be held against the submission. Permitted verdicts are still
        // checked, as a single run is enough to break them.
        if ((!e.required.empty() || e.hasScore) && !allSelected(e.scope)) {
            e.required.clear();
            e.hasScore = false;
            partialData_ = true;
        }
        // An expectation without a scope is compared with the submission's score; one whose scope
        // matches a group is compared with that group's score.
        double scopeScore = s.score;
        for (const PackageGroup& g : p_.groups)
            if (!e.scope.empty() && globMatches(e.scope, g.name)) scopeScore = s.groupScores[g.name];
        std::string why = checkExpectation(e, judged, p_.scoring, scopeScore);
        if (why.empty()) continue;
        s.ok = false;
        s.failures.push_back(why + " (" + e.origin + ")");
        // The groups to mark are found from the text, by a test's name at its start or after a
        // blank. A change to the wording of checkExpectation's messages can therefore change the
        // '!' marks in the table.
        for (const PackageTest& t : p_.tests)
            if (why.find(t.name + " ") == 0 || why.find(" " + t.name) != std::string::npos)
                s.failedGroups.insert(t.group);
        // These failures are not tied to one test. "*" is not the name of a column, so it marks no
        // cell, but the last column still gets its '!' from s.ok.
        if (why.rfind("no test", 0) == 0 || why.rfind("score", 0) == 0 || why.rfind("no judge", 0) == 0)
            s.failedGroups.insert("*");
    }
    std::string message;
    for (const std::string& f : s.failures) message += (message.empty() ? "" : "; ") + f;
    // One check for each submission that was judged, passed or not, with its failures joined into
    // a single message.
    check("submission", s.sub->program.path, s.ok, message);
    std::string shown = p_.scoring ? s.verdict + " " + number(s.score) : s.verdict;
    line(s.sub->program.path + ": " + shown + (s.ok ? "" : "  (not as expected)") +
         (s.sensitive ? "  (sensitive to the time limit)" : ""));
}

void Verifier::checkInteractions() {
    std::vector<const PackageTest*> samples;
    for (const PackageTest& t : p_.tests)
        if (!t.interaction.empty() && selected(t)) samples.push_back(&t);
    if (samples.empty()) return;
    if (!p_.interactive && !p_.multiPass) {
        // A notice and not a failed check, so it does not touch the exit code.
        line("notice: .interaction samples belong to interactive and multi-pass problems; not checked");
        return;
    }
    const SubmissionState* accepted = nullptr;
    // Takes the first submission in order that lies in submissions/accepted/, was built and was
    // judged AC. This is why judge has to come before.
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
    for (const PackageTest* t : samples) bad += checkInteraction(*accepted, *t) ? 0 : 1;
    line("checked " + std::to_string(samples.size()) + " .interaction sample" + (samples.size() == 1 ? "" : "s") +
         " against " + accepted->sub->program.path + ": " +
         (bad ? std::to_string(bad) + " differ" : "as in the package"));
}

// A run of the accepted submission on the sample, its transcript line by line against the sample's.
bool Verifier::checkInteraction(const SubmissionState& accepted, const PackageTest& t) {
    // Uses the same cap as the second phase, so the run can go past the limit and verdictAt can
    // tell by how its time compares.
    RunSetup setup = setupFor(accepted, t, std::max(limit_.value * tleFactor_, 0.1));
    setup.work = scratchFor("interaction");
    setup.transcript = setup.work + "/transcript";
    SubmissionRun r = runSubmission(setup, t.input, t.answer.empty() ? "/dev/null" : t.answer);
    std::string transcript, expected;
    readFile(setup.transcript, transcript);
    readFile(t.interaction, expected);
    // Only after reading, since the transcript lies in this folder.
    removeScratch(setup.work);
    std::vector<std::string> got = interactionLines(transcript), want = interactionLines(expected);
    const std::string& who = accepted.sub->program.path;
    std::string message;
    // Goes up to the longer of the two, so a line missing or left over at the end also counts and
    // shows as 'nothing'. The first difference fills message, which ends the loop.
    for (size_t i = 0; i < std::max(got.size(), want.size()) && message.empty(); ++i) {
        if (i < got.size() && i < want.size() && got[i] == want[i]) continue;
        message = "line " + std::to_string(i + 1) + ": the sample has " +
                  (i < want.size() ? "'" + want[i] + "'" : "nothing") + ", a run of " + who + " gave " +
                  (i < got.size() ? "'" + got[i] + "'" : "nothing");
    }
    // A matching transcript is not enough: the run must also be accepted within the limit.
    std::string verdict = verdictAt(r, limit_.value);
    if (message.empty() && verdict != "AC")
        message = "the run of " + who + " got " + verdict + (r.message.empty() ? "" : ": " + r.message);
    check("interaction", "data/" + t.name + ".interaction", message.empty(), message);
    return message.empty();
}

// Gives for example 'AC 0.52s', or with scoring '40 WA! 1.20s': the group's score, the first
// verdict in test order that is not AC, a mark if an expectation failed here, and the slowest
// time. The sample shows no score.
std::string Verifier::tableCell(const SubmissionState& s, const PackageGroup& g) const {
    if (!s.buildVerdict.empty()) return "-";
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
    if (!any) return "not run";
    if (p_.scoring && g.name != "sample") v = number(s.groupScores.at(g.name)) + (v == "AC" ? "" : " " + v);
    char t[32];
    std::snprintf(t, sizeof t, " %.2fs", slowest);
    return v + (s.failedGroups.count(g.name) ? "!" : "") + t;
}

void Verifier::table() {
    std::vector<std::string> columns;
    // The 7 characters of 'secret/' are cut from the heading, so secret/group1 stands as group1.
    for (const PackageGroup& g : p_.groups)
        columns.push_back(g.name.rfind("secret/", 0) == 0 ? g.name.substr(7) : g.name);
    columns.push_back(p_.scoring ? "score" : "verdict");
    std::vector<std::vector<std::string>> rows;
    for (const SubmissionState& s : subs_) {
        std::vector<std::string> row{s.sub->program.path};
        for (const PackageGroup& g : p_.groups) row.push_back(tableCell(s, g));
        // In a scoring problem CE or SKIPPED takes the place of the score when there was nothing
        // to run.
        std::string last = p_.scoring && s.buildVerdict.empty() ? number(s.score) : s.verdict;
        row.push_back(last + (s.ok ? "" : "!"));
        rows.push_back(row);
    }
    printTable(columns, rows);
}

// A row starts with the submission's path, which columns does not include, so it must have no more
// than columns.size() + 1 cells.
void Verifier::printTable(const std::vector<std::string>& columns, const std::vector<std::vector<std::string>>& rows) {
    std::vector<size_t> width(columns.size() + 1, 0);
    // The length of 'submission', the heading that is put in front below.
    width[0] = 10;
    for (size_t c = 0; c < columns.size(); ++c) width[c + 1] = columns[c].size();
    for (const auto& r : rows)
        for (size_t c = 0; c < r.size(); ++c) width[c] = std::max(width[c], r[c].size());
    auto joined = [&](const std::vector<std::string>& cells) {
        std::string text;
        for (size_t c = 0; c < cells.size(); ++c) {
            std::string cell = cells[c];
            // Pads with blanks on the right. It never cuts a cell, because each width is the
            // largest in its column.
            cell.resize(width[c], ' ');
            text += (c ? "  " : "") + cell;
        }
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    };
    std::vector<std::string> header{"submission"};
    header.insert(header.end(), columns.begin(), columns.end());
    line("");
    line(joined(header));
    for (const auto& r : rows) line(joined(r));
    if (!rows.empty()) line("(! marks an expectation that failed there)");
}

// Returns false if the file cannot be opened or the stream has failed by the end, which finish
// turns into status 2. It only reads what the earlier steps left, so it has to come after them.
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
        j << (i ? ",\n" : "\n");
        jsonSubmission(j, subs_[i]);
    }
    j << "\n  ],\n  \"workbench\": {\"version\": \"" << QUORLAX_WORKBENCH_VERSION << "\", \"jobs\": " << jobs_
      << ", \"cpu\": " << number(selfCpuSeconds()) << "}\n}\n";
    return static_cast<bool>(j);
}

// The expected verdicts are those that hold over the whole data; expectations with a scope are not
// among them. An unknown language and a score that does not apply are written as null.
void Verifier::jsonSubmission(std::ostream& j, const SubmissionState& s) {
    std::vector<std::string> permitted, required;
    expectedVerdicts(*s.sub, permitted, required);
    auto list = [](const std::vector<std::string>& v) {
        std::string out = "[";
        for (const std::string& x : v) out += (out.size() > 1 ? ", " : "") + jsonString(x);
        return out + "]";
    };
    const std::string& lang = s.sub->program.language;
    j << "    {\"path\": " << jsonString(s.sub->program.path)
      << ", \"language\": " << (lang.empty() ? "null" : jsonString(lang)) << ", \"verdict\": " << jsonString(s.verdict)
      << ", \"score\": " << (p_.scoring && s.buildVerdict.empty() ? number(s.score) : "null")
      << ", \"expected\": {\"permitted\": " << list(permitted) << ", \"required\": " << list(required) << "}"
      << ", \"ok\": " << (s.ok ? "true" : "false") << ", \"sensitive\": " << (s.sensitive ? "true" : "false")
      << ", \"tests\": [";
    bool first = true;
    for (size_t t = 0; t < s.tests.size(); ++t) {
        const TestRun& r = s.tests[t];
        // Tests that did not run are left out of the list and not written with an empty verdict.
        if (!r.run) continue;
        j << (first ? "" : ", ") << "\n      {\"name\": " << jsonString(p_.tests[t].name)
          << ", \"verdict\": " << jsonString(r.verdict) << ", \"time\": " << number(r.r.time)
          << ", \"memory\": " << r.r.memory << ", \"score\": " << (r.hasScore ? number(r.score) : "null")
          << ", \"message\": " << jsonString(r.r.message) << "}";
        first = false;
    }
    j << "]}";
}

// Fills members that the later steps use, so run calls it first. A malformed pattern ends the
// command here as misuse, before any time goes into builds.
void Verifier::readOptions() {
    jobs_ = static_cast<int>(args_.count("-j", defaultJobs()));
    repeat_ = static_cast<int>(args_.count("--repeat", 1));
    cap_ = args_.positive("--time-cap", 10);
    // Only when asked: the runtimes of a package's languages are often installed for the
    // user who verifies it, out of another user's reach.
    if (args_.has("--user")) {
        Settings runAs;
        readSolutionOptions(args_, runAs);
        uid_ = runAs.uid;
        gid_ = runAs.gid;
    }
    for (const char* option : {"--submissions", "--data"})
        if (args_.has(option) && !globError(args_.text(option)).empty())
            throw UsageError{std::string("option ") + option + ": " + globError(args_.text(option))};
}

// The first lines: what the package is, its notices and its faults.
void Verifier::announce() {
    std::string kinds = p_.scoring ? "scoring" : "pass-fail";
    if (p_.interactive) kinds += ", interactive";
    if (p_.multiPass) kinds += ", multi-pass";
    auto counted = [](size_t n, const std::string& what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    line("problem " + p_.name + " (" + generationName(p_.generation) + " format, " + kinds +
         "): " + counted(p_.tests.size(), "test case") + " in " + counted(p_.groups.size(), "group") + ", " +
         counted(p_.submissions.size(), "submission"));
    for (const std::string& n : p_.notices) line("notice: " + n);
    // Faults do not stop the work: each becomes a failed check, and the programs are still built
    // and run.
    for (const PackageFault& f : p_.faults) check("package", f.file, false, f.text());
    line(p_.faults.empty()
             ? "package read: no faults"
             : "package read: " + std::to_string(p_.faults.size()) + " fault" + (p_.faults.size() == 1 ? "" : "s"));
}

// The failed checks, the last line, the JSON file; the scratch folders go.
int Verifier::finish() {
    bool ok = true;
    for (const Check& c : checks_) ok &= c.ok;
    size_t failed = 0;
    for (const Check& c : checks_)
        if (!c.ok) {
            ++failed;
            // A package message that already starts with the file's name is printed by itself, so
            // the name does not appear twice.
            line(
                "FAIL " + c.kind + " " +
                (c.kind == "package" && c.message.rfind(c.subject, 0) == 0 ? c.message : c.subject + ": " + c.message));
        }
    line(ok ? "verify: every check passed"
            : "verify: " + std::to_string(failed) + " check" + (failed == 1 ? "" : "s") + " failed");
    int status = ok ? 0 : 1;
    // A report that cannot be written replaces the status, whether the checks passed or not.
    if (args_.has("--json") && !writeJson(args_.text("--json"))) {
        std::fprintf(stderr, "quorlax verify: cannot write %s\n", args_.text("--json").c_str());
        status = 2;
    }
    // stage_ stays empty unless another user was asked for, so there may be just one folder to
    // remove.
    for (const std::string& dir : {scratch_, stage_})
        if (!dir.empty()) {
            removeScratch(dir);
            unregisterScratch(dir);
        }
    return status;
}

// The order matters. stage needs the finished builds, the runs use the commands it sets, and
// checkInteractions needs the limit and the verdicts that runAll and judge leave behind.
int Verifier::run() {
    readOptions();
    announce();
    scratch_ = makeTemporaryFolder("verify");
    build();
    stage();
    validate();
    if (haveOutputValidator_) {
        runAll();
        judge();
        checkInteractions();
    }
    table();
    return finish();
}

}  // namespace

// Accepts exactly one folder besides the options. Misuse is thrown as UsageError; otherwise the
// status comes from Verifier::run.
int commandVerify(const std::vector<std::string>& words) {
    Args args(words,
              {{"--submissions", true},
               {"--data", true},
               {"--repeat", true},
               {"--no-time-limit", false},
               {"--time-cap", true},
               {"--cache", true},
               {"-j", true},
               {"--json", true},
               {"--user", true}},
              true);
    if (args.help()) {
        std::fputs(kVerifyHelp, stdout);
        return 0;
    }
    if (args.command().size() != 1) throw UsageError{"give one problem folder (quorlax verify PROBLEM_DIR)"};
    std::string root = args.command()[0];
    std::error_code error;
    if (!fs::is_directory(root, error)) throw UsageError{"problem folder '" + root + "' not found"};
    // Declared before v, which keeps a reference to it and pointers to its programs and tests.
    Package p = readPackage(root);
    Verifier v(args, p);
    return v.run();
}

}  // namespace workbench
