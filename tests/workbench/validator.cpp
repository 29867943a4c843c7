// Validates a test "a b" with 1 <= a, b <= 100; the feature "equal" marks a == b.
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    addFeature("equal");
    int a = inf.readInt(1, 100, "a");
    inf.readSpace();
    int b = inf.readInt(1, 100, "b");
    inf.readEoln();
    inf.readEof();
    if (a == b) feature("equal");
}
