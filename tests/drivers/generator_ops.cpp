// A generator that runs the operations listed in QUORLAX_GENERATOR_OPS, one
// per line, so that its own command line is only what registration and the
// options see. Each line is an op name, a space, and its argument text (split
// once more at its first space for ops of two arguments).
//
//   register <version>     registerGen(argc, argv, version)
//   registerOld            registerGen(argc, argv)
//   state                  run mode, generator version and seed
//   next <n> <count>       count draws of rnd.next(n), on one line
//   gen <pattern>          one string generated from the pattern
//   has <key>              has_opt
//   opt <key>  optDefault <key> <default>  index <i>  indexDefault <i> <default>
//   int|long|ulong|uint|short|uchar|double|float|longDouble|bool <key>
//   intDefault|boolDefault <key> <default>
//   intIndex|boolIndex|doubleIndex <i>
//   exp <text>  integral <text>  nonNegative <text>  real <text>   the conversions
//   suppress  ensure       the unused-option test
//   prepareNegative        prepareOpts with a negative count
//   rand  srand <seed>     the standard generator
//   dumpOptions            every option: key=[value], and " read" once read by key
//   stdoutTo <path>        the standard output from here on goes to path (e.g. /dev/full)
// Every result is printed on its own line.
#include <fcntl.h>
#include <unistd.h>

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    const char* script = std::getenv("QUORLAX_GENERATOR_OPS");
    std::vector<std::string> lines = split(script == nullptr ? "" : script, '\n');
    for (const std::string& line : lines) {
        if (line.empty()) continue;
        size_t space = line.find(' ');
        std::string op = line.substr(0, space);
        std::string rest = space == std::string::npos ? "" : line.substr(space + 1);
        size_t second = rest.find(' ');
        std::string first = rest.substr(0, second);
        std::string other = second == std::string::npos ? "" : rest.substr(second + 1);
        int number = std::atoi(first.c_str());

        if (op == "register")
            registerGen(argc, argv, number);
        else if (op == "registerOld")
            registerGen(argc, argv);
        else if (op == "state")
            std::printf("mode=%d version=%d seed=%llu\n", quorlaxMode, random_t::version, rnd.seed);
        else if (op == "next") {
            int count = std::atoi(other.c_str());
            for (int k = 0; k < count; ++k) std::printf(k == 0 ? "%d" : " %d", rnd.next(number));
            std::printf("\n");
        } else if (op == "gen")
            std::printf("[%s]\n", pattern(rest).next(rnd).c_str());
        else if (op == "has")
            std::printf("%d\n", has_opt(rest) ? 1 : 0);
        else if (op == "opt")
            std::printf("[%s]\n", opt(rest).c_str());
        else if (op == "optDefault")
            std::printf("[%s]\n", opt(first, other).c_str());
        else if (op == "index")
            std::printf("[%s]\n", opt(number).c_str());
        else if (op == "indexDefault")
            std::printf("[%s]\n", opt(number, other).c_str());
        else if (op == "int")
            std::printf("%d\n", opt<int>(rest));
        else if (op == "intDefault")
            std::printf("%d\n", opt<int>(first, std::atoi(other.c_str())));
        else if (op == "intIndex")
            std::printf("%d\n", opt<int>(number));
        else if (op == "long")
            std::printf("%lld\n", opt<long long>(rest));
        else if (op == "ulong")
            std::printf("%llu\n", opt<unsigned long long>(rest));
        else if (op == "uint")
            std::printf("%u\n", opt<unsigned int>(rest));
        else if (op == "short")
            std::printf("%d\n", opt<short>(rest));
        else if (op == "uchar")
            std::printf("%d\n", opt<unsigned char>(rest));
        else if (op == "double")
            std::printf("%.17g\n", opt<double>(rest));
        else if (op == "doubleIndex")
            std::printf("%.17g\n", opt<double>(number));
        else if (op == "float")
            std::printf("%.9g\n", static_cast<double>(opt<float>(rest)));
        else if (op == "longDouble")
            std::printf("%.21Lg\n", opt<long double>(rest));
        else if (op == "bool")
            std::printf("%d\n", opt<bool>(rest) ? 1 : 0);
        else if (op == "boolDefault")
            std::printf("%d\n", opt<bool>(first, other == "1") ? 1 : 0);
        else if (op == "boolIndex")
            std::printf("%d\n", opt<bool>(number) ? 1 : 0);
        else if (op == "exp")
            std::printf("[%s]\n", parseExponentialOptValue(rest).c_str());
        else if (op == "integral")
            std::printf("%d\n", optValueToIntegral<int>(rest, false));
        else if (op == "nonNegative")
            std::printf("%d\n", optValueToIntegral<int>(rest, true));
        else if (op == "real")
            std::printf("%.21Lg\n", optValueToLongDouble(rest));
        else if (op == "suppress")
            suppressEnsureNoUnusedOpts();
        else if (op == "ensure")
            ensureNoUnusedOpts();
        else if (op == "stdoutTo") {
            std::fflush(stdout);
            int fd = open(rest.c_str(), O_WRONLY);
            if (fd < 0 || dup2(fd, 1) < 0) std::abort();
            close(fd);
        } else if (op == "prepareNegative")
            prepareOpts(-1, argv);
        else if (op == "rand")
            std::printf("%d\n", std::rand());
        else if (op == "srand")
            std::srand(static_cast<unsigned int>(std::strtoul(rest.c_str(), nullptr, 10)));
        else if (op == "dumpOptions") {
            for (const auto& entry : __quorlax_opts)
                std::printf("%s=[%s]%s\n", entry.first.c_str(), entry.second.text.c_str(),
                            entry.second.wasRead ? " read" : "");
        } else {
            std::printf("driver: unknown op %s\n", op.c_str());
            return 100;
        }
        std::fflush(stdout);
    }
    return 0;
}
