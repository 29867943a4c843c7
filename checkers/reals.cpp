// reals: both files are sequences of reals in the framework's real grammar,
// equal in count. The output's x matches the answer's y when
// |x - y| <= EPS or |x - y| <= EPS * |y|. A non-finite x is a wrong answer; a
// non-finite y is a failure of the answer. Build with -DQUORLAX_EPS=... for
// another tolerance.

#include <cmath>
#include <string>

#include "quorlax.h"

#ifndef QUORLAX_EPS
#define QUORLAX_EPS 1e-6
#endif

static const double EPS = QUORLAX_EPS;
static_assert(QUORLAX_EPS >= 0, "QUORLAX_EPS must not be negative");

// The token read stays in the stream's scratchToken, for the messages.
static double readValue(InStream& in, long long position) {
    double value = in.readReal();
    const std::string& token = in.scratchToken;
    if (!std::isfinite(value)) {
        if (&in == &ans)
            ans.quitf(ResultWrongAnswer, "token %lld: '%s' is not finite", position, visibleExcerpt(token).c_str());
        // The answer's token of this position was read just before.
        quitf(ResultWrongAnswer, "token %lld: expected '%s', but found '%s', which is not finite", position,
              visibleExcerpt(ans.scratchToken).c_str(), visibleExcerpt(token).c_str());
    }
    return value;
}

static bool withinTolerance(double y, double x) {
    // Both finite, so the difference is never NaN; an overflow to infinity fails both tests.
    double difference = std::fabs(x - y);
    return difference <= EPS || difference <= EPS * std::fabs(y);
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    compareRemainingTokens(readValue, withinTolerance);
}
