// tokens: the output's white-space separated tokens must equal the answer's,
// in order and byte for byte.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    compareRemainingTokens();
}
