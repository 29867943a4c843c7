// A validator built against the installed package, from the checker's precompiled header.
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    inf.readInt(1, 10, "n");
    inf.readEoln();
    inf.readEof();
}
