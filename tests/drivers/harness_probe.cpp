// Temporary: exercises the harness until the framework core lands.
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The first argument picks the output and a fixed exit code; any other run exits with argc.
int main(int argc, char* argv[]) {
    if (argc > 1 && std::strcmp(argv[1], "color") == 0) {
        std::fputs("\033[1;32mok \033[0mhello\n", stderr);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "copy") == 0) {
        FILE* in = std::fopen("in", "rb");
        FILE* out = std::fopen("res", "wb");
        // An int keeps EOF distinct from the byte 0xFF.
        int c;
        while ((c = std::fgetc(in)) != EOF) std::fputc(c, out);
        std::fclose(in);
        std::fclose(out);
        std::puts("copied");
        return 3;
    }
    // The program name counts, so one unrecognized argument gives 2.
    return argc;
}
