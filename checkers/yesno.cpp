// yesno: the output and the answer are one token each, YES or NO in any case,
// and say the same. Anything else in the output is a presentation error, in
// the answer a failure.

#include "quorlax.h"

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    ans.skipBom();
    std::string expected, found;
    bool expectedYes = false, foundYes = false;
    ans.readWordTo(expected);
    if (!readsAsYesNo(expected, expectedYes))
        ans.quitf(ResultPresentationError, "token 1: expected YES or NO, but found '%s'",
                  visibleExcerpt(expected).c_str());
    if (!ans.seekEof()) {
        ans.readWordTo(found);
        ans.quitf(ResultPresentationError, "expected one token, but found token 2 '%s'", visibleExcerpt(found).c_str());
    }
    if (ouf.seekEof())
        quitf(ResultWrongAnswer, "output ran out after 0 tokens: expected token 1 '%s'",
              visibleExcerpt(expected).c_str());
    ouf.readWordTo(found);
    if (!readsAsYesNo(found, foundYes))
        quitf(ResultPresentationError, "token 1: expected YES or NO, but found '%s'", visibleExcerpt(found).c_str());
    if (foundYes != expectedYes)
        expectedButFound(ResultWrongAnswer, visibleBytes(expected), visibleBytes(found), "token 1");
    if (!ouf.seekEof()) {
        ouf.readWordTo(found);
        quitf(ResultWrongAnswer, "answer ran out after 1 token: output has token 2 '%s'",
              visibleExcerpt(found).c_str());
    }
    quitf(ResultOk, "1 token");
}
