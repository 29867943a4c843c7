/*
 * Judges one solution on one test and turns what happened into a verdict, a message and the
 * measured time and memory. judgeTest takes one of two paths: a batch run, whose output is then
 * compared or handed to a checker, or an interactive run with the two programs joined by pipes. On
 * both paths the state of the test's files is recorded before the programs start and compared
 * before a verdict is formed; only then are the endings of the solution and its helper read. The
 * files of a run share the prefix outputs/test name, so two runs of one test in the same folder
 * would overwrite each other.
 */
#include "judge.h"

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>

#include "convention.h"

namespace workbench {

namespace {

const long long kMiB = 1024 * 1024;
// A solution may write this much to its output before the kernel stops it.
const long long kOutputLimit = 1024 * kMiB;
// Checkers and interactors run without limits but this one.
const double kHelperWall = 60;
// The address-space limit of a solution is only a backstop: enough for the reservations
// of the sanitizers, the JVM and many threads, while the resident size decides MLE.
const long long kAddressBackstop = 64LL << 40;
// Processes (threads, for the kernel) a solution may add to what its user already runs.
const long long kProcessAllowance = 256;

std::string seconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f s", s);
    return buffer;
}

// The divisor is 1024 * 1024 although the unit reads MB: 268435456 bytes print as "256.0 MB", the
// same figure as a memory limit of 256.
std::string megabytes(double bytes) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f MB", bytes / static_cast<double>(kMiB));
    return buffer;
}

// Drops terminal sequences that begin with ESC [ so that prefixes can be matched and messages
// shown plainly: ESC[31mwrong ESC[0m leaves "wrong ". An ESC not followed by [ is kept.
std::string stripEscapes(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\x1b' && i + 1 < s.size() && s[i + 1] == '[') {
            // The sequence runs up to its first byte between '@' and '~', such as the m of
            // ESC[31m. One that is cut off before such a byte swallows the rest of the text.
            size_t j = i + 2;
            while (j < s.size() && !(s[j] >= '@' && s[j] <= '~')) ++j;
            // The loop's own increment then steps over the final byte.
            i = j;
            continue;
        }
        out += s[i];
    }
    return out;
}

bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// The first line of what the solution wrote on its standard error, for an RE row: a
// runtime that cannot start says why there.
std::string firstErrorLine(const std::string& errPath) {
    // Only the first 4096 bytes are read, since a solution may have written far more. An empty
    // first line gives "", and classifyRun then adds nothing to its message.
    std::string head = stripEscapes(readHead(errPath, 4096));
    size_t eol = head.find('\n');
    if (eol != std::string::npos) head.resize(eol);
    while (!head.empty() && (head.back() == '\r' || head.back() == ' ')) head.pop_back();
    return head.size() > 200 ? head.substr(0, 200) + "..." : head;
}

// Prints a configured limit as it was given, 2 as "2 s" and 2.5 as "2.5 s", where seconds() gives
// a measured time two decimals.
std::string limitSeconds(double s) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%g s", s);
    return buffer;
}

// A test's file as it was before the run: a run that rewrites or removes it changes
// its change time, which no program can set back.
struct FileState {
    // When this is false, st was not filled in and must not be read; sameState checks it first.
    bool exists = false;
    struct stat st;
};

// An empty path, for a test without that file, counts as a file that does not exist.
FileState stateOf(const std::string& path) {
    FileState f;
    f.exists = !path.empty() && ::stat(path.c_str(), &f.st) == 0;
    return f;
}

// Device and inode show a file replaced by another of the same name, size and times show one
// rewritten in place. The access time is left out because merely reading the file may move it.
bool sameState(const FileState& a, const FileState& b) {
    if (a.exists != b.exists) return false;
    if (!a.exists) return true;
    return a.st.st_dev == b.st.st_dev && a.st.st_ino == b.st.st_ino && a.st.st_size == b.st.st_size &&
           a.st.st_mtim.tv_sec == b.st.st_mtim.tv_sec && a.st.st_mtim.tv_nsec == b.st.st_mtim.tv_nsec &&
           a.st.st_ctim.tv_sec == b.st.st_ctim.tv_sec && a.st.st_ctim.tv_nsec == b.st.st_ctim.tv_nsec;
}

