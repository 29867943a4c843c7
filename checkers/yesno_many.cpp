// yesno_many: the output and the answer are sequences of YES and NO in any
// case, equal in count and saying the same at every position. Any other token
// is a presentation error in the output and a failure in the answer.

#include <functional>
#include <string>

#include "quorlax.h"

static bool readYesNo(InStream& in, std::string& token, long long position) {
    bool yes = false;
    in.readWordTo(token);
    if (!readsAsYesNo(token, yes))
        in.quitf(ResultPresentationError, "token %lld: expected YES or NO, but found '%s'", position,
                 visibleExcerpt(token).c_str());
    return yes;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    // Through a lambda rather than a function pointer, so that the read inlines into the loop.
    compareRemainingTokens(
        [](InStream& in, std::string& token, long long position) { return readYesNo(in, token, position); },
        std::equal_to<bool>());
}
