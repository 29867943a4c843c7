// integers: both files are sequences of 64-bit signed integers in the
// framework's integer grammar, equal in count and value. A malformed token is
// a presentation error in the output and a failure in the answer.

#include <functional>
#include <string>

#include "quorlax.h"

static long long readValue(InStream& in, std::string& token, long long) {
    long long value = in.readLong();
    // The grammar has one text per value, so the token read shows the value as written.
    token = in.scratchToken;
    return value;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    compareRemainingTokens(readValue, std::equal_to<long long>());
}
