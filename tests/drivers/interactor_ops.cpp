// An interactor that shows what registration set up, then talks once: it reads
// a word from the contestant (ouf, the standard input), writes it to the
// test-output file and accepts, whatever else the contestant sent.
//
// QUORLAX_DRIVER_OP=wrong makes it reject the word instead; =return makes main
// return without a verdict.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "quorlax.h"

namespace {

void show(const char* label, const InStream& s) {
    std::printf("%s: name=[%s] open=%d mode=%d\n", label, s.name.c_str(), s.isOpen ? 1 : 0, static_cast<int>(s.mode));
}

}  // namespace

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    show("inf", inf);
    show("ouf", ouf);
    show("ans", ans);
    std::printf("result=[%s] olvex=%d mode=%d testset=[%s]\n", resultName.c_str(), olvexMode ? 1 : 0, quorlaxMode,
                __quorlax_testset.c_str());
    std::fflush(stdout);
    std::string word = ouf.readWord();
    tout << "got " << word << "\n";
    const char* op = std::getenv("QUORLAX_DRIVER_OP");
    if (op != nullptr && std::strcmp(op, "wrong") == 0) quitf(ResultWrongAnswer, "rejected %s", word.c_str());
    if (op != nullptr && std::strcmp(op, "return") == 0) return 0;
    quitf(ResultOk, "interacted");
}
