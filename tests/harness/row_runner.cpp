// Runs one row of an end-to-end table and compares what the driver did with what the row expects.
//
//     row_runner --table tests/cases/T.json --case NAME --driver /path/to/driver [--keep] [--no-memory-bounds]
//     row_runner --validate tests/cases/T.json
//     row_runner --list tests/cases/*.json      (for CMake: table|row|driver|timeout per line)
//     row_runner --missing-driver NAME
//
// The row's files are written into a fresh temporary directory and the driver runs there, so
// file names in messages are the row's relative names. The exit code, the standard error, the
// standard output and the listed files are compared byte for byte. It is compiled once per
// build tree, so a row costs one process start of its own and one of the driver.

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../../framework/text/visible_bytes.h"
#include "row_table.h"

// POSIX leaves this declaration to the program. environment() copies the list and changes only the
// copy.
extern char** environ;

namespace rows {
namespace {

// check() looks for these in the standard error and fails the row on a match, even when the exit
// code and the texts are as expected.
const char* const SANITIZER_MARKERS[] = {"AddressSanitizer", "LeakSanitizer",
                                         "runtime error:", "UndefinedBehaviorSanitizer"};
// check() takes this exit code for a report even without a marker in the output, so it must stay
// equal to the exitcode values in SANITIZER_ENV.
constexpr int SANITIZER_EXIT = 99;
// A sanitizer's own exit code could pass for a verdict, so every report gets 99.
const TextMap SANITIZER_ENV = {
    {"ASAN_OPTIONS", "exitcode=99:detect_leaks=1:abort_on_error=0"},
    {"LSAN_OPTIONS", "exitcode=99"},
    {"UBSAN_OPTIONS", "exitcode=99:halt_on_error=1:print_stacktrace=1"},
};
constexpr size_t SHOWN_LINES = 60;
constexpr size_t WHOLE_SHOWN = 1 << 16;  // longer texts are shown from their first difference only
constexpr size_t CONTEXT = 80;

// Bytes as indented lines, one per line feed of the data.
std::string shown(const std::string& data) {
    if (data.empty()) return "    (empty)\n";
    // A long text gets its size and first 4096 bytes on one line, which keeps a failed row on a
    // huge file readable.
    if (data.size() > WHOLE_SHOWN)
        return "    " + std::to_string(data.size()) + " bytes, starting with: " + visibleBytes(data.substr(0, 4096)) +
               "\n";
    std::string out;
    // A last line without a line feed counts too: "a\nb" has one feed and two lines. back() is
    // allowed because empty data has already returned.
    size_t lines = 0, start = 0, total = size_t(std::count(data.begin(), data.end(), '\n')) + (data.back() != '\n');
    while (start < data.size()) {
        size_t end = data.find('\n', start);
        end = end == std::string::npos ? data.size() : end + 1;
        // The test sees the count before it grows, so it fires on the 61st line: of 65 lines, 60
        // are shown and "5 more lines" stands for the rest.
        if (lines++ == SHOWN_LINES) {
            out += "    ... (" + std::to_string(total - SHOWN_LINES) + " more lines)\n";
            break;
        }
        out += "    |" + visibleBytes(data.substr(start, end - start)) + "\n";
        start = end;
    }
    return out;
}

std::string difference(const std::string& what, const std::string& expected, const std::string& actual) {
    size_t first = 0;
    while (first < expected.size() && first < actual.size() && expected[first] == actual[first]) ++first;
    size_t line = 1 + size_t(std::count(expected.begin(), expected.begin() + long(first), '\n'));
    std::string out = what + " differs at byte " + std::to_string(first) + " (line " + std::to_string(line) +
                      "): expected " + std::to_string(expected.size()) + " bytes, got " +
                      std::to_string(actual.size()) + "\n";
    auto from = [&](const std::string& s) {
        return first >= s.size() ? std::string("(end)") : visibleBytes(s.substr(first, CONTEXT));
    };
    out += "  expected from there: " + from(expected) + "\n";
    out += "  got from there:      " + from(actual) + "\n";
    if (expected.size() <= WHOLE_SHOWN && actual.size() <= WHOLE_SHOWN)
        out += "  expected:\n" + shown(expected) + "  actual:\n" + shown(actual);
    return out;
}

// Builds text for the report only; the driver gets its arguments directly, with no shell between.
// Arguments outside the plain set are quoted, and an empty one appears as '' so that it can be
// seen.
std::string commandLine(const std::string& driver, const Row& row) {
    std::string out = driver.substr(driver.find_last_of('/') + 1);
    for (const auto& a : row.args) {
        bool plain = !a.empty();
        for (char c : a) plain = plain && (isalnum(static_cast<unsigned char>(c)) || strchr("@%+=:,./_-", c));
        std::string quoted;
        // A single quote cannot be escaped inside single quotes, so the quoting is closed, an
        // escaped quote put in, and the quoting opened again.
        for (char c : a) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        out += " " + (plain ? a : "'" + visibleBytes(quoted) + "'");
    }
    return out;
}

// Makes each folder before a slash, but not the last part: /t/work/a/b makes /t, /t/work and
// /t/work/a. The search starts at 1 so that a leading slash does not ask for a folder with an
// empty name. Folders that exist already are fine.
bool makeParents(const std::string& path) {
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string dir = path.substr(0, slash);
        if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

// Writes prefix, then unit count times, then suffix, and throws if any step fails. A plain file is
// all prefix, with an empty unit and a count of 0.
void writeFile(const std::string& path, const std::string& prefix, const std::string& unit, long long count,
               const std::string& suffix) {
    if (!makeParents(path)) throw std::runtime_error("cannot make the folders of " + path);
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) throw std::runtime_error("cannot write " + path + ": " + strerror(errno));
    bool ok = fwrite(prefix.data(), 1, prefix.size(), f) == prefix.size();
    if (!unit.empty() && count > 0) {
        // Whole blocks of about a megabyte keep a 100 MB file at a hundred writes.
        long long perBlock = std::max<long long>(1, (1 << 20) / long(unit.size()));
        // With a unit of 1000 bytes and a count of 2500, a block holds 1048 units: two blocks go
        // out whole and the last 404 units one by one. For a count below one block, only the
        // second loop writes.
        std::string block;
        for (long long i = 0; i < std::min(perBlock, count); ++i) block += unit;
        for (; ok && count >= perBlock; count -= perBlock)
            ok = fwrite(block.data(), 1, block.size(), f) == block.size();
        for (; ok && count > 0; --count) ok = fwrite(unit.data(), 1, unit.size(), f) == unit.size();
    }
    ok = ok && fwrite(suffix.data(), 1, suffix.size(), f) == suffix.size();
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // as well, because buffered bytes may fail only when they are flushed.
    if (fclose(f) != 0 || !ok) throw std::runtime_error("cannot write " + path + ": " + strerror(errno));
}

// Gives nullopt for a path that is missing, is not a regular file or cannot be opened, which
// check() reports as not existing. The type is tested before the open because opening a FIFO could
// block with no writer. stat follows links, so a link to a regular file is read.
std::optional<std::string> readFile(const std::string& path) {
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return std::nullopt;
    std::string out;
    char buffer[65536];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, f)) > 0;) out.append(buffer, n);
    fclose(f);
    return out;
}

