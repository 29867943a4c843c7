// A 32-bit sum: right on the small group, wrong once the sum passes 2^31.
#include <cstdio>

int main() {
    int n, sum = 0, a;
    if (std::scanf("%d", &n) != 1) return 1;
    for (int i = 0; i < n; ++i) {
        if (std::scanf("%d", &a) != 1) return 1;
        sum = static_cast<int>(static_cast<unsigned>(sum) + static_cast<unsigned>(a));
    }
    std::printf("%d\n", sum);
}
