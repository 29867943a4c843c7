#include "judge.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "convention.h"

namespace workbench {

namespace {

const long long kMiB = 1024 * 1024;
// A solution may write this much to its output before the kernel stops it.
const long long kOutputLimit = 1024 * kMiB;
// Checkers and interactors run without limits but this one.
const double kHelperWall = 60;

std::string seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    return buffer;
}

std::string megabytes(double bytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f MB", bytes / static_cast<double>(kMiB));
    return buffer;
}

std::string stripEscapes(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            size_t j = i + 2;
            while (j < s.size() && !(s[j] >= '@' && s[j] <= '~')) ++j;
            i = j;
            continue;
        }
        out += s[i];
    }
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

bool reportsFailedAllocation(const std::string& errPath) {
    std::string err = readConsole(errPath);
    for (const char* sign : {"std::bad_alloc", "Cannot allocate memory", "MemoryError", "out of memory"})
        if (err.find(sign) != std::string::npos) return true;
    return false;
}

// Copies between the two programs and writes down what passes, in order.
class Relay : public PollClient {
public:
    Relay(int fromSolution, int toInteractor, int fromInteractor, int toSolution, const std::string& transcript)
        : file_(transcript, std::ios::binary) {
        dirs_[0] = {fromSolution, toInteractor, '<', "", "", -1, -1};
        dirs_[1] = {fromInteractor, toSolution, '>', "", "", -1, -1};
        for (Direction& d : dirs_) {
            fcntl(d.from, F_SETFL, fcntl(d.from, F_GETFL) | O_NONBLOCK);
            fcntl(d.to, F_SETFL, fcntl(d.to, F_GETFL) | O_NONBLOCK);
        }
    }
    ~Relay() override {
        for (Direction& d : dirs_) {
            closeFd(d.from);
            closeFd(d.to);
            if (!d.line.empty()) writeLine(d);
        }
    }
    bool opened() const { return static_cast<bool>(file_); }

    void addFds(std::vector<struct pollfd>& fds) override {
        for (Direction& d : dirs_) {
            d.readAt = d.writeAt = -1;
            if (d.from >= 0 && d.pending.size() < (1u << 20)) {
                d.readAt = static_cast<int>(fds.size());
                fds.push_back({d.from, POLLIN, 0});
            }
            if (d.to >= 0 && !d.pending.empty()) {
                d.writeAt = static_cast<int>(fds.size());
                fds.push_back({d.to, POLLOUT, 0});
            }
            if (d.from < 0 && d.pending.empty()) closeFd(d.to);
        }
    }

    void handle(const std::vector<struct pollfd>& fds, size_t) override {
        for (Direction& d : dirs_) {
            if (d.readAt >= 0 && fds[d.readAt].revents) {
                char buffer[65536];
                ssize_t n = ::read(d.from, buffer, sizeof buffer);
                if (n > 0) {
                    d.pending.append(buffer, static_cast<size_t>(n));
                    record(d, buffer, static_cast<size_t>(n));
                } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                    closeFd(d.from);
                }
            }
            if (d.writeAt >= 0 && fds[d.writeAt].revents) {
                ssize_t n = ::write(d.to, d.pending.data(), d.pending.size());
                if (n > 0) {
                    d.pending.erase(0, static_cast<size_t>(n));
                } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                    // The reader is gone: the writer must learn it as it would through one pipe.
                    d.pending.clear();
                    closeFd(d.to);
                    closeFd(d.from);
                }
            }
            if (d.from < 0 && d.pending.empty()) closeFd(d.to);
        }
    }

private:
    struct Direction {
        int from, to;
        char mark;
        std::string pending, line;
        int readAt = -1, writeAt = -1;
    };
    void record(Direction& d, const char* data, size_t n) {
        for (size_t i = 0; i < n; ++i) {
            if (data[i] == '\n') {
                writeLine(d);
            } else {
                d.line += data[i];
            }
        }
    }
    void writeLine(Direction& d) {
        file_ << d.mark << ' ' << d.line << '\n';
        d.line.clear();
    }
    Direction dirs_[2];
    std::ofstream file_;
};

Report runChecker(const Settings& settings, const Test& test, const std::string& output, const std::string& base) {
    Call call =
        checkerCall(settings.convention, settings.checker, test.input, output, test.answer, base + ".check.feedback");
    Report r;
    if (!prepareCall(call, r.message)) return r;
    std::string console = base + ".check";
    Limits limits;
    limits.wallSeconds = std::max(kHelperWall, 3 * settings.wall());
    Outcome o = runWithFiles(call.command, call.input, "", console, limits);
    return readCallReport(settings.convention, o, readConsole(console), call, "checker");
}

}  // namespace

