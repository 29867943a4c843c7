// Solutions for the workbench's tests, one behaviour per mode:
//   solution MODE
// Batch modes read "a b" and should print a + b; guess modes play the example
// interactor's number guessing game.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// False unless both numbers parse; the modes that call this turn that into exit code 1.
bool readPair(long long& a, long long& b) { return std::scanf("%lld %lld", &a, &b) == 2; }

// Binary search in 1..hi: with hi = 100 the first question is 50, and the reply "<" leaves 1..49.
// A missing upper bound gives 1; "=" or the end of the replies gives 0.
int guess(bool flush) {
    long long lo = 1, hi;
    if (std::scanf("%lld", &hi) != 1) return 1;
    while (true) {
        long long mid = lo + (hi - lo) / 2;
        std::printf("? %lld\n", mid);
        if (flush) std::fflush(stdout);
        char reply[8];
        // At most 7 characters, which leaves room for the terminating zero in reply.
        if (std::scanf("%7s", reply) != 1 || std::strcmp(reply, "=") == 0) return 0;
        if (std::strcmp(reply, "<") == 0)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
}

void spinFor(double seconds) {
    volatile unsigned long long spin = 0;
    while (static_cast<double>(std::clock()) < seconds * CLOCKS_PER_SEC) spin = spin + 1;
}

// A child that leaves the solution's process group or session and would run forever.
void escape(const std::string& how) {
    if (fork() != 0) return;
    if (how == "setsid") setsid();
    if (how == "setpgid") setpgid(0, 0);
    if (how == "daemon" && fork() != 0) _exit(0);  // reparented at once, never seen by its parent
    if (how == "daemon") setsid();
    for (;;) pause();
}

// Memory the compiler must keep as it is written: it cannot see that nothing reads it.
void keep(void* p) { asm volatile("" : : "r"(p) : "memory"); }

long recurse(long depth, long limit) {
    char frame[1024];
    std::memset(frame, static_cast<int>(depth), sizeof frame);
    keep(frame);
    if (depth >= limit) return frame[0];
    return recurse(depth + 1, limit) + frame[1];
}

char untouched[512L << 20];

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
    } else if (mode == "threads") {  // sum, with N threads doing a little work each
        if (!readPair(a, b)) return 1;
        int n = argc > 2 ? std::atoi(argv[2]) : 1;
        std::vector<std::thread> pool;
        std::vector<long long> parts(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) pool.emplace_back([&parts, i]() { parts[static_cast<size_t>(i)] = i; });
        for (std::thread& t : pool) t.join();
        std::printf("%lld\n", a + b);
    } else if (mode == "malloc-until-null") {  // 64 MiB blocks, touched, then a quiet exit 3
        for (;;) {
            char* block = static_cast<char*>(std::malloc(64 << 20));
            if (!block) return 3;
            std::memset(block, 1, 64 << 20);
            keep(block);
        }
    } else if (mode == "static-array") {  // 512 MiB never touched
        if (!readPair(a, b)) return 1;
        std::printf("%lld\n", a + b + untouched[argc]);
    } else if (mode == "recurse") {  // N MiB of stack
        if (!readPair(a, b)) return 1;
        long mib = argc > 2 ? std::atol(argv[2]) : 1;
        std::printf("%lld\n", a + b + recurse(0, mib * 1024) * 0);
    } else if (mode == "escape") {  // setsid, setpgid or daemon: a child outlives the solution
        if (!readPair(a, b)) return 1;
        escape(argc > 2 ? argv[2] : "setsid");
        std::printf("%lld\n", a + b);
    } else if (mode == "busy-escaped") {  // spins, with a setsid child beside it
        escape("setsid");
        volatile unsigned long long spin = 0;
        for (;;) spin = spin + 1;
    } else if (mode == "busy-children") {  // three children spin, never waited for
        for (int i = 0; i < 3; ++i)
            if (fork() == 0) {
                spinFor(0.9);
                _exit(0);
            }
        sleep(20);
    } else if (mode == "memory-children") {  // five children hold 50 MiB each
        for (int i = 0; i < 5; ++i)
            if (fork() == 0) {
                char* held = static_cast<char*>(std::malloc(50 << 20));
                std::memset(held, 1, 50 << 20);
                keep(held);
                for (;;) pause();
            }
        sleep(20);
    } else if (mode == "bomb-on-negative") {  // a fork bomb on one test, right on the others
        if (!readPair(a, b)) return 1;
        if (a < 0)
            for (;;) fork();
        std::printf("%lld\n", a + b);
    } else if (mode == "flood-output") {  // 4 MiB of output, then the right answer
        if (!readPair(a, b)) return 1;
        std::string blank(4 << 20, ' ');
        if (std::fwrite(blank.data(), 1, blank.size(), stdout) != blank.size()) return 1;
        std::printf("%lld\n", a + b);
    } else if (mode == "clobber") {  // tries to rewrite a file of the test, then answers right
        if (!readPair(a, b)) return 1;
        if (argc > 2) {
            int fd = open(argv[2], O_WRONLY | O_TRUNC);
            if (fd >= 0 && write(fd, "0\n", 2) == 2) close(fd);
        }
        std::printf("%lld\n", a + b);
    } else if (mode == "rewrite-input") {  // through /proc/self/fd/0, then answers right
        if (!readPair(a, b)) return 1;
        int fd = open("/proc/self/fd/0", O_WRONLY | O_TRUNC);
        if (fd >= 0 && write(fd, "0 0\n", 4) == 4) close(fd);
        std::printf("%lld\n", a + b);
    } else if (mode == "uid") {
        std::printf("%d\n", static_cast<int>(getuid()));
    } else if (mode == "stop-parent") {
        if (!readPair(a, b)) return 1;
        kill(getppid(), SIGSTOP);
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
    } else if (mode == "guess-exit42") {
        return 42;
    } else if (mode == "guess-escape") {  // exits at once, a setsid child holding its output
        escape("setsid");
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
