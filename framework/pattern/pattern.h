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
#include <string>
#include <utility>
#include <vector>

#include "../verdict/quit.h"
#include "random.h"

/// Whether s[pos] is c as syntax: present and not escaped by an odd run of backslashes.
inline bool __pattern_isCommandChar(const std::string& s, size_t pos, char c) {
    if (pos >= s.length()) return false;
    size_t backslashes = 0;
    for (size_t i = pos; i > 0 && s[i - 1] == '\\'; --i) ++backslashes;
    return backslashes % 2 == 0 && s[pos] == c;
}

/// A compiled pattern; built once, then only matched and generated from.
class pattern {
public:
    /// Parses s; a syntax error ends the process with a failure.
    pattern(std::string s);
    pattern(const pattern& other);
    pattern(pattern&& other) noexcept = default;
    pattern& operator=(const pattern& other);
    pattern& operator=(pattern&& other) noexcept = default;
    ~pattern();

    /// The text the pattern was built from, blanks included.
    std::string src() const;
    /// Whether the whole of s matches.
    bool matches(const std::string& s) const;
    /// Whether s from pos to its end matches.
    bool matches(const std::string& s, size_t pos) const;
    /// A random string of this shape; draws from rnd in depth-first order.
    std::string next(random_t& rnd) const;

private:
    // Only the root's text is kept: a subpattern's text is never shown once
    // parsing is over, and keeping every suffix of a long sequence would cost
    // memory quadratic in its length.
    std::string source;
    std::vector<pattern> subpatterns;
    /// Sorted by signed 8-bit value; duplicates kept.
    std::vector<char> allowedChars;
    int minCount;
    int maxCount;

    /// An empty node, filled by the parser or by a copy.
    pattern() : minCount(0), maxCount(0) {}
    [[noreturn]] static void failIllegal(const std::string& text);
    static bool lessSigned(char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); }
    bool allows(char c) const { return std::binary_search(allowedChars.begin(), allowedChars.end(), c, lessSigned); }
    /// Fills this node from text; appends the texts of its children, whose empty nodes it adds.
    void parseNode(const std::string& text, std::vector<std::string>& childTexts);
    /// Reads the class that starts text; returns the position after its ']'.
    size_t parseClass(const std::string& text);
    /// Reads the brace count at pos; returns the position after its '}'.
    size_t parseBraceCount(const std::string& text, size_t pos);
};

inline void pattern::failIllegal(const std::string& text) {
    __quorlax_fail("pattern: Illegal pattern (or part) \"" + text + "\"");
}

inline pattern::pattern(std::string s) : source(s), minCount(0), maxCount(0) {
    // Depth first, children in text order: the first error met is the one a
    // recursive descent would meet.
    std::vector<std::pair<pattern*, std::string>> work;
    work.emplace_back(this, std::move(s));
    std::vector<std::string> childTexts;
    while (!work.empty()) {
        pattern* node = work.back().first;
        std::string text = std::move(work.back().second);
        work.pop_back();
        childTexts.clear();
        node->parseNode(text, childTexts);
        // The children's vector is complete now and never grows again, so
        // pointers into it stay valid.
        for (size_t i = childTexts.size(); i-- > 0;) work.emplace_back(&node->subpatterns[i], std::move(childTexts[i]));
    }
}

inline pattern::pattern(const pattern& other)
    : source(other.source), allowedChars(other.allowedChars), minCount(other.minCount), maxCount(other.maxCount) {
    std::vector<std::pair<const pattern*, pattern*>> work{{&other, this}};
    while (!work.empty()) {
        const pattern* from = work.back().first;
        pattern* to = work.back().second;
        work.pop_back();
        to->subpatterns.reserve(from->subpatterns.size());
        for (const pattern& child : from->subpatterns) {
            pattern node;
            node.source = child.source;
            node.allowedChars = child.allowedChars;
            node.minCount = child.minCount;
            node.maxCount = child.maxCount;
            to->subpatterns.push_back(std::move(node));
        }
        for (size_t i = 0; i < from->subpatterns.size(); ++i)
            work.emplace_back(&from->subpatterns[i], &to->subpatterns[i]);
    }
}