// Construct it before the programs start, as the constructor takes the "before" picture that
// fault() compares with. It keeps a reference to the test, which must therefore outlive it.
struct TestFiles {
    const Test& test;
    FileState input, answer;
    explicit TestFiles(const Test& t) : test(t), input(stateOf(t.input)), answer(stateOf(t.answer)) {}
    // Empty, or the workbench's FAIL: the test's data changed, or no room was left for
    // what the programs wrote (which then is no verdict of theirs).
    std::string fault(const std::string& outputs) const {
        // Pairs each recorded state with its path so that both files go through the same check; a
        // test without an answer has an empty path there and is skipped.
        const std::pair<const FileState*, const std::string*> kept[] = {{&input, &test.input}, {&answer, &test.answer}};
        for (const auto& f : kept) {
            if (f.second->empty()) continue;
            if (!sameState(*f.first, stateOf(*f.second)))
                return "the test's file " + *f.second + " was changed or removed during the run";
        }
        // A write that failed for want of room leaves less room than it asked for, which
        // for a program's output is rarely above a MiB.
        struct statvfs fs;
        // For example, 255 free blocks of 4096 bytes are 1044480 bytes, under 1048576, and give
        // the fault, while 256 blocks pass. The product is taken in double so that it cannot
        // overflow. If statvfs itself fails, the run is not blamed for it.
        if (::statvfs(outputs.c_str(), &fs) == 0 &&
            static_cast<double>(fs.f_bavail) * static_cast<double>(fs.f_frsize) < static_cast<double>(kMiB))
            return "no space left on the device of " + outputs + " while saving the outputs (less than 1 MiB free)";
        return "";
    }
};

// The solution's input: an open file of a private copy that is gone from every folder,
// so that nothing reached through it leads to the test's other files.
int privateInput(const std::string& input, const std::string& copyPath, std::string& why) {
    int from = openForReading(input);
    if (from < 0) {
        why = "cannot read the input " + input + ": " + std::strerror(errno);
        return -1;
    }
    int to = ::open(copyPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (to < 0) {
        why = "cannot copy the input to " + copyPath + ": " + std::strerror(errno);
        ::close(from);
        return -1;
    }
    bool ok = true;
    for (;;) {
        // The null offsets make the call use and advance both files' own positions, so each round
        // goes on where the last one stopped, and so does the copying by hand if the kernel gives
        // up midway. A result of 0 is the end of the input.
        ssize_t n = copy_file_range(from, nullptr, to, nullptr, 1 << 30, 0);
        if (n > 0) continue;
        if (n == 0) break;
        // These errors mean that the kernel cannot copy between these two files, which reading and
        // writing still can. Any other error ends the copy as failed.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            ok = false;
            break;
        }
        // No copy in the kernel between these two: by hand.
        char buffer[65536];
        ssize_t got;
        while (ok && (got = ::read(from, buffer, sizeof buffer)) > 0)
            for (ssize_t at = 0; ok && at < got;) {
                // A write may take fewer bytes than asked, so `at` advances by what was really
                // written: of 65536 bytes with 40000 taken, the next write offers the remaining
                // 25536.
                ssize_t put = ::write(to, buffer + at, static_cast<size_t>(got - at));
                if (put <= 0) ok = false;
                at += put > 0 ? put : 0;
            }
        break;
    }
    // Saved now because the close, open and unlink calls below may overwrite errno before the
    // message is built.
    int error = ok ? 0 : errno;
    // Some file systems report a failed write only on close, so a copy counts as complete only
    // after this succeeds.
    if (::close(to) != 0 && ok) {
        ok = false;
        error = errno;
    }
    ::close(from);
    // `to` is write-only and stands at the end of the data; a fresh open gives the solution a
    // descriptor that starts at the first byte. It has to come before the unlink, while the name
    // still exists.
    int copy = ok ? openForReading(copyPath) : -1;
    if (ok && copy < 0) error = errno;
    ::unlink(copyPath.c_str());
    if (copy < 0) why = "cannot copy the input to " + copyPath + ": " + std::strerror(error);
    return copy;
}

