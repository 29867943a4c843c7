// The ready-made checkers over arbitrary contestant output, each against a
// few sound answers, with the output given as a file or fed through a pipe
// (the checker then reads /dev/stdin, which has no size to check). Escapes in
// the input stand for long runs of one byte (harness/long_runs.h).
//
// The first byte picks the checker (low four bits), the answer (bits 4 and
// 5), the pipe (bit 6) and a file-size limit of 1 MiB (bit 7), which the
// long runs reach; the rest is the output.

// Every header the checkers include, first, so that their own includes inside
// the namespaces below find them already included.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "quorlax.h"

// Each checker's main becomes program() in a namespace of its own, so that
// their helpers of the same names do not meet. They all end in a verdict.
#define main(...) program(__VA_ARGS__)
// clang-format off
namespace tokens_checker {
#include "../../checkers/tokens.cpp"
}
namespace tokens_icase_checker {
#include "../../checkers/tokens_icase.cpp"
}
namespace lines_checker {
#include "../../checkers/lines.cpp"
}
namespace integers_checker {
#include "../../checkers/integers.cpp"
}
namespace reals_checker {
#include "../../checkers/reals.cpp"
}
namespace yesno_checker {
#include "../../checkers/yesno.cpp"
}
namespace yesno_many_checker {
#include "../../checkers/yesno_many.cpp"
}
namespace unordered_checker {
#include "../../checkers/unordered.cpp"
}
namespace exact_checker {
#include "../../checkers/exact.cpp"
}
// clang-format on
#undef main

#include "../harness/fork_runner.h"
#include "../harness/long_runs.h"

namespace {

struct ReadyChecker {
    fuzz::ProgramMain program;
    const char* answers[4];
};

const ReadyChecker checkers[] = {
    {tokens_checker::program, {"a b c\n", "", "x\n", "1 2 3\n"}},
    {tokens_icase_checker::program, {"Hello WORLD\n", "", "x\n", "a[b\n"}},
    {lines_checker::program, {"a\nb b\n", "", "x  y\n\nz\n", "1\r\n2\r\n"}},
    {integers_checker::program, {"1 2 3\n", "", "-9223372036854775808 0\n", "42\n"}},
    {reals_checker::program, {"1 2.5 -3\n", "", "0.000001 1e5\n", "3.14159\n"}},
    {yesno_checker::program, {"YES\n", "no", "Yes\n", "NO\n"}},
    {yesno_many_checker::program, {"YES NO\n", "", "yes\n", "NO no YES\n"}},
    {unordered_checker::program, {"a b a\n", "", "x\n", "3 1 2\n"}},
    {exact_checker::program,
     {"a b\n", "", "x\r\n",
      "\xEF\xBB\xBF"
      "a\n"}},
};
const size_t CHECKER_COUNT = sizeof checkers / sizeof checkers[0];

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string dir = fuzz::workDirectory() + "/";
    const ReadyChecker& checker = checkers[(data[0] & 15) % CHECKER_COUNT];
    bool throughPipe = (data[0] & 64) != 0;
    // Registration opens ouf anew but keeps its limit; the forked run inherits it.
    ouf.fileSizeLimit = (data[0] & 128) != 0 ? size_t(1) << 20 : 134217728;
    std::string output = fuzz::expandRuns(data + 1, size - 1);
    fuzz::Run run;
    run.files = {{dir + "in", ""}, {dir + "ans", checker.answers[(data[0] >> 4) & 3]}};
    if (throughPipe) {
        run.inputThroughPipe = true;
        run.input = std::move(output);
        run.args = {dir + "in", "/dev/stdin", dir + "ans"};
    } else {
        run.files.push_back({dir + "out", std::move(output)});
        run.args = {dir + "in", dir + "out", dir + "ans"};
    }
    fuzz::Outcome o = fuzz::execute(checker.program, run);
    fuzz::requireCheckerVerdict(o);
    fuzz::requireOneVerdictLine(o);
    return 0;
}