inline pattern& pattern::operator=(const pattern& other) {
    if (this != &other) {
        pattern copy(other);
        *this = std::move(copy);
    }
    return *this;
}

inline pattern::~pattern() {
    if (subpatterns.empty()) return;
    // Detach every descendant first, so that each destroyed node has no children left.
    std::vector<pattern> pending = std::move(subpatterns);
    while (!pending.empty()) {
        pattern node = std::move(pending.back());
        pending.pop_back();
        for (pattern& child : node.subpatterns) pending.push_back(std::move(child));
        node.subpatterns.clear();
    }
}

inline std::string pattern::src() const { return source; }

inline bool pattern::matches(const std::string& s) const { return matches(s, 0); }

inline bool pattern::matches(const std::string& s, size_t pos) const {
    // Alternatives are tried left to right; the first that matches decides.
    std::vector<std::pair<const pattern*, size_t>> work{{this, pos}};
    while (!work.empty()) {
        const pattern* node = work.back().first;
        size_t at = work.back().second;
        work.pop_back();
        if (node->maxCount > 0) {
            // The run is counted only up to maxCount: beyond it, it would change nothing.
            size_t limit = static_cast<size_t>(node->maxCount);
            size_t run = 0;
            while (run < limit && at + run < s.length() && node->allows(s[at + run])) ++run;
            if (static_cast<long long>(run) < node->minCount) continue;
            at += run;
        }
        if (node->subpatterns.empty()) {
            if (at == s.length()) return true;
            continue;
        }
        for (size_t i = node->subpatterns.size(); i-- > 0;) work.emplace_back(&node->subpatterns[i], at);
    }
    return false;
}

inline std::string pattern::next(random_t& rnd) const {
    std::string result;
    result.reserve(30);
    // Each node hands generation on to one child, so the walk is a path.
    const pattern* node = this;
    for (;;) {
        if (node->maxCount == INT_MAX)
            __quorlax_fail("pattern::next(random_t& rnd): can't process character '*' for generation");
        if (node->maxCount > 0) {
            // A count range too large for an int wraps to a non-positive size, which next refuses.
            int size = static_cast<int>(static_cast<unsigned int>(node->maxCount) -
                                        static_cast<unsigned int>(node->minCount) + 1u);
            int count = node->minCount + rnd.next(size);
            for (int i = 0; i < count; ++i)
                result += node->allowedChars[static_cast<size_t>(rnd.next(static_cast<int>(node->allowedChars.size())))];
        }
        if (node->subpatterns.empty()) break;
        node = &node->subpatterns[static_cast<size_t>(rnd.next(static_cast<int>(node->subpatterns.size())))];
    }
    return result;
}

inline void pattern::parseNode(const std::string& text, std::vector<std::string>& childTexts) {
    std::string s;
    s.reserve(text.length());
    for (size_t i = 0; i < text.length(); ++i)
        if (!__pattern_isCommandChar(text, i, ' ')) s += text[i];
    minCount = 0;
    maxCount = 0;
    if (s.empty()) failIllegal(s);

    int depth = 0;
    size_t firstOuterClose = std::string::npos;
    std::vector<size_t> separators;
    for (size_t i = 0; i < s.length(); ++i) {
        if (__pattern_isCommandChar(s, i, '(')) {
            ++depth;
        } else if (__pattern_isCommandChar(s, i, ')')) {
            --depth;
            if (depth == 0 && firstOuterClose == std::string::npos) firstOuterClose = i;
        } else {
            if (depth < 0) failIllegal(s);
            if (depth == 0 && __pattern_isCommandChar(s, i, '|')) separators.push_back(i);
        }
    }
    if (depth != 0) failIllegal(s);

    if (!separators.empty()) {
        size_t start = 0;
        for (size_t separator : separators) {
            childTexts.push_back(s.substr(start, separator - start));
            start = separator + 1;
        }
        childTexts.push_back(s.substr(start));
        subpatterns.reserve(childTexts.size());
        for (size_t i = 0; i < childTexts.size(); ++i) subpatterns.push_back(pattern());
        return;
    }

    // A group spans the whole text; "(ab)c" is a literal '(' followed by text that fails.
    if (firstOuterClose == s.length() - 1 && __pattern_isCommandChar(s, 0, '(')) {
        childTexts.push_back(s.substr(1, s.length() - 2));
        subpatterns.push_back(pattern());
        return;
    }

    size_t pos;
    if (__pattern_isCommandChar(s, 0, '[')) {
        pos = parseClass(s);
    } else if (s[0] == '\\') {
        // A final backslash escapes nothing.
        if (s.length() < 2) failIllegal(s);
        allowedChars.push_back(s[1]);
        pos = 2;
    } else {
        allowedChars.push_back(s[0]);
        pos = 1;
    }

    if (__pattern_isCommandChar(s, pos, '{')) {
        pos = parseBraceCount(s, pos);
    } else if (__pattern_isCommandChar(s, pos, '?')) {
        minCount = 0, maxCount = 1, ++pos;
    } else if (__pattern_isCommandChar(s, pos, '*')) {
        minCount = 0, maxCount = INT_MAX, ++pos;
    } else if (__pattern_isCommandChar(s, pos, '+')) {
        minCount = 1, maxCount = INT_MAX, ++pos;
    } else {
        minCount = 1, maxCount = 1;
    }

    if (pos < s.length()) {
        childTexts.push_back(s.substr(pos));
        subpatterns.push_back(pattern());
    }
}

