// The convention spelled in the source, as a setter writes it before the include.
#define QUORLAX_JUDGE cms
#include "quorlax.h"

static_assert(__quorlax_compiledJudge == __quorlax_CmsJudge, "QUORLAX_JUDGE cms before the include");

int main() {
    disableFinalizeGuard();
    return 0;
}
