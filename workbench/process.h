// Child processes: started with their limits, watched until they end, and
// killed with everything they started when the workbench stops.
#pragma once

#include <poll.h>
#include <sys/types.h>

#include <string>
#include <vector>

namespace workbench {

struct Limits {
    double cpuSeconds = 0;       // 0: none
    double wallSeconds = 0;      // 0: none
    long long addressBytes = 0;  // RLIMIT_AS and RLIMIT_STACK; 0: none
    long long fileBytes = 0;     // RLIMIT_FSIZE; 0: none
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
    std::string startError;  // why the program could not be started
    bool exited = false;     // false: ended by a signal
    int code = 0;
    int signal = 0;
    double cpuSeconds = 0;
    double wallSeconds = 0;
    long long peakBytes = 0;
    bool cpuKilled = false;   // stopped by the workbench past its CPU limit
    bool wallKilled = false;  // stopped by the workbench past its wall limit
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
    void finish();
    void kill();
    double cpuSoFar() const;

    pid_t pid_ = -1;
    int pidfd_ = -1;
    Limits limits_;
    double startedAt_ = 0;
    bool done_ = false;
    Outcome outcome_;
};

// Something besides the children that wants poll(): the transcript relay.
class PollClient {
public:
    virtual ~PollClient() = default;
    virtual void addFds(std::vector<struct pollfd>& fds) = 0;
    virtual void handle(const std::vector<struct pollfd>& fds, size_t first) = 0;
};

// Waits until every child has ended, enforcing the wall limits and the CPU limits
// (the kernel's RLIMIT_CPU counts whole seconds only).
class Supervisor {
public:
    void add(Running& r) { children_.push_back(&r); }
    void setClient(PollClient* c) { client_ = c; }
    void wait();

private:
    std::vector<Running*> children_;
    PollClient* client_ = nullptr;
};

// Runs one program to its end.
Outcome runToEnd(const Spawn& spawn);
// The same with its standard streams on files ("" for /dev/null); a file that cannot be
// opened is a start error.
Outcome runWithFiles(const Command& command, const std::string& in, const std::string& out, const std::string& err,
                     const Limits& limits);

double monotonicSeconds();
double selfCpuSeconds();
std::string signalName(int signal);

// Blocks the stop signals and starts the thread that, on one of them, kills every
// child's process group, removes the registered scratch folders and exits with 130.
void installStopHandling();
void registerScratch(const std::string& dir);
void unregisterScratch(const std::string& dir);
// Removes every registered scratch folder (on misuse found after they were made).
void removeScratchFolders();

// File helpers used around the children: close-on-exec, so no child holds another's pipe.
int openForReading(const std::string& path);
int openForWriting(const std::string& path);
void closeFd(int& fd);

}  // namespace workbench
