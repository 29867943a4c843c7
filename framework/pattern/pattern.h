#pragma once
// The pattern language: a compiled tree that checks the shape of a string
// (greedily, never giving characters back) and generates random strings of
// that shape.
//
// A sequence is a chain of nodes, one per element, so every walk over the tree
// here (parsing, matching, generation, copying, destruction) keeps its own
// work list instead of recursing: a pattern of many thousands of elements must
// not exhaust the stack.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../core/in_stream.h"
#include "../core/quit.h"
#include "../core/random.h"

/// Whether s[pos] is c as syntax: present and not escaped by an odd run of backslashes.
inline bool __pattern_isCommandChar(const std::string& s, size_t pos, char c) {
    if (pos >= s.length()) return false;
    size_t backslashes = 0;
    for (size_t i = pos; i > 0 && s[i - 1] == '\\'; --i) ++backslashes;
    return backslashes % 2 == 0 && s[pos] == c;
}

// A template whose one parameter is always void: a program that builds no
// pattern then compiles none of its code, nor the containers it uses.
template <typename Unused = void>
class __quorlax_Pattern;

/// A compiled pattern; built once, then only matched and generated from.
using pattern = __quorlax_Pattern<>;

template <typename Unused>
class __quorlax_Pattern {
public:
    /// Parses s; a syntax error ends the process with a failure.
    __quorlax_Pattern(std::string s);
    __quorlax_Pattern(const __quorlax_Pattern& other);
    __quorlax_Pattern(__quorlax_Pattern&& other) noexcept = default;
    __quorlax_Pattern& operator=(const __quorlax_Pattern& other);
    __quorlax_Pattern& operator=(__quorlax_Pattern&& other) noexcept = default;
    ~__quorlax_Pattern();

    /// The text the pattern was built from, blanks included.
    std::string src() const;
    /// Whether the whole of s matches.
    bool matches(const std::string& s) const;
    /// Whether s from pos to its end matches.
    bool matches(const std::string& s, size_t pos) const;
    /// A random string of this shape; draws from rnd in depth-first order.
    std::string next(random_t& rnd) const;
    /// For one class with a positive count that holds no blank and no byte
    /// 0xFF, so that a token read stops no earlier than the class does: where
    /// the run of allowed bytes at the front of [p, end) stops, when its length
    /// passes the count. Null otherwise, and for every other pattern.
    const char* __quorlax_tokenRun(const char* p, const char* end) const;

private:
    // Only the root's text is kept: a subpattern's text is never shown once
    // parsing is over, and keeping every suffix of a long sequence would cost
    // memory quadratic in its length.
    std::string source;
    std::vector<__quorlax_Pattern> subpatterns;
    /// Sorted by signed 8-bit value; duplicates kept.
    std::vector<char> allowedChars;
    /// The same set as a bitmap over the 256 bytes, so that matching tests a
    /// character in one step.
    unsigned long long allowedMask[4] = {0, 0, 0, 0};
    /// When the class is exactly [rangeLow, rangeHigh], within '!' to 0x7F; 0, 0 otherwise.
    unsigned char rangeLow = 0, rangeHigh = 0;
    int minCount;
    int maxCount;

    /// The blank-stripped text of the whole pattern, parsed piece by piece in place.
    struct Text {
        std::string s;
        /// command[i]: s[i] is syntax, not escaped.
        std::vector<char> command;
        /// depth[i]: the parenthesis depth before s[i], counted from the start.
        std::vector<int> depth;
        explicit Text(const std::string& original);
        bool is(size_t i, size_t end, char c) const { return i < end && s[i] == c && command[i] != 0; }
    };
    /// A piece of the text still to parse into node. `clean`: the depth scan of
    /// the piece is known to find no error and no top-level '|'.
    struct Piece {
        __quorlax_Pattern* node;
        size_t begin;
        size_t end;
        bool clean;
    };

