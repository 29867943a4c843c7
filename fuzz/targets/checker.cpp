// The checker program over arbitrary contestant output, with a sound input and
// answer chosen by the first byte, and a result file (plain or XML) now and then.
#include "quorlax.h"

// The program is included with its main renamed, so the renaming comes first.
// clang-format off
#include "../harness/program_main.h"
#include "../../checker/checker.cpp"
// clang-format on
#undef main

#include "../harness/fork_runner.h"

namespace {

const char* const inputs[] = {"0\n", "1\n", "2\n", "3\n"};
const char* const answers[] = {"", "a b\n", "x y\nz w\n", "1 2 3 4 5 6\n"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string dir = fuzz::workDirectory() + "/";
    unsigned choice = data[0];
    fuzz::Run run;
    size_t which = choice & 3;
    run.files = {{dir + "in", inputs[which]},
                 {dir + "ans", answers[which]},
                 {dir + "out", std::string(reinterpret_cast<const char*>(data) + 1, size - 1)}};
    run.args = {dir + "in", dir + "out", dir + "ans"};
    bool resultFile = (choice & 4) != 0;
    if (resultFile) {
        run.args.push_back(dir + "res");
        if (choice & 8) run.args.push_back("-olvex");
    }
    fuzz::Outcome o = fuzz::execute(quorlax_fuzz_program_main, run);
    fuzz::requireCheckerVerdict(o);
    if (resultFile) {
        if (o.err != "\nSee file to check exit message\n")
            fuzz::violated("console does not point to the result file", o);
    } else {
        fuzz::requireOneVerdictLine(o);
    }
    return 0;
}
