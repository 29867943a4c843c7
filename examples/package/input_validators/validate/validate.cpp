// The input: n, then n integers on one line. A group narrows the bounds with its
// input_validator_args (max_n=10 max_a=1000).
#define QUORLAX_JUDGE icpc
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    int n = inf.readInt(1, opt<int>("max_n", 20000), "n");
    inf.readEoln();
    long long bound = opt<long long>("max_a", 1000000000);
    for (int i = 0; i < n; ++i) {
        if (i > 0) inf.readSpace();
        inf.readLong(-bound, bound, "a_i");
    }
    inf.readEoln();
    inf.readEof();
}