    /// An empty node, filled by the parser or by a copy.
    __quorlax_Pattern() : minCount(0), maxCount(0) {}
    [[noreturn]] static void failIllegal(const Text& text, size_t begin, size_t end);
    static bool lessSigned(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }
    bool allows(char c) const {
        unsigned char b = static_cast<unsigned char>(c);
        return (allowedMask[b >> 6] >> (b & 63)) & 1;
    }
    void buildMask() {
        for (unsigned long long& word : allowedMask) word = 0;
        for (char c : allowedChars) {
            unsigned char b = static_cast<unsigned char>(c);
            allowedMask[b >> 6] |= 1ULL << (b & 63);
        }
        // A class that is one range of printable bytes is also kept as its ends.
        rangeLow = rangeHigh = 0;
        int low = 256, high = -1, count = 0;
        for (int b = 0; b < 256; ++b)
            if ((allowedMask[b >> 6] >> (b & 63)) & 1) {
                low = low < b ? low : b;
                high = b;
                ++count;
            }
        if (count > 0 && count == high - low + 1 && low > ' ' && high < 0x80) {
            rangeLow = static_cast<unsigned char>(low);
            rangeHigh = static_cast<unsigned char>(high);
        }
    }
    /// matches(s, pos) by walking the tree.
    bool matchesWalk(const std::string& s, size_t pos) const;
    /// Fills this node from its piece of the text; appends the pieces of its children.
    void parseNode(const Text& text, const Piece& piece, std::vector<Piece>& children);
    /// Reads the class at the start of the piece; returns the position after its ']'.
    size_t parseClass(const Text& text, size_t begin, size_t end);
    /// Reads the brace count at pos; returns the position after its '}'.
    size_t parseBraceCount(const Text& text, size_t begin, size_t end, size_t pos);
};

template <typename Unused>
inline void __quorlax_Pattern<Unused>::failIllegal(const Text& text, size_t begin, size_t end) {
    __quorlax_fail("pattern: Illegal pattern (or part) \"" + text.s.substr(begin, end - begin) + "\"");
}

template <typename Unused>
inline __quorlax_Pattern<Unused>::Text::Text(const std::string& original) {
    s.reserve(original.length());
    for (size_t i = 0; i < original.length(); ++i)
        if (!__pattern_isCommandChar(original, i, ' ')) s += original[i];
    command.resize(s.length());
    depth.resize(s.length() + 1);
    size_t backslashes = 0;
    int level = 0;
    for (size_t i = 0; i < s.length(); ++i) {
        command[i] = backslashes % 2 == 0;
        depth[i] = level;
        if (command[i] && s[i] == '(') ++level;
        if (command[i] && s[i] == ')') --level;
        backslashes = s[i] == '\\' ? backslashes + 1 : 0;
    }
    depth[s.length()] = level;
}

// Every piece is parsed as a pattern of its own would be, but in place: a
// piece starts after a complete element, class, count, '|' or '(', so the
// backslash run before any of its characters has the same parity within the
// piece as within the whole text, and stripping blanks again would change
// nothing. A piece that follows an element at the same depth inherits the
// depth scan of the piece before it; without that a sequence would cost time
// quadratic in its length.
template <typename Unused>
inline __quorlax_Pattern<Unused>::__quorlax_Pattern(std::string s) : source(s), minCount(0), maxCount(0) {
    Text text(s);
    // Depth first, children in text order: the first error met is the one a
    // recursive descent would meet.
    std::vector<Piece> work{{this, 0, text.s.length(), false}};
    std::vector<Piece> children;
    while (!work.empty()) {
        Piece piece = work.back();
        work.pop_back();
        children.clear();
        piece.node->parseNode(text, piece, children);
        // The node's children are all in place now and their vector never grows
        // again, so the pointers to them stay valid.
        for (size_t i = children.size(); i-- > 0;) work.push_back(children[i]);
    }
}

template <typename Unused>
inline __quorlax_Pattern<Unused>::__quorlax_Pattern(const __quorlax_Pattern& other)
    : source(other.source), allowedChars(other.allowedChars), minCount(other.minCount), maxCount(other.maxCount) {
    buildMask();
    std::vector<std::pair<const __quorlax_Pattern*, __quorlax_Pattern*>> work{{&other, this}};
    while (!work.empty()) {
        const __quorlax_Pattern* from = work.back().first;
        __quorlax_Pattern* to = work.back().second;
        work.pop_back();
        to->subpatterns.reserve(from->subpatterns.size());
        for (const __quorlax_Pattern& child : from->subpatterns) {
            __quorlax_Pattern node;
            node.source = child.source;
            node.allowedChars = child.allowedChars;
            node.buildMask();
            node.minCount = child.minCount;
            node.maxCount = child.maxCount;
            to->subpatterns.push_back(std::move(node));
        }
        for (size_t i = 0; i < from->subpatterns.size(); ++i)
            work.emplace_back(&from->subpatterns[i], &to->subpatterns[i]);
    }
}

