/*
 * Shows test results as they come in and sums them up at the end, on the terminal and in a JSON
 * file. Table prints its header when built; started and finished may then come from several
 * threads, as one mutex guards the rows and the progress line below them. Rows appear in test
 * order, whatever order the tests end in. summary takes no lock, so it belongs after the last
 * finished. Test names and messages pass through terminalText or jsonString on their way out.
 */
#include "report.h"

#include <unistd.h>

#include <cmath>
#include <map>
#include <sstream>

#include "process.h"
#include "testset.h"

namespace workbench {

namespace {

const char* const kRed = "\x1b[1;31m";
const char* const kReset = "\x1b[0m";

// The format must hold exactly one conversion, for a double; the text is cut at 63 characters.
std::string number(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

std::string pointsValue(double points) {
    std::string s = number("%.10f", points);
    while (s.size() > 1 && s.back() == '0' && s.find('.') != std::string::npos) s.pop_back();
    if (s.back() == '.') s += '0';
    return s;
}

// Partial points lose their fraction, so 7.9 shows as "7"; a test without points leaves its column
// blank.
std::string pointsText(const Result& r) {
    if (!r.hasPoints) return "";
    if (r.verdict == Verdict::PARTIAL) return std::to_string(static_cast<long long>(r.points));
    return pointsValue(r.points);
}

struct PointsSummary {
    double total = 0;
    int tests = 0;
};

// Tests without points are not counted, so a mean taken from this is over the scored tests alone.
PointsSummary sumPoints(const std::vector<Result>& results) {
    PointsSummary p;
    for (const Result& r : results)
        if (r.hasPoints) {
            p.total += r.points;
            ++p.tests;
        }
    return p;
}

}  // namespace

// An escape byte comes out as the four characters \x1b. Bytes from 0x80 up pass unchanged, so
// UTF-8 text stays readable.
std::string terminalText(const std::string& text) {
    std::string s;
    for (char c : text) {
        unsigned char b = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\t') {
            s += ' ';
        } else if (b < 0x20 || b == 0x7f) {
            // A program's bytes must not move the cursor or recolour the terminal.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            s += escaped;
        } else {
            s += c;
        }
    }
    return s;
}

// Escaping comes first, so the limit holds for what is printed: at 100, a longer text keeps 97
// bytes and gets "...". The limit must be at least 3, since the subtraction is unsigned.
std::string shorten(const std::string& message, size_t limit) {
    std::string s = terminalText(message);
    if (s.size() > limit) s = s.substr(0, limit - 3) + "...";
    return s;
}

Table::Table(const std::vector<std::string>& names, bool terminal)
    : results_(names.size()), done_(names.size()), running_(names.size()), terminal_(terminal) {
    for (size_t i = 0; i < names.size(); ++i) {
        // The names go in before any result does, so that progress() can show a test that is still
        // running.
        results_[i].test = names[i];
        nameWidth_ = std::max(nameWidth_, terminalText(names[i]).size());
    }
    std::printf("%-*s  %-7s  %-8s  %8s  %9s  %s\n", static_cast<int>(nameWidth_), "test", "verdict", "points", "time",
                "memory", "message");
    std::fflush(stdout);
}

void Table::started(size_t index) {
    std::lock_guard<std::mutex> lock(mutex_);
    running_[index] = true;
    progress();
}

// A row waits until all tests before it are done. If test 2 of 0, 1 and 2 ends first, only the
// progress line changes; test 0 then prints its own row, and test 1 prints rows 1 and 2.
void Table::finished(size_t index, const Result& result) {
    std::lock_guard<std::mutex> lock(mutex_);
    results_[index] = result;
    done_[index] = true;
    running_[index] = false;
    ++finishedCount_;
    bool printed = false;
    while (nextToPrint_ < done_.size() && done_[nextToPrint_]) {
        // The progress line has no newline, so it is erased once before the first row takes its
        // place.
        if (!printed && progressShown_) std::fputs("\r\x1b[K", stdout);
        printed = true;
        progressShown_ = false;
        printRow(results_[nextToPrint_]);
        ++nextToPrint_;
    }
    progress();
    std::fflush(stdout);
}

void Table::printRow(const Result& r) const {
    bool loud = r.verdict == Verdict::FAIL;
    std::string verdict = verdictName(r.verdict);
    if (loud && terminal_) verdict = std::string(kRed) + verdict + kReset;
    // printf pads by bytes, and the colour codes take bytes but no columns. A red FAIL carries 7 +
    // 4 of them, so its width is 18 to fill 7 columns.
    int verdictWidth = 7 + static_cast<int>(verdict.size() - std::string(verdictName(r.verdict)).size());
    std::printf("%-*s  %-*s  %-8s  %8s  %9s  %s\n", static_cast<int>(nameWidth_), terminalText(r.test).c_str(),
                verdictWidth, verdict.c_str(), pointsText(r).c_str(), number("%.3f s", r.cpuSeconds).c_str(),
                number("%.1f MB", static_cast<double>(r.peakBytes) / 1048576.0).c_str(),
                shorten(r.message, 100).c_str());
}

// Redraws the line in place; the caller holds mutex_. Without a terminal it prints nothing, so a
// redirected table holds rows only.
void Table::progress() {
    if (!terminal_) return;
    if (progressShown_) std::fputs("\r\x1b[K", stdout);
    std::string running;
    for (size_t i = 0; i < running_.size() && running.size() < 60; ++i)
        if (running_[i]) running += " " + terminalText(results_[i].test);
    // After the last test the old line is already erased and no new one is drawn, leaving a clean
    // line for the summary.
    if (finishedCount_ == done_.size()) {
        progressShown_ = false;
        return;
    }
    std::printf("[%zu/%zu done] running%s", finishedCount_, done_.size(), running.c_str());
    progressShown_ = true;
    std::fflush(stdout);
}

void Table::summary() const {
    std::map<std::string, int> counts;
    const Result* slowest = nullptr;
    const Result* largest = nullptr;
    for (const Result& r : results_) {
        counts[verdictName(r.verdict)]++;
        // The comparison is strict, so the earlier test wins a tie.
        if (!slowest || r.cpuSeconds > slowest->cpuSeconds) slowest = &r;
        if (!largest || r.peakBytes > largest->peakBytes) largest = &r;
    }
    std::string line = std::to_string(results_.size()) + (results_.size() == 1 ? " test:" : " tests:");
    bool first = true;
    for (Verdict v : {Verdict::OK, Verdict::WA, Verdict::PE, Verdict::FAIL, Verdict::TLE, Verdict::MLE, Verdict::RE,
                      Verdict::POINTS, Verdict::PARTIAL}) {
        auto it = counts.find(verdictName(v));
        if (it == counts.end()) continue;
        line += std::string(first ? " " : ", ") + it->first + " " + std::to_string(it->second);
        first = false;
    }
    std::printf("%s\n", line.c_str());
    PointsSummary points = sumPoints(results_);
    if (points.tests > 0)
        std::printf("points: total %s, mean %s over %d %s with points\n", pointsValue(points.total).c_str(),
                    pointsValue(points.total / points.tests).c_str(), points.tests,
                    points.tests == 1 ? "test" : "tests");
    // Both pointers are set by the first result, so checking one is enough; with no tests the line
    // is left out.
    if (slowest)
        std::printf("slowest: %s %s; largest memory: %s %s\n", terminalText(slowest->test).c_str(),
                    number("%.3f s", slowest->cpuSeconds).c_str(), terminalText(largest->test).c_str(),
                    number("%.1f MB", static_cast<double>(largest->peakBytes) / 1048576.0).c_str());
    // Flushed before the lines on stderr, so that they follow the summary when both streams go to
    // the same place.
    std::fflush(stdout);
    // One closing line per cause, so that a failed generator is not blamed on the checker.
    for (const char* step : {"generator", "reference", "validator", ""}) {
        std::vector<std::string> names;
        // The empty step gathers the failures that name no step of their own.
        for (const Result& r : results_)
            if (r.verdict == Verdict::FAIL && r.failedStep == step) names.push_back(r.test);
        if (names.empty()) continue;
        std::string list;
        // At most 20 names are listed: with 25 failures the line says 25 tests, names 20 and ends
        // in "...".
        for (size_t i = 0; i < names.size() && i < 20; ++i) list += (i ? ", " : "") + names[i];
        if (names.size() > 20) list += ", ...";
        std::string cause = std::string(step) == "generator"   ? "the generator failed"
                            : std::string(step) == "reference" ? "the reference solution failed"
                            : std::string(step) == "validator"
                                ? "the validator rejected the test or failed"
                                : "the checker, the interactor or the test data is wrong";
        // stderr may go elsewhere than stdout, so it is asked for itself and terminal_ is not
        // used.
        std::fprintf(stderr, "%sFAIL%s on %zu %s (%s): %s\n", isatty(2) ? kRed : "", isatty(2) ? kReset : "",
                     names.size(), names.size() == 1 ? "test" : "tests", terminalText(list).c_str(), cause.c_str());
    }
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    // The bytes must be unsigned: where char is signed, those from 0x80 up would be negative and
    // fall into the branch for control characters.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else if (c >= 0x80) {
            // Bytes that are not ASCII are shown as code points of the same value, so the
            // file is always valid JSON whatever the programs wrote.
            out += "\\u00";
            const char* hex = "0123456789abcdef";
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// Builds the whole text in memory and writes it in one call, whose result it returns. With no
// results the list is empty, and slowest, largest_memory and points are null.
bool writeJson(const std::string& path, const std::vector<Result>& results, const JsonRun& run) {
    std::ostringstream j;
    std::map<std::string, int> counts;
    const Result* slowest = nullptr;
    const Result* largest = nullptr;
    j << "{\n  \"version\": 1,\n  \"tests\": [";
    for (size_t i = 0; i < results.size(); ++i) {
        const Result& r = results[i];
        counts[verdictName(r.verdict)]++;
        if (!slowest || r.cpuSeconds > slowest->cpuSeconds) slowest = &r;
        if (!largest || r.peakBytes > largest->peakBytes) largest = &r;
        // The comma goes before each entry but the first, as JSON allows none after the last.
        j << (i ? ",\n" : "\n") << "    {\"name\": " << jsonString(r.test) << ", \"verdict\": \""
          << verdictName(r.verdict) << "\", \"points\": " << (r.hasPoints ? number("%.10g", r.points) : "null")
          << ", \"time\": " << number("%.6f", r.cpuSeconds) << ", \"wall\": " << number("%.6f", r.wallSeconds)
          << ", \"memory\": " << r.peakBytes << ", \"message\": " << jsonString(r.message) << "}";
    }
    j << "\n  ],\n  \"summary\": {\"tests\": " << results.size() << ", \"counts\": {";
    bool first = true;
    // The map holds only verdicts that occurred, sorted by name, unlike the fixed order of the
    // printed summary.
    for (const auto& c : counts) {
        j << (first ? "" : ", ") << "\"" << c.first << "\": " << c.second;
        first = false;
    }
    j << "}, \"slowest\": " << (slowest ? jsonString(slowest->test) : "null")
      << ", \"largest_memory\": " << (largest ? jsonString(largest->test) : "null") << ", \"points\": ";
    // null tells "no test had points" apart from a total of 0, and the check keeps the mean from
    // dividing by zero.
    PointsSummary points = sumPoints(results);
    if (points.tests > 0)
        j << "{\"total\": " << number("%.10g", points.total)
          << ", \"mean\": " << number("%.10g", points.total / points.tests) << ", \"tests\": " << points.tests << "}";
    else
        j << "null";
    j << "},\n";
    // The memory limit is in megabytes here, while each test's memory above is in bytes.
    j << "  \"limits\": {\"time\": " << number("%.6g", run.timeLimit) << ", \"wall\": " << number("%.6g", run.wallLimit)
      << ", \"memory\": " << number("%.6g", run.memoryLimitMb) << "},\n";
    j << "  \"workbench\": {\"version\": \"" << QUORLAX_WORKBENCH_VERSION << "\", \"jobs\": " << run.jobs
      << ", \"cpu\": " << number("%.6f", selfCpuSeconds()) << "}\n}\n";
    return writeFile(path, j.str());
}

}  // namespace workbench
