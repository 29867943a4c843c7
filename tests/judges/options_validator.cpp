// A validator whose bounds come from its arguments: n at most max_n (5 when
// absent); it prints the words it was given, one per line, to its standard
// output.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    for (const std::string& word : judgeArguments()) std::printf("%s\n", word.c_str());
    int maxN = opt<int>("max_n", 5);
    inf.readInt(1, maxN, "n");
    inf.readEoln();
    inf.readEof();
}
