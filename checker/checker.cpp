// The checker: reads a count from the input, then that many pairs of words
// from the output and from the answer. What it enforces comes from the
// framework: at least 2n words in the output and nothing after them, and a
// sound input and answer.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    // A negative count reads as a huge unsigned one: the reads then go on
    // until one of them fails and ends the run.
    unsigned int n = static_cast<unsigned int>(inf.readInteger());
    for (unsigned int i = 0; i < n; ++i) {
        ouf.readWord();
        ouf.readWord();
        ans.readWord();
        ans.readWord();
    }
    quitf(ResultOk, "accepted for testing");
}
