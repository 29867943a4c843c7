// The interaction row's solution, the same for both interactors: answers each
// number with its successor.

#include <cstdio>

int main() {
    int n, v;
    if (std::scanf("%d", &n) != 1) return 1;
    for (int i = 0; i < n; ++i) {
        if (std::scanf("%d", &v) != 1) return 1;
        std::printf("%d\n", v + 1);
        std::fflush(stdout);
    }
    return 0;
}