// lstat makes a symlink count as itself: it is unlinked, and a folder it points to keeps its
// contents. Errors are passed over, as a leftover directory must not change the row's result.
void removeTree(const std::string& path) {
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
        if (DIR* d = opendir(path.c_str())) {
            while (dirent* e = readdir(d))
                if (strcmp(e->d_name, ".") != 0 && strcmp(e->d_name, "..") != 0) removeTree(path + "/" + e->d_name);
            closedir(d);
        }
        rmdir(path.c_str());
    } else {
        unlink(path.c_str());
    }
}

// What one run of the driver left behind, for check() to compare with the row. A driver killed by
// a signal has 128 plus the signal's number as its code.
struct Result {
    int code = 0;
    std::string err, out;  // err: what the terminal received on a tty row
    long peakKib = 0;
};

// Characters as UTF-8: unlike arguments and files, the environment has always held text.
std::string utf8(const std::string& latin1) {
    // The reverse of what the JSON reader did to the string: byte E9 becomes C3 A9 again, with its
    // upper two bits in the first byte and its lower six in the second.
    std::string out;
    for (unsigned char c : latin1) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::vector<std::string> environment(const Row& row) {
    // Later entries replace earlier ones of the same name, so the order is a ranking: the runner's
    // own environment, then the sanitizer options, then LC_ALL, and the row's variables last,
    // which can override the rest. LC_ALL=C keeps system messages from following the user's
    // language.
    TextMap overrides = SANITIZER_ENV;
    overrides.emplace_back("LC_ALL", "C");
    for (const auto& e : row.env) overrides.emplace_back(utf8(e.first), utf8(e.second));
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const auto& o : overrides) {
        std::string entry = o.first + "=" + o.second;
        auto same = std::find_if(env.begin(), env.end(), [&](const std::string& s) {
            // The "=" is part of the comparison, so setting PATH does not hit an entry such as
            // PATHS=x.
            return s.compare(0, o.first.size() + 1, o.first + "=") == 0;
        });
        if (same != env.end())
            *same = entry;
        else
            env.push_back(entry);
    }
    return env;
}

