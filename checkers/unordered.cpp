// unordered: the output's white-space separated tokens must be the answer's
// in any order: the same tokens, each as many times, compared byte for byte.

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "quorlax.h"

static std::string counted(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

static std::string times(long long n) { return format("%lld time%s", n, n == 1 ? "" : "s"); }

/// The first eight bytes as a number that orders as the bytes do (missing
/// bytes count as 0, the smallest byte, so a prefix orders before its
/// extensions): most comparisons then stay in the array.
static uint64_t headOf(std::string_view token) {
    uint64_t head = 0;
    for (size_t i = 0; i < 8; ++i) head = head << 8 | (i < token.size() ? static_cast<unsigned char>(token[i]) : 0u);
    return head;
}

/// One token: its place in the text of all tokens, and its head.
struct Span {
    uint64_t head;
    uint32_t offset;
    uint32_t length;
};

/// All tokens of the answer, kept end to end in one text; a judged file is
/// far below 4 GiB.
struct Tokens {
    std::string text;
    std::vector<Span> spans;

    std::string_view at(const Span& span) const { return std::string_view(text.data() + span.offset, span.length); }
    bool less(const Span& a, uint64_t head, std::string_view value) const {
        return a.head != head ? a.head < head : at(a) < value;
    }
};

static void readAll(InStream& in, Tokens& tokens, std::string& token) {
    while (!in.seekEof()) {
        in.readWordTo(token);
        if (tokens.text.size() + token.size() > UINT32_MAX) in.quit(ResultFail, "The tokens exceed 4 GiB");
        tokens.spans.push_back(
            Span{headOf(token), static_cast<uint32_t>(tokens.text.size()), static_cast<uint32_t>(token.size())});
        tokens.text += token;
    }
}

/// The answer's distinct tokens in byte order, each with its number of copies
/// in the answer and, as the output is read, in the output.
struct Tally {
    Tokens tokens;
    std::vector<long long> expected, found;

    explicit Tally(Tokens all) : tokens(std::move(all)) {
        std::vector<Span>& spans = tokens.spans;
        std::sort(spans.begin(), spans.end(),
                  [this](const Span& a, const Span& b) { return tokens.less(a, b.head, tokens.at(b)); });
        size_t distinct = 0;
        for (size_t i = 0; i < spans.size(); ++i) {
            if (distinct == 0 || tokens.at(spans[i]) != tokens.at(spans[distinct - 1])) {
                spans[distinct++] = spans[i];
                expected.push_back(0);
            }
            ++expected.back();
        }
        spans.resize(distinct);
        found.assign(distinct, 0);
    }

    /// Counts the tokens of batch (sorted here) as found. Sorted, they meet
    /// the answer's tokens in order, so each search starts where the last one
    /// ended and the answer is walked once per batch instead of searched at
    /// random per token. A token the answer lacks goes to stray(value).
    template <typename Stray>
    void count(Tokens& batch, Stray stray) {
        std::vector<Span>& queries = batch.spans;
        std::sort(queries.begin(), queries.end(),
                  [&batch](const Span& a, const Span& b) { return batch.less(a, b.head, batch.at(b)); });
        const std::vector<Span>& spans = tokens.spans;
        const size_t n = spans.size();
        size_t j = 0;
        for (const Span& query : queries) {
            std::string_view value = batch.at(query);
            auto below = [&](size_t k) { return tokens.less(spans[k], query.head, value); };
            if (j < n && below(j)) {
                // Galloping: the step doubles while the answer's token stays below.
                size_t step = 1;
                while (j + step < n && below(j + step)) {
                    j += step;
                    step *= 2;
                }
                size_t lo = j + 1, hi = j + step < n ? j + step : n;
                while (lo < hi) {
                    size_t mid = lo + (hi - lo) / 2;
                    if (below(mid))
                        lo = mid + 1;
                    else
                        hi = mid;
                }
                j = lo;
            }
            if (j < n && tokens.at(spans[j]) == value)
                ++found[j];
            else
                stray(value);
        }
        batch.text.clear();
        queries.clear();
    }
};

[[noreturn]] static void differs(std::string_view value, long long expected, long long found) {
    quitf(ResultWrongAnswer, "token '%s': expected %s, but found %s", visibleExcerpt(std::string(value)).c_str(),
          times(expected).c_str(), times(found).c_str());
}

int main(int argc, char* argv[]) {
    registerQuorlaxCmd(argc, argv);
    inf.requireReadable();
    ans.requireReadable();
    ans.skipBom();
    std::string token;
    Tokens all;
    readAll(ans, all, token);
    const long long expectedCount = static_cast<long long>(all.spans.size());
    Tally tally(std::move(all));

    // The output is only counted against the answer, in sorted batches of an
    // eighth of the answer's size: of the tokens the answer lacks, the first in
    // byte order is all a message can name, so it is the only one kept, and
    // an output longer than the answer is never read past the answer's count.
    const size_t batchBytes = std::max<size_t>(tally.tokens.text.size() / 8, size_t(1) << 16);
    const size_t batchTokens = std::max<size_t>(tally.tokens.spans.size() / 8, size_t(1) << 12);
    long long foundCount = 0;
    std::string stranger;
    long long strangerCount = 0;
    auto stray = [&](std::string_view value) {
        if (strangerCount == 0 || value < std::string_view(stranger)) {
            stranger.assign(value.data(), value.size());
            strangerCount = 1;
        } else if (value == std::string_view(stranger)) {
            ++strangerCount;
        }
    };
    Tokens batch;
    while (!ouf.seekEof()) {
        if (foundCount == expectedCount)
            quitf(ResultWrongAnswer, "answer ran out after %s: the output has more than %lld",
                  counted(expectedCount).c_str(), expectedCount);
        ouf.readWordTo(token);
        ++foundCount;
        batch.spans.push_back(
            Span{headOf(token), static_cast<uint32_t>(batch.text.size()), static_cast<uint32_t>(token.size())});
        batch.text += token;
        if (batch.text.size() >= batchBytes || batch.spans.size() >= batchTokens) tally.count(batch, stray);
    }
    tally.count(batch, stray);
    if (foundCount < expectedCount)
        quitf(ResultWrongAnswer, "output ran out after %s: the answer has %lld", counted(foundCount).c_str(),
              expectedCount);
    // The first token in byte order whose numbers of copies differ.
    for (size_t i = 0; i < tally.tokens.spans.size(); ++i) {
        std::string_view value = tally.tokens.at(tally.tokens.spans[i]);
        if (strangerCount > 0 && std::string_view(stranger) < value) differs(stranger, 0, strangerCount);
        if (tally.expected[i] != tally.found[i]) differs(value, tally.expected[i], tally.found[i]);
    }
    if (strangerCount > 0) differs(stranger, 0, strangerCount);
    quitf(ResultOk, "%s", counted(expectedCount).c_str());
}
