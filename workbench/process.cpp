#include "process.h"

#include <dirent.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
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
#include <map>
#include <mutex>
#include <set>
#include <thread>

extern char** environ;

namespace workbench {

namespace {

std::mutex registryMutex;
// The priority programs run at; the workbench and the keepers run above it when they may.
int programNice = 0;
std::set<pid_t> liveKeepers;
std::set<std::string> scratchDirs;
bool stopping = false;

// The workbench's own fork or pipe may fail for a moment when the machine is full of
// processes (another test's fork bomb): it tries again before it gives up.
const int kForkAttempts = 8;
// Starts refused for the user's process count: about 5 s, longer than a bomb lives.
const int kExecAttempts = 16;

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

long pageBytes() {
    static long bytes = sysconf(_SC_PAGESIZE);
    return bytes > 0 ? bytes : 4096;
}

// --- Walking a tree of processes with system calls only, so that the keeper and the
// stop thread may use it as well.

struct Record {
    int type;
    int value;
    long long a, b;
};
enum RecordType { kStarted = 'S', kExecError = 'E', kForkError = 'F', kEnded = 'X', kTree = 'R' };

char* appendText(char* p, const char* text) {
    while (*text) *p++ = *text++;
    return p;
}

char* appendNumber(char* p, long long v) {
    char digits[24];
    int n = 0;
    do digits[n++] = static_cast<char>('0' + v % 10);
    while ((v /= 10) > 0);
    while (n > 0) *p++ = digits[--n];
    return p;
}

struct Dirent64 {
    unsigned long long ino;
    long long off;
    unsigned short reclen;
    unsigned char type;
    char name[1];
};

// Appends the children of every thread of pid to out[count..room); returns the new count.
int childrenOf(pid_t pid, pid_t* out, int count, int room) {
    char path[96];
    *appendText(appendNumber(appendText(path, "/proc/"), pid), "/task") = 0;
    int dir = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return count;
    alignas(8) char entries[2048];
    for (;;) {
        long n = syscall(SYS_getdents64, dir, entries, sizeof entries);
        if (n <= 0) break;
        for (long at = 0; at < n;) {
            const Dirent64* d = reinterpret_cast<const Dirent64*>(entries + at);
            at += d->reclen;
            if (d->name[0] < '0' || d->name[0] > '9') continue;
            char* p = appendText(appendNumber(appendText(path, "/proc/"), pid), "/task/");
            *appendText(appendText(p, d->name), "/children") = 0;
            int fd = ::open(path, O_RDONLY | O_CLOEXEC);
            if (fd < 0) continue;
            char buffer[1024];
            long long value = 0;
            bool inNumber = false;
            ssize_t got;
            while ((got = ::read(fd, buffer, sizeof buffer)) > 0) {
                for (ssize_t i = 0; i < got; ++i) {
                    if (buffer[i] >= '0' && buffer[i] <= '9') {
                        value = value * 10 + (buffer[i] - '0');
                        inNumber = true;
                    } else if (inNumber) {
                        if (count < room) out[count++] = static_cast<pid_t>(value);
                        value = 0;
                        inNumber = false;
                    }
                }
            }
            if (inNumber && count < room) out[count++] = static_cast<pid_t>(value);
            ::close(fd);
        }
    }
    ::close(dir);
    return count;
}

// Visits every descendant of root, a parent before its children. A tree larger than the
// walk holds is visited in part; the callers walk again until nothing is left.
template <class Visit>
void forEachDescendant(pid_t root, Visit visit) {
    const int room = 4096;
    pid_t stack[room];
    int n = childrenOf(root, stack, 0, room);
    while (n > 0) {
        pid_t p = stack[--n];
        visit(p);
        n = childrenOf(p, stack, n, room);
    }
}

// Stopped first, each before its children are listed, so that a tree that forks as fast as
// it can (a fork bomb refilling the slots that each kill frees) stands still; then killed.
void killDescendants(pid_t root) {
    for (int pass = 0; pass < 3; ++pass) forEachDescendant(root, [](pid_t p) { ::kill(p, SIGSTOP); });
    forEachDescendant(root, [](pid_t p) { ::kill(p, SIGKILL); });
}

void sendRecord(int fd, int type, int value, long long a = 0, long long b = 0) {
    Record r{type, value, a, b};
    while (::write(fd, &r, sizeof r) < 0 && errno == EINTR) {
    }
}

void pauseBriefly(long nanoseconds) {
    struct timespec ts = {nanoseconds / 1000000000L, nanoseconds % 1000000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Raises a limit as far as the hard limit allows a user without privileges.
void setLimit(int resource, rlim_t value) {
    struct rlimit limit;
    if (getrlimit(resource, &limit) != 0) return;
    if (geteuid() != 0 && limit.rlim_max != RLIM_INFINITY && value > limit.rlim_max) value = limit.rlim_max;
    limit.rlim_cur = value;
    limit.rlim_max = value;
    setrlimit(resource, &limit);
}

// The program itself, forked by the keeper: only async-signal-safe calls until execve.
[[noreturn]] void becomeProgram(const Spawn& spawn, char* const* argv, int reportFd, pid_t keeper) {
    // A group of its own, which the keeper kills in one call.
    setpgid(0, 0);
    setpriority(PRIO_PROCESS, 0, programNice);
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = spawn.ignoreSigpipe ? SIG_IGN : SIG_DFL;
    sigaction(SIGPIPE, &action, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);

    const Limits& l = spawn.limits;
    if (l.cpuSeconds > 0) {
        // The kernel counts whole seconds of one process; the supervisor stops the tree at
        // the exact limit.
        rlim_t seconds = static_cast<rlim_t>(std::ceil(l.cpuSeconds)) + 1;
        struct rlimit limit;
        limit.rlim_cur = seconds;
        limit.rlim_max = seconds + 1;
        setrlimit(RLIMIT_CPU, &limit);
    }
    if (l.addressBytes > 0) setLimit(RLIMIT_AS, static_cast<rlim_t>(l.addressBytes));
    if (l.stackBytes > 0) setLimit(RLIMIT_STACK, static_cast<rlim_t>(l.stackBytes));
    if (l.fileBytes > 0) setLimit(RLIMIT_FSIZE, static_cast<rlim_t>(l.fileBytes));
    if (l.processes > 0) setLimit(RLIMIT_NPROC, static_cast<rlim_t>(l.processes));
    setLimit(RLIMIT_CORE, 0);
    int error = 0;
    if (l.uid >= 0) {
        if (setgroups(0, nullptr) != 0 || setgid(static_cast<gid_t>(l.gid)) != 0 ||
            setuid(static_cast<uid_t>(l.uid)) != 0)
            error = errno;
    }
    // After the change of user, which clears it.
    if (!error) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (getppid() != keeper) _exit(127);
        // The user's process allowance is shared with every run beside this one: while a
        // fork bomb of another test holds it, the kernel refuses the start, so wait for
        // that test's end instead of blaming this solution.
        for (int attempt = 0;; ++attempt) {
            execve(argv[0], argv, environ);
            error = errno;
            if (error != EAGAIN || attempt >= kExecAttempts) break;
            pauseBriefly(25000000L << std::min(attempt, 4));
        }
    }
    ssize_t ignored = ::write(reportFd, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

// The keeper's own signals: SIGCHLD and SIGUSR1 are taken in turn by sigwaitinfo, the
// others end it. Ends the keeper when the workbench is gone already.
void settleKeeper(sigset_t& keep, pid_t workbench) {
    setpgid(0, 0);
    // Blocked before the parent-death signal is asked for, so that it is taken in turn.
    sigemptyset(&keep);
    sigaddset(&keep, SIGCHLD);
    sigaddset(&keep, SIGUSR1);
    sigprocmask(SIG_SETMASK, &keep, nullptr);
    prctl(PR_SET_PDEATHSIG, SIGUSR1);
    if (getppid() != workbench) _exit(0);
    prctl(PR_SET_CHILD_SUBREAPER, 1);

    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD, SIGUSR1}) sigaction(s, &action, nullptr);
    action.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &action, nullptr);
}

// The program's streams on 0, 1 and 2, the status pipe on 3, nothing else open; returns 3.
int placeDescriptors(const Spawn& spawn, int statusFd) {
    int in = spawn.in >= 0 ? spawn.in : devNull();
    int out = spawn.out >= 0 ? spawn.out : devNull();
    int err = spawn.err >= 0 ? spawn.err : devNull();
    // Raise the descriptors out of the way first, so that the dup2 calls cannot overwrite
    // one another's source.
    int high[4] = {fcntl(in, F_DUPFD_CLOEXEC, 10), fcntl(out, F_DUPFD_CLOEXEC, 10), fcntl(err, F_DUPFD_CLOEXEC, 10),
                   fcntl(statusFd, F_DUPFD_CLOEXEC, 10)};
    dup2(high[0], 0);
    dup2(high[1], 1);
    dup2(high[2], 2);
    dup2(high[3], 3);
    fcntl(3, F_SETFD, FD_CLOEXEC);
    // The keeper never executes anything: it must not keep the workbench's descriptors,
    // above all the ends of other programs' pipes.
    if (syscall(SYS_close_range, 4U, ~0U, 0U) != 0)
        for (int fd = 4; fd < 65536; ++fd) ::close(fd);
    return 3;
}

// Forks the program; returns its id and, in reportFd, the end where it says why execve
// failed. Reports a failed fork and ends the keeper.
pid_t forkProgram(const Spawn& spawn, char* const* argv, int statusFd, pid_t self, int& reportFd) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) {
        sendRecord(statusFd, kForkError, errno);
        _exit(0);
    }
    pid_t program = -1;
    for (int attempt = 0;; ++attempt) {
        program = fork();
        if (program >= 0 || errno != EAGAIN || attempt >= kForkAttempts) break;
        pauseBriefly(25000000L << std::min(attempt, 4));
    }
    if (program == 0) becomeProgram(spawn, argv, report[1], self);
    if (program < 0) {
        sendRecord(statusFd, kForkError, errno);
        _exit(0);
    }
    ::close(report[1]);
    reportFd = report[0];
    return program;
}

