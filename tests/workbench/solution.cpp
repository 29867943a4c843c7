// Solutions for the workbench's tests, one behaviour per mode:
//   solution MODE
// Batch modes read "a b" and should print a + b; guess modes play the example
// interactor's number guessing game.
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

bool readPair(long long& a, long long& b) { return std::scanf("%lld %lld", &a, &b) == 2; }

int guess(bool flush) {
    long long lo = 1, hi;
    if (std::scanf("%lld", &hi) != 1) return 1;
    while (true) {
        long long mid = lo + (hi - lo) / 2;
        std::printf("? %lld\n", mid);
        if (flush) std::fflush(stdout);
        char reply[8];
        if (std::scanf("%7s", reply) != 1 || std::strcmp(reply, "=") == 0) return 0;
        if (std::strcmp(reply, "<") == 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    std::string mode = argc > 1 ? argv[1] : "";
    long long a = 0, b = 0;
    if (mode == "sum") {
        if (!readPair(a, b)) return 1;
        std::printf("%lld\n", a + b);
    } else if (mode == "spin-on-negative") {  // slow on one test, fast on the others
        if (!readPair(a, b)) return 1;
        volatile unsigned long long spin = 0;
        while (a < 0) spin = spin + 1;
        std::printf("%lld\n", a + b);
    } else if (mode == "sum-buggy") {  // wrong only when both numbers are equal
        if (!readPair(a, b)) return 1;
        std::printf("%lld\n", a == b ? a + b + 1 : a + b);
    } else if (mode == "wrong") {
        if (!readPair(a, b)) return 1;
        std::printf("%lld\n", a + b + 1);
    } else if (mode == "format") {
        std::printf("the sum\n");
    } else if (mode == "busy") {
        volatile unsigned long long spin = 0;
        for (;;) spin = spin + 1;
    } else if (mode == "alloc") {
        std::vector<std::vector<char>> blocks;
        for (;;) blocks.emplace_back(1 << 20, 'x');
    } else if (mode == "exit3") {
        if (!readPair(a, b)) return 1;
        std::printf("%lld\n", a + b);
        return 3;
    } else if (mode == "signal") {
        raise(SIGSEGV);
    } else if (mode == "orphan") {  // leaves a child behind that would run forever
        if (!readPair(a, b)) return 1;
        if (fork() == 0)
            for (;;) pause();
        std::printf("%lld\n", a + b);
    } else if (mode == "noread") {
        std::printf("0\n");
    } else if (mode == "guess") {
        return guess(true);
    } else if (mode == "guess-then-more") {  // prints after its last answer
        int code = guess(true);
        std::printf("thanks\n");
        return code;
    } else if (mode == "guess-then-exit3") {
        return guess(true) == 0 ? 3 : 1;
    } else if (mode == "guess-noflush") {
        static char buffer[1 << 16];
        std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
        return guess(false);
    } else if (mode == "guess-wrong") {  // a question outside the range
        if (std::scanf("%lld", &a) != 1) return 1;
        std::printf("? 0\n");
        std::fflush(stdout);
        char reply[8];
        return std::scanf("%7s", reply) == 1 ? 0 : 1;
    } else if (mode == "guess-early") {
        return 0;
    } else if (mode == "guess-flood") {
        const char question[] = "? 1\n";
        for (;;)
            if (write(1, question, sizeof question - 1) < 0) return 1;
    } else {
        std::fprintf(stderr, "solution: unknown mode '%s'\n", mode.c_str());
        return 2;
    }
    return 0;
}
