// Makes a test "a b" with 1 <= a, b <= max (-max, default 100).
#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    int maxValue = opt<int>("max", 100);
    println(rnd.next(1, maxValue), rnd.next(1, maxValue));
}
