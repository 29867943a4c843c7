// quorlax validate: the validator on every test, and what the overview logs of the
// whole set say about the bounds and features the tests reach.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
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

// Runs one validator over a whole test set, then tells which tests it rejects and which bounds and
// features the accepted ones reach. commandValidate drives it: checkAll fills one Checked per
// test, at the test's own index, and the printing and coverage functions read that list in turn.
// readLog turns an overview log into maps from a name to its hits, which collectCoverage inverts
// into lists of test names. The worker threads are joined before reporting starts, so the reports
// need no locks. The test set must stay loaded until the reports are written, as they take the
// names from it.
const char* const kValidateHelp =
    "usage: quorlax validate --validator V --tests T [--generated DIR] [-j N] [--convention NAME]\n"
    "\n"
    "Runs 'V --testOverviewLogFileName LOG' on every input of T (a folder or a script, as for\n"
    "run), reports each rejected test with the validator's message, then for every ranged\n"
    "variable whether some test reaches its minimum and its maximum, and for every feature\n"
    "whether some test has it, with the tests that do. What no test reaches comes first.\n"
    "V is a command line ('./validate --max_n 10'). --convention icpc: V accepts with exit\n"
    "code 42 and rejects with 43 (default: 0 and 3).\n"
    "\n"
    "--json FILE writes the same as JSON.\n"
    "\n"
    "Exit code: 0 when every test was accepted, 1 when some test was rejected, 2 for misuse.\n";

// What one validator run gave. A test that could not be prepared is kept here too, as not accepted
// and with the reason in message. The maps stay empty unless the test was accepted.
struct Checked {
    bool accepted = false;
    std::string message;
    // True when the log could be read, even if no line in it was understood.
    bool hasLog = false;
    // name -> (min hit, max hit); feature -> hit
    std::map<std::string, std::pair<bool, bool>> bounds;
    // A false value matters as well: it keeps the name known, so that a feature no test has can
    // still be listed.
    std::map<std::string, bool> features;
};

// One line of an overview log: "name": [min-value-hit] [max-value-hit], or feature "name": [hit].
void readLog(const std::string& text, Checked& c) {
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // The prefix has 9 characters, with the opening quote at index 8. For 'feature "tree":
        // hit' open is 8 and close is 13, so the name is the 4 characters from index 9 and the
        // marks start at 15.
        bool isFeature = line.compare(0, 9, "feature \"") == 0;
        size_t open = isFeature ? 8 : 0;
        if (line.size() <= open || line[open] != '"') continue;
        // Searched from the end, so a name that itself contains a quote and a colon stays whole.
        size_t close = line.rfind("\":");
        if (close == std::string::npos || close <= open) continue;
        std::string name = line.substr(open + 1, close - open - 1);
        std::string marks = line.substr(close + 2);
        if (isFeature) {
            c.features[name] = marks.find("hit") != std::string::npos;
        } else {
            // Without either mark this still stores {false, false}, which later shows both ends as
            // unreached. A name that comes twice in a log keeps its last line.
            c.bounds[name] = {marks.find("min-value-hit") != std::string::npos,
                              marks.find("max-value-hit") != std::string::npos};
        }
    }
}

// Cuts the list after 12 names: 15 names give the first 12 and then ' ... (15 tests)', where the
// number is the total.
std::string listTests(const std::vector<std::string>& names) {
    std::string s;
    for (size_t i = 0; i < names.size() && i < 12; ++i) s += (i ? " " : "") + terminalText(names[i]);
    if (names.size() > 12) s += " ... (" + std::to_string(names.size()) + " tests)";
    return s;
}

