// One reader per mode, each run in its own process by run.py, so that each
// peak memory is its own. Every mode prints a checksum so that nothing is
// optimized away.
// Usage: readers <mode> <count> <file> [<second file>]

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "quorlax.h"

namespace {

// Loads a whole file into memory for the modes that parse by hand. A file that cannot be opened
// ends the process with status 1, so callers need no check.
std::vector<char> slurp(const char* path) {
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) {
        std::perror(path);
        std::exit(1);
    }
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    // ftell returns -1 on failure; that becomes an empty buffer instead of a huge size.
    std::vector<char> data(static_cast<size_t>(size > 0 ? size : 0));
    size_t n = std::fread(data.data(), 1, data.size(), f);
    // Cuts the buffer to what fread really delivered, so no parser sees bytes that were never
    // read.
    data.resize(n);
    std::fclose(f);
    return data;
}

// The separators of all the hand-written token loops. Any other byte, a NUL included, is part of a
// token.
bool blank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The plain integer loop the framework's readers are set against. It does not check digits, so the
// file must hold only well-formed integers. For "-12" it notes the sign, builds 1 * 10 + 2 = 12
// and adds -12 modulo 2^64.
unsigned long long limitInts(const char* path) {
    std::vector<char> data = slurp(path);
    unsigned long long sum = 0;
    size_t i = 0, n = data.size();
    while (i < n) {
        while (i < n && blank(data[i])) ++i;
        // Blanks at the end of the file leave i at n; without this exit the next line would read
        // past the buffer.
        if (i == n) break;
        bool negative = data[i] == '-';
        if (negative) ++i;
        long long v = 0;
        while (i < n && !blank(data[i])) v = v * 10 + (data[i++] - '0');
        sum += static_cast<unsigned long long>(negative ? -v : v);
    }
    return sum;
}

// Calls f with a pointer and a length for each token, in file order. The bytes are not copied and
// no NUL follows them, so f must respect the length or stop at the blank by itself.
template <typename F>
void forEachWord(const std::vector<char>& data, F&& f) {
    size_t i = 0, n = data.size();
    while (i < n) {
        while (i < n && blank(data[i])) ++i;
        if (i == n) break;
        size_t start = i;
        while (i < n && !blank(data[i])) ++i;
        f(data.data() + start, i - start);
    }
}

/// The next token at or after i, advancing i past it; false at the end.
bool nextWord(const std::vector<char>& data, size_t& i, std::string_view& word) {
    size_t n = data.size();
    while (i < n && blank(data[i])) ++i;
    // On false the caller's word keeps its old value.
    if (i == n) return false;
    size_t start = i;
    while (i < n && !blank(data[i])) ++i;
    // The view points into data, so data must outlive it and must not be resized while it is in
    // use.
    word = std::string_view(data.data() + start, i - start);
    return true;
}

/// The next line (without its LF) at or after i, advancing i past it; false at the end.
bool nextLine(const std::vector<char>& data, size_t& i, std::string_view& line) {
    size_t n = data.size();
    // A final LF does not open another line: "a\nb\n" gives "a" and "b", then false. The caller's
    // line is left untouched on false, which limit_compare_lines relies on.
    if (i == n) return false;
    const void* end = std::memchr(data.data() + i, '\n', n - i);
    size_t stop = end == nullptr ? n : static_cast<size_t>(static_cast<const char*>(end) - data.data());
    line = std::string_view(data.data() + i, stop - i);
    // Steps over the LF, or stops at n when the last line has none. A CR before the LF stays in
    // the line.
    i = stop < n ? stop + 1 : n;
    return true;
}

// Builds a command line for the framework from the three paths, in the order input, output,
// answer. The strings and the pointer array are static, so they stay valid after this function
// returns.
void registerOn(const char* input, const char* output, const char* answer) {
    static std::string args[4];
    args[0] = "readers";
    args[1] = input;
    args[2] = output;
    args[3] = answer;
    static char* argv[4];
    // The pointers are taken only after all four strings are set, because an assignment can move a
    // string's buffer.
    for (int i = 0; i < 4; ++i) argv[i] = &args[i][0];
    registerQuorlaxCmd(4, argv);
}

