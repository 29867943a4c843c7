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

/// The white space of these rules: space and tab, LF, VT, FF and CR (9 to 13).
static bool isSpace(char c) { return c == ' ' || static_cast<unsigned char>(c - '\t') < 5; }

/// A run of white space as a message shows it, kept in fixed memory: its
/// first bytes and its last ones, which are all that an excerpt quotes.
struct SpaceRun {
    static const size_t KEPT = 64;
    std::string head, last;
    unsigned long long bytes = 0;

    void add(char c) {
        if (head.size() < KEPT) head += c;
        last += c;
        if (last.size() >= 2 * KEPT) last.erase(0, KEPT);
        ++bytes;
    }
    /// What visibleExcerpt shows of the whole run.
    std::string shown() const {
        if (bytes <= KEPT) return visibleExcerpt(head);
        // Past 64 bytes the visible text is past 64 characters: its first 30
        // come from the head and its last 31 from the last bytes.
        std::string end = visibleBytes(last);
        return visibleBytes(head).substr(0, 30) + "..." + end.substr(end.size() - 31);
    }
};

/// One file's tokens, split at every byte of the white space above: the
/// bytes are taken in blocks, so that a run of any of them, however long,
/// costs no memory.
struct Tokens {
    InStream& in;
    std::string word;
    std::vector<char> block = std::vector<char>(size_t(1) << 16);
    size_t at = 0, fill = 0;

    explicit Tokens(InStream& stream) : in(stream) {}

    bool more() {
        if (at < fill) return true;
        at = 0;
        fill = in.readBytes(block.data(), block.size());
        return fill > 0;
    }

    /// The next white-space byte, taken; -1 at a token or the end.
    int takeSpace() {
        if (!more() || !isSpace(block[at])) return -1;
        return static_cast<unsigned char>(block[at++]);
    }

    /// Skips the white space before the next token.
    void skipSpace() {
        while (more()) {
            while (at < fill && isSpace(block[at])) ++at;
            if (at < fill) return;
        }
    }

    /// The token at the current position, valid until the next call; null at the end.
    const std::string* token() {
        if (!more()) return nullptr;
        const size_t limit = in.tokenLengthLimit;
        word.clear();
        for (;;) {
            size_t end = at;
            while (end < fill && !isSpace(block[end])) ++end;
            word.append(block.data() + at, end - at);
            at = end;
            if (word.size() > limit) {
                word.resize(limit + 1);
                in.quitf(ResultPresentationError, "Length of token exceeds %d, token is '%s...'",
                         static_cast<int>(limit), tokenExcerpt(word).c_str());
            }
            if (at < fill || !more()) return &word;
        }
    }
};

/// Takes the white space before the next tokens of both files, comparing it
/// as it comes; on a difference both runs are taken to their ends, for the
/// message. True when they are the same.
static bool compareSpace(Tokens& answer, Tokens& output, SpaceRun& expected, SpaceRun& found) {
    SpaceRun common;
    int a, b;
    while ((a = answer.takeSpace()) == (b = output.takeSpace()) && a >= 0) common.add(static_cast<char>(a));
    if (a == b) return true;
    expected = found = common;
    for (; a >= 0; a = answer.takeSpace()) expected.add(static_cast<char>(a));
    for (; b >= 0; b = output.takeSpace()) found.add(static_cast<char>(b));
    return false;
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    TokenComparison rules = parseTokenComparison(flagWords());
    if (!rules.error.empty()) quitf(ResultFail, "%s", rules.error.c_str());
    // As registration skips the output's byte-order mark, so two identical files compare equal.
    ans.skipBom();
    Tokens answer(ans), output(ouf);
    SpaceRun expectedSpace, foundSpace;
    long long n = 0;
    for (;;) {
        bool sameSpace = true;
        if (rules.spaceChangeSensitive) {
            sameSpace = compareSpace(answer, output, expectedSpace, foundSpace);
        } else {
            answer.skipSpace();
            output.skipSpace();
        }
        const std::string* expected = answer.token();
        const std::string* found = output.token();
        if (expected != nullptr && found == nullptr)
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'", counted(n).c_str(), n + 1,
                  visibleExcerpt(*expected).c_str());
        if (found != nullptr && expected == nullptr)
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'", counted(n).c_str(), n + 1,
                  visibleExcerpt(*found).c_str());
        if (!sameSpace) {
            std::string where =
                expected != nullptr ? format("before token %lld", n + 1) : format("after %s", counted(n).c_str());
            quitf(ResultWrongAnswer, "white space %s: expected '%s', but found '%s'", where.c_str(),
                  expectedSpace.shown().c_str(), foundSpace.shown().c_str());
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