// Returns the results in test order, whatever order the runs end in. A rejection or a failed
// preparation is stored in its own element and does not stop the other tests.
std::vector<Checked> checkAll(TestSet& set, const Command& validator, Convention convention, int jobs,
                              const std::string& scratch) {
    // Sized before a thread starts, so the elements never move and each thread writes just those
    // whose index it drew.
    std::vector<Checked> checked(set.tests.size());
    std::atomic<size_t> next{0};
    auto worker = [&]() {
        for (;;) {
            // The atomic increment hands each index to one thread; an index past the end tells the
            // thread to stop.
            size_t i = next++;
            if (i >= set.tests.size()) return;
            Test& test = set.tests[i];
            Checked& c = checked[i];
            std::string why = prepareTest(set, test, Settings{}.solutionLimits());
            if (!why.empty()) {
                c.message = why;
                continue;
            }
            // The index is part of the file names, so runs going on at once do not write into each
            // other's log.
            std::string base = scratch + "/" + std::to_string(i);
            // A copy, since the log name differs from run to run and the threads share validator.
            Command run = validator;
            run.args.push_back("--testOverviewLogFileName");
            run.args.push_back(base + ".log");
            Limits limits;
            limits.wallSeconds = 60;
            Outcome o = runWithFiles(run, test.input, "", base + ".err", limits);
            Report r = readValidatorReport(convention, o, readConsole(base + ".err"));
            if (r.verdict != Verdict::OK) {
                c.message = r.message.empty() ? "rejected" : r.message;
                continue;
            }
            c.accepted = true;
            std::string log;
            c.hasLog = readFile(base + ".log", log);
            readLog(log, c);
        }
    };
    // With -j 8 and 3 tests this is 3: two new threads and the calling one, which works too. With
    // no tests it is 1, and the calling thread stops at its first draw.
    int threads = std::max(1, std::min<int>(jobs, static_cast<int>(set.tests.size())));
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) pool.emplace_back(worker);
    worker();
    for (std::thread& t : pool) t.join();
    return checked;
}

// Prints the count of accepted tests and each rejected one; returns how many were rejected.
size_t printRejected(const TestSet& set, const std::vector<Checked>& checked) {
    size_t width = 4;
    for (const Test& t : set.tests) width = std::max(width, t.name.size());
    std::vector<size_t> rejected;
    for (size_t i = 0; i < checked.size(); ++i)
        if (!checked[i].accepted) rejected.push_back(i);
    std::printf("%zu of %zu %s accepted\n", checked.size() - rejected.size(), checked.size(),
                checked.size() == 1 ? "test" : "tests");
    if (!rejected.empty()) {
        std::printf("rejected:\n");
        for (size_t i : rejected)
            std::printf("  %-*s  %s\n", static_cast<int>(width), terminalText(set.tests[i].name).c_str(),
                        shorten(checked[i].message, 150).c_str());
    }
    return rejected.size();
}

// Which tests reach what, over the accepted tests.
struct Coverage {
    // name -> (tests reaching its minimum, tests reaching its maximum)
    std::map<std::string, std::pair<std::vector<std::string>, std::vector<std::string>>> bounds;
    std::map<std::string, std::vector<std::string>> features;
    bool anyLog = false;
};

// Turns the maps round, from what each test reaches to which tests reach it. Tests are taken in
// order, so each list keeps the set's order.
Coverage collectCoverage(const TestSet& set, const std::vector<Checked>& checked) {
    Coverage coverage;
    for (size_t i = 0; i < checked.size(); ++i) {
        const Checked& c = checked[i];
        if (!c.accepted) continue;
        coverage.anyLog |= c.hasLog;
        for (const auto& b : c.bounds) {
            // The lookup creates the entry even if this test hits neither end. A list that is
            // still empty after the last test is what printCoverage reports as never reached.
            auto& entry = coverage.bounds[b.first];
            if (b.second.first) entry.first.push_back(set.tests[i].name);
            if (b.second.second) entry.second.push_back(set.tests[i].name);
        }
        for (const auto& f : c.features) {
            auto& entry = coverage.features[f.first];
            if (f.second) entry.push_back(set.tests[i].name);
        }
    }
    return coverage;
}

void printCoverage(const Coverage& coverage, bool anyAccepted) {
    // With no test accepted no log was read, so its absence says nothing about the validator; the
    // code then goes on with empty maps and prints neither section.
    if (!coverage.anyLog && anyAccepted) {
        std::printf("the validator wrote no overview log\n");
        return;
    }
    std::vector<std::string> never, reached;
    for (const auto& b : coverage.bounds) {
        std::string name = "\"" + terminalText(b.first) + "\"";
        // The two ends are judged apart, so a variable with just its minimum reached appears in
        // both sections.
        if (b.second.first.empty()) never.push_back(name + " minimum");
        if (b.second.second.empty()) never.push_back(name + " maximum");
        if (!b.second.first.empty()) reached.push_back(name + " minimum: " + listTests(b.second.first));
        if (!b.second.second.empty()) reached.push_back(name + " maximum: " + listTests(b.second.second));
    }
    for (const auto& f : coverage.features) {
        std::string name = "feature \"" + terminalText(f.first) + "\"";
        if (f.second.empty())
            never.push_back(name);
        else
            reached.push_back(name + ": " + listTests(f.second));
    }
    if (!never.empty()) {
        std::printf("never reached:\n");
        for (const std::string& s : never) std::printf("  %s\n", s.c_str());
    }
    if (!reached.empty()) {
        std::printf("reached:\n");
        for (const std::string& s : reached) std::printf("  %s\n", s.c_str());
    }
}

