// tokens_flags: the output's tokens against the answer's, split on white space
// (space, tab, CR, LF, VT, FF) and compared without ASCII case, unless flags
// say otherwise: case_sensitive, space_change_sensitive (white space must match
// byte for byte), float_absolute_tolerance ε, float_relative_tolerance ε and
// float_tolerance ε (both), with which answer tokens that are numbers compare
// as numbers. The flags are compiled in as words:
//   g++ ... -DQUORLAX_TOKENS_FLAGS='float_tolerance 1e-6' checkers/tokens_flags.cpp

#include "quorlax.h"

#ifndef QUORLAX_TOKENS_FLAGS
#define QUORLAX_TOKENS_FLAGS
#endif
#define QUORLAX_TOKENS_FLAGS_TEXT(...) #__VA_ARGS__
#define QUORLAX_TOKENS_FLAGS_WORDS(...) QUORLAX_TOKENS_FLAGS_TEXT(__VA_ARGS__)

/// The compiled-in flags, then the judge's own words (those after the
/// feedback directory in the ICPC-style form; none elsewhere).
static std::vector<std::string> flagWords() {
    std::vector<std::string> words = tokenize(QUORLAX_TOKENS_FLAGS_WORDS(QUORLAX_TOKENS_FLAGS), " \t");
    for (const std::string& word : judgeArguments()) words.push_back(word);
    return words;
}

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

static bool isSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

static bool isVerticalOrFormFeed(char c) { return c == '\v' || c == '\f'; }

/// One file's tokens. The stream's own token read stops at space, tab, CR and
/// LF only, so a word it returns is cut again at VT and FF.
struct Tokens {
    InStream& in;
    std::string word, piece;
    size_t at = 0;

    explicit Tokens(InStream& stream) : in(stream) {}

    /// The next token, valid until the next call; null at the end. With space,
    /// the white space before the token (or, at the end, after the last one)
    /// is collected there.
    const std::string* next(std::string* space) {
        if (space != nullptr) space->clear();
        for (;;) {
            while (at < word.size() && isVerticalOrFormFeed(word[at])) {
                if (space != nullptr) *space += word[at];
                ++at;
            }
            if (at < word.size()) {
                size_t end = at;
                while (end < word.size() && !isVerticalOrFormFeed(word[end])) ++end;
                bool whole = at == 0 && end == word.size();
                if (!whole) piece.assign(word, at, end - at);
                at = end;
                return whole ? &word : &piece;
            }
            if (space == nullptr) {
                if (in.seekEof()) return nullptr;
            } else {
                for (int c = in.curChar(); c != END_OF_FILE && isSpace(c) && !isVerticalOrFormFeed(c);
                     c = in.curChar()) {
                    *space += static_cast<char>(c);
                    in.skipChar();
                }
                if (in.eof()) return nullptr;
            }
            in.readWordTo(word);
            at = 0;
        }
    }
};

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    TokenComparison rules = parseTokenComparison(flagWords());
    if (!rules.error.empty()) quitf(ResultFail, "%s", rules.error.c_str());
    // As registration skips the output's byte-order mark, so two identical files compare equal.
    ans.skipBom();
    Tokens answer(ans), output(ouf);
    std::string expectedSpace, foundSpace;
    std::string* answerSpace = rules.spaceChangeSensitive ? &expectedSpace : nullptr;
    std::string* outputSpace = rules.spaceChangeSensitive ? &foundSpace : nullptr;
    long long n = 0;
    for (;;) {
        const std::string* expected = answer.next(answerSpace);
        const std::string* found = output.next(outputSpace);
        if (expected != nullptr && found == nullptr)
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  visibleExcerpt(*expected).c_str());
        if (found != nullptr && expected == nullptr)
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  visibleExcerpt(*found).c_str());
        if (expectedSpace != foundSpace) {
            std::string where =
                expected != nullptr ? format("before token %lld", n + 1) : format("after %s", counted(n).c_str());
            quitf(ResultWrongAnswer, "white space %s: expected '%s', but found '%s'", where.c_str(),
                  visibleExcerpt(expectedSpace).c_str(), visibleExcerpt(foundSpace).c_str());
        }
        if (expected == nullptr) break;
        ++n;
        TokenMatch match = rules.compare(*expected, *found);
        if (match == TokenMatch::NotANumber)
            quitf(ResultWrongAnswer, "token %lld: expected '%s', but found '%s', which is not a number", n,
                  visibleExcerpt(*expected).c_str(), visibleExcerpt(*found).c_str());
        if (match == TokenMatch::Different)
            quitf(ResultWrongAnswer, "token %lld: expected '%s', but found '%s'", n, visibleExcerpt(*expected).c_str(),
                  visibleExcerpt(*found).c_str());
    }
    quitf(ResultOk, "%s", counted(n).c_str());
}