// Empties fd into to; false once it reached its end (or, for a terminal, its other side closed).
bool drain(int fd, std::string& to) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            to.append(buffer, size_t(n));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) return true;
        return false;
    }
}

// The bytes of a piped standard input, handed out in blocks of about a megabyte.
class Feed {
public:
    // Keeps a reference to the input, so the row must outlive the feed.
    explicit Feed(const PipedInput& in) : in_(in), left_(in.count) {}

    // The next bytes to write; empty when all is written.
    const std::string& next() {
        // The returned string is overwritten by the next call, so runDriver copies it.
        pending_.clear();
        // An empty result means the end, so an empty prefix must not be returned but falls through
        // to the repeated part. Stage 0 is the prefix, 1 the repeats, and 2 the end.
        if (stage_ == 0) {
            stage_ = 1;
            if (!in_.prefix.empty()) return pending_ = in_.prefix;
        }
        if (stage_ == 1) {
            long long perBlock = std::max<long long>(1, (1 << 20) / long(in_.repeat.size()));
            // An endless input never leaves this stage and never sends its suffix; the driver has
            // to close its input, end, or run into the timeout.
            long long units = in_.endless ? perBlock : std::min(perBlock, left_);
            if (units > 0) {
                if (!in_.endless) left_ -= units;
                for (long long i = 0; i < units; ++i) pending_ += in_.repeat;
                return pending_;
            }
            stage_ = 2;
            if (!in_.suffix.empty()) return pending_ = in_.suffix;
        }
        return pending_;
    }

private:
    const PipedInput& in_;
    long long left_;
    int stage_ = 0;
    std::string pending_;
};

