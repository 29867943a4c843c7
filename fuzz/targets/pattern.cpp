// Pattern parsing and matching: the first line of the input is the pattern,
// every further line a subject, and a pattern without unbounded counts also
// generates a few strings. Matching is greedy and never gives characters back,
// so a generated string need not match its own pattern: only the run's end is
// checked.
#include <cstdio>
#include <string>

#include "quorlax.h"

#include "../harness/fork_runner.h"

namespace {

// Counts over a few thousand would make generation slow, not wrong.
bool smallCounts(const std::string& text) {
    size_t digits = 0;
    for (char c : text) {
        digits = (c >= '0' && c <= '9') ? digits + 1 : 0;
        if (digits > 3) return false;
    }
    return true;
}

int program(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    std::string data;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) data.append(buffer, n);
    size_t end = data.find('\n');
    std::string text = data.substr(0, end);
    pattern p(text);
    std::string subjects = end == std::string::npos ? "" : data.substr(end + 1);
    size_t start = 0;
    while (start <= subjects.size()) {
        size_t stop = subjects.find('\n', start);
        if (stop == std::string::npos) stop = subjects.size();
        std::printf("%d", p.matches(subjects.substr(start, stop - start)) ? 1 : 0);
        start = stop + 1;
    }
    if (text.find('*') == std::string::npos && text.find('+') == std::string::npos && smallCounts(text)) {
        for (int i = 0; i < 4; ++i) {
            std::string s = p.next(rnd);
            std::printf(" %d", p.matches(s) ? 1 : 0);
        }
    }
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Run run;
    run.input.assign(reinterpret_cast<const char*>(data), size);
    fuzz::Outcome o = fuzz::execute(program, run);
    fuzz::requireSilentOrOneFailure(o);
    return 0;
}