template <typename Unused>
inline __quorlax_Pattern<Unused>& __quorlax_Pattern<Unused>::operator=(const __quorlax_Pattern& other) {
    if (this != &other) {
        __quorlax_Pattern copy(other);
        *this = std::move(copy);
    }
    return *this;
}

template <typename Unused>
inline __quorlax_Pattern<Unused>::~__quorlax_Pattern() {
    if (subpatterns.empty()) return;
    // Detach every descendant first, so that each destroyed node has no children left.
    std::vector<__quorlax_Pattern> pending = std::move(subpatterns);
    while (!pending.empty()) {
        __quorlax_Pattern node = std::move(pending.back());
        pending.pop_back();
        for (__quorlax_Pattern& child : node.subpatterns) pending.push_back(std::move(child));
        node.subpatterns.clear();
    }
}

template <typename Unused>
inline std::string __quorlax_Pattern<Unused>::src() const {
    return source;
}

template <typename Unused>
inline bool __quorlax_Pattern<Unused>::matches(const std::string& s) const {
    return matches(s, 0);
}

template <typename Unused>
inline bool __quorlax_Pattern<Unused>::matches(const std::string& s, size_t pos) const {
    // One class with a count, the most common pattern of all: its whole run
    // is tested at once, with the walk's verdict.
    if (subpatterns.empty()) {
        if (pos > s.length()) return false;
        const size_t n = s.length() - pos;
        // The walk takes no run for a count of at most zero.
        if (maxCount <= 0) return n == 0;
        if (static_cast<long long>(n) < minCount || n > static_cast<size_t>(maxCount)) return false;
        for (size_t i = pos; i < s.length(); ++i)
            if (!allows(s[i])) return false;
        return true;
    }
    return matchesWalk(s, pos);
}

template <typename Unused>
inline const char* __quorlax_Pattern<Unused>::__quorlax_tokenRun(const char* p, const char* end) const {
    const unsigned long long blanks = (1ULL << ' ') | (1ULL << '\n') | (1ULL << '\t') | (1ULL << '\r');
    if (!subpatterns.empty() || maxCount <= 0 || (allowedMask[0] & blanks) != 0 || (allowedMask[3] >> 63) != 0)
        return nullptr;
    const char* q = p;
    bool stopped = false;
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    if (rangeLow != 0) {
        // Eight bytes at a time, exactly: with the high bit set first, each
        // byte's subtraction borrows from no other.
        const unsigned long long ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
        const unsigned long long low = rangeLow * ones, pastHigh = (rangeHigh + 1ULL) * ones;
        while (end - q >= 8) {
            unsigned long long x;
            std::memcpy(&x, q, 8);
            const unsigned long long atLeastLow = ((x | highs) - low) | x;
            const unsigned long long abovePastHigh = ((x | highs) - pastHigh) | x;
            const unsigned long long outside = (~atLeastLow | abovePastHigh) & highs;
            if (outside != 0) {
                q += __builtin_ctzll(outside) >> 3;
                stopped = true;
                break;
            }
            q += 8;
        }
    }
#endif
    if (!stopped)
        while (q < end && allows(*q)) ++q;
    const long long n = q - p;
    return n < minCount || n > maxCount ? nullptr : q;
}

template <typename Unused>
inline bool __quorlax_Pattern<Unused>::matchesWalk(const std::string& s, size_t pos) const {
    // Alternatives are tried left to right; the first that matches decides.
    // A sequence is a chain and is walked in place; only an alternation
    // leaves work for later (an empty vector allocates nothing).
    std::vector<std::pair<const __quorlax_Pattern*, size_t>> work;
    const __quorlax_Pattern* node = this;
    size_t at = pos;
    for (;;) {
        bool alive = true;
        if (node->maxCount > 0) {
            // The run is counted only up to maxCount: beyond it, it would change nothing.
            size_t limit = static_cast<size_t>(node->maxCount);
            size_t run = 0;
            while (run < limit && at + run < s.length() && node->allows(s[at + run])) ++run;
            if (static_cast<long long>(run) < node->minCount)
                alive = false;
            else
                at += run;
        }
        if (alive) {
            if (node->subpatterns.empty()) {
                if (at == s.length()) return true;
            } else {
                for (size_t i = node->subpatterns.size(); i-- > 1;) work.emplace_back(&node->subpatterns[i], at);
                node = &node->subpatterns[0];
                continue;
            }
        }
        if (work.empty()) return false;
        node = work.back().first;
        at = work.back().second;
        work.pop_back();
    }
}