// Written to when a child ends, so that one poll waits for output and for the end alike.
int childEnded[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, and write is one. errno is restored
// because the signal can arrive between a failed call and the test of its error.
void noteChildEnded(int) {
    int saved = errno;
    // Sends the terminating zero of the empty string; only its arrival matters. If the pipe is
    // full the byte is lost without harm, since the bytes already there wake the poll.
    ssize_t ignored = write(childEnded[1], "", 1);
    (void)ignored;
    errno = saved;
}

// Runs the driver in workdir; nullopt when it was stopped at the row's timeout.
std::optional<Result> runDriver(const std::string& driver, const Row& row, const std::string& workdir,
                                const std::string& stdinPath) {
    // envp and argv point into the strings of env and args, so both vectors must stay unchanged
    // and alive until the fork.
    std::vector<std::string> env = environment(row);
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(&e[0]);
    envp.push_back(nullptr);
    std::vector<std::string> args = {driver};
    args.insert(args.end(), row.args.begin(), row.args.end());
    for (auto& a : args) argv.push_back(&a[0]);
    argv.push_back(nullptr);

    int outPipe[2], errPipe[2] = {-1, -1}, inPipe[2] = {-1, -1};
    // A tty row gets no pipe for standard error, because the terminal takes its place, and a row
    // without piped input leaves inPipe at -1.
    if (pipe(outPipe) != 0 || (!row.tty && pipe(errPipe) != 0) || (row.piped && pipe(inPipe) != 0))
        throw std::runtime_error("cannot make a pipe");
    int master = -1, slave = -1;
    std::string slaveName;
    if (row.tty) {
        // O_NOCTTY keeps the runner from taking this terminal as its own controlling terminal.
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || !ptsname(master))
            throw std::runtime_error("cannot open a pseudo-terminal");
        slaveName = ptsname(master);
        // Held open until the driver is reaped, so the terminal cannot close before the driver opens it.
        slave = open(slaveName.c_str(), O_RDWR | O_NOCTTY);
        if (slave < 0) throw std::runtime_error("cannot open " + slaveName);
    }
    // The file lies outside the working directory, so the driver does not find it among the row's
    // files.
    int stdinFd = row.piped ? inPipe[0] : open(stdinPath.c_str(), O_RDONLY);
    if (stdinFd < 0) throw std::runtime_error("cannot open " + stdinPath);

    // Set up once per process, before the first fork, so that even a driver that ends at once is
    // noticed; the runs of a repeated row share it. SA_NOCLDSTOP leaves out children that are
    // merely stopped.
    if (childEnded[0] < 0) {
        if (pipe2(childEnded, O_NONBLOCK | O_CLOEXEC) != 0) throw std::runtime_error("cannot make a pipe");
        struct sigaction a {};
        a.sa_handler = noteChildEnded;
        a.sa_flags = SA_NOCLDSTOP | SA_RESTART;
        sigaction(SIGCHLD, &a, nullptr);
    }
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("cannot fork");
    if (pid == 0) {
        setsid();  // its own process group, so a timeout kills what it started too
        int errFd = errPipe[1];
        if (row.tty) {
            errFd = open(slaveName.c_str(), O_RDWR);  // becomes the controlling terminal
            termios t;
            // Output translation off: the terminal's bytes are the program's bytes.
            if (errFd >= 0 && tcgetattr(errFd, &t) == 0) {
                t.c_oflag &= ~tcflag_t(ONLCR);
                tcsetattr(errFd, TCSANOW, &t);
            }
        }
        // Exit codes 126 and 127 follow the shell: the first when the driver's surroundings could
        // not be prepared, the second when it could not be started.
        if (errFd < 0 || chdir(workdir.c_str()) != 0 || dup2(stdinFd, 0) < 0 || dup2(outPipe[1], 1) < 0 ||
            dup2(errFd, 2) < 0)
            _exit(126);
        // The driver would otherwise inherit the writing end of its own input pipe and never see
        // the end of its input.
        for (int fd = 3; fd < 1024; ++fd) close(fd);
        // main ignores SIGPIPE, and an ignored signal stays ignored across execve, so the default
        // is put back for the driver.
        signal(SIGPIPE, SIG_DFL);
        execve(argv[0], argv.data(), envp.data());
        dprintf(2, "row_runner: cannot run %s: %s\n", argv[0], strerror(errno));
        _exit(127);
    }
    // The parent drops the driver's ends of the pipes. If it kept the writing ends, the output
    // would never reach its end and the loop below would run into the timeout.
    close(stdinFd);
    close(outPipe[1]);
    if (errPipe[1] >= 0) close(errPipe[1]);
    // The FIFOs' writers, each in its own process: one that waits for its reader blocks in open.
    std::vector<pid_t> writers;
    for (const auto& f : row.fifos) {
        // Without a writer the FIFO exists but nothing here opens it.
        if (!f.second.writer) continue;
        pid_t w = fork();
        if (w < 0) throw std::runtime_error("cannot fork");
        if (w == 0) {
            signal(SIGPIPE, SIG_DFL);
            // The delay, in seconds, passes in the writer's process, so the runner goes on reading
            // the driver's output meanwhile.
            usleep(useconds_t(f.second.after * 1e6));
            int fd = open((workdir + "/" + f.first).c_str(), O_WRONLY);
            const std::string& c = f.second.content;
            for (size_t done = 0; fd >= 0 && done < c.size();) {
                ssize_t n = write(fd, c.data() + done, c.size() - done);
                if (n <= 0) break;
                done += size_t(n);
            }
            _exit(0);
        }
        writers.push_back(w);
    }
    // The kill comes before the wait, because a writer whose FIFO was never opened for reading
    // would block in open forever.
    auto endWriters = [&] {
        for (pid_t w : writers) {
            kill(w, SIGKILL);
            waitpid(w, nullptr, 0);
        }
        writers.clear();
    };
    int errFd = row.tty ? master : errPipe[0];
    int inFd = inPipe[1];
    fcntl(outPipe[0], F_SETFL, O_NONBLOCK);
    fcntl(errFd, F_SETFL, O_NONBLOCK);
    std::optional<Feed> feed;
    std::string pending;
    size_t written = 0;
    if (inFd >= 0) {
        // A blocking write could deadlock: the runner would wait for the driver to read while the
        // driver waits for its full output pipe to be emptied.
        fcntl(inFd, F_SETFL, O_NONBLOCK);
        feed.emplace(row.pipedStdin);
        pending = feed->next();
        // An empty input is closed at once, so the driver sees the end of its input on its first
        // read.
        if (pending.empty()) {
            close(inFd);
            inFd = -1;
        }
    }

    Result result;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(row.timeout);
    bool outOpen = true, errOpen = true, reaped = false;
    int status = 0;
    rusage usage{};
    auto closeAll = [&] {
        for (int fd : {outPipe[0], errFd, slave, inFd})
            if (fd >= 0) close(fd);
    };
    // Ends when both outputs have reached their end and the driver is reaped; either may come
    // first. Each round handles the timeout, waits in poll, empties the outputs, feeds the input,
    // and then asks whether the driver has ended.
    while (outOpen || errOpen || !reaped) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // The negative number addresses the whole process group, which exists because the
            // child called setsid. The driver is then waited for, unless that was done before, so
            // that no zombie is left.
            kill(-pid, SIGKILL);
            if (!reaped) wait4(pid, &status, 0, &usage);
            closeAll();
            endWriters();
            return std::nullopt;
        }
        // The driver's end wakes the poll too: a terminal never reaches its end while its slave
        // is held, and a driver may end before its output does.
        pollfd fds[4] = {{outOpen ? outPipe[0] : -1, POLLIN, 0},
                         {errOpen ? errFd : -1, POLLIN, 0},
                         {inFd, POLLOUT, 0},
                         {reaped ? -1 : childEnded[0], POLLIN, 0}};
        if (poll(fds, 4, int(std::min<long long>(left.count(), 1000))) < 0 && errno != EINTR)
            throw std::runtime_error("poll failed");
        // Emptied completely, or the bytes left over would make each later poll return at once.
        if (fds[3].revents) {
            char bytes[64];
            while (read(childEnded[0], bytes, sizeof bytes) > 0) {
            }
        }
        if (outOpen && fds[0].revents) outOpen = drain(outPipe[0], result.out);
        if (errOpen && fds[1].revents) errOpen = drain(errFd, result.err);
        // Writes until the pipe is full. EAGAIN leaves the rest for a later round; a finished
        // block is replaced by the next one, and an empty block means the end. Other errors mean
        // that the driver no longer reads, which shows up here as an error only because main
        // ignores SIGPIPE.
        while (inFd >= 0 && fds[2].revents) {
            ssize_t n = write(inFd, pending.data() + written, pending.size() - written);
            if (n < 0 && errno == EAGAIN) break;
            if (n < 0 && errno == EINTR) continue;
            if (n > 0 && (written += size_t(n)) < pending.size()) continue;
            if (n > 0) {
                pending = feed->next();
                written = 0;
                if (!pending.empty()) continue;
            }
            // All written, or the driver closed its standard input.
            close(inFd);
            inFd = -1;
        }
        // wait4 also gives the resource usage of this child, from which the peak memory is taken.
        // WNOHANG keeps the loop going while the driver still runs.
        if (!reaped && wait4(pid, &status, WNOHANG, &usage) == pid) {
            reaped = true;
            // With the driver gone, the runner's own slave descriptor is what still holds the
            // terminal open; closing it lets the master reach its end, so that errOpen can become
            // false.
            if (slave >= 0) {
                close(slave);
                slave = -1;
            }
            if (row.piped) {
                if (inFd >= 0) {
                    close(inFd);
                    inFd = -1;
                }
                // What the driver left behind must not hold its output open.
                kill(-pid, SIGKILL);
            }
        }
    }
    closeAll();
    endWriters();
    // A driver killed by signal 11 gives 139, the number a shell would show.
    result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.peakKib = usage.ru_maxrss;
    return result;
}

