/*
 * Starts programs in process groups of their own under resource limits, watches them until they
 * end and turns what the kernel reports into an Outcome. A Spawn goes to the Running constructor,
 * which forks and learns through a pipe whether execve worked; Supervisor::wait then polls the
 * children, kills those past a limit and has finish() reap each one. Live groups and scratch
 * folders sit in a registry under one mutex, which the stop thread uses to kill and clean up.
 * installStopHandling must run before other threads exist, since they inherit its signal mask.
 */
#include "process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace workbench {

namespace {

// Guards the two sets and the flag below. Whoever starts a child holds it from the fork until the
// group is recorded, so a stop cannot miss a child in between.
std::mutex registryMutex;
std::set<pid_t> liveGroups;
std::set<std::string> scratchDirs;
bool stopping = false;

// Close-on-exec, so the started program sees just the duplicates made on descriptors 0 to 2.
int devNull() {
    static int fd = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    return fd;
}

// The unit of the CPU times in /proc/PID/stat; 100 per second is assumed when sysconf gives no
// answer.
long clockTicks() {
    static long ticks = sysconf(_SC_CLK_TCK);
    return ticks > 0 ? ticks : 100;
}

// Soft and hard limit are set alike, so an ordinary program cannot raise its own limit again.
void setLimit(int resource, rlim_t value) {
    struct rlimit limit;
    limit.rlim_cur = value;
    limit.rlim_max = value;
    setrlimit(resource, &limit);
}

// Runs in the forked child: only async-signal-safe calls until execve.
[[noreturn]] void becomeChild(const Spawn& spawn, char* const* argv, int reportFd) {
    // The parent makes the same call after the fork. Whichever runs first, the group exists before
    // the program starts and before anyone signals it.
    setpgid(0, 0);
    int in = spawn.in >= 0 ? spawn.in : devNull();
    int out = spawn.out >= 0 ? spawn.out : devNull();
    int err = spawn.err >= 0 ? spawn.err : devNull();
    // Raise the descriptors out of the way first, so that the three dup2 calls cannot
    // overwrite one another's source.
    int high[3] = {fcntl(in, F_DUPFD_CLOEXEC, 10), fcntl(out, F_DUPFD_CLOEXEC, 10), fcntl(err, F_DUPFD_CLOEXEC, 10)};
    // dup2 clears close-on-exec on its target, so 0, 1 and 2 survive execve while the raised
    // copies close by themselves.
    dup2(high[0], 0);
    dup2(high[1], 1);
    dup2(high[2], 2);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    // Ignored signals and the blocked mask pass through execve. Without these resets the program
    // would start with the workbench's ignored SIGPIPE and blocked SIGINT, SIGTERM and SIGHUP.
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD}) sigaction(s, &action, nullptr);
    action.sa_handler = spawn.ignoreSigpipe ? SIG_IGN : SIG_DFL;
    sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const Limits& l = spawn.limits;
    if (l.cpuSeconds > 0) {
        // The kernel counts whole seconds; the supervisor stops the child at the exact limit.
        rlim_t seconds = static_cast<rlim_t>(std::ceil(l.cpuSeconds)) + 1;
        struct rlimit limit;
        // For a limit of 1.5 s, seconds is 2 + 1 = 3: SIGXCPU comes at 3 s of CPU time and SIGKILL
        // at 4 s, a backstop behind the supervisor.
        limit.rlim_cur = seconds;
        limit.rlim_max = seconds + 1;
        setrlimit(RLIMIT_CPU, &limit);
    }
    if (l.addressBytes > 0) {
        setLimit(RLIMIT_AS, static_cast<rlim_t>(l.addressBytes));
        setLimit(RLIMIT_STACK, static_cast<rlim_t>(l.addressBytes));
    }
    if (l.fileBytes > 0) setLimit(RLIMIT_FSIZE, static_cast<rlim_t>(l.fileBytes));
    setLimit(RLIMIT_CORE, 0);

    execve(argv[0], argv, environ);
    // Reached only when execve failed. The parent reads this errno from the pipe; after a
    // successful execve the pipe closes and it reads nothing.
    int error = errno;
    ssize_t ignored = write(reportFd, &error, sizeof error);
    (void)ignored;
    // _exit skips the exit handlers and the stdio buffers copied from the parent, which would
    // otherwise be written twice.
    _exit(127);
}

}  // namespace

