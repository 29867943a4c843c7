// tokens: the output's white-space separated tokens must equal the answer's,
// in order and byte for byte.

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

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
        if (expected != found) expectedButFound(ResultWrongAnswer, expected, found, "token %lld", n);
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
