// reals: both files are sequences of reals in the framework's real grammar,
// equal in count. The output's x matches the answer's y when
// |x - y| <= EPS or |x - y| <= EPS * |y|. A non-finite x is a wrong answer; a
// non-finite y is a failure of the answer. Build with -DQUORLAX_EPS=... for
// another tolerance.

#include <cmath>

#include "quorlax.h"

#ifndef QUORLAX_EPS
#define QUORLAX_EPS 1e-6
#endif

static const double EPS = QUORLAX_EPS;
static_assert(QUORLAX_EPS >= 0, "QUORLAX_EPS must not be negative");

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

static double readAnswerValue(long long position) {
    double y = ans.readReal();
    if (!std::isfinite(y))
        ans.quitf(ResultWrongAnswer, "token %lld: '%s' is not finite", position,
                  __quorlax_part(ans.scratchToken).c_str());
    return y;
}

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
            readAnswerValue(n + 1);
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(ans.scratchToken).c_str());
        }
        if (answerEnded) {
            ouf.readWordTo(found);
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(found).c_str());
        }
        ++n;
        double y = readAnswerValue(n);
        double x = ouf.readReal();
        if (!std::isfinite(x))
            quitf(ResultWrongAnswer, "token %lld: expected '%s', but found '%s', which is not finite", n,
                  __quorlax_part(ans.scratchToken).c_str(), __quorlax_part(ouf.scratchToken).c_str());
        // Both finite, so the difference is never NaN; an overflow to infinity fails both tests.
        double difference = std::fabs(x - y);
        if (!(difference <= EPS || difference <= EPS * std::fabs(y)))
            expectedButFound(ResultWrongAnswer, ans.scratchToken, ouf.scratchToken, "token %lld", n);
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
