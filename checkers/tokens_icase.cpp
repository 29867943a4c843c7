// tokens_icase: the output's white-space separated tokens must equal the
// answer's, in order, with ASCII letters compared without case. Other bytes
// (UTF-8 letters too) must be equal.

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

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
    std::string expected, found;
    long long n = 0;
    for (;;) {
        bool answerEnded = ans.seekEof();
        bool outputEnded = ouf.seekEof();
        if (answerEnded && outputEnded) break;
        if (outputEnded) {
            ans.readWordTo(expected);
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(expected).c_str());
        }
        if (answerEnded) {
            ouf.readWordTo(found);
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(found).c_str());
        }
        ans.readWordTo(expected);
        ouf.readWordTo(found);
        ++n;
        if (!equalIgnoringCase(expected, found)) expectedButFound(ResultWrongAnswer, expected, found, "token %lld", n);
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
