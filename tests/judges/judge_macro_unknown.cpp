// Must not compile: the macro names no judge.
#define QUORLAX_JUDGE domjudge
#include "quorlax.h"

int main() {}
