#pragma once
// The comparison the token checkers share, offered to setters as well: the
// rest of the output against the rest of the answer, one token at a time.

// std::equal_to alone: the rest of <functional> costs every program's compile.
#if __has_include(<bits/stl_function.h>)
#include <bits/stl_function.h>
#else
#include <functional>
#endif
#include <string>
#include <type_traits>

#include "../core/in_stream.h"
#include "../core/process_state.h"
#include "../stream/characters.h"
#include "../stream/tokens.h"
#include "../text/format.h"
#include "../text/message.h"
#include "../verdict/quit_family.h"

inline std::string __quorlax_countedTokens(long long n) { return format("%lld token%s", n, n == 1 ? "" : "s"); }

/// read(in, token, position), or read(in, position) for a reader whose text
/// stays in the stream's scratchToken (every number read's does).
template <typename Read>
inline decltype(auto) __quorlax_readCompared(Read& read, InStream& in, std::string& token, long long position) {
    if constexpr (std::is_invocable<Read&, InStream&, std::string&, long long>::value)
        return read(in, token, position);
    else
        return read(in, position);
}

/// The text of the token read by __quorlax_readCompared.
template <typename Read>
inline const std::string& __quorlax_comparedText(const InStream& in, const std::string& token) {
    if constexpr (std::is_invocable<Read&, InStream&, std::string&, long long>::value)
        return token;
    else
        return in.scratchToken;
}

/// Compares the rest of ouf with the rest of ans token by token and ends the
/// run. read(in, token, position) reads token number position of in (ans
/// first, then ouf), leaves its text in token and returns the value to
/// compare; read(in, position) is the same for a reader that leaves the text
/// in in.scratchToken, as the number reads do, and saves a copy per token. It
/// may end the run on a malformed token. equal(expected, found) tells whether
/// the values match. Accepts with "N tokens" when both end together; a
/// mismatch is a wrong answer naming the token and both texts, shown with
/// visibleExcerpt. A byte-order mark where the answer stands is skipped first.
template <typename Read, typename Equal>
[[noreturn]] inline void compareRemainingTokens(Read read, Equal equal) {
    // Registration skips the output's mark; skipping the answer's keeps two identical files equal.
    ans.skipBom();
    std::string expectedToken, foundToken;
    const std::string& expectedText = __quorlax_comparedText<Read>(ans, expectedToken);
    const std::string& foundText = __quorlax_comparedText<Read>(ouf, foundToken);
    long long n = 0;
    for (;;) {
        bool answerEnded = ans.seekEof();
        bool outputEnded = ouf.seekEof();
        if (answerEnded && outputEnded) break;
        if (outputEnded) {
            // The answer's token is read as a value first: broken test data is never the contestant's fault.
            __quorlax_readCompared(read, ans, expectedToken, n + 1);
            quitf(ResultWrongAnswer, "output ran out after %s: expected token %lld '%s'",
                  __quorlax_countedTokens(n).c_str(), n + 1, visibleExcerpt(expectedText).c_str());
        }
        if (answerEnded) {
            ouf.readWordTo(foundToken);
            quitf(ResultWrongAnswer, "answer ran out after %s: output has token %lld '%s'",
                  __quorlax_countedTokens(n).c_str(), n + 1, visibleExcerpt(foundToken).c_str());
        }
        ++n;
        // decltype(auto) keeps a reader's reference to its token: no copy per token.
        decltype(auto) expected = __quorlax_readCompared(read, ans, expectedToken, n);
        decltype(auto) found = __quorlax_readCompared(read, ouf, foundToken, n);
        if (!equal(expected, found))
            expectedButFound(ResultWrongAnswer, visibleBytes(expectedText), visibleBytes(foundText), "token %lld", n);
    }
    quitf(ResultOk, "%s", __quorlax_countedTokens(n).c_str());
}

/// The same over plain words compared with equal(expected, found), byte for
/// byte by default.
template <typename Equal = std::equal_to<std::string>>
[[noreturn]] inline void compareRemainingTokens(Equal equal = Equal()) {
    compareRemainingTokens(
        [](InStream& in, std::string& token, long long) -> const std::string& {
            in.readWordTo(token);
            return token;
        },
        equal);
}
