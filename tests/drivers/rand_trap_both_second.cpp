// The second source file of rand_trap_both; it includes the framework too.
#include <cstdlib>

#include "quorlax.h"

int otherRand() { return std::rand(); }
void otherSrand(unsigned int seed) { std::srand(seed); }
