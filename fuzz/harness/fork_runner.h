#pragma once
// Runs each fuzz input as one whole run of a real program, in a forked child.
//
// A run ends in exit (or in _Exit, for a verdict found at exit), so nothing
// has to be reset between inputs and the exit code seen is the one a judge
// sees. The child copies its coverage counters into shared memory just before
// it goes, and the parent takes them over, so the fuzzer is still guided.
// The program's main is compiled under another name (see QUORLAX_FUZZ_MAIN).

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "quorlax.h"

extern "C" {
// In counters.c: naming the section bounds here would hide them from the
// instrumentation of this file.
uint8_t* quorlax_fuzz_counters_begin();
uint8_t* quorlax_fuzz_counters_end();
int __sanitizer_acquire_crash_state();
}

namespace fuzz {

struct Run {
    std::vector<std::string> args;                           // argv[1..]
    std::string input;                                       // standard input
    bool inputThroughPipe = false;                           // a pipe, not a file, as standard input
    std::vector<std::pair<std::string, std::string>> files;  // written before the run
};

struct Outcome {
    bool exited = false;
    int code = -1;    // exit code, or the signal number when !exited
    std::string out;  // standard output
    std::string err;  // standard error
};

using ProgramMain = int (*)(int, char**);

namespace detail {

struct Shared {
    volatile int copied;
    uint8_t counters[1];
};

inline Shared* shared = nullptr;
inline size_t counterCount = 0;
inline uint8_t* counters = nullptr;
inline bool inChild = false;

inline void copyCounters() {
    if (!inChild || !shared) return;
    if (counterCount) std::memcpy(shared->counters, counters, counterCount);
    shared->copied = 1;
}

// Registered before any object of the framework is built, so at exit it runs
// after their exit actions and sees everything they covered.
__attribute__((constructor(101), used)) static void registerLateCopy() { std::atexit(copyCounters); }

inline void setUp() {
    if (shared) return;
    counters = quorlax_fuzz_counters_begin();
    uint8_t* end = quorlax_fuzz_counters_end();
    if (counters && end > counters) counterCount = static_cast<size_t>(end - counters);
    void* p = mmap(nullptr, sizeof(Shared) + counterCount, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) {
        std::perror("fuzz: mmap");
        std::abort();
    }
    shared = static_cast<Shared*>(p);
}

inline int memoryFile(const char* name, const std::string& content) {
    int fd = memfd_create(name, 0);
    if (fd < 0) {
        std::perror("fuzz: memfd_create");
        std::abort();
    }
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) {
            std::perror("fuzz: write");
            std::abort();
        }
        done += static_cast<size_t>(n);
    }
    lseek(fd, 0, SEEK_SET);
    return fd;
}

inline std::string contents(int fd) {
    std::string s;
    lseek(fd, 0, SEEK_SET);
    char buffer[65536];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) s.append(buffer, static_cast<size_t>(n));
    close(fd);
    return s;
}