// Ends a framework mode with the checksum as the verdict's message. Since it never returns, such a
// branch does not reach the printf at the end of main.
[[noreturn]] void done(unsigned long long checksum) { quitf(ResultOk, "%llu", checksum); }

// The loops a setter writes, each in a function of its own as in a small
// checker: inside one large dispatch they would share its registers and code
// layout, and their figures would move with unrelated rows.
#define QUORLAX_BENCH_LOOP __attribute__((noinline))

// Trusts count for the number of reads. Negative values wrap modulo 2^64 just as in limitInts, so
// both give the same sum when count is the number of integers in the file.
QUORLAX_BENCH_LOOP unsigned long long countedInts(long long count) {
    unsigned long long sum = 0;
    for (long long i = 0; i < count; ++i) sum += static_cast<unsigned long long>(inf.readInt());
    return sum;
}

QUORLAX_BENCH_LOOP unsigned long long countedLongs(long long count) {
    unsigned long long sum = 0;
    for (long long i = 0; i < count; ++i) sum += static_cast<unsigned long long>(inf.readLong());
    return sum;
}

// Takes its end from the stream and not from count, so each number also pays for one seekEof call.
QUORLAX_BENCH_LOOP unsigned long long seekEofInts() {
    unsigned long long sum = 0;
    while (!inf.seekEof()) sum += static_cast<unsigned long long>(inf.readInt());
    return sum;
}

QUORLAX_BENCH_LOOP unsigned long long seekEofLongs() {
    unsigned long long sum = 0;
    while (!inf.seekEof()) sum += static_cast<unsigned long long>(inf.readLong());
    return sum;
}

// Reuses one string for all words. The checksum adds the length and the first byte, so it depends
// on both: "cab" adds 3 + 99 = 102. The limit_word mode uses the same formula.
QUORLAX_BENCH_LOOP unsigned long long countedWords(long long count) {
    unsigned long long sum = 0;
    std::string word;
    for (long long i = 0; i < count; ++i) {
        inf.readWordTo(word);
        sum += word.size() + static_cast<unsigned char>(word[0]);
    }
    return sum;
}

// Receives a new string on every pass, where seekEofWordsTo fills the same one again; the pair
// shows what that difference costs.
QUORLAX_BENCH_LOOP unsigned long long seekEofWords() {
    unsigned long long sum = 0;
    while (!inf.seekEof()) {
        std::string word = inf.readWord();
        sum += word.size() + static_cast<unsigned char>(word[0]);
    }
    return sum;
}

QUORLAX_BENCH_LOOP unsigned long long seekEofWordsTo() {
    unsigned long long sum = 0;
    std::string word;
    while (!inf.seekEof()) {
        inf.readWordTo(word);
        sum += word.size() + static_cast<unsigned char>(word[0]);
    }
    return sum;
}

// The loop of seekEofWords with readToken in place of readWord.
QUORLAX_BENCH_LOOP unsigned long long seekEofTokens() {
    unsigned long long sum = 0;
    while (!inf.seekEof()) {
        std::string word = inf.readToken();
        sum += word.size() + static_cast<unsigned char>(word[0]);
    }
    return sum;
}

/// The tokens checker's loop, as a setter writes it.
QUORLAX_BENCH_LOOP unsigned long long tokensLoop() {
    unsigned long long sum = 0;
    std::string expected, found;
    for (;;) {
        // Both streams are asked before either result is used, so that the test below can tell a
        // common end from one file ending early.
        bool answerEnded = ans.seekEof();
        bool outputEnded = ouf.seekEof();
        if (answerEnded || outputEnded) {
            // With three answer tokens and two output tokens, the third pass finds only the output
            // ended and stops here.
            if (answerEnded != outputEnded) quitf(ResultWrongAnswer, "lengths differ");
            break;
        }
        ans.readWordTo(expected);
        ouf.readWordTo(found);
        if (expected != found) quitf(ResultWrongAnswer, "differ");
        ++sum;
    }
    return sum;
}

