/*
 * Adds up n integers read from input, in 64 bits as totals can pass 2^31.
 */
#include <cstdio>

int main() {
    int n;
    long long sum = 0, a;
    if (std::scanf("%d", &n) != 1) return 1;
    for (int i = 0; i < n; ++i) {
        if (std::scanf("%lld", &a) != 1) return 1;
        sum += a;
    }
    std::printf("%lld\n", sum);
}