// Arguments are joined without quoting, so the text is for showing and not for handing to a shell.
std::string Command::display() const {
    std::string s = program;
    for (const std::string& a : args) s += " " + a;
    return s;
}

double monotonicSeconds() {
    struct timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Counts the workbench's own threads, not its children; writeJson reports it as the workbench's
// cost.
double selfCpuSeconds() {
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

// The abbreviation comes without its prefix: on Linux, 11 gives "signal 11 (SIGSEGV)". A number
// without a name gives a null pointer and the fallback text.
std::string signalName(int signal) {
    const char* abbreviation = sigabbrev_np(signal);
    std::string name = abbreviation ? std::string("SIG") + abbreviation : "unknown signal";
    return "signal " + std::to_string(signal) + " (" + name + ")";
}

// Returns once the program is known to run or to have failed to start. After a failure done_ is
// true and startError is set, so a Supervisor passes over the object at once.
Running::Running(const Spawn& spawn) : limits_(spawn.limits) {
    std::vector<std::string> words;
    words.push_back(spawn.command.program);
    words.insert(words.end(), spawn.command.args.begin(), spawn.command.args.end());
    std::vector<char*> argv;
    // Built before the fork because the child may not allocate memory. The pointers lead into
    // words, which must stay unchanged until then.
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        outcome_.startError = std::string("cannot make a pipe: ") + std::strerror(errno);
        done_ = true;
        return;
    }
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        // A stop has begun: a child started now would not be among the groups being killed.
        if (stopping) {
            ::close(report[0]);
            ::close(report[1]);
            outcome_.startError = "stopping";
            done_ = true;
            return;
        }
        startedAt_ = monotonicSeconds();
        pid_ = fork();
        // The child inherits the registry mutex locked, and becomeChild must therefore never touch
        // the registry.
        if (pid_ == 0) becomeChild(spawn, argv.data(), report[1]);
        if (pid_ > 0) {
            setpgid(pid_, pid_);
            liveGroups.insert(pid_);
        }
    }
    ::close(report[1]);
    if (pid_ < 0) {
        ::close(report[0]);
        outcome_.startError = std::string("cannot start a process: ") + std::strerror(errno);
        done_ = true;
        return;
    }
    // The parent's write end is closed by now; if it were open, this read would not see the end of
    // the pipe after a successful execve.
    int error = 0;
    ssize_t got;
    do got = read(report[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(report[0]);
    if (got == static_cast<ssize_t>(sizeof error)) {
        outcome_.startError = "cannot run " + spawn.command.program + ": " + std::strerror(error);
        // The child still has to be reaped. That fills in an exit code of 127, so started is what
        // tells a failed start from a program that itself returned 127.
        finish();
        return;
    }
    outcome_.started = true;
    // A pidfd becomes readable when the process ends, so poll can wait for it. If the call fails,
    // pidfd_ is -1 and Supervisor::wait falls back to short polling.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
}

// Leaving scope early neither lets the program run on nor leaves a zombie.
Running::~Running() {
    if (!done_) {
        kill();
        finish();
    }
}

// The negative pid addresses the whole group. This only sends the signal; finish() must still reap
// the leader.
void Running::kill() {
    if (pid_ > 0) ::kill(-pid_, SIGKILL);
}

// Gives 0 when the figures cannot be read, which the supervisor takes as being under the limit.
double Running::cpuSoFar() const {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid_));
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char buffer[1024];
    ssize_t n = read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return 0;
    buffer[n] = 0;
    // The name in parentheses may hold blanks: the fields start after the last ')'.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return 0;
    unsigned long long utime = 0, stime = 0;
    // Skips eleven fields, from the state up to the fault counts, to reach utime and stime. With
    // 100 ticks a second, 150 and 30 make 1.8 s.
    if (std::sscanf(p + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return 0;
    return static_cast<double>(utime + stime) / static_cast<double>(clockTicks());
}

void Running::finish() {
    // The leader stays a zombie until wait4, so its group id cannot be reused:
    // whatever it left running in its group is killed first.
    siginfo_t info;
    // WNOWAIT waits for the end without reaping, which holds the zombie in place for the group
    // kill below.
    while (waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOWAIT) != 0 && errno == EINTR) {
    }
    ::kill(-pid_, SIGKILL);
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        liveGroups.erase(pid_);
    }
    if (pidfd_ >= 0) ::close(pidfd_);
    pidfd_ = -1;
    done_ = true;
    outcome_.wallSeconds = monotonicSeconds() - startedAt_;
    outcome_.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
    // Linux gives ru_maxrss in units of 1024 bytes.
    outcome_.peakBytes = static_cast<long long>(usage.ru_maxrss) * 1024;
    if (WIFEXITED(status)) {
        outcome_.exited = true;
        outcome_.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        // A child the supervisor stopped shows up here as SIGKILL too; cpuKilled and wallKilled
        // tell that apart from a kill that came from elsewhere.
        outcome_.signal = WTERMSIG(status);
    }
}

