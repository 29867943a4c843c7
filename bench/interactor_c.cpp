// The interaction row's reference: the same interactor in C stdio.
// Usage: interactor_c <input-file> <test-output-file>

#include <cstdio>

// Sends n on standard output, then one number a round, and checks each reply before sending the
// next. Every send is flushed, because the solution waits for it and both sides would otherwise
// block. The solution must likewise flush its replies. A successful run writes n to the output
// file.
int main(int argc, char* argv[]) {
    if (argc < 3) return 3;
    std::FILE* input = std::fopen(argv[1], "r");
    std::FILE* output = std::fopen(argv[2], "w");
    int n;
    if (input == nullptr || output == nullptr || std::fscanf(input, "%d", &n) != 1) return 3;
    std::printf("%d\n", n);
    std::fflush(stdout);
    for (int i = 0; i < n; ++i) {
        int v = static_cast<int>(static_cast<long long>(i) * 7919 % 1000003), reply;
        std::printf("%d\n", v);
        std::fflush(stdout);
        if (std::scanf("%d", &reply) != 1 || reply != v + 1) {
            std::fprintf(stderr, "wrong answer round trip %d: expected %d\n", i + 1, v + 1);
            return 1;
        }
    }
    std::fprintf(output, "%d\n", n);
    std::fclose(output);
    std::fprintf(stderr, "ok %d round trips\n", n);
    return 0;
}