const char* verdictName(Verdict v) {
    switch (v) {
        case Verdict::OK:
            return "OK";
        case Verdict::WA:
            return "WA";
        case Verdict::PE:
            return "PE";
        case Verdict::FAIL:
            return "FAIL";
        case Verdict::TLE:
            return "TLE";
        case Verdict::MLE:
            return "MLE";
        case Verdict::RE:
            return "RE";
        case Verdict::POINTS:
            return "POINTS";
        case Verdict::PARTIAL:
            return "PARTIAL";
    }
    return "FAIL";
}

bool parseVerdict(const std::string& text, Verdict& v) {
    for (Verdict c : {Verdict::OK, Verdict::WA, Verdict::PE, Verdict::FAIL, Verdict::TLE, Verdict::MLE, Verdict::RE,
                      Verdict::POINTS, Verdict::PARTIAL})
        if (text == verdictName(c)) {
            v = c;
            return true;
        }
    return false;
}

Limits Settings::solutionLimits() const {
    Limits l;
    l.cpuSeconds = timeLimit;
    l.wallSeconds = wall();
    l.addressBytes = memoryLimitMb > 0 ? static_cast<long long>(memoryLimitMb * static_cast<double>(kMiB)) : 0;
    l.fileBytes = kOutputLimit;
    return l;
}

// The verdict line is the last line a quorlax program writes.
std::string lastConsoleLine(const std::string& console) {
    std::string s = stripEscapes(console);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    size_t eol = s.rfind('\n');
    return eol == std::string::npos ? s : s.substr(eol + 1);
}

std::string readConsole(const std::string& path) {
    // The verdict line is capped at 32000 bytes, so the last 64 KiB hold it whatever debug
    // output came before; the first line is where a runtime says why it did not start.
    const size_t kTail = 65536;
    int fd = openForReading(path);
    if (fd < 0) return "";
    struct stat st;
    std::string text;
    if (::fstat(fd, &st) != 0 || st.st_size <= static_cast<off_t>(2 * kTail)) {
        ::close(fd);
        return readHead(path, 2 * kTail);
    }
    std::string head(4096, '\0');
    ssize_t n = ::pread(fd, &head[0], head.size(), 0);
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    size_t eol = head.find('\n');
    if (eol != std::string::npos) head.resize(eol);
    std::string tail(kTail, '\0');
    n = ::pread(fd, &tail[0], kTail, st.st_size - static_cast<off_t>(kTail));
    tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
    ::close(fd);
    return head + "\n...\n" + tail;
}

bool verdictOfCode(TResult code, Verdict& verdict) {
    switch (code) {
        case ResultOk:
            verdict = Verdict::OK;
            return true;
        case ResultWrongAnswer:
            verdict = Verdict::WA;
            return true;
        case ResultPresentationError:
            verdict = Verdict::PE;
            return true;
        case ResultFail:
            verdict = Verdict::FAIL;
            return true;
        case ResultPoints:
            verdict = Verdict::POINTS;
            return true;
        default:
            return false;
    }
}

Report readReport(const Outcome& o, const std::string& console, const std::string& who) {
    size_t count = 0;
    const __quorlax_VerdictForm* forms = __quorlax_verdictForms(count);
    return readReport(o, console, who, forms, count);
}

Report readReport(const Outcome& o, const std::string& console, const std::string& who,
                  const __quorlax_VerdictForm* forms, size_t formCount) {
    Report r;
    std::string line = lastConsoleLine(console);
    if (!o.started) {
        r.message = who + ": " + o.startError;
        return r;
    }
    if (o.wallKilled) {
        r.message = who + " still running after " + seconds(o.wallSeconds) + ", stopped";
        return r;
    }
    if (!o.exited) {
        r.message = who + " killed by " + signalName(o.signal);
        return r;
    }
    std::string partialOpen = __quorlax_partialPrefixOpen;
    if (startsWith(line, partialOpen)) {
        char* end = nullptr;
        long value = std::strtol(line.c_str() + partialOpen.size(), &end, 10);
        if (end && startsWith(end, __quorlax_partialPrefixClose) && value == o.code) {
            r.verdict = Verdict::PARTIAL;
            r.hasPoints = true;
            r.points = static_cast<double>(value);
            r.message = end + std::strlen(__quorlax_partialPrefixClose);
            return r;
        }
    }
    for (size_t i = 0; i < formCount; ++i) {
        const __quorlax_VerdictForm& form = forms[i];
        // Extra output and its kind arrive as the code they are delivered as.
        if (form.deliveredAs != form.code || o.code != resultExitCode(form.code)) continue;
        if (!verdictOfCode(form.code, r.verdict)) continue;
        r.message = startsWith(line, form.prefix) ? line.substr(std::strlen(form.prefix)) : line;
        if (r.verdict == Verdict::POINTS) {
            char* end = nullptr;
            double value = std::strtod(r.message.c_str(), &end);
            if (end == r.message.c_str() || !std::isfinite(value)) {
                r.verdict = Verdict::FAIL;
                r.message = who + " gave points but no value: " + line;
                return r;
            }
            r.hasPoints = true;
            r.points = value;
            // The value has a column of its own.
            r.message = end;
            r.message.erase(0, std::min(r.message.find_first_not_of(' '), r.message.size()));
        }
        if (r.verdict == Verdict::FAIL && r.message.empty())
            r.message = who + " failed with exit code " + std::to_string(o.code);
        return r;
    }
    r.verdict = Verdict::FAIL;
    r.message = who + " ended with exit code " + std::to_string(o.code) + ", which is no verdict";
    if (o.code == 42 || o.code == 43)
        r.message += " of quorlax's convention: 42 and 43 are the ICPC-style verdicts (--convention icpc)";
    if (!line.empty()) r.message += ": " + line;
    return r;
}

