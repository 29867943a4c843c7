// The command lines of the subcommands: options with values, flags, and the
// program to judge with its own arguments after "--".
#pragma once

#include <map>
#include <string>
#include <vector>

namespace workbench {

struct OptionSpec {
    std::string name;  // "--tests", "-j"
    bool takesValue;
};

class Args {
public:
    // Throws UsageError. takesCommand: the words after "--" (or the first word that is
    // no option) are a program and its arguments.
    Args(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs, bool takesCommand);

    bool help() const { return help_; }
    bool has(const std::string& name) const { return values_.count(name) != 0; }
    std::string text(const std::string& name, const std::string& fallback = "") const;
    double seconds(const std::string& name, double fallback) const;
    double positive(const std::string& name, double fallback) const;     // > 0
    long long count(const std::string& name, long long fallback) const;  // >= 1
    // A memory size in MiB: 0 for none, else at least 1.
    double mebibytes(const std::string& name, double fallback) const;
    const std::vector<std::string>& command() const { return command_; }

private:
    std::map<std::string, std::string> values_;
    std::vector<std::string> command_;
    bool help_ = false;
};

int defaultJobs();

}  // namespace workbench