// Runs the checker on an output already saved and returns its report as the test's. When the
// feedback folder cannot be made, the checker is not started and the report carries only that
// reason. Its console and feedback go beside the test's other files, as .check and
// .check.feedback.
Report runChecker(const Settings& settings, const Test& test, const std::string& output, const std::string& base) {
    Call call =
        checkerCall(settings.convention, settings.checker, test.input, output, test.answer, base + ".check.feedback");
    Report r;
    if (!prepareCall(call, r.message)) return r;
    std::string console = base + ".check";
    Limits limits;
    // A checker gets at least 60 s, and more on slow tests: a wall limit of 10 s still gives 60,
    // one of 30 s gives 90.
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
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new verdict is not given a name.
    return "FAIL";
}

// Goes through verdictName so that each spelling is kept in one place. The match is exact, case
// included, and `v` is left as it was when nothing matches. A new verdict has to be added to this
// list too.
bool parseVerdict(const std::string& text, Verdict& v) {
    for (Verdict c : {Verdict::OK, Verdict::WA, Verdict::PE, Verdict::FAIL, Verdict::TLE, Verdict::MLE, Verdict::RE,
                      Verdict::POINTS, Verdict::PARTIAL})
        if (text == verdictName(c)) {
            v = c;
            return true;
        }
    return false;
}

// Builds the limits for one run. Call it shortly before the solution starts, because the process
// limit depends on what the user is running at that moment.
Limits Settings::solutionLimits() const {
    Limits l;
    l.cpuSeconds = timeLimit;
    l.wallSeconds = wall();
    if (memoryLimitMb > 0) {
        l.memoryBytes = static_cast<long long>(memoryLimitMb * static_cast<double>(kMiB));
        l.addressBytes = kAddressBackstop;
    }
    // Without a stack limit of its own the stack may grow to the memory limit, so deep recursion
    // is bounded by memory. With neither set, stackBytes keeps its default.
    double stack = stackLimitMb > 0 ? stackLimitMb : memoryLimitMb;
    if (stack > 0) l.stackBytes = static_cast<long long>(stack * static_cast<double>(kMiB));
    l.fileBytes = kOutputLimit;
    l.uid = uid;
    l.gid = gid;
    // The kernel's process limit counts all tasks of a user, not just those of this run, so the
    // allowance goes on top of those already there: with 40 running the limit is 296. A fixed 256
    // could stop a solution from starting threads under a busy account.
    l.processes = tasksOfUser(uid >= 0 ? uid : static_cast<int>(getuid())) + kProcessAllowance;
    return l;
}

std::vector<OptionSpec> solutionOptions() { return {{"--stack-limit", true}, {"--user", true}}; }