Verdict classifyRun(const Outcome& o, const Limits& limits, const std::string& errPath, std::string& message) {
    if (!o.started) {
        message = o.startError;
        return Verdict::RE;
    }
    double memoryLimit = static_cast<double>(limits.addressBytes);
    if (o.cpuKilled || (limits.cpuSeconds > 0 && o.cpuSeconds > limits.cpuSeconds) ||
        (!o.exited && o.signal == SIGXCPU)) {
        message = "CPU time " + seconds(o.cpuSeconds) + " over the limit of " + seconds(limits.cpuSeconds);
        return Verdict::TLE;
    }
    if (o.wallKilled) {
        message = "wall time " + seconds(o.wallSeconds) + " over the limit of " + seconds(limits.wallSeconds) +
                  " (CPU " + seconds(o.cpuSeconds) + ")";
        return Verdict::TLE;
    }
    if (limits.addressBytes > 0 && static_cast<double>(o.peakBytes) > memoryLimit) {
        message = "peak memory " + megabytes(static_cast<double>(o.peakBytes)) + " over the limit of " +
                  megabytes(memoryLimit);
        return Verdict::MLE;
    }
    bool failed = !o.exited || o.code != 0;
    if (!failed) return Verdict::OK;
    if (!o.exited && o.signal == SIGXFSZ) {
        message =
            "output over " + megabytes(static_cast<double>(limits.fileBytes)) + ", stopped by " + signalName(o.signal);
        return Verdict::RE;
    }
    if (limits.addressBytes > 0 && reportsFailedAllocation(errPath)) {
        message = "an allocation failed under the memory limit of " + megabytes(memoryLimit) + " (" +
                  (o.exited ? "exit code " + std::to_string(o.code) : signalName(o.signal)) + ")";
        return Verdict::MLE;
    }
    message = o.exited ? "exit code " + std::to_string(o.code) : "killed by " + signalName(o.signal);
    return Verdict::RE;
}

bool sameTokens(const std::string& expectedPath, const std::string& foundPath, std::string& message) {
    std::ifstream expected(expectedPath, std::ios::binary), found(foundPath, std::ios::binary);
    std::string a, b;
    for (long long index = 1;; ++index) {
        bool hasA = static_cast<bool>(expected >> a), hasB = static_cast<bool>(found >> b);
        if (!hasA && !hasB) return true;
        if (!hasA || !hasB || a != b) {
            auto shown = [](const std::string& s, bool has) {
                if (!has) return std::string("the end");
                return "'" + (s.size() > 40 ? s.substr(0, 40) + "..." : s) + "'";
            };
            message =
                "token " + std::to_string(index) + ": reference " + shown(a, hasA) + ", solution " + shown(b, hasB);
            return false;
        }
    }
}

Decider decideInteraction(Verdict interactor, Verdict run, bool hasChecker) {
    if (interactor == Verdict::FAIL || interactor == Verdict::WA || interactor == Verdict::PE)
        return Decider::Interactor;
    if (run != Verdict::OK) return Decider::Solution;
    return hasChecker && interactor == Verdict::OK ? Decider::Checker : Decider::Interactor;
}

