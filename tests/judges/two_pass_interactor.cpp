// A two-pass interaction: pass 1 sends n and expects 2n back, then asks for a
// second pass whose input is 2n; pass 2 sends that and expects it plus one.
// It also sets a team message and keeps the pass number in tout.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    long long n = inf.readLong();
    println(n);
    tout << "pass " << passNumber() << "\n";
    if (passNumber() == 1) {
        long long doubled = ouf.readLong();
        if (doubled != 2 * n) quitf(ResultWrongAnswer, "expected %lld, found %lld", 2 * n, doubled);
        writeNextPass(vtos(doubled) + "\n");
        setTeamMessage("pass 1 passed");
        quitf(ResultOk, "pass 1 of 2");
    }
    long long next = ouf.readLong();
    if (next != n + 1) quitf(ResultWrongAnswer, "expected %lld, found %lld", n + 1, next);
    quitf(ResultOk, "pass %d of 2", passNumber());
}