// Collects every mismatch instead of stopping at the first, so one run shows all that is wrong; an
// empty list means that the row passed. It reads files in workdir and so has to run before the
// directory is removed.
std::vector<std::string> check(const Row& row, const Result& r, const std::string& workdir, bool memoryBounds) {
    std::vector<std::string> problems;
    // A bound of 0 means none. Linux gives the peak in KiB, so a bound of 64 MiB is compared as
    // 65536.
    if (memoryBounds && row.maxRssMib > 0 && r.peakKib > row.maxRssMib * 1024) {
        char peak[64];
        snprintf(peak, sizeof peak, "%.1f", double(r.peakKib) / 1024);
        problems.push_back("peak memory: expected at most " + std::to_string(row.maxRssMib) + " MiB, got " + peak +
                           " MiB");
    }
    std::string found;
    for (const char* m : SANITIZER_MARKERS)
        if (r.err.find(m) != std::string::npos) found += (found.empty() ? "" : ", ") + std::string(m);
    // Tested apart from the expected exit code, so a row cannot pass with a sanitizer report by
    // expecting 99. Only the last 20000 bytes of a long report are shown.
    if (!found.empty() || r.code == SANITIZER_EXIT)
        problems.push_back("sanitizer report (exit code " + std::to_string(r.code) +
                           ", markers: " + (found.empty() ? "none" : found) + "):\n" +
                           r.err.substr(r.err.size() > 20000 ? r.err.size() - 20000 : 0));
    if (r.code != row.exit)
        problems.push_back("exit code: expected " + std::to_string(row.exit) + ", got " + std::to_string(r.code));
    if (row.checkStderr && row.stderrText != r.err)
        problems.push_back(difference(row.tty ? "stderr (terminal)" : "stderr", row.stderrText, r.err));
    for (const auto& text : row.stderrContains)
        if (r.err.find(text) == std::string::npos)
            problems.push_back("stderr does not contain:\n" + shown(text) + "  stderr:\n" + shown(r.err));
    if (row.checkStdout && row.stdoutText != r.out) problems.push_back(difference("stdout", row.stdoutText, r.out));
    for (const auto& w : row.written) {
        std::optional<std::string> actual = readFile(workdir + "/" + w.first);
        if (!actual)
            problems.push_back("file " + visibleBytes(w.first) + ": expected to be written, but it does not exist");
        else if (*actual != w.second)
            problems.push_back(difference("file " + visibleBytes(w.first), w.second, *actual));
    }
    for (const auto& name : row.absent) {
        struct stat st;
        // lstat finds the name itself, so even a symlink that leads nowhere counts as existing.
        if (lstat((workdir + "/" + name).c_str(), &st) == 0)
            problems.push_back("file " + visibleBytes(name) + ": expected not to exist, but it does");
    }
    return problems;
}

