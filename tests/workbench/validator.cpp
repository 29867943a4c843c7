// Validates a test "a b" with 1 <= a, b <= max (the option -max, default 100); the
// feature "equal" marks a == b.
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    addFeature("equal");
    int top = opt<int>("max", 100);
    int a = inf.readInt(1, top, "a");
    inf.readSpace();
    int b = inf.readInt(1, top, "b");
    inf.readEoln();
    inf.readEof();
    if (a == b) feature("equal");
}