// Reports that the program runs, once its execve has succeeded; else reports why it
// failed and ends the keeper.
void confirmStart(pid_t program, int reportFd, int statusFd) {
    int error = 0;
    ssize_t got;
    do got = ::read(reportFd, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    ::close(reportFd);
    // The keeper holds none of the program's streams: a pipe ends when the program's tree does.
    int null = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int fd = 0; fd < 3; ++fd) dup2(null, fd);
    if (null > 3) ::close(null);

    if (got == static_cast<ssize_t>(sizeof error)) {
        int status = 0;
        while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
        }
        sendRecord(statusFd, kExecError, error);
        _exit(0);
    }
    sendRecord(statusFd, kStarted, 0);
}

// Until the program has ended: orphans that come to the keeper are reaped as they end,
// the program itself is only looked at, so that its id, and its group's, stay its own.
void awaitProgramEnd(pid_t program, const sigset_t& keep, pid_t self) {
    for (;;) {
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid != 0) {
            if (info.si_pid == program) return;
            waitpid(info.si_pid, nullptr, 0);
            continue;
        }
        // SIGUSR1: the workbench stops the run, or has died. The group first: one call
        // takes every process that stayed in it, however fast they fork.
        if (sigwaitinfo(&keep, &info) == SIGUSR1) {
            ::kill(-program, SIGKILL);
            killDescendants(self);
        }
    }
}

