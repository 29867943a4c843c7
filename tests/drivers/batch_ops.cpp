// Runs batch reads on one stream and prints what they returned.
//
//   batch_ops strict <op>...    validator: inf on stdin, strict rules
//   batch_ops lenient <op>...   checker on the files in, out, ans: reads ouf
//
// Ops, each followed by its arguments:
//   readWords|readTokens|readStrings|readLines <size> <indexBase>
//   <same>:pattern <patternText> <name> <size> <indexBase>  (a pattern object)
//   <same>:text <patternText> <name> <size> <indexBase>     (the pattern text)
//   readInts|readIntegers|readLongs|readUnsignedLongs|readReals|readDoubles <size> <indexBase>
//   <same>:range <min> <max> <name> <size> <indexBase>
//   readStrictReals|readStrictDoubles <size> <min> <max> <minDigits> <maxDigits> <name> <indexBase>
//   readInt:range <min> <max> <name>; readWord:pattern <patternText> <name>  (single reads)
//   batchIndex                                             (prints it)
//   summary        later batches print their count and sum, not their elements
//   loopInts <n>   reads n ints one by one (to compare with readInts)
// Every op prints one line: its elements, each in brackets. At the end the
// unread rest of the stream is printed, escaped, and the run ends normally.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quorlax.h"

