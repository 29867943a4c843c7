// A checker built against the installed package.
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    int n = inf.readInt();
    for (int i = 0; i < n; i++) ouf.readWord();
    quitf(ResultOk, "installed quorlax %s", QUORLAX_VERSION);
}
