// yesno_many: the output and the answer are sequences of YES and NO in any
// case, equal in count and saying the same at every position. Any other token
// is a presentation error in the output and a failure in the answer.

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

/// Whether token is YES or NO in any case; yes tells which.
static bool readsAsYesNo(const std::string& token, bool& yes) {
    auto is = [&token](const char* word) {
        size_t i = 0;
        for (; word[i] != '\0'; ++i)
            if (i >= token.size() || (token[i] | 0x20) != word[i]) return false;
        return i == token.size();
    };
    if (is("yes")) {
        yes = true;
        return true;
    }
    if (is("no")) {
        yes = false;
        return true;
    }
    return false;
}

static bool readYesNo(InStream& in, std::string& token, long long position) {
    bool yes = false;
    in.readWordTo(token);
    if (!readsAsYesNo(token, yes))
        in.quitf(ResultPresentationError, "token %lld: expected YES or NO, but found '%s'", position,
                 __quorlax_part(token).c_str());
    return yes;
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
            readYesNo(ans, expected, n + 1);
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(expected).c_str());
        }
        if (answerEnded) {
            ouf.readWordTo(found);
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  __quorlax_part(found).c_str());
        }
        ++n;
        bool expectedYes = readYesNo(ans, expected, n);
        bool foundYes = readYesNo(ouf, found, n);
        if (expectedYes != foundYes) expectedButFound(ResultWrongAnswer, expected, found, "token %lld", n);
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
