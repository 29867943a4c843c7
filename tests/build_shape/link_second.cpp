// Second translation unit: the process-wide objects must be the same in both units.
#include <cstdio>

#include "quorlax.h"

const InStream* infSeenByFirstUnit();
std::string formatInFirstUnit(int value);

int main() {
    disableFinalizeGuard();
    if (infSeenByFirstUnit() != &inf) {
        std::fputs("the two units see different inf objects\n", stderr);
        return 1;
    }
    if (formatInFirstUnit(7) != "value 7") {
        std::fputs("format called from the first unit gave a wrong text\n", stderr);
        return 1;
    }
    return 0;
}
