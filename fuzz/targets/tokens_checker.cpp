// A checker that reads integers, reals, patterned words, lines and batches
// from arbitrary contestant output, against a sound input and answer chosen by
// the first byte (low two bits), as a file or fed through a pipe (bit 2).
// Escapes in the output stand for long runs of one byte (harness/long_runs.h).
#include "quorlax.h"

// The program is included with its main renamed, so the renaming comes first.
// clang-format off
#include "../harness/program_main.h"
#include "../../tests/drivers/tokens_checker.cpp"
// clang-format on
#undef main

#include "../harness/fork_runner.h"
#include "../harness/long_runs.h"

namespace {

const char* const inputs[] = {"0\n", "1\n", "2\n", "1\n"};
const char* const answers[] = {
    "1 2 3\n0.5\n",
    "42 3.14159 hello\nsome free text\n-1 0 1\n2.5\n",
    "-7 1e3 ab\n\n9223372036854775807 -0.000001 zz\na  b\tc\n1 2 3\n-0.125\n",
    "0 0 x\n \n0 0 0\n0.0\n",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string dir = fuzz::workDirectory() + "/";
    size_t which = data[0] & 3;
    fuzz::Run run;
    std::string output = fuzz::expandRuns(data + 1, size - 1);
    run.files = {{dir + "in", inputs[which]}, {dir + "ans", answers[which]}};
    if (data[0] & 4) {
        run.inputThroughPipe = true;
        run.input = std::move(output);
        run.args = {dir + "in", "/dev/stdin", dir + "ans"};
    } else {
        run.files.push_back({dir + "out", std::move(output)});
        run.args = {dir + "in", dir + "out", dir + "ans"};
    }
    fuzz::Outcome o = fuzz::execute(quorlax_fuzz_program_main, run);
    fuzz::requireCheckerVerdict(o);
    fuzz::requireOneVerdictLine(o);
    return 0;
}
