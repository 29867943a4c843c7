/*
 * Turns the words of a subcommand into named option values and a program to run, and turns those
 * values into checked numbers, commands and a convention. The constructor only checks the shape:
 * known names, values present, no repeats. The text is kept as given, and a number is parsed when
 * its getter is called, so a bad number is reported only by the subcommand that asks for it.
 * Misuse at either stage is thrown as UsageError with the option's name in the line.
 */
#include "args.h"

#include <sched.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "commands.h"
#include "convention.h"
#include "testset.h"

namespace workbench {

Args::Args(const std::vector<std::string>& words, const std::vector<OptionSpec>& specs, bool takesCommand) {
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        // Help ends the parse at once, so words after it are not checked, but a mistake before it
        // has already thrown.
        if (w == "--help" || w == "-h") {
            help_ = true;
            return;
        }
        if (w == "--") {
            if (!takesCommand) throw UsageError{"unexpected '--'"};
            // Everything after the "--" is taken as it is, so words there that look like options
            // belong to the program.
            command_.assign(words.begin() + static_cast<long>(i) + 1, words.end());
            if (command_.empty()) throw UsageError{"no program after '--'"};
            return;
        }
        // A lone "-" is not an option and falls through to the program word.
        if (w.size() > 1 && w[0] == '-') {
            std::string name = w, value;
            bool inlineValue = false;
            size_t eq = w.find('=');
            // Only long options are split at '=': "--tests=a=b" gives the name "--tests" and the
            // value "a=b", as the first '=' counts.
            if (w.compare(0, 2, "--") == 0 && eq != std::string::npos) {
                name = w.substr(0, eq);
                value = w.substr(eq + 1);
                inlineValue = true;
            } else if (w.compare(0, 2, "-j") == 0 && w.size() > 2) {
                // "-j8" is the one short form with its value attached: name "-j", value "8".
                name = "-j";
                value = w.substr(2);
                inlineValue = true;
            }
            const OptionSpec* known = nullptr;
            for (const OptionSpec& s : specs)
                if (s.name == name) known = &s;
            if (!known) throw UsageError{"unknown option '" + name + "' (see --help)"};
            if (known->takesValue && !inlineValue) {
                if (i + 1 >= words.size()) throw UsageError{"option " + name + " needs a value"};
                // The next word is the value even if it begins with '-', and the loop index moves
                // past it so that it is not parsed again.
                value = words[++i];
            } else if (!known->takesValue && inlineValue) {
                throw UsageError{"option " + name + " takes no value"};
            }
            if (values_.count(name)) throw UsageError{"option " + name + " given twice"};
            values_[name] = value;
            continue;
        }
        if (!takesCommand) throw UsageError{"unexpected argument '" + w + "'"};
        // Without "--" the program is a single word; options may still follow it, a second plain
        // word may not.
        if (!command_.empty())
            throw UsageError{"unexpected argument '" + w + "': put '--' before the arguments of " + command_[0]};
        command_.push_back(w);
    }
}

std::string Args::text(const std::string& name, const std::string& fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

namespace {

// A finite number >= 0, or the misuse line naming what the option counts.
double nonNegative(const std::string& name, const std::string& v, const std::string& what) {
    char* end = nullptr;
    // strtod reports a range error only through errno and never clears it, so an old error would
    // otherwise refuse a good number.
    errno = 0;
    double d = std::strtod(v.c_str(), &end);
    // *end refuses trailing text such as "1.5s", and isfinite refuses "inf" and "nan", which
    // strtod accepts.
    if (v.empty() || *end || errno || !std::isfinite(d) || d < 0)
        throw UsageError{"option " + name + " needs " + what + ", not '" + v + "'"};
    return d;
}

}  // namespace

double Args::seconds(const std::string& name, double fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : nonNegative(name, it->second, "a number of seconds");
}

double Args::mebibytes(const std::string& name, double fallback) const {
    auto it = values_.find(name);
    // The fallback is returned unchecked; the rule of 0 or at least 1 holds for given values only.
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    double d = nonNegative(name, v, "a number of MiB (0 for none)");
    // Below a MiB no program starts; such a value is a slip for another unit.
    if (d > 0 && d < 1) throw UsageError{"option " + name + " needs at least 1 MiB (0 for none), not '" + v + "'"};
    return d;
}

double Args::positive(const std::string& name, double fallback) const {
    // Negative or malformed text is refused inside seconds, so the check below is left with 0. The
    // fallback goes through it as well and must be above 0.
    double d = seconds(name, fallback);
    if (d <= 0) throw UsageError{"option " + name + " needs a number above 0, not '" + text(name) + "'"};
    return d;
}

long long Args::count(const std::string& name, long long fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    const std::string& v = it->second;
    char* end = nullptr;
    errno = 0;
    // Base 10 keeps "010" at ten, and "1e3" is refused because the parse stops at the 'e'.
    // Overflow shows in errno.
    long long n = std::strtoll(v.c_str(), &end, 10);
    if (v.empty() || *end || errno || n < 1)
        throw UsageError{"option " + name + " needs a whole number of at least 1, not '" + v + "'"};
    return n;
}

std::vector<std::string> splitCommand(const std::string& text, const std::string& option) {
    std::vector<std::string> words;
    try {
        words = splitWords(text);
    } catch (const std::string& why) {
        throw UsageError{"option " + option + ": " + why};
    }
    if (words.empty()) throw UsageError{"option " + option + " needs a program"};
    return words;
}

Command commandOption(const Args& args, const std::string& option, const std::string& what) {
    return resolveCommand(splitCommand(args.text(option), option), what);
}

Convention conventionOption(const Args& args) {
    // Stays Default when the option is absent; parseConvention writes it only on success.
    Convention c = Convention::Default;
    if (args.has("--convention") && !parseConvention(args.text("--convention"), c))
        throw UsageError{"--convention takes default or icpc, not '" + args.text("--convention") + "'"};
    return c;
}

int defaultJobs() {
    cpu_set_t set;
    // Counts the processors this process may run on, not those of the machine: pinned to 2 of 16,
    // it gives 2. If the mask cannot be read, one job is used.
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    return 1;
}

}  // namespace workbench