// The moment the program was seen to end and how it ended; its group is killed before
// it is reaped, while the group's id is still its own.
void reportProgramEnd(pid_t program, int statusFd) {
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    ::kill(-program, SIGKILL);
    int status = 0;
    while (waitpid(program, &status, 0) < 0 && errno == EINTR) {
    }
    sendRecord(statusFd, kEnded, status, now.tv_sec * 1000000000LL + now.tv_nsec);
}

// Kills and reaps what the program left until the keeper has no child.
void reapTree(const sigset_t& keep, pid_t self) {
    for (;;) {
        killDescendants(self);
        pid_t r;
        while ((r = waitpid(-1, nullptr, WNOHANG)) > 0) {
        }
        if (r < 0 && errno == ECHILD) break;
        struct timespec ts = {0, 2000000};
        sigtimedwait(&keep, nullptr, &ts);
    }
}

void reportTreeUsage(int statusFd) {
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    getrusage(RUSAGE_CHILDREN, &usage);
    long long micros =
        (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec + usage.ru_stime.tv_usec;
    sendRecord(statusFd, kTree, 0, micros, usage.ru_maxrss);
}

// The keeper, forked by the workbench: starts the program, reports its end, kills what
// it left, reports the CPU time of the whole tree. Only async-signal-safe calls.
[[noreturn]] void becomeKeeper(const Spawn& spawn, char* const* argv, int statusFd, pid_t workbench) {
    sigset_t keep;
    settleKeeper(keep, workbench);
    statusFd = placeDescriptors(spawn, statusFd);
    pid_t self = getpid();
    int reportFd = -1;
    pid_t program = forkProgram(spawn, argv, statusFd, self, reportFd);
    confirmStart(program, reportFd, statusFd);
    awaitProgramEnd(program, keep, self);
    reportProgramEnd(program, statusFd);
    reapTree(keep, self);
    reportTreeUsage(statusFd);
    _exit(0);
}

// What /proc says of one process: CPU ticks of itself and its reaped children, resident pages.
struct ProcessStat {
    char state = 0;
    unsigned long long own = 0, children = 0;
    long long residentPages = 0;
};

bool readStat(pid_t pid, ProcessStat& s) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/stat", static_cast<int>(pid));
    int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[1024];
    ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) return false;
    buffer[n] = 0;
    // The name in parentheses may hold blanks: the fields start after the last ')'.
    const char* p = std::strrchr(buffer, ')');
    if (!p) return false;
    unsigned long long utime = 0, stime = 0, cutime = 0, cstime = 0;
    long long rss = 0;
    if (std::sscanf(p + 1,
                    " %c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu %llu %llu %*d %*d %*d %*d %*u %*u %lld",
                    &s.state, &utime, &stime, &cutime, &cstime, &rss) != 6)
        return false;
    s.own = utime + stime;
    s.children = cutime + cstime;
    s.residentPages = rss;
    return true;
}

