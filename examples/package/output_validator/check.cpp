// The team's sum against the answer's. The judges call it with the feedback folder,
// which quorlax recognises, so the verdict lands in judgemessage.txt.
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    long long expected = ans.readLong();
    long long found = ouf.readLong();
    if (found != expected) quitf(ResultWrongAnswer, "expected %lld, found %lld", expected, found);
    quitf(ResultOk, "the sum is %lld", found);
}
