// Reads a big contestant output one way, chosen by argv[1], and prints the
// size of what it read; for the worst-case tables, which make the big files.
//
//   worst_case_ops integer|real|strictReal|word|line|blanks|patternWord
//   worst_case_ops patternFile <pfile> <sfile>   parses a pattern from a file, matches a file
//
// Checker registration on in, out and ans; a read that returns ends the run
// with "ok <what was read>".
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "quorlax.h"

namespace {

std::string fileText(const char* name) {
    std::ifstream f(name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 100;
    std::string op = argv[1];
    char in[] = "in", out[] = "out", answer[] = "ans";
    char* line[] = {argv[0], in, out, answer, nullptr};
    registerQuorlaxCmd(4, line);
    if (op == "integer") {
        quitf(ResultOk, "integer %d", ouf.readInteger());
    } else if (op == "real") {
        quitf(ResultOk, "real %g", ouf.readReal());
    } else if (op == "strictReal") {
        quitf(ResultOk, "strict real %g", ouf.readStrictReal(-1e300, 1e300, 0, 40000000, "x"));
    } else if (op == "word") {
        quitf(ResultOk, "word of %zu bytes", ouf.readWord().size());
    } else if (op == "line") {
        quitf(ResultOk, "line of %zu bytes", ouf.readLine().size());
    } else if (op == "blanks") {
        bool end = ouf.seekEof();
        quitf(ResultOk, "seekEof %d at line %lld", end ? 1 : 0, ouf.reader->getLine());
    } else if (op == "patternWord") {
        quitf(ResultOk, "word of %zu bytes", ouf.readWord("[a-z]{1,200000000}", "w").size());
    } else if (op == "patternFile" && argc == 4) {
        pattern p(fileText(argv[2]));
        quitf(ResultOk, "matches %d", p.matches(fileText(argv[3])) ? 1 : 0);
    }
    return 100;
}
