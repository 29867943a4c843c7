// A test generator. The same command line always gives the same test, so a
// problem's tests are kept as generator command lines, not as files.
//
//   ./gen -n 10 -type tree     a tree on n vertices: n, then n - 1 lines "parent child"
//   ./gen -n 5 -type words     n, then n words of the shape the pattern gives
//   ./gen -n 5 -type words 2   any extra argument changes the seed: another test of the same kind
//
// Options are read by name; -type has a default. Because a default was asked
// for, an option given on the command line but never read (a misspelt -nn)
// fails the run at exit instead of being silently ignored.

#include <cstdio>
#include <string>

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerGen(argc, argv, 1);
    int n = opt<int>("n");
    std::string type = opt("type", "words");
    if (n < 1 || n > 100000) quitf(ResultFail, "n must be in [1, 100000], but %d found", n);
    if (type != "tree" && type != "words")
        quitf(ResultFail, "unknown -type '%s': expected tree or words", type.c_str());

    std::printf("%d\n", n);
    if (type == "tree") {
        // Vertex i hangs from one of the vertices before it.
        for (int i = 2; i <= n; ++i) std::printf("%d %d\n", 1 + rnd.next(i - 1), i);
    } else {
        // Built once, drawn from n times: a capitalised word or an x with digits, half and half.
        pattern word("[A-Z][a-z]{2,8} | x[0-9]{1,3}");
        for (int i = 0; i < n; ++i) std::printf("%s\n", word.next(rnd).c_str());
    }
}