// Children of the workbench that no keeper accounts for: what a keeper that was killed
// left behind. Called with the registry locked, so no keeper's id is mistaken for one.
void sweepOrphansLocked() {
    pid_t found[256];
    int n = childrenOf(getpid(), found, 0, 256);
    for (int i = 0; i < n; ++i) {
        if (liveKeepers.count(found[i])) continue;
        killDescendants(found[i]);
        ::kill(found[i], SIGKILL);
        waitpid(found[i], nullptr, WNOHANG);
    }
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

long long tasksOfUser(int uid) {
    static std::mutex mutex;
    static std::map<int, long long> counted;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = counted.find(uid);
    if (it != counted.end()) return it->second;
    long long tasks = 0;
    if (DIR* proc = opendir("/proc")) {
        while (struct dirent* e = readdir(proc)) {
            if (e->d_name[0] < '0' || e->d_name[0] > '9') continue;
            struct stat st;
            std::string dir = std::string("/proc/") + e->d_name;
            if (::stat(dir.c_str(), &st) != 0 || static_cast<int>(st.st_uid) != uid) continue;
            std::error_code ignored;
            auto threads = std::filesystem::directory_iterator(dir + "/task", ignored);
            long long n = 0;
            for (auto i = threads; !ignored && i != std::filesystem::directory_iterator(); i.increment(ignored)) ++n;
            tasks += std::max(1LL, n);
        }
        closedir(proc);
    }
    counted[uid] = tasks;
    return tasks;
}

Running::Running(const Spawn& spawn) : limits_(spawn.limits) {
    std::vector<std::string> words;
    words.push_back(spawn.command.program);
    words.insert(words.end(), spawn.command.args.begin(), spawn.command.args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(&w[0]);
    argv.push_back(nullptr);

    int status[2];
    if (pipe2(status, O_CLOEXEC) != 0) {
        outcome_.startError = std::string("the workbench cannot make a pipe: ") + std::strerror(errno);
        outcome_.workbenchFailure = true;
        done_ = ended_ = true;
        return;
    }
    if (!forkKeeper(spawn, argv.data(), status)) return;
    statusFd_ = status[0];
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, pid_, 0));
    if (pidfd_ >= 0) fcntl(pidfd_, F_SETFD, FD_CLOEXEC);
    awaitStart(spawn.command.program);
}