template <typename Unused>
inline std::string __quorlax_Pattern<Unused>::next(random_t& rnd) const {
    std::string result;
    result.reserve(30);
    // Each node hands generation on to one child, so the walk is a path.
    const __quorlax_Pattern* node = this;
    for (;;) {
        if (node->maxCount == INT_MAX)
            __quorlax_fail("pattern::next(random_t& rnd): can't process character '*' for generation");
        if (node->maxCount > 0) {
            // A count range too large for an int wraps to a non-positive size, which next refuses.
            int size = static_cast<int>(static_cast<unsigned int>(node->maxCount) -
                                        static_cast<unsigned int>(node->minCount) + 1u);
            int count = node->minCount + rnd.next(size);
            for (int i = 0; i < count; ++i)
                result +=
                    node->allowedChars[static_cast<size_t>(rnd.next(static_cast<int>(node->allowedChars.size())))];
        }
        if (node->subpatterns.empty()) break;
        node = &node->subpatterns[static_cast<size_t>(rnd.next(static_cast<int>(node->subpatterns.size())))];
    }
    return result;
}

template <typename Unused>
inline void __quorlax_Pattern<Unused>::parseNode(const Text& text, const Piece& piece, std::vector<Piece>& children) {
    const size_t b = piece.begin, e = piece.end;
    minCount = 0;
    maxCount = 0;
    if (b >= e) failIllegal(text, b, e);

    // The depth scan, relative to the depth at the start of the piece.
    const int base = text.depth[b];
    size_t firstOuterClose = std::string::npos;
    std::vector<size_t> separators;
    if (!piece.clean) {
        for (size_t i = b; i < e; ++i) {
            if (text.is(i, e, '(') || text.is(i, e, ')')) {
                if (text.is(i, e, ')') && text.depth[i + 1] == base && firstOuterClose == std::string::npos)
                    firstOuterClose = i;
            } else {
                if (text.depth[i] < base) failIllegal(text, b, e);
                if (text.depth[i] == base && text.is(i, e, '|')) separators.push_back(i);
            }
        }
        if (text.depth[e] != base) failIllegal(text, b, e);
    } else if (text.is(b, e, '(')) {
        for (size_t i = b; i < e && firstOuterClose == std::string::npos; ++i)
            if (text.is(i, e, ')') && text.depth[i + 1] == base) firstOuterClose = i;
    }

    if (!separators.empty()) {
        size_t start = b;
        for (size_t separator : separators) {
            children.push_back({nullptr, start, separator, false});
            start = separator + 1;
        }
        children.push_back({nullptr, start, e, false});
    } else if (firstOuterClose == e - 1 && text.is(b, e, '(')) {
        // A group spans the whole piece; "(ab)c" is a literal '(' followed by text that fails.
        children.push_back({nullptr, b + 1, e - 1, false});
    } else {
        const std::string& s = text.s;
        size_t pos;
        if (text.is(b, e, '[')) {
            pos = parseClass(text, b, e);
        } else if (s[b] == '\\') {
            // A final backslash escapes nothing.
            if (b + 1 >= e) failIllegal(text, b, e);
            allowedChars.push_back(s[b + 1]);
            buildMask();
            pos = b + 2;
        } else {
            allowedChars.push_back(s[b]);
            buildMask();
            pos = b + 1;
        }

        if (text.is(pos, e, '{')) {
            pos = parseBraceCount(text, b, e, pos);
        } else if (text.is(pos, e, '?')) {
            minCount = 0, maxCount = 1, ++pos;
        } else if (text.is(pos, e, '*')) {
            minCount = 0, maxCount = INT_MAX, ++pos;
        } else if (text.is(pos, e, '+')) {
            minCount = 1, maxCount = INT_MAX, ++pos;
        } else {
            minCount = 1, maxCount = 1;
        }

        if (pos < e) children.push_back({nullptr, pos, e, text.depth[pos] == base});
    }

    subpatterns.reserve(children.size());
    for (size_t i = 0; i < children.size(); ++i) subpatterns.push_back(__quorlax_Pattern());
    for (size_t i = 0; i < children.size(); ++i) children[i].node = &subpatterns[i];
}