inline size_t pattern::parseClass(const std::string& s) {
    size_t i = 1;
    bool negated = false;
    if (__pattern_isCommandChar(s, i, '^')) {
        negated = true;
        ++i;
    }
    // The byte 0 stands for "nothing pending".
    char pending = 0;
    std::vector<char> chars;
    while (i < s.length() && !__pattern_isCommandChar(s, i, ']')) {
        if (__pattern_isCommandChar(s, i, '-') && pending != 0) {
            if (i + 1 >= s.length() || i + 2 == s.length() || __pattern_isCommandChar(s, i + 1, ']')) {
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
                if (lessSigned(last, pending)) failIllegal(s);
                for (int c = static_cast<signed char>(pending); c <= static_cast<signed char>(last); ++c)
                    chars.push_back(static_cast<char>(c));
                pending = 0;
                i = after;
            }
        } else {
            if (pending != 0) chars.push_back(pending);
            if (s[i] == '\\') {
                pending = i + 1 < s.length() ? s[i + 1] : 0;
                i += 2;
            } else {
                pending = s[i];
                ++i;
            }
        }
    }
    if (pending != 0) chars.push_back(pending);
    if (i >= s.length()) failIllegal(s);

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
    return i + 1;
}

/// A brace number the way "%d" reads it: leading white space and a sign, then
/// digits; what follows is ignored. A number outside the int range is refused.
inline bool __pattern_readBraceNumber(const std::string& piece, int& value) {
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

inline size_t pattern::parseBraceCount(const std::string& s, size_t pos) {
    std::vector<std::string> pieces;
    std::string current;
    size_t i = pos + 1;
    while (i < s.length() && !__pattern_isCommandChar(s, i, '}')) {
        if (__pattern_isCommandChar(s, i, ',')) {
            pieces.push_back(current);
            current.clear();
            ++i;
        } else if (s[i] == '\\') {
            if (i + 1 < s.length()) current += s[i + 1];
            i += 2;
        } else {
            current += s[i];
            ++i;
        }
    }
    if (!current.empty()) pieces.push_back(current);
    if (!__pattern_isCommandChar(s, i, '}')) failIllegal(s);
    if (pieces.empty() || pieces.size() > 2) failIllegal(s);
    int numbers[2] = {0, 0};
    for (size_t k = 0; k < pieces.size(); ++k)
        if (pieces[k].empty() || !__pattern_readBraceNumber(pieces[k], numbers[k])) failIllegal(s);
    if (pieces.size() == 1) {
        minCount = maxCount = numbers[0];
    } else {
        if (numbers[0] > numbers[1]) failIllegal(s);
        minCount = numbers[0];
        maxCount = numbers[1];
    }
    return i + 1;
}