// Fills in the stack limit and the account for the solutions, throwing UsageError for a value that
// cannot be used. uid and gid are set only when there is a different account to switch to;
// otherwise they stay untouched.
void readSolutionOptions(const Args& args, Settings& settings) {
    if (args.has("--stack-limit")) {
        std::string v = args.text("--stack-limit");
        char* end = nullptr;
        errno = 0;
        double mb = std::strtod(v.c_str(), &end);
        // `*end` refuses trailing text such as "64MB", errno refuses numbers out of range such as
        // "1e999", and isfinite refuses "inf" and "nan", which strtod accepts.
        if (v.empty() || *end || errno || !std::isfinite(mb) || mb <= 0)
            throw UsageError{"option --stack-limit needs a number of MiB above 0, not '" + v + "'"};
        settings.stackLimitMb = mb;
    }
    bool root = geteuid() == 0;
    // Without root there is no switching of accounts, so without an explicit --user nothing is
    // left to do. As root the lookup goes on, with "nobody" as the default.
    if (!root && !args.has("--user")) return;
    std::string name = args.text("--user", "nobody");
    struct passwd* user = getpwnam(name.c_str());
    if (!user) throw UsageError{"option --user: there is no user '" + name + "'"};
    if (!root) {
        // Naming the account the workbench already runs as is accepted and changes nothing;
        // another one would need root.
        if (user->pw_uid != geteuid())
            throw UsageError{"option --user: running the solutions as " + name + " needs the workbench to run as root"};
        return;
    }
    // Root asked for by name: the solutions stay under the workbench's own account, with no
    // switch.
    if (user->pw_uid == 0) return;
    settings.uid = static_cast<int>(user->pw_uid);
    settings.gid = static_cast<int>(user->pw_gid);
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
    // Up to 131072 bytes the console is returned whole. Above that only its first line and its
    // last 65536 bytes are kept, so a 200000-byte console resumes at offset 134464.
    if (::fstat(fd, &st) != 0 || st.st_size <= static_cast<off_t>(2 * kTail)) {
        ::close(fd);
        return readHead(path, 2 * kTail);
    }
    std::string head(4096, '\0');
    ssize_t n = ::pread(fd, &head[0], head.size(), 0);
    // A failed or short read shortens the string to what arrived, so no padding zeros get into the
    // console text.
    head.resize(n > 0 ? static_cast<size_t>(n) : 0);
    size_t eol = head.find('\n');
    if (eol != std::string::npos) head.resize(eol);
    std::string tail(kTail, '\0');
    n = ::pread(fd, &tail[0], kTail, st.st_size - static_cast<off_t>(kTail));
    tail.resize(n > 0 ? static_cast<size_t>(n) : 0);
    ::close(fd);
    // The tail comes last so that lastConsoleLine still finds the verdict line in it; the dots on
    // a line of their own mark the cut.
    return head + "\n...\n" + tail;
}

// False, with `verdict` unchanged, for a code that has no verdict of its own here, such as the
// partial one, which readReport recognises by its text instead.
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

// Uses the verdict forms built into the workbench; the overload below lets a caller pass another
// table.
Report readReport(const Outcome& o, const std::string& console, const std::string& who) {
    size_t count = 0;
    const __quorlax_VerdictForm* forms = __quorlax_verdictForms(count);
    return readReport(o, console, who, forms, count);
}

