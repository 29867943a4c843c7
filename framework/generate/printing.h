#pragma once
// Printing of trees, graphs and sequences in the usual 1-based formats: each
// vertex v of this room is written as v + 1. The text is built in a buffer and
// written with fwrite in large pieces, so that a million lines take
// milliseconds; each call writes all it has before it returns, so it mixes
// freely with printf on the same file.

#include <cstdio>
#include <string>
#include <type_traits>
#include <vector>

#include "../core/code_generation.h"
#include "../core/quit.h"
#include "../core/random.h"
#include "edges.h"

/// The output buffer of one printing call.
class __quorlax_TextWriter {
public:
    explicit __quorlax_TextWriter(std::FILE* out) : out(out) { buffer.reserve(CAPACITY + 64); }
    ~__quorlax_TextWriter() { flush(); }
    __quorlax_TextWriter(const __quorlax_TextWriter&) = delete;
    __quorlax_TextWriter& operator=(const __quorlax_TextWriter&) = delete;

    template <typename T>
    void number(T value) {
        char digits[24];
        int length = 0;
        bool negative = false;
        unsigned long long magnitude = static_cast<unsigned long long>(value);
        if (__quorlax_negative(value)) {
            negative = true;
            magnitude = 0 - magnitude;
        }
        do {
            digits[length++] = static_cast<char>('0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (negative) buffer.push_back('-');
        while (length > 0) buffer.push_back(digits[--length]);
        if (buffer.size() >= CAPACITY) flush();
    }
    void character(char c) { buffer.push_back(c); }
    void flush() {
        if (!buffer.empty() && std::fwrite(buffer.data(), 1, buffer.size(), out) != buffer.size())
            __quorlax_fail("printing: cannot write the output");
        buffer.clear();
    }

private:
    static const size_t CAPACITY = 1 << 16;
    std::FILE* out;
    std::string buffer;
};

/// One line "u v" per edge, 1-based.
__QUORLAX_WHEN_CALLED inline void printEdges(const EdgeList& edges, std::FILE* out = stdout) {
    __quorlax_TextWriter w(out);
    for (const auto& e : edges) {
        w.number(e.first + 1);
        w.character(' ');
        w.number(e.second + 1);
        w.character('\n');
    }
}

/// One line "u v weight" per edge, vertices 1-based.
__QUORLAX_WHEN_CALLED inline void printEdges(const std::vector<WeightedEdge>& edges, std::FILE* out = stdout) {
    __quorlax_TextWriter w(out);
    for (const auto& e : edges) {
        w.number(e.u + 1);
        w.character(' ');
        w.number(e.v + 1);
        w.character(' ');
        w.number(e.weight);
        w.character('\n');
    }
}

/// The parents of vertices 2, ..., n on one line, 1-based, for a tree rooted at vertex 1
/// (parents[0] == -1); a tree of one vertex gives an empty line.
__QUORLAX_WHEN_CALLED inline void printParents(const std::vector<int>& parents, std::FILE* out = stdout) {
    if (parents.empty() || parents[0] != -1)
        __quorlax_fail("printParents: the tree must be rooted at its first vertex");
    __quorlax_TextWriter w(out);
    for (size_t v = 1; v < parents.size(); ++v) {
        if (v > 1) w.character(' ');
        w.number(parents[v] + 1);
    }
    w.character('\n');
}

/// The parents of all n vertices on one line, 1-based, 0 for the root: any root.
__QUORLAX_WHEN_CALLED inline void printParentsWithRoot(const std::vector<int>& parents, std::FILE* out = stdout) {
    __quorlax_TextWriter w(out);
    for (size_t v = 0; v < parents.size(); ++v) {
        if (v > 0) w.character(' ');
        w.number(parents[v] + 1);
    }
    w.character('\n');
}

/// The values on one line separated by spaces, each plus add (1 turns 0-based indices,
/// such as rnd.perm(n), into the usual 1-based ones).
template <typename T, typename std::enable_if<std::is_integral<T>::value, int>::type = 0>
inline void printSequence(const std::vector<T>& values, long long add = 0, std::FILE* out = stdout) {
    __quorlax_TextWriter w(out);
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) w.character(' ');
        if (add == 0)
            w.number(values[i]);
        else
            w.number(static_cast<long long>(values[i]) + add);
    }
    w.character('\n');
}
