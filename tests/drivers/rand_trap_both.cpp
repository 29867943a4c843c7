// A generator of two source files that both include the framework: they link
// into one program, and a call of the standard generator in either is caught.
//
//   rand_trap_both rand | srand <seed> | none
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quorlax.h"

int otherRand();
void otherSrand(unsigned int seed);

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    if (argc > 1 && std::strcmp(argv[1], "rand") == 0) std::printf("%d\n", otherRand());
    if (argc > 2 && std::strcmp(argv[1], "srand") == 0) otherSrand(static_cast<unsigned int>(std::atoi(argv[2])));
    std::printf("[%s]\n", pattern("[a-z]{5}").next(rnd).c_str());
    return 0;
}