template <typename Unused>
inline size_t __quorlax_Pattern<Unused>::parseClass(const Text& text, size_t b, size_t e) {
    const std::string& s = text.s;
    size_t i = b + 1;
    bool negated = false;
    if (text.is(i, e, '^')) {
        negated = true;
        ++i;
    }
    // The byte 0 stands for "nothing pending".
    char pending = 0;
    std::vector<char> chars;
    while (i < e && !text.is(i, e, ']')) {
        if (text.is(i, e, '-') && pending != 0) {
            if (i + 1 >= e || i + 2 == e || text.is(i + 1, e, ']')) {
                chars.push_back(pending);
                pending = '-';
                ++i;
            } else {
                char last = s[i + 1];
                size_t after = i + 2;
                if (last == '\\') {
                    last = s[i + 2];
                    after = i + 3;
                }
                if (lessSigned(last, pending)) failIllegal(text, b, e);
                for (int c = static_cast<signed char>(pending); c <= static_cast<signed char>(last); ++c)
                    chars.push_back(static_cast<char>(c));
                pending = 0;
                i = after;
            }
        } else {
            if (pending != 0) chars.push_back(pending);
            if (s[i] == '\\') {
                pending = i + 1 < e ? s[i + 1] : 0;
                i += 2;
            } else {
                pending = s[i];
                ++i;
            }
        }
    }
    if (pending != 0) chars.push_back(pending);
    if (i >= e) failIllegal(text, b, e);

    if (negated) {
        // Over the bytes 0 to 254: 0xFF never belongs to a negated class.
        bool held[256] = {};
        for (char c : chars) held[static_cast<unsigned char>(c)] = true;
        chars.clear();
        for (int v = 0; v <= 254; ++v)
            if (!held[v]) chars.push_back(static_cast<char>(v));
    }
    std::sort(chars.begin(), chars.end(), lessSigned);
    allowedChars = std::move(chars);
    buildMask();
    return i + 1;
}

/// A brace number the way "%d" reads it: leading white space and a sign, then
/// digits; what follows is ignored. A number outside the int range is refused.
inline bool __quorlax_readBraceNumber(const std::string& piece, int& value) {
    size_t i = 0;
    while (i < piece.length() && (piece[i] == ' ' || (piece[i] >= '\t' && piece[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < piece.length() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    if (i >= piece.length() || piece[i] < '0' || piece[i] > '9') return false;
    long long magnitude = 0;
    for (; i < piece.length() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        magnitude = magnitude * 10 + (piece[i] - '0');
        if (magnitude > 2147483648LL) return false;
    }
    long long signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX || signedValue < INT_MIN) return false;
    value = static_cast<int>(signedValue);
    return true;
}

template <typename Unused>
inline size_t __quorlax_Pattern<Unused>::parseBraceCount(const Text& text, size_t b, size_t e, size_t pos) {
    const std::string& s = text.s;
    std::vector<std::string> pieces;
    std::string current;
    size_t i = pos + 1;
    while (i < e && !text.is(i, e, '}')) {
        if (text.is(i, e, ',')) {
            pieces.push_back(current);
            current.clear();
            ++i;
        } else if (s[i] == '\\') {
            if (i + 1 < e) current += s[i + 1];
            i += 2;
        } else {
            current += s[i];
            ++i;
        }
    }
    if (!current.empty()) pieces.push_back(current);
    if (!text.is(i, e, '}')) failIllegal(text, b, e);
    if (pieces.empty() || pieces.size() > 2) failIllegal(text, b, e);
    int numbers[2] = {0, 0};
    for (size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k].empty() || !__quorlax_readBraceNumber(pieces[k], numbers[k])) failIllegal(text, b, e);
    if (pieces.size() == 1) {
        minCount = maxCount = numbers[0];
    } else {
        if (numbers[0] > numbers[1]) failIllegal(text, b, e);
        minCount = numbers[0];
        maxCount = numbers[1];
    }
    return i + 1;
}
