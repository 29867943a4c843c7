// The subcommands. Each returns the exit code; misuse throws UsageError.
#pragma once

#include <string>
#include <vector>

namespace workbench {

int commandRun(const std::vector<std::string>& words);
int commandInteract(const std::vector<std::string>& words);
int commandStress(const std::vector<std::string>& words);
int commandValidate(const std::vector<std::string>& words);
int commandVerify(const std::vector<std::string>& words);

// A command given as one option value, split into words as a script line is.
std::vector<std::string> splitCommand(const std::string& text, const std::string& option);

class Args;
struct Command;
// The program an option names with its own words, found as resolveCommand finds one.
Command commandOption(const Args& args, const std::string& option, const std::string& what);
// --convention default|icpc.
enum class Convention;
Convention conventionOption(const Args& args);

}  // namespace workbench
