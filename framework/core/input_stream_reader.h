#pragma once
// The abstract character source under every InStream.

#include <cstring>
#include <string>
#include <vector>

// Hot per-character steps are forced inline; their rare slow paths are kept
// out of line so that the hot steps stay small.
// A read a program calls in many places is compiled once and called: a copy
// at every call site costs compile time, and the call costs the read loops
// next to nothing.
#ifdef __GNUC__
#define __QUORLAX_HOT inline __attribute__((always_inline))
#define __QUORLAX_COLD __attribute__((noinline))
#define __QUORLAX_ONE_COPY inline __attribute__((noinline))
#else
#define __QUORLAX_HOT inline
#define __QUORLAX_COLD
#define __QUORLAX_ONE_COPY inline
#endif

// g++ compiles, for every call through InputStreamReader, each version of
// the called method it can see, in case one can be called directly: for a
// program that never builds a standard handle's or a string's source, that
// is most of their code, compiled for nothing. Calls to a source of unknown
// type therefore go through __quorlax_AnySource, whose steps are marked so
// that g++ does not look (calls on a final source are direct anyway).
#if defined(__GNUC__) && !defined(__clang__)
#define __QUORLAX_ANY_SOURCE __attribute__((optimize("no-devirtualize")))
#else
#define __QUORLAX_ANY_SOURCE
#endif

/// Whether reads take their fast paths; off, every read takes the general one,
/// which a test compares them with.
inline bool __quorlax_fastReads = true;

/// Returned by every source at the end of its input.
const int END_OF_FILE = 255;

/// True for the four blanks: space, tab, LF, CR.
inline bool __quorlax_isBlankChar(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

/// The same test on a byte by one table lookup, for the bulk scans.
struct __quorlax_BlankTable {
    bool blank[256] = {};
    constexpr __quorlax_BlankTable() : blank() { blank[32] = blank[9] = blank[10] = blank[13] = true; }
};
inline constexpr __quorlax_BlankTable __quorlax_blankTable{};
inline bool __quorlax_isBlankByte(char c) { return __quorlax_blankTable.blank[static_cast<unsigned char>(c)]; }

/// The first blank in [p, end), or end. Tokens are short, so the bytes are
/// tested eight at a time where the machine allows: one branch per eight
/// instead of one per byte.
__QUORLAX_HOT const char* __quorlax_findBlank(const char* p, const char* end) {
#if defined(__GNUC__) && defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    const unsigned long long ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    while (end - p >= 8) {
        unsigned long long x;
        std::memcpy(&x, p, 8);
        // A byte equal to b makes x ^ (b * ones) zero there; the lowest zero
        // byte is found exactly, higher ones may be reported falsely.
        auto zeros = [&](unsigned long long b) {
            unsigned long long y = x ^ (b * ones);
            return (y - ones) & ~y & highs;
        };
        unsigned long long found = zeros(' ') | zeros('\n') | zeros('\t') | zeros('\r');
        if (found != 0) return p + (__builtin_ctzll(found) >> 3);
        p += 8;
    }
#endif
    while (p < end && !__quorlax_isBlankByte(*p)) ++p;
    return p;
}

/// How many line feeds lie in [p, end). Blocks of a fixed length let the
/// compiler test many bytes at once: a plain byte loop would cost more than
/// reading the bytes did.
inline long long __quorlax_countLineFeeds(const char* p, const char* end) {
    long long n = 0;
    for (; end - p >= 32; p += 32) {
        unsigned char block = 0;
        for (int i = 0; i < 32; ++i) block += p[i] == '\n';
        n += block;
    }
    while (p < end) n += *p++ == '\n';
    return n;
}

/// The same for programs built on the framework (the exact checker's line of a byte).
inline long long countLineFeeds(const char* begin, const char* end) { return __quorlax_countLineFeeds(begin, end); }

/// A source of characters; positions only move back through unreadChar.
class InputStreamReader {
public:
    /// Records that test case testCase starts here (validator only).
    virtual void setTestCase(int testCase) = 0;
    /// The log of what was consumed (validator only).
    virtual std::vector<int> getReadChars() = 0;
    virtual int curChar() = 0;
    virtual int nextChar() = 0;
    virtual void skipChar() = 0;
    virtual void unreadChar(int ch) = 0;
    virtual std::string getName() = 0;
    virtual bool eof() = 0;
    virtual void close() = 0;
    /// Counted in 64 bits: a pipe can carry more than 2^31 line feeds.
    virtual long long getLine() = 0;
    virtual ~InputStreamReader() {}
};

/// A source of unknown type, called through the interface by marked steps
/// only; the loops over it stay unmarked, since a mark on a function also
/// changes how g++ optimizes it.
struct __quorlax_AnySource {
    InputStreamReader* reader;

    __QUORLAX_ANY_SOURCE int curChar() { return reader->curChar(); }
    __QUORLAX_ANY_SOURCE int nextChar() { return reader->nextChar(); }
    __QUORLAX_ANY_SOURCE void skipChar() { reader->skipChar(); }
    __QUORLAX_ANY_SOURCE void unreadChar(int ch) { reader->unreadChar(ch); }
    __QUORLAX_ANY_SOURCE bool eof() { return reader->eof(); }
    __QUORLAX_ANY_SOURCE long long getLine() { return reader->getLine(); }
    __QUORLAX_ANY_SOURCE void setTestCase(int testCase) { reader->setTestCase(testCase); }
    __QUORLAX_ANY_SOURCE std::vector<int> getReadChars() { return reader->getReadChars(); }
};
