// Runs stream ops (see ops_support.h) after the registration QUORLAX_SETUP
// chooses. A run whose ops all return ends quietly with exit code 0: the
// exit-time guard is disarmed, since no verdict is the point here.
#include "ops_support.h"

int main(int argc, char* argv[]) {
    ops::setup(argc, argv);
    for (const auto& op : ops::opList())
        if (!ops::streamOp(op.first, op.second)) ops::usage("unknown op " + op.first);
    disableFinalizeGuard();
    return 0;
}
