// The example validator over arbitrary standard input, without report files.
#include "quorlax.h"

// The program is included with its main renamed, so the renaming comes first.
// clang-format off
#include "../harness/program_main.h"
#include "../../examples/validator/validator.cpp"
// clang-format on
#undef main

#include "../harness/fork_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Run run;
    run.input.assign(reinterpret_cast<const char*>(data), size);
    fuzz::Outcome o = fuzz::execute(quorlax_fuzz_program_main, run);
    fuzz::requireSilentOrOneFailure(o);
    if (!o.out.empty()) fuzz::violated("output on stdout", o);
    return 0;
}