std::string temporaryRoot() {
    const char* dir = getenv("TMPDIR");
    std::string pattern = std::string(dir && *dir ? dir : "/tmp") + "/quorlax-case-XXXXXX";
    // mkdtemp writes the chosen name over the X's in place, so pattern is the real path
    // afterwards.
    if (!mkdtemp(&pattern[0])) throw std::runtime_error("cannot make a temporary directory: " + pattern);
    return pattern;
}

int runRowOnce(const Row& rowRef, const std::string& id, const std::string& driver, bool keep, bool memoryBounds);

int runRow(const std::string& tablePath, const std::string& caseName, const std::string& driverArg, bool keep,
           bool memoryBounds) {
    std::vector<Row> rows;
    try {
        rows = loadTable(tablePath);
    } catch (const TableError& e) {
        std::cout << tablePath << ": " << e.what() << "\n";
        return 1;
    }
    auto row = std::find_if(rows.begin(), rows.end(), [&](const Row& r) { return r.name == caseName; });
    if (row == rows.end()) {
        std::cout << tablePath << ": no row named " << caseName << " in " << tablePath << "\n";
        return 1;
    }
    std::string driver = driverArg;
    // The driver is started after a chdir into the case directory, where a relative path would no
    // longer lead to it.
    if (driver.empty() || driver[0] != '/') {
        char cwd[4096];
        if (getcwd(cwd, sizeof cwd)) driver = std::string(cwd) + "/" + driver;
    }
    if (access(driver.c_str(), X_OK) != 0) {
        std::cout << "driver " << driver << " is not built (did the build fail?)\n";
        return 1;
    }
    std::string id = tableName(tablePath) + "." + row->name;
    // A row with "repeat" must give the same result on every run.
    for (long long run = 1; run <= row->repeat; ++run) {
        int code = runRowOnce(*row, id, driver, keep, memoryBounds);
        // The first failing run ends the series, and its number is printed only for rows that
        // repeat.
        if (code != 0) {
            if (row->repeat > 1) std::cout << "(run " << run << " of " << row->repeat << ")\n";
            return code;
        }
    }
    return 0;
}