// rejected must be the count printRejected returned for the same checked, because the number of
// accepted tests is worked out from it.
std::string jsonReport(const TestSet& set, const std::vector<Checked>& checked, size_t rejected,
                       const Coverage& coverage, int jobs) {
    std::ostringstream j;
    auto names = [](const std::vector<std::string>& list) {
        std::string s = "[";
        for (size_t i = 0; i < list.size(); ++i) s += (i ? ", " : "") + jsonString(list[i]);
        return s + "]";
    };
    j << "{\n  \"version\": 1,\n  \"tests\": [";
    for (size_t i = 0; i < checked.size(); ++i)
        j << (i ? ",\n" : "\n") << "    {\"name\": " << jsonString(set.tests[i].name)
          << ", \"accepted\": " << (checked[i].accepted ? "true" : "false")
          << ", \"message\": " << jsonString(checked[i].message) << "}";
    j << "\n  ],\n  \"summary\": {\"tests\": " << checked.size() << ", \"accepted\": " << checked.size() - rejected
      << "},\n  \"bounds\": [";
    bool first = true;
    for (const auto& b : coverage.bounds) {
        j << (first ? "\n" : ",\n") << "    {\"name\": " << jsonString(b.first)
          << ", \"minimum\": " << names(b.second.first) << ", \"maximum\": " << names(b.second.second) << "}";
        first = false;
    }
    // If first is still true the loop wrote nothing, and the bracket closes right where it opened.
    j << (first ? "" : "\n  ") << "],\n  \"features\": [";
    first = true;
    for (const auto& f : coverage.features) {
        j << (first ? "\n" : ",\n") << "    {\"name\": " << jsonString(f.first) << ", \"tests\": " << names(f.second)
          << "}";
        first = false;
    }
    char cpu[32];
    std::snprintf(cpu, sizeof cpu, "%.6f", selfCpuSeconds());
    j << (first ? "" : "\n  ") << "],\n  \"workbench\": {\"version\": \"" << QUORLAX_WORKBENCH_VERSION
      << "\", \"jobs\": " << jobs << ", \"cpu\": " << cpu << "}\n}\n";
    return j.str();
}

}  // namespace

int commandValidate(const std::vector<std::string>& words) {
    Args args(words,
              {{"--validator", true},
               {"--tests", true},
               {"--generated", true},
               {"-j", true},
               {"--convention", true},
               {"--json", true}},
              false);
    if (args.help()) {
        std::fputs(kValidateHelp, stdout);
        return 0;
    }
    if (!args.has("--validator")) throw UsageError{"no validator given (--validator V)"};
    if (!args.has("--tests")) throw UsageError{"no tests given (--tests T)"};
    Convention convention = conventionOption(args);
    Command validator = commandOption(args, "--validator", "validator");
    int jobs = static_cast<int>(args.count("-j", defaultJobs()));
    TestSet set = loadTests(args.text("--tests"), args.text("--generated"), {}, false);
    std::string scratch = makeTemporaryFolder("validate");

    std::vector<Checked> checked = checkAll(set, validator, convention, jobs, scratch);
    size_t rejected = printRejected(set, checked);
    Coverage coverage = collectCoverage(set, checked);
    printCoverage(coverage, rejected < checked.size());
    std::fflush(stdout);
    int status = rejected == 0 ? 0 : 1;
    // A report that cannot be written makes the status 2, even when tests were rejected.
    if (args.has("--json") && !writeFile(args.text("--json"), jsonReport(set, checked, rejected, coverage, jobs))) {
        std::fprintf(stderr, "quorlax validate: cannot write %s\n", args.text("--json").c_str());
        status = 2;
    }
    std::error_code ignored;
    // The form with an error code keeps a file system error from throwing, so the status still
    // gets returned.
    std::filesystem::remove_all(scratch, ignored);
    unregisterScratch(scratch);
    // Comes last because the reports above still read the tests' names.
    releaseTests(set);
    return status;
}

}  // namespace workbench
