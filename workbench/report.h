// What a run shows: one row per test in test order, a summary, a progress line on a
// terminal, and the same results as JSON.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <vector>

#include "judge.h"

namespace workbench {

class Table {
public:
    Table(const std::vector<std::string>& names, bool terminal);
    // Called from any worker; prints every row that is now next in order.
    void started(size_t index);
    void finished(size_t index, const Result& result);
    void summary() const;
    const std::vector<Result>& results() const { return results_; }

private:
    void printRow(const Result& r) const;
    void progress();

    std::mutex mutex_;
    std::vector<Result> results_;
    std::vector<bool> done_, running_;
    size_t nextToPrint_ = 0, finishedCount_ = 0;
    size_t nameWidth_ = 4;
    bool terminal_;
    bool progressShown_ = false;
};

// Text for the terminal: control bytes escaped as \xNN, line feeds and tabs as blanks.
std::string terminalText(const std::string& text);
// The same, cut to `limit` bytes with "..." at the end.
std::string shorten(const std::string& message, size_t limit);
std::string jsonString(const std::string& s);

struct JsonRun {
    double timeLimit, wallLimit, memoryLimitMb;
    int jobs;
};
bool writeJson(const std::string& path, const std::vector<Result>& results, const JsonRun& run);

}  // namespace workbench