int runRowOnce(const Row& rowRef, const std::string& id, const std::string& driver, bool keep, bool memoryBounds) {
    const Row* row = &rowRef;
    // Two folders under one root: the driver runs in work and finds just the row's files there,
    // while the runner's own input file stays in io.
    std::string root = temporaryRoot(), workdir = root + "/work", iodir = root + "/io";
    std::optional<Result> result;
    std::vector<std::string> problems;
    try {
        if (mkdir(workdir.c_str(), 0777) != 0 || mkdir(iodir.c_str(), 0777) != 0)
            throw std::runtime_error("cannot make " + workdir);
        for (const auto& f : row->files) writeFile(workdir + "/" + f.first, f.second, "", 0, "");
        for (const auto& b : row->bigFiles)
            writeFile(workdir + "/" + b.first, b.second.prefix, b.second.repeat, b.second.count, b.second.suffix);
        for (const auto& s : row->symlinks) {
            std::string path = workdir + "/" + s.first;
            if (!makeParents(path) || symlink(s.second.c_str(), path.c_str()) != 0)
                throw std::runtime_error("cannot make the symlink " + s.first);
        }
        for (const auto& f : row->fifos) {
            std::string path = workdir + "/" + f.first;
            if (!makeParents(path) || mkfifo(path.c_str(), 0666) != 0)
                throw std::runtime_error("cannot make the FIFO " + f.first);
        }
        writeFile(iodir + "/stdin", row->stdinText, "", 0, "");
        result = runDriver(driver, *row, workdir, iodir + "/stdin");
        // On a timeout there is no result to compare, and the empty optional is reported further
        // down.
        if (result) problems = check(*row, *result, workdir, memoryBounds);
    } catch (const std::exception& e) {
        // A failed preparation counts as a failed row, and the directory is still removed unless
        // it is to be kept.
        std::cout << "FAILED " << id << ": " << e.what() << "\n";
        if (keep) std::cout << "case directory kept: " << root << "\n";
        if (!keep) removeTree(root);
        return 1;
    }
    if (keep)
        std::cout << "case directory kept: " << root << "\n";
    else
        removeTree(root);
    std::string command = commandLine(driver, *row);
    if (!result) {
        std::ostringstream t;
        t << row->timeout;
        std::cout << "FAILED " << id << ": " << command << " timed out after " << t.str() << " s\n";
        return 1;
    }
    if (!problems.empty()) {
        std::cout << "FAILED " << id << ": " << command << (row->tty ? " (stderr on a terminal)" : "") << "\n";
        for (auto& p : problems) {
            while (!p.empty() && p.back() == '\n') p.pop_back();
            std::cout << "- " << p << "\n";
        }
        return 1;
    }
    std::cout << "ok " << id << ": " << command << " -> exit " << result->code << "\n";
    return 0;
}