// Each round enforces the limits, works out when to look next, sleeps in poll until then or until
// something happens, and reaps what has ended. A kill does not end the round: the child counts as
// running until its end is seen.
void Supervisor::wait() {
    std::vector<struct pollfd> fds;
    for (;;) {
        double now = monotonicSeconds();
        // Stands for no deadline; the test against 1e17 below then leaves the poll timeout at -1,
        // which waits without end.
        double nextCheck = 1e18;
        bool anyRunning = false;
        bool needPolling = false;  // a child without a pidfd: look again soon
        for (Running* r : children_) {
            if (r->done_) continue;
            anyRunning = true;
            if (r->pidfd_ < 0) needPolling = true;
            double elapsed = now - r->startedAt_;
            const Limits& l = r->limits_;
            if (l.wallSeconds > 0 && !r->outcome_.wallKilled) {
                if (elapsed >= l.wallSeconds) {
                    r->outcome_.wallKilled = true;
                    r->kill();
                } else {
                    nextCheck = std::min(nextCheck, r->startedAt_ + l.wallSeconds);
                }
            }
            // CPU time never runs ahead of wall time by more than the threads add,
            // so nothing needs reading before the limit has passed on the clock.
            if (l.cpuSeconds > 0 && !r->outcome_.cpuKilled && !r->outcome_.wallKilled) {
                // Reading starts at half the limit because several threads add up: with a limit of
                // 2 s, two busy threads may have used it all after 1 s.
                if (elapsed >= l.cpuSeconds * 0.5 && r->cpuSoFar() > l.cpuSeconds) {
                    r->outcome_.cpuKilled = true;
                    r->kill();
                } else {
                    // The step is a twentieth of the limit, held between 0.02 and 0.1 s: 0.2 s
                    // gives 0.02, 1 s gives 0.05 and 10 s gives 0.1. A program can overrun by
                    // about one step before it is caught.
                    double ahead = std::max(0.02, std::min(0.1, l.cpuSeconds * 0.05));
                    nextCheck = std::min(nextCheck, std::max(now + ahead, r->startedAt_ + l.cpuSeconds * 0.5));
                }
            }
        }
        fds.clear();
        for (Running* r : children_)
            if (!r->done_ && r->pidfd_ >= 0) fds.push_back({r->pidfd_, POLLIN, 0});
        // Children's descriptors come before this index and the client's from it on; handle() gets
        // the index to find its own.
        size_t first = fds.size();
        if (client_) client_->addFds(fds);
        bool clientWants = fds.size() > first;
        // The client can keep the loop going after the last child has ended, for instance to pass
        // on data still in a pipe.
        if (!anyRunning && !clientWants) return;
        int timeout = -1;
        // Rounded up to whole milliseconds: with 0.4 ms left, a timeout of 0 would make the loop
        // spin until the deadline.
        if (nextCheck < 1e17) timeout = static_cast<int>(std::ceil((nextCheck - now) * 1000.0));
        if (needPolling && (timeout < 0 || timeout > 5)) timeout = 5;
        int ready = poll(fds.data(), fds.size(), timeout);
        if (ready < 0 && errno != EINTR) {
            // Nothing can be watched any more: end the children rather than wait blind.
            for (Running* r : children_)
                if (!r->done_) {
                    r->kill();
                    r->finish();
                }
            return;
        }
        if (client_ && clientWants && ready > 0) client_->handle(fds, first);
        for (Running* r : children_) {
            if (r->done_) continue;
            bool ended = false;
            if (r->pidfd_ >= 0) {
                for (size_t i = 0; i < first; ++i)
                    if (fds[i].fd == r->pidfd_ && (fds[i].revents & (POLLIN | POLLHUP | POLLERR))) ended = true;
            } else {
                siginfo_t info;
                // With WNOHANG, waitid also returns 0 when nothing has ended; a si_pid still at
                // zero is what shows that.
                info.si_pid = 0;
                ended = waitid(P_PID, static_cast<id_t>(r->pid_), &info, WEXITED | WNOWAIT | WNOHANG) == 0 &&
                        info.si_pid != 0;
            }
            if (ended) r->finish();
        }
    }
}

