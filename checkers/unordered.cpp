// unordered: the output's white-space separated tokens must be the answer's
// in any order: the same tokens, each as many times, compared byte for byte.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

static std::string times(long long n) { return format("%lld time%s", n, n == 1 ? "" : "s"); }

/// One token: its place in the text of all tokens, and its first eight bytes
/// as a number that orders as the bytes do, so that most comparisons of the
/// sort stay in the array instead of reaching into the text.
struct Span {
    uint64_t head;
    uint32_t offset;
    uint32_t length;
};

/// All tokens of a file, kept end to end in one text; a judged file is far
/// below 4 GiB.
struct Tokens {
    std::string text;
    std::vector<Span> spans;

    std::string_view at(const Span& span) const { return std::string_view(text.data() + span.offset, span.length); }
    std::string_view at(size_t i) const { return at(spans[i]); }
};

static void readAll(InStream& in, Tokens& tokens, std::string& token) {
    while (!in.seekEof()) {
        in.readWordTo(token);
        if (tokens.text.size() + token.size() > UINT32_MAX) in.quit(ResultFail, "The tokens exceed 4 GiB");
        // Missing bytes count as 0, the smallest byte: a prefix orders before its extensions.
        uint64_t head = 0;
        for (size_t i = 0; i < 8; ++i)
            head = head << 8 | (i < token.size() ? static_cast<unsigned char>(token[i]) : 0u);
        tokens.spans.push_back(
            Span{head, static_cast<uint32_t>(tokens.text.size()), static_cast<uint32_t>(token.size())});
        tokens.text += token;
    }
}

static void sortTokens(Tokens& tokens) {
    std::sort(tokens.spans.begin(), tokens.spans.end(), [&tokens](const Span& a, const Span& b) {
        if (a.head != b.head) return a.head < b.head;
        return tokens.at(a) < tokens.at(b);
    });
}

/// How often the sorted tokens hold value.
static long long occurrences(const Tokens& tokens, std::string_view value) {
    size_t lo = 0, hi = tokens.spans.size();
    while (lo < hi) {
        size_t mid = lo + (hi - lo) / 2;
        if (tokens.at(mid) < value)
            lo = mid + 1;
        else
            hi = mid;
    }
    size_t first = lo;
    while (lo < tokens.spans.size() && tokens.at(lo) == value) ++lo;
    return static_cast<long long>(lo - first);
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    ans.skipBom();
    Tokens expected, found;
    std::string token;
    readAll(ans, expected, token);
    readAll(ouf, found, token);
    long long expectedCount = static_cast<long long>(expected.spans.size());
    long long foundCount = static_cast<long long>(found.spans.size());
    if (foundCount < expectedCount)
        quitf(ResultWrongAnswer, "output ran out after %s: the answer has %lld", counted(foundCount).c_str(),
              expectedCount);
    if (foundCount > expectedCount)
        quitf(ResultWrongAnswer, "answer ran out after %s: the output has %lld", counted(expectedCount).c_str(),
              foundCount);
    sortTokens(expected);
    sortTokens(found);
    for (size_t i = 0; i < expected.spans.size(); ++i) {
        std::string_view a = expected.at(i), b = found.at(i);
        if (a == b) continue;
        // The smaller of the two is the first token whose counts differ.
        std::string_view value = a < b ? a : b;
        quitf(ResultWrongAnswer, "token '%s': expected %s, but found %s", visibleExcerpt(std::string(value)).c_str(),
              times(occurrences(expected, value)).c_str(), times(occurrences(found, value)).c_str());
    }
    quitf(ResultOk, "%s", counted(expectedCount).c_str());
}