// Unlike tokensLoop, asks only the answer for its end and then reads one word from each stream.
// The result is the number of equal pairs.
QUORLAX_BENCH_LOOP unsigned long long compareLoop() {
    unsigned long long sum = 0;
    std::string x, y;
    while (!ans.seekEof()) {
        ans.readWordTo(y);
        ouf.readWordTo(x);
        if (x != y) quitf(ResultWrongAnswer, "differ");
        ++sum;
    }
    return sum;
}

// The token comparisons' reference, a function of its own like the loops it is
// set against: inside main's dispatch its time moved by 15% with the layout of
// unrelated code.
QUORLAX_BENCH_LOOP bool limitCompare(const char* file, const char* second, unsigned long long& sum) {
    std::vector<char> a = slurp(file), b = slurp(second);
    size_t j = 0, nb = b.size();
    bool equal = true;
    // forEachWord walks a, while the lambda keeps its own position j in b and moves it one token
    // per call. A difference only clears equal; the walk goes on to the end of a.
    forEachWord(a, [&](const char* p, size_t n) {
        while (j < nb && blank(b[j])) ++j;
        size_t start = j;
        while (j < nb && !blank(b[j])) ++j;
        // The length is compared first, which keeps memcmp inside b. Once b has run out, start
        // equals j and the length 0 cannot match n, so a longer a is reported as different.
        if (j - start != n || std::memcmp(p, b.data() + start, n) != 0) equal = false;
        ++sum;
    });
    return equal;
}

}  // namespace