Result judgeTest(const Settings& settings, const Test& test) {
    Result result;
    result.test = test.name;
    std::string base = settings.outputs + "/" + test.name;
    Limits limits = settings.solutionLimits();
    std::string solutionErr = base + ".err";

    if (!settings.hasInteractor) {
        result.output = base + ".out";
        Spawn spawn;
        spawn.command = settings.solution;
        spawn.in = openForReading(test.input);
        if (spawn.in < 0) {
            result.message = "cannot read the input " + test.input + ": " + std::strerror(errno);
            return result;
        }
        spawn.out = openForWriting(result.output);
        spawn.err = openForWriting(solutionErr);
        spawn.limits = limits;
        Outcome o = runToEnd(spawn);
        closeFd(spawn.in);
        closeFd(spawn.out);
        closeFd(spawn.err);
        result.cpuSeconds = o.cpuSeconds;
        result.wallSeconds = o.wallSeconds;
        result.peakBytes = o.peakBytes;
        result.verdict = classifyRun(o, limits, solutionErr, result.message);
        if (result.verdict != Verdict::OK) return result;
        if (settings.compareTokens) {
            result.verdict = sameTokens(test.answer, result.output, result.message) ? Verdict::OK : Verdict::WA;
            return result;
        }
        if (!settings.hasChecker) return result;
        Report check = runChecker(settings, test, result.output, base);
        result.verdict = check.verdict;
        result.hasPoints = check.hasPoints;
        result.points = check.points;
        result.message = check.message;
        return result;
    }

    // Two pipes made before either program starts: no open can block, and each
    // program sees the end of its input as soon as the other is gone.
    int toInteractor[2], toSolution[2];
    if (pipe2(toInteractor, O_CLOEXEC) != 0) {
        result.message = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    if (pipe2(toSolution, O_CLOEXEC) != 0) {
        ::close(toInteractor[0]);
        ::close(toInteractor[1]);
        result.message = std::string("cannot make a pipe: ") + std::strerror(errno);
        return result;
    }
    int relayPipes[4] = {-1, -1, -1, -1};
    bool relayed = !settings.transcript.empty();
    if (relayed) {
        // The workbench sits in the middle: solution -> relay -> interactor and back.
        int a[2], b[2];
        if (pipe2(a, O_CLOEXEC) != 0 || pipe2(b, O_CLOEXEC) != 0) {
            for (int fd : {toInteractor[0], toInteractor[1], toSolution[0], toSolution[1]}) ::close(fd);
            result.message = std::string("cannot make a pipe: ") + std::strerror(errno);
            return result;
        }
        relayPipes[0] = a[0];  // relay reads the solution's output here
        relayPipes[1] = a[1];  // the solution writes here
        relayPipes[2] = b[0];  // relay reads the interactor's output here
        relayPipes[3] = b[1];  // the interactor writes here
    }
    result.output = base + ".tout";
    std::string interactorConsole = base + ".interactor";

    Spawn inter;
    Call interactorRun = interactorCallFor(settings, test, base, result.output);
    inter.command = interactorRun.command;
    inter.in = toInteractor[0];
    inter.out = relayed ? relayPipes[3] : toSolution[1];
    inter.err = openForWriting(interactorConsole);
    inter.ignoreSigpipe = true;
    inter.limits.wallSeconds = settings.wall() + std::max(10.0, settings.wall());

    Spawn sol;
    sol.command = settings.solution;
    sol.in = toSolution[0];
    sol.out = relayed ? relayPipes[1] : toInteractor[1];
    sol.err = openForWriting(solutionErr);
    sol.limits = limits;

    Outcome io, so;
    {
        Running interactor(inter);
        Running solution(sol);
        ::close(toInteractor[0]);
        ::close(toSolution[0]);
        if (relayed) {
            ::close(relayPipes[3]);
            ::close(relayPipes[1]);
        } else {
            ::close(toInteractor[1]);
            ::close(toSolution[1]);
        }
        closeFd(inter.err);
        closeFd(sol.err);
        Supervisor supervisor;
        supervisor.add(interactor);
        supervisor.add(solution);
        if (relayed) {
            Relay relay(relayPipes[0], toInteractor[1], relayPipes[2], toSolution[1], settings.transcript);
            supervisor.setClient(&relay);
            supervisor.wait();
        } else {
            supervisor.wait();
        }
        io = interactor.outcome();
        so = solution.outcome();
    }
    result.cpuSeconds = so.cpuSeconds;
    result.wallSeconds = so.wallSeconds;
    result.peakBytes = so.peakBytes;

    Report interaction = interactorReport(settings, io, interactorRun, interactorConsole);
    std::string runMessage;
    Verdict run = classifyRun(so, limits, solutionErr, runMessage);
    Decider decider = decideInteraction(interaction.verdict, run, settings.hasChecker);
    if (decider == Decider::Solution) {
        result.verdict = run;
        result.message = runMessage;
        return result;
    }
    Report decided = decider == Decider::Checker ? runChecker(settings, test, result.output, base) : interaction;
    result.verdict = decided.verdict;
    result.hasPoints = decided.hasPoints;
    result.points = decided.points;
    result.message = decided.message;
    return result;
}

}  // namespace workbench
