// integers: both files are sequences of 64-bit signed integers in the
// framework's integer grammar, equal in count and value. A malformed token is
// a presentation error in the output and a failure in the answer.

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    std::string found;
    long long n = 0;
    for (;;) {
        bool answerEnded = ans.seekEof();
        bool outputEnded = ouf.seekEof();
        if (answerEnded && outputEnded) break;
        if (outputEnded) {
            // The answer's token is checked first: broken test data is never the contestant's fault.
            ans.readLong();
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(ans.scratchToken).c_str());
        }
        if (answerEnded) {
            ouf.readWordTo(found);
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(found).c_str());
        }
        long long expected = ans.readLong();
        long long value = ouf.readLong();
        ++n;
        // The grammar has one text per value, so the tokens read show the values as written.
        if (expected != value) expectedButFound(ResultWrongAnswer, ans.scratchToken, ouf.scratchToken, "token %lld", n);
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