// Forks the keeper, again while the machine is out of processes for a moment; false
// when there is no keeper to watch.
bool Running::forkKeeper(const Spawn& spawn, char* const* argv, int status[2]) {
    pid_t self = getpid();
    int forkError = 0;
    for (int attempt = 0;; ++attempt) {
        {
            std::lock_guard<std::mutex> lock(registryMutex);
            if (stopping) {
                ::close(status[0]);
                ::close(status[1]);
                outcome_.startError = "stopping";
                done_ = ended_ = true;
                return false;
            }
            startedAt_ = monotonicSeconds();
            pid_ = fork();
            if (pid_ == 0) becomeKeeper(spawn, argv, status[1], self);
            forkError = errno;
            if (pid_ > 0) liveKeepers.insert(pid_);
        }
        if (pid_ > 0 || forkError != EAGAIN || attempt >= kForkAttempts) break;
        pauseBriefly(25000000L << std::min(attempt, 4));
    }
    ::close(status[1]);
    if (pid_ < 0) {
        ::close(status[0]);
        outcome_.startError = std::string("the workbench cannot start a process: ") + std::strerror(forkError);
        outcome_.workbenchFailure = true;
        done_ = ended_ = true;
        return false;
    }
    return true;
}

// The keeper's first record: the program runs, or why it does not.
void Running::awaitStart(const std::string& program) {
    Record first{0, 0, 0, 0};
    ssize_t got;
    do got = ::read(statusFd_, &first, sizeof first);
    while (got < 0 && errno == EINTR);
    if (got == static_cast<ssize_t>(sizeof first) && first.type == kStarted) {
        outcome_.started = true;
        nextSample_ = startedAt_;
        return;
    }
    if (got == static_cast<ssize_t>(sizeof first) && first.type == kExecError) {
        outcome_.startError = "cannot run " + program + ": " + std::strerror(first.value);
    } else {
        outcome_.startError = std::string("the workbench cannot start a process: ") +
                              std::strerror(got == static_cast<ssize_t>(sizeof first) ? first.value : EAGAIN);
        outcome_.workbenchFailure = true;
    }
    ended_ = true;
    finish();
}

// Leaving scope early neither lets the program run on nor leaves a zombie.
Running::~Running() {
    if (!done_) {
        kill();
        finish();
    }
}

void Running::kill() {
    if (pid_ <= 0 || done_) return;
    killDescendants(pid_);
    // The keeper kills what appears after this walk; it may have been stopped.
    ::kill(pid_, SIGUSR1);
    ::kill(pid_, SIGCONT);
}

void Running::markEnded(int status, double at) {
    if (ended_) return;
    ended_ = true;
    outcome_.endedAt = at > 0 ? at : monotonicSeconds();
    outcome_.wallSeconds = outcome_.endedAt - startedAt_;
    if (WIFEXITED(status)) {
        outcome_.exited = true;
        outcome_.code = WEXITSTATUS(status);
    } else if (WIFSIGNALED(status)) {
        outcome_.signal = WTERMSIG(status);
    }
}

