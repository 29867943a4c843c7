// An interactor whose solution is gone before it reads the reply. Before it
// registers, the driver starts the solution as a child joined by two pipes
// (the solution's output is our standard input, our standard output its
// input); the solution sends "? 5" and exits without reading anything. The
// interactor then reads the question, replies, and reads the next question,
// which is not there.
//
// QUORLAX_DRIVER_OP=race replies at once, as a real interactor does, so the
// reply may or may not reach the solution before it exits; by default the
// interactor waits until the solution has exited, so the reply always meets a
// closed pipe.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "quorlax.h"

namespace {

/// Runs the solution in a child and makes our standard handles its pipes.
pid_t startSolution() {
    int toInteractor[2], toSolution[2];
    if (pipe(toInteractor) != 0 || pipe(toSolution) != 0) std::abort();
    pid_t pid = fork();
    if (pid < 0) std::abort();
    if (pid == 0) {
        close(toInteractor[0]);
        close(toSolution[0]);
        close(toSolution[1]);
        const char question[] = "? 5\n";
        if (write(toInteractor[1], question, sizeof question - 1) < 0) _exit(1);
        _exit(0);
    }
    dup2(toInteractor[0], 0);
    dup2(toSolution[1], 1);
    close(toInteractor[0]);
    close(toInteractor[1]);
    close(toSolution[0]);
    close(toSolution[1]);
    return pid;
}

}  // namespace

int main(int argc, char* argv[]) {
    pid_t solution = startSolution();
    const char* op = std::getenv("QUORLAX_DRIVER_OP");
    bool race = op != nullptr && std::strcmp(op, "race") == 0;
    registerInteraction(argc, argv);
    ouf.readToken("[?]", "question mark");
    int y = ouf.readInt(1, 10, "y");
    if (!race) waitpid(solution, nullptr, 0);
    // Both ways of writing: the stream and the C handle.
    std::cout << (y < 7 ? ">" : "<") << std::endl;
    std::printf("%s\n", y < 7 ? ">" : "<");
    std::fflush(stdout);
    tout << "asked " << y << "\n";
    ouf.readToken("[?]", "question mark");
    quitf(ResultOk, "asked twice");
}