// Picks one mode by name. Framework modes leave through done, the validator modes print their own
// sum, and the rest fall through to the printf at the end. Status 1 means that files differ or the
// input has the wrong shape, 2 a usage error or an unknown mode.
int main(int argc, char** argv) {
    // The file argument is required even by modes that read standard input or generate data.
    if (argc < 4) {
        std::fprintf(stderr, "usage: readers <mode> <count> <file> [<second file>]\n");
        return 2;
    }
    // The baselines never register; the framework's modes end with a verdict.
    disableFinalizeGuard();
    std::string mode = argv[1];
    // Used only by the modes that read or generate a given number of items; the others run to the
    // end of their input.
    long long count = std::atoll(argv[2]);
    const char* file = argv[3];
    const char* second = argc > 4 ? argv[4] : "";
    unsigned long long sum = 0;

    if (mode == "limit_int") {
        sum = limitInts(file);
    } else if (mode == "scanf_int") {
        std::FILE* f = std::fopen(file, "rb");
        int v;
        while (std::fscanf(f, "%d", &v) == 1) sum += static_cast<unsigned long long>(v);
    } else if (mode == "cin_int") {
        // Must come before the first read from cin; after input has begun, its effect is
        // implementation-defined.
        std::ios::sync_with_stdio(false);
        int v;
        while (std::cin >> v) sum += static_cast<unsigned long long>(v);
    } else if (mode == "readInt") {
        registerOn(file, second, second);
        done(countedInts(count));
    } else if (mode == "readLong") {
        registerOn(file, second, second);
        done(countedLongs(count));
    } else if (mode == "seekEof_readInt") {
        registerOn(file, second, second);
        done(seekEofInts());
    } else if (mode == "seekEof_readLong") {
        registerOn(file, second, second);
        done(seekEofLongs());
    } else if (mode == "readInts") {
        registerOn(file, second, second);
        // All values are held at once, so peak memory grows by an int per number, where
        // countedInts keeps only a sum.
        std::vector<int> values = inf.readInts(static_cast<int>(count));
        for (int v : values) sum += static_cast<unsigned long long>(v);
        done(sum);
    } else if (mode == "strtod_real") {
        std::vector<char> data = slurp(file);
        // strtod has no length limit, so the last token needs a byte that stops it; earlier ones
        // stop at their blank. NUL is not blank: after a final line end it forms a token of its
        // own, which strtod reads as 0, leaving the total unchanged.
        data.push_back('\0');
        double total = 0;
        forEachWord(data, [&](const char* p, size_t) { total += std::strtod(p, nullptr); });
        sum = static_cast<unsigned long long>(total);
    } else if (mode == "from_chars_real") {
        std::vector<char> data = slurp(file);
        double total = 0;
        forEachWord(data, [&](const char* p, size_t n) {
            // from_chars leaves v alone when it fails, so such a token adds 0. It takes an end
            // pointer, so this mode needs no NUL at the end.
            double v = 0;
            std::from_chars(p, p + n, v);
            total += v;
        });
        sum = static_cast<unsigned long long>(total);
    } else if (mode == "scanf_real") {
        std::FILE* f = std::fopen(file, "rb");
        double v, total = 0;
        while (std::fscanf(f, "%lf", &v) == 1) total += v;
        sum = static_cast<unsigned long long>(total);
    } else if (mode == "readReal") {
        registerOn(file, second, second);
        double total = 0;
        for (long long i = 0; i < count; ++i) total += inf.readReal();
        done(static_cast<unsigned long long>(total));
    } else if (mode == "limit_word") {
        std::vector<char> data = slurp(file);
        forEachWord(data, [&](const char* p, size_t n) { sum += n + static_cast<unsigned char>(p[0]); });
    } else if (mode == "readWord") {
        registerOn(file, second, second);
        done(countedWords(count));
    } else if (mode == "seekEof_readWord") {
        registerOn(file, second, second);
        done(seekEofWords());
    } else if (mode == "seekEof_readWordTo") {
        registerOn(file, second, second);
        done(seekEofWordsTo());
    } else if (mode == "seekEof_readToken") {
        registerOn(file, second, second);
        done(seekEofTokens());
    } else if (mode == "limit_line") {
        std::vector<char> data = slurp(file);
        size_t start = 0;
        // Counts the bytes before each LF: "ab\n\ncde\n" adds 2, 0 and 3. Bytes after the last LF
        // are not counted.
        for (size_t i = 0; i < data.size(); ++i)
            if (data[i] == '\n') {
                sum += i - start;
                start = i + 1;
            }
    } else if (mode == "readLine") {
        registerOn(file, second, second);
        std::string line;
        for (long long i = 0; i < count; ++i) {
            inf.readLineTo(line);
            sum += line.size();
        }
        done(sum);
    } else if (mode == "getc_validator") {
        // The same strict reading by hand, on standard input.
        auto readNumber = [&]() {
            // getc_unlocked skips the lock getc takes for each character, which is fine while one
            // thread reads.
            int c = getc_unlocked(stdin);
            bool negative = c == '-';
            if (negative) c = getc_unlocked(stdin);
            long long v = 0;
            while (c >= '0' && c <= '9') {
                v = v * 10 + (c - '0');
                c = getc_unlocked(stdin);
            }
            sum += static_cast<unsigned long long>(negative ? -v : v);
            return c;
        };
        readNumber();
        // sum was 0 before the first call, so it now holds the count itself. The count stays in
        // the checksum: "3\n5 6 7\n" ends at 3 + 5 + 6 + 7 = 21, while the validator mode adds
        // only the values.
        long long n = static_cast<long long>(sum);
        // Each call also consumes the character after its number, so the last one takes the final
        // line end and only EOF may follow.
        for (long long i = 0; i < n; ++i) readNumber();
        if (getc_unlocked(stdin) != EOF) return 1;
    } else if (mode == "validator" || mode == "validator_files") {
        if (mode == "validator") {
            registerValidation();
        } else {
            // Writable arrays, because argv is made of char* and a string literal cannot be passed
            // as one.
            static char a0[] = "readers", a1[] = "--testMarkupFileName", a2[] = "markup.out", a3[] = "--testCase",
                        a4[] = "1", a5[] = "--testCaseFileName", a6[] = "case.out";
            static char* vargv[] = {a0, a1, a2, a3, a4, a5, a6};
            registerValidation(7, vargv);
            setTestCase(1);
        }
        // The reads spell out the whole file in order: n, a line end, the values with a space
        // between neighbours, a line end, the end of the file. For n = 3 that is two spaces, hence
        // the test on i + 1.
        int n = inf.readInt(1, 1000000, "n");
        inf.readEoln();
        for (int i = 0; i < n; ++i) {
            sum += static_cast<unsigned long long>(inf.readInt(-1000000000, 1000000000, "a"));
            if (i + 1 < n) inf.readSpace();
        }
        inf.readEoln();
        inf.readEof();
        std::printf("%llu\n", sum);
        return 0;
    } else if (mode == "getc_validator_reals") {
        // The reals' shape by hand: n, then reals with exactly six decimals in [-10^6, 10^6].
        double total = 0;
        int c = getc_unlocked(stdin);
        long long n = 0;
        while (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            c = getc_unlocked(stdin);
        }
        if (c != '\n') return 1;
        for (long long i = 0; i < n; ++i) {
            c = getc_unlocked(stdin);
            // The sign is kept apart from the digits because whole cannot carry it for a value
            // such as -0.250000: whole is 0, fraction 250000, v 0.25, and 0.25 is subtracted.
            bool negative = c == '-';
            if (negative) c = getc_unlocked(stdin);
            long long whole = 0;
            while (c >= '0' && c <= '9') {
                whole = whole * 10 + (c - '0');
                c = getc_unlocked(stdin);
            }
            if (c != '.') return 1;
            long long fraction = 0;
            // Takes exactly six digits; a seventh is caught below, where the next character must
            // be the separator.
            for (int d = 0; d < 6; ++d) {
                c = getc_unlocked(stdin);
                if (c < '0' || c > '9') return 1;
                fraction = fraction * 10 + (c - '0');
            }
            double v = static_cast<double>(whole) + static_cast<double>(fraction) / 1e6;
            // Tested before the sign is applied, so one comparison covers both ends of the range:
            // 1000000.000000 passes and 1000000.000001 does not, with or without a minus.
            if (v > 1e6) return 1;
            total += negative ? -v : v;
            if (getc_unlocked(stdin) != (i + 1 < n ? ' ' : '\n')) return 1;
        }
        if (getc_unlocked(stdin) != EOF) return 1;
        sum = static_cast<unsigned long long>(total);
    } else if (mode == "validator_reals") {
        registerValidation();
        int n = inf.readInt(1, 1000000, "n");
        inf.readEoln();
        double total = 0;
        for (int i = 0; i < n; ++i) {
            total += inf.readStrictReal(-1e6, 1e6, 6, 6, "a");
            if (i + 1 < n) inf.readSpace();
        }
        inf.readEoln();
        inf.readEof();
        std::printf("%llu\n", static_cast<unsigned long long>(total));
        return 0;
    } else if (mode == "getc_validator_tokens") {
        // The words' shape by hand: n, then words of 1 to 10 letters a-z.
        int c = getc_unlocked(stdin);
        long long n = 0;
        while (c >= '0' && c <= '9') {
            n = n * 10 + (c - '0');
            c = getc_unlocked(stdin);
        }
        if (c != '\n') return 1;
        for (long long i = 0; i < n; ++i) {
            int length = 0;
            c = getc_unlocked(stdin);
            while (c >= 'a' && c <= 'z') {
                ++length;
                c = getc_unlocked(stdin);
            }
            // The loop above counts any run of letters and leaves the length limits to this test.
            // c is the character that ended the run, so the separator is checked here too.
            if (length < 1 || length > 10 || c != (i + 1 < n ? ' ' : '\n')) return 1;
            sum += static_cast<unsigned long long>(length);
        }
        if (getc_unlocked(stdin) != EOF) return 1;
    } else if (mode == "validator_tokens") {
        registerValidation();
        int n = inf.readInt(1, 1000000, "n");
        inf.readEoln();
        for (int i = 0; i < n; ++i) {
            // The pattern carries the check that getc_validator_tokens does by hand, and both
            // modes add up the word lengths.
            sum += inf.readToken("[a-z]{1,10}", "s").size();
            if (i + 1 < n) inf.readSpace();
        }
        inf.readEoln();
        inf.readEof();
        std::printf("%llu\n", sum);
        return 0;
    } else if (mode == "matches") {
        std::vector<char> data = slurp(file);
        // Built once, outside the loop, so the time is that of matching. The result is the number
        // of words that match.
        pattern p("[a-z]{1,10}");
        std::string word;
        forEachWord(data, [&](const char* s, size_t n) {
            word.assign(s, n);
            sum += p.matches(word);
        });
    } else if (mode == "pattern_next") {
        static char a0[] = "readers", a1[] = "bench";
        // Fixed arguments stand in for the real command line, so the mode and count given to this
        // program do not reach registerGen.
        static char* gargv[] = {a0, a1};
        registerGen(2, gargv, 1);
        pattern p("[a-z]{1,10}");
        for (long long i = 0; i < count; ++i) sum += p.next(rnd).size();
    } else if (mode == "rnd_next") {
        static char a0[] = "readers", a1[] = "bench";
        static char* gargv[] = {a0, a1};
        registerGen(2, gargv, 1);
        for (long long i = 0; i < count; ++i) sum += static_cast<unsigned long long>(rnd.next(1000000007));
    } else if (mode == "rnd_next_long" || mode == "shuffle" || mode == "distinct" || mode == "distinct_dense" ||
               mode == "tree" || mode == "graph" || mode == "connected_graph") {
        static char a0[] = "readers", a1[] = "bench";
        static char* gargv[] = {a0, a1};
        registerGen(2, gargv, 1);
        if (mode == "rnd_next_long") {
            for (long long i = 0; i < count; ++i)
                sum += static_cast<unsigned long long>(rnd.next(1LL, 1000000000000000000LL));
        } else if (mode == "shuffle") {
            // Starts from the identity permutation. count must be at least 1, since the checksum
            // takes the first and last elements.
            std::vector<int> p(static_cast<size_t>(count));
            for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<int>(i);
            rnd.shuffle(p.begin(), p.end());
            sum = static_cast<unsigned long long>(p[0]) + static_cast<unsigned long long>(p.back());
        } else if (mode == "distinct" || mode == "distinct_dense") {
            // The two ranges differ in how full they get: with count = 1000000 the dense one ends
            // at 1100000, so about ten in eleven values are taken, while the one up to 10^18 stays
            // almost empty.
            long long to = mode == "distinct" ? 1000000000000000000LL : count + count / 10;
            std::vector<long long> v = rnd.distinct(count, 1LL, to);
            sum = static_cast<unsigned long long>(v[0]) + static_cast<unsigned long long>(v.back());
        } else if (mode == "tree") {
            // count / 2 vertices: 10^6 at full size, printed as an edge list.
            int n = static_cast<int>(count / 2);
            // Reads from the inside out: make the tree, shuffle its labels, list its edges,
            // shuffle the list. A tree on n vertices has n - 1 edges, so n = 1000000 gives the
            // checksum 999999.
            EdgeList edges = shuffleEdges(treeEdges(shuffleLabels(randomTree(n))));
            printEdges(edges);
            sum = edges.size();
        } else {
            // count edges on count / 2 vertices: 2 * 10^6 edges at full size.
            int n = static_cast<int>(count / 2);
            EdgeList edges = mode == "graph" ? randomGraph(n, count) : randomConnectedGraph(n, count);
            printEdges(edges);
            sum = edges.size();
        }
    } else if (mode == "limit_compare") {
        if (!limitCompare(file, second, sum)) return 1;
    } else if (mode == "limit_compare_lines") {
        std::vector<char> a = slurp(file), b = slurp(second);
        size_t i = 0, j = 0;
        std::string_view x, y;
        for (;;) {
            bool hasX = nextLine(a, i, x), hasY = nextLine(b, j, y);
            // When both files have ended, x and y still hold the last pair, which was equal, so
            // this test passes and the next one ends the loop.
            if (hasX != hasY || x != y) return 1;
            if (!hasX) break;
            ++sum;
        }
    } else if (mode == "tokens_loop") {
        // The first file plays the output and the second the answer; the second also serves as the
        // input, which the loop does not read.
        registerOn(second, file, second);
        done(tokensLoop());
    } else if (mode == "strtod_compare") {
        std::vector<char> a = slurp(file), b = slurp(second);
        // The terminators strtod needs, added before any view is taken because push_back can move
        // the buffer. As in strtod_real, a file that ends in a blank gains one last token read as
        // 0, so both files must end alike for the token counts to agree.
        a.push_back('\0');
        b.push_back('\0');
        size_t i = 0, j = 0;
        std::string_view x, y;
        for (;;) {
            bool hasX = nextWord(a, i, x), hasY = nextWord(b, j, y);
            if (hasX != hasY) return 1;
            if (!hasX) break;
            double u = std::strtod(x.data(), nullptr), v = std::strtod(y.data(), nullptr);
            double difference = std::fabs(u - v);
            // Accepts an absolute or a relative error of 1e-6, the latter measured against the
            // second file. For 1000000.5 against 1000000 the difference 0.5 fails the first test
            // but is within 1.0 for the second. Written as a negation so that a NaN, for which
            // both comparisons are false, counts as a mismatch.
            if (!(difference <= 1e-6 || difference <= 1e-6 * std::fabs(v))) return 1;
            ++sum;
        }
    } else if (mode == "from_chars_compare") {
        std::vector<char> a = slurp(file), b = slurp(second);
        size_t i = 0, j = 0;
        std::string_view x, y;
        for (;;) {
            bool hasX = nextWord(a, i, x), hasY = nextWord(b, j, y);
            if (hasX != hasY) return 1;
            if (!hasX) break;
            double u = 0, v = 0;
            std::from_chars(x.data(), x.data() + x.size(), u);
            std::from_chars(y.data(), y.data() + y.size(), v);
            double difference = std::fabs(u - v);
            if (!(difference <= 1e-6 || difference <= 1e-6 * std::fabs(v))) return 1;
            ++sum;
        }
    } else if (mode == "limit_sort") {
        std::vector<char> a = slurp(file), b = slurp(second);
        // Sorting moves only these views, not the text, so a and b must stay unchanged until the
        // comparison is over.
        std::vector<std::string_view> wa, wb;
        std::string_view w;
        // nextWord in the condition moves i forward, so the loop has no step of its own.
        for (size_t i = 0; nextWord(a, i, w);) wa.push_back(w);
        for (size_t j = 0; nextWord(b, j, w);) wb.push_back(w);
        std::sort(wa.begin(), wa.end());
        std::sort(wb.begin(), wb.end());
        // Compares sorted lists, so order is ignored but repeats count: "b a a" equals "a b a" and
        // differs from "a b b".
        if (wa != wb) return 1;
        sum = wa.size();
    } else if (mode == "compare") {
        // The same file is both output and answer, so the words agree and the loop runs through
        // the whole file.
        registerOn(second, file, file);
        done(compareLoop());
    } else {
        std::fprintf(stderr, "unknown mode %s\n", mode.c_str());
        return 2;
    }
    std::printf("%llu\n", sum);
    return 0;
}