void Running::readStatus() {
    Record r{0, 0, 0, 0};
    ssize_t got;
    do got = ::read(statusFd_, &r, sizeof r);
    while (got < 0 && errno == EINTR);
    if (got != static_cast<ssize_t>(sizeof r)) {
        // The keeper is gone before it said how the program ended: it was killed, and so
        // was the program with it.
        markEnded(SIGKILL, 0);
        closeFd(statusFd_);
        return;
    }
    if (r.type == kEnded) markEnded(r.value, static_cast<double>(r.a) * 1e-9);
    if (r.type == kTree) {
        outcome_.cpuSeconds = static_cast<double>(r.a) * 1e-6;
        outcome_.peakBytes = std::max(outcome_.peakBytes, r.b * 1024);
        treeCpuKnown_ = true;
    }
}

void Running::sample(double) {
    ProcessStat keeper;
    if (!readStat(pid_, keeper)) return;
    // Stopped by the program it keeps (a same-user program may signal it): it must go on
    // to report the program's end.
    if (keeper.state == 'T' || keeper.state == 't') ::kill(pid_, SIGCONT);
    unsigned long long ticks = keeper.children;
    long long pages = 0;
    forEachDescendant(pid_, [&](pid_t p) {
        ProcessStat s;
        if (!readStat(p, s)) return;
        ticks += s.own + s.children;
        pages += s.residentPages;
    });
    double cpu = static_cast<double>(ticks) / static_cast<double>(clockTicks());
    outcome_.cpuSeconds = std::max(outcome_.cpuSeconds, cpu);
    outcome_.peakBytes = std::max(outcome_.peakBytes, pages * pageBytes());
}

void Running::finish() {
    if (done_) return;
    while (statusFd_ >= 0) readStatus();
    int status = 0;
    struct rusage usage;
    std::memset(&usage, 0, sizeof usage);
    while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        liveKeepers.erase(pid_);
        sweepOrphansLocked();
    }
    closeFd(pidfd_);
    done_ = true;
    if (!treeCpuKnown_) {
        double cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
        outcome_.cpuSeconds = std::max(outcome_.cpuSeconds, cpu);
        outcome_.peakBytes = std::max(outcome_.peakBytes, static_cast<long long>(usage.ru_maxrss) * 1024);
    }
}

// Stops the program past its wall, CPU or memory limit; else brings nextCheck down to
// when it must be looked at again.
void Running::enforceLimits(double now, double& nextCheck) {
    Outcome& o = outcome_;
    if (ended_ || o.wallKilled || o.cpuKilled || o.memoryKilled) return;
    const Limits& l = limits_;
    if (l.wallSeconds > 0) {
        if (now - startedAt_ >= l.wallSeconds) {
            o.wallKilled = true;
            kill();
            return;
        }
        nextCheck = std::min(nextCheck, startedAt_ + l.wallSeconds);
    }
    if (l.cpuSeconds > 0 || l.memoryBytes > 0) {
        if (now >= nextSample_) {
            sample(now);
            if (l.cpuSeconds > 0 && o.cpuSeconds > l.cpuSeconds) {
                o.cpuKilled = true;
                kill();
                return;
            }
            if (l.memoryBytes > 0 && o.peakBytes > l.memoryBytes) {
                o.memoryKilled = true;
                kill();
                return;
            }
            double interval = l.memoryBytes > 0 ? kSampleSeconds : std::max(0.02, std::min(0.1, l.cpuSeconds * 0.05));
            nextSample_ = now + interval;
        }
        nextCheck = std::min(nextCheck, nextSample_);
    }
}

void Supervisor::ended(Running& r) {
    if (onEnded_) onEnded_(r);
}

struct Supervisor::Round {
    double now = 0;
    double nextCheck = 1e18;
    bool anyRunning = false;
    bool needPolling = false;  // a keeper without a pidfd: look again soon
};

Supervisor::Round Supervisor::checkChildren() {
    Round round;
    round.now = monotonicSeconds();
    for (Running* r : children_) {
        if (r->done_) continue;
        round.anyRunning = true;
        if (r->pidfd_ < 0) round.needPolling = true;
        r->enforceLimits(round.now, round.nextCheck);
    }
    return round;
}