Report readReport(const Outcome& o, const std::string& console, const std::string& who,
                  const __quorlax_VerdictForm* forms, size_t formCount) {
    Report r;
    std::string line = lastConsoleLine(console);
    // These three endings come before the exit code is looked at: a helper that never started, was
    // stopped or was killed by a signal has no exit code of its own, and its last line may be
    // unfinished. The report keeps its initial verdict and takes the reason as its message.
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
        // The number in the text must equal the exit code: 40 printed with exit code 40 is a
        // partial score of 40, while 40 printed with exit code 1 is only text, and the table below
        // decides. This has to be tried first, as a partial score's exit code may equal that of an
        // ordinary verdict.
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
        // A form whose code has no Verdict is passed over, and the search goes on.
        if (!verdictOfCode(form.code, r.verdict)) continue;
        // The exit code has already decided the verdict; the prefix is only cut from the message,
        // and a line without it is shown whole.
        r.message = startsWith(line, form.prefix) ? line.substr(std::strlen(form.prefix)) : line;
        if (r.verdict == Verdict::POINTS) {
            char* end = nullptr;
            double value = std::strtod(r.message.c_str(), &end);
            // No number at the start, or an infinite or NaN one, cannot be stored as points, so
            // the report becomes a failure of the helper instead of a score.
            if (end == r.message.c_str() || !std::isfinite(value)) {
                r.verdict = Verdict::FAIL;
                r.message = who + " gave points but no value: " + line;
                return r;
            }
            // A message of "7.5 good start" gives 7.5 points and leaves "good start".
            r.hasPoints = true;
            r.points = value;
            // The value has a column of its own.
            r.message = end;
            // When only blanks follow the value, find_first_not_of gives npos, and the min turns
            // that into erasing the whole string.
            r.message.erase(0, std::min(r.message.find_first_not_of(' '), r.message.size()));
        }
        if (r.verdict == Verdict::FAIL && r.message.empty())
            r.message = who + " failed with exit code " + std::to_string(o.code);
        return r;
    }
    // No form matched the exit code, so the program broke the convention; the last console line is
    // added because it often says why.
    r.verdict = Verdict::FAIL;
    r.message = who + " ended with exit code " + std::to_string(o.code) + ", which is no verdict";
    if (o.code == 42 || o.code == 43)
        r.message += " of quorlax's convention: 42 and 43 are the ICPC-style verdicts (--convention icpc)";
    if (!line.empty()) r.message += ": " + line;
    return r;
}

// Tests the causes in order, as one run can show several: CPU time, wall time, memory, then the
// way it ended. A program killed for running over its time has also ended by a signal and would
// otherwise be reported as RE. `message` is not touched when the verdict is OK.
Verdict classifyRun(const Outcome& o, const Limits& limits, const std::string& errPath, std::string& message) {
    if (!o.started) {
        message = o.startError;
        // A failure on the workbench's side is FAIL; a command that could not be started for its
        // own reasons counts as the solution's runtime error.
        return o.workbenchFailure ? Verdict::FAIL : Verdict::RE;
    }
    double memoryLimit = static_cast<double>(limits.memoryBytes);
    // The measured time is compared even when the program ended by itself: 2.05 s under a limit of
    // 2 s is TLE with exit code 0 too. A limit of 0 switches the comparison off.
    if (o.cpuKilled || (limits.cpuSeconds > 0 && o.cpuSeconds > limits.cpuSeconds) ||
        (!o.exited && o.signal == SIGXCPU)) {
        message = "CPU time " + seconds(o.cpuSeconds) + " over the limit of " + seconds(limits.cpuSeconds);
        return Verdict::TLE;
    }
    if (o.wallKilled) {
        message =
            "stopped at the wall limit of " + limitSeconds(limits.wallSeconds) + " (CPU " + seconds(o.cpuSeconds) + ")";
        return Verdict::TLE;
    }
    // The peak is checked as well as the kill, since a program may pass the limit briefly and exit
    // before it is stopped; ", stopped" tells the two cases apart.
    if (o.memoryKilled || (limits.memoryBytes > 0 && static_cast<double>(o.peakBytes) > memoryLimit)) {
        message = "peak memory " + megabytes(static_cast<double>(o.peakBytes)) + " over the limit of " +
                  megabytes(memoryLimit) + (o.memoryKilled ? ", stopped" : "");
        return Verdict::MLE;
    }
    bool failed = !o.exited || o.code != 0;
    if (!failed) return Verdict::OK;
    // SIGXFSZ is the kernel's answer to a file growing past fileBytes, so the message names the
    // output size rather than just a signal.
    if (!o.exited && o.signal == SIGXFSZ) {
        message =
            "output over " + megabytes(static_cast<double>(limits.fileBytes)) + ", stopped by " + signalName(o.signal);
        return Verdict::RE;
    }
    message = o.exited ? "exit code " + std::to_string(o.code) : "killed by " + signalName(o.signal);
    std::string said = firstErrorLine(errPath);
    if (!said.empty()) message += ": " + said;
    return Verdict::RE;
}