// One line per row for CMake (table|row|driver|timeout|heavy, heavy being "heavy" or empty); a table that cannot be
// read is one line table|!invalid||0, so that it becomes one failing test instead of breaking everyone's configure
// step.
int listRows(const std::vector<std::string>& paths) {
    std::vector<std::string> sorted = paths;
    // Sorted so that the list does not depend on the order in which the paths were given.
    std::sort(sorted.begin(), sorted.end());
    for (const auto& path : sorted) {
        std::string name = tableName(path);
        try {
            // The printed timeout covers all runs of the row, rounded up to whole seconds: 2.5 s
            // with 3 runs gives 8. A table that fails to load throws before its first line, so it
            // never leaves a partial list.
            for (const Row& r : loadTable(path))
                std::cout << name << "|" << r.name << "|" << r.driver << "|"
                          << (long long)std::ceil(r.timeout * double(r.repeat)) << "|" << (r.heavy ? "heavy" : "")
                          << "\n";
        } catch (const TableError&) {
            std::cout << name << "|!invalid||0|\n";
        }
    }
    return 0;
}

int usage() {
    std::cerr << "usage: row_runner --table T.json --case NAME --driver PATH [--keep] [--no-memory-bounds]\n"
                 "       row_runner --validate T.json | --list T.json... | --missing-driver NAME\n";
    return 2;
}

}  // namespace
}  // namespace rows

int main(int argc, char** argv) {
    using namespace rows;
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() >= 1 && args[0] == "--list") return listRows({args.begin() + 1, args.end()});
    if (args.size() == 2 && args[0] == "--validate") {
        try {
            loadTable(args[1]);
        } catch (const TableError& e) {
            std::cout << args[1] << ": " << e.what() << "\n";
            return 1;
        }
        std::cout << "table is valid\n";
        return 0;
    }
    // Always fails, so that a row whose driver does not exist can appear as a failing test with
    // this text as its reason.
    if (args.size() == 2 && args[0] == "--missing-driver") {
        std::cout << "driver " << args[1] << " is not built: add it to tests/drivers/CMakeLists.txt\n";
        return 1;
    }
    std::string table, name, driver;
    bool keep = false, memoryBounds = true;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keep") {
            keep = true;
        } else if (args[i] == "--no-memory-bounds") {
            // Under the sanitizers the peak memory counts their shadow memory.
            memoryBounds = false;
        } else if (i + 1 < args.size() && (args[i] == "--table" || args[i] == "--case" || args[i] == "--driver")) {
            (args[i] == "--table" ? table : args[i] == "--case" ? name : driver) = args[i + 1];
            // Steps over the value just taken, which would otherwise be read as an option.
            ++i;
        } else {
            return usage();
        }
    }
    if (table.empty() || name.empty() || driver.empty()) return usage();
    signal(SIGPIPE, SIG_IGN);  // a driver that stops reading its piped input ends the feed, not the runner
    return runRow(table, name, driver, keep, memoryBounds);
}
