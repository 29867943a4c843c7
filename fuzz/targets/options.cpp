// Option parsing and typed lookups over an arbitrary argument vector: the
// input, split at NUL bytes, is the argument list of a generator that looks
// up a few keys and positions with several types. Messages quote arguments
// as they are, so a line feed in one would split the failure line: the
// harness turns line feeds into blanks, since arguments come from the problem
// setter's scripts, not from the contestant.
#include <string>

#include "quorlax.h"

#include "../harness/fork_runner.h"

namespace {

int program(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    (void)opt<int>("n", 0);
    (void)opt<long long>("m", 0LL);
    (void)opt<unsigned long long>("u", 0ULL);
    (void)opt<double>("x", 0.0);
    (void)opt<long double>("y", 0.0L);
    (void)opt<bool>("flag");
    (void)opt<std::string>("s", std::string());
    (void)opt("t", "");
    if (has_opt("k")) (void)opt<int>("k");
    if (argc > 1) (void)opt<std::string>(1);
    (void)opt<int>(2, 0);
    (void)opt<double>(3, 0.0);
    if (argc > 4) (void)opt<bool>(4);
    return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Run run;
    std::string text(reinterpret_cast<const char*>(data), size);
    for (char& c : text)
        if (c == '\n') c = ' ';
    size_t start = 0;
    while (start < text.size() && run.args.size() < 64) {
        size_t stop = text.find('\0', start);
        if (stop == std::string::npos) stop = text.size();
        run.args.push_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    fuzz::Outcome o = fuzz::execute(program, run);
    fuzz::requireSilentOrOneFailure(o);
    if (!o.out.empty()) fuzz::violated("output on stdout", o);
    return 0;
}