// Compares the files as words split at white space, so "1 2" equals "1" and "2" on two lines,
// while "1.0" and "1" differ. Stops at the first difference: reference "3 5" against "3" gives
// "token 2: reference '5', solution the end".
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

// Picks whose word counts, since the end of one program often brings down the other. An interactor
// that rejects first explains a later crash of the solution, so its WA or PE stands; if the
// solution crashed first, the interactor's WA is likely just the sight of a cut-off input, and the
// solution's verdict counts. FAIL from the interactor overrides both. The checker is asked only
// after a plain OK, so points given by the interactor stand without it.
Decider decideInteraction(Verdict interactor, Verdict run, bool interactorEndedFirst, bool hasChecker) {
    if (interactor == Verdict::FAIL) return Decider::Interactor;
    if ((interactor == Verdict::WA || interactor == Verdict::PE) && interactorEndedFirst) return Decider::Interactor;
    if (run != Verdict::OK) return Decider::Solution;
    return hasChecker && interactor == Verdict::OK ? Decider::Checker : Decider::Interactor;
}

namespace {

// Runs the solution from file to file, then judges the output by tokens, by the checker or not at
// all. Each early return leaves the result with what is known so far.
Result judgeBatch(const Settings& settings, const Test& test, Result result) {
    std::string base = settings.outputs + "/" + test.name;
    Limits limits = settings.solutionLimits();
    std::string solutionErr = base + ".err";
    TestFiles files(test);
    result.output = base + ".out";
    Spawn spawn;
    spawn.command = settings.solution;
    spawn.in = privateInput(test.input, base + ".input", result.message);
    if (spawn.in < 0) return result;
    spawn.out = openForWriting(result.output);
    spawn.err = openForWriting(solutionErr);
    if (spawn.out < 0 || spawn.err < 0) {
        result.message = "cannot write the outputs in " + settings.outputs + ": " + std::strerror(errno);
        closeFd(spawn.in);
        closeFd(spawn.out);
        closeFd(spawn.err);
        return result;
    }
    spawn.limits = limits;
    Outcome o = runToEnd(spawn);
    // The workbench's own descriptors are closed before the output is read again by path.
    closeFd(spawn.in);
    closeFd(spawn.out);
    closeFd(spawn.err);
    result.cpuSeconds = o.cpuSeconds;
    result.wallSeconds = o.wallSeconds;
    result.peakBytes = o.peakBytes;
    // Comes before classifyRun: on a full disk a correct solution could fail to write and look
    // like RE or WA, although the cause lies outside it.
    result.message = files.fault(settings.outputs);
    if (!result.message.empty()) return result;
    result.verdict = classifyRun(o, limits, solutionErr, result.message);
    if (result.verdict != Verdict::OK) return result;
    // Token comparison takes precedence over a checker. With neither, a run that ended well stays
    // OK.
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

// One interactive test on its way: where its programs write, the pipes between them,
// and how each ended.
struct Interaction {
    std::string base, solutionErr, console;
    Limits limits;
    Call interactorRun;
    bool relayed = false;  // the workbench sits in the middle: solution -> relay -> interactor and back
    int toInteractor[2] = {-1, -1}, toSolution[2] = {-1, -1};
    int relayPipes[4] = {-1, -1, -1, -1};
    Outcome interactor, solution;
    std::string transcriptError;
};

// Two pipes made before either program starts: no open can block, and each program sees
// the end of its input as soon as the other is gone.
bool makePipes(Interaction& job, std::string& message) {
    if (pipe2(job.toInteractor, O_CLOEXEC) != 0) {
        message = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (pipe2(job.toSolution, O_CLOEXEC) != 0) {
        ::close(job.toInteractor[0]);
        ::close(job.toInteractor[1]);
        message = std::string("cannot make a pipe: ") + std::strerror(errno);
        return false;
    }
    if (!job.relayed) return true;
    int a[2] = {-1, -1}, b[2] = {-1, -1};
    if (pipe2(a, O_CLOEXEC) != 0 || pipe2(b, O_CLOEXEC) != 0) {
        message = std::string("cannot make a pipe: ") + std::strerror(errno);
        for (int fd : {job.toInteractor[0], job.toInteractor[1], job.toSolution[0], job.toSolution[1], a[0], a[1]})
            if (fd >= 0) ::close(fd);
        return false;
    }
    // With the relay, the solution's bytes go through relayPipes[1] and [0] to the relay and on
    // through toInteractor; the interactor's go through [3] and [2] and on through toSolution.
    // Both programs read from the same pipes as without it, only their outputs are redirected.
    job.relayPipes[0] = a[0];  // relay reads the solution's output here
    job.relayPipes[1] = a[1];  // the solution writes here
    job.relayPipes[2] = b[0];  // relay reads the interactor's output here
    job.relayPipes[3] = b[1];  // the interactor writes here
    return true;
}

Spawn interactorSpawn(const Settings& settings, const Interaction& job) {
    Spawn inter;
    inter.command = job.interactorRun.command;
    inter.in = job.toInteractor[0];
    inter.out = job.relayed ? job.relayPipes[3] : job.toSolution[1];
    inter.err = openForWriting(job.console);
    // Writing to a solution that has gone then fails with an error instead of killing the
    // interactor, which can still report its verdict.
    inter.ignoreSigpipe = true;
    // The interactor gets longer than the solution so that a stalled exchange ends with the
    // solution's wall limit: a limit of 4 s gives it 14 s, one of 15 s gives it 30 s.
    inter.limits.wallSeconds = settings.wall() + std::max(10.0, settings.wall());
    return inter;
}

Spawn solutionSpawn(const Settings& settings, const Interaction& job) {
    Spawn sol;
    sol.command = settings.solution;
    sol.in = job.toSolution[0];
    sol.out = job.relayed ? job.relayPipes[1] : job.toInteractor[1];
    sol.err = openForWriting(job.solutionErr);
    sol.limits = job.limits;
    return sol;
}

// Runs both programs to their end, through the relay when there is a transcript.
void runBoth(const Settings& settings, Interaction& job, Spawn& inter, Spawn& sol) {
    // The workbench keeps both ends of each pipe until it has seen the program at that end
    // end: the other side reads the end of its input, or fails to write, only afterwards,
    // so which program ended first is known.
    int heldForSolution[2] = {job.relayed ? -1 : job.toInteractor[1], job.relayed ? -1 : job.toSolution[0]};
    // Each array holds the ends used by the program it is named after, and is released when that
    // program has ended. With the relay both stay at -1, because the relay stands between the
    // programs and is told of each ending.
    int heldForInteractor[2] = {job.relayed ? -1 : job.toSolution[1], job.relayed ? -1 : job.toInteractor[0]};
    {
        Running interactor(inter);
        Running solution(sol);
        if (job.relayed) {
            ::close(job.toInteractor[0]);
            ::close(job.toSolution[0]);
            ::close(job.relayPipes[3]);
            ::close(job.relayPipes[1]);
        }
        closeFd(inter.err);
        closeFd(sol.err);
        std::unique_ptr<Relay> relay;
        if (job.relayed)
            relay.reset(new Relay(job.relayPipes[0], job.toInteractor[1], job.relayPipes[2], job.toSolution[1],
                                  settings.transcript, settings.transcriptFormat, kOutputLimit,
                                  settings.transcriptPass));
        // Called once a program's end has been recorded. Closing its held ends lets the other side
        // see the end of its input; doing so earlier would let the second program end in response
        // before the order was known.
        auto release = [&](const Running& r) {
            bool isSolution = &r == &solution;
            for (int& fd : isSolution ? heldForSolution : heldForInteractor) closeFd(fd);
            if (relay) relay->ended(isSolution ? Relay::Solution : Relay::Interactor);
        };
        // A program may be done already, for one that could not be started; its ends are released
        // here so that the other does not wait for it.
        for (const Running* r : {&interactor, &solution})
            if (r->done()) release(*r);
        Supervisor supervisor;
        supervisor.add(interactor);
        supervisor.add(solution);
        supervisor.onEnded(release);
        if (relay) supervisor.setClient(relay.get());
        supervisor.wait();
        // finish() comes after both programs have ended, and its error outranks their verdicts in
        // judgeInteraction.
        if (relay) job.transcriptError = relay->finish();
        // The outcomes are copied out here because the Running objects end with this block.
        job.interactor = interactor.outcome();
        job.solution = solution.outcome();
    }
    for (int* held : {heldForSolution, heldForInteractor})
        for (int i = 0; i < 2; ++i) closeFd(held[i]);
}

// The interactor's report or the solution's run, by who ended first; an accept judged
// again by the checker when there is one.
Result interactionVerdict(const Settings& settings, const Test& test, const Interaction& job, Result result) {
    Report interaction = interactorReport(settings, job.interactor, job.interactorRun, job.console);
    std::string runMessage;
    Verdict run = classifyRun(job.solution, job.limits, job.solutionErr, runMessage);
    // The workbench could not run the solution, so whatever the interactor says about the exchange
    // has no meaning and is not consulted.
    if (run == Verdict::FAIL) {
        result.message = runMessage;
        return result;
    }
    const Outcome &io = job.interactor, &so = job.solution;
    // A solution that could not start ended before anything the interactor saw.
    bool interactorFirst = io.endedAt > 0 && so.started && (so.endedAt == 0 || io.endedAt < so.endedAt);
    Decider decider = decideInteraction(interaction.verdict, run, interactorFirst, settings.hasChecker);
    if (decider == Decider::Solution) {
        result.verdict = run;
        result.message = runMessage;
        return result;
    }
    // The checker judges the file the interactor wrote, not the solution's standard output, which
    // went into the pipe.
    Report decided = decider == Decider::Checker ? runChecker(settings, test, result.output, job.base) : interaction;
    result.verdict = decided.verdict;
    result.hasPoints = decided.hasPoints;
    result.points = decided.points;
    result.message = decided.message;
    return result;
}

Result judgeInteraction(const Settings& settings, const Test& test, Result result) {
    Interaction job;
    job.base = settings.outputs + "/" + test.name;
    job.limits = settings.solutionLimits();
    job.solutionErr = job.base + ".err";
    TestFiles files(test);
    job.relayed = !settings.transcript.empty();
    if (!makePipes(job, result.message)) return result;
    // The default place of the interactor's output; interactorCallFor may replace it with the one
    // its convention prescribes, so result.output is to be used only after that call.
    result.output = job.base + ".tout";
    job.console = job.base + ".interactor";
    job.interactorRun = interactorCallFor(settings, test, job.base, result.output);
    Spawn inter = interactorSpawn(settings, job);
    Spawn sol = solutionSpawn(settings, job);
    runBoth(settings, job, inter, sol);
    result.cpuSeconds = job.solution.cpuSeconds;
    result.wallSeconds = job.solution.wallSeconds;
    result.peakBytes = job.solution.peakBytes;
    // A broken transcript or changed test data ends the judging here, before either program's
    // ending can be taken for a verdict.
    result.message = job.transcriptError.empty() ? files.fault(settings.outputs) : job.transcriptError;
    if (!result.message.empty()) return result;
    return interactionVerdict(settings, test, job, result);
}

}  // namespace

// An interactor takes precedence: with one, the token comparison setting is not looked at. The
// result is passed by value, so each path fills in its own copy.
Result judgeTest(const Settings& settings, const Test& test) {
    Result result;
    result.test = test.name;
    return settings.hasInteractor ? judgeInteraction(settings, test, result) : judgeBatch(settings, test, result);
}

}  // namespace workbench
