// The unit-test binary includes the framework but never registers, so the exit-time
// guard is disarmed before anything else runs.
#include <gtest/gtest.h>

#include "quorlax.h"

int main(int argc, char** argv) {
    disableFinalizeGuard();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
