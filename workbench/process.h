// Child processes: started with their limits, watched until they end, and
// killed with everything they started when their run ends or the workbench stops.
//
// Each program runs below a keeper: a small process of the workbench's own that is the
// reaper of everything the program starts. The keeper reports the program's exit as soon
// as it happens, then kills what the program left and reports the CPU time of the whole
// tree. The supervisor samples the tree from /proc for its CPU time and resident size.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace workbench {

struct Limits {
    double cpuSeconds = 0;       // CPU time of the whole tree; 0: none
    double wallSeconds = 0;      // 0: none
    long long memoryBytes = 0;   // peak resident size of the whole tree; 0: none
    long long addressBytes = 0;  // RLIMIT_AS of each process, a backstop; 0: none
    long long stackBytes = 0;    // RLIMIT_STACK; 0: as the workbench has it
    long long fileBytes = 0;     // RLIMIT_FSIZE; 0: none
    long long processes = 0;     // RLIMIT_NPROC; 0: as the workbench has it
    int uid = -1, gid = -1;      // run as this user; -1: the workbench's own
};

struct Command {
    std::string program;            // resolved path
    std::vector<std::string> args;  // after the program name
    std::string display() const;
};

struct Spawn {
    Command command;
    int in = -1, out = -1, err = -1;  // -1: /dev/null
    bool ignoreSigpipe = false;
    Limits limits;
};

struct Outcome {
    bool started = false;
    std::string startError;         // why the program could not be started
    bool workbenchFailure = false;  // ...because the workbench could not fork or make a pipe
    bool exited = false;            // false: ended by a signal
    int code = 0;
    int signal = 0;
    double cpuSeconds = 0;   // the whole tree
    double wallSeconds = 0;  // until the program itself ended
    long long peakBytes = 0;
    bool cpuKilled = false;     // stopped by the workbench past its CPU limit
    bool wallKilled = false;    // stopped by the workbench past its wall limit
    bool memoryKilled = false;  // stopped by the workbench past its memory limit
    double endedAt = 0;         // monotonicSeconds() when the program was seen to end; 0: never
};

class Running {
public:
    explicit Running(const Spawn& spawn);
    ~Running();
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

    bool done() const { return done_; }
    const Outcome& outcome() const { return outcome_; }

private:
    friend class Supervisor;
    bool forkKeeper(const Spawn& spawn, char* const* argv, int status[2]);
    void awaitStart(const std::string& program);
    void enforceLimits(double now, double& nextCheck);
    void finish();
    void kill();
    void readStatus();
    void markEnded(int status, double at);
    void sample(double now);

    pid_t pid_ = -1;  // the keeper
    int pidfd_ = -1;
    int statusFd_ = -1;
    Limits limits_;
    double startedAt_ = 0;
    double nextSample_ = 0;
    bool ended_ = false;  // the program itself has ended (its tree may still be dying)
    bool done_ = false;
    bool treeCpuKnown_ = false;
    Outcome outcome_;
};

// Something besides the children that wants poll(): the transcript relay.
class PollClient {
public:
    virtual ~PollClient() = default;
    virtual void addFds(std::vector<struct pollfd>& fds) = 0;
    virtual void handle(const std::vector<struct pollfd>& fds, size_t first) = 0;
};

// Waits until every child has ended, enforcing the wall, CPU and memory limits.
class Supervisor {
public:
    void add(Running& r) { children_.push_back(&r); }
    void setClient(PollClient* c) { client_ = c; }
    // Called once per child, as soon as its program is seen to end.
    void onEnded(std::function<void(const Running&)> f) { onEnded_ = std::move(f); }
    void wait();

private:
    struct Round;  // what one look at the children found
    Round checkChildren();
    size_t listFds(std::vector<struct pollfd>& fds, std::vector<Running*>& owners) const;
    static int pollTimeout(const Round& round);
    void endAll();
    void takeReady(const std::vector<struct pollfd>& fds, const std::vector<Running*>& owners, size_t first);
    void reapWithoutPidfd();
    void ended(Running& r);
    std::vector<Running*> children_;
    PollClient* client_ = nullptr;
    std::function<void(const Running&)> onEnded_;
};

// How often the supervisor samples a tree that has a memory limit.
constexpr double kSampleSeconds = 0.01;

// Runs one program to its end.
Outcome runToEnd(const Spawn& spawn);
// The same with its standard streams on files ("" for /dev/null); a file that cannot be
// opened is a start error.
Outcome runWithFiles(const Command& command, const std::string& in, const std::string& out, const std::string& err,
                     const Limits& limits);

double monotonicSeconds();
double selfCpuSeconds();
std::string signalName(int signal);

// Makes the workbench the reaper of everything below it, blocks the stop signals and
// starts the thread that, on one of them, kills every run, removes the registered
// scratch folders and exits with 130.
void installStopHandling();
void registerScratch(const std::string& dir);
void unregisterScratch(const std::string& dir);
// Removes every registered scratch folder (on misuse found after they were made).
void removeScratchFolders();

// Threads the user may have now, before the workbench adds any: the base of a run's
// process bound. Counted once.
long long tasksOfUser(int uid);

// File helpers used around the children: close-on-exec, so no child holds another's pipe.
int openForReading(const std::string& path);
int openForWriting(const std::string& path);
void closeFd(int& fd);

}  // namespace workbench