// Plain system calls: a stdio buffer per file and input would pile up in the
// sanitizer's quarantine, and a bigger parent forks more slowly.
inline void writeFile(const std::string& path, const std::string& content) {
    int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    size_t done = 0;
    while (fd >= 0 && done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    if (fd < 0 || done != content.size() || close(fd) != 0) {
        std::perror(("fuzz: " + path).c_str());
        std::abort();
    }
}

/// Writes content into the pipe while the child reads it, and closes it; a
/// child that stops reading early ends the feeding, not the fuzzer.
inline void feed(int fd, const std::string& content) {
    signal(SIGPIPE, SIG_IGN);
    size_t done = 0;
    while (done < content.size()) {
        ssize_t n = write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    close(fd);
}

}  // namespace detail

/// Runs program on run in a child process and reports how it ended.
inline Outcome execute(ProgramMain program, const Run& run) {
    detail::setUp();
    for (const auto& file : run.files) detail::writeFile(file.first, file.second);
    int pipeEnds[2] = {-1, -1};
    if (run.inputThroughPipe && pipe(pipeEnds) != 0) {
        std::perror("fuzz: pipe");
        std::abort();
    }
    int in = run.inputThroughPipe ? pipeEnds[0] : detail::memoryFile("stdin", run.input);
    int out = detail::memoryFile("stdout", "");
    int err = detail::memoryFile("stderr", "");
    detail::shared->copied = 0;
    std::fflush(nullptr);
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        std::perror("fuzz: fork");
        std::abort();
    }
    if (pid == 0) {
        detail::inChild = true;
        // The fuzzer treats any exit during an input as a finding; taking the
        // crash state first makes its exit hook stand aside in this process.
        __sanitizer_acquire_crash_state();
        // A hang is the fuzzer's to report, in the parent; the child must not
        // outlive it.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != parent) _exit(1);
        alarm(120);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (run.inputThroughPipe) close(pipeEnds[1]);
        signal(SIGPIPE, SIG_DFL);
        std::vector<std::string> args;
        args.push_back("program");
        args.insert(args.end(), run.args.begin(), run.args.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        std::exit(program(static_cast<int>(args.size()), argv.data()));
    }
    // The parent never registers: its own exit must not be judged.
    disableFinalizeGuard();
    close(in);
    if (run.inputThroughPipe) detail::feed(pipeEnds[1], run.input);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (detail::shared->copied && detail::counterCount)
        std::memcpy(detail::counters, detail::shared->counters, detail::counterCount);
    Outcome o;
    o.exited = WIFEXITED(status);
    o.code = o.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    o.out = detail::contents(out);
    o.err = detail::contents(err);
    return o;
}

/// Reports a broken property and crashes, so that the fuzzer keeps the input.
[[noreturn]] inline void violated(const std::string& what, const Outcome& o) {
    std::fprintf(stderr, "\n*** property violated: %s\n*** %s %d\n*** stdout:\n%s\n*** stderr:\n%s\n", what.c_str(),
                 o.exited ? "exit code" : "signal", o.code, visibleBytes(o.out).c_str(), visibleBytes(o.err).c_str());
    std::abort();
}

inline size_t lineCount(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += c == '\n';
    return n;
}

/// A sanitizer report or a signal is never a verdict.
inline void requireCleanEnd(const Outcome& o) {
    if (!o.exited) violated("the run ended by a signal", o);
    // Only the exit code tells: the contestant's text, quoted in a message,
    // may hold any marker a report would.
    if (o.code == 99) violated("sanitizer report", o);
}

/// Whatever the contestant wrote, a checker with a sound input and answer
/// never fails and never ends by a signal.
inline void requireCheckerVerdict(const Outcome& o) {
    requireCleanEnd(o);
    if (o.code != 0 && o.code != 1 && o.code != 2 && o.code != 7)
        violated("the contestant's output led to exit code " + std::to_string(o.code), o);
}

/// A program whose only failure is a usage or data failure: exit code 0 and
/// nothing on stderr, or exit code 3 and one failure line.
inline void requireSilentOrOneFailure(const Outcome& o) {
    requireCleanEnd(o);
    if (o.code == 0) {
        if (!o.err.empty()) violated("a successful run wrote to stderr", o);
    } else if (o.code == 3) {
        // A quoted argument may hold line feeds of its own, so the line is
        // known by its start and its end.
        if (o.err.compare(0, 5, "FAIL ") != 0 || o.err.back() != '\n' || o.err.find("\nFAIL ") != std::string::npos)
            violated("a failure is not one FAIL line", o);
    } else {
        violated("exit code " + std::to_string(o.code) + " is neither 0 nor 3", o);
    }
}

/// Checker mode: exactly one verdict line on the console, and no other output.
inline void requireOneVerdictLine(const Outcome& o) {
    if (lineCount(o.err) != 1 || o.err.back() != '\n') violated("not exactly one verdict line on stderr", o);
    if (!o.out.empty()) violated("output on stdout", o);
}

/// A temporary directory for the files of a target, made once and removed when
/// the fuzzer ends. The forked runs end through exit too, so only the process
/// that made it removes it.
class WorkDirectory {
public:
    WorkDirectory() : owner_(getpid()) {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/quorlax-fuzz-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (!mkdtemp(name.data())) {
            std::perror("fuzz: mkdtemp");
            std::abort();
        }
        path_ = name.data();
    }
    ~WorkDirectory() {
        if (getpid() != owner_) return;
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

private:
    pid_t owner_;
    std::string path_;
};

inline const std::string& workDirectory() {
    static WorkDirectory dir;
    return dir.path();
}

}  // namespace fuzz

// The one end every verdict passes: the child's coverage is saved here too,
// since a verdict found at exit ends the process without the exit handlers.
void __quorlax_fuzzBeforeExit(int) { fuzz::detail::copyCounters(); }

// The child shares no threads with the fuzzer, so the leak check at its exit
// would only report the fuzzer's own state.
extern "C" int __lsan_is_turned_off() { return fuzz::detail::inChild ? 1 : 0; }
