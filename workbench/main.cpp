// quorlax: runs a problem's programs together, as a judge would.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "commands.h"
#include "process.h"
#include "testset.h"

namespace {

const char* const kHelp =
    "usage: quorlax COMMAND [options]\n"
    "\n"
    "  run        run a solution on every test, with a checker or an interactor\n"
    "  interact   one interaction of a solution with an interactor\n"
    "  stress     look for a test on which a solution and a reference disagree\n"
    "  validate   run a validator on every test and report the bounds and features reached\n"
    "  verify     check a whole problem package: data, validators, submissions, time limit\n"
    "\n"
    "'quorlax COMMAND --help' describes each command. docs/workbench.md walks through a problem.\n";

}  // namespace

int main(int argc, char* argv[]) {
    using namespace workbench;
    // argv + 1 steps over the program's own name, so words[0] is the command when there is one.
    std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty()) {
        std::fputs(kHelp, stderr);
        return 2;
    }
    std::string command = words[0];
    // The command word is taken off, so each command function receives its options alone.
    words.erase(words.begin());
    if (command == "--help" || command == "-h" || command == "help") {
        std::fputs(kHelp, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("quorlax %s\n", QUORLAX_WORKBENCH_VERSION);
        return 0;
    }
    // Comes after the help and version exits, which return without it, and before the dispatch, so
    // it has run whichever command is started.
    installStopHandling();
    try {
        if (command == "run") return commandRun(words);
        if (command == "interact") return commandInteract(words);
        if (command == "stress") return commandStress(words);
        if (command == "validate") return commandValidate(words);
        if (command == "verify") return commandVerify(words);
        // Thrown instead of printed here, so that an unknown command leaves by the same way as a
        // UsageError raised inside a command: one handler prints the message and returns 2.
        throw UsageError{"unknown command '" + command + "' (run, interact, stress, validate, verify)"};
    } catch (const UsageError& e) {
        removeScratchFolders();
        // Flushes what the command has already printed, so that the error follows it when both
        // streams end in the same terminal or file.
        std::fflush(stdout);
        std::fprintf(stderr, "quorlax %s: %s\n", command.c_str(), e.message.c_str());
        return 2;
    }
}