// After a failed start wait() finds nothing running and returns, and the outcome carries
// startError.
Outcome runToEnd(const Spawn& spawn) {
    Running r(spawn);
    Supervisor s;
    s.add(r);
    s.wait();
    return r.outcome();
}

Outcome runWithFiles(const Command& command, const std::string& in, const std::string& out, const std::string& err,
                     const Limits& limits) {
    Spawn spawn;
    spawn.command = command;
    spawn.limits = limits;
    Outcome o;
    // Holds references into spawn, so storing an opened descriptor sets the child's stream
    // directly. An empty path leaves it at -1.
    struct Named {
        const std::string& path;
        int& fd;
        bool writing;
    } files[] = {{in, spawn.in, false}, {out, spawn.out, true}, {err, spawn.err, true}};
    for (Named& f : files) {
        if (f.path.empty()) continue;
        f.fd = f.writing ? openForWriting(f.path) : openForReading(f.path);
        // Only the first failure is kept, but the loop goes on, so later output files are still
        // created or emptied.
        if (f.fd < 0 && o.startError.empty()) o.startError = "cannot open " + f.path + ": " + std::strerror(errno);
    }
    if (o.startError.empty()) o = runToEnd(spawn);
    // The child has its own copies; these are closed whether or not it ran.
    closeFd(spawn.in);
    closeFd(spawn.out);
    closeFd(spawn.err);
    return o;
}

namespace {

// Keeps the mutex until _exit, so no other thread can start a child or register a folder
// meanwhile. Groups are signalled before the folders they may be writing to are removed.
void stopEverything(int signal) {
    std::lock_guard<std::mutex> lock(registryMutex);
    stopping = true;
    for (pid_t group : liveGroups) ::kill(-group, SIGKILL);
    for (const std::string& dir : scratchDirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::fflush(stdout);
    // SIGINT, number 2, gives 130 and SIGTERM, number 15, gives 143. _exit does not flush stdio,
    // hence the fflush before it.
    _exit(128 + signal);
}

}  // namespace

void installStopHandling() {
    // Writing to a pipe whose reader has gone then fails with EPIPE instead of ending the
    // workbench.
    signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // sigwait needs the signals blocked in every thread, or one could be delivered elsewhere with
    // its default action. The set is captured by copy because the detached thread outlives this
    // call.
    std::thread([set]() {
        int received = 0;
        while (sigwait(&set, &received) != 0) {
        }
        stopEverything(received);
    }).detach();
}

void registerScratch(const std::string& dir) {
    std::lock_guard<std::mutex> lock(registryMutex);
    scratchDirs.insert(dir);
}

// Only forgets the folder; deleting it is left to the caller.
void unregisterScratch(const std::string& dir) {
    std::lock_guard<std::mutex> lock(registryMutex);
    scratchDirs.erase(dir);
}

// Errors in removal are ignored, and the emptied set makes a second call do nothing.
void removeScratchFolders() {
    std::lock_guard<std::mutex> lock(registryMutex);
    for (const std::string& dir : scratchDirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    scratchDirs.clear();
}

int openForReading(const std::string& path) { return ::open(path.c_str(), O_RDONLY | O_CLOEXEC); }

int openForWriting(const std::string& path) {
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

// Resetting to -1 makes a repeated call harmless and matches what an unset stream looks like in
// Spawn.
void closeFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

}  // namespace workbench