// The pidfd and the status pipe of every child not done; returns how many, the client's come after.
size_t Supervisor::listFds(std::vector<struct pollfd>& fds, std::vector<Running*>& owners) const {
    fds.clear();
    owners.clear();
    for (Running* r : children_) {
        if (r->done_) continue;
        if (r->pidfd_ >= 0) {
            fds.push_back({r->pidfd_, POLLIN, 0});
            owners.push_back(r);
        }
        if (r->statusFd_ >= 0) {
            fds.push_back({r->statusFd_, POLLIN, 0});
            owners.push_back(r);
        }
    }
    return fds.size();
}

int Supervisor::pollTimeout(const Round& round) {
    int timeout = -1;
    if (!round.anyRunning) {
        timeout = 0;
    } else if (round.nextCheck < 1e17) {
        timeout = static_cast<int>(std::ceil((round.nextCheck - round.now) * 1000.0));
    }
    if (round.needPolling && (timeout < 0 || timeout > 5)) timeout = 5;
    return timeout;
}

void Supervisor::endAll() {
    for (Running* r : children_)
        if (!r->done_) {
            r->kill();
            r->finish();
        }
}

void Supervisor::takeReady(const std::vector<struct pollfd>& fds, const std::vector<Running*>& owners, size_t first) {
    for (size_t i = 0; i < first; ++i) {
        Running* r = owners[i];
        if (r->done_ || !(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        bool wasEnded = r->ended_;
        if (fds[i].fd == r->statusFd_)
            r->readStatus();
        else if (fds[i].fd == r->pidfd_)
            r->finish();
        if (!wasEnded && r->ended_) ended(*r);
    }
}

// A keeper without a pidfd is looked at in turn: ended, it is reaped.
void Supervisor::reapWithoutPidfd() {
    for (Running* r : children_) {
        if (r->done_ || r->pidfd_ >= 0) continue;
        siginfo_t info;
        info.si_pid = 0;
        if (waitid(P_PID, static_cast<id_t>(r->pid_), &info, WEXITED | WNOWAIT | WNOHANG) == 0 && info.si_pid != 0) {
            bool wasEnded = r->ended_;
            r->finish();
            if (!wasEnded) ended(*r);
        }
    }
}

void Supervisor::wait() {
    std::vector<struct pollfd> fds;
    std::vector<Running*> owners;
    bool draining = false;
    for (;;) {
        Round round = checkChildren();
        size_t first = listFds(fds, owners);
        if (client_) client_->addFds(fds);
        bool clientWants = fds.size() > first;
        if (!round.anyRunning && !clientWants) return;
        // Once every program has ended, what they wrote is taken without waiting for more:
        // a descendant that escaped cannot keep the workbench waiting.
        if (!round.anyRunning && draining) return;
        int ready = poll(fds.data(), fds.size(), pollTimeout(round));
        if (ready < 0 && errno != EINTR) {
            // Nothing can be watched any more: end the children rather than wait blind.
            endAll();
            return;
        }
        if (client_ && clientWants && ready > 0) client_->handle(fds, first);
        if (!round.anyRunning && ready <= 0) draining = true;
        takeReady(fds, owners, first);
        reapWithoutPidfd();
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

void stopEverything(int signal) {
    std::lock_guard<std::mutex> lock(registryMutex);
    stopping = true;
    for (pid_t keeper : liveKeepers) {
        killDescendants(keeper);
        ::kill(keeper, SIGKILL);
    }
    for (const std::string& dir : scratchDirs) {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::fflush(stdout);
    _exit(128 + signal);
}

}  // namespace

void installStopHandling() {
    // Whatever a program leaves when its keeper is killed comes to the workbench, not to init.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    // A tree of a thousand busy processes must not starve the threads and keepers that
    // watch and stop it. Threads made from now on take this priority; programs do not.
    errno = 0;
    programNice = getpriority(PRIO_PROCESS, 0);
    if (errno != 0) programNice = 0;
    if (geteuid() == 0) setpriority(PRIO_PROCESS, 0, std::max(-20, programNice - 10));
    signal(SIGPIPE, SIG_IGN);
    sigset_t set;
    sigemptyset(&set);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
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
