// A generator whose other source file knows nothing of the framework and
// calls the standard generator: the framework's traps must catch that call.
//
//   rand_trap rand | srand <seed> | none
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "quorlax.h"

int plainRand();
void plainSrand(unsigned int seed);

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    if (argc > 1 && std::strcmp(argv[1], "rand") == 0) std::printf("%d\n", plainRand());
    if (argc > 2 && std::strcmp(argv[1], "srand") == 0) plainSrand(static_cast<unsigned int>(std::atoi(argv[2])));
    std::printf("no trap\n");
    return 0;
}
