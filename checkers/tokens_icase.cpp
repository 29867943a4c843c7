// tokens_icase: the output's white-space separated tokens must equal the
// answer's, in order, with ASCII letters compared without case. Other bytes
// (UTF-8 letters too) must be equal.

#include "quorlax.h"

static char lowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

static bool equalIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && lowerAscii(a[i]) != lowerAscii(b[i])) return false;
    return true;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    compareRemainingTokens(equalIgnoringCase);
}