namespace {

// Points at inf or ouf, chosen by main before the first op runs; every read goes through it.
InStream* stream = nullptr;
char** args = nullptr;
int argCount = 0;
// Index in args of the next argument to hand out. It only moves forward, so ops consume the
// command line strictly left to right.
int next = 0;
// Once set it stays set for the run. Only the numeric batches look at it; string batches still
// print their elements.
bool summary = false;

// Each call consumes one argument, so callers must control the order of their calls. The pointer
// refers to argv itself and stays valid for the whole run. Running out ends the process with code
// 100.
const char* arg() {
    if (next >= argCount) {
        std::fprintf(stdout, "driver: missing argument\n");
        std::exit(100);
    }
    return args[next++];
}

// Text that is not a number becomes 0 without any message.
int intArg() { return std::atoi(arg()); }
long long longArg() { return std::strtoll(arg(), nullptr, 10); }
// Separate from longArg because bounds above 9223372036854775807 do not fit a signed 64-bit value.
unsigned long long unsignedArg() { return std::strtoull(arg(), nullptr, 10); }
double realArg() { return std::strtod(arg(), nullptr); }

// Returns true when it has printed the line itself, which tells show to stop. Elements 1, 2, 3
// give "count=3 sum=6"; the sum has no decimals, so a batch of reals shows a rounded total.
template <typename T>
bool summarized(const std::vector<T>& items) {
    if (!summary) return false;
    long double sum = 0;
    for (const T& v : items) sum += static_cast<long double>(v);
    std::printf("count=%zu sum=%.0Lf\n", items.size(), sum);
    return true;
}

// An empty batch still prints its line feed, which keeps one output line per op.
void show(const std::vector<std::string>& items) {
    for (const std::string& s : items) std::printf("[%s]", s.c_str());
    std::printf("\n");
}
void show(const std::vector<int>& items) {
    if (summarized(items)) return;
    for (int v : items) std::printf("[%d]", v);
    std::printf("\n");
}
void show(const std::vector<long long>& items) {
    if (summarized(items)) return;
    for (long long v : items) std::printf("[%lld]", v);
    std::printf("\n");
}
void show(const std::vector<unsigned long long>& items) {
    if (summarized(items)) return;
    for (unsigned long long v : items) std::printf("[%llu]", v);
    std::printf("\n");
}
void show(const std::vector<double>& items) {
    if (summarized(items)) return;
    // Seventeen significant digits tell any two different doubles apart; 0.1 appears as
    // 0.10000000000000001.
    for (double v : items) std::printf("[%.17g]", v);
    std::printf("\n");
}

// The read methods are overloaded, so their address alone is ambiguous. These exact member pointer
// types select the plain, pattern object and pattern text forms.
typedef std::vector<std::string> (InStream::*PlainStrings)(int, int);
typedef std::vector<std::string> (InStream::*PatternStrings)(int, const pattern&, const std::string&, int);
typedef std::vector<std::string> (InStream::*TextStrings)(int, const std::string&, const std::string&, int);

// Returns false without consuming an argument when no name matches, so main can offer the same op
// to numberOp.
bool stringOp(const std::string& op) {
    struct Row {
        const char* name;
        PlainStrings plain;
        PatternStrings withPattern;
        TextStrings withText;
    };
    const Row rows[] = {
        {"readWords", &InStream::readWords, &InStream::readWords, &InStream::readWords},
        {"readTokens", &InStream::readTokens, &InStream::readTokens, &InStream::readTokens},
        {"readStrings", &InStream::readStrings, &InStream::readStrings, &InStream::readStrings},
        {"readLines", &InStream::readLines, &InStream::readLines, &InStream::readLines},
    };
    for (const Row& row : rows) {
        std::string name = row.name;
        if (op == name) {
            // The size is read in its own statement because C++ does not fix the order in which
            // call arguments are evaluated. With two intArg() calls inside one call, size and
            // index base could be swapped.
            int size = intArg();
            show((stream->*row.plain)(size, intArg()));
            return true;
        }
        if (op == name + ":pattern" || op == name + ":text") {
            std::string text = arg();
            std::string itemName = arg();
            int size = intArg();
            int indexBase = intArg();
            if (op == name + ":pattern")
                show((stream->*row.withPattern)(size, pattern(text), itemName, indexBase));
            else
                show((stream->*row.withText)(size, text, itemName, indexBase));
            return true;
        }
    }
    return false;
}

// Arguments are consumed only inside the matching branch, in the order they are typed. An unknown
// op returns false with nothing consumed.
bool numberOp(const std::string& op) {
    InStream& s = *stream;
    if (op == "readInts") {
        int n = intArg();
        show(s.readInts(n, intArg()));
    } else if (op == "readIntegers") {
        int n = intArg();
        show(s.readIntegers(n, intArg()));
    } else if (op == "readLongs") {
        int n = intArg();
        show(s.readLongs(n, intArg()));
    } else if (op == "readUnsignedLongs") {
        int n = intArg();
        show(s.readUnsignedLongs(n, intArg()));
    } else if (op == "readReals") {
        int n = intArg();
        show(s.readReals(n, intArg()));
    } else if (op == "readDoubles") {
        int n = intArg();
        show(s.readDoubles(n, intArg()));
    } else if (op == "readInts:range" || op == "readIntegers:range") {
        // Declarators in one declaration are evaluated left to right, so the minimum comes first:
        // "readInts:range 1 10 a 3 1" reads three ints named a within 1 to 10, with index base 1.
        int minv = intArg(), maxv = intArg();
        std::string name = arg();
        int n = intArg();
        int base = intArg();
        show(op == "readInts:range" ? s.readInts(n, minv, maxv, name, base)
                                    : s.readIntegers(n, minv, maxv, name, base));
    } else if (op == "readLongs:range") {
        long long minv = longArg(), maxv = longArg();
        std::string name = arg();
        int n = intArg();
        show(s.readLongs(n, minv, maxv, name, intArg()));
    } else if (op == "readUnsignedLongs:range") {
        unsigned long long minv = unsignedArg(), maxv = unsignedArg();
        std::string name = arg();
        int n = intArg();
        show(s.readUnsignedLongs(n, minv, maxv, name, intArg()));
    } else if (op == "readReals:range" || op == "readDoubles:range") {
        double minv = realArg(), maxv = realArg();
        std::string name = arg();
        int n = intArg();
        int base = intArg();
        show(op == "readReals:range" ? s.readReals(n, minv, maxv, name, base)
                                     : s.readDoubles(n, minv, maxv, name, base));
    } else if (op == "readStrictReals" || op == "readStrictDoubles") {
        // Here the size comes before the bounds and the name after the digit counts, unlike in the
        // :range ops.
        int n = intArg();
        double minv = realArg(), maxv = realArg();
        int minDigits = intArg(), maxDigits = intArg();
        std::string name = arg();
        int base = intArg();
        show(op == "readStrictReals" ? s.readStrictReals(n, minv, maxv, minDigits, maxDigits, name, base)
                                     : s.readStrictDoubles(n, minv, maxv, minDigits, maxDigits, name, base));
    } else if (op == "readInt:range") {
        int minv = intArg(), maxv = intArg();
        std::printf("[%d]\n", s.readInt(minv, maxv, arg()));
    } else
        return false;
    return true;
}

// Drains the stream to its end. Line feeds, tabs and carriage returns are escaped to keep the rest
// on one line; other characters, backslashes included, are copied as they are.
void printRest() {
    std::string rest;
    while (!stream->eof()) {
        int c = stream->readChar();
        if (c == '\n')
            rest += "\\n";
        else if (c == '\t')
            rest += "\\t";
        else if (c == '\r')
            rest += "\\r";
        else
            rest += static_cast<char>(c);
    }
    std::printf("rest=%s\n", rest.c_str());
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc < 2) return 100;
    // Any first argument other than "strict" selects the checker branch.
    bool strict = std::strcmp(argv[1], "strict") == 0;
    if (strict) {
        registerValidation();
        stream = &inf;
    } else {
        // The argument vector needs writable char arrays, which string literals are not; static
        // storage keeps them alive until exit.
        static char name[] = "batch_ops", in[] = "in", out[] = "out", answer[] = "ans";
        char* checkerArgs[] = {name, in, out, answer, nullptr};
        registerQuorlaxCmd(4, checkerArgs);
        stream = &ouf;
    }
    args = argv;
    argCount = argc;
    // Skips the program name and the mode.
    next = 2;
    while (next < argCount) {
        std::string op = arg();
        if (op == "batchIndex")
            std::printf("batchIndex=%d\n", stream->batchIndex);
        else if (op == "summary")
            summary = true;
        else if (op == "loopInts") {
            int n = intArg();
            // A wide total, since the ints may add up past the int range: three times 2000000000
            // is 6000000000.
            long long sum = 0;
            for (int i = 0; i < n; i++) sum += stream->readInt();
            std::printf("count=%d sum=%lld\n", n, sum);
        } else if (op == "readWord:pattern") {
            std::string text = arg();
            // The pattern text was taken in the statement before, so the one arg() left here is
            // the name.
            std::printf("[%s]\n", stream->readWord(pattern(text), arg()).c_str());
        } else if (!stringOp(op) && !numberOp(op)) {
            std::printf("driver: unknown op %s\n", op.c_str());
            return 100;
        }
        // Flushing after each op keeps finished results in the output even if a later read ends
        // the process abruptly.
        std::fflush(stdout);
    }
    // Must come before the ending below: it consumes what is left, so in strict mode readEof is
    // reached with the stream already at its end.
    printRest();
    std::fflush(stdout);
    if (strict)
        inf.readEof();
    else
        quitf(ResultOk, "done");
    return 0;
}
