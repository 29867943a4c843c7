// The interaction row's interactor on the framework: n round trips, each a
// number sent to the solution and its successor read back.
// Usage: interactor <input-file> <test-output-file>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerInteraction(argc, argv);
    int n = inf.readInt(1, 10000000, "n");
    println(n);
    for (int i = 0; i < n; ++i) {
        int v = static_cast<int>(static_cast<long long>(i) * 7919 % 1000003);
        println(v);
        if (ouf.readInt() != v + 1) quitf(ResultWrongAnswer, "round trip %d: expected %d", i + 1, v + 1);
    }
    tout << n << "\n";
    quitf(ResultOk, "%d round trips", n);
}
