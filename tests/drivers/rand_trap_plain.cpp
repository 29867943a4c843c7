// Deliberately without the framework: only the C library's declarations.
#include <cstdlib>

int plainRand() { return std::rand(); }
void plainSrand(unsigned int seed) { std::srand(seed); }
