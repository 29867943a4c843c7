// Parses, matches and generates from patterns, in a registered generator.
//
//   pattern_ops <op> <arguments>... [<op> <arguments>...]
//
// Ops:
//   parse <pattern>              builds it and prints "parsed"
//   src <pattern>                prints src() in brackets
//   match <pattern> <string>     prints 1 or 0
//   matchFiles <pfile> <sfile>   the same, both texts read whole from files
//   gen <pattern> <count>        prints count strings generated in turn, each in brackets
//   genFile <pfile> <count>      the same, the pattern read from a file
//   seed                         prints rnd's seed
// The generator is registered with the whole command line, so the seed
// depends on every argument.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "quorlax.h"

static std::string fileText(const char* name) {
    std::ifstream in(name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    for (int i = 1; i < argc;) {
        std::string op = argv[i++];
        auto arg = [&]() -> std::string {
            if (i >= argc) {
                std::printf("driver: missing argument\n");
                std::exit(100);
            }
            return argv[i++];
        };
        if (op == "parse") {
            pattern p(arg());
            std::printf("parsed\n");
        } else if (op == "src") {
            std::printf("[%s]\n", pattern(arg()).src().c_str());
        } else if (op == "match" || op == "matchFiles") {
            std::string p = arg(), s = arg();
            if (op == "matchFiles") p = fileText(p.c_str()), s = fileText(s.c_str());
            std::printf("%d\n", pattern(p).matches(s) ? 1 : 0);
        } else if (op == "gen" || op == "genFile") {
            std::string text = arg();
            if (op == "genFile") text = fileText(text.c_str());
            pattern p(text);
            int count = std::atoi(arg().c_str());
            for (int k = 0; k < count; ++k) std::printf("[%s]", p.next(rnd).c_str());
            std::printf("\n");
        } else if (op == "seed") {
            std::printf("%llu\n", rnd.seed);
        } else {
            std::printf("driver: unknown op %s\n", op.c_str());
            return 100;
        }
    }
    return 0;
}
