// integers: both files are sequences of 64-bit signed integers in the
// framework's integer grammar, equal in count and value. A malformed token is
// a presentation error in the output and a failure in the answer.

#include <functional>

#include "quorlax.h"

// The grammar has one text per value, so the token read (left in the
// stream's scratchToken) shows the value as written.
static long long readValue(InStream& in, long long) { return in.readLong(); }

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    compareRemainingTokens(readValue, std::equal_to<long long>());
}
