// A stand-in for a judging host: it runs a quorlax program the way one judge
// does, with a scripted contestant (a shell command) on the other side, and
// ends with the program's exit code. The program's standard error stream
// passes through; the contestant's goes nowhere.
//
//   judge_standin icpc-interact <program> <script> <program arguments>...
//       the program's standard output feeds the script, the script's output
//       is the program's standard input (two pipes)
//   judge_standin icpc-passes <program> <script> <input> <answer> <feedback-dir>
//       icpc-interact once per pass while the program accepts and leaves a
//       nextpass.in, which becomes the next pass's input; prints one line
//       per pass
//   judge_standin cms-manager <program> <order> <script>... < input
//       one pair of FIFOs per script; each stand-in user opens its ends in
//       the order given (read-first, write-first; never opens none, and
//       read-only only the one it reads), and the manager runs as
//       "<program> from0 to0 [from1 to1 ...]"; its standard output (the
//       outcome) is printed
//
// <program> is a key of the program table the build generates.

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "standin_programs.h"

namespace {

[[noreturn]] void die(const std::string& what) {
    std::fprintf(stderr, "judge_standin: %s: %s\n", what.c_str(), std::strerror(errno));
    std::exit(100);
}

std::string programPath(const std::string& key) {
    for (const auto& entry : standinPrograms)
        if (key == entry[0]) return entry[1];
    std::fprintf(stderr, "judge_standin: no program '%s'\n", key.c_str());
    std::exit(100);
}

int exitStatus(int status) {
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    return 128 + WTERMSIG(status);
}

void quietStderr() {
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) dup2(null, 2);
}

[[noreturn]] void runScript(const std::string& script) {
    signal(SIGPIPE, SIG_DFL);
    quietStderr();
    execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

[[noreturn]] void runProgram(const std::string& path, const std::vector<std::string>& args) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    signal(SIGPIPE, SIG_DFL);
    execv(path.c_str(), argv.data());
    _exit(127);
}

int interact(const std::string& path, const std::string& script, const std::vector<std::string>& args) {
    int toProgram[2], toTeam[2];
    if (pipe(toProgram) != 0 || pipe(toTeam) != 0) die("pipe");
    pid_t team = fork();
    if (team < 0) die("fork");
    if (team == 0) {
        dup2(toTeam[0], 0);
        dup2(toProgram[1], 1);
        close(toTeam[0]);
        close(toTeam[1]);
        close(toProgram[0]);
        close(toProgram[1]);
        runScript(script);
    }
    pid_t program = fork();
    if (program < 0) die("fork");
    if (program == 0) {
        dup2(toProgram[0], 0);
        dup2(toTeam[1], 1);
        close(toTeam[0]);
        close(toTeam[1]);
        close(toProgram[0]);
        close(toProgram[1]);
        runProgram(path, args);
    }
    close(toTeam[0]);
    close(toTeam[1]);
    close(toProgram[0]);
    close(toProgram[1]);
    int status = 0, teamStatus = 0;
    waitpid(program, &status, 0);
    waitpid(team, &teamStatus, 0);
    return exitStatus(status);
}

bool copyFile(const std::string& from, const std::string& to) {
    std::FILE* in = std::fopen(from.c_str(), "rb");
    if (in == nullptr) return false;
    std::FILE* out = std::fopen(to.c_str(), "wb");
    if (out == nullptr) die("open " + to);
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
    return true;
}

int passes(const std::string& path, const std::string& script, const std::string& input, const std::string& answer,
           std::string feedback) {
    if (feedback.empty() || feedback.back() != '/') feedback += '/';
    std::string passInput = input;
    int code = 0;
    for (int pass = 1; pass <= 10; ++pass) {
        code = interact(path, script, {passInput, answer, feedback});
        std::printf("pass %d: exit %d\n", pass, code);
        std::string next = feedback + "nextpass.in";
        if (code != 42) break;
        passInput = "pass" + std::to_string(pass + 1) + ".in";
        if (!copyFile(next, passInput)) break;
        std::remove(next.c_str());
    }
    return code;
}

int manager(const std::string& path, const std::string& order, const std::vector<std::string>& scripts) {
    std::vector<std::string> args;
    for (size_t i = 0; i < scripts.size(); ++i) {
        std::string from = "from" + std::to_string(i), to = "to" + std::to_string(i);
        if (mkfifo(from.c_str(), 0600) != 0 || mkfifo(to.c_str(), 0600) != 0) die("mkfifo");
        args.push_back(from);
        args.push_back(to);
    }
    std::vector<pid_t> users;
    for (size_t i = 0; i < scripts.size(); ++i) {
        pid_t user = fork();
        if (user < 0) die("fork");
        if (user == 0) {
            // The user reads what the manager writes to "to" and writes to "from".
            int in = -1, out = -1;
            if (order == "never") {
                pause();
                _exit(0);
            }
            if (order == "read-only") {
                in = open(args[2 * i + 1].c_str(), O_RDONLY);
                pause();
                _exit(0);
            }
            if (order == "read-first") {
                in = open(args[2 * i + 1].c_str(), O_RDONLY);
                out = open(args[2 * i].c_str(), O_WRONLY);
            } else {
                out = open(args[2 * i].c_str(), O_WRONLY);
                in = open(args[2 * i + 1].c_str(), O_RDONLY);
            }
            if (in < 0 || out < 0) _exit(126);
            dup2(in, 0);
            dup2(out, 1);
            close(in);
            close(out);
            runScript(scripts[i]);
        }
        users.push_back(user);
    }
    pid_t program = fork();
    if (program < 0) die("fork");
    if (program == 0) runProgram(path, args);
    int status = 0;
    waitpid(program, &status, 0);
    // The verdict is given; a user still opening a FIFO the manager has left
    // would wait forever, as a judge's time limit would end it.
    for (pid_t user : users) {
        kill(user, SIGKILL);
        int ignored;
        waitpid(user, &ignored, 0);
    }
    return exitStatus(status);
}

}  // namespace

int main(int argc, char* argv[]) {
    signal(SIGPIPE, SIG_IGN);
    std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 3 && a[0] == "icpc-interact")
        return interact(programPath(a[1]), a[2], std::vector<std::string>(a.begin() + 3, a.end()));
    if (a.size() == 6 && a[0] == "icpc-passes") return passes(programPath(a[1]), a[2], a[3], a[4], a[5]);
    if (a.size() >= 4 && a[0] == "cms-manager" &&
        (a[2] == "read-first" || a[2] == "write-first" || a[2] == "never" || a[2] == "read-only")) {
        std::fflush(stdout);
        return manager(programPath(a[1]), a[2], std::vector<std::string>(a.begin() + 3, a.end()));
    }
    std::fprintf(stderr, "judge_standin: unknown command line\n");
    return 100;
}
